#include "opponents/personnage.h"

#include <cassert>

#include "game/partie.h"

TPersonnage Personnage;
std::string PositionCourante = PositionVide;
std::vector<std::string> ListePositions;

std::function<void()> TraiterEvenementEnAttente;
int32_t Annulation = 0;
std::function<void(int32_t, int32_t, const std::string&)> Progression;

size_t THacheCle::operator()(std::string_view cle) const noexcept {
    // FNV-1a : les clés sont courtes, et leurs octets (0..242) déjà bien répartis.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char o : cle) {
        h ^= o;
        h *= 0x100000001b3ull;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

std::string FormeRangee(std::string_view position) {
    size_t fin = position.size();
    while (fin > 0 && position[fin - 1] == '0') --fin;
    return std::string(position.substr(0, fin));
}

void AjouterPosition(int32_t colonne) {
    if (colonne < 1 || colonne > NbColonnes) return;
    if (PositionCourante.size() != LongueurPosition) PositionCourante = PositionVide;
    const int32_t haut = HauteurColonne(colonne, Plateau) - 1;
    if (haut < 1) return;
    const int32_t couleur = Plateau[colonne][haut];
    if (couleur != Jaune && couleur != Rouge) return;
    PositionCourante[static_cast<size_t>((haut - 1) * NbColonnes + colonne - 1)] = static_cast<char>('0' + couleur);
}

std::string CleEtat(std::string_view position) {
    // Étape 1 : complétée par des '0' (un texte trop long est coupé à 42 cases).
    char cases[LongueurPosition];
    for (size_t i = 0; i < LongueurPosition; ++i) cases[i] = i < position.size() ? position[i] : '0';

    // Étapes 2 et 3 : le miroir n'est pris que s'il est strictement plus petit.
    bool miroir = false;
    for (size_t i = 0; i < LongueurPosition; ++i) {
        const size_t ligne = i / NbColonnes, colonne = i % NbColonnes;
        const char m = cases[ligne * NbColonnes + (NbColonnes - 1 - colonne)];
        if (m != cases[i]) {
            miroir = m < cases[i];
            break;
        }
    }
    char choisie[LongueurPosition];
    for (size_t i = 0; i < LongueurPosition; ++i) {
        const size_t ligne = i / NbColonnes, colonne = i % NbColonnes;
        choisie[i] = miroir ? cases[ligne * NbColonnes + (NbColonnes - 1 - colonne)] : cases[i];
    }

    // Étape 4 : sans les '0' de fin.
    size_t longueur = LongueurPosition;
    while (longueur > 0 && choisie[longueur - 1] == '0') --longueur;

    // Étapes 5 et 6 : groupes de cinq chiffres en base 3, le dernier complété par des '0'.
    std::string cle;
    for (size_t debut = 0; debut < longueur; debut += 5) {
        int32_t octet = 0;
        for (size_t k = 0; k < 5; ++k) {
            const size_t i = debut + k;
            const int32_t chiffre = i < longueur ? choisie[i] - '0' : 0;
            octet = octet * 3 + chiffre;
        }
        cle += static_cast<char>(static_cast<unsigned char>(octet));
    }
    return cle;
}

namespace {

TTableEtats& TableDe(std::string_view cle) {
    return Personnage.Hash[static_cast<unsigned char>(cle.front())];
}

} // namespace

bool EtatConnu(std::string_view cle) {
    if (cle.empty()) return false;
    const auto& table = TableDe(cle);
    return table.find(cle) != table.end();
}

int32_t LireEtat(std::string_view cle) {
    if (cle.empty()) return 0;
    const auto& table = TableDe(cle);
    const auto it = table.find(cle);
    return it == table.end() ? 0 : it->second;
}

void EcrireEtat(std::string_view cle, int32_t valeur) {
    if (cle.empty()) return; // la clé du plateau vide n'est jamais rangée
    auto& table = TableDe(cle);
    const auto it = table.find(cle);
    if (it != table.end()) it->second = valeur;
    else table.emplace(std::string(cle), valeur);
}

int32_t ValeurMemoire(std::string_view position) {
    const std::string cle = CleEtat(position);
    if (cle.empty()) return -1;
    const auto& table = TableDe(cle);
    const auto it = table.find(std::string_view(cle));
    return it == table.end() ? -1 : it->second;
}

void ViderMemoire() {
    for (auto& table : Personnage.Hash) {
        table.clear();
        LaisserInterfaceRespirer();
    }
}

int32_t NombreEtats() {
    size_t total = 0;
    for (const auto& table : Personnage.Hash) total += table.size();
    return static_cast<int32_t>(total);
}
