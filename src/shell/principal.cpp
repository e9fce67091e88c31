// Point d'entrée du programme.
#include <QApplication>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/erreurs.h"
#include "kit/evenements.h"
#include "kit/fenetres_formees.h"
#include "kit/police.h"
#include "opponents/personnage.h"
#include "shell/dossiers.h"
#include "shell/exterieur.h"
#include "shell/hasard.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    DefinirDossierProgramme(QCoreApplication::applicationDirPath().toStdString());
    SupprimerDossier(CheminTemporaire());
    ChargerPolicePortee();
    SemerHasardHorloge();
    QApplication::setApplicationName(QStringLiteral("Alvane"));
    // Ce que le noyau reçoit de l'interface, branché une fois pour toutes.
    TraiterEvenementEnAttente = TraiterEvenementsLimite;
    AfficheurErreurs = AfficherBoiteErreur;

    // En attendant le menu principal : une personne (les jaunes, à gauche) contre l'ordinateur
    // en difficulté intermédiaire, manche après manche ; Échap ferme la fenêtre.
    ReinitialiserPartie();
    Joueurs[Jaune] = {Jaune, DeviceSouris, 0, "Vous"};
    Joueurs[Rouge] = {Rouge, DeviceSouris, 0, "Moi"};
    ContreMachine = Vrai;
    ModeSeul = 1;
    Reseau = 0;
    Trait = Jaune;
    TFiche fiche;
    fiche.Controleur().Difficulte = 2;
    fiche.Controleur().NouveauJeu(false);
    fiche.Controleur().Initialiser(false);
    // Sans menu principal sous elle, la fenêtre se centre dans la zone de travail de l'écran.
    CentrerFenetre(&fiche);
    fiche.show();
    fiche.Rafraichir();
    return QApplication::exec();
}
