#pragma once
// Ce qu'est un match joué sur ce poste, d'après les choix faits sur les pages du menu :
// qui joue de quelle couleur, avec quel périphérique, contre quel adversaire. La fenêtre
// recueille les choix ; le match en réseau a sa propre mise en place (TGestionReseau).
//
//   TChoixMatch choix;
//   choix.Genre = TGenreMatch::ContreOrdinateur;
//   choix.Couleur = Rouge;
//   choix.Difficulte = 3;
//   controleur.Difficulte = *PreparerMatchLocal(choix);
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/partie.h"

enum class TGenreMatch { ContreOrdinateur, DeuxJoueurs, ContreJoueurVirtuel };

struct TChoixMatch {
    TGenreMatch Genre = TGenreMatch::ContreOrdinateur;
    // La couleur choisie sur la page, qui devient Trait : la couleur de la case gauche.
    int32_t Couleur = Jaune;
    // Contre l'ordinateur : 1..3.
    int32_t Difficulte = 2;
    // Deux joueurs : périphériques et textes des champs des noms, case gauche puis case droite.
    std::array<int32_t, 2> Devices = {DeviceSouris, DeviceSouris};
    std::array<std::string, 2> Noms;
    // Contre un joueur virtuel : son nom, rien si la liste n'en montre aucun.
    std::optional<std::string> NomVirtuel;
};

// La difficulté du contrôleur contre un joueur virtuel (hors des trois niveaux de l'ordinateur).
constexpr int32_t DifficulteJoueurVirtuel = 4;

// Pose l'état du match local (adversaire, Trait, périphériques, scores à zéro, noms des
// personnes nettoyés) ; rend la difficulté que le contrôleur doit prendre, rien quand
// elle ne compte pas (deux joueurs) et reste ce qu'elle était.
std::optional<int32_t> PreparerMatchLocal(const TChoixMatch& choix);
