#pragma once
// L'ordinateur du mode « seul contre l'ordinateur » : minimax à profondeur fixe avec
// coupures alpha-bêta et une évaluation par fenêtres des pions du haut de chaque colonne.
// Sans mémoire ni hasard passé les deux premiers pions : à profondeur égale, une
// position reçoit toujours la même réponse.
//
//   int32_t colonne = CoupAlphaBeta(plateau, Rouge, 9, 7);   // 1..7
//   int32_t coup = CoupAlphaBeta(7);   // la partie en cours ; DemandeMenu levé : à ignorer
#include <cstdint>

#include "game/plateau.h"

// Ce qui arrête une recherche : des drapeaux que l'interface lève pendant le calcul
// (elle traite ses événements à chaque pas d'un nœud maximisant). Nuls : rien ne l'arrête.
struct TArretRecherche {
    // Non nul : la recherche s'interrompt ; la colonne rendue est jouable mais n'a pas de sens.
    const int32_t* Interruption = nullptr;
    // Non nul à la fin d'une passe : la manche est finie et la colonne rendue est 1.
    const int32_t* Fin = nullptr;
};

// Colonne 1..7 à jouer pour trait sur plateau, où numeroPion est le numéro (1..42) du
// pion à jouer : les deux premiers se tirent au hasard. Le plateau doit avoir une
// colonne libre.
int32_t CoupAlphaBeta(const TTableau& plateau, int32_t trait, int32_t numeroPion, uint8_t profondeur,
                      TArretRecherche arret = {});

// La partie en cours : Plateau, Trait, NumeroPion ; Reflexion vaut 2 pendant le calcul et
// 0 au retour. DemandeMenu interrompt la recherche, FinDeManche la termine.
int32_t CoupAlphaBeta(uint8_t profondeur);

// Le même calcul pour l'entraînement, sur Plateau, Trait et NumeroPion : ni FinDeManche ni
// DemandeMenu, qu'une partie terminée a pu laisser levés, ne l'arrêtent.
int32_t CoupAlphaBetaEntrainement(uint8_t profondeur);

// Nœuds évalués depuis le démarrage, cumulés sur toutes les recherches : les appels
// d'AlphaBeta plus les feuilles du dernier étage, jouées sans appel. L'ordre des coups
// et les coupures sont fixes, ce compte est une signature de la recherche.
extern uint64_t NoeudsAlphaBeta;

// Barème d'un pion du haut selon sa mesure en fenêtre m (1..3).
constexpr int32_t Bonus[4] = {0, 1, 3, 6};
constexpr int32_t Malus[4] = {0, -1, -3, -6};
