#pragma once
// Le plateau et l'arbitre : hauteur d'une colonne, alignements le long des neuf
// directions du pavé numérique, test de gain. Fonctions pures sur un plateau passé
// en dernier argument ; le contrôleur les applique au plateau vivant, les
// adversaires à leurs plateaux de travail.
//
//   TTableau t{};                       // cases à 0, bords compris
//   int r = HauteurColonne(4, t);       // 1 : colonne vide
//   TMesure m = MesureColonne(4, false, t);
#include <array>
#include <cstdint>

// Case (c, r) en t[c][r] : colonnes 1..7 de gauche à droite, lignes 1..6 depuis le bas.
// Les colonnes 0 et 8 et les lignes 0 et 7 restent à 0 : la ligne 7 arrête le
// balayage d'une colonne pleine.
using TTableau = std::array<std::array<int32_t, 8>, 9>;

constexpr int32_t Vide = 0;
constexpr int32_t Jaune = 1;
constexpr int32_t Rouge = 2;
constexpr int NbColonnes = 7;
constexpr int NbLignes = 6;
constexpr int NbPions = 42;

struct TDirection {
    int32_t dx; // pas de colonne, +1 vers la droite
    int32_t dy; // pas de ligne, +1 vers le haut
};

// Indexée 1..9 comme le pavé numérique ; l'opposée de d est 10 − d.
constexpr std::array<TDirection, 10> Directions = {{
    {0, 0},
    {-1, -1}, {0, -1}, {1, -1},
    {-1, 0},  {0, 0},  {1, 0},
    {-1, 1},  {0, 1},  {1, 1},
}};

struct TMesure {
    int32_t Valeur = 0;    // meilleure mesure, 0 quand aucune
    int32_t Direction = 0; // 1..4, première direction qui l'atteint
    int32_t Couleur = 0;   // couleur du pion mesuré, 0 pour une colonne vide
};

inline constexpr bool DansJeu(int32_t c, int32_t r) { return c >= 1 && c <= NbColonnes && r >= 1 && r <= NbLignes; }
inline constexpr int32_t AutreCouleur(int32_t couleur) { return 3 - couleur; }

int32_t HauteurColonne(int32_t colonne, const TTableau& t);
int32_t Alignement(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t);
bool FenetrePossible(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t);
int32_t AlignementFenetre(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t);
TMesure MesureColonne(int32_t colonne, bool fenetre, const TTableau& t);

// Vrai quand le pion posé en haut de la colonne aligne au moins quatre pions.
bool CoupGagnant(int32_t colonne, const TTableau& t);
