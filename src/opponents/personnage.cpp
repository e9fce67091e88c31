/*
 * Gives the opponent a memory of positions. CleEtat packs a 42-digit position into at most nine
 * key bytes. The first key byte picks one table of Personnage.Hash, and each TTableEtats is an
 * open-addressing table with linear probing on a keyed hash. Keys up to OctetsInterieurs bytes are
 * stored inside the entry; longer ones go into FLongues, and the entry holds their index. Tables
 * grow so they stay at most half full. AjouterPosition builds PositionCourante from the current
 * match, one stone at a time.
 */
#include "opponents/personnage.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <random>

#include "game/partie.h"
#include "game/position.h"

TPersonnage Personnage;
std::string PositionCourante = PositionVide;
std::vector<std::string> ListePositions;


namespace {

// Clé secrète du hachage, tirée au démarrage : les clés d'une archive reçue ne peuvent pas
// être choisies pour tomber toutes au même endroit de la table. Les tables ne s'écrivent
// jamais dans l'ordre du hachage : les fichiers n'en dépendent pas.
std::array<uint64_t, 2> GraineMemoire = [] {
    std::random_device source;
    std::array<uint64_t, 2> g{};
    for (uint64_t& mot : g)
        mot = (uint64_t{source()} << 32) ^ source();
    return g;
}();

// Rotates left; the only counts used here are 13 to 32.
constexpr uint64_t Rotation(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct TSip {
    uint64_t v0, v1, v2, v3;
    void Tour() {
        v0 += v1;
        v1 = Rotation(v1, 13) ^ v0;
        v0 = Rotation(v0, 32);
        v2 += v3;
        v3 = Rotation(v3, 16) ^ v2;
        v0 += v3;
        v3 = Rotation(v3, 21) ^ v0;
        v2 += v1;
        v1 = Rotation(v1, 17) ^ v2;
        v2 = Rotation(v2, 32);
    }
    // One mixing round per eight-byte word of the key.
    void Absorber(uint64_t m) {
        v3 ^= m;
        Tour();
        v0 ^= m;
    }
};

} // namespace

// SipHash-1-3 sous la clé secrète : le premier octet, le même dans toute une table, ne
// gêne pas la répartition.
size_t HachageEtat(std::string_view cle) {
    const uint64_t k0 = GraineMemoire[0], k1 = GraineMemoire[1];
    TSip s{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
           k1 ^ 0x7465646279746573ull};
    const auto* o = reinterpret_cast<const unsigned char*>(cle.data());
    const size_t n = cle.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t m;
        std::memcpy(&m, o + i, 8);
        s.Absorber(m);
    }
    // The last word carries the key length modulo 256 in its top byte and the 0..7 leftover bytes
    // below it. A 10-byte key absorbs one full block, then 10<<56 | o[8] | o[9]<<8.
    uint64_t dernier = static_cast<uint64_t>(n & 0xFF) << 56;
    for (size_t k = 0; i + k < n; ++k)
        dernier |= static_cast<uint64_t>(o[i + k]) << (8 * k);
    s.Absorber(dernier);
    // Finishing: XOR 0xFF into v2, then three more rounds, and fold the four words into one.
    s.v2 ^= 0xFF;
    s.Tour();
    s.Tour();
    s.Tour();
    return static_cast<size_t>(s.v0 ^ s.v1 ^ s.v2 ^ s.v3);
}

// Once entries are written, their slots depend on the key, so changing the key afterwards would
// make lookups miss them.
void DefinirGraineMemoire(uint64_t k0, uint64_t k1) { GraineMemoire = {k0, k1}; }

void TTableEtats::clear() {
    FEntrees.clear();
    // Memory is released; the next Ecrire starts again at 16 slots.
    FEntrees.shrink_to_fit();
    FLongues.clear();
    FTaille = 0;
}

std::string_view TTableEtats::Cle(const TEntree& e) const {
    if (e.Longueur <= OctetsInterieurs) return {e.Octets, e.Longueur};
    uint32_t indice;
    // A long key's entry holds, in its first four bytes, an index into FLongues.
    std::memcpy(&indice, e.Octets, sizeof indice);
    return FLongues[indice];
}

// Place de la clé, ou de l'entrée libre où elle irait.
size_t TTableEtats::Place(std::string_view cle) const {
    // The mask works because the size is always a power of two (16, then doubled). Length 0 marks
    // a free slot, which is why empty keys are refused. The loop ends because the table is never
    // more than half full.
    const size_t masque = FEntrees.size() - 1;
    size_t i = HachageEtat(cle) & masque;
    while (FEntrees[i].Longueur != 0) {
        const TEntree& e = FEntrees[i];
        if (e.Longueur == cle.size() && Cle(e) == cle) return i;
        i = (i + 1) & masque;
        ++FSondages;
    }
    return i;
}

const int32_t* TTableEtats::Trouver(std::string_view cle) const {
    // Returns early on an empty table, where the mask would underflow.
    if (FEntrees.empty() || cle.empty() || cle.size() > 255) return nullptr;
    const TEntree& e = FEntrees[Place(cle)];
    return e.Longueur == 0 ? nullptr : &e.Valeur;
}

void TTableEtats::Ecrire(std::string_view cle, int32_t valeur) {
    if (cle.empty() || cle.size() > 255) return; // une clé tient sa longueur sur un octet
    // Grows before the slot is taken, even when the key is already present: with 16 slots and
    // FTaille 8, 2×9 = 18 > 16 gives 32 slots.
    if (2 * (FTaille + 1) > FEntrees.size()) Agrandir();
    TEntree& e = FEntrees[Place(cle)];
    // Only a new key takes the slot; an existing key just has its value replaced.
    if (e.Longueur == 0) {
        e.Longueur = static_cast<uint8_t>(cle.size());
        if (cle.size() <= OctetsInterieurs) {
            std::memcpy(e.Octets, cle.data(), cle.size());
        } else {
            const auto indice = static_cast<uint32_t>(FLongues.size());
            FLongues.emplace_back(cle);
            std::memcpy(e.Octets, &indice, sizeof indice);
        }
        ++FTaille;
    }
    e.Valeur = valeur;
}

bool TTableEtats::operator==(const TTableEtats& autre) const {
    // Two tables are equal when they hold the same keys and values, whatever their capacity or
    // slot order.
    if (FTaille != autre.FTaille) return false;
    for (const auto& [cle, valeur] : *this) {
        const int32_t* v = autre.Trouver(cle);
        if (!v || *v != valeur) return false;
    }
    return true;
}

void TTableEtats::Agrandir() {
    std::vector<TEntree> anciennes(std::max<size_t>(16, 2 * FEntrees.size()));
    anciennes.swap(FEntrees);
    // Every entry must be placed again, because its slot depends on the new mask. FLongues indices
    // stay valid, since the entry is copied whole.
    for (const TEntree& e : anciennes)
        if (e.Longueur != 0) FEntrees[Place(Cle(e))] = e;
}

std::string FormeRangee(std::string_view position) {
    size_t fin = position.size();
    // Trailing empty cells are dropped: "1200" gives "12", and an all-zero text gives "".
    while (fin > 0 && position[fin - 1] == '0')
        --fin;
    return std::string(position.substr(0, fin));
}

void AjouterPosition(int32_t colonne) {
    if (colonne < 1 || colonne > NbColonnes) return;
    if (PositionCourante.size() != LongueurPosition) PositionCourante = PositionVide;
    const int32_t haut = HauteurColonne(colonne, Match.Plateau) - 1;
    // Nothing is recorded when the computed row is below 1.
    if (haut < 1) return;
    AjouterPosition(colonne, haut, Match.Plateau[colonne][haut]);
}

void AjouterPosition(int32_t colonne, int32_t ligne, int32_t couleur) {
    if (colonne < 1 || colonne > NbColonnes || ligne < 1 || ligne > NbLignes) return;
    if (couleur != Jaune && couleur != Rouge) return;
    // A PositionCourante of the wrong length is reset to the empty board before the cell is
    // written.
    if (PositionCourante.size() != LongueurPosition) PositionCourante = PositionVide;
    PositionCourante[IndexRangees(colonne, ligne)] = static_cast<char>('0' + couleur);
}

std::string CleEtat(std::string_view position) {
    // Complétée par des '0' (un texte trop long est coupé à 42 cases).
    char cases[LongueurPosition];
    const size_t longueurTexte = std::min(position.size(), LongueurPosition);
    if (longueurTexte > 0) std::memcpy(cases, position.data(), longueurTexte);
    std::memset(cases + longueurTexte, '0', LongueurPosition - longueurTexte);

    // Le miroir n'est pris que s'il est strictement plus petit.
    bool miroir = false;
    for (size_t i = 0; i < LongueurPosition; ++i) {
        // Cells are taken in groups of NbColonnes, and index i is compared with the cell at the
        // mirrored place in its group. The first difference decides, so a row "1000000" with
        // mirror "0000001" is flipped. A symmetric position stays as it is.
        const char m = cases[i - i % NbColonnes + (NbColonnes - 1 - i % NbColonnes)];
        if (m != cases[i]) {
            miroir = m < cases[i];
            break;
        }
    }
    if (miroir) {
        for (size_t debut = 0; debut < LongueurPosition; debut += NbColonnes)
            std::reverse(cases + debut, cases + debut + NbColonnes);
    }

    // Sans les '0' de fin.
    size_t longueur = LongueurPosition;
    // Positions that differ only by empty cells at the end share one key.
    while (longueur > 0 && cases[longueur - 1] == '0')
        --longueur;

    // Groupes de cinq chiffres en base 3, le dernier complété par des '0'.
    char octets[(LongueurPosition + 4) / 5];
    size_t nbOctets = 0;
    // Each group of five base-3 digits fits in one byte (at most 242). For example "12" becomes
    // 1×81 + 2×27 = 135.
    for (size_t debut = 0; debut < longueur; debut += 5) {
        int32_t octet = 0;
        for (size_t i = debut; i < debut + 5; ++i)
            octet = octet * 3 + (i < longueur ? cases[i] - '0' : 0);
        octets[nbOctets++] = static_cast<char>(static_cast<unsigned char>(octet));
    }
    return std::string(octets, nbOctets);
}

namespace {

TTableEtats& TableDe(std::string_view cle) {
    // The first key byte indexes Personnage.Hash. Callers check for an empty key first, because
    // front() needs a character.
    return Personnage.Hash[static_cast<unsigned char>(cle.front())];
}

} // namespace

bool EtatConnu(std::string_view cle) {
    return !cle.empty() && TableDe(cle).Trouver(cle) != nullptr;
}

int32_t LireEtat(std::string_view cle) {
    if (cle.empty()) return 0;
    const int32_t* valeur = TableDe(cle).Trouver(cle);
    return valeur ? *valeur : 0;
}

void EcrireEtat(std::string_view cle, int32_t valeur) {
    if (cle.empty()) return; // la clé du plateau vide n'est jamais rangée
    TableDe(cle).Ecrire(cle, valeur);
}

int32_t ValeurMemoire(std::string_view position) {
    const std::string cle = CleEtat(position);
    // Unlike LireEtat, an unknown position or the empty board gives -1 here, not 0.
    if (cle.empty()) return -1;
    const int32_t* valeur = TableDe(cle).Trouver(cle);
    return valeur ? *valeur : -1;
}

void ViderMemoire() {
    for (auto& table : Personnage.Hash) {
        table.clear();
        // The interface gets a turn after each table, since clearing every table can take a while.
        LaisserInterfaceRespirer();
    }
}

int32_t NombreEtats() {
    size_t total = 0;
    for (const auto& table : Personnage.Hash)
        total += table.size();
    return static_cast<int32_t>(total);
}
