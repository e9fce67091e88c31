#pragma once
// Ce que le noyau reçoit de l'extérieur, en un seul endroit : le démarrage du programme
// (principal.cpp) les branche sur Qt une fois pour toutes ; les tests y mettent de
// petites doublures et appellent ReinitialiserExterieur() entre deux cas.
//
//   TraiterEvenementEnAttente = [] { /* un événement de l'interface */ };
//   Progression = [](int32_t fait, int32_t total, const std::string& texte) { ... };
#include <cstdint>
#include <functional>
#include <string>

// Traite un événement en attente de l'interface, sans bloquer, pendant les longs calculs
// (recherche, entraînement, chargement des joueurs) ; rien quand il est vide.
extern std::function<void()> TraiterEvenementEnAttente;
// Drapeau d'annulation des longues opérations (0 ou −1), levé par les boutons des fenêtres.
extern int32_t Annulation;
// Compte rendu d'avancement des longues opérations ; rien quand il est vide.
extern std::function<void(int32_t fait, int32_t total, const std::string& texte)> Progression;
// Montre un message d'erreur à l'utilisateur ; la couche Qt y met une boîte d'erreur.
extern std::function<void(const std::string&)> AfficheurErreurs;
// Largeur en pixels d'un texte UTF-8 dans la police du menu principal, pour couper les
// noms trop larges ; vide, la largeur n'est pas limitée (outils, tests).
using TMesureTexte = std::function<int32_t(const std::string& texte)>;
extern TMesureTexte MesureNomMenu;

inline void LaisserInterfaceRespirer() {
    if (TraiterEvenementEnAttente) TraiterEvenementEnAttente();
}
inline void SignalerProgression(int32_t fait, int32_t total, const std::string& texte) {
    if (Progression) Progression(fait, total, texte);
}

// Tout débranché, annulation baissée : l'état d'un programme qui n'a rien branché.
void ReinitialiserExterieur();
