#pragma once
// Lecture à la demande du clavier (l'état physique de quelques touches) et de la
// manette 0 (SDL2), entre deux images du plateau.
//
//   TDXInput entrees;
//   entrees.Update();
//   if (entrees.Keyboard.States == EtatsDe(TDXInputState::isDown)) ...
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "game/etats_entrees.h"

// Valeur −1000..1000 d'un axe brut dans sa plage ; 0 sur la moitié centrale de la course.
int32_t ConvertirAxe(int64_t brut, int64_t bas, int64_t haut);

// Touches enfoncées en ce moment, suivies par un filtre d'événements de toute
// l'application (la répétition automatique ignorée), oubliées quand l'application perd la main.
// Un appui bref, relâché avant la lecture suivante, compte encore à cette lecture s'il est
// récent : une image en retard ne perd pas la touche, un appui d'avant le tour du joueur ne
// joue pas à sa place.
class TEtatTouches : public QObject {
public:
    static TEtatTouches& Instance();
    bool Enfoncee(int touche) const;
    // Fin d'une lecture : les appuis déjà relâchés ont compté.
    void Lue() { FAppuis.clear(); }
    void Oublier() {
        FEnfoncees.clear();
        FAppuis.clear();
    }
    // Millisecondes d'une horloge monotone ; remplaçable par les tests.
    std::function<int64_t()> Horloge;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    TEtatTouches();
    std::set<int> FEnfoncees;
    std::map<int, int64_t> FAppuis; // appuis depuis la dernière lecture, à leur heure
};

class TDXKeyboard {
public:
    TDXInputStates States = 0;
};

// Ce que le système dit de la manette : position brute, plages des axes, boutons 1..4.
struct TPositionManette {
    int64_t X = 0, Y = 0;
    int64_t XBas = 0, XHaut = 0, YBas = 0, YHaut = 0;
    bool Boutons[4] = {false, false, false, false};
};

class TDXJoystick {
public:
    TDXJoystick();
    void Update();
    TDXInputStates States = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t DeadZoneX = 50;
    uint32_t ID = 0;
    bool Present() const { return FPresent; }
    // Interroge le système (SDL2 par défaut) ; rien quand la manette manque.
    std::function<std::optional<TPositionManette>(uint32_t id)> Interroger;
    std::function<uint32_t()> Horloge;

private:
    bool FPresent = true;
    uint32_t FProchainEssai = 0;
};

class TDXInput {
public:
    void Update();
    TDXKeyboard Keyboard;
    TDXJoystick Joystick;
    // Vrai quand le programme a la main ; faux, rien n'est lu (ni clavier ni manette).
    std::function<bool()> ApplicationActive;
};
