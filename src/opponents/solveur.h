#pragma once
// Le solveur exact : ce que vaut une position quand les deux joueurs jouent parfaitement,
// et ce que vaut chaque colonne jouable. Planches de bits, table de transposition de
// taille bornée, recherche à fenêtre nulle resserrée pas à pas ; les premiers coups
// viennent du livre d'ouvertures (livre.h) quand on lui en donne un. Indépendant de
// l'ordinateur alpha-bêta, qui garde ses propres coups.
//
//   TSolveur solveur;                                      // table de 64 Mo, sans livre
//   const auto p = TPositionExacte::DeCoups("4453");
//   std::optional<int32_t> v = solveur.Valeur(*p);         // rien : arrêté en route
//
// Valeur, pour le joueur qui a le trait : 0 partie nulle ; sinon 22 − le nombre de pions
// qu'aura posés le gagnant quand la partie s'arrête, positive quand il gagne, négative
// quand il perd (1 : il gagne avec son 21e pion ; −1 : il perd sur le 21e de l'adversaire).
//
// Une instance ne sert qu'à un fil à la fois ; deux fils prennent chacun la leur (le livre,
// lui, se partage). Arreter permet de l'interrompre depuis un autre fil.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "game/plateau.h"

// Bornes des valeurs : gagner au plus tôt vaut 18 (le 4e pion) ; 21 borne tous les calculs.
constexpr int32_t ValeurMaximale = 21;

// Une position sur planches de bits, du point de vue du joueur qui a le trait :
// Pions ses pions, Occupe toutes les cases prises. Même rangement que position.h :
//
//    ligne 6   5 12 19 26 33 40 47
//    ...
//    ligne 1   0  7 14 21 28 35 42      (bit 6 + 7k : toujours 0, il sépare les colonnes
//              c1 c2 c3 c4 c5 c6 c7      et rend Pions + Occupe unique pour chaque position)
class TPositionExacte {
public:
    // Rejoue une liste de coups "1".."7" depuis le plateau vide (le premier pion est celui
    // du joueur qui commence). Rien quand un caractère n'est pas une colonne, qu'une colonne
    // est pleine ou qu'un coup suit un alignement de quatre. Un dernier coup qui aligne
    // quatre donne une position finie (Finie()).
    static std::optional<TPositionExacte> DeCoups(std::string_view coups);
    // Le plateau du jeu et la couleur qui a le trait. Rien quand le compte des pions ne
    // permet pas ce trait (celui qui a le trait en a autant que l'autre, ou un de moins),
    // quand un pion flotte, qu'une case ne vaut ni 0, 1 ni 2, ou quand le joueur qui a le
    // trait a déjà aligné quatre pions.
    static std::optional<TPositionExacte> DeTableau(const TTableau& plateau, int32_t trait);

    int32_t NombrePions() const { return FNbPions; }
    // Colonne 1..7 où un pion peut encore entrer (et la partie n'est pas finie).
    bool Jouable(int32_t colonne) const;
    // Jouable, et le pion y aligne quatre.
    bool Gagnant(int32_t colonne) const;
    // Colonne jouable ; le trait passe à l'autre joueur.
    void Jouer(int32_t colonne);
    // Le joueur qui vient de jouer a aligné quatre pions, ou le plateau est plein.
    bool Finie() const;
    // La valeur d'une position finie (0 plateau plein, négative quand l'autre a gagné).
    int32_t ValeurFinale() const;
    // La même position vue dans un miroir (colonne c ↔ 8 − c) : même valeur.
    TPositionExacte Miroir() const;

    uint64_t Pions() const { return FPions; }
    uint64_t Occupe() const { return FOccupe; }
    // Clé unique de la position (49 bits).
    uint64_t Cle() const { return FPions + FOccupe; }
    // Pions du joueur qui a commencé la partie.
    uint64_t PionsPremier() const { return FNbPions % 2 == 0 ? FPions : FPions ^ FOccupe; }

    friend bool operator==(const TPositionExacte&, const TPositionExacte&) = default;

private:
    uint64_t FPions = 0;
    uint64_t FOccupe = 0;
    int32_t FNbPions = 0;
};

// Valeur de chaque colonne 1..7 (indices 0..6) pour le joueur qui a le trait ; rien pour
// une colonne pleine.
using TValeursColonnes = std::array<std::optional<int32_t>, NbColonnes>;

struct TConseil {
    int32_t Colonne = 0; // 1..7 ; 0 quand la partie est finie
    int32_t Valeur = 0;  // ce que donne cette colonne, la valeur de la position
};

class TSourceLivre;

constexpr size_t MegaOctet = size_t{1} << 20;
constexpr size_t MemoireSolveurParDefaut = 64 * MegaOctet;
// En dessous, la clé ne se retrouve plus entière à partir de sa place et de sa moitié basse.
constexpr size_t MemoireSolveurMinimale = 2 * MegaOctet;

class TSolveur {
public:
    // memoire : octets de la table de transposition (ramenés à MemoireSolveurMinimale au
    // moins), réservés à la première recherche. livre : partagé, lu à la première question.
    explicit TSolveur(size_t memoire = MemoireSolveurParDefaut, std::shared_ptr<TSourceLivre> livre = nullptr);
    ~TSolveur();
    TSolveur(const TSolveur&) = delete;
    TSolveur& operator=(const TSolveur&) = delete;

    // Appelé tous les quelques milliers de nœuds pendant une recherche, sur le fil de la
    // recherche ; vrai : elle s'arrête et la question rend rien.
    std::function<bool()> Arreter;

    // La valeur de la position (celle d'une position finie est rendue telle quelle).
    std::optional<int32_t> Valeur(const TPositionExacte& position);
    // La valeur de chaque colonne : celle de la position après ce coup, pour celui qui le joue.
    std::optional<TValeursColonnes> ValeursColonnes(const TPositionExacte& position);
    // Une meilleure colonne et la valeur de la position. Parmi les colonnes qui la donnent,
    // la plus proche du centre (ordre 4, 3, 5, 2, 6, 1, 7).
    std::optional<TConseil> Conseil(const TPositionExacte& position);
    // Vrai quand la colonne (jouable) donne au moins la valeur v à celui qui la joue : une
    // seule recherche à fenêtre nulle, plus courte que la valeur exacte de la colonne.
    std::optional<bool> ColonneAtteint(const TPositionExacte& position, int32_t colonne, int32_t v);

    // Nœuds visités depuis la création : une mesure de la recherche.
    uint64_t Noeuds() const { return FNoeuds; }
    // Octets que les tables de transposition réservent (0 avant la première recherche).
    size_t MemoireTable() const;
    // Vide la table (les mesures repartent d'une table neuve).
    void ViderTable();

private:
    struct TTable;
    struct TTables;
    std::optional<int32_t> ValeurLivre(const TPositionExacte& position);
    std::optional<int32_t> Resoudre(const TPositionExacte& position);
    std::optional<bool> Atteint(const TPositionExacte& position, int32_t colonne, int32_t v);
    int32_t Chercher(uint64_t pions, uint64_t occupe, int32_t nbPions, int32_t alpha, int32_t beta);
    void PreparerTables();

    size_t FMemoire;
    std::shared_ptr<TSourceLivre> FLivre;
    std::unique_ptr<TTables> FTables;
    uint64_t FNoeuds = 0;
    bool FArrete = false;
};
