#pragma once
// L'aide du programme : le fichier d'aide compilé et la page ouverte par F1 selon
// la fenêtre et la page du menu à l'écran. Sans Qt : la fenêtre d'aide, le
// démarrage et le contrôle du fichier construit lisent tous cette même table.
//
//   std::string fichier = CheminFichierAide(DossierProgramme());
//   if (!fichier.empty()) AfficherAide(SujetAide({false, false, false, EcranEnCours}));
#include <array>
#include <cstdint>
#include <string>

inline constexpr const char* NomFichierAide = "Alvane.chm";
// Copie de secours, livrée avec la documentation, quand le fichier du dossier manque.
inline constexpr const char* FichierAideSecours = "Documentation/Aide/Alvane.chm";

// Les pages que le programme ouvre : le fichier d'aide doit toutes les porter.
inline constexpr std::array<const char*, 8> SujetsAide = {
    "index.htm",  "ordinateur.htm",      "virtuel.htm",     "deuxjoueurs.htm",
    "reseau.htm", "joueursvirtuels.htm", "enregistrer.htm", "ouvrir.htm"};

// Ce qui est à l'écran au moment de F1.
struct TEcranAide {
    bool GestionVisible = false;       // fenêtre de gestion des joueurs virtuels
    bool NavigateurVisible = false;    // parties enregistrées
    bool NavigateurEnregistre = false; // … en mode enregistrement (le champ du nom se voit)
    int32_t EcranEnCours = 0;          // page du menu principal
};

// La page d'aide de l'écran : la fenêtre la plus au-dessus l'emporte sur la page du menu.
std::string SujetAide(const TEcranAide& ecran);

// Chemin du fichier d'aide : celui du dossier du programme, sinon la copie de secours ;
// vide quand aucun des deux n'existe.
std::string CheminFichierAide(const std::string& dossierProgramme);
