#pragma once
// Le choix de coup d'un joueur virtuel : un petit négamax alpha-bêta sur une copie
// privée du plateau, rendu humain par le niveau (profondeur, bruit), l'attention
// (gains et menaces immédiats parfois non vus), le style (poids de l'attaque et de
// la défense), la fantaisie (choix parmi les coups presque aussi bons) et la
// mémoire des positions ; il donne aussi une hésitation en tics de HorlogeSimulation.
//
//   TChoix choix = ChoisirCoup(cellules, Jaune, 5, CaractereModele(2), ValeurMemoire);
//   // choix.Colonne 1..7, choix.Hesitation 2..10
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/position.h"
#include "opponents/personnage.h"

// Position normalisée de 42 caractères (le joueur en '2') → valeur 0..1000, ou −1.
using TMemoire = std::function<int32_t(std::string_view position)>;

constexpr int32_t ScoreVictoire = 1000000;
constexpr int32_t ScorePerdu = -999999;
constexpr int32_t ScoreDecide = 500000;
constexpr int32_t ScoreInitial = -3000000;
constexpr int32_t PoidsMemoire = 60;
constexpr std::array<int32_t, 5> PoidsFenetre = {0, 1, 6, 60, 60};
constexpr std::array<int32_t, 7> OrdreColonnes = {4, 3, 5, 2, 6, 1, 7};
struct TChoix {
    int32_t Colonne = 0; // 1..7, 0 quand aucune colonne n'est jouable
    int32_t Score = 0;
    int32_t Hesitation = 3;
    // Score de chaque colonne 1..7 après l'étape de notation (ScoreInitial pour une colonne pleine).
    std::array<int32_t, 7> Scores = {ScoreInitial, ScoreInitial, ScoreInitial, ScoreInitial,
                                     ScoreInitial, ScoreInitial, ScoreInitial};
};

// Profondeur par niveau 1..10.
constexpr std::array<int32_t, 11> ProfondeurNiveau = {2, 2, 2, 3, 3, 4, 5, 6, 6, 7, 8};

// Chance 0.05..1 de remarquer un alignement ; nbPions compte le pion essayé.
double ProbabiliteVoir(const TCaractere& caractere, bool diagonaleSeule, int32_t nbPions);

// Le niveau est ramené dans 1..10. Memoire vide : sans mémoire.
TChoix ChoisirCoup(const TCellules& cellules, int32_t couleur, int32_t niveau, const TCaractere& caractere,
                   const TMemoire& memoire);

// Les 42 cases de Plateau en ordre de colonnes : CellulesDe(Plateau).
TCellules CellulesPlateau();

// Coup du joueur virtuel chargé (Personnage) pour Trait ; toujours une colonne jouable.
int32_t CoupJoueurVirtuel(int32_t& hesitation);

// Coup d'entraînement : au hasard CE fois sur 40, sinon au niveau 2 avec une attention
// entière et un style neutre ; seules la mémoire et CE sont ceux du joueur.
int32_t CoupEntrainement(const TCellules& cellules, int32_t couleur, int32_t ce, const TMemoire& memoire);

// Le caractère de tous les coups d'entraînement.
TCaractere CaractereEntrainement();
