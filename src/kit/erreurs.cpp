#include "kit/erreurs.h"

#include <QMessageBox>
#include <QString>

std::function<void(const std::string&)> AfficheurErreurs = [](const std::string& texte) {
    QMessageBox::critical(nullptr, QStringLiteral("Alvane"), QString::fromStdString(texte));
};

void SignalerErreur(const std::exception& e) {
    if (AfficheurErreurs) AfficheurErreurs(e.what());
}
