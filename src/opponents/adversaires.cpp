/*
 * Connects the game controller to the computer opponents: alpha-beta moves, virtual-player moves,
 * and tracking the positions of each virtual round. Each finished round against a person trains on
 * those positions and counts toward the virtual player's totals.
 */
#include "opponents/adversaires.h"

#include <algorithm>

#include "opponents/alphabeta.h"
#include "opponents/apprentissage.h"
#include "opponents/choix.h"
#include "opponents/personnage.h"

void BrancherAdversaires(TControleurPartie& controleur) {
    controleur.CoupAlphaBeta = [](int32_t profondeur) {
        // The depth is clamped to 0..255 before narrowing to uint8_t, so 300 becomes 255 and a
        // negative depth becomes 0.
        return CoupAlphaBeta(static_cast<uint8_t>(std::clamp(profondeur, 0, 255)));
    };
    controleur.CoupJoueurVirtuel = [](int32_t& hesitation) { return CoupJoueurVirtuel(hesitation); };
    controleur.OnMancheVirtuelle = [] {
        ListePositions.clear();
        PositionCourante = PositionVide;
    };
    controleur.OnPionPoseVirtuel = [](int32_t colonne) {
        AjouterPosition(colonne);
        ListePositions.push_back(FormeRangee(PositionCourante));
    };
    // Une manche contre une personne compte comme une partie de plus et fait monter le niveau.
    controleur.OnFinMancheVirtuelle = [](int32_t gagnant) {
        Apprendre(ListePositions, gagnant, Personnage.CA);
        ++Personnage.NbFormation;
        ++Personnage.Caractere.NbPartiesHumains;
    };
}
