#pragma once
// L'apprentissage d'un joueur virtuel : à la fin de chaque partie, ses positions,
// de la dernière à la première, sont tirées vers le résultat, chacune vue du joueur
// qui venait d'y jouer ; et l'entraînement, des parties que le joueur chargé joue
// seul, contre lui-même puis, pour une part, contre l'ordinateur.
//
//   SemerHasard(graine);
//   FormerNouveauJoueur("Suzanne", id, 5, 5, 3056, 1000, caractere);  // comme à la création
//   // ... EnregistrerPersonnage(...), puis ViderMemoire()
#include <cstdint>
#include <string>
#include <vector>

#include "opponents/personnage.h"

// Met à jour la mémoire d'après une partie finie : positions aux vraies couleurs (forme
// rangée ou complète), gagnant 1 ou 2, 0 pour une nulle ; ca est le taux en dixièmes.
// ecrites reçoit, si on le donne, les valeurs écrites dans l'ordre (de la dernière position).
void Apprendre(const std::vector<std::string>& positions, int32_t gagnant, int32_t ca,
               std::vector<int32_t>* ecrites = nullptr);

// Joue nbParties parties d'entraînement, les nbRenforcement dernières contre l'ordinateur
// (profondeur 5), et apprend de chacune. Rend compte par Progression après chaque partie,
// laisse l'interface respirer et s'arrête quand Annulation est levé (rendu faux alors).
// Se sert de Plateau, Trait, NumeroPion et PositionCourante ; ne touche pas aux compteurs.
bool Assimiler(int32_t nbParties, int32_t nbRenforcement);

// Nombre de parties de renforcement d'un entraînement de n parties : la part de la création.
int32_t RenforcementEntrainement(int32_t nbParties, int32_t nbFormationInitiale,
                                 int32_t nbRenforcementInitial);

// Un joueur neuf et formé, comme la fenêtre de création le fait : mémoire vidée, champs
// posés, caractère normalisé, Assimiler(nbParties, nbRenforcement), compteurs de création.
// Faux quand l'entraînement a été annulé (le joueur chargé est alors incomplet).
bool FormerNouveauJoueur(const std::string& nom, double id, int32_t ce, int32_t ca, int32_t nbParties,
                         int32_t nbRenforcement, const TCaractere& caractere);

inline const std::string TextePartie = "Partie n° ";
inline const std::string TexteSur = " sur ";
