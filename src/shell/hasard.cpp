/*
 * Keeps one process-wide xoshiro256** generator, built on first use with a fixed seed so runs
 * repeat until SemerHasardHorloge or SemerHasard reseeds it. Both Random overloads draw from its
 * outputs, and Arrondir rounds halves to even.
 */
#include "shell/hasard.h"

#include <chrono>
#include <cmath>

namespace {

// xoshiro256** : rapide, et identique sur toute plate-forme (les distributions
// de la bibliothèque standard ne le sont pas).
struct TGenerateur {
    // Generateur seeds this before any use, so these defaults only matter for a bare TGenerateur.
    uint64_t s[4] = {1, 2, 3, 4};

    static uint64_t Rotation(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    void Semer(uint64_t graine) {
        // splitmix64 étale la graine sur les quatre mots d'état.
        for (auto& mot : s) {
            graine += 0x9E3779B97F4A7C15ull;
            uint64_t z = graine;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            mot = z ^ (z >> 31);
        }
    }

    uint64_t Suivant() {
        const uint64_t resultat = Rotation(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotation(s[3], 45);
        return resultat;
    }
};

TGenerateur& Generateur() {
    static TGenerateur g = [] {
        TGenerateur n;
        n.Semer(0x416C76616E65ull);
        return n;
    }();
    return g;
}

} // namespace

void SemerHasardHorloge() {
    Generateur().Semer(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SemerHasard(uint64_t graine) { Generateur().Semer(graine); }

// The top 53 bits times 2^-53 fill a double's mantissa exactly, so the result is at most 1 − 2^-53
// and never 1.0.
double Random() { return static_cast<double>(Generateur().Suivant() >> 11) * 0x1.0p-53; }

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    // Takes the top 32 bits r and returns r·n / 2^32, which is always below n. For example, n = 7
    // and r = 2^31 give 3.
    return static_cast<int32_t>((Generateur().Suivant() >> 32) * static_cast<uint64_t>(n) >> 32);
}

int64_t Arrondir(double x) {
    const double bas = std::floor(x);
    const double reste = x - bas;
    auto entier = static_cast<int64_t>(bas);
    if (reste > 0.5) return entier + 1;
    if (reste < 0.5) return entier;
    // An exact half goes to the even neighbour. For −2.5, floor gives −3 with remainder 0.5; −3 %
    // 2 is −1, so −2 is returned.
    return (entier % 2 == 0) ? entier : entier + 1;
}
