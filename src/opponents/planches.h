#pragma once
// Planche de bits d'une couleur : la case (c, r) au bit (c − 1) × 7 + (r − 1).
//
//    ligne 6   5 12 19 26 33 40 47
//    ...
//    ligne 1   0  7 14 21 28 35 42      (les bits 6, 13, … 48 restent à 0 :
//              c1 c2 c3 c4 c5 c6 c7      ils arrêtent les décalages entre colonnes)
#include <cstdint>

constexpr int PasColonne = 7;
constexpr uint64_t LigneDuBas = 0x0040810204081ull; // bit 0 de chaque colonne
constexpr uint64_t PlateauEntier = LigneDuBas * 0x3Full;

// Cases vides où un pion de cette couleur alignerait au moins quatre pions à travers lui.
constexpr uint64_t CasesGagnantes(uint64_t pions, uint64_t occupe) {
    uint64_t r = (pions << 1) & (pions << 2) & (pions << 3); // trois pions dessous
    for (int pas : {PasColonne, PasColonne - 1, PasColonne + 1}) {
        uint64_t p = (pions << pas) & (pions << 2 * pas);
        r |= p & (pions << 3 * pas);
        r |= p & (pions >> pas);
        p = (pions >> pas) & (pions >> 2 * pas);
        r |= p & (pions << pas);
        r |= p & (pions >> 3 * pas);
    }
    return r & (PlateauEntier ^ occupe);
}
