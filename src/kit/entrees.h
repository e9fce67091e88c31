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

#include "game/etats_entrees.h"

class QKeyEvent;
class QWidget;

// Valeur −1000..1000 d'un axe brut dans sa plage ; 0 sur la moitié centrale de la course.
int32_t ConvertirAxe(int64_t brut, int64_t bas, int64_t haut);

// Touches enfoncées en ce moment, suivies par un filtre d'événements de toute
// l'application (la répétition automatique ignorée), oubliées quand l'application perd la main.
// Chaque touche retient la fenêtre où elle a été tapée : ce qui se tape dans l'aide ne compte
// pas pour le plateau resté derrière.
// Un appui bref, relâché avant la lecture suivante, compte encore à cette lecture s'il est
// récent : une image en retard ne perd pas la touche, un appui d'avant le tour du joueur ne
// joue pas à sa place.
class TEtatTouches : public QObject {
public:
    static TEtatTouches& Instance();
    // Enfoncée, et tapée dans la fenêtre donnée (nullptr : dans n'importe laquelle).
    bool Enfoncee(int touche, const QWidget* fenetre = nullptr) const;
    // Fin d'une lecture : les appuis déjà relâchés ont compté.
    void Lue() { FAppuis.clear(); }
    void Oublier() {
        FEnfoncees.clear();
        FAppuis.clear();
    }
    // La touche de cet appui a servi à autre chose : elle ne compte plus tant qu'elle n'est pas
    // relâchée puis appuyée de nouveau.
    void Consommer(const QKeyEvent& appui);
    // La touche telle qu'elle est suivie : le pavé numérique à part (son « 5 » n'est pas celui du haut).
    static int Code(const QKeyEvent& e);
    // Millisecondes d'une horloge monotone ; remplaçable par les tests.
    std::function<int64_t()> Horloge;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct TAppui {
        int64_t Heure = 0;
        const QWidget* Fenetre = nullptr;
    };
    TEtatTouches();
    std::map<int, const QWidget*> FEnfoncees;   // touche → fenêtre qui l'a reçue
    std::map<int, TAppui> FAppuis;              // appuis depuis la dernière lecture
};

// Réduit tout le programme : chacune de ses fenêtres montrées (la touche Windows ou Menu).
void ReduireApplication();
// La touche Windows ou Menu. Sous X11, Qt rend la touche Windows comme Meta quand le clavier n'a pas
// de Meta à lui (le cas ordinaire).
bool ToucheSysteme(int touche);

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
    // Le clavier ne compte que tapé dans cette fenêtre (nullptr : dans n'importe laquelle).
    const QWidget* Fenetre = nullptr;
};
