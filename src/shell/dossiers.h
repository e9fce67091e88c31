#pragma once
// Les dossiers du programme : tout ce que le jeu écrit vit à côté de son exécutable, ou
// dans le dossier des données de l'utilisateur quand celui du programme ne s'écrit pas.
//
//   auto joueurs = ListerFichiers(CheminJoueurs(), "*.kvj");
#include <string>
#include <vector>

// Dossier de l'exécutable, toujours terminé par le séparateur.
std::string DossierProgramme();
// Remplace le dossier du programme (le démarrage Qt et les tests).
void DefinirDossierProgramme(const std::string& dossier);

// Fichier posé par l'installation à côté du programme : ce dossier est partagé par tous
// les utilisateurs, le jeu n'y écrit jamais, même quand il le pourrait (root).
inline constexpr const char* FichierMarqueInstallation = "Alvane.installation";

// Vrai quand on peut réellement créer un fichier dans le dossier (un support monté en
// lecture seule ou un dossier d'un autre utilisateur répondent non).
bool DossierInscriptible(const std::string& dossier);
// Dossier des données de l'utilisateur pour le jeu, terminé par le séparateur :
// XDG_DATA_HOME/Alvane/ quand la variable est un chemin absolu, sinon HOME/.local/share/Alvane/ ;
// vide quand ni l'un ni l'autre n'est connu.
std::string DossierDonneesUtilisateur(const std::string& xdgDataHome, const std::string& home);
// Dossier où le jeu garde ses fichiers (Alvane.ini, Joueurs, Parties, Temporaire, Alvane.chm) :
// celui du programme quand on peut y écrire et qu'il n'est pas installé pour tous, sinon le
// dossier des données de l'utilisateur (créé ici). Terminé par le séparateur.
std::string ChoisirDossierFichiers(const std::string& dossierProgramme, const std::string& xdgDataHome,
                                   const std::string& home);

// Les scores de chaque personne contre chaque adversaire, à côté d'Alvane.ini.
inline const std::string NomFichierStatistiques = "Statistiques.txt";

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
