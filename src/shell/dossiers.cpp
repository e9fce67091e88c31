/*
 * Works out where the game keeps its files. The program folder is read once from the
 * /proc/self/exe link and kept in a function-local cache, which DefinirDossierProgramme can
 * overwrite. ChoisirDossierFichiers keeps that folder unless it is marked as installed or cannot
 * take a new file; in that case it uses the per-user data folder. The Chemin helpers add fixed
 * subfolder names to the cached folder. ListerFichiers filters a folder's regular files through
 * the wildcard matcher CorrespondMasque.
 */
#include "shell/dossiers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Cache shared by DossierProgramme and DefinirDossierProgramme; an empty string means not yet
// resolved.
std::string& DossierDefini() {
    static std::string dossier;
    return dossier;
}

std::string AvecSeparateur(std::string chemin) {
    // An empty path becomes "/", so the result always ends with exactly one added separator at
    // most.
    if (chemin.empty() || chemin.back() != '/') chemin += '/';
    return chemin;
}

} // namespace

std::string DossierProgramme() {
    std::string& dossier = DossierDefini();
    if (dossier.empty()) {
        std::error_code erreur;
        const fs::path exe = fs::read_symlink("/proc/self/exe", erreur);
        // If the executable link cannot be read, the current working folder is used instead.
        dossier = AvecSeparateur(erreur ? fs::current_path(erreur).string() : exe.parent_path().string());
    }
    return dossier;
}

// An empty argument is stored as "/", so the cache never looks unresolved again and
// DossierProgramme stops reading the link.
void DefinirDossierProgramme(const std::string& dossier) { DossierDefini() = AvecSeparateur(dossier); }

bool DossierInscriptible(const std::string& dossier) {
    // Un vrai fichier plutôt que access() : root passe toujours access(), et les droits ne
    // disent rien des listes d'accès ni des montages.
    std::string modele = AvecSeparateur(dossier) + ".Alvane.essai.XXXXXX";
    const int descripteur = ::mkstemp(modele.data());
    if (descripteur < 0) return false;
    ::close(descripteur);
    ::unlink(modele.c_str());
    return true;
}

std::string DossierDonneesUtilisateur(const std::string& xdgDataHome, const std::string& home) {
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') return AvecSeparateur(xdgDataHome) + "Alvane/";
    if (!home.empty()) return AvecSeparateur(home) + ".local/share/Alvane/";
    return {};
}

std::string ChoisirDossierFichiers(const std::string& dossierProgramme, const std::string& xdgDataHome,
                                   const std::string& home) {
    const std::string programme = AvecSeparateur(dossierProgramme);
    std::error_code erreur;
    // With an error_code, an unreadable marker makes exists return false and is treated as absent.
    const bool installe = fs::exists(programme + FichierMarqueInstallation, erreur);
    if (!installe && DossierInscriptible(programme)) return programme;
    const std::string donnees = DossierDonneesUtilisateur(xdgDataHome, home);
    // When neither XDG_DATA_HOME nor HOME gives a folder, the program folder is returned even
    // though it failed the checks above.
    if (donnees.empty()) return programme;
    fs::create_directories(donnees, erreur);
    return donnees;
}

std::string CheminJoueurs() { return DossierProgramme() + "Joueurs/"; }
std::string CheminTemporaire() { return DossierProgramme() + "Temporaire/"; }
std::string CheminParties() { return DossierProgramme() + "Parties/"; }

bool CorrespondMasque(const std::string& nom, const std::string& masque) {
    // Parcours glouton avec retour au dernier « * » rencontré.
    size_t n = 0, m = 0, etoile = std::string::npos, reprise = 0;
    auto egal = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < nom.size()) {
        // Example with mask "a*c" against "abc": 'a' matches; the '*' records etoile=1 and
        // reprise=1; 'c' fails against 'b', so the '*' absorbs 'b'; then 'c' matches and the
        // result is true.
        if (m < masque.size() && (masque[m] == '?' || (masque[m] != '*' && egal(masque[m], nom[n])))) {
            ++n;
            ++m;
        } else if (m < masque.size() && masque[m] == '*') {
            etoile = m++;
            reprise = n;
        } else if (etoile != std::string::npos) {
            m = etoile + 1;
            // Retry with the last '*' swallowing one more character of the name.
            n = ++reprise;
        } else {
            return false;
        }
    }
    while (m < masque.size() && masque[m] == '*') ++m;
    return m == masque.size();
}

std::vector<std::string> ListerFichiers(const std::string& dossier, const std::string& masque) {
    std::vector<std::string> fichiers;
    std::error_code erreur;
    fs::directory_iterator it(dossier, erreur);
    if (erreur) return fichiers;
    for (const auto& entree : it) {
        std::error_code e;
        if (!entree.is_regular_file(e)) continue;
        const std::string nom = entree.path().filename().string();
        if (CorrespondMasque(nom, masque)) fichiers.push_back(AvecSeparateur(dossier) + nom);
    }
    // Sorting compares bytes, so it is case-sensitive even though matching is not.
    std::sort(fichiers.begin(), fichiers.end());
    return fichiers;
}

bool SupprimerDossier(const std::string& dossier) {
    std::error_code erreur;
    fs::path chemin(dossier);
    // "a/b/" has an empty filename; taking the parent gives "a/b", the folder itself.
    if (chemin.filename().empty()) chemin = chemin.parent_path();
    if (!fs::is_directory(chemin, erreur)) return false;
    fs::remove_all(chemin, erreur);
    return !erreur;
}
