#include "shell/fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shell/dossiers.h"

namespace {

bool EcrireTout(int fd, std::string_view octets) {
    size_t ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n = write(fd, octets.data() + ecrits, octets.size() - ecrits);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        ecrits += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool EcrireFichierAtomique(const std::string& chemin, std::string_view octets) {
    if (chemin.empty() || chemin.back() == '/') return false;
    const size_t separateur = chemin.rfind('/');
    const std::string dossier = separateur == std::string::npos ? "." : chemin.substr(0, separateur + 1);
    // Caché et unique : deux écritures simultanées ne se marchent pas dessus.
    std::string modele = separateur == std::string::npos ? std::string() : dossier;
    modele += '.';
    modele += chemin.substr(separateur == std::string::npos ? 0 : separateur + 1);
    modele += ".XXXXXX";
    const int fd = mkostemp(modele.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = EcrireTout(fd, octets);
    // Les droits du fichier remplacé, ou ceux d'un fichier ordinaire : pas ceux, restreints,
    // du fichier provisoire.
    struct stat ancien {};
    const mode_t droits = stat(chemin.c_str(), &ancien) == 0 ? (ancien.st_mode & 07777) : 0644;
    ok = ok && fchmod(fd, droits) == 0;
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(modele.c_str(), chemin.c_str()) == 0;
    if (!ok) {
        unlink(modele.c_str());
        return false;
    }
    // Le renommage n'est durable qu'une fois le dossier écrit ; un échec ici ne défait rien.
    const int d = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        fsync(d);
        close(d);
    }
    return true;
}

std::optional<std::string> LireFichierEntier(const std::string& chemin, size_t tailleMaximale) {
    // O_NOFOLLOW : un lien est refusé à l'ouverture ; O_NONBLOCK : un tube nommé ne bloque pas
    // l'ouverture, et fstat l'écarte ensuite avec tout ce qui n'est pas un fichier ordinaire.
    const int fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> resultat;
    struct stat etat {};
    if (fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size >= 0 &&
        static_cast<uint64_t>(etat.st_size) <= tailleMaximale) {
        std::string octets(static_cast<size_t>(etat.st_size), '\0');
        size_t lus = 0;
        while (lus < octets.size()) {
            const ssize_t n = read(fd, octets.data() + lus, octets.size() - lus);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            lus += static_cast<size_t>(n);
        }
        if (lus == octets.size()) resultat = std::move(octets);
    }
    close(fd);
    return resultat;
}

namespace {

// « .NOM.XXXXXX » : le modèle de EcrireFichierAtomique, six lettres ou chiffres de mkostemp,
// pour un nom de fichier du jeu (paramètres, parties, fichiers et archives des joueurs, statistiques).
bool NomProvisoire(const std::string& nom) {
    constexpr size_t suffixe = 7; // « .XXXXXX »
    if (nom.size() < 1 + 1 + suffixe || nom.front() != '.') return false;
    const size_t point = nom.size() - suffixe;
    if (nom[point] != '.') return false;
    for (size_t i = point + 1; i < nom.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(nom[i]))) return false;
    std::string cible = nom.substr(1, point - 1);
    for (char& c : cible)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string statistiques = NomFichierStatistiques;
    for (char& c : statistiques)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (cible == statistiques) return true;
    for (const char* extension : {".kv", ".kvj", ".ini"}) {
        const std::string e = extension;
        if (cible.size() > e.size() && cible.compare(cible.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

} // namespace

void SupprimerFichiersProvisoires(const std::string& dossier) {
    std::error_code erreur;
    std::filesystem::directory_iterator it(dossier, erreur);
    if (erreur) return;
    for (const auto& entree : it) {
        std::error_code e;
        // symlink_status : un lien n'est jamais suivi, ni effacé.
        if (!std::filesystem::is_regular_file(entree.symlink_status(e)) || e) continue;
        if (NomProvisoire(entree.path().filename().string())) std::filesystem::remove(entree.path(), e);
    }
}
