// Les versions rapides rendent exactement ce que rendent les algorithmes écrits mot à mot.
#include <gtest/gtest.h>

#include "opponents/alphabeta.h"
#include "opponents/choix.h"
#include "positions.h"
#include "reference.h"
#include "shell/hasard.h"

// For every seeded position and depth, the reference search and CoupAlphaBeta must agree on the
// column and on the node count. Both play and undo moves on Match.Plateau, so the board, the side
// to move and Match.Reflexion are checked unchanged afterwards.
TEST(Identite, AlphaBetaMemesColonnesEtMemesNoeuds) {
    const auto positions = PositionsAuHasard(2024, 30, 2, 38);
    for (const std::string& coups : positions) {
        for (uint8_t profondeur : {1, 2, 4, 7}) {
            SCOPED_TRACE(coups + " profondeur " + std::to_string(profondeur));
            ReinitialiserPartie();
            ASSERT_TRUE(PoserCoups(coups));
            const TTableau avant = Match.Plateau;
            const int32_t trait = Match.Trait;
            uint64_t noeudsReference = 0;
            const int32_t attendue = ReferenceCoupAlphaBeta(profondeur, noeudsReference);
            ASSERT_EQ(Match.Plateau, avant);
            // NoeudsAlphaBeta is never reset here, so only its growth during this one call is
            // compared.
            const uint64_t debut = NoeudsAlphaBeta;
            EXPECT_EQ(CoupAlphaBeta(profondeur), attendue);
            EXPECT_EQ(NoeudsAlphaBeta - debut, noeudsReference);
            EXPECT_EQ(Match.Plateau, avant);
            EXPECT_EQ(Match.Trait, trait);
            EXPECT_EQ(Match.Reflexion, 0);
        }
    }
}

TEST(Identite, ChoixMemesScoresMemesTirages) {
    const auto positions = PositionsAuHasard(77, 45, 0, 40);
    SemerHasard(5);
    int32_t i = 0;
    for (const std::string& coups : positions) {
        ++i;
        TCaractere caractere;
        caractere.Concentration = Random(11);
        caractere.Style = Random(11) - 5;
        caractere.Fantaisie = Random(11);
        const int32_t niveau = 1 + Random(10);
        const TCellules cellules = CellulesDe(coups);
        // CellulesDe replays the moves through PoserCoups, so Match.Trait is read after it and
        // names the side to move in that position.
        const int32_t couleur = Match.Trait;
        // Une mémoire qui connaît certaines positions.
        const TMemoire memoire = [](std::string_view p) -> int32_t {
            uint32_t h = 0;
            for (char ch : p)
                h = h * 31 + static_cast<uint32_t>(ch);
            // A fixed string hash: positions whose hash is divisible by 3 read as unknown (-1),
            // and the rest get a value from 0 to 1000.
            return h % 3 == 0 ? -1 : static_cast<int32_t>(h % 1001);
        };
        for (bool avecMemoire : {false, true}) {
            SCOPED_TRACE(coups + " niveau " + std::to_string(niveau) + (avecMemoire ? " mémoire" : ""));
            const uint64_t graine = static_cast<uint64_t>(1000 + i);
            SemerHasard(graine);
            const TChoix attendu = ReferenceChoisirCoup(cellules, couleur, niveau, caractere,
                                                        avecMemoire ? memoire : TMemoire{});
            // Both calls start from the same seed, and the next draw after each must match, which
            // shows they consumed exactly as many random values.
            const int32_t suivantAttendu = Random(1000000);
            SemerHasard(graine);
            const TChoix obtenu =
                ChoisirCoup(cellules, couleur, niveau, caractere, avecMemoire ? memoire : TMemoire{});
            EXPECT_EQ(Random(1000000), suivantAttendu);
            EXPECT_EQ(obtenu.Scores, attendu.Scores);
            EXPECT_EQ(obtenu.Colonne, attendu.Colonne);
            EXPECT_EQ(obtenu.Score, attendu.Score);
            EXPECT_EQ(obtenu.Hesitation, attendu.Hesitation);
        }
    }
}
