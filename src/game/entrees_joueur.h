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

// Une personne seule devant l'écran (contre l'ordinateur, contre un joueur virtuel, en réseau)
// joue à la souris ; les flèches et Entrée ou Espace jouent aussi pour elle, touche par touche :
// une flèche bouge le pion d'une colonne libre, Entrée ou Espace le lâche comme un clic, une
// touche tenue ne lâche pas le pion suivant. À deux devant l'écran, chacun garde son appareil.
enum class TToucheSouris { Gauche, Droite, Lacher };
// Vrai quand la touche est prise pour le pion (même sans effet, pendant une chute) ; faux quand
// elle garde son sens ordinaire (manche finie, deux personnes, joueur au clavier ou à la manette).
bool ToucheJoueurSouris(TControleurPartie& controleur, const IMinuterie& horloge, TToucheSouris touche,
                        bool repetee);
