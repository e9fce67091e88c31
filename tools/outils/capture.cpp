// alvane-outils capture : dessine la fenêtre du plateau sans écran, à quelques moments
// choisis d'une manche, et l'enregistre en PNG pour juger l'aspect sans lancer le jeu.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <iostream>

#include "commandes.h"
#include "scenario_capture.h"
#include "game/fiche_qt.h"
#include "kit/police.h"

namespace {

bool Enregistrer(TFiche& f, const QDir& dossier, const QString& nom) {
    const QString chemin = dossier.filePath(nom);
    if (!f.grab().save(chemin, "PNG")) {
        std::cerr << "Impossible d'écrire " << chemin.toStdString() << "\n";
        return false;
    }
    std::cout << chemin.toStdString() << "\n";
    return true;
}

int Capture(const std::vector<std::string>& arguments) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    static int argc = 1;
    static char nomProgramme[] = "alvane-outils";
    static char* argv[] = {nomProgramme, nullptr};
    QApplication application(argc, argv);
    ChargerPolicePortee();
    const QDir dossier(QString::fromStdString(arguments.empty() ? "." : arguments[0]));
    if (!dossier.exists() && !QDir().mkpath(dossier.path())) {
        std::cerr << "Dossier impossible à créer : " << dossier.path().toStdString() << "\n";
        return 1;
    }

    PreparerScenarioCapture();
    TFiche fiche;
    fiche.show();
    const bool ok =
        JouerScenarioCapture(fiche, [&](const QString& nom) { return Enregistrer(fiche, dossier, nom); });
    for (const QString& manquante : fiche.ImagesManquantes())
        std::cerr << "Image absente des ressources : " << manquante.toStdString() << "\n";
    fiche.close();
    return ok ? 0 : 1;
}

TEnregistrementCommande enregistrement("capture",
                                       "capture [DOSSIER] : images PNG de la fenêtre du plateau (annonce, "
                                       "plateau vide, pion qui tombe, manche gagnée)",
                                       Capture);

} // namespace
