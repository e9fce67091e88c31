#pragma once
// Le nettoyage des noms de joueurs et de parties : tout nom tapé, reçu d'un adversaire
// ou lu dans une partie enregistrée passe par NettoyerNom avant d'être montré.
//
//   NettoyerNom("jean-PIERRE");            // "Jean-Pierre"
//   NettoyerNom("  jean-PIERRE dupont");   // "Jean-Pierre D" : coupé à quinze caractères, espaces compris
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shell/exterieur.h"

constexpr size_t LongueurNomJoueur = 15;  // caractères
constexpr int32_t LargeurNomJoueur = 295; // pixels dans la police du menu principal


// Nom nettoyé, peut-être vide : 15 caractères au plus, sans chiffres ni « \:*?"<>@. »,
// sans caractère de contrôle, assez étroit pour l'étiquette, capitalisé, sans espaces autour.
std::string NettoyerNom(std::string_view texte);
std::string NettoyerNom(std::string_view texte, const TMesureTexte& largeur);

// Première lettre de chaque mot en majuscule, les autres en minuscules (lettres accentuées
// comprises) ; les mots sont séparés par « », « & », « - » et « ( », pas par l'apostrophe.
std::string Capitaliser(std::string_view texte);
