#pragma once
// Les parties enregistrées : huit emplacements, un petit fichier INI chacun dans
// "Parties" (Alvane1.kv … Alvane8.kv). Un fichier manquant, illisible ou qui rate
// une vérification est un emplacement vide.
//
//   TFichierPartie f = LireFichierPartie(3);
//   if (f.FichierCorrect) ChargerPartie(3, f, controleur, fenetres);
//   EnregistrerPartie(5, "Revanche", controleur);
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/controleur.h"
#include "game/plateau.h"
#include "players/listes.h"

class TFichierIni;

constexpr int32_t NbEmplacements = 8;
constexpr size_t LongueurNomPartie = 15;
constexpr size_t LongueurListeCoups = 41;

inline const std::string NomPartieVide = "Sans Nom";
inline const std::string SectionPartie = "Partie";
inline const std::string SectionsCouleurs[3] = {"", "Jaune", "Rouge"};

struct TFichierPartie {
    std::string NomPartie;
    double ID = -1;   // identité du joueur virtuel (contre un joueur virtuel seulement)
    double Date = -1; // moment de l'enregistrement, jours depuis le 30/12/1899
    int32_t FichierCorrect = 0;
    int32_t TypeAffrontement = 0; // 1 l'ordinateur, 2 un joueur virtuel
    int32_t CouleurOrdinateur = 0;
    int32_t NbJoueursHumains = 0;
    int32_t Difficulte = 0;
    int32_t PremierJoueurPartie = 0;
    std::array<int32_t, 3> Device{};   // [1] jaune, [2] rouge
    std::array<int32_t, 3> NbPoints{}; // [1] jaune, [2] rouge
    std::array<std::string, 3> NomJoueur;
    TTableau Partie{};
    int32_t NoJoueurVirtuel = 0; // 1.., 0 quand aucun joueur de la liste n'a cet ID
    std::string PartieListe;
    int32_t JoueurAGauche = 0;
    int32_t EnReseau = 0;
};

// CheminParties() + "Alvane" + n + ".kv".
std::string CheminPartie(int32_t numero);

// Lit un emplacement 1..8 ; ne rate jamais : FichierCorrect dit si c'est une partie.
TFichierPartie LireFichierPartie(int32_t numero);
// La même lecture sur un INI déjà chargé, avec la liste où chercher le joueur virtuel.
TFichierPartie LireFichierPartie(const TFichierIni& ini, const std::vector<TJoueurVirtuel>& joueurs);

// Ce que l'enregistrement lit de la fenêtre du plateau et du menu.
struct TContexteEnregistrement {
    int32_t CouleurGauche = Jaune;
    int32_t CouleurDroite = Rouge;
    int32_t Difficulte = 2;
    double DateJoueurVirtuel = 0; // ID du joueur virtuel courant
    double Maintenant = 0;
};
TContexteEnregistrement ContexteEnregistrement(const TControleurPartie& fiche);

// Écrit le match en cours dans l'emplacement, sous ce nom ; faux quand le fichier n'a pas pu l'être.
bool EnregistrerPartie(int32_t numero, const std::string& nom, const TControleurPartie& fiche);
// Les écritures, dans leur ordre, sur un INI : les clés d'un enregistrement précédent restent.
void EcrirePartie(TFichierIni& ini, const std::string& nom, const TContexteEnregistrement& contexte);

// Les fenêtres que le chargement d'une partie fait agir.
class IFenetresPartie {
public:
    virtual ~IFenetresPartie() = default;
    virtual bool FicheVisible() const = 0;
    virtual void MontrerFiche() = 0;
    // Arrête les horloges du plateau et ferme sa fenêtre.
    virtual void FermerFiche() = 0;
    virtual void RafraichirFiche() = 0;
    // Le joueur virtuel courant est chargé par la fenêtre de chargement ; vrai sur un succès.
    virtual bool ChargerJoueurVirtuel() = 0;
    // Une partie en réseau attend d'être reprise ; le menu montre sa page réseau.
    virtual void DefinirReprise(const TFichierPartie& fichier) = 0;
};

// Dernier emplacement chargé : le navigateur s'y rouvre.
extern int32_t EmplacementChoisi;

// Applique une partie lue (FichierCorrect) au match ; faux quand rien n'a changé (fichier
// refusé, joueur virtuel non chargé) ou quand la partie attend une reprise en réseau.
bool ChargerPartie(int32_t numero, const TFichierPartie& fichier, TControleurPartie& fiche,
                   IFenetresPartie& fenetres);

// Date-heure locale en jours depuis le 30/12/1899 ; son texte au plus court (15 chiffres,
// virgule décimale).
double DateHeureActuelle();
std::string TexteDateHeure(double date);
