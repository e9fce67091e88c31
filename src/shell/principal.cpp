// Point d'entrée du programme : le démarrage, dans son ordre, puis la boucle d'événements
// jusqu'à la fermeture du menu principal.
#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <string>

#include "kit/erreurs.h"
#include "kit/evenements.h"
#include "kit/ressources.h"
#include "opponents/personnage.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/exterieur.h"
#include "shell/plateforme.h"
#include "shell/programme_qt.h"

namespace {

std::string Environnement(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur ? valeur : "";
}

} // namespace

int main(int argc, char* argv[]) {
    // Sous Wayland, X quand il est offert : sinon les fenêtres ne se placent ni ne prennent leur forme.
    const std::string plateforme = PlateformeQtPreferee(Environnement("QT_QPA_PLATFORM"),
                                                        Environnement("WAYLAND_DISPLAY"), Environnement("DISPLAY"));
    if (!plateforme.empty()) setenv("QT_QPA_PLATFORM", plateforme.c_str(), 1);
    QApplication application(argc, argv);
    // Les programmes lancés d'ici (navigateur, gestionnaire de fichiers) choisissent seuls.
    if (!plateforme.empty()) unsetenv("QT_QPA_PLATFORM");
    InstallerTraductionsQt();
    // Avant tout son : SDL ne doit pas prendre SIGTERM et SIGINT pour lui.
    InstallerSignauxArret();
    // Les fichiers du jeu à côté du programme, ou chez l'utilisateur quand ce dossier ne s'écrit pas.
    DefinirDossierProgramme(ChoisirDossierFichiers(QCoreApplication::applicationDirPath().toStdString(),
                                                   Environnement("XDG_DATA_HOME"), QDir::homePath().toStdString()));

    // Une seule instance ; la seconde montre la première et s'en va sans rien écrire.
    TInstanceUnique instance(DossierProgramme());
    if (!instance.Prendre()) return 0;
    // Le fond du menu et son plateau décoratif, ses plus grosses images, se décodent sur l'autre
    // cœur pendant que ce fil prépare le reste du menu.
    PrechargerImages({QStringLiteral("FOND"), QStringLiteral("TABLEAU")});
    // Seule maintenant, l'instance peut jeter le dossier de travail d'une session passée
    // (plus tôt, elle risquerait de vider celui d'une instance en cours).
    SupprimerDossier(CheminTemporaire());
    SupprimerProvisoiresAbandonnes(DossierProgramme());

    // Ce qu'attendent les fenêtres : police, joueurs fournis (le menu les compte), réglages de l'application ;
    // l'aide, que le menu ne montre pas, est copiée après sa première image.
    EnregistrerPolicePrivee();
    InstallerJoueursFournis(DossierProgramme());
    ReglerApplication();
    // Ce que le noyau reçoit de l'interface, branché une fois pour toutes.
    TraiterEvenementEnAttente = TraiterEvenementsLimite;
    AfficheurErreurs = AfficherBoiteErreur;

    // Les fenêtres, dans leur ordre, et leurs connexions ; puis le menu jusqu'à sa fermeture.
    TOptionsProgramme options;
    options.FenetresApresPremiereImage = true;
    options.ApresPremiereImage = [] { InstallerAide(DossierProgramme()); };
    TProgramme programme(options);
    programme.RelierInstance(instance);
    return programme.Executer();
}
