// Les lectures de la liste des joueurs au démarrage sur une archive .kvj hostile posée dans
// "Joueurs" : jamais de plantage, rien d'écrit hors du dossier de travail.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "players/listes.h"
#include "shell/dossiers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static const std::string dossier = [] {
        const std::string d = "/tmp/alvane_fuzz_liste_" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(d + "Joueurs");
        DefinirDossierProgramme(d);
        return d;
    }();
    {
        std::ofstream f(CheminJoueurs() + "Hostile.kvj", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
    }
    TBackupFile archive;
    LireJoueurs(archive);
    LireJoueursVirtuels(archive, [](const std::string&) { return true; });
    // Seuls le dossier des joueurs et le dossier de travail (vidé) existent.
    for (const auto& e : std::filesystem::directory_iterator(dossier))
        if (e.path().filename() != "Joueurs" && e.path().filename() != "Temporaire") std::abort();
    return 0;
}
