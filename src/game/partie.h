#pragma once
// L'état de la partie en cours, partagé par l'arbitre, le contrôleur, les
// adversaires et les parties enregistrées. Les drapeaux partagés valent 0 ou −1.
#include <array>
#include <cstdint>
#include <string>

#include "game/plateau.h"

constexpr int32_t Vrai = -1;
constexpr int32_t Faux = 0;

// Périphériques de jeu.
constexpr int32_t DeviceSouris = 1;
constexpr int32_t DeviceClavier = 2;
constexpr int32_t DeviceJoystick = 3;

struct TJoueur {
    int32_t Couleur = 0;
    int32_t Device = DeviceSouris;
    int32_t Points = 0;
    std::string Nom;
};

// Fiche d'un pion de la manche : où il repose et sa marque de gain
// (0 aucune ; 1, 2 le pion gagnant ; 3, 4 un autre pion de la ligne ; 5, 6 pendant le clignotement).
// X, Y, Visible et Image sont ce que la vue dessine ; Image suit la marque pendant le clignotement.
struct TPion {
    int32_t Colonne = 0;
    int32_t Ligne = 0;
    int32_t Tag = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Image = 1; // position de l'image : 1 "Jaune", 2 "Rouge", 3..6 les aspects gagnants
    int32_t Profondeur = 1;
    bool Visible = false;
};

extern TTableau Plateau;
extern std::array<TJoueur, 3> Joueurs; // indexé par couleur, [0] inutilisé
extern int32_t Trait;
extern int32_t NumeroPion;
extern int32_t CouleurDepart;
extern int32_t FinDeManche;
extern std::array<TPion, NbPions + 1> Pions; // indexé 1..42

extern int32_t ContreMachine;
extern int32_t ModeSeul; // 1 l'ordinateur, 2 un joueur virtuel
extern int32_t TourMachine;
extern uint8_t Reseau;  // 0 local ; 1 ou 2 : case du joueur local (gauche, droite)
extern uint8_t Premier;
extern uint8_t Reflexion; // 0 rien, 1 demandée, 2 en calcul
extern int32_t DemandeMenu;
extern int32_t PartieModifiee;
extern int32_t JoueurVirtuelModifie;
extern int32_t DelaiVirtuel;
extern int32_t ColonneMachine;
extern int32_t CoupDistantEnAttente;

// Profondeur de recherche par difficulté 1..3.
constexpr std::array<int32_t, 4> Profondeurs = {0, 2, 4, 7};

// Liste de coups de la manche : un chiffre "1".."7" par pion, dans l'ordre, depuis les fiches 1..NumeroPion − 1.
std::string ListeCoups();

// Remet tout l'état de partie à ses valeurs de départ (démarrage, tests).
void ReinitialiserPartie();
