// alvane-outils moteur : lit des commandes sur l'entrée standard, une par ligne, et
// répond une ligne par commande, vidée aussitôt, pour piloter le moteur depuis un script.
#include <iostream>
#include <string>

#include "commandes.h"
#include "opponents/moteur.h"

static int Moteur(const std::vector<std::string>& /*arguments*/) {
    std::string ligne;
    while (std::getline(std::cin, ligne))
        std::cout << RepondreMoteur(ligne) << '\n' << std::flush;
    return 0;
}

static TEnregistrementCommande
    enregistrement("moteur",
                   "moteur : lit des commandes sur l'entrée (graine, alphabeta, mesure, virtuel, cle, "
                   "apprendre, niveau), une réponse par ligne",
                   Moteur);
