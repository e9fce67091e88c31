#pragma once
// Les réglages de l'utilisateur, lus une fois au démarrage dans "Alvane.ini"
// et réécrits en entier aux quelques moments où ils changent.
//
//   Parametres = ParametresFichierIni(CheminIni(), datesJoueurs, policeInstallee);
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "network/adresse_relais.h"
#include "opponents/solveur.h"

// Police calligraphique libre portée par le programme.
inline const std::string PoliceParDefaut = "TeX Gyre Chorus";
constexpr int32_t PortParDefaut = 4881;
// Mémoire des tables du solveur exact (conseil, analyse d'une manche), en Mo.
constexpr int32_t MemoireSolveurParDefautMo = static_cast<int32_t>(MemoireSolveurParDefaut / MegaOctet);
constexpr int32_t MemoireSolveurMinimaleMo = static_cast<int32_t>(MemoireSolveurMinimale / MegaOctet);
constexpr int32_t MemoireSolveurMaximaleMo = 4096;

struct TParametres {
    int32_t Difficulte = 2;
    int32_t CouleurJoueurOrdinateur = 1;
    int32_t CouleurJoueurVirtuel = 1;
    int32_t CouleurJoueur1 = 1;
    int32_t Device1 = 0; // position du sélecteur : 0 souris, 2 clavier, 4 manette
    int32_t Device2 = 0;
    int32_t Son = 1;
    int32_t NumeroVirtuel = 1; // 1..taille de la liste des joueurs virtuels
    int32_t Port = PortParDefaut;
    std::string Police = PoliceParDefaut;
    std::string Internet = AdresseRelaisParDefaut;
    int32_t MemoireSolveur = MemoireSolveurParDefautMo; // Mo, MemoireSolveurMinimaleMo..MemoireSolveurMaximaleMo
};

extern TParametres Parametres;

inline const std::string SectionParametres = "Paramètres";
inline const std::string NomFichierIni = "Alvane.ini";

std::string CheminIni(); // DossierProgramme + "Alvane.ini"

// Lit les réglages. dates : les Date des joueurs virtuels, dans l'ordre de la liste ;
// policeInstallee dit si une famille de polices existe (sans égard à la casse).
// Ne rate jamais : une valeur absente ou refusée garde sa valeur par défaut.
TParametres ParametresFichierIni(const std::string& chemin, const std::vector<double>& dates,
                                 const std::function<bool(const std::string&)>& policeInstallee);

// Ce que la fenêtre principale montre au moment d'écrire.
struct TReglagesAffiches {
    int32_t Difficulte = 2;
    int32_t CouleurJoueurOrdinateur = 1;
    int32_t CouleurJoueurVirtuel = 1;
    std::optional<double> DateJoueurVirtuel; // seulement quand un joueur est choisi
    int32_t Device1 = 0;
    int32_t Device2 = 0;
    int32_t CouleurJoueur1 = 1;
    bool Son = true;
    std::string Police = PoliceParDefaut;
    std::string PoliceFenetre = PoliceParDefaut; // famille de la fenêtre principale
    int32_t Port = PortParDefaut;
    std::string Internet = AdresseRelaisParDefaut;
    // Aucune fenêtre ne le montre : il se réécrit tel qu'il a été lu.
    int32_t MemoireSolveur = Parametres.MemoireSolveur;
};

// Réécrit le fichier en entier ; faux quand il n'a pas pu l'être (ce qui n'est signalé à personne).
bool SauverFichierIni(const std::string& chemin, const TReglagesAffiches& reglages);

// Texte du nombre réel de l'identifiant d'un joueur virtuel : virgule décimale,
// et assez de chiffres pour se relire à l'identique.
std::string TexteIdentifiant(double date);
