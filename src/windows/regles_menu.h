#pragma once
// Les règles des menus, sans fenêtre : où mène Échap, quelle page d'aide ouvre F1,
// quand « Jouer » se montre sur la page des deux joueurs, la partie décorative du
// menu, ce que montrent la fenêtre d'informations et le menu du jeu selon leur état.
// Les fenêtres Qt les appliquent ; les tests les vérifient sans écran.
//
//   int32_t page = PageEchap(EcranEnCours);   // PageQuitter : la fenêtre se ferme
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/partie.h"

// Pages du menu principal.
constexpr int32_t PageAccueil = 0;
constexpr int32_t PageModeJeu = 1;
constexpr int32_t PageDeuxJoueurs = 4;
constexpr int32_t PageReseau = 5;
constexpr int32_t PageClientLocal = 6;
constexpr int32_t PageVirtuel = 7;
constexpr int32_t PageOrdinateur = 8;
constexpr int32_t PageServeurLocal = 13;
constexpr int32_t PageServeurInternet = 14;
constexpr int32_t PageClientInternet = 15;

// Commandes (actions négatives des libellés et résultats des petites fenêtres).
constexpr int32_t CmdQuitter = -1;
constexpr int32_t CmdRetourMenu = -2;
constexpr int32_t CmdOuvrir = -3;
constexpr int32_t CmdReprendre = -4; // aussi « Chargement d'une partie » et « Annuler » du chargement
constexpr int32_t CmdChargement = -4;
constexpr int32_t CmdEnregistrer = -5;
constexpr int32_t CmdNouvellePartie = -6;
constexpr int32_t CmdOui = -8;
constexpr int32_t CmdOK = -9;
constexpr int32_t CmdFacile = -10;
constexpr int32_t CmdIntermediaire = -11;
constexpr int32_t CmdDifficile = -12;
constexpr int32_t CmdJouer = -13;
constexpr int32_t CmdNon = -14;
constexpr int32_t CmdAnnuler = -15;
constexpr int32_t CmdDeconnexion = -19;
constexpr int32_t CmdJoueursVirtuels = -20;
constexpr int32_t CmdLienWeb = -24;
// Résultat du chargement d'un joueur virtuel annulé ou raté.
constexpr int32_t ResultatChargementRate = 2;

// La page montrée et le drapeau des changements faits par le programme lui-même.
extern int32_t EcranEnCours;
extern int32_t ChangementInterne;
// MatchVirtuelEnCours (état du match) : levé au lancement d'un match contre un joueur virtuel,
// son chargement ne s'annule plus ; baissé par le menu après lui.

// Échap sur une page : la page où revenir, PageQuitter sur l'accueil, la page même ailleurs.
constexpr int32_t PageQuitter = -1;
int32_t PageEchap(int32_t page);

// Noms des joueurs de la page 4 : « Jouer » se montre quand les deux sont remplis, différents,
// et pas « Vous » contre « Moi » (les noms que le plateau donne à une personne et à l'ordinateur).
bool JouerDeuxJoueursPermis(const std::string& premier, const std::string& second);
// Texte que le champ doit prendre pendant la frappe, rien quand il est déjà propre : le nom
// nettoyé, avec l'espace final que la personne vient de taper entre deux mots.
// Le nom retenu pour le match est NettoyerNom du texte du champ.
std::optional<std::string> NomCorrige(const std::string& texte);

// Périphérique suivant d'une image de périphérique : souris 0 → clavier 2 → manette 4 → souris.
int32_t ImageDeviceSuivante(int32_t image);
// Périphérique du jeu (1 souris, 2 clavier, 3 manette) d'une image 0, 2, 4.
constexpr int32_t DeviceDeImage(int32_t image) {
    return image / 2 + 1;
}

// Pion de la partie décorative du menu, dans l'ordre où il est posé.
struct TPionIntro {
    int32_t Colonne = 0;
    int32_t Ligne = 0;
    int32_t Couleur = 0;
};
// Une partie au hasard (générateur du processus) jusqu'au premier alignement de quatre ou
// jusqu'au plateau plein.
std::vector<TPionIntro> PartieIntro();
// Place d'un pion de la partie décorative sur l'image du plateau.
constexpr int32_t XPionIntro(int32_t colonne) {
    return 68 * colonne - 42;
}
constexpr int32_t YPionIntro(int32_t ligne) {
    return 458 - 74 * ligne;
}

// Haut de la fenêtre principale centrée dans la zone de travail, jamais au-dessus d'elle.
int32_t HautFenetreCentree(int32_t hautZone, int32_t hauteurZone, int32_t hauteurFenetre);

// ---- Fenêtre d'informations ----

// Modes : 1 chargement, 2 « Enregistrer la partie ? », 3 mise à jour du joueur, 4 sa mémoire,
// 5 message, 6 suppression d'une partie enregistrée.
struct TLibelleMode {
    int32_t Action = 0; // la commande du libellé
    int32_t X = 0;      // sa place dans ce mode
};
struct TModeInformations {
    int32_t HautTitre = 0;
    bool Animation = false;
    std::vector<TLibelleMode> Libelles;
    std::optional<int32_t> ResultatEchap; // rien : Échap n'a pas d'effet propre à ce mode
};
// matchVirtuel : un match contre un joueur virtuel est en cours (le chargement ne s'annule pas).
TModeInformations ModeInformations(int32_t mode, bool matchVirtuel);
// Titre d'un mode ; message : le texte du mode 5 ; joueur : le nom du joueur virtuel (mode 4) ;
// partie : l'élément choisi dans la liste des parties (mode 6). "\n" sépare les lignes.
std::string TitreInformations(int32_t mode, const std::string& message, const std::string& joueur,
                              const std::string& partie);
inline const std::string TitreChargement = "Chargement en cours...";
inline const std::string TitreEnregistrerPartie = "Enregistrer la partie ?";
inline const std::string TitreMiseAJour = "Mise à jour du joueur...";

// L'animation d'attente : neuf images, deux tours complets au moins avant la fin d'un chargement réussi.
constexpr int32_t NbImagesPatienter = 9;
constexpr std::array<int32_t, NbImagesPatienter> DelaisPatienter = {500, 500, 500, 500, 500,
                                                                    500, 500, 500, 1500};
constexpr int32_t ToursMinimum = 2;
// Ce que décide un changement d'image pendant un chargement.
struct TDecisionImage {
    bool Arreter = false;
    int32_t Tours = 0; // tours complets après ce changement
};
TDecisionImage ImageChangee(int32_t nouvelleImage, int32_t nbImages, int32_t tours, int32_t etatChargement);

// ---- Menu du jeu ----

struct TLibelleParchemin {
    int32_t Action = 0;
    bool Visible = false;
    int32_t Haut = 0;
};
// Les sept libellés du menu du jeu, dans l'ordre de la table, selon la fin de manche et le réseau.
std::array<TLibelleParchemin, 7> LibellesParchemin(bool finDeManche, bool reseau);
