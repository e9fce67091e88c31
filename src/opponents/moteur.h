#pragma once
// L'interprète des commandes de « alvane-outils moteur » : une ligne de commande
// donne une ligne de réponse, « erreur … » quand la commande est mal formée.
// Plateaux : 42 caractères en ordre de colonnes (colonne 1 lignes 1..6 depuis le
// bas, puis colonne 2, …), '0' vide, '1' jaune, '2' rouge.
//
//   RepondreMoteur("graine 42");                       // "ok"
//   RepondreMoteur("alphabeta 7 1 " + plateau);         // "4"
#include <string>
#include <string_view>

std::string RepondreMoteur(std::string_view ligne);
