// Le module de position : rejeu d'une liste de coups et rangements des 42 cases.
#include <gtest/gtest.h>

#include "game/position.h"

namespace {

struct TCasRejeu {
    const char* Coups;
    size_t Maximum;
    bool ArretAuGain;
    size_t Poses;
    bool Entier;
    bool Gagne;
    int32_t Trait;
};

TEST(Position, RejeuSArreteAuPremierCoupImpossible) {
    const TCasRejeu cas[] = {
        {"", 42, false, 0, true, false, Jaune},
        {"4435", 42, false, 4, true, false, Jaune},
        {"44x5", 42, false, 2, false, false, Jaune},      // pas une colonne
        {"1111111", 42, false, 6, false, false, Jaune},   // colonne pleine au septième
        {"4435", 3, false, 3, false, false, Rouge},       // borne du nombre de pions
        {"1212121", 42, false, 7, true, false, Rouge},    // gain ignoré sans arrêt au gain
        {"12121217", 42, true, 7, false, true, Rouge},    // arrêt au quatrième jaune aligné
    };
    for (const TCasRejeu& c : cas) {
        SCOPED_TRACE(c.Coups);
        TTableau t{};
        const TRejeu r = RejouerListe(c.Coups, Jaune, t, c.Maximum, c.ArretAuGain);
        EXPECT_EQ(r.Poses.size(), c.Poses);
        EXPECT_EQ(r.Entier, c.Entier);
        EXPECT_EQ(r.Gagne, c.Gagne);
        EXPECT_EQ(r.Trait, c.Trait);
        EXPECT_EQ(CompterPions(t), static_cast<int32_t>(c.Poses));
    }
}

TEST(Position, LesPosesDisentOuChaquePionRepose) {
    TTableau t{};
    const TRejeu r = RejouerListe("4435", Rouge, t);
    ASSERT_EQ(r.Poses.size(), 4u);
    EXPECT_EQ(r.Poses[1].Colonne, 4);
    EXPECT_EQ(r.Poses[1].Ligne, 2);
    EXPECT_EQ(r.Poses[1].Couleur, Jaune);
    EXPECT_EQ(t[4][2], Jaune);
    EXPECT_EQ(t[3][1], Rouge);
}

TEST(Position, LesRangementsSeCorrespondent) {
    TTableau t{};
    RejouerListe("44352617", Jaune, t);
    EXPECT_EQ(TableauDe(CellulesDe(t)), t);
    EXPECT_EQ(LirePlateau(TextePlateau(t)), t);
    const std::string position = PositionDe(t);
    const uint64_t jaunes = PlancheDe(t, Jaune);
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r) {
            EXPECT_EQ(position[IndexRangees(c, r)], '0' + t[c][r]);
            EXPECT_EQ((jaunes & BitCase(c, r)) != 0, t[c][r] == Jaune);
        }
    // Un pion au-dessus d'une case vide n'est pas un plateau.
    std::string flottant(NbPions, '0');
    flottant[IndexColonnes(1, 2)] = '1';
    EXPECT_FALSE(LirePlateau(flottant));
    EXPECT_FALSE(LirePlateau("012"));
}

TEST(Position, PremiereColonneLibre) {
    TTableau t{};
    EXPECT_EQ(PremiereColonneLibre(t), 1);
    RejouerListe("111111222222", Jaune, t);
    EXPECT_EQ(PremiereColonneLibre(t), 3);
}

} // namespace
