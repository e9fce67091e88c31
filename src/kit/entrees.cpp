#include "kit/entrees.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>
#include <cmath>

#include "kit/minuterie.h"
#include "shell/hasard.h"

namespace {

constexpr int32_t Amplitude = 1000;
constexpr int32_t SeuilAxe = 500;
constexpr uint32_t DelaiManetteAbsente = 2000;

// La manette 0 par SDL2 ; ouverte à la première demande, refermée quand elle est débranchée.
std::optional<TPositionManette> InterrogerSdl(uint32_t id) {
    static bool initialise = [] {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
        // On lit l'état à la demande : la file d'événements de SDL, que personne ne vide, reste fermée.
        SDL_JoystickEventState(SDL_IGNORE);
        return true;
    }();
    static SDL_Joystick* manette = nullptr;
    if (!initialise) return std::nullopt;
    SDL_JoystickUpdate();
    if (manette && !SDL_JoystickGetAttached(manette)) {
        SDL_JoystickClose(manette);
        manette = nullptr;
    }
    if (!manette) {
        if (static_cast<int>(id) >= SDL_NumJoysticks()) return std::nullopt;
        manette = SDL_JoystickOpen(static_cast<int>(id));
        if (!manette) return std::nullopt;
        SDL_JoystickUpdate();
    }
    if (SDL_JoystickNumAxes(manette) < 2) return std::nullopt;
    TPositionManette p;
    p.X = SDL_JoystickGetAxis(manette, 0);
    p.Y = SDL_JoystickGetAxis(manette, 1);
    p.XBas = p.YBas = -32768;
    p.XHaut = p.YHaut = 32767;
    const int boutons = SDL_JoystickNumButtons(manette);
    for (int b = 0; b < 4 && b < boutons; ++b)
        p.Boutons[b] = SDL_JoystickGetButton(manette, b) != 0;
    return p;
}

} // namespace

int32_t ConvertirAxe(int64_t brut, int64_t bas, int64_t haut) {
    if (bas >= haut) return 0;
    const auto d = static_cast<int32_t>(Arrondir(
        static_cast<double>(brut * 2 * Amplitude - bas * 2 * Amplitude) / static_cast<double>(haut - bas)));
    const int32_t r = d - Amplitude;
    return std::abs(r) >= SeuilAxe ? r : 0;
}

namespace {

// Au-delà, un appui relâché sans avoir été lu est d'avant : une lecture par image (50 ms) le
// voit bien avant, même sur une machine chargée.
constexpr int64_t FraicheurAppui = 250;

} // namespace

TEtatTouches::TEtatTouches()
    : Horloge([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool TEtatTouches::Enfoncee(int touche, const QWidget* fenetre) const {
    if (const auto e = FEnfoncees.find(touche); e != FEnfoncees.end() && (!fenetre || e->second == fenetre))
        return true;
    const auto appui = FAppuis.find(touche);
    return appui != FAppuis.end() && (!fenetre || appui->second.Fenetre == fenetre) &&
           Horloge() - appui->second.Heure <= FraicheurAppui;
}

int TEtatTouches::Code(const QKeyEvent& e) {
    return e.key() | ((e.modifiers() & Qt::KeypadModifier) ? int(Qt::KeypadModifier) : 0);
}

void TEtatTouches::Consommer(const QKeyEvent& appui) {
    // Sous ses deux formes, comme au relâchement.
    for (const int touche : {appui.key(), appui.key() | int(Qt::KeypadModifier)}) {
        FEnfoncees.erase(touche);
        FAppuis.erase(touche);
    }
}

TEtatTouches& TEtatTouches::Instance() {
    static TEtatTouches* etat = new TEtatTouches; // vit autant que l'application
    return *etat;
}

bool TEtatTouches::eventFilter(QObject* objet, QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(evenement);
        if (e->isAutoRepeat()) break;
        const int touche = Code(*e);
        if (evenement->type() == QEvent::KeyPress) {
            // L'appui passe par la fenêtre du système avant d'atteindre le contrôle qui a le
            // focus : c'est ce dernier qui dit la fenêtre où la touche a été tapée.
            const QWidget* fenetre =
                objet->isWidgetType() ? static_cast<QWidget*>(objet)->window() : nullptr;
            FEnfoncees[touche] = fenetre;
            FAppuis[touche] = {Horloge(), fenetre};
        } else {
            // Relâchée, la touche l'est sous ses deux formes (le modificateur du pavé peut avoir changé
            // entre-temps).
            FEnfoncees.erase(e->key());
            FEnfoncees.erase(e->key() | Qt::KeypadModifier);
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        Oublier();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, evenement);
}

bool ToucheSysteme(int touche) {
    return touche == Qt::Key_Super_L || touche == Qt::Key_Super_R || touche == Qt::Key_Meta ||
           touche == Qt::Key_Menu;
}

void ReduireApplication() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow()) w->showMinimized();
}

TDXJoystick::TDXJoystick() : Interroger(InterrogerSdl), Horloge(TickCount) {}

void TDXJoystick::Update() {
    // Rien n'est tenu tant que la manette n'a pas répondu.
    States = 0;
    X = 0;
    Y = 0;
    // Une manette absente n'est redemandée que toutes les deux secondes.
    const uint32_t maintenant = Horloge();
    if (!FPresent && static_cast<int32_t>(maintenant - FProchainEssai) < 0) return;
    FPresent = false;
    FProchainEssai = maintenant + DelaiManetteAbsente;
    const std::optional<TPositionManette> p = Interroger ? Interroger(ID) : std::nullopt;
    if (!p) return;
    // Les axes deviennent des directions tenues, les boutons des états.
    FPresent = true;
    X = ConvertirAxe(p->X, p->XBas, p->XHaut);
    Y = ConvertirAxe(p->Y, p->YBas, p->YHaut);
    if (X < -DeadZoneX) States |= EtatsDe(TDXInputState::isLeft);
    if (X > DeadZoneX) States |= EtatsDe(TDXInputState::isRight);
    if (Y < -DeadZoneX) States |= EtatsDe(TDXInputState::isUp);
    if (Y > DeadZoneX) States |= EtatsDe(TDXInputState::isDown);
    for (int b = 0; b < 4; ++b)
        if (p->Boutons[b])
            States |= EtatsDe(static_cast<TDXInputState>(static_cast<int>(TDXInputState::isButton1) + b));
}

void TDXInput::Update() {
    Keyboard.States = 0;
    const bool active = ApplicationActive ? ApplicationActive()
                                          : QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (!active) {
        Joystick.States = 0;
        return;
    }
    TEtatTouches& touches = TEtatTouches::Instance();
    const auto enfoncee = [&](int touche) { return touches.Enfoncee(touche, Fenetre); };
    const int pave = Qt::KeypadModifier;
    if (enfoncee(Qt::Key_Return) || enfoncee(Qt::Key_Enter | pave) || enfoncee(Qt::Key_Space) ||
        enfoncee(Qt::Key_5 | pave) || enfoncee(Qt::Key_Clear | pave))
        Keyboard.States |= EtatsDe(TDXInputState::isDown);
    if (enfoncee(Qt::Key_4 | pave) || enfoncee(Qt::Key_Left) || enfoncee(Qt::Key_Left | pave))
        Keyboard.States |= EtatsDe(TDXInputState::isLeft);
    if (enfoncee(Qt::Key_6 | pave) || enfoncee(Qt::Key_Right) || enfoncee(Qt::Key_Right | pave))
        Keyboard.States |= EtatsDe(TDXInputState::isRight);
    touches.Lue();
    Joystick.Update();
}
