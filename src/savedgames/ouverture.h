#pragma once
// Ce que montre le navigateur des parties enregistrées, sans fenêtre : l'élément de la
// liste et les cinq lignes de description de chaque emplacement, la date en toutes
// lettres, les commandes permises selon la partie choisie ou le nom tapé, la place des
// petits pions de l'aperçu. La fenêtre TOuverture l'applique ; les tests le vérifient
// sans écran.
//
//   TListeParties parties;
//   parties.Lire([](int32_t n) { return LireFichierPartie(n); });
//   bool jouer = PartieChargeable(parties.Fichier(3));
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "savedgames/fichier_partie.h"
#include "shell/valeurs.h"

// Mode du navigateur (réglé avant de le montrer) et ses résultats : ModeOuverture… et
// ResultatOuverture… de shell/valeurs.h.

inline const std::string TitreOuvertureSauver = "Sauvegarde d'une partie";
inline const std::string TitreOuvertureCharger = "Chargement d'une partie";
inline const std::string LegendeNomPartie = "Nom :";
inline const std::string ModeReseauPartie = "Partie en réseau (à reprendre à deux)";
inline const std::string ModeDeuxJoueurs = "Deux joueurs";
inline const std::string ModeOrdinateur = "Seul contre l'ordinateur - Niveau ";
inline const std::string ModeVirtuel = "Seul contre un joueur virtuel (";
inline const std::string ModeVirtuelAbsent = "Seul contre un joueur virtuel absent (";
inline const std::string NomMachine = "Moi";
inline const std::string NomPersonne = "Vous";
inline const std::string SonTouche = "TOUCHE";
inline const std::string SonPoubelle = "POUBELLE";
inline const std::string AideSauver = "enregistrer.htm";
inline const std::string AideCharger = "ouvrir.htm";
// Un enregistrement raté n'efface rien, mais le joueur doit le savoir.
inline const std::string MessageSauvegardeRatee = "La partie n'a pas pu être enregistrée.";

inline constexpr std::array<const char*, 7> NomsJours = {"lundi",    "mardi",  "mercredi", "jeudi",
                                                         "vendredi", "samedi", "dimanche"};

// « Mardi 9 décembre 2025 à 14h05 » d'une date-heure en jours depuis le 30/12/1899 (≥ 0).
std::string TexteDatePartie(double date);
// Troisième ligne : le mode de la partie.
std::string LigneModePartie(const TFichierPartie& f);
// Nom affiché sur la ligne des points d'une couleur : les joueurs à deux, « Moi » pour
// l'ordinateur, le joueur virtuel pour lui, « Vous » pour la personne seule.
std::string NomScore(const TFichierPartie& f, int32_t couleur);
// « 2 points (Anne) » ; « point » au singulier pour 0 et 1.
std::string LignePoints(int32_t points, const std::string& nom);
// Les lignes de la description : une ligne vide, puis pour une partie valide la date, le
// mode et les deux lignes de points (jaune, rouge).
std::vector<std::string> DescriptionPartie(const TFichierPartie& f);
// Texte de la liste : le nom de la partie, ou « Sans Nom » pour un emplacement vide.
std::string ElementPartie(const TFichierPartie& f);

// « Jouer » : l'emplacement tient une partie, et pas contre un joueur virtuel disparu.
bool PartieChargeable(const TFichierPartie& f);
// « Sauver » : le nom tapé n'est ni vide ni « Sans Nom ».
bool SauvegardePermise(const std::string& nomTape);
// La bulle de la liste sert pour un emplacement qui a une description (au moins 2 lignes) ;
// la carte, pour une partie (plus de 3 lignes).
inline bool BulleListe(size_t nbLignes) {
    return nbLignes >= 2;
}
inline bool ModeCarte(size_t nbLignes) {
    return nbLignes > 3;
}
// Ligne du mode en rouge sur la carte.
bool LigneAbsent(const std::string& ligne);

// Élément (1..) sous le pointeur, à l'ordonnée y de la liste : les lignes font 17 pixels.
constexpr int32_t HauteurElementListe = 17;
constexpr int32_t ElementSousPointeur(int32_t y) {
    return y / HauteurElementListe + 1;
}

// Coin haut gauche d'un petit pion dans l'aperçu.
constexpr int32_t XPetitPion(int32_t colonne) {
    return colonne * 27 - 15;
}
constexpr int32_t YPetitPion(int32_t ligne) {
    return 181 - ligne * 29;
}

// Le nom tapé, tel que le champ doit le montrer pendant la frappe ; rien quand il l'est
// déjà. C'est le nom nettoyé, mais un espace final est gardé tant qu'il peut être suivi
// d'un mot : sans lui, on ne pourrait pas taper « Ma revanche » lettre à lettre.
std::optional<std::string> NomPartiePendantFrappe(const std::string& texte);
// Le nom enregistré : le nom nettoyé, sans espace final.
std::string NomPartieFinal(const std::string& texte);

// Les huit emplacements lus : le fichier, l'élément de la liste, la description et le plateau
// de l'aperçu. Un emplacement vide a un plateau vide : une partie supprimée ou abîmée
// pendant que le programme tourne ne laisse pas ses pions dans l'aperçu.
class TListeParties {
public:
    void Lire(const std::function<TFichierPartie(int32_t numero)>& lire);
    // numero 1..8 ; hors bornes, un emplacement vide.
    const TFichierPartie& Fichier(int32_t numero) const;
    const std::vector<std::string>& Description(int32_t numero) const;
    const std::string& Element(int32_t numero) const;
    const TTableau& Apercu(int32_t numero) const { return Fichier(numero).Partie; }
    std::vector<std::string> Elements() const;

private:
    std::array<TFichierPartie, NbEmplacements + 1> FFichiers{};
    std::array<std::vector<std::string>, NbEmplacements + 1> FDescriptions{};
    std::array<std::string, NbEmplacements + 1> FElements{};
};
