#include "players/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <system_error>

#include <zlib.h>

#include "players/joueur.h"
#include "shell/exterieur.h"
#include "shell/fichiers.h"
#include "shell/texte.h"

namespace fs = std::filesystem;

namespace {

void EcrireEntier32(std::ostream& flux, int32_t valeur) {
    const auto v = static_cast<uint32_t>(valeur);
    const char octets[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                            static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    flux.write(octets, 4);
}

void EcrireTexte(std::ostream& flux, const std::string& texte) {
    EcrireEntier32(flux, static_cast<int32_t>(texte.size()));
    flux.write(texte.data(), static_cast<std::streamsize>(texte.size()));
}

bool LireOctets(std::istream& flux, char* tampon, size_t nombre) {
    flux.read(tampon, static_cast<std::streamsize>(nombre));
    return static_cast<size_t>(flux.gcount()) == nombre;
}

bool LireEntier32(std::istream& flux, int32_t& valeur) {
    unsigned char o[4];
    if (!LireOctets(flux, reinterpret_cast<char*>(o), 4)) return false;
    valeur = static_cast<int32_t>(static_cast<uint32_t>(o[0]) | (static_cast<uint32_t>(o[1]) << 8) |
                                  (static_cast<uint32_t>(o[2]) << 16) | (static_cast<uint32_t>(o[3]) << 24));
    return true;
}

// Le nom d'un membre tel qu'il s'écrit : sans dossier, en Windows-1252.
std::string NomMembre(const std::string& chemin) {
    return Utf8VersCp1252(fs::path(chemin).filename().string());
}

// Partie du nom stocké qui suit le dernier séparateur, « / » comme « \ » : un membre ne
// peut pas sortir du dossier cible. Vide quand elle ne nomme pas un fichier.
std::string NomSansDossier(std::string nom) {
    for (char& c : nom)
        if (c == '/') c = '\\';
    if (const size_t separateur = nom.rfind('\\'); separateur != std::string::npos)
        nom.erase(0, separateur + 1);
    if (nom == "." || nom == ".." || nom.find('\0') != std::string::npos) return {};
    return nom;
}

// Lit jusqu'à nombre octets ; moins seulement en fin de fichier, −1 sur une erreur de lecture
// (qu'un flux C++ confondrait avec la fin du fichier).
ssize_t LireBloc(int fd, char* tampon, size_t nombre) {
    size_t lus = 0;
    while (lus < nombre) {
        const ssize_t n = read(fd, tampon + lus, nombre - lus);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        lus += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(lus);
}

// Les blocs d'un fichier, puis la fin des blocs.
bool EcrireBlocs(int fd, std::ostream& cible) {
    std::vector<char> bloc(TBackupFile::TailleBloc);
    std::vector<Bytef> compresse(compressBound(TBackupFile::TailleBloc));
    for (;;) {
        const ssize_t n = LireBloc(fd, bloc.data(), bloc.size());
        if (n < 0) return false;
        const auto lus = static_cast<int32_t>(n);
        if (lus > 0) {
            uLongf taille = static_cast<uLongf>(compresse.size());
            const int resultat =
                compress2(compresse.data(), &taille, reinterpret_cast<const Bytef*>(bloc.data()),
                          static_cast<uLong>(lus), 9);
            if (resultat == Z_OK && taille < static_cast<uLongf>(lus)) {
                EcrireEntier32(cible, static_cast<int32_t>(taille));
                cible.write(reinterpret_cast<const char*>(compresse.data()),
                            static_cast<std::streamsize>(taille));
            } else {
                // La compression n'aide pas : le bloc est gardé tel quel.
                EcrireEntier32(cible, -lus);
                cible.write(bloc.data(), lus);
            }
        }
        // Un joueur entraîné pèse quelques mégaoctets : l'interface respire entre deux blocs.
        LaisserInterfaceRespirer();
        if (lus < TBackupFile::TailleBloc) break;
    }
    EcrireEntier32(cible, 0);
    return static_cast<bool>(cible);
}

bool EcrireTout(int fd, const char* octets, size_t nombre) {
    while (nombre > 0) {
        const ssize_t n = write(fd, octets, nombre);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        octets += n;
        nombre -= static_cast<size_t>(n);
    }
    return true;
}

// Crée le fichier d'un membre : ce qui porte déjà ce nom (un lien compris) est retiré, puis
// le fichier est créé en exclusivité sans suivre de lien ; −1 en cas d'échec.
int CreerFichierNeuf(const std::string& chemin) {
    if (unlink(chemin.c_str()) != 0 && errno != ENOENT) return -1;
    return open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Reçoit les octets décodés d'un membre ; faux quand ils n'ont pas pu être écrits.
using TSortieMembre = std::function<bool(const char* octets, size_t nombre)>;

// Lit les blocs d'un membre jusqu'à la fin des blocs ; les passe à sortie quand elle est
// donnée, et compte les octets décodés dans taille. Faux dès qu'un bloc porterait le
// total au-delà du budget : rien de ce bloc n'est passé à la sortie.
bool LireBlocs(std::istream& source, const TSortieMembre* sortie, uint64_t& taille, uint64_t budget) {
    // Un bloc compressé ne dépasse jamais ce que zlib produit de pire pour 16 Kio.
    static const int64_t CompresseMaximal = static_cast<int64_t>(compressBound(TBackupFile::TailleBloc));
    std::vector<char> entree(static_cast<size_t>(CompresseMaximal));
    std::vector<Bytef> bloc(TBackupFile::TailleBloc);
    for (;;) {
        int32_t c = 0;
        if (!LireEntier32(source, c)) return false;
        if (c == 0) return true;
        const int64_t longueur = c > 0 ? int64_t{c} : -int64_t{c};
        if (c > 0 ? longueur > CompresseMaximal : longueur > TBackupFile::TailleBloc) return false;
        if (!LireOctets(source, entree.data(), static_cast<size_t>(longueur))) return false;
        if (c > 0) {
            uLongf decode = TBackupFile::TailleBloc;
            if (uncompress(bloc.data(), &decode, reinterpret_cast<const Bytef*>(entree.data()),
                           static_cast<uLong>(longueur)) != Z_OK)
                return false;
            if (decode > budget - taille) return false;
            taille += decode;
            if (sortie && decode > 0 && !(*sortie)(reinterpret_cast<const char*>(bloc.data()), decode))
                return false;
        } else {
            if (static_cast<uint64_t>(longueur) > budget - taille) return false;
            taille += static_cast<uint64_t>(longueur);
            if (sortie && !(*sortie)(entree.data(), static_cast<size_t>(longueur))) return false;
        }
    }
}

// Ce que la lecture d'une archive fait de chaque membre. Debut reçoit le nom stocké
// (Windows-1252) et la date, et choisit où vont les octets décodés (vide : ils sont lus
// sans être gardés) ; Fin reçoit leur nombre une fois les blocs lus, ou un échec. Debut ou
// Fin rend faux pour refuser l'archive.
struct TMembresLus {
    std::function<bool(std::string&& nomStocke, int32_t date, TSortieMembre& sortie)> Debut;
    std::function<bool(bool lu, uint64_t taille)> Fin;
    TBudgetMembre Budget;
};

// La seule lecture du format, pour l'extraction comme pour la liste : vérifie chaque
// longueur avant d'allouer ou de lire. Vrai quand la fin de l'archive est atteinte.
bool LireArchive(std::istream& source, int32_t& tailleTotale, int32_t& nombreFichiers,
                 const TMembresLus& membres) {
    int32_t longueur = 0;
    if (!LireEntier32(source, longueur) || longueur < 0 || longueur > TBackupFile::LongueurTitreMaximale)
        return false;
    std::string titre(static_cast<size_t>(longueur), '\0');
    if (!LireOctets(source, titre.data(), titre.size())) return false;
    if (!LireEntier32(source, tailleTotale) || !LireEntier32(source, nombreFichiers)) return false;
    for (int32_t nombre = 0;; ++nombre) {
        // Une longueur de nom nulle ou négative termine l'archive.
        if (!LireEntier32(source, longueur)) return false;
        if (longueur <= 0) return true;
        if (longueur > TBackupFile::LongueurNomMaximale || nombre >= TBackupFile::NbMembresMaximum) return false;
        std::string nom(static_cast<size_t>(longueur), '\0');
        int32_t date = 0;
        char marque[4];
        if (!LireOctets(source, nom.data(), nom.size()) || !LireEntier32(source, date) ||
            !LireOctets(source, marque, 4) || std::memcmp(marque, TBackupFile::Marque, 4) != 0)
            return false;
        const uint64_t budget = membres.Budget ? membres.Budget(NomSansDossier(nom)) : UINT64_MAX;
        TSortieMembre sortie;
        if (!membres.Debut(std::move(nom), date, sortie)) return false;
        uint64_t taille = 0;
        const bool lu = LireBlocs(source, sortie ? &sortie : nullptr, taille, budget);
        if (!membres.Fin(lu, taille) || !lu) return false;
    }
}

} // namespace

uint64_t BudgetMembreJoueur(const std::string& nom) {
    return EgalSansCasse(nom, NomFichierEtats) ? TailleEtatsMaximale : TailleJoueurMaximale;
}

uint64_t SansBudget(const std::string&) { return UINT64_MAX; }

int32_t DateCompacte(int annee, int mois, int jour, int heures, int minutes, int secondes) {
    // L'année tient sur sept bits à partir de 1980.
    annee = std::min(std::max(annee, 1980), 1980 + 127);
    const uint32_t date = (static_cast<uint32_t>(annee - 1980) << 9) |
                          (static_cast<uint32_t>(mois & 0xF) << 5) | static_cast<uint32_t>(jour & 0x1F);
    const uint32_t heure = (static_cast<uint32_t>(heures & 0x1F) << 11) |
                           (static_cast<uint32_t>(minutes & 0x3F) << 5) |
                           static_cast<uint32_t>((secondes / 2) & 0x1F);
    return static_cast<int32_t>((date << 16) | heure);
}

int32_t DateFichier(const std::string& chemin) {
    struct stat etat {};
    if (stat(chemin.c_str(), &etat) != 0) return 0;
    std::tm local{};
    if (!localtime_r(&etat.st_mtime, &local)) return 0;
    return DateCompacte(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

bool FixerDateFichier(const std::string& chemin, int32_t date) {
    const auto d = static_cast<uint32_t>(date);
    std::tm local{};
    local.tm_year = static_cast<int>((d >> 25) & 0x7F) + 80;
    local.tm_mon = static_cast<int>((d >> 21) & 0xF) - 1;
    local.tm_mday = static_cast<int>((d >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((d >> 11) & 0x1F);
    local.tm_min = static_cast<int>((d >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(d & 0x1F) * 2;
    local.tm_isdst = -1;
    const time_t t = mktime(&local);
    if (t == static_cast<time_t>(-1)) return false;
    const utimbuf temps{t, t};
    return utime(chemin.c_str(), &temps) == 0;
}

bool TBackupFile::BackupToStream(const std::vector<std::string>& fichiers, std::ostream& cible) {
    // La taille totale ne compte que les fichiers présents.
    uint64_t total = 0;
    for (const std::string& f : fichiers) {
        std::error_code erreur;
        if (fs::is_regular_file(f, erreur)) total += fs::file_size(f, erreur);
    }
    // L'en-tête ; un titre plus long ne se relirait pas.
    std::string titre = Utf8VersCp1252(BackupTitle);
    if (titre.size() > LongueurTitreMaximale) titre.resize(LongueurTitreMaximale);
    FSizeTotal = static_cast<int32_t>(static_cast<uint32_t>(total));
    FFilesTotal = static_cast<int32_t>(fichiers.size());
    FFilesProcessed = 0;
    EcrireTexte(cible, titre);
    EcrireEntier32(cible, FSizeTotal);
    EcrireEntier32(cible, FFilesTotal);
    // Un membre par fichier présent, dans l'ordre de la liste.
    for (const std::string& f : fichiers) {
        std::error_code erreur;
        if (!fs::is_regular_file(f, erreur)) continue;
        const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        EcrireTexte(cible, NomMembre(f));
        EcrireEntier32(cible, DateFichier(f));
        cible.write(Marque, 4);
        const bool ecrit = EcrireBlocs(fd, cible);
        close(fd);
        if (!ecrit) return false;
        ++FFilesProcessed;
    }
    // La fin de l'archive.
    EcrireEntier32(cible, 0);
    return static_cast<bool>(cible);
}

bool TBackupFile::Backup(const std::vector<std::string>& fichiers, const std::string& cible) {
    std::ostringstream tampon;
    if (!BackupToStream(fichiers, tampon)) return false;
    std::error_code erreur;
    const fs::path chemin(cible);
    if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path(), erreur);
    if (erreur) return false;
    return EcrireFichierAtomique(cible, tampon.str());
}

bool TBackupFile::RestoreFromStream(std::istream& source, const std::string& dossierCible) {
    FFilesProcessed = 0;
    std::string dossier = dossierCible;
    if (!dossier.empty() && dossier.back() != '/') dossier += '/';
    std::string chemin;
    int32_t dateMembre = 0;
    int fd = -1;
    TMembresLus membres;
    membres.Budget = Budget;
    membres.Debut = [&](std::string&& nomStocke, int32_t date, TSortieMembre& sortie) {
        // Le nom sans dossier ; la liste interne ne sort jamais.
        const std::string nom = NomSansDossier(std::move(nomStocke));
        bool extraire = nom != MembreListe;
        if (!extraire) return true;
        if (nom.empty()) return false;
        chemin = dossier + Cp1252VersUtf8(nom);
        dateMembre = date;
        if (OnRestoreFile) OnRestoreFile(*this, chemin, date, extraire);
        if (!extraire) return true;
        std::error_code erreur;
        const fs::path cheminFichier(chemin);
        if (cheminFichier.has_parent_path()) fs::create_directories(cheminFichier.parent_path(), erreur);
        // Un lien laissé à cette place est retiré, jamais suivi : le fichier est créé neuf.
        fd = CreerFichierNeuf(chemin);
        if (fd < 0) return false;
        sortie = [&fd](const char* octets, size_t nombre) { return EcrireTout(fd, octets, nombre); };
        return true;
    };
    membres.Fin = [&](bool lu, uint64_t) {
        if (fd < 0) return true; // membre sauté
        const bool ferme = close(fd) == 0;
        fd = -1;
        if (!lu || !ferme) {
            // Un membre refusé (abîmé, trop grand) ne reste pas à moitié écrit.
            unlink(chemin.c_str());
            return false;
        }
        // La date n'est qu'une information : un système qui la refuse n'empêche pas l'extraction.
        FixerDateFichier(chemin, dateMembre);
        ++FFilesProcessed;
        return true;
    };
    const bool lue = LireArchive(source, FSizeTotal, FFilesTotal, membres);
    if (fd >= 0) {
        close(fd);
        unlink(chemin.c_str());
    }
    return lue;
}

bool TBackupFile::Restore(const std::string& source, const std::string& dossierCible) {
    std::error_code erreur;
    if (!fs::is_regular_file(source, erreur)) return false;
    std::ifstream flux(source, std::ios::binary);
    if (!flux) return false;
    return RestoreFromStream(flux, dossierCible);
}

std::optional<std::vector<TMembreArchive>> ListerArchive(std::istream& source, const TBudgetMembre& budget) {
    std::vector<TMembreArchive> membres;
    int32_t tailleTotale = 0, nombre = 0;
    TMembresLus lus;
    lus.Budget = budget;
    lus.Debut = [&](std::string&& nomStocke, int32_t date, TSortieMembre&) {
        membres.push_back({Cp1252VersUtf8(nomStocke), 0, date});
        return true;
    };
    lus.Fin = [&](bool, uint64_t taille) {
        membres.back().Taille = taille;
        return true;
    };
    if (!LireArchive(source, tailleTotale, nombre, lus)) return std::nullopt;
    return membres;
}
