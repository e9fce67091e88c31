/*
 * Checks the board rules on boards built either from explicit drops or from a digit string
 * replayed with yellow first: column height, runs counted through a cell in one direction, whether
 * a four-cell window can still be filled, runs limited to a window, the best measure of a column's
 * top piece, and the winning-move test. Each rule is driven by a table of named cases, with
 * SCOPED_TRACE giving the failing case's name.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/plateau.h"
#include "game/position.h"

namespace {

using TPoses = std::vector<std::pair<int32_t, int32_t>>; // (colonne, couleur), dans l'ordre de pose

// Drops each piece at HauteurColonne, the next free row, which is 1 on an empty column:
// {{4,1},{4,2}} puts colour 1 at [4][1] and colour 2 at [4][2].
TTableau PlateauDe(const TPoses& poses) {
    TTableau t{};
    for (auto [colonne, couleur] : poses) t[colonne][HauteurColonne(colonne, t)] = couleur;
    return t;
}

// Plateau d'une liste de coups, jaune commence.
TTableau PlateauDe(const std::string& coups) {
    TTableau t{};
    // "1727374" gives yellow on columns 1 to 4 and red three times on column 7.
    RejouerListe(coups, Jaune, t);
    return t;
}

// Colour 1 lands at (1,1), (2,2), (3,3) and (4,4), with colour 2 filling each column below; the
// descending one mirrors this from column 7.
const TPoses DiagonaleMontante = {{1, 1}, {2, 2}, {2, 1}, {3, 2}, {3, 2}, {3, 1}, {4, 2}, {4, 2}, {4, 2}, {4, 1}};
const TPoses DiagonaleDescendante = {{7, 1}, {6, 2}, {6, 1}, {5, 2}, {5, 2}, {5, 1}, {4, 2}, {4, 2}, {4, 2}, {4, 1}};

} // namespace

TEST(Regles, HauteurDesColonnes) {
    const TTableau t = PlateauDe("444444" "11");
    // Six drops in column 4 make the next free row 7, and for columns 0 to 8 row 7 still holds 0.
    EXPECT_EQ(HauteurColonne(4, t), 7);
    EXPECT_EQ(HauteurColonne(1, t), 3);
    EXPECT_EQ(HauteurColonne(7, t), 1);
    for (int c = 0; c <= 8; ++c) EXPECT_EQ(t[c][7], 0) << "la ligne sentinelle reste vide";
}

TEST(Regles, Alignement) {
    struct Cas {
        const char* nom;
        TTableau plateau;
        int32_t colonne, ligne, direction, attendu;
    };
    // "4545" leaves yellow in rows 1 and 2 of column 4: from row 2 the vertical count is 2, from
    // row 1 only 1, so vertical counting goes downward only.
    const Cas cas[] = {
        {"case vide", PlateauDe("4"), 3, 1, 4, 0},
        {"pion seul, horizontale", PlateauDe("4"), 4, 1, 4, 1},
        {"pion seul, diagonale", PlateauDe("4"), 4, 1, 1, 1},
        {"horizontale complétée au milieu", PlateauDe("1727374"), 3, 1, 4, 4},
        {"horizontale bornée par l'autre couleur", PlateauDe("1727"), 2, 1, 4, 2},
        {"verticale vers le bas", PlateauDe("4545"), 4, 2, 2, 2},
        {"verticale : rien n'est compté au-dessus", PlateauDe("4545"), 4, 1, 2, 1},
        {"diagonale montante, par le haut", PlateauDe(DiagonaleMontante), 4, 4, 1, 4},
        {"diagonale montante, par le milieu", PlateauDe(DiagonaleMontante), 2, 2, 1, 4},
        {"diagonale descendante", PlateauDe(DiagonaleDescendante), 4, 4, 3, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Alignement(c.colonne, c.ligne, c.direction, c.plateau), c.attendu);
    }
}

TEST(Regles, FenetrePossible) {
    TTableau t = PlateauDe(TPoses{{4, 1}});
    EXPECT_TRUE(FenetrePossible(4, 1, 4, t));
    EXPECT_TRUE(FenetrePossible(4, 1, 2, t)); // les cases vides au-dessus comptent
    t = PlateauDe(TPoses{{4, 1}, {2, 2}, {6, 2}});
    // Red on 2 and 6 leaves only 3, 4 and 5 free around column 4, too few for four.
    EXPECT_FALSE(FenetrePossible(4, 1, 4, t)); // 3, 4, 5 : trois cases libres seulement
    t = PlateauDe(TPoses{{1, 1}});
    EXPECT_TRUE(FenetrePossible(1, 1, 1, t));  // vers le haut à droite
    EXPECT_FALSE(FenetrePossible(1, 1, 3, t)); // l'autre diagonale sort du plateau
}

// {4,5,6} from 4 counts 3 and {4,7} counts 2, so an empty cell inside the window does not end the
// count, while {3,4,5} counts only 2: pieces to the left shorten what is counted to the right.
TEST(Regles, AlignementFenetreSuitSonAncre) {
    struct Cas {
        const char* nom;
        TPoses poses;
        int32_t colonne, ligne, direction, attendu;
    };
    const Cas cas[] = {
        {"case vide", {}, 4, 1, 4, 0},
        {"pion seul", {{4, 1}}, 4, 1, 4, 1},
        {"pions à droite dans la fenêtre", {{4, 1}, {5, 1}, {6, 1}}, 4, 1, 4, 3},
        {"pion à trois cases", {{4, 1}, {7, 1}}, 4, 1, 4, 2},
        {"les pions de gauche déplacent l'ancre sans compter", {{3, 1}, {4, 1}, {5, 1}}, 4, 1, 4, 2},
        {"ancre loin à gauche : rien à droite", {{1, 1}, {2, 1}, {4, 1}}, 4, 1, 4, 1},
        {"l'adversaire arrête l'ancre", {{2, 1}, {3, 2}, {4, 1}}, 4, 1, 4, 1},
        {"descendante : l'ancre en bas à droite, marche vers le haut",
         {{3, 2}, {3, 1}, {4, 1}, {2, 2}, {2, 2}, {2, 1}}, 3, 2, 3, 2},
        {"descendante sans pion vers le haut", {{3, 2}, {3, 1}, {4, 1}}, 3, 2, 3, 1},
        {"montante : ancre déplacée, différences négatives, aucune marche",
         {{3, 2}, {3, 1}, {2, 1}, {4, 2}, {4, 2}, {4, 1}}, 3, 2, 1, 1},
        {"verticale arrêtée par l'adversaire", {{4, 1}, {4, 1}, {4, 2}, {4, 1}}, 4, 4, 2, 1},
        {"verticale de trois", {{4, 1}, {4, 1}, {4, 1}}, 4, 3, 2, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(AlignementFenetre(c.colonne, c.ligne, c.direction, PlateauDe(c.poses)), c.attendu);
    }
}

// An empty column gives all zeros; on a tie, direction 1 is kept; three yellows in column 5 give
// value 3, direction 2 and colour 1.
TEST(Regles, MesureColonne) {
    struct Cas {
        const char* nom;
        TPoses poses;
        int32_t colonne;
        bool fenetre;
        TMesure attendu;
    };
    const Cas cas[] = {
        {"colonne vide", {}, 3, false, {0, 0, 0}},
        {"pion seul : égalité, la première direction", {{4, 1}}, 4, false, {1, 1, 1}},
        {"horizontale de deux rouges", {{2, 2}, {3, 2}}, 3, false, {2, 4, 2}},
        {"verticale mesurée depuis le haut", {{5, 1}, {5, 1}, {5, 1}}, 5, false, {3, 2, 1}},
        {"fenêtres : la diagonale fermée est sautée", {{1, 1}, {2, 2}, {1, 1}}, 1, true, {2, 2, 1}},
        {"fenêtres : le coin garde la montante", {{1, 1}, {2, 2}}, 1, true, {1, 1, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TMesure m = MesureColonne(c.colonne, c.fenetre, PlateauDe(c.poses));
        EXPECT_EQ(m.Valeur, c.attendu.Valeur);
        EXPECT_EQ(m.Direction, c.attendu.Direction);
        EXPECT_EQ(m.Couleur, c.attendu.Couleur);
    }
}

// The column's top piece wins with four or more in a line, five included; in "trois et un trou"
// the empty column 3 breaks the yellow row.
TEST(Regles, TestDeGain) {
    struct Cas {
        const char* nom;
        TTableau plateau;
        int32_t colonne;
        bool gagne;
    };
    const Cas cas[] = {
        {"verticale de quatre", PlateauDe("4545454"), 4, true},
        {"verticale de trois", PlateauDe("45454"), 4, false},
        {"horizontale complétée au milieu", PlateauDe("1122443"), 3, true},
        {"ligne de cinq", PlateauDe(TPoses{{1, 1}, {2, 1}, {4, 1}, {5, 1}, {3, 1}}), 3, true},
        {"diagonale montante", PlateauDe(DiagonaleMontante), 4, true},
        {"diagonale descendante", PlateauDe(DiagonaleDescendante), 4, true},
        {"trois et un trou", PlateauDe(TPoses{{1, 1}, {2, 1}, {4, 1}, {5, 2}}), 4, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CoupGagnant(c.colonne, c.plateau), c.gagne);
    }
}
