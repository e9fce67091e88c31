#pragma once
// Ce que le solveur exact dit d'une partie : le conseil en mots (combien de coups jusqu'à
// la fin), l'analyse d'une manche finie (la valeur avant et après chaque coup, la colonne
// du jeu parfait, le premier coup de chaque joueur qui a gâché sa position) et la réponse
// de « alvane-outils resoudre » à une ligne de coups.
//
//   TSolveur solveur(MemoireSolveurParDefaut, livre);
//   const auto analyse = AnalyserManche("4455667", solveur);
//   if (analyse && analyse->PremiereFaute[0] >= 0) { /* le coup analyse->Coups[i] */ }
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opponents/solveur.h"

// Le nombre de pions que le joueur qui a le trait posera encore jusqu'à la fin de la
// partie jouée parfaitement, son dernier compris : quand il gagne (valeur > 0), le pion du
// gain ; quand il perd, ceux qu'il pose avant le pion gagnant de l'adversaire ; à la
// nulle, ceux qu'il pose jusqu'au plateau plein. nbPions : les pions déjà sur le plateau
// (0..41), valeur : celle de la position.
int32_t CoupsJusquALaFin(int32_t valeur, int32_t nbPions);

struct TCoupAnalyse {
    int32_t Colonne = 0;   // la colonne jouée, 1..7
    int32_t Avant = 0;     // la valeur de la position avant le coup, pour qui le joue
    int32_t Apres = 0;     // ce que le coup lui laisse (Avant quand le coup est parfait)
    int32_t Meilleure = 0; // la colonne du conseil avant le coup
};

// Gagné, nul ou perdu : le signe d'une valeur.
int32_t Issue(int32_t valeur);

struct TAnalyseManche {
    std::vector<TCoupAnalyse> Coups; // un par pion, dans l'ordre de la liste
    // Indice dans Coups du premier coup de chaque joueur (0 : celui qui a commencé la
    // manche, 1 : l'autre) qui a fait passer sa position d'un gain à une nulle ou une
    // perte, ou d'une nulle à une perte ; −1 quand il n'y en a pas.
    std::array<int32_t, 2> PremiereFaute = {-1, -1};
};

// Analyse la liste de coups d'une manche (finie ou non). Rien quand la liste n'est pas
// une partie (TPositionExacte::DeCoups la refuse) ou que le solveur est arrêté.
std::optional<TAnalyseManche> AnalyserManche(std::string_view coups, TSolveur& solveur);

// Une ligne de « alvane-outils resoudre » : les coups, une espace, la valeur, une espace
// et les valeurs des colonnes 1 à 7 séparées par des virgules (champ vide pour une colonne
// pleine, ou pour toutes quand la partie est finie) ; « invalide » à la place de la valeur
// quand la ligne n'est pas une partie. Un retour chariot final est ôté. Rien quand le
// solveur est arrêté.
std::optional<std::string> ResoudreLigne(std::string_view ligne, TSolveur& solveur);

// Le texte des valeurs des colonnes : « -2,-1,0,1,0,-1,-2 », « ,3,,,,, ».
std::string TexteValeursColonnes(const TValeursColonnes& valeurs);
