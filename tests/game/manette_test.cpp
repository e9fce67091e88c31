// La manette pour de bon : une manette virtuelle de SDL, lue par le kit (la vraie lecture SDL
// de TDXJoystick) et appliquée par la vraie fenêtre du plateau.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#include <QTest>

#include "attente.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "shell/hasard.h"

namespace {

// Deux axes et quatre boutons, branchée et débranchée à la demande.
class TManetteVirtuelle {
public:
    TManetteVirtuelle() { FInitialise = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }
    ~TManetteVirtuelle() {
        Debrancher();
        if (FInitialise) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    bool Brancher() {
        if (!FInitialise) return false;
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        if (index < 0) return false;
        FInstance = SDL_JoystickGetDeviceInstanceID(index);
        FManette = SDL_JoystickOpen(index);
        return FManette != nullptr;
    }
    void Debrancher() {
        if (!FManette) return;
        SDL_JoystickClose(FManette);
        FManette = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == FInstance) SDL_JoystickDetachVirtual(i);
    }
    // Axe 0 : la course horizontale, de −32 768 (à fond à gauche) à 32 767.
    void Pousser(Sint16 x) { SDL_JoystickSetVirtualAxis(FManette, 0, x); }
    // Bouton 0 de SDL : le bouton 1 du jeu.
    void Bouton(int bouton, bool enfonce) {
        SDL_JoystickSetVirtualButton(FManette, bouton, enfonce ? SDL_PRESSED : SDL_RELEASED);
    }

private:
    bool FInitialise = false;
    SDL_Joystick* FManette = nullptr;
    SDL_JoystickID FInstance = -1;
};

class ManettePlateau : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(5);
        SonCoupe = -1;
    }
    void TearDown() override { SonCoupe = 0; }
};

// La main est au joueur dès que son pion attend au-dessus du plateau.
bool MainAuJoueur(TFiche& f, int32_t couleur) {
    return Attendre(
        [&] { return !Match.FinDeManche && Match.Trait == couleur && f.Horloge().Tag == 0 && f.Horloge().Actif(); },
        10000);
}

int32_t ColonneDuPion() { return Match.Pions[Match.NumeroPion].Colonne; }

} // namespace

// Jaune à la manette, rouge au clavier : le manche déplace le pion d'une colonne, le bouton 1
// le lâche, le bouton 2 demande le menu ; la manette débranchée puis rebranchée en pleine
// partie reprend la main, et le joueur du clavier n'en voit rien.
TEST_F(ManettePlateau, LeMancheDeplaceLeBoutonLacheEtUnDebranchementNeBloqueRien) {
    TManetteVirtuelle manette;
    if (!manette.Brancher()) GTEST_SKIP() << "pas de manette virtuelle dans cette SDL";
    TFiche f;
    int menus = 0;
    f.OnMenu = [&] { ++menus; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Match.Joueurs[Jaune] = {Jaune, DeviceJoystick, 0, "Anne"};
    Match.Joueurs[Rouge] = {Rouge, DeviceClavier, 0, "Bruno"};
    Match.Trait = Jaune;
    f.Controleur().NouveauJeu(false);
    Match.Premier = Jaune;
    f.Controleur().Initialiser(false);

    // Le manche poussé à fond puis relâché : un pas, à droite puis à gauche.
    auto pas = [&](Sint16 x, int32_t attendue) {
        manette.Pousser(x);
        EXPECT_TRUE(Attendre([&] { return ColonneDuPion() == attendue; }, 5000));
        manette.Pousser(0);
        // Relâché, le manche laisse le pion où il est.
        EXPECT_TRUE(Attendre([&] { return !f.HorlogeTouches().Actif(); }, 5000));
        EXPECT_EQ(ColonneDuPion(), attendue);
    };
    // La manette lâche le pion au bouton 1, le clavier à Entrée ; les deux attendent la chute.
    auto lacher = [&](int32_t couleur, const std::function<void(bool)>& appui) {
        const int32_t n = Match.NumeroPion, colonne = ColonneDuPion();
        appui(true);
        EXPECT_TRUE(Attendre([&] { return Match.NumeroPion > n || Match.FinDeManche; }, 5000));
        appui(false);
        EXPECT_EQ(Match.Plateau[colonne][HauteurColonne(colonne, Match.Plateau) - 1], couleur);
    };
    auto boutonUn = [&](bool enfonce) { manette.Bouton(0, enfonce); };
    auto entree = [&](bool enfonce) {
        if (enfonce)
            QTest::keyPress(&f, Qt::Key_Return);
        else
            QTest::keyRelease(&f, Qt::Key_Return);
    };
    auto flecheDroite = [&](int32_t attendue) {
        QTest::keyPress(&f, Qt::Key_Right);
        EXPECT_TRUE(Attendre([&] { return ColonneDuPion() == attendue; }, 5000));
        QTest::keyRelease(&f, Qt::Key_Right);
    };

    ASSERT_TRUE(MainAuJoueur(f, Jaune));
    const int32_t depart = ColonneDuPion();
    ASSERT_LT(depart, NbColonnes);
    pas(32767, depart + 1);
    pas(-32768, depart);
    // Poussé à moins de la moitié, le manche ne bouge rien.
    manette.Pousser(12000);
    lacher(Jaune, boutonUn);
    manette.Pousser(0);
    EXPECT_EQ(Match.Plateau[depart][1], Jaune);

    // Débranchée pendant le tour du clavier : le clavier joue comme si de rien n'était.
    ASSERT_TRUE(MainAuJoueur(f, Rouge));
    manette.Debrancher();
    const int32_t rouge = ColonneDuPion() == NbColonnes ? NbColonnes : ColonneDuPion() + 1;
    if (rouge != ColonneDuPion()) flecheDroite(rouge);
    lacher(Rouge, entree);

    // Rebranchée pendant son tour, la manette reprend la main : un pas, puis le bouton 1.
    ASSERT_TRUE(MainAuJoueur(f, Jaune));
    ASSERT_TRUE(manette.Brancher());
    const int32_t jaune = ColonneDuPion() == 1 ? 2 : ColonneDuPion() - 1;
    manette.Pousser(jaune > ColonneDuPion() ? 32767 : -32768);
    EXPECT_TRUE(Attendre([&] { return ColonneDuPion() == jaune; }, 8000));
    manette.Pousser(0);
    lacher(Jaune, boutonUn);

    // Et le clavier joue encore.
    ASSERT_TRUE(MainAuJoueur(f, Rouge));
    lacher(Rouge, entree);
    EXPECT_EQ(Match.NumeroPion, 5);

    // Le bouton 2 seul demande le menu du jeu, sans toucher au pion.
    ASSERT_TRUE(MainAuJoueur(f, Jaune));
    const int32_t colonne = ColonneDuPion();
    manette.Bouton(1, true);
    EXPECT_TRUE(Attendre([&] { return menus > 0; }, 5000));
    manette.Bouton(1, false);
    EXPECT_EQ(Match.NumeroPion, 5);
    EXPECT_EQ(ColonneDuPion(), colonne);
    f.close();
}
