/*
 * Passes a caught exception's message to the installed error display; with none installed, nothing
 * is shown.
 */
#include "kit/erreurs.h"

#include <QMessageBox>
#include <QString>

void AfficherBoiteErreur(const std::string& texte) {
    QMessageBox::critical(nullptr, QStringLiteral("Alvane"), QString::fromStdString(texte));
}

void SignalerErreur(const std::exception& e) {
    if (AfficheurErreurs) AfficheurErreurs(e.what());
}
