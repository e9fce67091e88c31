/*
 * Converts game point sizes to pixels, builds the bundled and settings fonts, and draws text with
 * a dark halo. TexteAvecHalo renders the text into a mask and keeps pixels covered to a quarter or
 * more. It gives every pixel the distance to the nearest such pixel by walking offsets sorted by
 * distance, maps that distance to halo opacity, then draws the coloured text on top.
 * TEtiquetteHalo caches that image under a key of all its inputs and only redraws it when one
 * changes.
 */
#include "kit/police.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/ressources.h"

#include "shell/hasard.h"
#include "shell/parametres.h"

// 22 points: 22 × 96 / 72 = 29.33, rounded to 29 pixels.
int32_t TaillePolice(int32_t points) { return static_cast<int32_t>(Arrondir(points * 96.0 / 72.0)); }

QString FamillePolicePortee() {
    return QString::fromStdString(PoliceParDefaut);
}

bool ChargerPolicePortee() {
    // The static runs once; later calls return the first outcome, failure included.
    static const bool chargee = [] {
        if (!RessourceExiste(QStringLiteral("POLICE"))) return false;
        return QFontDatabase::addApplicationFontFromData(RessourceBrute(QStringLiteral("POLICE"))) >= 0;
    }();
    return chargee;
}

QFont PolicePortee(int32_t taille, bool gras) {
    QFont police(FamillePolicePortee());
    // Kept at least 1, since a pixel size must be positive: taille 0 gives 1.
    police.setPixelSize(std::max(1, TaillePolice(taille)));
    police.setBold(gras);
    return police;
}

QFont PoliceReglages(int32_t pixels, bool gras) {
    QFont police(QString::fromStdString(Parametres.Police.empty() ? PoliceParDefaut : Parametres.Police));
    police.setPixelSize(pixels);
    police.setBold(gras);
    return police;
}

namespace {

struct TDecalage {
    int Dx, Dy;
    double Distance;
};

// Les voisins jusqu'à la marge du halo, du plus proche au plus lointain.
const std::vector<TDecalage>& Voisins() {
    static const std::vector<TDecalage> voisins = [] {
        std::vector<TDecalage> v;
        // Only offsets inside the disc of radius MargeHalo are kept, so square corners such as (8,
        // 8) are skipped.
        for (int dy = -MargeHalo; dy <= MargeHalo; ++dy)
            for (int dx = -MargeHalo; dx <= MargeHalo; ++dx) {
                const double d = std::hypot(dx, dy);
                if (d <= MargeHalo) v.push_back({dx, dy, d});
            }
        // Sorted by distance, the first stroke pixel met is the nearest one, and the scan can stop
        // there.
        std::stable_sort(v.begin(), v.end(), [](const TDecalage& a, const TDecalage& b) { return a.Distance < b.Distance; });
        return v;
    }();
    return voisins;
}

// Opacité du halo à une distance donnée du trait : pleine au contact, puis une
// pente douce (courbe en cloche) jusqu'à la marge.
double OpaciteHalo(double distance) {
    if (distance <= RayonHaloPlein + 0.5) return 1.0;
    // t runs from 0 at 3.5 pixels to 1 at MargeHalo: distance 5.75 gives t = 0.5 and opacity 0.8 ×
    // e^-0.8 × 0.5 ≈ 0.18.
    const double t = (distance - RayonHaloPlein - 0.5) / (MargeHalo - RayonHaloPlein - 0.5);
    if (t >= 1.0) return 0.0;
    return 0.8 * std::exp(-3.2 * t * t) * (1.0 - t);
}

} // namespace

QImage TexteAvecHalo(QSize taille, const QString& texte, const QFont& police, const QColor& couleur, int drapeaux,
                     qreal echelle) {
    // Rounded up and kept at least 1 pixel: 101 logical pixels at scale 1.5 give 152.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(taille.width() * echelle))),
                       std::max(1, static_cast<int>(std::ceil(taille.height() * echelle))));
    QImage masque(pixels, QImage::Format_ARGB32_Premultiplied);
    masque.fill(Qt::transparent);
    {
        QPainter p(&masque);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(echelle, echelle);
        p.setFont(police);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), taille), drapeaux, texte);
    }
    const int l = pixels.width(), h = pixels.height();
    // Distance de chaque pixel au trait (pixels couverts au moins au quart).
    std::vector<unsigned char> trait(static_cast<size_t>(l) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* ligne = reinterpret_cast<const QRgb*>(masque.constScanLine(y));
        // Alpha 64 of 255 is the quarter coverage that counts as stroke.
        for (int x = 0; x < l; ++x) trait[static_cast<size_t>(y) * l + x] = qAlpha(ligne[x]) >= 64;
    }
    const double rayon = MargeHalo * echelle;
    QImage resultat(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(y));
        for (int x = 0; x < l; ++x) {
            // Past the margin, so OpaciteHalo gives 0 when no stroke pixel is found.
            double distance = rayon + 1;
            for (const TDecalage& d : Voisins()) {
                // Offsets are logical pixels scaled to device pixels. Because the list is sorted,
                // the first one past the radius ends the search.
                if (d.Distance * echelle > rayon) break;
                const int xx = x + static_cast<int>(std::lround(d.Dx * echelle));
                const int yy = y + static_cast<int>(std::lround(d.Dy * echelle));
                if (xx < 0 || yy < 0 || xx >= l || yy >= h) continue;
                if (trait[static_cast<size_t>(yy) * l + xx]) {
                    // The unscaled distance is kept, so the halo's width stays the same in logical
                    // pixels at any scale.
                    distance = d.Distance;
                    break;
                }
            }
            const int a = static_cast<int>(std::lround(255 * OpaciteHalo(distance)));
            ligne[x] = qRgba(0, 0, 0, a);
        }
    }
    QPainter p(&resultat);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(echelle, echelle);
    p.setFont(police);
    p.setPen(couleur);
    // Same rectangle, flags and scale as the mask, so the letters sit exactly inside their halo.
    p.drawText(QRect(QPoint(0, 0), taille), drapeaux, texte);
    p.end();
    resultat.setDevicePixelRatio(echelle);
    return resultat;
}

void TEtiquetteHalo::paintEvent(QPaintEvent* e) {
    // No text (an image): QLabel paints it as usual.
    if (text().isEmpty()) {
        QLabel::paintEvent(e);
        return;
    }
    const QColor couleur = palette().color(QPalette::WindowText);
    const qreal echelle = devicePixelRatioF();
    // Text, font, colour, size, alignment and scale all change the image, so any of them
    // invalidates the cache.
    const QString cle = QStringLiteral("%1|%2|%3|%4x%5|%6|%7")
                            .arg(text(), font().key(), couleur.name())
                            .arg(width())
                            .arg(height())
                            .arg(static_cast<int>(alignment()))
                            .arg(echelle);
    if (cle != FCleCache) {
        int drapeaux = static_cast<int>(alignment());
        if (wordWrap()) drapeaux |= Qt::TextWordWrap;
        FCache = TexteAvecHalo(size(), text(), font(), couleur, drapeaux, echelle);
        FCleCache = cle;
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), FCache);
}
