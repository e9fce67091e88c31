#include "game/menu_jeu.h"

#include "game/partie.h"

// Mêmes valeurs que les commandes des menus (le parchemin rend l'action de son libellé).
namespace {

constexpr int32_t Quitter = -1;
constexpr int32_t RetourMenu = -2;
constexpr int32_t Ouvrir = -3;
constexpr int32_t Reprendre = -4;
constexpr int32_t Enregistrer = -5;
constexpr int32_t NouvellePartie = -6;
constexpr int32_t Oui = -8;
constexpr int32_t JouerPartie = -13;
constexpr int32_t Non = -14;
constexpr int32_t Annuler = -15;
constexpr int32_t Deconnexion = -19;

constexpr int32_t ModeEnregistrerPartie = 2;
constexpr int32_t ModeMiseAJourJoueur = 3;
constexpr int32_t ModeMemoireJoueur = 4;

// Les deux questions avant de quitter le match ; faux quand le choix est abandonné.
bool Questions(IFenetresMenuJeu& f) {
    if (PartieModifiee) {
        const int32_t r = f.Informations(ModeEnregistrerPartie);
        if (r != Oui && r != Non) return false; // « Annuler » ou Échap
        if (r == Oui) {
            if (f.Ouverture(Enregistrer) != Enregistrer) {
                f.RestaurerCurseur();
                return false;
            }
            PartieModifiee = Faux;
        }
    }
    if (ContreMachine && ModeSeul == 2 && JoueurVirtuelModifie) {
        const int32_t r = f.Informations(ModeMemoireJoueur);
        if (r != Oui && r != Non) return false;
        if (r == Oui) {
            f.Informations(ModeMiseAJourJoueur);
            JoueurVirtuelModifie = Faux;
        }
    }
    return true;
}

void MenuReseau(TControleurPartie& c, IFenetresMenuJeu& f) {
    switch (f.MontrerParchemin()) {
    case Deconnexion:
        f.DesactiverHorloges(true);
        // Une manche entamée ou des points marqués méritent d'être enregistrés.
        if (NumeroPion > 1 || Joueurs[1].Points + Joueurs[2].Points > 0) f.ProposerSauvegardeDifferee();
        f.FermerFiche();
        f.FermerCanal();
        f.EtatReseauApresDeconnexion();
        break;
    case NouvellePartie:
        c.LancerNouvellePartie();
        break;
    case Enregistrer:
        f.Ouverture(Enregistrer);
        break;
    case Quitter:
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
    case NouvellePartie:
        c.LancerNouvellePartie();
        f.RestaurerCurseur();
        break;
    case Enregistrer:
        if (f.Ouverture(Enregistrer) == Enregistrer)
            PartieModifiee = Faux;
        else
            f.RestaurerCurseur();
        break;
    case Ouvrir:
        if (!Questions(f)) {
            f.RestaurerCurseur();
            break;
        }
        // Une partie chargée a remis le plateau en route elle-même.
        if (f.Ouverture(Ouvrir) == JouerPartie && f.ChargerPartieChoisie()) break;
        f.RestaurerCurseur();
        break;
    case RetourMenu:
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
    case Quitter:
        if (!Questions(f)) {
            f.RestaurerCurseur();
            break;
        }
        f.RestaurerCurseur();
        f.ViderMemoireJoueur();
        f.DesactiverHorloges(true);
        f.TerminerProgramme();
        break;
    default: // « Reprendre » et Échap
        if (DemandeMenu) {
            // Le menu a coupé le calcul de la machine (la demande est restée levée) : elle recommence.
            DemandeMenu = Faux;
            Reflexion = 1;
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
    if (Reseau != 0)
        MenuReseau(controleur, fenetres);
    else
        MenuLocal(controleur, fenetres);
    fenetres.ApresMenu();
}
