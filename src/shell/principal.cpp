// Point d'entrée du programme.
#include <QApplication>
#include <QLabel>

#include "shell/dossiers.h"
#include "shell/hasard.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    DefinirDossierProgramme(QCoreApplication::applicationDirPath().toStdString());
    SupprimerDossier(CheminTemporaire());
    SemerHasardHorloge();
    QApplication::setApplicationName(QStringLiteral("Alvane"));

    QLabel fenetre(QStringLiteral("Alvane"));
    fenetre.setAlignment(Qt::AlignCenter);
    fenetre.resize(1024, 768);
    fenetre.show();
    return QApplication::exec();
}
