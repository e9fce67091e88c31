#pragma once
// Petits outils de texte : Windows-1252 ⇄ UTF-8, comparaison sans casse,
// espaces, nombres lus sans dépendre de la langue du système.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Octets Windows-1252 → UTF-8 (les cinq octets non définis deviennent U+FFFD).
std::string Cp1252VersUtf8(std::string_view octets);
// UTF-8 → Windows-1252 ; un caractère absent de la page de code devient "?".
std::string Utf8VersCp1252(std::string_view texte);
// Vrai quand les octets forment un texte UTF-8 valide.
bool EstUtf8Valide(std::string_view octets);

// Points de code d'un texte UTF-8 ; une séquence invalide donne U+FFFD et avance d'un octet.
std::u32string PointsUtf8(std::string_view texte);
std::string Utf8(std::u32string_view points);

// Minuscule d'un texte UTF-8 pour les lettres latines (ASCII et Latin-1, « É » → « é »).
std::string MinusculesLatines(std::string_view texte);
bool EgalSansCasse(std::string_view a, std::string_view b);

std::string_view Rogner(std::string_view texte);

// Entier décimal signé sur 32 bits, espaces autour admis ; rien en cas d'erreur ou de dépassement.
std::optional<int32_t> LireEntier(std::string_view texte);
// Réel décimal avec virgule ou point, exposant admis ; rien en cas d'erreur.
std::optional<double> LireReel(std::string_view texte);
// Réel écrit au plus court qui se relit exactement (point décimal, sans exposant si possible).
std::string EcrireReel(double valeur);
