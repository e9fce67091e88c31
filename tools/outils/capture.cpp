// alvane-outils capture : dessine la fenêtre du plateau sans écran, à quelques moments
// choisis d'une manche, et l'enregistre en PNG pour juger l'aspect sans lancer le jeu.
#include <QDir>
#include <QPixmap>
#include <cstdlib>
#include <iostream>

#include "commandes.h"
#include "hors_ecran.h"
#include "scenario_capture.h"
#include "game/fiche_qt.h"

namespace {

// Largeur des images écrites ; 0 : la taille de la fenêtre. Les images de l'aide sont réduites.
int LargeurImages = 0;

bool Enregistrer(TFiche& f, const QDir& dossier, const QString& nom) {
    QPixmap image = f.grab();
    if (LargeurImages > 0) image = image.scaledToWidth(LargeurImages, Qt::SmoothTransformation);
    return EnregistrerPng(image, dossier, nom);
}

int Capture(const std::vector<std::string>& arguments) {
    TApplicationOutil application;
    LargeurImages = arguments.size() > 1 ? std::atoi(arguments[1].c_str()) : 0;
    QDir dossier;
    if (!PreparerDossierImages(arguments, dossier)) return 1;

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

TEnregistrementCommande
    enregistrement("capture",
                   "capture [DOSSIER [LARGEUR]] : images PNG de la fenêtre du plateau (annonce, "
                   "plateau vide, pion qui tombe, manche gagnée), réduites à LARGEUR "
                   "pixels si elle est donnée (src/resources/aide/images 512 : l'aide)",
                   Capture);

} // namespace
