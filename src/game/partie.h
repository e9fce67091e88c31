#pragma once
// L'état de la partie en cours, partagé par l'arbitre, le contrôleur, les
// adversaires, les parties enregistrées et le réseau. Les drapeaux partagés valent 0 ou −1.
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

// Contre qui joue le joueur seul (ModeSeul) ; écrit tel quel dans une partie enregistrée.
constexpr int32_t SeulContreOrdinateur = 1;
constexpr int32_t SeulContreVirtuel = 2;
// Le poste d'un match (Reseau) : hors réseau, ou la case du joueur de ce poste ; écrit tel
// quel dans une partie enregistrée.
constexpr uint8_t HorsReseau = 0;
constexpr uint8_t PosteHote = 1;   // l'hôte, à gauche
constexpr uint8_t PosteInvite = 2; // l'invité, à droite

// L'état du match en cours, en un seul objet : Match, que l'arbitre, le contrôleur, les
// adversaires, les parties enregistrées et le réseau lisent et écrivent.
struct TMatch {
    TTableau Plateau{};
    std::array<TJoueur, 3> Joueurs{}; // indexé par couleur, [0] inutilisé
    int32_t Trait = Jaune;
    int32_t NumeroPion = 1;
    int32_t CouleurDepart = Jaune;
    int32_t FinDeManche = Faux;
    std::array<TPion, NbPions + 1> Pions{}; // indexé 1..42

    int32_t ContreMachine = Faux;
    int32_t ModeSeul = SeulContreOrdinateur;
    int32_t TourMachine = Faux;
    uint8_t Reseau = HorsReseau;
    uint8_t Premier = Jaune;
    uint8_t Reflexion = 0; // 0 rien, 1 demandée, 2 en calcul
    int32_t DemandeMenu = Faux;
    // Le menu a coupé le calcul de la machine : « Reprendre » le relance.
    int32_t InterruptionMachine = Faux;
    int32_t PartieModifiee = Faux;
    int32_t JoueurVirtuelModifie = Faux;
    int32_t DelaiVirtuel = 0;
    int32_t ColonneMachine = 0;
    int32_t CoupDistantEnAttente = 0;
    // Un match contre un joueur virtuel est en cours : son apprentissage devra être enregistré.
    int32_t MatchVirtuelEnCours = Faux;
    // Un coup a été repris dans cette manche contre un joueur virtuel : elle ne lui apprend rien.
    int32_t MancheSansApprentissage = Faux;
};
extern TMatch Match;

// Profondeur de recherche par difficulté 1..3.
constexpr std::array<int32_t, 4> Profondeurs = {0, 2, 4, 7};

// Liste de coups de la manche : un chiffre "1".."7" par pion, dans l'ordre, depuis les fiches 1..NumeroPion − 1.
std::string ListeCoups();

// Remet tout l'état du match à ses valeurs de départ, en un appel (démarrage, tests).
void ReinitialiserPartie();
