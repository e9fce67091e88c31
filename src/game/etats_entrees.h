#pragma once
// États du clavier et de la manette lus à chaque image du plateau : ce que les règles
// des entrées du joueur regardent, sans rien savoir de la façon dont on les lit.
//
//   if (clavier == EtatsDe(TDXInputState::isDown)) ...   // la flèche du bas, seule
#include <cstdint>

enum class TDXInputState : uint16_t {
    isUp,
    isDown,
    isLeft,
    isRight,
    isButton1,
    isButton2,
    isButton3,
    isButton4,
    isButton5,
    isButton6,
    isButton7,
    isButton8
};
// Ensemble d'états : le membre n est le bit n.
using TDXInputStates = uint16_t;
constexpr TDXInputStates EtatsDe(TDXInputState e) {
    return static_cast<TDXInputStates>(1u << static_cast<unsigned>(e));
}
constexpr bool Contient(TDXInputStates s, TDXInputState e) {
    return (s & EtatsDe(e)) != 0;
}
