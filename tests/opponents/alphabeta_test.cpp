#include <gtest/gtest.h>

#include <array>

#include "opponents/alphabeta.h"
#include "opponents/personnage.h"
#include "positions.h"
#include "reference.h"
#include "shell/hasard.h"

namespace {

class AlphaBeta : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        ReinitialiserExterieur();
    }
    void TearDown() override { ReinitialiserExterieur(); }

    // Pose les pions (colonne, couleur) de bas en haut, tels quels.
    void PoserPions(std::initializer_list<std::pair<int32_t, int32_t>> pions, int32_t trait) {
        Match.Plateau = {};
        int32_t n = 0;
        for (auto [c, couleur] : pions) {
            Match.Plateau[c][HauteurColonne(c, Match.Plateau)] = couleur;
            ++n;
        }
        Match.Trait = trait;
        Match.NumeroPion = n + 1;
    }
};

struct TSignature {
    const char* Coups;
    int32_t Colonnes[3]; // profondeurs 2, 4, 7
};

// Signature de la recherche : la colonne répondue à chaque profondeur et le total des
// nœuds visités. L'ordre des coups et les coupures sont fixes : tout changement de
// comportement se voit ici.
constexpr TSignature Signatures[] =
    {
        {"44", {4, 4, 4}},
        {"4455", {4, 3, 3}},
        {"443322", {5, 5, 5}}, // gagner en 5 laisse 1 et 6 gagnants, gagner en 1 seulement 5
        {"441177", {1, 1, 4}},
        {"334455", {2, 2, 2}}, // deux gains de même valeur : la colonne la plus basse
        {"4433256", {1, 1, 1}},
        {"12121", {1, 1, 1}},
        {"4444333", {3, 5, 2}},
        {"1122335", {4, 4, 4}},
        {"4356254637", {5, 5, 6}},
        {"7766551", {4, 4, 4}},
        {"44444433333322", {5, 5, 5}},
};
constexpr uint64_t NoeudsAttendus[3] = {334, 3365, 230320};

} // namespace

TEST_F(AlphaBeta, SignatureDeLaRecherche) {
    const uint8_t profondeurs[3] = {2, 4, 7};
    uint64_t noeuds[3] = {};
    for (const TSignature& s : Signatures) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(s.Coups) + " profondeur " + std::to_string(profondeurs[i]));
            ASSERT_TRUE(PoserCoups(s.Coups));
            const TTableau avant = Match.Plateau;
            const int32_t trait = Match.Trait;
            const uint64_t debut = NoeudsAlphaBeta;
            EXPECT_EQ(CoupAlphaBeta(profondeurs[i]), s.Colonnes[i]);
            noeuds[i] += NoeudsAlphaBeta - debut;
            EXPECT_EQ(Match.Plateau, avant);
            EXPECT_EQ(Match.Trait, trait);
            // Une seconde recherche sur la même position répond pareil.
            EXPECT_EQ(CoupAlphaBeta(profondeurs[i]), s.Colonnes[i]);
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(noeuds[i], NoeudsAttendus[i]) << "profondeur " << int(profondeurs[i]);
}

TEST_F(AlphaBeta, GagneSinonBloqueQuellesQueSoientLesProfondeurs) {
    struct TCas {
        const char* Nom;
        const char* Coups;
        int32_t Attendue;
    };
    const TCas cas[] = {
        // Jaune aligne trois pions en colonne 5, rouge menace en 4 : jaune gagne d'abord.
        {"gagner plutôt que bloquer", "515253", 5},
        // Jaune menace en colonne 4, rouge n'a rien : rouge bloque.
        {"bloquer", "41424", 4},
        // Rouge menace à l'horizontale sur la ligne 1 : jaune bloque en 4.
        {"bloquer à l'horizontale", "717263", 4},
    };
    for (const TCas& c : cas) {
        for (uint8_t profondeur : {1, 2, 4, 7}) {
            SCOPED_TRACE(std::string(c.Nom) + " profondeur " + std::to_string(profondeur));
            ASSERT_TRUE(PoserCoups(c.Coups));
            EXPECT_EQ(CoupAlphaBeta(profondeur), c.Attendue);
        }
    }
}

TEST_F(AlphaBeta, PrefereLeGainQuiLaisseUnAutreGainOuvert) {
    // Jaune gagne en 4 (ligne 1) et en 7 (ligne 6, dernière case). Gagner en 4 laisse la
    // colonne 7 avec une seule case libre, qui n'est pas essayée ; gagner en 7 laisse la
    // colonne 4 ouverte et compte double : la colonne 7 l'emporte malgré son numéro.
    PoserPions({{1, Jaune},
                {2, Jaune},
                {3, Jaune},
                {5, Rouge},
                {6, Rouge},
                {7, Rouge},
                {7, Rouge},
                {7, Jaune},
                {7, Jaune},
                {7, Jaune},
                {1, Rouge},
                {2, Rouge}},
               Jaune);
    for (uint8_t profondeur : {1, 4, 7})
        EXPECT_EQ(CoupAlphaBeta(profondeur), 7);
}

TEST_F(AlphaBeta, ProfondeurBorneeParLesCasesLibres) {
    // 41 pions : une seule case libre, une profondeur 7 ne cherche qu'un coup
    // (deux nœuds par passe, trois passes).
    // Une position où la dernière case ne fait gagner personne : les trois passes ont lieu.
    int32_t libre = 0;
    for (uint64_t graine = 1; libre == 0; ++graine) {
        ASSERT_TRUE(PoserCoups(PositionsAuHasard(graine, 1, 41, 41)[0]));
        int32_t c = 1;
        while (HauteurColonne(c, Match.Plateau) > 6)
            ++c;
        bool gain = false;
        for (int32_t couleur : {Jaune, Rouge}) {
            Match.Plateau[c][6] = couleur;
            gain = gain || CoupGagnant(c, Match.Plateau);
            Match.Plateau[c][6] = Vide;
        }
        if (!gain) libre = c;
    }
    const uint64_t debut = NoeudsAlphaBeta;
    EXPECT_EQ(CoupAlphaBeta(7), libre);
    EXPECT_EQ(NoeudsAlphaBeta - debut, 6u);
}

TEST_F(AlphaBeta, DeuxPremiersPionsAuHasardSansRecherche) {
    SemerHasard(3);
    std::array<int, 8> comptes{};
    for (int i = 0; i < 7000; ++i) {
        ASSERT_TRUE(PoserCoups(i % 2 ? "4" : ""));
        const uint64_t debut = NoeudsAlphaBeta;
        const int32_t c = CoupAlphaBeta(7);
        ASSERT_GE(c, 1);
        ASSERT_LE(c, 7);
        ASSERT_EQ(NoeudsAlphaBeta, debut);
        ASSERT_EQ(Match.Reflexion, 0);
        ++comptes[static_cast<size_t>(c)];
    }
    for (int c = 1; c <= 7; ++c)
        EXPECT_NEAR(comptes[static_cast<size_t>(c)], 1000, 150) << c;
}

TEST_F(AlphaBeta, PositionsSymetriquesColonneLaPlusBasse) {
    for (const char* coups : {"44", "4444", "441177", "443355"}) {
        for (uint8_t profondeur : {2, 4, 7}) {
            SCOPED_TRACE(std::string(coups) + " profondeur " + std::to_string(profondeur));
            ASSERT_TRUE(PoserCoups(coups));
            EXPECT_LE(CoupAlphaBeta(profondeur), 4);
        }
    }
}

TEST_F(AlphaBeta, InterruptionParLeMenuDefaitTout) {
    ASSERT_TRUE(PoserCoups("4356254637"));
    const TTableau avant = Match.Plateau;
    const uint64_t debut = NoeudsAlphaBeta;
    CoupAlphaBeta(7);
    const uint64_t complets = NoeudsAlphaBeta - debut;

    // Échap arrive au cinquième événement traité pendant la recherche.
    int evenements = 0;
    TraiterEvenementEnAttente = [&] {
        EXPECT_EQ(Match.Reflexion, 2);
        if (++evenements == 5) Match.DemandeMenu = Vrai;
    };
    const uint64_t debutInterrompu = NoeudsAlphaBeta;
    const int32_t c = CoupAlphaBeta(7);
    EXPECT_LT(NoeudsAlphaBeta - debutInterrompu, complets / 10);
    EXPECT_EQ(evenements, 5);
    EXPECT_EQ(Match.Plateau, avant);
    EXPECT_EQ(Match.Trait, Jaune);
    EXPECT_EQ(Match.Reflexion, 0);
    EXPECT_TRUE(c >= 1 && c <= 7 && HauteurColonne(c, Match.Plateau) <= 6);
    EXPECT_EQ(Match.DemandeMenu, Vrai);
}

TEST_F(AlphaBeta, EvenementsOffertsAuxNoeudsMaximisants) {
    ASSERT_TRUE(PoserCoups("4356254637"));
    int evenements = 0;
    TraiterEvenementEnAttente = [&] { ++evenements; };
    CoupAlphaBeta(4);
    EXPECT_GT(evenements, 20);
}

TEST_F(AlphaBeta, FinDeMancheRepondColonneUnSaufALEntrainement) {
    ASSERT_TRUE(PoserCoups("4356254637"));
    const int32_t normale = CoupAlphaBeta(7);
    ASSERT_EQ(normale, 6);
    Match.FinDeManche = Vrai;
    EXPECT_EQ(CoupAlphaBeta(7), 1);
    EXPECT_EQ(Match.Trait, Jaune);
    EXPECT_EQ(CoupAlphaBetaEntrainement(7), normale);
    Match.FinDeManche = Faux;
    Match.DemandeMenu = Vrai;
    EXPECT_EQ(CoupAlphaBetaEntrainement(7), normale);
}
