#pragma once
// Les nombres qui se disent entre les fenêtres : pages du menu principal, commandes des
// libellés, modes des petites fenêtres et ce qu'elles rendent, états des pages réseau.
// Ils sont écrits en chiffres dans la table des libellés (windows/libelles.cpp) et passent
// par le menu, le menu du jeu, le navigateur des parties, la gestion du réseau et l'aide :
// chacun a ici son seul nom, et le code, les tests et les outils n'écrivent que ce nom.
//
// Pourquoi dans shell/ : ce dossier est du noyau (sans Qt) et tous les autres l'incluent
// déjà pour leurs outils communs ; game/, savedgames/ et network/ s'en servent sans
// dépendre des fenêtres.
//
//   if (EcranEnCours == PageDeuxJoueurs) ...;
//   if (informations.Montrer(ModeInfoSuppressionPartie) == CmdOui) ...;
#include <cstdint>

// ---- Pages du menu principal ----
// La colonne Page de la table des libellés (la page qui porte le libellé), l'action
// positive d'un libellé (la page où il mène) et EcranEnCours, la page montrée.
constexpr int32_t PageAccueil = 0;           // titre, « Nouvelle partie », « Quitter »
constexpr int32_t PageModeJeu = 1;           // « Mode de jeu » : ordinateur, virtuel, deux joueurs, réseau
constexpr int32_t PageDeuxJoueurs = 4;       // « Nom des joueurs »
constexpr int32_t PageReseau = 5;            // « Mode réseau » : réseau local ou Internet
constexpr int32_t PageRejointLocale = 6;     // « Client réseau » : rejoindre une partie du réseau local
constexpr int32_t PageVirtuel = 7;           // « Choix de l'adversaire » : les joueurs virtuels
constexpr int32_t PageOrdinateur = 8;        // « Niveau de jeu » contre l'ordinateur
constexpr int32_t PageCreationLocale = 13;   // « Serveur réseau » : créer une partie du réseau local
constexpr int32_t PageCreationInternet = 14; // « Partie sur Internet », créer une partie
constexpr int32_t PageRejointInternet = 15;  // « Partie sur Internet », rejoindre une partie

// Pages de la table qui ne sont pas des pages du menu principal mais d'autres fenêtres.
constexpr int32_t PageParchemin = 10;    // le menu du jeu, sur le plateau
constexpr int32_t PageOuverture = 11;    // le navigateur des parties enregistrées
constexpr int32_t PageInformations = 12; // la fenêtre d'informations

// Échap sur la page d'accueil : pas de page où revenir, la fenêtre se ferme.
constexpr int32_t PageQuitter = -1;

// ---- Commandes ----
// Les actions négatives des libellés (colonne ActionPage de la table), que les fenêtres
// exécutent ou rendent en se fermant. Les numéros absents (−7, −16) ne sont portés par
// aucun libellé.
// Menu du jeu, accueil et petites fenêtres.
constexpr int32_t CmdQuitter = -1;    // « Quitter » de l'accueil et du menu du jeu
constexpr int32_t CmdRetourMenu = -2; // « Retour au menu »
constexpr int32_t CmdOuvrir = -3;     // « Ouvrir » du menu du jeu
// « Reprendre » du menu du jeu, « Annuler » du navigateur et du chargement d'un joueur virtuel ;
// « Chargement d'une partie » de l'accueil porte la même action sous son propre nom.
constexpr int32_t CmdReprendre = -4;
constexpr int32_t CmdChargement = -4;
// « Enregistrer » du menu du jeu, « Sauver » du navigateur, « Lancer le serveur ».
constexpr int32_t CmdEnregistrer = -5;
constexpr int32_t CmdNouvellePartie = -6; // « Nouvelle partie » du menu du jeu
constexpr int32_t CmdOui = -8;
constexpr int32_t CmdOK = -9;
constexpr int32_t CmdFacile = -10; // les trois niveaux contre l'ordinateur
constexpr int32_t CmdIntermediaire = -11;
constexpr int32_t CmdDifficile = -12;
constexpr int32_t CmdJouer = -13; // « Jouer » des pages et du navigateur
constexpr int32_t CmdNon = -14;
constexpr int32_t CmdAnnuler = -15;         // « Annuler » des questions de la fenêtre d'informations
constexpr int32_t CmdDeconnexion = -19;     // « Déconnexion » du menu du jeu
constexpr int32_t CmdJoueursVirtuels = -20; // « Joueurs virtuels » de l'accueil
constexpr int32_t CmdLienWeb = -24;         // l'adresse du site de l'auteur, sur l'accueil
constexpr int32_t CmdAnnulerCoup = -26;     // « Annuler le coup » du menu du jeu
constexpr int32_t CmdStatistiques = -27;    // « Statistiques » de l'accueil
// Pages réseau.
constexpr int32_t CmdStopperServeur = -17;          // « Stopper le serveur » (réseau local)
constexpr int32_t CmdContacterServeur = -18;        // « Contacter le serveur » (réseau local)
constexpr int32_t CmdCreerPartieInternet = -21;     // « Créer la partie »
constexpr int32_t CmdAnnulerPartieInternet = -22;   // « Annuler la partie »
constexpr int32_t CmdRejoindrePartieInternet = -23; // « Rejoindre la partie »
constexpr int32_t CmdScriptRelais = -25;            // « Générer le script PHP du relais »
// « Lancer le serveur » porte l'action de « Enregistrer » : la page réseau la lit comme la sienne.
constexpr int32_t CmdLancerServeur = CmdEnregistrer;

// ---- Fenêtre d'informations : ses modes (TInformations::Montrer) ----
// Elle rend la commande du libellé cliqué (CmdOui, CmdNon, CmdOK, CmdAnnuler, CmdReprendre),
// ou, pour le chargement, CmdJouer quand il a réussi et ResultatChargementRate sinon.
constexpr int32_t ModeInfoChargement = 1;        // « Chargement en cours... » d'un joueur virtuel
constexpr int32_t ModeInfoEnregistrerPartie = 2; // « Enregistrer la partie ? »
constexpr int32_t ModeInfoMiseAJourJoueur = 3;   // « Mise à jour du joueur... »
constexpr int32_t ModeInfoMemoireJoueur = 4;     // « Sauvegarder la mémoire du joueur … ? »
constexpr int32_t ModeInfoMessage = 5;           // un message et « OK »
constexpr int32_t ModeInfoSuppressionPartie = 6; // « Supprimer la partie … ? »
constexpr int32_t ResultatChargementRate = 2;    // chargement d'un joueur virtuel annulé ou raté

// ---- Navigateur des parties enregistrées : son mode et ce qu'il rend ----
// Le mode est la commande du menu du jeu qui l'ouvre ; le résultat, l'action du libellé cliqué.
constexpr int32_t ModeOuvertureCharger = CmdOuvrir;
constexpr int32_t ModeOuvertureSauver = CmdEnregistrer;
constexpr int32_t ResultatOuvertureCharger = CmdJouer;      // « Jouer »
constexpr int32_t ResultatOuvertureSauver = CmdEnregistrer; // « Sauver »
constexpr int32_t ResultatOuvertureAnnuler = CmdReprendre;  // « Annuler » ou Échap

// ---- États d'une page réseau (ce que la page montre) ----
constexpr int32_t EtatHoteRepos = 1;       // l'hôte n'a rien lancé
constexpr int32_t EtatHoteAttente = 2;     // l'hôte attend un invité
constexpr int32_t EtatHoteSalue = 3;       // l'invité est là
constexpr int32_t EtatInviteRepos = 4;     // l'invité tape l'adresse ou le code
constexpr int32_t EtatInviteConnexion = 5; // l'invité attend la réponse de l'hôte
constexpr int32_t EtatInviteSalue = 6;     // l'hôte a répondu
