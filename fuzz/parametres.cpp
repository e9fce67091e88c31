// Les réglages lus d'un Alvane.ini hostile : toute valeur retenue est dans son domaine.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "shell/parametres.h"

// Static, so the path is built once per process; the process id keeps parallel fuzzing processes
// from sharing one file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static const std::string chemin = "/tmp/alvane_fuzz_parametres_" + std::to_string(getpid()) + ".ini";
    {
        // The inner scope closes the stream, which flushes the bytes before ParametresFichierIni
        // reopens the file; trunc drops whatever a longer earlier input left.
        std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
    }
    const TParametres p =
        ParametresFichierIni(chemin, {1.5, 2.25}, [](const std::string& police) { return police == "Serif"; });
    if (p.Difficulte < 1 || p.Difficulte > 3) std::abort();
    if (p.NumeroVirtuel < 1 || p.NumeroVirtuel > 2) std::abort();
    if (p.Port < 1 || p.Port > 65535) std::abort();
    return 0;
}
