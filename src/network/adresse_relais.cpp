/*
 * Turns what the user types into a relay URL, and tests for an https prefix in either letter case.
 */
#include "network/adresse_relais.h"

#include "shell/texte.h"

std::string NormaliserAdresseRelais(const std::string& adresse) {
    std::string resultat(Rogner(adresse));
    if (resultat.empty()) return AdresseRelaisParDefaut;
    if (resultat.find("://") == std::string::npos) resultat = "https://" + resultat;
    const std::string apres = resultat.substr(resultat.find("://") + 3);
    const std::string dernier = resultat.substr(resultat.rfind('/') + 1);
    // A path whose last segment is empty or contains a dot is kept as is: "h.fr/a/r.php" stays
    // unchanged, while "h.fr/a" and a bare "h.fr" both get a final "/".
    if (apres.find('/') != std::string::npos && (dernier.empty() || dernier.find('.') != std::string::npos))
        return resultat;
    return resultat + "/";
}

bool AdresseHttps(std::string_view adresse) {
    static constexpr std::string_view Schema = "https://";
    if (adresse.size() < Schema.size()) return false;
    for (size_t n = 0; n < Schema.size(); ++n) {
        char c = adresse[n];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != Schema[n]) return false;
    }
    return true;
}
