#pragma once
// Le conteneur d'archives des joueurs virtuels (.kvj) : quelques fichiers membres,
// chacun découpé en blocs de 16 Kio compressés indépendamment par zlib.
// Les archives viennent d'autres ordinateurs : la lecture vérifie chaque longueur
// avant d'allouer ou de lire, et n'écrit jamais hors du dossier cible.
//
//   TBackupFile archive;
//   archive.Backup({dossier + "Joueur.kv", dossier + "Etats.kv"}, cheminKvj);
//   archive.Restore(cheminKvj, CheminTemporaire());
//
// Disposition (entiers 32 bits signés, petit-boutistes) :
//   [L titre][titre][taille totale][nombre de fichiers]
//   { [N nom][nom][date compacte]["EC2\0"] { [C][|C| octets] }* [0] }*  [0]
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class TBackupFile;

// Budget d'octets décodés d'un membre, selon son nom stocké (sans dossier, Windows-1252) :
// un membre qui le dépasse arrête la lecture, rien au-delà n'est écrit.
using TBudgetMembre = std::function<uint64_t(const std::string& nom)>;
// Les bornes naturelles d'un joueur virtuel : "Etats.kv" 128 Mio, tout autre membre (fiche,
// visage, liste) 1 Mio.
uint64_t BudgetMembreJoueur(const std::string& nom);
// Aucune borne (l'outil d'archives, sur demande explicite).
uint64_t SansBudget(const std::string& nom);

// Appelé avant l'extraction de chaque membre : nomFichier est le chemin complet où il sera
// écrit (modifiable), date sa date compacte ; mettre extraire à faux saute le membre.
using TRestoreFileEvent =
    std::function<void(TBackupFile& emetteur, std::string& nomFichier, int32_t date, bool& extraire)>;

class TBackupFile {
public:
    static constexpr int32_t TailleBloc = 16384;
    static constexpr int32_t LongueurTitreMaximale = 255;
    // Un nom de membre est un nom de fichier : aucun système n'en accepte de plus long.
    static constexpr int32_t LongueurNomMaximale = 4096;
    static constexpr char Marque[4] = {'E', 'C', '2', '\0'};
    // Membre qui n'est jamais extrait.
    static inline const std::string MembreListe = "FILE:LIST";
    // Une archive de joueur a quatre membres au plus ; au-delà, elle n'est pas lue.
    static constexpr int32_t NbMembresMaximum = 64;

    // Écrit l'archive des fichiers listés (chemins complets) ; faux à la première erreur,
    // le flux gardant alors une archive partielle.
    bool BackupToStream(const std::vector<std::string>& fichiers, std::ostream& cible);
    // Construit l'archive en mémoire, puis seulement alors crée le dossier de la cible et
    // remplace le fichier d'un coup (écrit à côté, puis renommé).
    bool Backup(const std::vector<std::string>& fichiers, const std::string& cible);
    // Extrait les membres dans le dossier (vide : le dossier courant) ; faux sur une archive
    // abîmée, étrangère ou qui dépasse un budget, les membres déjà extraits restant sur le
    // disque (jamais celui qui a échoué). Chaque membre est créé neuf : un lien déjà à sa
    // place est retiré, jamais suivi.
    bool RestoreFromStream(std::istream& source, const std::string& dossierCible);
    bool Restore(const std::string& source, const std::string& dossierCible);

    std::string BackupTitle;
    TRestoreFileEvent OnRestoreFile;
    // Budget de chaque membre décodé, extrait ou sauté ; vide : aucune borne.
    TBudgetMembre Budget = BudgetMembreJoueur;
    // Étiquette libre du propriétaire : la sélection de membres de ses fenêtres.
    int32_t Tag = 0;

    int32_t FilesTotal() const { return FFilesTotal; }
    int32_t SizeTotal() const { return FSizeTotal; }
    int32_t FilesProcessed() const { return FFilesProcessed; }

private:
    int32_t FFilesTotal = 0;
    int32_t FSizeTotal = 0;
    int32_t FFilesProcessed = 0;
};

// Date compacte (heure locale) : 16 bits hauts la date (année − 1980 : 7 bits, mois : 4, jour : 5),
// 16 bits bas l'heure (heures : 5, minutes : 6, secondes / 2 : 5).
int32_t DateCompacte(int annee, int mois, int jour, int heures, int minutes, int secondes);
// Date compacte de la dernière écriture du fichier ; 0 quand il n'existe pas.
int32_t DateFichier(const std::string& chemin);
// Donne au fichier la date compacte comme date de dernière écriture ; faux en cas d'échec.
bool FixerDateFichier(const std::string& chemin, int32_t date);

// Un membre tel que l'archive le décrit, nom stocké compris (en UTF-8).
struct TMembreArchive {
    std::string Nom;
    uint64_t Taille = 0; // octets décodés
    int32_t Date = 0;
};
// Les membres d'une archive, sans rien extraire ; rien quand elle est abîmée ou qu'un
// membre dépasse son budget.
std::optional<std::vector<TMembreArchive>> ListerArchive(std::istream& source,
                                                          const TBudgetMembre& budget = BudgetMembreJoueur);
