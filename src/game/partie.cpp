/*
 * Defines the one shared Match and two helpers. One writes the round's moves as column digits; the
 * other resets Match to its defaults.
 */
#include "game/partie.h"

TMatch Match;

std::string ListeCoups() {
    std::string coups;
    for (int32_t n = 1; n < Match.NumeroPion && n <= NbPions; ++n) {
        if (Match.Pions[n].Colonne < 1 || Match.Pions[n].Colonne > NbColonnes) break;
        coups += static_cast<char>('0' + Match.Pions[n].Colonne);
    }
    return coups;
}

void ReinitialiserPartie() {
    Match = TMatch{};
    Match.Joueurs[Jaune].Couleur = Jaune;
    Match.Joueurs[Rouge].Couleur = Rouge;
}
