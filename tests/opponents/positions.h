#pragma once
// Positions de test : listes de coups rejouées sur Plateau, et positions tirées de
// parties au hasard semées, sans alignement de quatre.
#include <cstdint>
#include <string>
#include <vector>

#include "game/partie.h"
#include "opponents/choix.h"

// Rejoue la liste sur un plateau vide, jaune d'abord ; met Trait et NumeroPion. Rend faux sur un coup
// impossible.
bool PoserCoups(const std::string& coups);

// nb listes de coups de longueur minimum..maximum, sans alignement, depuis la graine.
std::vector<std::string> PositionsAuHasard(uint64_t graine, int32_t nb, int32_t minimum, int32_t maximum);

// Cases en ordre de colonnes d'une liste de coups.
TCellules CellulesDe(const std::string& coups);
