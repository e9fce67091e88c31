#pragma once
// Règles du clavier et de la manette du joueur qui a la main, lues à chaque image du
// plateau hors clignotement de gain : bouger d'une colonne toutes les 200 ms en sautant
// les colonnes pleines, jouer, ouvrir le menu. Un état ne compte que seul : deux
// touches à la fois ne font rien.
#include <cstdint>
#include <functional>

#include "game/controleur.h"
#include "game/etats_entrees.h"

struct TEtatEntrees {
    TDXInputStates Clavier = 0;
    TDXInputStates Manette = 0;
    int32_t ManetteX = 0;
    int32_t DeadZoneX = 50;
};

// horloge, touches : Horloge et HorlogeTouches du plateau ; ouvrirMenu : la demande de menu de la manette.
void AppliquerEntrees(TControleurPartie& controleur, IMinuterie& horloge, IMinuterie& touches,
                      const TEtatEntrees& etat, const std::function<void()>& ouvrirMenu);

// Colonne 1..7 sous une abscisse de la surface du plateau.
int32_t ColonneSousX(int32_t x);
