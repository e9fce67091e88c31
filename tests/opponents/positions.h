#pragma once
// Positions de test : positions tirées de parties au hasard semées, sans alignement de
// quatre ; PoserCoups (aides_partie.h) les rejoue sur Plateau.
#include <cstdint>
#include <string>
#include <vector>

#include "aides_partie.h"
#include "game/partie.h"
#include "opponents/choix.h"


// nb listes de coups de longueur minimum..maximum, sans alignement, depuis la graine.
std::vector<std::string> PositionsAuHasard(uint64_t graine, int32_t nb, int32_t minimum, int32_t maximum);

// Cases en ordre de colonnes d'une liste de coups.
TCellules CellulesDe(const std::string& coups);
