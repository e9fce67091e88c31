#include "shell/fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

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
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return std::nullopt;
    const auto taille = std::filesystem::file_size(chemin, erreur);
    if (erreur || taille > tailleMaximale) return std::nullopt;
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return std::nullopt;
    std::string octets(static_cast<size_t>(taille), '\0');
    f.read(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (static_cast<size_t>(f.gcount()) != octets.size()) return std::nullopt;
    return octets;
}
