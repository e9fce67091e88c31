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
#include "shell/valeurs.h"

// La page montrée et le drapeau des changements faits par le programme lui-même.
extern int32_t EcranEnCours;
extern int32_t ChangementInterne;
// MatchVirtuelEnCours (état du match) : levé au lancement d'un match contre un joueur virtuel,
// son chargement ne s'annule plus ; baissé par le menu après lui.

// Échap sur une page : la page où revenir, PageQuitter sur l'accueil, la page même ailleurs.
int32_t PageEchap(int32_t page);

// Noms des joueurs de la page des deux joueurs (PageDeuxJoueurs) : « Jouer » se montre quand
// les deux sont remplis, différents, et pas « Vous » contre « Moi » (les noms que le plateau
// donne à une personne et à l'ordinateur).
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

// Modes : ModeInfoChargement, ModeInfoEnregistrerPartie, ModeInfoMiseAJourJoueur,
// ModeInfoMemoireJoueur, ModeInfoMessage, ModeInfoSuppressionPartie (shell/valeurs.h).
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
// Titre d'un mode ; message : le texte du message (ModeInfoMessage) ; joueur : le nom du joueur
// virtuel (ModeInfoMemoireJoueur) ; partie : l'élément choisi dans la liste des parties
// (ModeInfoSuppressionPartie). "\n" sépare les lignes.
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
