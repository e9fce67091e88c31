/*
 * Builds seeded random move lists in which no move completes four in a row, and turns a move list
 * into cells by replaying it on the global match.
 */
#include "positions.h"

#include "shell/hasard.h"

std::vector<std::string> PositionsAuHasard(uint64_t graine, int32_t nb, int32_t minimum, int32_t maximum) {
    SemerHasard(graine);
    std::vector<std::string> positions;
    while (static_cast<int32_t>(positions.size()) < nb) {
        const int32_t longueur = minimum + Random(maximum - minimum + 1);
        TTableau t{};
        std::string coups;
        int32_t couleur = Jaune;
        bool bloque = false;
        while (static_cast<int32_t>(coups.size()) < longueur && !bloque) {
            bloque = true;
            // Columns are tried in turn from a random start. Full columns are skipped, and any
            // move that would win is taken back.
            const int32_t depart = Random(7);
            for (int32_t k = 0; k < 7; ++k) {
                const int32_t c = 1 + (depart + k) % 7;
                const int32_t r = HauteurColonne(c, t);
                if (r > NbLignes) continue;
                t[c][r] = couleur;
                if (CoupGagnant(c, t)) {
                    t[c][r] = Vide;
                    continue;
                }
                coups += static_cast<char>('0' + c);
                couleur = AutreCouleur(couleur);
                bloque = false;
                break;
            }
        }
        // If every column was blocked, the game is dropped and a new length is drawn, so each kept
        // list has exactly its drawn length.
        if (!bloque) positions.push_back(coups);
    }
    return positions;
}

TCellules CellulesDe(const std::string& coups) {
    PoserCoups(coups);
    return CellulesPlateau();
}
