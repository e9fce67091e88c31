#pragma once
// L'ordinateur du mode « seul contre l'ordinateur » : minimax à profondeur fixe
// avec coupures alpha-bêta sur la position de la partie (Plateau, Trait, NumeroPion),
// et une évaluation par fenêtres des pions du haut de chaque colonne.
// Sans mémoire ni hasard passé les premiers pions : à profondeur égale, une
// position reçoit toujours la même réponse.
//
//   TraiterEvenementEnAttente = [] { /* un événement de l'interface */ };
//   int32_t colonne = CoupAlphaBeta(7);   // 1..7 ; DemandeMenu levé : à ignorer
#include <cstdint>

// Colonne 1..7 à jouer pour Trait. Laisse Plateau et Trait tels quels, met Reflexion
// à 2 pendant le calcul et à 0 au retour ; s'interrompt dès que DemandeMenu est levé
// (la colonne rendue n'a alors pas de sens). L'interface traite un événement à chaque
// pas d'un nœud maximisant. Le plateau doit avoir une colonne libre.
int32_t CoupAlphaBeta(uint8_t profondeur);

// Le même calcul pour l'entraînement : ni FinDeManche ni DemandeMenu, qu'une partie
// terminée a pu laisser levés, ne l'arrêtent.
int32_t CoupAlphaBetaEntrainement(uint8_t profondeur);

// Nœuds visités (appels d'AlphaBeta) depuis le démarrage : l'ordre des coups et les
// coupures sont fixes, ce compte est une signature de la recherche.
extern uint64_t NoeudsAlphaBeta;

// Barème d'un pion du haut selon sa mesure en fenêtre m (1..3).
constexpr int32_t Bonus[4] = {0, 1, 3, 6};
constexpr int32_t Malus[4] = {0, -1, -3, -6};
