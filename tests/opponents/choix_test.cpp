/*
 * Exercises ChoisirCoup, a virtual player's move chooser, on positions built with CellulesDe,
 * checking its per-column scores, chosen column and hesitation across levels and characters.
 * SemerHasard pins the random draws so each case replays. Statistical cases draw thousands of
 * moves and compare frequencies within a tolerance. A memory callback receives each 42-character
 * position and lets tests inject stored values. The last cases cover CoupJoueurVirtuel, fed by
 * Personnage and the board that PoserCoups leaves in Match, and CoupEntrainement.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "opponents/choix.h"
#include "positions.h"
#include "shell/hasard.h"

namespace {

// Plafond 10 and départ 5 stay fixed, so only concentration, style and fantaisie vary between
// cases.
TCaractere Caractere(int32_t concentration, int32_t style, int32_t fantaisie) {
    TCaractere c;
    c.Plafond = 10;
    c.NiveauDepart = 5;
    c.Concentration = concentration;
    c.Style = style;
    c.Fantaisie = fantaisie;
    return c;
}

class Choix : public ::testing::Test {
protected:
    // Memory is emptied on both sides so stored values do not carry over between tests.
    void SetUp() override {
        ReinitialiserPartie();
        ViderMemoire();
    }
    void TearDown() override { ViderMemoire(); }
};

} // namespace

TEST_F(Choix, ProbabiliteVoir) {
    struct TCas {
        int32_t Concentration;
        bool Diagonale;
        int32_t NbPions;
        double Attendue;
    };
    // Concentration 10 gives 1.0 whatever the count. At concentration 0 the chance falls as the
    // board fills, from 0.75 at 10 pions to 0.5 at 42, and diagonals are seen less often, 0.35 at
    // 18 down to 0.10 at 42.
    const TCas cas[] = {
        {10, true, 42, 1.0}, {10, false, 5, 1.0}, {0, false, 10, 0.75},  {0, false, 42, 0.5},
        {0, true, 18, 0.35}, {0, true, 42, 0.10}, {5, true, 30, 0.6125}, {8, false, 19, 0.9479166666666666},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::to_string(c.Concentration) + (c.Diagonale ? " diagonale " : " ") +
                     std::to_string(c.NbPions));
        EXPECT_NEAR(ProbabiliteVoir(Caractere(c.Concentration, 0, 0), c.Diagonale, c.NbPions), c.Attendue,
                    1e-12);
    }
}

TEST_F(Choix, GainImmediatJoueVite) {
    // Jaune à trois pions en colonne 5, rouge menace en 4 : un joueur attentif gagne, vite.
    const TCellules cellules = CellulesDe("515253");
    for (int32_t niveau : {1, 5, 10}) {
        for (uint64_t graine = 1; graine <= 10; ++graine) {
            SCOPED_TRACE("niveau " + std::to_string(niveau) + " graine " + std::to_string(graine));
            SemerHasard(graine);
            const TChoix choix = ChoisirCoup(cellules, Jaune, niveau, Caractere(10, 3, 10), ValeurMemoire);
            EXPECT_EQ(choix.Colonne, 5);
            EXPECT_EQ(choix.Score, ScoreVictoire);
            // An immediate win gives hesitation 2 or 3 at every level and seed tried.
            EXPECT_TRUE(choix.Hesitation == 2 || choix.Hesitation == 3) << choix.Hesitation;
        }
    }
}

TEST_F(Choix, MenaceVueSeuleLaParadeEchappeAuPire) {
    // Rouge aligne trois pions sur la ligne du bas ; jaune n'a aucun gain.
    const TCellules cellules = CellulesDe("717263");
    for (int32_t niveau : {1, 4, 8, 10}) {
        for (uint64_t graine = 1; graine <= 5; ++graine) {
            SCOPED_TRACE("niveau " + std::to_string(niveau) + " graine " + std::to_string(graine));
            SemerHasard(graine);
            const TChoix choix = ChoisirCoup(cellules, Jaune, niveau, Caractere(10, 0, 10), TMemoire{});
            // Every reply except the block at 4 scores exactly ScorePerdu, while 4 stays above
            // −ScoreDecide.
            for (int32_t c = 1; c <= 7; ++c) {
                if (c == 4)
                    EXPECT_GT(choix.Scores[3], -ScoreDecide);
                else
                    EXPECT_EQ(choix.Scores[static_cast<size_t>(c - 1)], ScorePerdu) << c;
            }
            // La fantaisie ne va jamais chercher un coup perdu quand un autre ne l'est pas.
            EXPECT_EQ(choix.Colonne, 4);
        }
    }
}

TEST_F(Choix, MenaceManqueeLaissePlaceAuxAutresCoups) {
    // Très distrait, en fin de partie : la menace est tantôt vue, tantôt manquée.
    const TCellules cellules = CellulesDe("717263");
    int vues = 0, manquees = 0;
    for (uint64_t graine = 1; graine <= 60; ++graine) {
        SemerHasard(graine);
        const TChoix choix = ChoisirCoup(cellules, Jaune, 5, Caractere(0, 0, 3), TMemoire{});
        int perdus = 0;
        for (int32_t c = 1; c <= 7; ++c)
            perdus += choix.Scores[static_cast<size_t>(c - 1)] == ScorePerdu;
        // A seen threat marks all six non-blocking columns as lost. Over 60 seeds, both outcomes
        // must occur.
        if (perdus == 6) {
            ++vues;
        } else {
            // Manquée : aucune réponse n'est comptée perdue, la parade n'a rien de spécial.
            EXPECT_EQ(perdus, 0);
            ++manquees;
        }
    }
    EXPECT_GT(vues, 10);
    EXPECT_GT(manquees, 5);
}

TEST_F(Choix, QuandToutPerdLaFantaisieChoisitParmiTout) {
    // Rouge menace en 1 et en 5 (ligne du bas 2, 3, 4) : chaque coup jaune perd.
    const TCellules cellules = CellulesDe("727364");
    std::set<int32_t> choisies;
    for (uint64_t graine = 1; graine <= 80; ++graine) {
        SemerHasard(graine);
        // Every score stays at or below ScorePerdu. Even at fantaisie 0, the choices spread over
        // all seven columns within 80 seeds.
        const TChoix choix = ChoisirCoup(cellules, Jaune, 10, Caractere(10, 0, 0), TMemoire{});
        for (int32_t s : choix.Scores)
            EXPECT_LE(s, ScorePerdu);
        choisies.insert(choix.Colonne);
    }
    EXPECT_EQ(choisies.size(), 7u);
}

TEST_F(Choix, OuvertureSelonLaFantaisie) {
    const TCellules vide{};
    SemerHasard(11);
    std::array<int, 8> libre{}, sage{};
    // Each pass draws once with fantaisie 10 and once with fantaisie 0 on the empty board. 16000
    // draws make one sixteenth 1000 moves, and the tolerance of 160 applies to each column count.
    for (int i = 0; i < 16000; ++i) {
        const TChoix choix = ChoisirCoup(vide, Jaune, 5, Caractere(5, 0, 10), TMemoire{});
        ASSERT_TRUE(choix.Hesitation == 2 || choix.Hesitation == 3);
        ++libre[static_cast<size_t>(choix.Colonne)];
        ++sage[static_cast<size_t>(ChoisirCoup(vide, Jaune, 5, Caractere(5, 0, 0), TMemoire{}).Colonne)];
    }
    // Fantaisie 10 : le premier tirage est accepté, 1-2-3-4-3-2-1 seizièmes.
    const int seiziemes[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int c = 1; c <= 7; ++c)
        EXPECT_NEAR(libre[static_cast<size_t>(c)], 1000 * seiziemes[c], 160) << c;
    // Fantaisie 0 : une autre colonne que 4 n'est acceptée qu'une fois sur onze,
    // d'où 4 dans 0,25 / (0,25 + 0,75 / 11) ≈ 78,6 % des cas.
    EXPECT_NEAR(sage[4] / 16000.0, 0.7857, 0.015);
}

TEST_F(Choix, NiveauDixAttentifSansFantaisieEstDeterministe) {
    const auto positions = PositionsAuHasard(8, 12, 4, 30);
    for (const std::string& coups : positions) {
        SCOPED_TRACE(coups);
        const TCellules cellules = CellulesDe(coups);
        const int32_t couleur = Match.Trait;
        SemerHasard(1);
        // Different seeds must give identical scores and best score. The column is not compared,
        // since a tie between best columns can still be broken at random.
        const TChoix a = ChoisirCoup(cellules, couleur, 10, Caractere(10, 0, 0), TMemoire{});
        SemerHasard(2);
        const TChoix b = ChoisirCoup(cellules, couleur, 10, Caractere(10, 0, 0), TMemoire{});
        EXPECT_EQ(a.Scores, b.Scores);
        // Seule une égalité entre meilleurs scores laisse place au hasard.
        EXPECT_EQ(a.Score, b.Score);
    }
}

TEST_F(Choix, LaMemoireAjouteSoixanteAuPlus) {
    const TCellules cellules = CellulesDe("4435");
    const int32_t couleur = Match.Trait;
    // A memory that returns 500 for every position is the baseline, so each case measures only the
    // memory's shift.
    const TMemoire neutre = [](std::string_view) { return 500; };
    // In these cases the shift is proportional to the gap from 500: 1000 adds 60, 0 subtracts 60
    // and 750 adds 30. The value −1 is handled apart and adds nothing.
    for (const auto& [valeur, ecart] :
         {std::pair{1000, 60}, std::pair{0, -60}, std::pair{750, 30}, std::pair{-1, 0}}) {
        SCOPED_TRACE(valeur);
        // Niveau 10 : pas de bruit, seule la mémoire change les scores.
        const TMemoire memoire = [v = valeur](std::string_view position) {
            EXPECT_EQ(position.size(), 42u);
            return v;
        };
        // Re-seeding with the same value before each call keeps every random draw identical, so
        // only the memory differs.
        SemerHasard(4);
        const TChoix base = ChoisirCoup(cellules, couleur, 10, Caractere(10, 0, 0), neutre);
        SemerHasard(4);
        const TChoix choix = ChoisirCoup(cellules, couleur, 10, Caractere(10, 0, 0), memoire);
        for (size_t c = 0; c < 7; ++c)
            EXPECT_EQ(choix.Scores[c], base.Scores[c] + ecart) << c + 1;
    }
}

TEST_F(Choix, LaMemoireVoitLaPositionDuCoteDuJoueur) {
    // Rouge joue : ses pions s'écrivent '2', ceux de jaune '1', le pion essayé compris.
    const TCellules cellules = CellulesDe("4");
    std::set<std::string> vues;
    // Returning −1 leaves the scores unchanged; the callback only records each position it is
    // asked about.
    const TMemoire memoire = [&](std::string_view position) {
        vues.insert(FormeRangee(position));
        return -1;
    };
    ChoisirCoup(cellules, Rouge, 10, Caractere(10, 0, 0), memoire);
    // Cells run along each row, seven per row from column 1. Yellow's pion at column 4 is index 3,
    // and red placed on top of it in row 2 is index 3 + 7 = 10. There is one entry for each of the
    // seven columns tried.
    EXPECT_EQ(vues,
              (std::set<std::string>{"2001", "0201", "0021", "00010000002", "00012", "000102", "0001002"}));
}

TEST_F(Choix, CoupJoueurVirtuelToujoursJouable) {
    Personnage.Caractere = Caractere(3, 2, 8);
    Personnage.Caractere.NiveauDepart = 1;
    Personnage.NbFormation = 0;
    SemerHasard(21);
    for (const std::string& coups : PositionsAuHasard(21, 40, 0, 41)) {
        SCOPED_TRACE(coups);
        ASSERT_TRUE(PoserCoups(coups));
        int32_t hesitation = 0;
        const int32_t c = CoupJoueurVirtuel(hesitation);
        // On every position, the move must land in a column that is not full, and the hesitation
        // must lie in 2..11.
        ASSERT_TRUE(c >= 1 && c <= 7);
        EXPECT_LE(HauteurColonne(c, Match.Plateau), 6);
        EXPECT_GE(hesitation, 2);
        EXPECT_LE(hesitation, 11);
    }
}

TEST_F(Choix, CoupEntrainement) {
    const TCellules cellules = CellulesDe("4444443");
    // CE 0 : jamais au hasard, le coup du niveau 2 avec le caractère d'entraînement.
    for (uint64_t graine = 1; graine <= 10; ++graine) {
        SemerHasard(graine);
        const int32_t obtenu = CoupEntrainement(cellules, Match.Trait, 0, TMemoire{});
        // Re-seeding and spending one Random(40) draw puts the generator where CoupEntrainement
        // left it. With CE 0, its column must then equal the level-2 choice made with
        // CaractereEntrainement.
        SemerHasard(graine);
        Random(40);
        EXPECT_EQ(obtenu, ChoisirCoup(cellules, Match.Trait, 2, CaractereEntrainement(), TMemoire{}).Colonne);
    }
    // CE 40 : toujours au hasard, jamais dans la colonne 4 pleine.
    std::set<int32_t> vues;
    // Column 4 already holds six pions, so 300 random draws must reach exactly the six other
    // columns.
    for (int i = 0; i < 300; ++i)
        vues.insert(CoupEntrainement(cellules, Match.Trait, 40, TMemoire{}));
    EXPECT_EQ(vues, (std::set<int32_t>{1, 2, 3, 5, 6, 7}));
}
