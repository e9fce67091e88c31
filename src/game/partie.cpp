#include "game/partie.h"

TTableau Plateau{};
std::array<TJoueur, 3> Joueurs{};
int32_t Trait = Jaune;
int32_t NumeroPion = 1;
int32_t CouleurDepart = Jaune;
int32_t FinDeManche = Faux;
std::array<TPion, NbPions + 1> Pions{};

int32_t ContreMachine = Faux;
int32_t ModeSeul = 1;
int32_t TourMachine = Faux;
uint8_t Reseau = 0;
uint8_t Premier = Jaune;
uint8_t Reflexion = 0;
int32_t DemandeMenu = Faux;
int32_t PartieModifiee = Faux;
int32_t JoueurVirtuelModifie = Faux;
int32_t DelaiVirtuel = 0;
int32_t ColonneMachine = 0;
int32_t CoupDistantEnAttente = 0;

std::string ListeCoups() {
    std::string coups;
    for (int32_t n = 1; n < NumeroPion && n <= NbPions; ++n) {
        if (Pions[n].Colonne < 1 || Pions[n].Colonne > NbColonnes) break;
        coups += static_cast<char>('0' + Pions[n].Colonne);
    }
    return coups;
}

void ReinitialiserPartie() {
    Plateau = {};
    Joueurs = {};
    Joueurs[1].Couleur = Jaune;
    Joueurs[2].Couleur = Rouge;
    Trait = Jaune;
    NumeroPion = 1;
    CouleurDepart = Jaune;
    FinDeManche = Faux;
    Pions = {};
    ContreMachine = Faux;
    ModeSeul = 1;
    TourMachine = Faux;
    Reseau = 0;
    Premier = Jaune;
    Reflexion = 0;
    DemandeMenu = Faux;
    PartieModifiee = Faux;
    JoueurVirtuelModifie = Faux;
    DelaiVirtuel = 0;
    ColonneMachine = 0;
    CoupDistantEnAttente = 0;
}
