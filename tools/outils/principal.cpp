// alvane-outils : outils en ligne de commande autour des fichiers et du moteur du jeu.
#include <iostream>

#include "commandes.h"

std::map<std::string, TCommandeOutil>& CommandesOutils() {
    static std::map<std::string, TCommandeOutil> commandes;
    return commandes;
}

int main(int argc, char* argv[]) {
    auto& commandes = CommandesOutils();
    if (argc < 2 || !commandes.count(argv[1])) {
        std::cerr << "Usage : alvane-outils COMMANDE [ARGUMENTS…]\n";
        for (const auto& [nom, commande] : commandes) std::cerr << "  " << commande.Aide << "\n";
        return argc < 2 ? 0 : 1;
    }
    std::vector<std::string> arguments(argv + 2, argv + argc);
    return commandes[argv[1]].Executer(arguments);
}
