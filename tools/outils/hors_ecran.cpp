/*
 * Holds what the offscreen tool commands share: a fixed argc/argv pair that outlives the
 * QApplication, the application itself with offscreen video and dummy audio by default, the image
 * folder taken from the first argument, a temporary program folder, and PNG writing that prints
 * each written path. The application must be built before any widget, and TProgrammeTemporaire
 * redirects the program folder while it lives.
 */
#include "hors_ecran.h"

#include <iostream>

#include "kit/police.h"
#include "shell/dossiers.h"

// QApplication keeps a reference to argc and to argv for its whole life, so both are
// function-local statics rather than temporaries.
int& ArgcOutil() {
    static int argc = 1;
    return argc;
}

char** ArgvOutil() {
    static char nomProgramme[] = "alvane-outils";
    static char* argv[] = {nomProgramme, nullptr};
    return argv;
}

TApplicationOutil::TApplicationOutil(TPolice police) {
    // Values already in the environment win, so a run can still use a real display or audio
    // driver; both must be set before the QApplication is constructed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    FApplication = std::make_unique<QApplication>(ArgcOutil(), ArgvOutil());
    if (police == AvecPolicePortee) ChargerPolicePortee();
}

bool PreparerDossierImages(const std::vector<std::string>& arguments, QDir& dossier) {
    // Only the first argument is read here; later ones, such as a width, are left to the caller.
    dossier = QDir(QString::fromStdString(arguments.empty() ? "." : arguments[0]));
    if (!dossier.exists() && !QDir().mkpath(dossier.path())) {
        std::cerr << "Dossier impossible à créer : " << dossier.path().toStdString() << "\n";
        return false;
    }
    return true;
}

TProgrammeTemporaire::TProgrammeTemporaire() { DefinirDossierProgramme(FDossier.path().toStdString()); }

namespace {

template <typename TImage>
bool Ecrire(const TImage& image, const QDir& dossier, const QString& nom) {
    const QString chemin = dossier.filePath(nom);
    if (!image.save(chemin, "PNG")) {
        std::cerr << "Impossible d'écrire " << chemin.toStdString() << "\n";
        return false;
    }
    // Only the path goes to stdout so scripts can collect written files; failures go to stderr.
    std::cout << chemin.toStdString() << "\n";
    return true;
}

} // namespace

bool EnregistrerPng(const QPixmap& image, const QDir& dossier, const QString& nom) {
    return Ecrire(image, dossier, nom);
}

bool EnregistrerPng(const QImage& image, const QDir& dossier, const QString& nom) {
    return Ecrire(image, dossier, nom);
}
