// Lecture d'un Joueur.kv hostile : l'en-tête strict du chargement et le résumé tolérant.
#include <cstdlib>
#include <string_view>

#include "players/joueur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    if (const auto entete = LireEnteteJoueur(octets)) {
        const TCaractere& c = entete->Caractere;
        // Un caractère lu sort toujours normalisé.
        if (c.Plafond < 1 || c.Plafond > 10 || c.NiveauDepart < 1 || c.NiveauDepart > c.Plafond ||
            entete->Tailles.size() > 256)
            std::abort();
    }
    const TFicheJoueur f = FicheJoueurDuTexte(octets);
    if (f.Caractere.Concentration < 0 || f.Caractere.Concentration > 10) std::abort();
    return 0;
}
