#include "game/plateau.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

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

bool FenetrePossible(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t) {
    const int32_t adverse = t[colonne][ligne] == Rouge ? Jaune : Rouge;
    int32_t compte = 1;
    auto marcher = [&](int32_t d) {
        int32_t x = colonne + Directions[d].dx, y = ligne + Directions[d].dy;
        while (DansJeu(x, y) && t[x][y] != adverse && compte < 4) {
            ++compte;
            x += Directions[d].dx;
            y += Directions[d].dy;
        }
    };
    marcher(direction);
    if (compte < 4) marcher(10 - direction);
    return compte >= 4;
}

int32_t AlignementFenetre(int32_t colonne, int32_t ligne, int32_t direction, const TTableau& t) {
    // Étape 1 : couleur mesurée et couleur adverse.
    const int32_t v = t[colonne][ligne];
    if (v == Vide) return 0;
    const int32_t o = v == Rouge ? Jaune : Rouge;

    // Étapes 2 et 3 : l'ancre glisse jusqu'au dernier pion de v à moins de quatre cases.
    int32_t a = colonne, b = ligne, w = direction;
    if (direction != 2) {
        const TDirection pas = Directions[direction];
        int32_t x = colonne + pas.dx, y = ligne + pas.dy;
        while (DansJeu(x, y) && t[x][y] != o && std::abs(x - colonne) < 4 && std::abs(y - ligne) < 4) {
            if (t[x][y] == v) {
                a = x;
                b = y;
            }
            x += pas.dx;
            y += pas.dy;
        }
        w = 10 - direction;
    }

    // Étape 4 : différences signées, pas leurs valeurs absolues.
    const int32_t n = std::max(a - colonne, b - ligne);

    // Étape 5 : une marche depuis la case voisine de (c, r) par position de l'ancre.
    const TDirection pas = Directions[w];
    int32_t resultat = 1;
    for (int32_t i = 0; i <= n; ++i) {
        int32_t compte = 1;
        int32_t x = colonne + pas.dx, y = ligne + pas.dy;
        while (DansJeu(x, y) && t[x][y] != o && std::abs(x - a) < 4 && std::abs(y - b) < 4) {
            if (t[x][y] == v) ++compte;
            x += pas.dx;
            y += pas.dy;
        }
        resultat = std::max(resultat, compte);
        a += pas.dx;
        b += pas.dy;
    }
    return resultat;
}

TMesure MesureColonne(int32_t colonne, bool fenetre, const TTableau& t) {
    TMesure mesure;
    if (t[colonne][1] == Vide) return mesure;
    int32_t haut = 1;
    while (haut < NbLignes && t[colonne][haut + 1] != Vide) ++haut;
    mesure.Couleur = t[colonne][haut];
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
