#include "game/match_local.h"

#include "game/plateau.h"
#include "network/noms.h"

std::optional<int32_t> PreparerMatchLocal(const TChoixMatch& choix) {
    std::optional<int32_t> difficulte;
    Trait = choix.Couleur;
    switch (choix.Genre) {
    case TGenreMatch::ContreOrdinateur:
    case TGenreMatch::ContreJoueurVirtuel: {
        const bool virtuel = choix.Genre == TGenreMatch::ContreJoueurVirtuel;
        ContreMachine = Vrai;
        ModeSeul = virtuel ? 2 : 1;
        difficulte = virtuel ? DifficulteJoueurVirtuel : choix.Difficulte;
        for (int32_t c : {Jaune, Rouge})
            Joueurs[c].Device = DeviceSouris;
        // La personne garde son nom ; le joueur virtuel prend la case de l'autre couleur.
        if (virtuel && choix.NomVirtuel) Joueurs[AutreCouleur(choix.Couleur)].Nom = *choix.NomVirtuel;
        break;
    }
    case TGenreMatch::DeuxJoueurs: {
        ContreMachine = Faux;
        const int32_t gauche = choix.Couleur;
        const int32_t droite = AutreCouleur(gauche);
        Joueurs[gauche].Device = choix.Devices[0];
        Joueurs[droite].Device = choix.Devices[1];
        Joueurs[gauche].Nom = NettoyerNom(choix.Noms[0]);
        Joueurs[droite].Nom = NettoyerNom(choix.Noms[1]);
        break;
    }
    }
    Joueurs[Jaune].Points = Joueurs[Rouge].Points = 0;
    Reseau = 0;
    MatchVirtuelEnCours = (ContreMachine && ModeSeul == 2) ? Vrai : Faux;
    return difficulte;
}
