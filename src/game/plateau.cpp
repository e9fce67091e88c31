/*
 * Implements the referee's queries on a TTableau: column height, counts of same-colour runs along
 * a direction and its opposite, and window measures built on the position.h templates.
 * MesureColonne picks the best of these for a column's top piece, and CoupGagnant compares that
 * result to four.
 */
#include "game/plateau.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "game/position.h"

int32_t HauteurColonne(int32_t colonne, const TTableau& t) {
    assert(colonne >= 1 && colonne <= NbColonnes);
    int32_t ligne = 1;
    while (t[colonne][ligne] != Vide) ++ligne; // la sentinelle de la ligne 7 arrête le balayage
    return ligne;
}

int32_t Alignement(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t) {
    const int32_t v = t[colonne][ligne];
    if (v == Vide) return 0;
    int32_t compte = 1;
    auto marcher = [&](int32_t d) {
        int32_t x = colonne + Directions[d].dx, y = ligne + Directions[d].dy;
        while (DansJeu(x, y) && t[x][y] == v) {
            ++compte;
            x += Directions[d].dx;
            y += Directions[d].dy;
        }
    };
    marcher(direction);
    // À la verticale, rien ne se trouve au-dessus du pion du haut mesuré.
    if (direction != 2) marcher(10 - direction);
    return compte;
}

namespace {

// Le voisinage de (colonne, ligne) tel que le lit la mesure en fenêtre.
auto Voisinage(int32_t colonne, int32_t ligne, const TTableau& t) {
    return [colonne, ligne, &t](int32_t dx, int32_t dy) {
        const int32_t x = colonne + dx, y = ligne + dy;
        // The border cells of a TTableau hold 0, the same value as Vide. Cells outside 1..7 × 1..6
        // therefore read as HorsPlateau, so the window templates stop at the edge instead of
        // counting the border as free.
        return DansJeu(x, y) ? t[x][y] : HorsPlateau;
    };
}

} // namespace

bool FenetrePossible(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t) {
    return FenetrePossibleAutour(Voisinage(colonne, ligne, t), direction);
}

int32_t AlignementFenetre(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t) {
    return AlignementFenetreAutour(Voisinage(colonne, ligne, t), direction);
}

TMesure MesureColonne(int32_t colonne, bool fenetre, const TTableau& t) {
    TMesure mesure;
    if (t[colonne][1] == Vide) return mesure;
    // The top piece is the last non-empty cell, and the bound below keeps haut at row 6 or lower.
    int32_t haut = 1;
    while (haut < NbLignes && t[colonne][haut + 1] != Vide) ++haut;
    mesure.Couleur = t[colonne][haut];
    // Only directions 1..4 are tried, because each measure also walks the opposite direction 10 −
    // d. With fenetre, a direction with no opponent-free window of four cells is skipped and
    // contributes nothing.
    for (int32_t d = 1; d <= 4; ++d) {
        int32_t m;
        if (fenetre) {
            if (!FenetrePossible(colonne, haut, d, t)) continue;
            m = AlignementFenetre(colonne, haut, d, t);
        } else {
            m = Alignement(colonne, haut, d, t);
        }
        if (m > mesure.Valeur) { // une égalité garde la première direction
            mesure.Valeur = m;
            mesure.Direction = d;
        }
    }
    return mesure;
}

bool CoupGagnant(int32_t colonne, const TTableau& t) { return MesureColonne(colonne, false, t).Valeur >= 4; }
