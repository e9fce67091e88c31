/*
 * Turns the menu's choices into the shared Match for a game on this machine. It sets Trait, the
 * opponent, devices and names, zeroes both scores and marks the match as offline. It returns a
 * difficulty only against the machine.
 */
#include "game/match_local.h"

#include "game/plateau.h"
#include "network/noms.h"

std::optional<int32_t> PreparerMatchLocal(const TChoixMatch& choix) {
    std::optional<int32_t> difficulte;
    Match.Trait = choix.Couleur;
    switch (choix.Genre) {
    case TGenreMatch::ContreOrdinateur:
    case TGenreMatch::ContreJoueurVirtuel: {
        const bool virtuel = choix.Genre == TGenreMatch::ContreJoueurVirtuel;
        Match.ContreMachine = Vrai;
        Match.ModeSeul = virtuel ? SeulContreVirtuel : SeulContreOrdinateur;
        // Against a virtual player the difficulty is always DifficulteJoueurVirtuel, whatever
        // choix.Difficulte holds. Against the computer, the chosen level passes through unchanged.
        difficulte = virtuel ? DifficulteJoueurVirtuel : choix.Difficulte;
        for (int32_t c : {Jaune, Rouge})
            Match.Joueurs[c].Device = DeviceSouris;
        // La personne garde son nom ; le joueur virtuel prend la case de l'autre couleur.
        if (virtuel && choix.NomVirtuel) Match.Joueurs[AutreCouleur(choix.Couleur)].Nom = *choix.NomVirtuel;
        break;
    }
    case TGenreMatch::DeuxJoueurs: {
        Match.ContreMachine = Faux;
        // The chosen colour takes the left slot, so it receives Devices[0] and Noms[0]. For
        // example, Couleur = Rouge gives Rouge the first device and Jaune the second.
        const int32_t gauche = choix.Couleur;
        const int32_t droite = AutreCouleur(gauche);
        Match.Joueurs[gauche].Device = choix.Devices[0];
        Match.Joueurs[droite].Device = choix.Devices[1];
        Match.Joueurs[gauche].Nom = NettoyerNom(choix.Noms[0]);
        Match.Joueurs[droite].Nom = NettoyerNom(choix.Noms[1]);
        break;
    }
    }
    Match.Joueurs[Jaune].Points = Match.Joueurs[Rouge].Points = 0;
    Match.Reseau = HorsReseau;
    Match.MatchVirtuelEnCours = (Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel) ? Vrai : Faux;
    return difficulte;
}
