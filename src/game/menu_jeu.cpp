#include "game/menu_jeu.h"

#include "game/partie.h"
#include "shell/valeurs.h"

namespace {

// Les deux questions avant de quitter le match ; faux quand le choix est abandonné.
bool Questions(IFenetresMenuJeu& f) {
    if (Match.PartieModifiee) {
        const int32_t r = f.Informations(ModeInfoEnregistrerPartie);
        if (r != CmdOui && r != CmdNon) return false; // « Annuler » ou Échap
        if (r == CmdOui) {
            if (f.Ouverture(ModeOuvertureSauver) != ResultatOuvertureSauver) {
                f.RestaurerCurseur();
                return false;
            }
            Match.PartieModifiee = Faux;
        }
    }
    if (Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel && Match.JoueurVirtuelModifie) {
        const int32_t r = f.Informations(ModeInfoMemoireJoueur);
        if (r != CmdOui && r != CmdNon) return false;
        if (r == CmdOui) {
            f.Informations(ModeInfoMiseAJourJoueur);
            Match.JoueurVirtuelModifie = Faux;
        }
    }
    return true;
}

void MenuReseau(TControleurPartie& c, IFenetresMenuJeu& f) {
    switch (f.MontrerParchemin()) {
    case CmdDeconnexion:
        f.DesactiverHorloges(true);
        // Une manche entamée ou des points marqués méritent d'être enregistrés.
        if (Match.NumeroPion > 1 || Match.Joueurs[1].Points + Match.Joueurs[2].Points > 0) f.ProposerSauvegardeDifferee();
        f.FermerFiche();
        f.FermerCanal();
        f.EtatReseauApresDeconnexion();
        break;
    case CmdNouvellePartie:
        c.LancerNouvellePartie();
        break;
    case CmdEnregistrer:
        f.Ouverture(ModeOuvertureSauver);
        break;
    case CmdQuitter:
        f.DesactiverHorloges(true);
        f.FermerCanal();
        f.TerminerProgramme();
        break;
    default:
        break;
    }
}

void MenuLocal(TControleurPartie& c, IFenetresMenuJeu& f) {
    // Étape 1 : le match se fige, le pointeur se montre pour le menu.
    f.SuspendreHorloges();
    for (const std::string& s : SonsDescente)
        f.ArreterSon(s.c_str());
    f.RetenirCurseur();

    // Étape 2 : le choix.
    switch (f.MontrerParchemin()) {
    case CmdNouvellePartie:
        c.LancerNouvellePartie();
        f.RestaurerCurseur();
        break;
    case CmdEnregistrer:
        if (f.Ouverture(ModeOuvertureSauver) == ResultatOuvertureSauver)
            Match.PartieModifiee = Faux;
        else
            f.RestaurerCurseur();
        break;
    case CmdOuvrir:
        if (!Questions(f)) {
            f.RestaurerCurseur();
            break;
        }
        // Une partie chargée a remis le plateau en route elle-même.
        if (f.Ouverture(ModeOuvertureCharger) == ResultatOuvertureCharger && f.ChargerPartieChoisie()) break;
        f.RestaurerCurseur();
        break;
    case CmdRetourMenu:
        if (!Questions(f)) {
            f.RestaurerCurseur();
            break;
        }
        f.ArreterSon(SonGagne.c_str());
        f.RestaurerCurseur();
        f.DesactiverHorloges(false);
        f.ViderMemoireJoueur();
        f.FermerFiche();
        break;
    case CmdQuitter:
        if (!Questions(f)) {
            f.RestaurerCurseur();
            break;
        }
        f.RestaurerCurseur();
        f.ViderMemoireJoueur();
        f.DesactiverHorloges(true);
        f.TerminerProgramme();
        break;
    case CmdAnnulerCoup:
        c.AnnulerCoup();
        f.RestaurerCurseur();
        break;
    default: // « Reprendre » et Échap
        if (Match.DemandeMenu) {
            // Le menu a coupé le calcul de la machine (la demande est restée levée) : elle recommence.
            Match.DemandeMenu = Faux;
            Match.Reflexion = 1;
        }
        f.RestaurerCurseur();
        break;
    }
    // Étape 3 : le match repart où il était ; une minuterie arrêtée entre-temps ne repart pas,
    // mais elle ne doit pas non plus rester gelée pour le match suivant.
    f.ReprendreHorloges();
}

} // namespace

void ExecuterMenuJeu(TControleurPartie& controleur, IFenetresMenuJeu& fenetres) {
    if (Match.Reseau != HorsReseau)
        MenuReseau(controleur, fenetres);
    else
        MenuLocal(controleur, fenetres);
    fenetres.ApresMenu();
}
