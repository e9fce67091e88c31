#include "kit/fenetres_formees.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cstdlib>

QWidget* FenetrePrincipale = nullptr;

namespace {

// Un pixel de la couleur clé, à la tolérance près, n'est pas de la fenêtre.
bool HorsDeLaForme(QRgb p, QColor cle, int32_t tolerance) {
    return std::abs(qRed(p) - cle.red()) <= tolerance && std::abs(qGreen(p) - cle.green()) <= tolerance &&
           std::abs(qBlue(p) - cle.blue()) <= tolerance;
}

// Une image fine ramenée à un pixel par pixel logique : un masque ne se règle qu'en pixels
// logiques. Un pixel logique n'est gardé que si tous ses pixels fins le sont : la couleur clé
// ne se voit jamais au bord.
QImage FormeLogique(const QImage& fine, int densite, QColor cle, int32_t tolerance) {
    QImage logique(fine.width() / densite, fine.height() / densite, QImage::Format_RGB32);
    for (int y = 0; y < logique.height(); ++y)
        for (int x = 0; x < logique.width(); ++x) {
            QRgb p = fine.pixel(x * densite, y * densite);
            for (int dy = 0; dy < densite; ++dy)
                for (int dx = 0; dx < densite; ++dx)
                    if (HorsDeLaForme(fine.pixel(x * densite + dx, y * densite + dy), cle, tolerance))
                        p = cle.rgb();
            logique.setPixel(x, y, p);
        }
    return logique;
}

} // namespace

std::vector<QRect> RectanglesImage(const QImage& source, QColor cle, int32_t tolerance, QPoint decalage) {
    std::vector<QRect> rectangles;
    // La liste grandit par bonds (deux fois sa taille plus 256) : peu de réallocations.
    const auto ajouter = [&](const QRect& r) {
        if (rectangles.size() == rectangles.capacity()) rectangles.reserve(rectangles.size() * 2 + 256);
        rectangles.push_back(r);
    };
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const auto dehors = [&](QRgb p) { return HorsDeLaForme(p, cle, tolerance); };
    for (int y = 0; y < image.height(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && dehors(ligne[x]))
                ++x;
            const int x1 = x;
            while (x < image.width() && !dehors(ligne[x]))
                ++x;
            if (x > x1) ajouter(QRect(decalage.x() + x1, decalage.y() + y, x - x1, 1));
        }
    }
    return rectangles;
}

void RegionDepuisImage(QWidget* fenetre, const QLabel* image, QColor cle, int32_t tolerance) {
    if (!fenetre || !image) return;
    const QPixmap pixmap = image->pixmap();
    if (pixmap.isNull()) return;
    // L'image telle qu'elle se voit : une copie opaque, sans transparence, pixel fin pour pixel fin.
    QImage opaque(pixmap.size(), QImage::Format_RGB32);
    opaque.setDevicePixelRatio(pixmap.devicePixelRatio());
    opaque.fill(Qt::black);
    {
        QPainter p(&opaque);
        p.drawPixmap(0, 0, pixmap);
    }
    const int densite = qRound(pixmap.devicePixelRatio());
    if (densite > 1) opaque = FormeLogique(opaque, densite, cle, tolerance);
    const std::vector<QRect> rectangles = RectanglesImage(opaque, cle, tolerance, image->pos());
    QRegion region;
    region.setRects(rectangles.data(), static_cast<int>(rectangles.size()));
    // Qt lit une région vide comme « pas de masque » : une image toute de la couleur clé
    // ne garde qu'un point hors de la fenêtre, qui ne montre rien et ne prend aucun clic.
    if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);
    fenetre->setMask(region);
    fenetre->update();
}

QPoint PositionCentree(QSize fenetre, const QRect& cible, const QRect& travail) {
    int x = cible.left() + (cible.width() - fenetre.width()) / 2;
    int y = cible.top() + (cible.height() - fenetre.height()) / 2;
    if (travail.isValid()) {
        // Dans la zone de travail ; plus grande qu'elle, son coin haut gauche reste visible.
        x = std::max(std::min(x, travail.right() + 1 - fenetre.width()), travail.left());
        y = std::max(std::min(y, travail.bottom() + 1 - fenetre.height()), travail.top());
    }
    return {x, y};
}

void CentrerFenetre(QWidget* fenetre) {
    if (!fenetre) return;
    if (FenetrePrincipale && FenetrePrincipale != fenetre && FenetrePrincipale->isMinimized())
        FenetrePrincipale->showNormal();
    const QWidget* plusGrande = nullptr;
    int64_t aire = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == fenetre || !w->isVisible() || w->isMinimized() || !w->windowHandle()) continue;
        const int64_t a = static_cast<int64_t>(w->width()) * w->height();
        if (a > aire) {
            aire = a;
            plusGrande = w;
        }
    }
    QScreen* ecran = nullptr;
    QRect cible;
    if (plusGrande) {
        cible = QRect(plusGrande->mapToGlobal(QPoint(0, 0)), plusGrande->size());
        ecran = plusGrande->screen();
    }
    if (!ecran) ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    const QRect travail = ecran ? ecran->availableGeometry() : QRect();
    if (!plusGrande) cible = travail;
    fenetre->move(PositionCentree(fenetre->size(), cible, travail));
}

QPixmap ImageCleCouleur(const QImage& image, const QColor& cle) {
    QPixmap p = QPixmap::fromImage(image);
    if (!p.isNull()) p.setMask(p.createMaskFromColor(cle, Qt::MaskInColor));
    return p;
}

QPixmap ImageCleCoin(const QImage& image) {
    if (image.isNull()) return {};
    return ImageCleCouleur(image, image.pixelColor(0, image.height() - 1));
}
