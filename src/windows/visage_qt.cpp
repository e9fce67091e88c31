#include "windows/visage_qt.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

#include "players/gestion.h"

QImage ComposerVisage(const QImage* portrait) {
    const bool avecPortrait = portrait && !portrait->isNull();
    QImage visage(LargeurVisage, HauteurVisage, QImage::Format_RGB888);
    visage.fill(avecPortrait && portrait->width() > 1 && portrait->height() > 1 ? portrait->pixelColor(1, 1)
                                                                                : BleuVisage);
    if (avecPortrait) {
        QPainter p(&visage);
        p.drawImage((LargeurVisage - portrait->width()) / 2, (HauteurVisage - portrait->height()) / 2,
                    *portrait);
    }
    // L'ovale pixel par pixel, sans lissage : aucun pixel rosé ne doit naître entre le rouge
    // transparent et le visage ; le trait d'un pixel le long du bord cache l'escalier.
    const double cx = LargeurVisage / 2.0, cy = HauteurVisage / 2.0;
    const double rx = cx - 1, ry = cy - 1;
    const double epaisseur = 1.2 / std::min(rx, ry);
    for (int y = 0; y < HauteurVisage; ++y)
        for (int x = 0; x < LargeurVisage; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1)
                visage.setPixelColor(x, y, RougeVisage);
            else if (d > 1 - epaisseur)
                visage.setPixelColor(x, y, Qt::black);
        }
    return visage;
}

QPixmap PixmapVisage(const QImage& visage, QSize taille) {
    if (visage.isNull()) return {};
    QImage transparent = visage.convertToFormat(QImage::Format_ARGB32);
    const QRgb rouge = RougeVisage.rgb();
    for (int y = 0; y < transparent.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(transparent.scanLine(y));
        for (int x = 0; x < transparent.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == (rouge & 0xFFFFFF)) ligne[x] = 0;
    }
    if (taille.isValid() && (transparent.width() > taille.width() || transparent.height() > taille.height()))
        transparent = transparent.scaled(taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(transparent);
}

QImage VisageDesOctets(const std::string& octets) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(octets.data()), static_cast<int>(octets.size()));
    return image;
}

std::string OctetsBmp(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&tampon, "BMP");
    return octets.toStdString();
}

QString TexteQt(const std::string& texte) {
    return QString::fromStdString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
