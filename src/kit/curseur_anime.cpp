/*
 * Builds an animated X server cursor from a list of pixmaps and keeps it on top-level windows
 * whose Qt cursor is the first frame. The constructor always sets the static first-frame cursor.
 * Only when an X display supports both ARGB and animated cursors does it copy every frame into an
 * XcursorImages set and load it, and only then does it install the event filter. Widget enter,
 * leave, cursor-change, show and hide events queue a single Reposer call, which runs after Qt has
 * set its own cursor.
 */
#include "kit/curseur_anime.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>

namespace {

// Null with no application or on a non-X11 platform, which turns every X step below into a no-op.
Display* AffichageX() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

TCurseurAnime::TCurseurAnime(const std::vector<QPixmap>& images, QPoint pointChaud, int intervalle) {
    // An empty list or a null first frame falls back to the arrow cursor.
    FPremiere = images.empty() || images.front().isNull() ? QCursor(Qt::ArrowCursor)
                                                            : QCursor(images.front(), pointChaud.x(), pointChaud.y());
    Display* affichage = AffichageX();
    if (!affichage || images.empty() || !XcursorSupportsARGB(affichage) || !XcursorSupportsAnim(affichage)) return;
    XcursorImages* suite = XcursorImagesCreate(static_cast<int>(images.size()));
    if (!suite) return;
    for (const QPixmap& p : images) {
        // Xcursor attend de l'ARGB prémultiplié, comme QImage le range sur cette machine.
        const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A failed frame stops the loop, so nimage stays short and the check below loads nothing
        // rather than a partial animation.
        if (image.isNull()) break;
        XcursorImage* x = XcursorImageCreate(image.width(), image.height());
        if (!x) break;
        // Le point chaud se donne en pixels logiques ; une image fine en a deux par pixel logique.
        const int d = std::max(1, qRound(p.devicePixelRatio()));
        // For example, hotspot (1,1) on a frame with ratio 2 becomes (2,2), clamped to the last
        // pixel of the frame.
        x->xhot = static_cast<XcursorDim>(std::min(pointChaud.x() * d, image.width() - 1));
        x->yhot = static_cast<XcursorDim>(std::min(pointChaud.y() * d, image.height() - 1));
        x->delay = static_cast<XcursorUInt>(intervalle);
        for (int y = 0; y < image.height(); ++y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // Copied row by row into Xcursor's packed width×height pixel buffer.
            std::copy(ligne, ligne + image.width(), x->pixels + static_cast<size_t>(y) * image.width());
        }
        suite->images[suite->nimage++] = x;
    }
    if (suite->nimage == static_cast<int>(images.size())) FAnime = XcursorImagesLoadCursor(affichage, suite);
    XcursorImagesDestroy(suite);
    if (FAnime != 0) qApp->installEventFilter(this);
}

TCurseurAnime::~TCurseurAnime() {
    if (FAnime == 0) return;
    if (Display* affichage = AffichageX()) XFreeCursor(affichage, FAnime);
}

bool TCurseurAnime::Porte(const QWidget* fenetre) const {
    if (!fenetre->isVisible() || !fenetre->testAttribute(Qt::WA_WState_Created) ||
        !fenetre->testAttribute(Qt::WA_SetCursor))
        return false;
    const QCursor c = fenetre->cursor();
    // The matching cacheKey means the window carries this object's first frame, not some other
    // bitmap cursor.
    return c.shape() == Qt::BitmapCursor && c.pixmap().cacheKey() == FPremiere.pixmap().cacheKey();
}

void TCurseurAnime::Reposer() {
    Display* affichage = AffichageX();
    // Un pointeur d'application (caché pendant le livret) l'emporte sur celui des fenêtres.
    if (FAnime == 0 || !affichage || QGuiApplication::overrideCursor()) return;
    QWidget* sous = QApplication::widgetAt(QCursor::pos());
    bool pose = false;
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (!Porte(fenetre)) continue;
        // Le contrôle sous la souris qui a son propre pointeur le garde.
        if (sous && sous->window() == fenetre) {
            const QWidget* w = sous;
            // Stopping below the window means some ancestor of the hovered widget sets its own
            // cursor, so this window is skipped.
            while (w != fenetre && !w->testAttribute(Qt::WA_SetCursor))
                w = w->parentWidget();
            if (w != fenetre) continue;
        }
        XDefineCursor(affichage, fenetre->winId(), FAnime);
        pose = true;
    }
    if (pose) XFlush(affichage);
}

void TCurseurAnime::PrevoirRepos() {
    // Several events in one pass collapse into a single queued call.
    if (FReposPrevu) return;
    FReposPrevu = true;
    // Après l'événement : Qt aura posé son pointeur, la version animée passe par-dessus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FReposPrevu = false;
            Reposer();
        },
        Qt::QueuedConnection);
}

bool TCurseurAnime::eventFilter(QObject* objet, QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::CursorChange:
    case QEvent::Show:
    case QEvent::Hide:
        if (objet->isWidgetType()) PrevoirRepos();
        break;
    default:
        break;
    }
    // Events are never consumed, only observed.
    return QObject::eventFilter(objet, evenement);
}
