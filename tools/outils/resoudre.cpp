// alvane-outils resoudre : la valeur exacte de positions lues sur l'entrée standard, une
// par ligne (les colonnes jouées depuis le plateau vide), pour les scripts. Le livre
// d'ouvertures est celui que porte le programme ; --sans-livre cherche tout (pour vérifier
// le livre, au prix de minutes par position des premiers coups).
#include <iostream>
#include <string>

#include "commandes.h"
#include "kit/ressources.h"
#include "opponents/analyse.h"
#include "opponents/livre.h"

namespace {

int Resoudre(const std::vector<std::string>& a) {
    if (a.size() > 1 || (a.size() == 1 && a[0] != "--sans-livre")) {
        std::cerr << "Usage : alvane-outils resoudre [--sans-livre] < POSITIONS\n";
        return 1;
    }
    std::shared_ptr<TSourceLivre> livre;
    if (a.empty())
        livre = std::make_shared<TSourceLivre>([]() -> std::optional<std::vector<uint8_t>> {
            const QByteArray octets = RessourceBrute("LIVRE");
            if (octets.isEmpty()) return std::nullopt;
            return std::vector<uint8_t>(octets.begin(), octets.end());
        });
    TSolveur solveur(MemoireSolveurParDefaut, livre);
    std::string ligne;
    while (std::getline(std::cin, ligne))
        std::cout << *ResoudreLigne(ligne, solveur) << '\n' << std::flush;
    return 0;
}

TEnregistrementCommande enregistrement("resoudre",
                                       "resoudre [--sans-livre] : valeur exacte des positions lues sur l'entrée "
                                       "(coups joués, une par ligne) et de chacune de leurs colonnes",
                                       Resoudre);

} // namespace
