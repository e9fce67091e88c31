// Lecture d'un Etats.kv hostile, avec des tailles de tables venues des premiers octets.
#include <string_view>
#include <vector>

#include "players/joueur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    // Premier octet : nombre de tables ; puis une taille (0..255, ou énorme pour 255) par table.
    if (octets.empty()) return 0;
    const size_t tables = static_cast<unsigned char>(octets[0]) % 8;
    octets.remove_prefix(1);
    std::vector<int32_t> tailles;
    for (size_t i = 0; i < tables && !octets.empty(); ++i) {
        const auto t = static_cast<unsigned char>(octets[0]);
        tailles.push_back(t == 255 ? 0x7FFFFFFF : t);
        octets.remove_prefix(1);
    }
    EtatChargement = ChargementEnCours;
    LireEtats(octets, tailles);
    for (auto& table : Personnage.Hash)
        table.clear();
    return 0;
}
