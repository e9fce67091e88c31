// Liste des membres d'une archive .kvj hostile, sans rien extraire : jamais de plantage,
// et jamais plus de membres ni de plus gros membres que les budgets ne le permettent.
#include <cstdlib>
#include <sstream>
#include <string>

#include "players/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    std::istringstream flux(std::string(reinterpret_cast<const char*>(donnees), taille));
    const auto membres = ListerArchive(flux);
    if (!membres) return 0;
    if (membres->size() > static_cast<size_t>(TBackupFile::NbMembresMaximum)) std::abort();
    for (const TMembreArchive& m : *membres)
        if (m.Taille > BudgetMembreJoueur(m.Nom) && m.Taille > (uint64_t{128} << 20)) std::abort();
    return 0;
}
