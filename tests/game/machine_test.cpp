// Le tour de la machine à l'écran : hésitation, recherche qui laisse passer les événements.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include "aides_partie.h"
#include "attente.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"

namespace {

class Machine : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(5);
        SonCoupe = 0;
    }

    // La personne joue les jaunes à gauche ; la machine (à droite) commence.
    void ContreOrdinateur(TFiche& f, int32_t difficulte) {
        Match.Joueurs[1] = {1, DeviceSouris, 0, ""};
        Match.Joueurs[2] = {2, DeviceSouris, 0, ""};
        Match.ContreMachine = Vrai;
        Match.ModeSeul = SeulContreOrdinateur;
        f.Controleur().Difficulte = difficulte;
        MancheMachineDAbord(f.Controleur());
    }
};

} // namespace

TEST_F(Machine, LePionTombeApresLHesitationDeLaDifficulte) {
    TFiche f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QElapsedTimer t;
    bool chrono = false;
    // Le chronomètre part quand la recherche a rendu son coup.
    f.Controleur().CoupAlphaBeta = [&](int32_t profondeur) {
        EXPECT_EQ(profondeur, 4);
        t.start();
        chrono = true;
        return 5;
    };
    ContreOrdinateur(f, 2);
    ASSERT_TRUE(Attendre([&] { return chrono && f.Horloge().Tag > 0; }, 10000));
    // Difficulté 2 : 3 ou 4 tics de 150 ms ; la chute vient après.
    EXPECT_GE(t.elapsed(), 3 * 150 - 20);
    EXPECT_EQ(f.HorlogeSimulation().Intervalle(), 150);
    EXPECT_EQ(Match.Pions[1].Colonne, 5);
    ASSERT_TRUE(Attendre([&] { return Match.NumeroPion == 2; }, 5000));
    EXPECT_EQ(Match.Plateau[5][1], Rouge);
    EXPECT_EQ(Match.Trait, Jaune);
    f.close();
}

TEST_F(Machine, EchapPendantLaRechercheOuvreLeMenuQuandElleFinit) {
    TFiche f;
    int menus = 0;
    int reflexionAuMenu = -1;
    f.OnMenu = [&] {
        ++menus;
        reflexionAuMenu = Match.Reflexion;
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    bool escapeVu = false;
    // Une recherche qui dure tant que le menu n'est pas demandé, comme la vraie à ses pas maximisants.
    f.Controleur().CoupAlphaBeta = [&](int32_t profondeur) {
        EXPECT_EQ(profondeur, 7);
        Match.Reflexion = 2;
        QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QElapsedTimer t;
        t.start();
        while (!Match.DemandeMenu && t.elapsed() < 5000)
            TraiterEvenementEnAttente();
        escapeVu = Match.DemandeMenu != 0;
        EXPECT_EQ(menus, 0); // pas de menu au milieu du calcul
        Match.Reflexion = 0;
        return 4;
    };
    ContreOrdinateur(f, 3);
    ASSERT_TRUE(Attendre([&] { return menus > 0; }, 10000));
    EXPECT_TRUE(escapeVu);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(reflexionAuMenu, 0);
    EXPECT_FALSE(f.HorlogeSimulation().Actif());
    EXPECT_EQ(Match.NumeroPion, 1); // rien n'est tombé
    f.close();
}

TEST_F(Machine, LaFenetreNeSeFermePasPendantLaRecherche) {
    TFiche f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Match.Reflexion = 2;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    Match.Reflexion = 0;
    EXPECT_TRUE(f.close());
}

// Contre la vraie recherche, manche après manche : la personne joue à la souris la première
// colonne libre à partir de la gauche, une touche lance la manche suivante.
TEST_F(Machine, DeuxManchesContreLOrdinateur) {
    TFiche f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Match.Joueurs[1] = {1, DeviceSouris, 0, ""};
    Match.Joueurs[2] = {2, DeviceSouris, 0, ""};
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreOrdinateur;
    f.Controleur().Difficulte = 1;
    Match.Trait = Jaune;
    f.Controleur().NouveauJeu(false);
    f.Controleur().Initialiser(false);
    TDXDraw& plateau = f.DXDraw();
    for (int manche = 1; manche <= 2; ++manche) {
        SCOPED_TRACE(manche);
        int coups = 0;
        while (!Match.FinDeManche && coups < 30) {
            // Attendre la main de la personne (les jaunes), ou la fin de la manche.
            ASSERT_TRUE(Attendre(
                [&] {
                    return Match.FinDeManche || (Match.Trait == Jaune && f.Horloge().Tag == 0 && f.Horloge().Actif());
                },
                20000));
            if (Match.FinDeManche) break;
            int32_t colonne = 1;
            while (HauteurColonne(colonne, Match.Plateau) > NbLignes)
                ++colonne;
            const QPoint sur(XPion(colonne) + 38, 300);
            QTest::mouseMove(&plateau, sur);
            QTest::mouseClick(&plateau, Qt::LeftButton, {}, sur);
            const int32_t n = Match.NumeroPion;
            ASSERT_TRUE(Attendre([&] { return Match.NumeroPion > n || Match.FinDeManche; }, 5000));
            ++coups;
        }
        ASSERT_TRUE(Match.FinDeManche);
        EXPECT_GT(Match.Joueurs[1].Points + Match.Joueurs[2].Points, 0);
        QTest::keyClick(&f, Qt::Key_Space);
        EXPECT_FALSE(Match.FinDeManche);
        EXPECT_EQ(Match.NumeroPion, 1);
    }
    f.close();
}
