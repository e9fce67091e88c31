#pragma once
// Minuterie des tests du contrôleur : rien ne tique tout seul, le test appelle les tics.
#include "game/controleur.h"

class TMinuterieManuelle : public IMinuterie {
public:
    void DefinirActif(bool actif) override { FActif = actif; }
    bool Actif() const override { return FActif; }
    void DefinirIntervalle(int32_t ms) override { FIntervalle = ms; }
    int32_t Intervalle() const override { return FIntervalle; }
    // Comme les vraies minuteries : relancer, c'est arrêter puis remettre en marche.
    void Redemarrer() override {
        FActif = true;
        ++Redemarrages;
    }
    bool FActif = false;
    int32_t FIntervalle = 0;
    int Redemarrages = 0;
};
