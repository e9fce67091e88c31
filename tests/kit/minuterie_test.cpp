/*
 * Tests for the TMinuterie timer, for the lag TDXTimer reports, for joystick axis conversion and
 * polling, and for keyboard state read through TDXInput. Timer ticks arrive as events on the
 * interface thread, so the timer tests spin the Qt event loop. Patienter spins until a condition
 * holds or a deadline passes, and Tourner spins for a fixed time. The joystick and key tests
 * inject Horloge and Interroger functions so that time and device reads are fully controlled.
 * Shared globals such as AfficheurErreurs and the key clock are saved and put back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <thread>

#include "kit/entrees.h"
#include "kit/erreurs.h"
#include "kit/minuterie.h"

namespace {

// Fait tourner la boucle d'événements jusqu'à la condition ou l'échéance.
bool Patienter(const std::function<bool()>& condition, int millisecondes = 5000) {
    // The condition is checked before each spin, so a condition already true returns at once
    // without processing events. The function returns false only after more than millisecondes
    // have elapsed.
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > millisecondes) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Unlike Patienter, this runs for the whole duration. Ticks that arrive meanwhile are delivered,
// including inside a nested loop.
void Tourner(int millisecondes) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < millisecondes) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

TEST(Minuterie, TicsSurLeFilDeLInterfaceUnSeulEnAttente) {
    TMinuterie m;
    int tics = 0;
    bool bonFil = true;
    m.OnTimer = [&] {
        ++tics;
        // Once a tick arrives on any other thread, bonFil stays false.
        bonFil = bonFil && QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    m.DefinirInterval(1);
    m.DefinirEnabled(true);
    // Le fil de l'interface dort : le fil de l'horloge ne peut poster qu'un tic.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A single pass delivers whatever ticks were queued while the interface thread slept.
    QCoreApplication::processEvents();
    // Une machine chargée peut retarder le premier tic ; jamais en livrer plusieurs d'un coup.
    EXPECT_LE(tics, 1);
    ASSERT_TRUE(Patienter([&] { return tics >= 5; }));
    EXPECT_TRUE(bonFil);
    m.DefinirEnabled(false);
    // This pass flushes a tick that may already have been posted before disabling. Only then is
    // the count frozen.
    QCoreApplication::processEvents();
    const int avant = tics;
    Tourner(50);
    EXPECT_EQ(tics, avant);
}

// profondeur counts nested calls of the handler. profondeurMax stays 1 only if no tick starts
// while the first is still running its 60 ms nested loop.
TEST(Minuterie, JamaisReentreeMemeSousUneBoucleImbriquee) {
    TMinuterie m;
    int appels = 0;
    int profondeur = 0;
    int profondeurMax = 0;
    m.OnTimer = [&] {
        ++appels;
        profondeurMax = std::max(profondeurMax, ++profondeur);
        // Le premier tic fait tourner une boucle imbriquée : les tics qui y arrivent sont perdus.
        if (appels == 1) Tourner(60);
        --profondeur;
    };
    m.DefinirInterval(2);
    m.DefinirEnabled(true);
    // Waiting for three calls shows the timer keeps ticking after the dropped ticks.
    ASSERT_TRUE(Patienter([&] { return appels >= 3; }));
    m.DefinirEnabled(false);
    EXPECT_EQ(profondeurMax, 1);
}

// The timer is 200 ms into a 300 ms period. A restart is expected to wait a full period, at least
// 290 ms with 10 ms slack, not the 100 ms left in the old one.
TEST(Minuterie, RelancerRepartDUnePeriodeEntiere) {
    TMinuterie m;
    QElapsedTimer depuis;
    qint64 premier = -1;
    m.OnTimer = [&] {
        if (premier < 0) premier = depuis.elapsed();
    };
    m.DefinirInterval(300);
    m.DefinirEnabled(true);
    Tourner(200);
    // Désactiver puis réactiver dans la période : le prochain tic attend 300 ms de plus.
    m.DefinirEnabled(false);
    m.DefinirEnabled(true);
    depuis.start();
    ASSERT_TRUE(Patienter([&] { return premier >= 0; }));
    EXPECT_GE(premier, 290);
}

TEST(Minuterie, SuspendueNeTiquePasEtRepartAuResume) {
    TMinuterie m;
    int tics = 0;
    QElapsedTimer depuis;
    qint64 premier = -1;
    m.OnTimer = [&] {
        ++tics;
        // isValid keeps a tick that arrives before depuis is started from being taken as the first
        // after Resume.
        if (premier < 0 && depuis.isValid()) premier = depuis.elapsed();
    };
    m.DefinirInterval(500);
    m.DefinirEnabled(true);
    Tourner(100);
    m.Suspend();
    // Suspend leaves Enabled unchanged.
    EXPECT_TRUE(m.Enabled());
    Tourner(600); // plus d'une période entière suspendue
    EXPECT_EQ(tics, 0);
    m.Resume();
    depuis.start();
    ASSERT_TRUE(Patienter([&] { return tics > 0; }));
    // The first tick after Resume comes a whole 500 ms period later, with 10 ms slack. It does not
    // come from what was left of the period before the pause.
    EXPECT_GE(premier, 490);
}

TEST(Minuterie, UneErreurDuGestionnaireEstMontreeEtLaMinuterieContinue) {
    std::vector<std::string> erreurs;
    auto ancien = AfficheurErreurs;
    // Errors shown by the timer are captured here instead of going to the normal display.
    AfficheurErreurs = [&](const std::string& t) { erreurs.push_back(t); };
    TMinuterie m;
    int tics = 0;
    m.OnTimer = [&] {
        if (++tics == 1) throw std::runtime_error("Image « X » introuvable");
    };
    m.DefinirInterval(5);
    m.DefinirEnabled(true);
    EXPECT_TRUE(Patienter([&] { return tics >= 3; }));
    m.DefinirEnabled(false);
    // The display is restored before ASSERT_EQ. A failing assert returns early and would otherwise
    // leave it capturing into a dead local.
    AfficheurErreurs = ancien;
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0], "Image « X » introuvable");
}

TEST(Minuterie, DXTimerIntervalleZeroVautQuatreEtMesureLeRetard) {
    TDXTimer t;
    t.DefinirInterval(0);
    EXPECT_EQ(t.Interval(), 0u);
    // An interval of 0 is reported as 0, while the underlying timer runs at 4.
    EXPECT_EQ(t.Minuterie().Interval(), 4u);
    std::vector<int32_t> retards;
    t.OnTimer = [&](int32_t lag) { retards.push_back(lag); };
    t.DefinirInterval(20);
    t.DefinirEnabled(true);
    ASSERT_TRUE(Patienter([&] { return retards.size() >= 3; }));
    t.DefinirEnabled(false);
    // Les échéances sont fixes : un tic livré en retard peut être suivi d'un tic rapproché,
    // mais le premier attend une période entière et la somme couvre toutes les périodes.
    EXPECT_GE(retards.front(), 19);
    int64_t somme = 0;
    for (int32_t r : retards) {
        EXPECT_GE(r, 0);
        somme += r;
    }
    EXPECT_GE(somme, 19 * static_cast<int64_t>(retards.size()));
}

TEST(Manette, ConversionDesAxes) {
    struct TCas {
        const char* Nom;
        int64_t Brut, Bas, Haut;
        int32_t Attendu;
    };
    const TCas cas[] = {
        {"au centre", 0, -32768, 32767, 0},
        {"moins de la moitié de la course à gauche", -16000, -32768, 32767, 0},
        {"à fond à gauche", -32768, -32768, 32767, -1000},
        {"à fond à droite", 32767, -32768, 32767, 1000},
        {"juste au-delà de la moitié", 3 * 65535 / 4, 0, 65535, 500},
        {"juste en deçà", 3 * 65535 / 4 - 20, 0, 65535, 0},
        {"plage vide", 10, 5, 5, 0},
        {"plage inversée", 10, 20, 5, 0},
    };
    // The cases show the following. Less than half deflection gives 0, and full deflection gives
    // ±1000. In 0..65535, 3*65535/4 is 49151 in integer arithmetic and gives 500, while 20 units
    // lower gives 0. An empty or inverted range gives 0.
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(ConvertirAxe(c.Brut, c.Bas, c.Haut), c.Attendu);
    }
}

TEST(Manette, AbsenteRedemandeeToutesLesDeuxSecondes) {
    TDXJoystick manette;
    uint32_t maintenant = 100000;
    int demandes = 0;
    manette.Horloge = [&] { return maintenant; };
    manette.Interroger = [&](uint32_t) -> std::optional<TPositionManette> {
        ++demandes;
        return std::nullopt;
    };
    // The 100 updates 50 ms apart cover 0 to 4950 ms. Updates between retries must not call
    // Interroger.
    for (int i = 0; i < 100; ++i, maintenant += 50)
        manette.Update();   // 5 secondes d'images
    EXPECT_EQ(demandes, 3); // à 0, 2000 et 4000 ms
    EXPECT_FALSE(manette.Present());
    EXPECT_EQ(manette.States, 0);
}

TEST(Manette, EtatsDesAxesEtDesBoutons) {
    TDXJoystick manette;
    TPositionManette p;
    p.XBas = p.YBas = -32768;
    p.XHaut = p.YHaut = 32767;
    manette.Interroger = [&](uint32_t) { return std::optional(p); };
    p.X = -32768;
    p.Boutons[1] = true;
    manette.Update();
    EXPECT_EQ(manette.X, -1000);
    // Raw X at the low limit gives -1000 and sets isLeft. Button index 1 maps to isButton2.
    EXPECT_EQ(manette.States, EtatsDe(TDXInputState::isLeft) | EtatsDe(TDXInputState::isButton2));
    p.X = -16000;
    p.Y = 32767;
    p.Boutons[1] = false;
    p.Boutons[0] = true;
    manette.Update();
    EXPECT_EQ(manette.X, 0);
    // The new states replace the old ones, so isLeft and isButton2 are cleared. X at -16000 is
    // under half deflection, so it reads 0. Y at the high limit sets isDown.
    EXPECT_EQ(manette.States, EtatsDe(TDXInputState::isDown) | EtatsDe(TDXInputState::isButton1));
}

TEST(Clavier, EtatPhysiqueDesTouchesEtApplicationInactive) {
    QWidget cible;
    // Les tests d'avant, dans le même programme, ont pu laisser des touches enfoncées.
    TEtatTouches::Instance().Oublier();
    TDXInput entrees;
    // The joystick is always absent, so only the keyboard adds states.
    entrees.Joystick.Interroger = [](uint32_t) { return std::optional<TPositionManette>(); };
    bool active = true;
    entrees.ApplicationActive = [&] { return active; };
    // The events are sent synchronously to a plain widget, and the key state is expected to pick
    // them up from there.
    auto envoyer = [&](QEvent::Type type, int touche, Qt::KeyboardModifiers m = {}, bool repetee = false) {
        QKeyEvent e(type, touche, m, QString(), repetee);
        QCoreApplication::sendEvent(&cible, &e);
    };
    struct TCas {
        const char* Nom;
        int Touche;
        Qt::KeyboardModifiers Modificateurs;
        TDXInputStates Attendu;
    };
    const TCas cas[] = {
        {"Entrée", Qt::Key_Return, {}, EtatsDe(TDXInputState::isDown)},
        {"Espace", Qt::Key_Space, {}, EtatsDe(TDXInputState::isDown)},
        {"5 du pavé", Qt::Key_5, Qt::KeypadModifier, EtatsDe(TDXInputState::isDown)},
        {"5 du haut", Qt::Key_5, {}, 0},
        {"flèche gauche", Qt::Key_Left, {}, EtatsDe(TDXInputState::isLeft)},
        {"4 du pavé", Qt::Key_4, Qt::KeypadModifier, EtatsDe(TDXInputState::isLeft)},
        {"flèche droite", Qt::Key_Right, {}, EtatsDe(TDXInputState::isRight)},
        {"6 du pavé", Qt::Key_6, Qt::KeypadModifier, EtatsDe(TDXInputState::isRight)},
    };
    // Each key is pressed, read, released and read again, so states must return to 0 between
    // cases. The keypad modifier is what separates keypad 5 from top-row 5.
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        envoyer(QEvent::KeyPress, c.Touche, c.Modificateurs);
        entrees.Update();
        EXPECT_EQ(entrees.Keyboard.States, c.Attendu);
        envoyer(QEvent::KeyRelease, c.Touche, c.Modificateurs);
        entrees.Update();
        EXPECT_EQ(entrees.Keyboard.States, 0);
    }
    // Deux touches : deux états ; une répétition automatique ne relâche rien.
    envoyer(QEvent::KeyPress, Qt::Key_Right);
    envoyer(QEvent::KeyPress, Qt::Key_Return);
    // The release is flagged as auto-repeat, so Return must still count as held.
    envoyer(QEvent::KeyRelease, Qt::Key_Return, {}, true);
    entrees.Update();
    EXPECT_EQ(entrees.Keyboard.States, EtatsDe(TDXInputState::isRight) | EtatsDe(TDXInputState::isDown));
    envoyer(QEvent::KeyRelease, Qt::Key_Right);
    envoyer(QEvent::KeyRelease, Qt::Key_Return);
    entrees.Update();
    // Un appui bref entre deux lectures compte une fois, s'il est récent ; un appui d'il y a
    // longtemps (pendant le tour de l'autre joueur) ne compte pas.
    TEtatTouches& touches = TEtatTouches::Instance();
    const auto horloge = touches.Horloge;
    int64_t maintenant = 1000;
    touches.Horloge = [&] { return maintenant; };
    struct TAppui {
        const char* Nom;
        int64_t Age;
        TDXInputStates Attendu;
    };
    const TAppui appuis[] = {{"tout juste", 0, EtatsDe(TDXInputState::isRight)},
                             {"image en retard", 200, EtatsDe(TDXInputState::isRight)},
                             {"trop ancien", 2000, 0}};
    for (const TAppui& a : appuis) {
        SCOPED_TRACE(a.Nom);
        envoyer(QEvent::KeyPress, Qt::Key_Right);
        envoyer(QEvent::KeyRelease, Qt::Key_Right);
        maintenant += a.Age;
        // With Age 0 or 200 the brief press still shows on this first read, but with Age 2000 it
        // does not. The second read shows the press is counted only once.
        entrees.Update();
        EXPECT_EQ(entrees.Keyboard.States, a.Attendu);
        entrees.Update();
        EXPECT_EQ(entrees.Keyboard.States, 0);
    }
    touches.Horloge = horloge;
    // Un autre programme a la main : rien n'est lu.
    active = false;
    // Presetting a joystick state shows that an inactive Update clears states and does not merely
    // skip them.
    entrees.Joystick.States = EtatsDe(TDXInputState::isButton1);
    entrees.Update();
    EXPECT_EQ(entrees.Keyboard.States, 0);
    EXPECT_EQ(entrees.Joystick.States, 0);
    // Perdre la main oublie les touches tenues.
    QEvent desactivation(QEvent::ApplicationDeactivate);
    // The deactivation is sent to the application object itself.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &desactivation);
    active = true;
    entrees.Update();
    EXPECT_EQ(entrees.Keyboard.States, 0);
}
