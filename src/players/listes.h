#pragma once
// Les deux listes de joueurs virtuels, bâties en parcourant le dossier "Joueurs" :
// celle de la fenêtre de gestion (TRangJoueur) et celle du menu principal
// (TJoueurVirtuel, avec le visage). Au plus 50 joueurs, un seul par ID, triés par ID :
// l'ordre de création.
//
//   JoueursVirtuels = LireJoueursVirtuels(archive, VisageLisible);
//   auto rangs = LireJoueurs(archive);
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "players/archive.h"

constexpr size_t NbJoueursMaximum = 50;

struct TRangJoueur {
    std::string NomFichier; // chemin complet de l'archive
    double Date = 0;        // l'ID du joueur
};

struct TJoueurVirtuel {
    std::string NomFichier;
    std::string NomJoueur;
    std::string Visage; // octets du fichier "Visage.bmp" ; la couche Qt en fait une image
    double Date = 0;
};

// Liste du menu principal, numérotée à partir de 1 pour l'utilisateur, et le numéro
// du joueur virtuel courant (0 quand aucun n'est choisi).
extern std::vector<TJoueurVirtuel> JoueursVirtuels;
extern int32_t JoueurVirtuelCourant;

// Entrée du joueur courant, ou nul.
const TJoueurVirtuel* JoueurVirtuelChoisi();

// Qui demande une extraction : les deux fenêtres n'ont pas les mêmes sélections.
enum class TFenetreJoueurs { Gestion, Menu };

// Sélection des membres selon l'étiquette de l'archive (0 tout ; 1, 2, 3 voir le .cpp),
// à brancher sur OnRestoreFile ; elle ne laisse passer que des fichiers du dossier de travail.
TRestoreFileEvent SelectionMembres(TFenetreJoueurs fenetre, const std::string& dossierTravail);

// Parcours du dossier des joueurs pour la fenêtre de gestion (étiquette 1).
std::vector<TRangJoueur> LireJoueurs(TBackupFile& archive);
// Parcours pour le menu principal (étiquette 2) ; visageLisible dit si la couche Qt sait
// lire l'image (vide : un fichier BMP non vide suffit). Le dossier de travail est supprimé à la fin.
std::vector<TJoueurVirtuel> LireJoueursVirtuels(TBackupFile& archive,
                                                const std::function<bool(const std::string&)>& visageLisible);

// Chargement pour jouer : extrait "Joueur.kv" et "Etats.kv" (étiquette 3 du menu) dans le
// dossier de travail, ChargerPersonnage, puis supprime le dossier ; rend le texte de l'erreur.
std::string ChargerJoueurVirtuel(TBackupFile& archive, const std::string& nomFichier);
// Enregistrement après une partie : les trois fichiers de travail, puis l'archive du joueur
// refaite d'un coup ; faux en laissant l'ancienne archive quand un pas échoue.
bool EnregistrerJoueurVirtuel(TBackupFile& archive, const TJoueurVirtuel& joueur);
