// Lecture et réécriture d'un fichier INI hostile.
#include <cstdlib>
#include <string_view>

#include "shell/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    TFichierIni ini;
    ini.Charger(octets);
    ini.LireChaine("Partie", "Nom", "");
    ini.LireEntier("Jaune", "Gain", -1);
    for (const std::string& cle : ini.Cles("Partie"))
        ini.LireChaine("Partie", cle, "");
    ini.EcrireChaine("Partie", "Nom", "Été");
    ini.SupprimerCle("Partie", "Reseau");
    ini.EcrireEntier("Rouge", "Gain", 3);
    // Ce qui est écrit se relit : la valeur écrite est retrouvée.
    TFichierIni relu;
    relu.Charger(ini.Octets());
    if (relu.LireEntier("Rouge", "Gain", -1) != 3) std::abort();
    return 0;
}
