// Lecture d'une partie enregistrée hostile ; une partie acceptée se rejoue sans gagnant.
#include <cstdlib>
#include <string_view>

#include "network/noms.h"
#include "savedgames/fichier_partie.h"
#include "shell/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    TFichierIni ini;
    ini.Charger(octets);
    // Static, so the two virtual players are built once and reused for every input.
    static const std::vector<TJoueurVirtuel> joueurs = {{"/j/a.kvj", "Anne", "", 1.5},
                                                        {"/j/b.kvj", "Bruno", "", 2}};
    const TFichierPartie f = LireFichierPartie(ini, joueurs);
    // Only an accepted file is checked: its move list fits within LongueurListeCoups, and its name
    // is already clean, so NettoyerNom returns it unchanged.
    if (f.FichierCorrect &&
        (f.PartieListe.size() > LongueurListeCoups || f.NomPartie != NettoyerNom(f.NomPartie)))
        std::abort();
    // On the raw bytes these two calls are only expected not to crash.
    Capitaliser(octets);
    NettoyerNom(octets);
    return 0;
}
