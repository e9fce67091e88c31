#pragma once
// Le générateur aléatoire du processus et l'arrondi du jeu.
// Un seul générateur, semé par l'horloge au démarrage ; les tests le sèment
// eux-mêmes pour fixer les parties.
//
//   SemerHasard(42);
//   int colonne = 1 + Random(7);   // 1..7
#include <cstdint>

void SemerHasardHorloge();
void SemerHasard(uint64_t graine);

// Entier de 0 à n − 1 (0 quand n ≤ 0).
int32_t Random(int32_t n);
// Réel de [0, 1).
double Random();

// Arrondi au plus proche, une moitié allant vers le voisin pair (2.5 → 2, 3.5 → 4).
int64_t Arrondir(double x);
// Le même arrondi pour numerateur / denominateur (> 0), calculé exactement en entiers ;
// en ligne : l'évaluation des joueurs virtuels l'appelle à chaque feuille.
inline int64_t ArrondirQuotient(int64_t numerateur, int64_t denominateur) {
    int64_t q = numerateur / denominateur;
    int64_t reste = numerateur % denominateur;
    if (reste < 0) {
        reste += denominateur;
        --q;
    }
    if (2 * reste > denominateur) return q + 1;
    if (2 * reste < denominateur) return q;
    return (q % 2 == 0) ? q : q + 1;
}
