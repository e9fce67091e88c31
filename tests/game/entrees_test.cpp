// Règles du clavier et de la manette, sur le vrai contrôleur et des minuteries à la main.
#include <gtest/gtest.h>

#include <functional>

#include "game/entrees_joueur.h"
#include "game/partie.h"
#include "shell/hasard.h"
#include "minuterie_manuelle.h"

namespace {

class TVueMuette : public IVueFiche {};

constexpr TDXInputStates Droite = EtatsDe(TDXInputState::isRight);
constexpr TDXInputStates Gauche = EtatsDe(TDXInputState::isLeft);
constexpr TDXInputStates Bas = EtatsDe(TDXInputState::isDown);

class Entrees : public ::testing::Test {
protected:
    // Deux joueurs au clavier (ou à la manette) ; les jaunes commencent, l'annonce est passée.
    void Partie(int32_t device, int32_t premier = Jaune) {
        ReinitialiserPartie();
        SemerHasard(3);
        Match.Joueurs[1] = {1, device, 0, "Anne"};
        Match.Joueurs[2] = {2, device, 0, "Bruno"};
        Match.Trait = Jaune;
        c.NouveauJeu(false);
        Match.Premier = static_cast<uint8_t>(premier);
        Match.Trait = premier;
        c.Initialiser(false);
        while (horloge.Tag < 0)
            c.HorlogeTimer();
    }

    void Image(TDXInputStates clavier, TDXInputStates manette = 0, int32_t x = 0) {
        TEtatEntrees e;
        e.Clavier = clavier;
        e.Manette = manette;
        e.ManetteX = x;
        AppliquerEntrees(c, horloge, touches, e, [this] { ++menus; });
    }

    // Un tic de 200 ms de la garde, s'il tourne.
    void TicTouches() {
        if (touches.Actif()) c.HorlogeTouchesTimer();
    }

    void Chute() {
        while (horloge.Tag > 0 && horloge.Actif())
            c.HorlogeTimer();
    }

    int32_t Colonne() const { return Match.Pions[Match.NumeroPion].Colonne; }

    TVueMuette vue;
    TMinuterieManuelle horloge, simulation, dxtimer, touches;
    TControleurPartie c{vue, horloge, simulation, dxtimer, touches};
    int menus = 0;
};

} // namespace

TEST(ColonneSousX, Bornes) {
    const std::pair<int32_t, int32_t> cas[] = {{0, 1},   {112, 1}, {113, 2}, {203, 2}, {204, 3},
                                               {293, 3}, {294, 4}, {384, 4}, {385, 5}, {474, 5},
                                               {475, 6}, {565, 6}, {566, 7}, {679, 7}};
    for (auto [x, colonne] : cas) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ColonneSousX(x), colonne);
    }
}

TEST_F(Entrees, DroiteTenueSauteLesColonnesPleinesUnPasToutesLes200ms) {
    Partie(DeviceClavier);
    for (int r = 1; r <= NbLignes; ++r)
        Match.Plateau[2][r] = Match.Plateau[3][r] = (r % 2) + 1;
    touches.Tag = 0;
    touches.FActif = false;
    c.ChangerColonne(1);
    touches.FActif = false;
    ASSERT_EQ(Colonne(), 1);
    std::vector<int32_t> colonnes;
    // Dix images par tic de la garde, la flèche droite tenue tout du long.
    for (int tic = 0; tic < 8; ++tic) {
        for (int i = 0; i < 10; ++i)
            Image(Droite);
        colonnes.push_back(Colonne());
        TicTouches();
    }
    EXPECT_EQ(colonnes, (std::vector<int32_t>{4, 5, 6, 7, 7, 7, 7, 7}));
    // Un pas à gauche relance la garde ; la flèche relâchée l'arrête, et le prochain appui bouge tout de
    // suite.
    Image(Gauche);
    EXPECT_EQ(Colonne(), 6);
    EXPECT_TRUE(touches.Actif());
    Image(Gauche);
    EXPECT_EQ(Colonne(), 6);
    Image(0);
    EXPECT_FALSE(touches.Actif());
    Image(Gauche);
    EXPECT_EQ(Colonne(), 5);
}

TEST_F(Entrees, EntreeTenueAuChangementDeMainAttendDeuxTics) {
    Partie(DeviceClavier);
    touches.Tag = 0;
    Image(Bas);
    ASSERT_GT(horloge.Tag, 0); // les jaunes jouent la colonne 4
    Chute();
    ASSERT_EQ(Match.Trait, Rouge);
    EXPECT_EQ(touches.Tag, 1);
    const int32_t pion = Match.NumeroPion;
    for (int tic = 0; tic < 2; ++tic) {
        for (int i = 0; i < 10; ++i)
            Image(Bas);
        EXPECT_EQ(horloge.Tag, 0) << "tic " << tic;
        TicTouches();
    }
    Image(Bas);
    EXPECT_GT(horloge.Tag, 0);
    EXPECT_EQ(Match.NumeroPion, pion);
}

TEST_F(Entrees, DeuxEtatsALaFoisNeFontRien) {
    Partie(DeviceClavier);
    touches.Tag = 0;
    touches.FActif = false;
    const int32_t avant = Colonne();
    for (TDXInputStates s :
         {TDXInputStates(Droite | Bas), TDXInputStates(Gauche | Bas), TDXInputStates(Gauche | Droite)}) {
        Image(s);
        EXPECT_EQ(Colonne(), avant);
        EXPECT_EQ(horloge.Tag, 0);
    }
}

TEST_F(Entrees, Manette) {
    Partie(DeviceJoystick);
    touches.Tag = 0;
    touches.FActif = false;
    const int32_t avant = Colonne();
    // Moins de la moitié de la course : l'axe se lit 0 et rien ne bouge.
    Image(0, 0, 0);
    EXPECT_EQ(Colonne(), avant);
    Image(0, EtatsDe(TDXInputState::isRight), 1000);
    EXPECT_EQ(Colonne(), avant + 1);
    // Le bouton 2 seul ouvre le menu ; avec un autre bouton, rien.
    Image(0, EtatsDe(TDXInputState::isButton2) | EtatsDe(TDXInputState::isButton3));
    EXPECT_EQ(menus, 0);
    Image(0, EtatsDe(TDXInputState::isButton2));
    EXPECT_EQ(menus, 1);
    // Le bouton 1 joue ; le clavier ne compte pas pour un joueur à la manette.
    touches.Tag = 0;
    Image(Bas);
    EXPECT_EQ(horloge.Tag, 0);
    Image(0, EtatsDe(TDXInputState::isButton1));
    EXPECT_GT(horloge.Tag, 0);
    // Pendant la chute, le bouton 2 n'ouvre pas le menu.
    Image(0, EtatsDe(TDXInputState::isButton2));
    EXPECT_EQ(menus, 1);
}

TEST_F(Entrees, JoueursALaSourisLeClavierNeFaitRien) {
    Partie(DeviceSouris);
    touches.Tag = 0;
    touches.FActif = false;
    const int32_t avant = Colonne();
    Image(Droite);
    Image(Bas);
    EXPECT_EQ(Colonne(), avant);
    EXPECT_EQ(horloge.Tag, 0);
}

// Un appui bref bouge le pion d'une colonne à tout moment du tour : au début de la manche, à la
// fin de l'annonce, et au début d'un tour, pendant la garde comme juste après elle (un appui
// qui tombait dans les 200 ms suivant la garde passait pour une touche tenue et se perdait).
TEST_F(Entrees, UnAppuiBrefBougeUneFoisATousLesMomentsDuTour) {
    struct TMoment {
        const char* Nom;
        std::function<void()> Amener;
    };
    const auto tourSuivant = [this](int tics) {
        return [this, tics] {
            Partie(DeviceClavier);
            touches.Tag = 0;
            Image(Bas); // les jaunes jouent en colonne 4, la main passe aux rouges
            Chute();
            ASSERT_EQ(Match.Trait, Rouge);
            for (int t = 0; t < tics; ++t)
                TicTouches();
        };
    };
    const TMoment moments[] = {
        {"fin de l'annonce", [this] { Partie(DeviceClavier); }},
        {"début d'une manche sans annonce",
         [this] {
             Partie(DeviceClavier);
             Match.FinDeManche = Vrai;
             c.LancerNouvellePartie();
             ASSERT_FALSE(Match.FinDeManche);
         }},
        {"atterrissage du pion d'en face", tourSuivant(0)},
        {"garde à mi-chemin", tourSuivant(1)},
        {"garde finie", tourSuivant(2)},
    };
    for (const TMoment& m : moments) {
        SCOPED_TRACE(m.Nom);
        m.Amener();
        ASSERT_EQ(horloge.Tag, 0);
        const int32_t avant = Colonne();
        ASSERT_LT(avant, NbColonnes);
        // Vue à une seule image, puis relâchée.
        Image(Droite);
        Image(0);
        EXPECT_EQ(Colonne(), avant + 1);
        // Et une seule fois, même quand la garde ou la répétition finissent ensuite.
        for (int t = 0; t < 3; ++t) {
            TicTouches();
            Image(0);
        }
        EXPECT_EQ(Colonne(), avant + 1);
    }
}
