#pragma once
// Branche l'ordinateur et le joueur virtuel chargé sur le contrôleur de partie :
// coups de l'ordinateur et du joueur virtuel, positions de la manche, apprentissage
// à la fin de chaque manche contre une personne.
//
//   TControleurPartie controleur(vue, horloge, simulation, dxTimer, touches);
//   BrancherAdversaires(controleur);
#include "game/controleur.h"

void BrancherAdversaires(TControleurPartie& controleur);
