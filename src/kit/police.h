#pragma once
// Taille des polices : le jeu donne ses tailles en points d'un écran à 96 points par
// pouce ; Qt les reçoit en pixels. Une seule conversion, utilisée par tous les textes.
//
//   police.setPixelSize(TaillePolice(22));   // 29 pixels
#include <cstdint>

// Hauteur en pixels d'une police de « points » points : Round(points × 96 / 72).
int32_t TaillePolice(int32_t points);
