#pragma once
// Les sous-commandes d'alvane-outils : chacune vit dans son fichier et s'inscrit
// elle-même, ainsi :
//
//   static int Moteur(const std::vector<std::string>& arguments);
//   static TEnregistrementCommande enregistrement("moteur", "moteur : lit des commandes…", Moteur);
//
// Une commande rend le code de sortie du programme.
#include <functional>
#include <map>
#include <string>
#include <vector>

using TCommande = std::function<int(const std::vector<std::string>& arguments)>;

struct TCommandeOutil {
    std::string Aide;
    TCommande Executer;
};

std::map<std::string, TCommandeOutil>& CommandesOutils();

struct TEnregistrementCommande {
    TEnregistrementCommande(const std::string& nom, const std::string& aide, TCommande commande) {
        CommandesOutils()[nom] = {aide, std::move(commande)};
    }
};
