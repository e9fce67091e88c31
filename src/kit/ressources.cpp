#include "kit/ressources.h"

#include <QFile>

namespace {

QString CheminRessource(const QString& nom) { return QStringLiteral(":/") + nom.toUpper(); }

} // namespace

bool RessourceExiste(const QString& nom) { return QFile::exists(CheminRessource(nom)); }

QByteArray RessourceBrute(const QString& nom) {
    QFile fichier(CheminRessource(nom));
    if (!fichier.open(QIODevice::ReadOnly)) return {};
    return fichier.readAll();
}

QImage ImageRessource(const QString& nom) {
    QImage image;
    image.loadFromData(RessourceBrute(nom));
    return image;
}
