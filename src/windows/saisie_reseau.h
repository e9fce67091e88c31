#pragma once
// Ce que l'on tape sur les pages du jeu en réseau : le code de quatre lettres d'une partie
// sur Internet et l'adresse IPv4 du serveur du réseau local, filtrés pendant la frappe,
// et la bulle de l'adresse de cet ordinateur. Sans écran : les pages les appliquent.
//
//   FiltrerCodePartie("ab-1c")    // "ABC"
//   FiltrerAdresseIP("1..2")      // "1.2"
#include <cstddef>
#include <string>
#include <vector>

constexpr size_t LongueurCodePartie = 4;
constexpr int LongueurAdresseIP = 15;

// Les lettres seules, en capitales, les quatre premières.
std::string FiltrerCodePartie(const std::string& texte);
bool CodePartieComplet(const std::string& code);

// Chiffres et points, des groupes d'au plus trois chiffres sous 256, trois points au plus,
// jamais de point en tête d'un groupe.
std::string FiltrerAdresseIP(const std::string& texte);
// Le quatrième groupe est commencé : le texte sans son dernier caractère a trois points.
bool AdresseIPCommencee(const std::string& texte);

// La bulle de l'adresse montrée (entrées "adresse=description", index 0..n-1).
std::string BulleAdresseIP(const std::vector<std::string>& entrees, size_t index);
// La description de la carte d'une entrée "adresse=description".
std::string DescriptionEntree(const std::string& entree);
