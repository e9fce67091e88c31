#include "players/listes.h"

std::vector<TJoueurVirtuel> JoueursVirtuels;
int32_t JoueurVirtuelCourant = 0;

const TJoueurVirtuel* JoueurVirtuelChoisi() {
    if (JoueurVirtuelCourant < 1 || static_cast<size_t>(JoueurVirtuelCourant) > JoueursVirtuels.size()) return nullptr;
    return &JoueursVirtuels[static_cast<size_t>(JoueurVirtuelCourant - 1)];
}
