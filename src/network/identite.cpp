/*
 * Pure rules for the address and the name a player shows, fed with system data by identite_qt so
 * they never query the system themselves. Every name goes through NettoyerNom and has fixed
 * fallbacks.
 */
#include "network/identite.h"

#include "network/noms.h"
#include "shell/texte.h"

std::vector<std::string> ListerAdressesLocales(const std::vector<TCarteReseau>& cartes) {
    std::vector<std::string> avecPasserelle, sansPasserelle;
    for (const TCarteReseau& carte : cartes) {
        const std::string passerelle(Rogner(carte.Passerelle));
        const std::string description(Rogner(carte.Description));
        // A card is routed when its gateway is neither empty nor 0.0.0.0. Its addresses then come
        // before those of unrouted cards, and each group keeps the system order.
        const bool routee = !passerelle.empty() && passerelle != "0.0.0.0";
        for (const std::string& brute : carte.Adresses) {
            const std::string adresse(Rogner(brute));
            if (adresse.empty() || adresse == "0.0.0.0" || adresse.rfind("127.", 0) == 0) continue;
            (routee ? avecPasserelle : sansPasserelle).push_back(adresse + "=" + description);
        }
    }
    avecPasserelle.insert(avecPasserelle.end(), sansPasserelle.begin(), sansPasserelle.end());
    return avecPasserelle;
}

std::string AdresseEntree(const std::string& entree) {
    // Without an '=', find gives npos and the whole entry is kept.
    return entree.substr(0, entree.find('='));
}

std::string AdresseParNomHote(const std::vector<std::array<unsigned char, 4>>& adresses) {
    std::string resultat = AdresseBouclage;
    for (const auto& a : adresses) {
        if (a[0] == 127) continue;
        resultat = std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
                   std::to_string(a[3]);
        const bool privee =
            a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168);
        if (privee) break;
    }
    return resultat;
}

std::string PremiereAdresseLocale(const std::vector<std::string>& liste, const std::string& adresseNomHote) {
    return liste.empty() ? adresseNomHote : AdresseEntree(liste.front());
}

std::string NomJoueurLocal(const std::string& nomAffiche, const std::string& nomComplet,
                           const std::string& identifiant) {
    std::string affiche(Rogner(nomAffiche));
    if (affiche.empty()) affiche = Rogner(nomComplet);
    std::string nom = NettoyerNom(affiche);
    if (nom.empty()) nom = NettoyerNom(identifiant);
    if (nom.empty()) nom = NomJoueurParDefaut;
    return nom;
}

std::string NomAdversaire(const std::string& nom) {
    std::string propre = NettoyerNom(nom);
    return propre.empty() ? NomAdversaireParDefaut : propre;
}
