#include "network/adresse_relais.h"

#include "shell/texte.h"

std::string NormaliserAdresseRelais(const std::string& adresse) {
    std::string resultat(Rogner(adresse));
    if (resultat.empty()) return AdresseRelaisParDefaut;
    if (resultat.find("://") == std::string::npos) resultat = "https://" + resultat;
    const std::string apres = resultat.substr(resultat.find("://") + 3);
    const std::string dernier = resultat.substr(resultat.rfind('/') + 1);
    if (apres.find('/') != std::string::npos && (dernier.empty() || dernier.find('.') != std::string::npos))
        return resultat;
    return resultat + "/";
}
