// alvane-outils aide : ouvre la fenêtre d'aide sans écran sur un sujet et l'enregistre
// en PNG, pour juger l'aspect des pages telles que le jeu les montre.
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include "commandes.h"
#include "hors_ecran.h"
#include "kit/ressources.h"
#include "shell/dossiers.h"
#include "windows/aide_qt.h"

namespace {

int CaptureAide(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        std::cerr << "usage : alvane-outils aide FICHIER.png [SUJET [LARGEUR HAUTEUR]]\n";
        return 2;
    }
    // Les pages telles que les montre une installation sans la police portée.
    TApplicationOutil application(TApplicationOutil::SansPolicePortee);
    // Le fichier d'aide que le programme porte, écrit à part : le dossier du programme reste tel quel.
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(QStringLiteral("Alvane.chm")));
    if (!dossier.isValid() || !fichier.open(QIODevice::WriteOnly) ||
        fichier.write(RessourceBrute(QStringLiteral("AIDE"))) <= 0) {
        std::cerr << "Pas de fichier d'aide dans le programme\n";
        return 1;
    }
    fichier.close();
    DefinirDossierProgramme(dossier.path().toStdString());
    AfficherAide(arguments.size() > 1 ? arguments[1] : "index.htm");
    TFenetreAide* fenetre = FenetreAide();
    if (!fenetre) {
        std::cerr << "Le fichier d'aide ne s'ouvre pas\n";
        return 1;
    }
    if (arguments.size() > 3) fenetre->resize(std::stoi(arguments[2]), std::stoi(arguments[3]));
    QTest::qWait(50);
    const QString chemin = QString::fromStdString(arguments[0]);
    if (!fenetre->grab().save(chemin, "PNG")) {
        std::cerr << "Impossible d'écrire " << arguments[0] << "\n";
        return 1;
    }
    std::cout << arguments[0] << " : " << fenetre->windowTitle().toStdString() << "\n";
    FermerAide();
    return 0;
}

TEnregistrementCommande enregistrement("aide",
                                       "aide FICHIER.png [SUJET [LARGEUR HAUTEUR]] : la fenêtre d'aide "
                                       "ouverte sur un sujet (index.htm par défaut), en PNG",
                                       CaptureAide);

} // namespace
