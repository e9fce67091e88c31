#pragma once
// Les fichiers d'un joueur virtuel, lus et écrits dans le dossier de travail
// "Temporaire" : "Joueur.kv" (texte Windows-1252, CR LF : nom, ID, compteurs, tailles
// des 256 tables, caractère) et "Etats.kv" (binaire : les positions apprises, table
// après table). Toutes les dispositions antérieures se relisent.
//
//   archive.Restore(entree.NomFichier, CheminTemporaire());
//   ChargerPersonnage();                       // EtatChargement : 2 si tout est lu
//   EnregistrerPersonnage(dossier + NomFichierJoueur, dossier + NomFichierEtats);
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opponents/personnage.h"
#include "shell/fichiers.h"

inline const std::string NomFichierJoueur = "Joueur.kv";
inline const std::string NomFichierEtats = "Etats.kv";
inline const std::string NomFichierVisage = "Visage.bmp";
inline const std::string ExtensionJoueur = ".kvj";
inline const std::string MotCaractere = "CARACTERE";
inline const std::string TexteEtatsInvalide = "Etats.kv invalide";
inline const std::string TexteArchiveIllisible = "Archive illisible";
inline const std::string TexteSauvegardeInformations = "Sauvegarde des informations...";

constexpr int32_t NbTablesFichier = 256;
constexpr int32_t LongueurCleMaximale = 255;
// Au-delà, un fichier ne peut pas être un des nôtres : il est refusé avant d'être lu.
constexpr size_t TailleJoueurMaximale = 1 << 20;
constexpr size_t TailleEtatsMaximale = size_t{128} << 20;

// État du chargement : 0 rien (ou annulé, ou raté), 1 en cours, 2 chargé. Une autre partie
// du programme le remet à 0 pendant un chargement pour l'annuler.
constexpr int32_t ChargementAucun = 0;
constexpr int32_t ChargementEnCours = 1;
constexpr int32_t ChargementReussi = 2;
extern int32_t EtatChargement;

// Fait du joueur chargé un joueur neuf : mémoire vide, caractère normalisé, compteurs
// initiaux égaux aux compteurs.
void InitialiserPersonnage(const std::string& nom, double id, int32_t ce, int32_t ca, int32_t nbFormation,
                           int32_t nbRenforcement, TCaractere caractere);

// Écrit le joueur chargé ; faux quand un nom est vide ou qu'un fichier ne peut être écrit.
// Arrêté par Annulation, le fichier des états reste incomplet : l'appelant le jette.
bool EnregistrerPersonnage(const std::string& fichierJoueur, const std::string& fichierEtats);

// Charge "Joueur.kv" et "Etats.kv" du dossier (par défaut le dossier de travail) ; rend le
// texte de l'erreur, vide quand il n'y en a pas. Jamais à moitié : raté ou annulé, la mémoire est vidée.
std::string ChargerPersonnage();
std::string ChargerPersonnage(const std::string& dossier);

// Le fichier de caractère tel qu'il est lu : les champs d'un TPersonnage sans sa mémoire.
struct TEnteteJoueur {
    std::string Nom;
    double ID = 0;
    int32_t NbFormation = 0;
    int32_t NbRenforcement = 0;
    int32_t CE = 0;
    int32_t CA = 0;
    int32_t NbFormationInitiale = 0;
    int32_t NbRenforcementInitial = 0;
    TCaractere Caractere;
    std::vector<int32_t> Tailles; // entrées de chaque table, au plus 256
};
// Lecture stricte d'un fichier de caractère ; rien quand une ligne manque ou n'est pas un nombre.
std::optional<TEnteteJoueur> LireEnteteJoueur(std::string_view octets);
// Ajoute à la mémoire les enregistrements des états, tailles[i] pour la table i ; rend le texte
// de l'erreur, vide quand tout est lu. S'arrête quand EtatChargement n'est plus « en cours ».
std::string LireEtats(std::string_view octets, const std::vector<int32_t>& tailles);

// Le fichier de caractère du joueur chargé (Windows-1252, CR LF).
std::string TexteJoueur();
// L'ID comme l'écrivent les fichiers fournis : " 3.82297215554398E+0004".
std::string TexteID(double id);

struct TFicheJoueur {
    std::string Nom;
    int32_t NbFormation = 0;
    int32_t NbRenforcement = 0;
    int32_t NbFormationInitiale = 0;
    int32_t NbEtats = 0; // positions apprises
    TCaractere Caractere;
};
// Résumé d'un fichier de caractère ; une valeur manquante ou illisible prend sa valeur par défaut.
TFicheJoueur LireFicheJoueur(const std::string& fichier);
TFicheJoueur FicheJoueurDuTexte(std::string_view octets);
// Réécrit le nom et le caractère, en gardant compteurs et tailles ; faux sans rien changer
// quand le fichier est trop court.
bool ModifierFicheJoueur(const std::string& fichier, const std::string& nom, TCaractere caractere);

// Les lignes d'un fichier texte du jeu, en UTF-8 (Windows-1252 ou UTF-8 sur le disque).
std::vector<std::string> LignesTexte(std::string_view octets);
