#include "windows/visage_qt.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

#include "kit/fenetres_formees.h"
#include "kit/ressources.h"
#include "players/gestion.h"

namespace {

// L'ovale du visage, en pixels : centre, rayons, et l'épaisseur de son cerne rapportée aux rayons.
struct TOvale {
    double Cx = LargeurVisage / 2.0, Cy = HauteurVisage / 2.0;
    double Rx = Cx - 1, Ry = Cy - 1;
    double Epaisseur = 1.2 / std::min(Rx, Ry);
    // Distance rapportée au bord de l'ovale (1 sur le bord) du point (x, y).
    double Distance(double x, double y) const {
        const double dx = (x - Cx) / Rx, dy = (y - Cy) / Ry;
        return std::sqrt(dx * dx + dy * dy);
    }
    QRectF Cadre(double echelle) const {
        return {Cx - Rx * echelle, Cy - Ry * echelle, 2 * Rx * echelle, 2 * Ry * echelle};
    }
};

// Le visage de deux pixels par pixel logique : le portrait agrandi tel quel (il n'existe qu'à
// l'échelle 1), l'ovale et son cerne redessinés lissés à la finesse de l'écran, le dehors
// transparent. Le cerne et le dehors d'origine prennent d'abord la couleur du portrait juste
// en dedans : l'escalier de l'ancien cerne ne déborde pas du nouveau.
QImage VisageFin(const QImage& visage) {
    const TOvale o;
    QImage plein = visage.convertToFormat(QImage::Format_RGB32);
    const double interieur = 1 - o.Epaisseur - 0.75 / std::min(o.Rx, o.Ry);
    for (int y = 0; y < plein.height(); ++y)
        for (int x = 0; x < plein.width(); ++x) {
            const double d = o.Distance(x + 0.5, y + 0.5);
            if (d <= 1 - o.Epaisseur) continue;
            const double k = interieur / d;
            const int xi = std::clamp(static_cast<int>(o.Cx + (x + 0.5 - o.Cx) * k), 0, plein.width() - 1);
            const int yi = std::clamp(static_cast<int>(o.Cy + (y + 0.5 - o.Cy) * k), 0, plein.height() - 1);
            plein.setPixel(x, y, visage.pixel(xi, yi));
        }
    // Un ovale plein, lissé, sur du transparent : noir jusqu'au bord, ou seulement en dedans du cerne.
    const auto ovale = [&](double echelle) {
        QImage image(visage.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(o.Cadre(echelle));
        return image;
    };
    QImage portrait = plein.scaled(plein.size() * 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    portrait.setDevicePixelRatio(2);
    {
        // Le portrait ne garde que le dedans du cerne.
        QPainter p(&portrait);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, ovale(1 - o.Epaisseur));
    }
    QImage fin = ovale(1);
    QPainter p(&fin);
    p.drawImage(0, 0, portrait);
    return fin;
}

} // namespace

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
    const TOvale o;
    for (int y = 0; y < HauteurVisage; ++y)
        for (int x = 0; x < LargeurVisage; ++x) {
            const double d = o.Distance(x + 0.5, y + 0.5);
            if (d > 1)
                visage.setPixelColor(x, y, RougeVisage);
            else if (d > 1 - o.Epaisseur)
                visage.setPixelColor(x, y, Qt::black);
        }
    return visage;
}

QPixmap PixmapVisage(const QImage& visage, QSize taille, qreal rapportPixels) {
    if (visage.isNull()) return {};
    if (DensiteImages(rapportPixels) >= 2 && visage.size() == QSize(LargeurVisage, HauteurVisage)) {
        QImage fin = VisageFin(visage);
        if (taille.isValid() && (LargeurVisage > taille.width() || HauteurVisage > taille.height())) {
            fin = fin.scaled(taille * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            fin.setDevicePixelRatio(2);
        }
        return QPixmap::fromImage(fin);
    }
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

QPixmap VisageMontre(const QImage& visage, qreal rapportPixels) {
    if (DensiteImages(rapportPixels) >= 2 && visage.size() == QSize(LargeurVisage, HauteurVisage))
        return PixmapVisage(visage, {}, rapportPixels);
    return ImageCleCoin(visage);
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
