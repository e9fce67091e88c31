#pragma once
// Les dossiers du programme : tout ce que le jeu écrit vit à côté de son exécutable.
//
//   auto joueurs = ListerFichiers(CheminJoueurs(), "*.kvj");
#include <string>
#include <vector>

// Dossier de l'exécutable, toujours terminé par le séparateur.
std::string DossierProgramme();
// Remplace le dossier du programme (le démarrage Qt et les tests).
void DefinirDossierProgramme(const std::string& dossier);

std::string CheminJoueurs();    // DossierProgramme + "Joueurs/"
std::string CheminTemporaire(); // DossierProgramme + "Temporaire/"
std::string CheminParties();    // DossierProgramme + "Parties/"

// Chemins complets des fichiers du dossier dont le nom correspond au masque
// ("*" et "?", sans égard à la casse), triés par nom ; vide si le dossier n'existe pas.
std::vector<std::string> ListerFichiers(const std::string& dossier, const std::string& masque);

// Vrai quand le dossier existait et a été supprimé avec tout son contenu.
bool SupprimerDossier(const std::string& dossier);

// Correspondance d'un nom avec un masque à jokers, sans égard à la casse ASCII.
bool CorrespondMasque(const std::string& nom, const std::string& masque);
