// alvane-outils positions : des positions tirées de vraies parties, jouées par l'ordinateur
// alpha-bêta et par les joueurs virtuels (sans mémoire) du jeu, toujours les mêmes pour une
// même graine. Chaque camp de chaque partie est tiré au hasard : l'ordinateur à la
// profondeur d'une difficulté, ou un joueur virtuel d'un niveau 1..10 et d'un des
// caractères tout faits. On garde les PAR_PLI premières positions distinctes vues à chaque
// nombre de pions de 0 à 41 (moins quand il n'en existe pas autant : 1 à 0 pion, 7 à 1) ;
// une ligne par position, ses coups depuis le plateau vide, les moins avancées d'abord.
// La table des tests du solveur exact en vient (voir tests/opponents/solveur_test.cpp).
#include <array>
#include <charconv>
#include <iostream>
#include <set>
#include <string>

#include "commandes.h"
#include "game/partie.h"
#include "game/position.h"
#include "opponents/alphabeta.h"
#include "opponents/choix.h"
#include "shell/hasard.h"

namespace {

std::optional<int64_t> Entier(const std::string& texte) {
    int64_t v = 0;
    const char* fin = texte.data() + texte.size();
    const auto [p, ec] = std::from_chars(texte.data(), fin, v);
    if (ec != std::errc() || p != fin) return std::nullopt;
    return v;
}

struct TCamp {
    bool Ordinateur = false;
    uint8_t Profondeur = 2;
    int32_t Niveau = 1;
    TCaractere Caractere;
};

int Positions(const std::vector<std::string>& a) {
    const auto graine = !a.empty() ? Entier(a[0]) : std::nullopt;
    const auto parPli = a.size() == 2 ? Entier(a[1]) : std::optional<int64_t>(25);
    if (a.empty() || a.size() > 2 || !graine || *graine < 0 || !parPli || *parPli < 1 || *parPli > 10000) {
        std::cerr << "Usage : alvane-outils positions GRAINE [PAR_PLI, 25 par défaut]\n";
        return 1;
    }
    SemerHasard(static_cast<uint64_t>(*graine));
    // Le nombre de positions distinctes à 0 et 1 pion borne ce qu'on peut y garder.
    auto voulues = [&](size_t n) { return std::min<size_t>(static_cast<size_t>(*parPli), n == 0 ? 1 : n == 1 ? 7 : SIZE_MAX); };
    std::array<std::set<std::string>, NbPions> vues;
    std::array<std::vector<std::string>, NbPions> gardees;
    auto complet = [&] {
        for (size_t n = 0; n < gardees.size(); ++n)
            if (gardees[n].size() < voulues(n)) return false;
        return true;
    };
    while (!complet()) {
        std::array<TCamp, 3> camps;
        for (int32_t couleur : {Jaune, Rouge}) {
            TCamp& camp = camps[static_cast<size_t>(couleur)];
            camp.Ordinateur = Random(2) == 0;
            camp.Profondeur = static_cast<uint8_t>(Profondeurs[static_cast<size_t>(1 + Random(3))]);
            camp.Niveau = 1 + Random(10);
            camp.Caractere = CaractereModele(Random(5));
        }
        TTableau plateau{};
        std::string coups;
        for (int32_t couleur = Jaune;; couleur = AutreCouleur(couleur)) {
            const size_t n = coups.size();
            if (vues[n].insert(coups).second && gardees[n].size() < voulues(n)) gardees[n].push_back(coups);
            const TCamp& camp = camps[static_cast<size_t>(couleur)];
            const int32_t colonne =
                camp.Ordinateur
                    ? CoupAlphaBeta(plateau, couleur, static_cast<int32_t>(n) + 1, camp.Profondeur)
                    : ChoisirCoup(CellulesDe(plateau), couleur, camp.Niveau, camp.Caractere, TMemoire{}).Colonne;
            plateau[colonne][HauteurColonne(colonne, plateau)] = couleur;
            coups += static_cast<char>('0' + colonne);
            if (CoupGagnant(colonne, plateau) || coups.size() == static_cast<size_t>(NbPions)) break;
        }
    }
    for (const auto& liste : gardees)
        for (const std::string& coups : liste)
            std::cout << coups << '\n';
    return 0;
}

TEnregistrementCommande enregistrement("positions",
                                       "positions GRAINE [PAR_PLI] : positions tirées de parties jouées par "
                                       "l'ordinateur et les joueurs virtuels, PAR_PLI à chaque nombre de pions",
                                       Positions);

} // namespace
