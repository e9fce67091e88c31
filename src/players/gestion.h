#pragma once
// Ce que font les fenêtres de gestion et de création des joueurs virtuels, sans écran :
// la validité d'un nom, les libellés des curseurs, le caractère tiré des curseurs, et les
// longues opérations (création, entraînement, retour au niveau de base, modification,
// suppression) sur les fichiers de travail du dossier "Temporaire" et l'archive du joueur.
// Les fenêtres Qt ne font que lire les contrôles, appeler ces fonctions et montrer le résultat.
//
//   if (NomJoueurValide(nom)) ...
//   TResultatOperation r = ExecuterOperation(archive, rang.NomFichier, TModeOperation::Entrainement, 1000);
//   statut = StatutOperation(r, "1 000");
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "opponents/personnage.h"
#include "players/archive.h"
#include "players/joueur.h"

// ---- Textes des fenêtres ----

inline const std::string TitreGestion = "Gestion des joueurs virtuels";
inline const std::string TitreCreation = "Création d'un joueur virtuel";
inline const std::string TitreChoixVisage = "Choix d'un visage";
inline const std::string TexteAucunJoueur = "Aucun joueur virtuel";
inline const std::string TexteLectureMemoire = "Lecture de la mémoire...";
inline const std::string TexteEntrainementAnnule = "Entraînement annulé.";
inline const std::string TexteEnregistrementAnnule = "Enregistrement annulé.";
inline const std::string TexteNiveauBaseRetabli = "Niveau de base rétabli.";
inline const std::string TexteMemoireIllisible = "Impossible de lire la mémoire de ce joueur virtuel.";
// Une création qui n'a pas pu écrire l'archive du joueur : la fenêtre reste ouverte.
inline const std::string TexteCreationImpossible =
    "Impossible d'enregistrer ce joueur virtuel dans le dossier « Joueurs ».";
// Un nom déjà pris par un autre joueur : son archive serait remplacée.
inline const std::string QuestionRemplacerJoueur =
    "Un autre joueur virtuel porte déjà ce nom : il sera remplacé et tout ce qu'il a appris sera "
    "perdu.\r\nContinuer ?";
inline const std::string QuestionValiderModifications = "Valider les modifications pour le joueur en cours ?";
inline const std::string QuestionSupprimerJoueur = "Souhaitez-vous réellement supprimer le joueur en cours ?";
inline const std::string QuestionNiveauBase =
    "Ramener ce joueur virtuel à son niveau de création ?\r\nTout ce qu'il a appris depuis "
    "(entraînements et parties jouées) sera oublié.";
// Bulles d'aide des contrôles.
inline const std::string BulleModele = "Point de départ du caractère ; les curseurs permettent de l'ajuster.";
inline const std::string BulleNiveauCreation =
    "Niveau que le joueur peut atteindre : il démarre 3 niveaux\r\nplus bas "
    "et progresse en jouant (surtout contre vous).";
inline const std::string BulleNiveauGestion =
    "Niveau que le joueur peut atteindre : il démarre plus bas\r\net "
    "progresse en jouant (surtout contre vous).";
inline const std::string BulleConcentration = "Faible : il lui arrive de ne pas voir une menace ou un coup "
                                              "gagnant,\r\nsurtout en diagonale et en fin de partie.";
inline const std::string BulleStyle =
    "À gauche : prudent, pense d'abord à se défendre.\r\nÀ droite : attaquant, "
    "cherche à construire ses alignements.";
inline const std::string BulleFantaisie = "Élevée : il choisit volontiers un autre bon coup que le meilleur.";
inline const std::string BulleNbParties =
    "Parties jouées contre lui-même pour se faire une première expérience.";
inline const std::string BulleRenforcement = "Dernières parties jouées contre l'ordinateur.";
inline const std::string BulleChoixParties = "Parties simulées contre lui-même, les dernières contre "
                                             "l'ordinateur\r\n(même proportion qu'à sa création).";
inline const std::string BulleEntrainer = "Le joueur virtuel joue les parties choisies et progresse.";
inline const std::string BulleNiveauBase = "Oublie tout ce que le joueur a appris depuis sa création\r\n"
                                           "(entraînements et parties) et le ramène à son niveau de départ.";
// Les nombres de parties d'entraînement proposés, dans l'ordre de la liste ; "1 000" d'abord choisi.
inline const std::string ChoixPartiesEntrainement[] = {"100", "500", "1 000", "2 000", "5 000", "10 000"};
constexpr int32_t ChoixPartiesParDefaut = 2;

// Bornes des curseurs de la création : parties de création et de renforcement.
constexpr int32_t PartiesCreationMinimum = 500;
constexpr int32_t PartiesCreationMaximum = 30000;
constexpr int32_t PartiesCreationParDefaut = 3000;
constexpr int32_t PasPartiesCreation = 500;
constexpr int32_t RenforcementMaximum = 1000;
constexpr int32_t RenforcementParDefaut = 1000;
constexpr int32_t PasRenforcement = 50;
constexpr int32_t ModeleCreationParDefaut = 1; // "Distrait"
// Taux d'apprentissage et coups au hasard d'un joueur créé.
constexpr int32_t CECreation = 5;
constexpr int32_t CACreation = 5;

// ---- Noms ----

// Non vide, pas « MOI » (toutes casses), sans « / » ni caractère qu'un système de fichiers
// courant refuse, et tel que CheminJoueurs() + nom + ".kv" existe ou puisse être créé.
bool NomJoueurValide(const std::string& nom);
// Chemin de l'archive d'un joueur de ce nom.
std::string CheminArchiveJoueur(const std::string& nom);
// Vrai quand l'archive de ce nom existe et n'est pas celle de cheminActuel (vide : aucune) :
// la création ou le renommage la remplacerait.
bool NomDejaPris(const std::string& nom, const std::string& cheminActuel = {});

// ---- Curseurs et libellés ----

// Maximum du curseur de renforcement : min(n div 2, 1 000).
int32_t MaximumRenforcement(int32_t nbParties);
// Le nombre d'un élément de la liste des parties, espaces retirés ; 1 000 quand ce n'en est pas un.
int32_t PartiesChoisies(const std::string& element);
// Caractère de la fenêtre de création : départ trois niveaux sous le plafond (au moins 1),
// aucune partie contre une personne, normalisé.
TCaractere CaractereCreation(int32_t plafond, int32_t concentration, int32_t style, int32_t fantaisie,
                             bool feminin);
// Caractère édité : celui du fichier (départ et parties contre une personne gardés) avec les curseurs.
TCaractere CaractereEdite(const TCaractere& fichier, int32_t plafond, int32_t concentration, int32_t style,
                          int32_t fantaisie, bool feminin);

std::string LibelleNiveauMaximal(int32_t plafond);
std::string LibelleNiveauMaximal(int32_t plafond, int32_t depart);
std::string LibelleConcentration(int32_t concentration);
std::string LibelleCurseurStyle(int32_t style);
std::string LibelleFantaisie(int32_t fantaisie);
std::string LibelleNiveauActuel(int32_t niveau);
std::string LibellePartiesJouees(int32_t nbFormation, int32_t nbPartiesHumains);
std::string LibellePositionsRetenues(int32_t nbEtats);
std::string LibelleNumeroJoueur(int32_t numero);
std::string LibellePartiesCreation(int32_t nbParties);
std::string LibelleRenforcement(int32_t nbRenforcement);
// Niveau actuel d'un joueur affiché avec les curseurs tels qu'ils sont.
int32_t NiveauAffiche(const TFicheJoueur& fiche, const TCaractere& caractere);

// Un visage : 145 × 180 pixels.
constexpr int32_t LargeurVisage = 145;
constexpr int32_t HauteurVisage = 180;
struct TTailleImage {
    int32_t Largeur = 0;
    int32_t Hauteur = 0;
    bool operator==(const TTailleImage&) const = default;
};
// Taille d'une image choisie pour visage : réduite (arrondie) pour tenir dans 145 × 180,
// jamais agrandie, jamais moins d'un pixel de côté.
TTailleImage TailleVisagePersonnalise(int32_t largeur, int32_t hauteur);

// Joueur voisin (pas −1 ou +1) en passant du premier au dernier et inversement ; 1..nombre.
int32_t JoueurVoisin(int32_t courant, int32_t pas, int32_t nombre);

// ---- Longues opérations ----

// Le joueur affiché : "Joueur.kv" et "Visage.bmp" extraits de son archive (étiquette 2) dans
// le dossier de travail, puis le résumé lu ; rien quand l'archive est illisible.
std::optional<TFicheJoueur> LireJoueurAffiche(TBackupFile& archive, const std::string& cheminArchive);

// Stocke les modifications : "Joueur.kv" de travail réécrit (nom, caractère), le visage
// écrit (octets BMP, rien quand vide), "Etats.kv" extrait de l'archive (étiquette 3), puis
// l'archive refaite sous le nouveau nom. L'ancienne n'est supprimée qu'une fois la nouvelle
// écrite : un échec laisse le joueur tel qu'il était. Rend le chemin de l'archive, ou rien.
std::optional<std::string> ValiderJoueur(TBackupFile& archive, const std::string& cheminArchive,
                                         const std::string& nom, const TCaractere& caractere,
                                         const std::string& visageBmp);

// Supprime l'archive du joueur et les copies de travail ; faux quand l'archive reste.
bool SupprimerJoueur(const std::string& cheminArchive);

enum class TModeOperation { Entrainement, NiveauBase };
enum class TIssueOperation { Reussie, MemoireIllisible, Annulee, EnregistrementAnnule };
struct TResultatOperation {
    TIssueOperation Issue = TIssueOperation::Annulee;
    int32_t NbParties = 0;      // parties jouées (ou à jouer)
    int32_t NbRenforcement = 0; // dont contre l'ordinateur
    int32_t Niveau = 0;         // niveau actuel après l'opération réussie
};
// Entraîne (nbParties parties, la part de renforcement de la création) ou ramène au niveau
// de base le joueur de l'archive : tout est extrait (étiquette 0) dans le dossier de travail,
// chargé, joué, enregistré, puis l'archive refaite. Annulation arrête tout sans toucher
// l'archive. À la fin la mémoire est vidée et "Etats.kv" de travail supprimé.
// debutParties, s'il est donné, apprend juste avant les parties combien elles seront.
TResultatOperation
ExecuterOperation(TBackupFile& archive, const std::string& cheminArchive, TModeOperation mode,
                  int32_t nbParties,
                  const std::function<void(int32_t nbParties, int32_t nbRenforcement)>& debutParties = {});
// Le texte d'état après l'opération ; element est l'élément choisi dans la liste des parties.
std::string StatutOperation(const TResultatOperation& resultat, TModeOperation mode,
                            const std::string& element);

enum class TIssueCreation { Creee, Annulee, Echec };
// Crée et forme un joueur (création avec CE et CA de création, Assimiler(n, r)), puis écrit
// son archive CheminArchiveJoueur(nom) depuis les trois fichiers de travail. Annulé, rien n'est
// écrit ; un échec d'écriture laisse l'archive d'un joueur du même nom intacte.
TIssueCreation CreerJoueur(TBackupFile& archive, const std::string& nom, double id,
                           const TCaractere& caractere, int32_t nbParties, int32_t nbRenforcement,
                           const std::string& visageBmp);

// ---- Temps restant ----

// Estime le temps restant d'un entraînement : les dernières parties, contre l'ordinateur, sont
// bien plus lentes que les autres ; tant qu'aucune n'est jouée, leur durée est tirée de celle
// des parties contre lui-même par un rapport mesuré.
class TEstimationTemps {
public:
    // Parties contre l'ordinateur : environ ce multiple d'une partie contre lui-même, tant
    // qu'aucune n'a été mesurée.
    static constexpr double RapportRenforcement = 14.0;
    // Le rapport mesuré au dernier renforcement : chaque sorte de partie pèse son propre coût
    // dans les estimations suivantes (il dépend de la machine et de l'interface).
    static inline double RapportMesure = RapportRenforcement;
    // Parties de renforcement à mesurer avant d'en tirer le rapport.
    static constexpr int32_t PartiesPourRapport = 10;

    void Commencer(int32_t nbParties, int32_t nbRenforcement);
    // fait parties finies au bout de ecoule secondes ; rien tant que l'estimation n'a pas de sens.
    std::optional<double> Restant(int32_t fait, double ecoule);

private:
    int32_t FParties = 0;
    int32_t FRenforcement = 0;
    double FDebutRenforcement = -1; // secondes écoulées quand la première partie de renforcement a commencé
    double FDureeSimple = 0;        // durée moyenne d'une partie contre lui-même
};
// "encore 2 min 05 s", "encore 12 s", "moins d'une seconde".
std::string TexteTempsRestant(double secondes);
