#pragma once
// Versions mot à mot, lentes, de la recherche alpha-bêta et du choix de coup : les
// versions rapides du noyau doivent rendre exactement les mêmes résultats.
#include <cstdint>

#include "opponents/choix.h"

// Sur Plateau, Trait, NumeroPion, comme CoupAlphaBeta (drapeaux ignorés) ; compte ses nœuds.
int32_t ReferenceCoupAlphaBeta(uint8_t profondeur, uint64_t& noeuds);

TChoix ReferenceChoisirCoup(const TCellules& cellules, int32_t couleur, int32_t niveau,
                            const TCaractere& caractere, const TMemoire& memoire);
