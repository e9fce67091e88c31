#pragma once
// Une position sous toutes ses formes, en un seul endroit : les trois rangements des
// 42 cases et leurs conversions, le rejeu d'une liste de coups, les cases gagnantes
// des planches de bits et la mesure en fenêtre de l'arbitre, écrite une fois pour le
// plateau (plateau.cpp) et pour les tables de l'alpha-bêta (alphabeta.cpp).
//
//   TTableau t{};
//   const TRejeu r = RejouerListe("4435", Jaune, t);   // r.Poses : les quatre pions posés
//   TCellules cellules = CellulesDe(t);                // ordre de colonnes
//   uint64_t gains = CasesGagnantes(PlancheDe(t, Jaune), PlancheDe(t, Jaune) | PlancheDe(t, Rouge));
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/plateau.h"

// Les trois rangements des 42 cases (colonnes 1..7, lignes 1..6) :
// - ordre de colonnes : colonne 1 lignes 1..6, puis colonne 2… (TCellules, plateaux de
//   42 chiffres de l'outil moteur) ;
// - ordre de rangées : ligne 1 colonnes 1..7, puis ligne 2… (positions de la mémoire des
//   joueurs virtuels, dont le miroir se lit rangée par rangée) ;
// - planche de bits : la case (c, r) au bit (c − 1) × 7 + (r − 1).
//
//    ligne 6   5 12 19 26 33 40 47
//    ...
//    ligne 1   0  7 14 21 28 35 42      (les bits 6, 13, … 48 restent à 0 :
//              c1 c2 c3 c4 c5 c6 c7      ils arrêtent les décalages entre colonnes)
using TCellules = std::array<int32_t, NbPions>;

constexpr size_t IndexColonnes(int32_t colonne, int32_t ligne) {
    return static_cast<size_t>((colonne - 1) * NbLignes + ligne - 1);
}
constexpr size_t IndexRangees(int32_t colonne, int32_t ligne) {
    return static_cast<size_t>((ligne - 1) * NbColonnes + colonne - 1);
}

constexpr int PasColonne = 7;
constexpr uint64_t BitCase(int32_t colonne, int32_t ligne) {
    return uint64_t{1} << ((colonne - 1) * PasColonne + (ligne - 1));
}
constexpr uint64_t LigneDuBas = 0x0040810204081ull; // bit de la ligne 1 de chaque colonne
constexpr uint64_t PlateauEntier = LigneDuBas * 0x3Full;

// Cases vides où un pion de cette couleur alignerait au moins quatre pions à travers lui.
constexpr uint64_t CasesGagnantes(uint64_t pions, uint64_t occupe) {
    uint64_t r = (pions << 1) & (pions << 2) & (pions << 3); // trois pions dessous
    for (int pas : {PasColonne, PasColonne - 1, PasColonne + 1}) {
        uint64_t p = (pions << pas) & (pions << 2 * pas);
        r |= p & (pions << 3 * pas);
        r |= p & (pions >> pas);
        p = (pions >> pas) & (pions >> 2 * pas);
        r |= p & (pions << pas);
        r |= p & (pions >> 3 * pas);
    }
    return r & (PlateauEntier ^ occupe);
}

TCellules CellulesDe(const TTableau& plateau);
TTableau TableauDe(const TCellules& cellules);
// Planche de bits des pions d'une couleur.
uint64_t PlancheDe(const TTableau& plateau, int32_t couleur);
int32_t CompterPions(const TTableau& plateau);
// Première colonne où un pion peut encore être posé ; 1 quand le plateau est plein.
int32_t PremiereColonneLibre(const TTableau& plateau);

// Plateau écrit en 42 chiffres '0'..'2' en ordre de colonnes, et sa lecture : rien quand
// le texte n'a pas 42 chiffres ou qu'un pion flotte au-dessus d'une case vide.
std::string TextePlateau(const TTableau& plateau);
std::optional<TTableau> LirePlateau(std::string_view texte);
// Position de la mémoire des joueurs virtuels : 42 chiffres '0'..'2' aux vraies couleurs,
// en ordre de rangées.
std::string PositionDe(const TTableau& plateau);

// Un pion posé par le rejeu d'une liste de coups.
struct TPionPose {
    int32_t Colonne = 0;
    int32_t Ligne = 0;
    int32_t Couleur = 0;
};

struct TRejeu {
    std::vector<TPionPose> Poses; // dans l'ordre de la liste
    bool Entier = false;          // toute la liste a été posée
    bool Gagne = false;           // avec arretAuGain : le dernier pion posé aligne quatre pions
    int32_t Trait = 0;            // couleur du pion suivant
};

// Pose sur le plateau les coups de la liste ("1".."7" par pion), le premier de la couleur
// premier, les suivants en alternance. S'arrête au premier caractère qui n'est pas une
// colonne, à une colonne pleine, après maximum pions et, quand arretAuGain, après le
// premier pion qui aligne quatre pions.
TRejeu RejouerListe(std::string_view coups, int32_t premier, TTableau& plateau, size_t maximum = NbPions,
                    bool arretAuGain = false);

// La mesure en fenêtre de l'arbitre, autour d'une case : voisin(dx, dy) rend la valeur de
// la case décalée de (dx, dy) (Vide, Jaune, Rouge), ou HorsPlateau. Les marches ne vont
// jamais à plus de trois cases de la case mesurée.
constexpr int32_t HorsPlateau = 3;

// Vrai quand quatre cases alignées le long de la direction (et de son opposée), case
// mesurée comprise, ne portent aucun pion adverse.
template <class FVoisin> bool FenetrePossibleAutour(const FVoisin& voisin, int32_t direction) {
    const int32_t adverse = voisin(0, 0) == Rouge ? Jaune : Rouge;
    int32_t compte = 1;
    auto marcher = [&](int32_t d) {
        int32_t x = Directions[d].dx, y = Directions[d].dy;
        for (int32_t v = voisin(x, y); v != HorsPlateau && v != adverse && compte < 4; v = voisin(x, y)) {
            ++compte;
            x += Directions[d].dx;
            y += Directions[d].dy;
        }
    };
    marcher(direction);
    if (compte < 4) marcher(10 - direction);
    return compte >= 4;
}

// Plus grand nombre de pions de la couleur de la case dans une fenêtre de quatre cases
// sans pion adverse qui la contient ; 0 pour une case sans pion.
template <class FVoisin> int32_t AlignementFenetreAutour(const FVoisin& voisin, int32_t direction) {
    const int32_t v = voisin(0, 0);
    if (v != Jaune && v != Rouge) return 0;
    const int32_t o = v == Rouge ? Jaune : Rouge;
    auto libre = [&](int32_t x, int32_t y) {
        const int32_t w = voisin(x, y);
        return w != HorsPlateau && w != o;
    };

    // L'ancre glisse dans la direction jusqu'au dernier pion de v à moins de quatre cases.
    int32_t a = 0, b = 0, w = direction;
    if (direction != 2) {
        const TDirection pas = Directions[direction];
        int32_t x = pas.dx, y = pas.dy;
        while (libre(x, y) && std::abs(x) < 4 && std::abs(y) < 4) {
            if (voisin(x, y) == v) {
                a = x;
                b = y;
            }
            x += pas.dx;
            y += pas.dy;
        }
        w = 10 - direction;
    }

    // Différences signées, pas leurs valeurs absolues : une ancre déplacée vers le bas à
    // gauche ne laisse aucune marche, et la mesure reste 1.
    const int32_t n = std::max(a, b);

    // Pour chaque position de l'ancre, une marche depuis la case voisine de la case
    // mesurée, bornée à trois cases de l'ancre.
    const TDirection pas = Directions[w];
    int32_t resultat = 1;
    for (int32_t i = 0; i <= n; ++i) {
        int32_t compte = 1;
        int32_t x = pas.dx, y = pas.dy;
        while (libre(x, y) && std::abs(x - a) < 4 && std::abs(y - b) < 4) {
            if (voisin(x, y) == v) ++compte;
            x += pas.dx;
            y += pas.dy;
        }
        resultat = std::max(resultat, compte);
        a += pas.dx;
        b += pas.dy;
    }
    return resultat;
}
