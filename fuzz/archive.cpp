// Lecture d'archives .kvj hostiles : jamais de plantage, jamais un membre hors du dossier cible.
#include <cstdlib>
#include <sstream>
#include <string>

#include "players/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    {
        std::istringstream flux(octets);
        TBackupFile archive;
        const std::string dossier = "/dossier/cible/";
        archive.OnRestoreFile = [&](TBackupFile&, std::string& nom, int32_t, bool& extraire) {
            // Le chemin proposé est toujours un fichier directement dans le dossier cible.
            const std::string reste = nom.substr(dossier.size());
            if (nom.compare(0, dossier.size(), dossier) != 0 || reste.empty() || reste == "." ||
                reste == ".." || reste.find('/') != std::string::npos ||
                reste.find('\0') != std::string::npos)
                std::abort();
            extraire = false; // décodé et jeté : rien n'est écrit
        };
        archive.RestoreFromStream(flux, "/dossier/cible");
    }
    std::istringstream flux(octets);
    ListerArchive(flux);
    return 0;
}
