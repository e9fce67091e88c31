#pragma once
// Les libellés des menus : la table de tous les mots cliquables ou non des fenêtres du
// programme (menu principal, menu parchemin, parties enregistrées, fenêtre
// d'informations), et ce qui se calcule sans écran pour en faire des images : le texte
// final, le décalage et la couleur de l'ombre, la place d'un libellé centré.
//
//   for (int32_t n = PlageLibelles(TProprietaireLibelle::MenuGeneral).Premier; …)
//       CreerLibelle(ListeLibelles[n - 1], fenetre);   // voir libelles_qt.h
#include <array>
#include <cstdint>
#include <string>

#include "shell/valeurs.h"

// Style ajouté à celui de la police de la fenêtre (ensemble de drapeaux).
using TStyleLibelle = uint8_t;
constexpr TStyleLibelle StyleAucun = 0;
constexpr TStyleLibelle StyleGras = 1;
constexpr TStyleLibelle StyleItalique = 2;
constexpr TStyleLibelle StyleSouligne = 4;
constexpr TStyleLibelle StyleBarre = 8;

// Une ligne de la table. Couleurs en 0xRRGGBB : normale, survolée, enfoncée (un libellé
// non cliquable n'utilise que la première, répétée dans les deux autres).
struct TListeLabel {
    const char* Nom;
    int32_t Page;
    int32_t Taille; // en points
    std::array<uint32_t, 3> Couleur;
    int32_t Hz; // gauche, ou CentreFenetre, ou CentreMenu
    int32_t Vt;
    bool Clic;
    int32_t ActionPage; // page ≥ 0 ou commande < 0 ; 0 pour un libellé non cliquable
    TStyleLibelle Style;
    const char* Role;
};

constexpr int32_t NombreLibelles = 115;
// ListeLibelles[n − 1] est la ligne numéro n.
extern const std::array<TListeLabel, NombreLibelles> ListeLibelles;

// Valeurs particulières de Hz.
constexpr int32_t CentreFenetre = -1; // centré dans la fenêtre propriétaire
constexpr int32_t CentreMenu = -2;    // centré sur x = AbscisseCentreMenu du menu principal
constexpr int32_t AbscisseCentreMenu = 790;

// Les pages (colonne Page, action ≥ 0) et les commandes (action < 0) sont nommées dans
// shell/valeurs.h ; la table les garde en chiffres, une ligne par libellé.

// Le site de l'auteur : le texte de la ligne 1 et l'adresse qu'ouvre sa commande.
inline constexpr const char* AdresseAuteurAffichee = "www.brenmar.fr";
inline constexpr const char* AdresseSiteAuteur = "https://www.brenmar.fr/alvane/";

// Les rôles : mots par lesquels les pages du réseau montrent et cachent des groupes.
namespace Roles {
inline constexpr const char* AvecVirtuel = "AVECVIRTUEL";
inline constexpr const char* SansVirtuel = "SANSVIRTUEL";
inline constexpr const char* Lancer = "LANCER";
inline constexpr const char* Stopper = "STOPPER";
inline constexpr const char* Jouer = "JOUER";
inline constexpr const char* JouerGris = "JOUERGRIS";
inline constexpr const char* Precedent = "PRECEDENT";
inline constexpr const char* Contacter = "CONTACTER";
inline constexpr const char* Grise = "GRISE";
inline constexpr const char* Adresse = "ADRESSE";
inline constexpr const char* Info = "INFO";
inline constexpr const char* Code = "CODE";
inline constexpr const char* Serveur = "SERVEUR";
inline constexpr const char* Liste = "LISTE";
inline constexpr const char* Attente = "ATTENTE";
inline constexpr const char* Patienter = "PATIENTER";
inline constexpr const char* Connecte = "CONNECTE";
inline constexpr const char* Pions = "PIONS";
} // namespace Roles

// Les commandes qui ne font pas entendre « CLIC » à la pression : le curseur de
// difficulté (CmdFacile, CmdIntermediaire, CmdDifficile, déplacé dès la pression) et
// CmdQuitter (qui a son propre son).

// Les fenêtres qui portent des libellés, et les lignes que chacune crée, dans l'ordre.
enum class TProprietaireLibelle { MenuGeneral, MenuParchemin, Ouverture, Informations };
TProprietaireLibelle ProprietaireLibelle(int32_t page);
struct TPlageLibelles {
    int32_t Premier; // numéros de lignes, bornes comprises
    int32_t Dernier;
};
TPlageLibelles PlageLibelles(TProprietaireLibelle proprietaire);
// Numéro de la ligne cliquable de la page qui porte cette action (« Sauver » du navigateur :
// LigneCommande(PageOuverture, ResultatOuvertureSauver)) ; 0 quand aucune ne la porte.
int32_t LigneCommande(int32_t page, int32_t action);

// Ce que le texte d'un libellé emprunte au programme.
struct TInfosProgramme {
    int32_t Port = 4881;
    bool VersionLisible = false;
    int32_t VersionMajeure = 0;
    int32_t VersionMineure = 0;
    int32_t Mois = 1; // 1..12, date du fichier du programme
    int32_t Annee = 2000;
};

inline constexpr std::array<const char*, 12> NomsMois = {"janvier",   "février", "mars",     "avril",
                                                         "mai",       "juin",    "juillet",  "août",
                                                         "septembre", "octobre", "novembre", "décembre"};

// Texte final : port à la place du premier "%s", "Version x.y", la date du programme,
// un blanc de chaque côté sauf pour les libellés soulignés.
std::string TexteLibelle(const TListeLabel& ligne, const TInfosProgramme& infos);
// Décalage de l'ombre en pixels : 1 jusqu'à 11 points, 2 jusqu'à 29, 3 au-delà.
int32_t DecalageOmbre(int32_t taille);
// Couleur de l'ombre : chaque composante baissée de 100, au moins 0.
uint32_t CouleurOmbre(uint32_t couleur);
// Nombre d'images du libellé : 3 quand il est cliquable, sinon 1.
inline int32_t NombreImages(const TListeLabel& ligne) {
    return ligne.Clic ? 3 : 1;
}
// Gauche de l'image selon Hz (moitiés entières).
int32_t GaucheLibelle(int32_t hz, int32_t largeurFenetre, int32_t largeurImage);
