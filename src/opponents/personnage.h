#pragma once
// Le joueur virtuel chargé : son caractère, ses compteurs et sa mémoire de
// positions, 256 tables choisies par le premier octet de la clé. Un seul joueur
// est chargé à la fois, dans le global Personnage ; la partie en cours note ses
// positions dans PositionCourante et ListePositions pour l'apprentissage.
//
//   EcrireEtat(CleEtat("0000002"), 700);
//   int32_t v = ValeurMemoire(positionNormalisee);   // 0..1000, −1 inconnue
//   ViderMemoire();
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/exterieur.h"

// ---- Caractère ----

struct TCaractere {
    int32_t Plafond = 1;          // 1..10, niveau maximal
    int32_t NiveauDepart = 1;     // 1..Plafond
    int32_t Concentration = 0;    // 0..10
    int32_t Style = 0;            // −5 prudent .. 5 attaquant
    int32_t Fantaisie = 0;        // 0..10
    int32_t NbPartiesHumains = 0; // manches finies contre une personne
    bool Feminin = false;

    bool operator==(const TCaractere&) const = default;
};

// Ramène chaque champ dans ses bornes (Plafond d'abord, puis NiveauDepart sous lui).
void Normaliser(TCaractere& caractere);
// Les caractères tout faits 0..4 ; toute autre valeur donne le dernier.
TCaractere CaractereModele(int32_t modele);
// Le caractère d'un fichier sans section de caractère.
TCaractere CaractereParDefaut(int32_t nbFormation);
// Niveau courant 1..max(Plafond, 1), tiré de l'expérience.
int32_t NiveauActuel(const TCaractere& caractere, int32_t nbFormation, int32_t nbFormationInitiale);
std::string DescriptionCaractere(const TCaractere& caractere);
std::string LibelleStyle(int32_t style);

constexpr int32_t NbModeles = 5;
inline const std::string NomsModeles[NbModeles] = {"Débutant", "Distrait", "Attaquant", "Prudent", "Expert"};
inline const std::string NomModelePersonnalise = "Personnalisé";

// ---- Mémoire de positions ----

// Une table de la mémoire : clé (1 à 9 octets, jusqu'à 255 lus d'un fichier) → valeur.
// Adressage ouvert, les clés courtes rangées dans l'entrée même : une recherche ne
// touche en général qu'une ligne de cache. Le hachage a une clé secrète tirée au
// démarrage : l'ordre du parcours change d'un processus à l'autre. Se parcourt comme une
// table associative :
//
//   for (const auto& [cle, valeur] : table) ...   // cle : std::string_view
class TTableEtats {
public:
    size_t size() const { return FTaille; }
    bool empty() const { return FTaille == 0; }
    void clear();
    // nullptr quand la clé est absente.
    const int32_t* Trouver(std::string_view cle) const;
    void Ecrire(std::string_view cle, int32_t valeur);
    // Mêmes clés et mêmes valeurs, dans n'importe quel ordre.
    bool operator==(const TTableEtats& autre) const;
    // Pas de sondage au-delà de la première place essayée, cumulés depuis la création :
    // une mesure du regroupement des clés qui ne dépend pas de la machine.
    uint64_t Sondages() const { return FSondages; }

    class iterator {
    public:
        using value_type = std::pair<std::string_view, int32_t>;
        iterator(const TTableEtats* table, size_t index) : FTable(table), FIndex(index) { Avancer(); }
        value_type operator*() const {
            return {FTable->Cle(FTable->FEntrees[FIndex]), FTable->FEntrees[FIndex].Valeur};
        }
        iterator& operator++() {
            ++FIndex;
            Avancer();
            return *this;
        }
        bool operator==(const iterator& autre) const { return FIndex == autre.FIndex; }

    private:
        void Avancer() {
            while (FIndex < FTable->FEntrees.size() && FTable->FEntrees[FIndex].Longueur == 0)
                ++FIndex;
        }
        const TTableEtats* FTable;
        size_t FIndex;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, FEntrees.size()}; }

private:
    static constexpr size_t OctetsInterieurs = 11;
    // Longueur 0 : entrée libre. Au-delà de OctetsInterieurs, Octets tient l'indice de la clé dans FLongues.
    struct TEntree {
        uint8_t Longueur = 0;
        char Octets[OctetsInterieurs] = {};
        int32_t Valeur = 0;
    };
    std::string_view Cle(const TEntree& e) const;
    size_t Place(std::string_view cle) const;
    void Agrandir();

    std::vector<TEntree> FEntrees; // taille : puissance de deux, remplie à moitié au plus
    std::vector<std::string> FLongues;
    size_t FTaille = 0;
    mutable uint64_t FSondages = 0;
};
// Hachage d'une clé sous la clé secrète des tables, tirée au hasard au démarrage ;
// DefinirGraineMemoire la remplace (tests).
size_t HachageEtat(std::string_view cle);
void DefinirGraineMemoire(uint64_t k0, uint64_t k1);
constexpr int32_t NbTablesEtats = 256;

struct TPersonnage {
    std::array<TTableEtats, NbTablesEtats> Hash; // table choisie par le premier octet de la clé
    int32_t CE = 0;                              // coups au hasard à l'entraînement, en quarantièmes
    int32_t CA = 0;                              // taux d'apprentissage, en dixièmes
    TCaractere Caractere;
    double ID = 0; // date de création, jours depuis le 30/12/1899
    std::string Nom;
    int32_t NbFormation = 0;
    int32_t NbRenforcement = 0;
    int32_t NbFormationInitiale = 0;
    int32_t NbRenforcementInitial = 0;
};

extern TPersonnage Personnage;

// Position de la manche en cours, 42 caractères '0', '1', '2' aux vraies couleurs ;
// case (c, r) au caractère (r − 1) × 7 + c, ligne du bas d'abord.
extern std::string PositionCourante;
// Positions de la manche, une par pion, sous forme rangée (sans les '0' de fin).
extern std::vector<std::string> ListePositions;

constexpr size_t LongueurPosition = 42;
inline const std::string PositionVide(LongueurPosition, '0');

// Forme rangée : la position sans ses '0' de fin.
std::string FormeRangee(std::string_view position);

// Pose dans PositionCourante le chiffre du pion du haut de la colonne (lu sur Plateau).
void AjouterPosition(int32_t colonne);
// Le même ajout pour un pion dont la place et la couleur sont connues.
void AjouterPosition(int32_t colonne, int32_t ligne, int32_t couleur);

// Clé d'une position normalisée (le joueur qui vient de jouer en '2'), forme rangée ou
// complète ; le miroir gauche-droite donne la même clé ; vide pour un plateau vide.
std::string CleEtat(std::string_view position);
bool EtatConnu(std::string_view cle);
// Valeur rangée, 0 quand la clé est absente.
int32_t LireEtat(std::string_view cle);
// Ajoute ou remplace ; une clé vide est ignorée.
void EcrireEtat(std::string_view cle, int32_t valeur);
// Valeur 0..1000 d'une position normalisée, −1 quand sa clé est vide ou inconnue.
int32_t ValeurMemoire(std::string_view position);
// Vide les 256 tables, en laissant l'interface traiter ses événements après chacune.
void ViderMemoire();
int32_t NombreEtats();

