/*
 * Checks the character record of a virtual player with table-driven cases: Normaliser clamping
 * each field, the fixed models, the default character by training count, NiveauActuel's growth
 * with human and training games, and the French description text. Fait builds a whole TCaractere
 * from positional values, so each case fits on one line and whole records are compared with
 * EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include "opponents/personnage.h"

namespace {

// Human games and feminin default to 0 and false, so most cases can leave them out.
TCaractere Fait(int32_t plafond, int32_t depart, int32_t concentration, int32_t style, int32_t fantaisie,
                int32_t humains = 0, bool feminin = false) {
    TCaractere c;
    c.Plafond = plafond;
    c.NiveauDepart = depart;
    c.Concentration = concentration;
    c.Style = style;
    c.Fantaisie = fantaisie;
    c.NbPartiesHumains = humains;
    c.Feminin = feminin;
    return c;
}

} // namespace

TEST(Caractere, NormaliserBorneSansRejeter) {
    struct TCas {
        const char* Nom;
        TCaractere Entree, Attendu;
    };
    // Read in Fait's order (plafond, départ, concentration, style, fantaisie, humains): plafond is
    // held to 1..10, départ to 1..plafond, concentration and fantaisie to 0..10, style to −5..5
    // and human games to at least 0. The second case shows départ follows the clamped plafond, 7
    // falling to 4.
    const TCas cas[] = {
        {"tout hors bornes", Fait(12, 11, -1, 9, 11, -4), Fait(10, 10, 0, 5, 10, 0)},
        {"départ au-dessus d'un plafond abaissé", Fait(4, 7, 5, 0, 3), Fait(4, 4, 5, 0, 3)},
        {"bornes basses", Fait(0, 0, -3, -9, -1), Fait(1, 1, 0, -5, 0)},
        {"déjà normal", Fait(7, 4, 8, -4, 1, 12, true), Fait(7, 4, 8, -4, 1, 12, true)},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TCaractere x = c.Entree;
        Normaliser(x);
        EXPECT_EQ(x, c.Attendu);
    }
}

TEST(Caractere, Modeles) {
    EXPECT_EQ(CaractereModele(0), Fait(3, 1, 4, 1, 6));
    EXPECT_EQ(CaractereModele(1), Fait(6, 3, 2, 0, 4));
    EXPECT_EQ(CaractereModele(2), Fait(7, 4, 7, 4, 3));
    EXPECT_EQ(CaractereModele(3), Fait(7, 4, 8, -4, 1));
    EXPECT_EQ(CaractereModele(4), Fait(10, 7, 10, 0, 1));
    // An index above 4 or below 0 yields model 4.
    EXPECT_EQ(CaractereModele(7), CaractereModele(4));
    EXPECT_EQ(CaractereModele(-1), CaractereModele(4));
    for (int m = 0; m < NbModeles; ++m) {
        const TCaractere c = CaractereModele(m);
        EXPECT_EQ(c.NiveauDepart, std::max(1, c.Plafond - 3)) << NomsModeles[m];
    }
    // Only the starting level depends on the training count here: 0 gives 3, 5000 gives 5, and
    // both 9000 and 20000 give 6.
    const std::pair<int32_t, int32_t> defauts[] = {{0, 3}, {5000, 5}, {9000, 6}, {20000, 6}};
    for (auto [formation, depart] : defauts)
        EXPECT_EQ(CaractereParDefaut(formation), Fait(8, depart, 8, 0, 3)) << formation;
}

TEST(Caractere, NiveauActuel) {
    struct TCas {
        const char* Nom;
        int32_t Plafond, Depart, Humains, Formation, Initiale, Attendu;
    };
    // Training counts as Formation minus Initiale: 3299 − 3000 = 299 keeps départ 4, and 300 lifts
    // it to 5. Human games raise it in steps (3 → 5, 9 → 6, 21 → 7, 45 → 8). The plafond caps the
    // level and 1 is its floor. A formation below the initiale adds nothing to what the three
    // human games give.
    const TCas cas[] = {
        {"deux parties humaines", 10, 4, 2, 2, 0, 4},
        {"trois parties humaines", 10, 4, 3, 3, 0, 5},
        {"neuf", 10, 4, 9, 9, 0, 6},
        {"vingt et une", 10, 4, 21, 21, 0, 7},
        {"quarante-cinq", 10, 4, 45, 45, 0, 8},
        {"299 parties d'entraînement", 10, 4, 0, 3299, 3000, 4},
        {"300 parties d'entraînement", 10, 4, 0, 3300, 3000, 5},
        {"4500 parties d'entraînement", 10, 4, 0, 7500, 3000, 8},
        {"jamais au-dessus du plafond", 6, 4, 1000, 1000, 0, 6},
        {"formation plus petite que l'initiale", 10, 4, 3, 2, 3000, 5},
        {"plafond nul", 0, 4, 0, 0, 0, 1},
        // Non normalisé : x = 0,5, log2 vaut −1.
        {"parties humaines négatives", 10, 4, -2, 0, 0, 3},
        {"x négatif", 10, 4, -9, 0, 0, 1},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(NiveauActuel(Fait(c.Plafond, c.Depart, 5, 0, 3, c.Humains), c.Formation, c.Initiale),
                  c.Attendu);
    }
}

TEST(Caractere, Descriptions) {
    EXPECT_EQ(DescriptionCaractere(CaractereModele(0)),
              "Joueur modeste, plutôt offensif. Un peu tête en l'air : les diagonales lui échappent parfois. "
              "Il aime varier son jeu.");
    // Feminin changes the agreement (prudente, attentive, elle), while concentration 9 and
    // fantaisie 8 select the attentive and unpredictable sentences.
    EXPECT_EQ(
        DescriptionCaractere(Fait(10, 7, 9, -3, 8, 0, true)),
        "Redoutable, prudente, qui pense d'abord à se défendre. Toujours attentive : rien ne lui échappe. "
        "Imprévisible, elle essaie volontiers des coups originaux.");
    EXPECT_EQ(DescriptionCaractere(Fait(7, 4, 2, 5, 1, 0, true)),
              "Bonne joueuse, attaquante, qui aime prendre des risques. Très distraite : elle oublie souvent "
              "de vous "
              "bloquer, surtout en diagonale. Elle joue toujours le coup qu'elle juge le meilleur.");
    EXPECT_EQ(
        DescriptionCaractere(Fait(5, 2, 8, -1, 0)),
        "Joueur moyen, plutôt prudent. Concentré, mais une diagonale peut lui échapper en fin de partie. "
        "Il joue toujours le coup qu'il juge le meilleur.");
    // −5 and −4 read très prudent, −3 to −1 plutôt prudent, 0 équilibré, 3 plutôt attaquant, and 4
    // or more très attaquant, including 9, which lies beyond the normalised range.
    const std::pair<int32_t, const char*> styles[] = {
        {-5, "très prudent"}, {-4, "très prudent"},    {-3, "plutôt prudent"}, {-1, "plutôt prudent"},
        {0, "équilibré"},     {3, "plutôt attaquant"}, {4, "très attaquant"},  {9, "très attaquant"}};
    for (auto [style, libelle] : styles)
        EXPECT_EQ(LibelleStyle(style), libelle) << style;
}
