#pragma once
// Le livre d'ouvertures du solveur : la valeur exacte et la meilleure colonne de chaque
// position des premiers coups, calculées une fois par GenererLivre (alvane-outils livre)
// et portées par le programme. Un livre abîmé est refusé en entier ; le solveur cherche
// alors lui-même, plus lentement.
//
//   auto source = TSourceLivre::DepuisFichier("Livre.alv");
//   TSolveur solveur(MemoireSolveurParDefaut, source);    // lu à la première question
//   if (source->Etat() != TEtatLivre::Correct) { /* le solveur marche sans */ }
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "opponents/solveur.h"

enum class TEtatLivre {
    NonLu,          // personne ne l'a encore demandé
    Correct,
    Absent,         // pas de fichier, pas de ressource
    TropCourt,      // moins d'octets que l'en-tête n'en annonce
    Signature,      // ce n'est pas un livre
    Version,        // un livre d'une autre version
    Dimensions,     // un autre plateau ou une profondeur hors bornes
    Taille,         // la taille ne correspond pas au nombre d'entrées
    Somme,          // la somme de contrôle ne correspond pas : octets abîmés
    Entrees,        // une entrée impossible (ordre, valeur, colonne)
};

// Ce que le livre retient d'une position : sa valeur, la colonne du conseil, et si la
// colonne symétrique donne aussi la valeur.
struct TEntreeLivre {
    int32_t Valeur = 0;
    int32_t Colonne = 0;
    bool Symetrique = false;
    bool operator==(const TEntreeLivre&) const = default;
};

// Le livre lu et vérifié ; ne change plus : plusieurs fils peuvent le lire ensemble.
class TLivre {
public:
    // Vérifie l'en-tête, la taille, la somme de contrôle et chaque entrée.
    static std::optional<TLivre> Lire(std::vector<uint8_t> octets, TEtatLivre* etat = nullptr);

    // Positions de 0 à Profondeur() pions.
    int32_t Profondeur() const { return FProfondeur; }
    size_t NbEntrees() const { return FNbEntrees; }
    // La valeur d'une position du livre ; rien pour une position qui n'y est pas (trop de
    // pions, gain immédiat, position inaccessible).
    std::optional<int32_t> Valeur(const TPositionExacte& position) const;
    // La colonne que choisit TSolveur::Conseil, pour une position du livre.
    std::optional<int32_t> Colonne(const TPositionExacte& position) const;

private:
    std::optional<TEntreeLivre> Chercher(const TPositionExacte& position, bool& miroir) const;

    std::vector<uint8_t> FOctets;
    int32_t FProfondeur = 0;
    int32_t FBitsReste = 0;
    size_t FNbEntrees = 0;
    size_t FNbSeaux = 0;
    size_t FDebutSeaux = 0;
    size_t FDebutEntrees = 0;
};

// D'où vient le livre, lu une seule fois à la première demande, quel que soit le fil.
class TSourceLivre {
public:
    // lire : les octets du livre, rien quand il n'y en a pas.
    explicit TSourceLivre(std::function<std::optional<std::vector<uint8_t>>()> lire);
    static std::shared_ptr<TSourceLivre> DepuisFichier(std::string chemin);
    static std::shared_ptr<TSourceLivre> DepuisOctets(std::vector<uint8_t> octets);

    // Le livre, ou nullptr quand il manque ou qu'il a été refusé.
    const TLivre* Livre();
    TEtatLivre Etat();

private:
    void Charger();
    std::function<std::optional<std::vector<uint8_t>>()> FLire;
    std::once_flag FFait;
    std::optional<TLivre> FLivre;
    TEtatLivre FEtat = TEtatLivre::NonLu;
};

// Progression de la génération : étape ("positions", "recherche", "remontée"), fait, total.
// Rend faux pour abandonner.
using TProgressionLivre = std::function<bool(const std::string& etape, size_t fait, size_t total)>;

// Le calcul de la dernière couche, qui prend des heures, noté au fur et à mesure pour
// reprendre une génération interrompue là où elle en était.
struct TJournalLivre {
    std::function<std::optional<TEntreeLivre>(uint64_t cle)> Retrouver;
    std::function<void(uint64_t cle, const TEntreeLivre& entree)> Noter;
};

// Une part du calcul de la dernière couche, pour le partager entre plusieurs processus :
// la part Numero (1..Nombre) de ses positions, prises d'un seul tenant (les positions sœurs
// se suivent et profitent des mêmes entrées de la table).
struct TPartLivre {
    size_t Numero = 1;
    size_t Nombre = 1;
};

// Calcule le livre des positions de 0 à profondeur pions (0..MaxProfondeurLivre) avec ce
// solveur (sans livre). Toujours les mêmes octets pour la même profondeur. Rien quand la
// progression abandonne ou que le solveur est arrêté, et quand on ne calcule qu'une part
// (Nombre > 1) : elle est alors dans le journal, et le livre se fait sans part ensuite.
std::optional<std::vector<uint8_t>> GenererLivre(int32_t profondeur, TSolveur& solveur,
                                                 const TProgressionLivre& progression = {},
                                                 const TJournalLivre& journal = {}, TPartLivre part = {});

constexpr int32_t MaxProfondeurLivre = 14;
// Un fichier plus gros n'est pas lu : ce n'est pas un livre.
constexpr size_t TailleMaximaleLivre = 64 * MegaOctet;
