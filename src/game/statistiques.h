#pragma once
// Les statistiques qui durent d'une session à l'autre : pour chaque personne et chaque
// adversaire (l'ordinateur à chaque niveau, un joueur virtuel, une autre personne, un
// adversaire en réseau), les manches gagnées, nulles et perdues, la série de victoires en
// cours et la meilleure. Un seul fichier à côté des autres, « Statistiques.txt », réécrit
// entier par l'écriture atomique à chaque manche finie.
//
// Le fichier est en UTF-8 (les noms viennent du compte de l'utilisateur et du réseau : en
// Windows-1252, un nom hors de la page de code deviendrait « ? » et se confondrait avec un
// autre), lignes finies par CR LF comme les autres fichiers du jeu. Première ligne : l'en-tête ;
// puis une ligne par couple, champs séparés par une tabulation, la plus récemment jouée en
// dernier :
//   personne  genre  adversaire  gagnées  nulles  perdues  série  meilleure série
// genre : « ordinateur » (adversaire : le niveau 1..3), « virtuel », « personne », « reseau ».
//
//   TStatistiques stats(CheminStatistiques(), DateDuJour);
//   stats.Compter(IssuesManche(...));
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/partie.h"
#include "shell/dossiers.h"

inline const std::string EnTeteStatistiques = "Alvane statistiques 1";
// Au-delà, les couples joués il y a le plus longtemps partent.
constexpr size_t LignesStatistiquesMaximales = 500;
// Un fichier plus grand n'a pas été écrit par le jeu (500 lignes de deux noms courts) : abîmé.
constexpr size_t TailleStatistiquesMaximale = 256 * 1024;
// Un nom plus long ne vient pas du jeu (les noms nettoyés ont au plus 15 caractères).
constexpr size_t LongueurNomStatistiques = 64;

enum class TGenreAdversaire { Ordinateur, Virtuel, Personne, Reseau };

struct TCleStatistiques {
    std::string Personne;
    TGenreAdversaire Genre = TGenreAdversaire::Ordinateur;
    std::string Adversaire; // le niveau "1".."3" contre l'ordinateur
    bool operator==(const TCleStatistiques&) const = default;
};

struct TLigneStatistiques {
    TCleStatistiques Cle;
    int32_t Gagnees = 0;
    int32_t Nulles = 0;
    int32_t Perdues = 0;
    int32_t Serie = 0; // victoires de suite jusqu'à la dernière manche
    int32_t MeilleureSerie = 0;
    bool operator==(const TLigneStatistiques&) const = default;
};

enum class TIssue { Gagnee, Nulle, Perdue };

// Une manche finie vue par une personne de ce poste.
struct TCompteManche {
    TCleStatistiques Cle;
    TIssue Issue = TIssue::Nulle;
};

// Les personnes de ce poste et leur adversaire à la fin d'une manche (gagnant 1, 2, ou 0 plateau
// plein). nomLocal : le nom de la personne seule devant la machine, ou de ce poste en réseau ;
// couleurGauche : la couleur de la case gauche (la personne, dans les modes seuls) ;
// couleurLocale : celle de ce poste en réseau ; difficulte : le niveau de l'ordinateur.
std::vector<TCompteManche> IssuesManche(const TMatch& match, int32_t gagnant, int32_t couleurGauche,
                                        int32_t couleurLocale, int32_t difficulte, const std::string& nomLocal);

// Le texte du fichier ; rien quand il est abîmé (en-tête, champ, nombre, doublon). Un fichier
// vide se lit comme aucune ligne ; au-delà de LignesStatistiquesMaximales, les plus anciennes partent.
std::optional<std::vector<TLigneStatistiques>> DecoderStatistiques(std::string_view octets);
std::string EncoderStatistiques(const std::vector<TLigneStatistiques>& lignes);
// Compte une manche : la ligne du couple (créée au besoin) passe en dernier, les plus anciennes
// au-delà de la borne partent.
void AppliquerCompte(std::vector<TLigneStatistiques>& lignes, const TCompteManche& compte);
// Textes montrés d'un couple.
std::string TexteGenreAdversaire(const TCleStatistiques& cle);

std::string CheminStatistiques(); // DossierProgramme() + NomFichierStatistiques

// Ce qu'est devenu un fichier abîmé : mis de côté sous ce nom, ou laissé où il était quand le
// renommage a échoué (rien n'est alors écrit par-dessus).
struct TFichierAbime {
    std::string MisDeCote; // nom du fichier mis de côté, vide quand le renommage a échoué
};

// Le message qui le dit à l'utilisateur.
std::string MessageStatistiquesAbimees(const TFichierAbime& abime);

// Le fichier des statistiques : chaque opération le relit, et réécrit ce qu'elle change.
class TStatistiques {
public:
    // date : « AAAAMMJJ » du jour, pour le nom d'un fichier abîmé mis de côté.
    TStatistiques(std::string chemin, std::function<std::string()> date);

    // Les lignes, la plus récente en dernier (vide quand le fichier manque ou était abîmé).
    std::vector<TLigneStatistiques> Lignes();
    // Compte une manche ; rend les lignes d'avant des couples touchés, que Retablir remet.
    struct TAvant {
        std::vector<std::pair<TCleStatistiques, std::optional<TLigneStatistiques>>> Lignes;
    };
    std::optional<TAvant> Compter(const std::vector<TCompteManche>& comptes);
    void Retablir(const TAvant& avant);
    bool Effacer(const TCleStatistiques& cle);
    bool EffacerTout();

    // Un fichier abîmé vient d'être trouvé (une fois par fichier).
    std::function<void(const TFichierAbime&)> OnAbime;
    const std::string& Chemin() const { return FChemin; }

private:
    // Rien quand le fichier, abîmé, n'a pas pu être mis de côté : il ne faut pas l'écraser.
    std::optional<std::vector<TLigneStatistiques>> Lire();
    bool Ecrire(const std::vector<TLigneStatistiques>& lignes);

    std::string FChemin;
    std::function<std::string()> FDate;
};

// La date du jour en « AAAAMMJJ », à l'heure locale.
std::string DateDuJour();
