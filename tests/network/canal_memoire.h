#pragma once
// Un canal en mémoire pour les essais : ce qui part est noté ligne par ligne, ce qui
// arrive est injecté en octets bruts, comme d'une socket.
#include <string>
#include <vector>

#include "network/canal.h"

class TCanalMemoire : public TCanal {
public:
    std::vector<std::string> Envoyees;
    void Injecter(std::string_view octets) { Recevoir(octets); }
    void InjecterLigne(std::string_view ligne) { TraiterLigne(ligne); }
    void Connecter() { LeverConnecte(); }
    void Deconnecter() { LeverDeconnecte(); }
    void Echouer(const std::string& texte) { LeverErreur(texte); }
    // Canal fermé avec un pair présent : le "BYE" part, comme sur TCP.
    void Fermer() override {
        if (!Ferme()) EnvoyerLigne("BYE");
        TCanal::Fermer();
    }
    using TCanal::Envoyer;

protected:
    void EnvoyerLigne(const std::string& ligne) override { Envoyees.push_back(ligne); }
};
