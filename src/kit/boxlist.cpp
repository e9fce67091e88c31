/*
 * Shows a vertical list of strings, drawn off screen into FDessin over the bottom slice of a
 * background image, below a band FTopPos pixels high painted in Color. Dessiner lays items out
 * from FTop downwards and records in FPos the boundary after each item; mouse hits, keyboard moves
 * and scrolling all read those boundaries. Scrolling never moves FTop directly: methods set
 * FScroll and the next Dessiner applies it, which is why every change goes through Rafraichir.
 * Selection is 1-based, 0 means none, and OnChange fires after every draw.
 */
#include "kit/boxlist.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "kit/accessibilite.h"
#include "kit/ressources.h"

// Opaque painting is declared because paintEvent covers the whole widget with the band and the
// off-screen image.
TCustomBoxList::TCustomBoxList(QWidget* parent) : QWidget(parent) {
    InstallerAccessibiliteKit();
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont police = font();
    police.setBold(true);
    setFont(police);
    Color = palette().color(QPalette::Window);
    resize(140, 150);
}

int32_t TCustomBoxList::GetPos(int32_t index) const {
    // Out-of-range indices read as 0.
    if (index < 0 || index >= static_cast<int32_t>(FPos.size())) return 0;
    return FPos[static_cast<size_t>(index)];
}

void TCustomBoxList::SetPos(int32_t index, int32_t valeur) {
    if (index < 0) return;
    // The vector grows with zeros up to index. The next Dessiner rebuilds FPos from scratch, so
    // values set here last only until then.
    if (index >= static_cast<int32_t>(FPos.size())) FPos.resize(static_cast<size_t>(index) + 1, 0);
    FPos[static_cast<size_t>(index)] = valeur;
}

void TCustomBoxList::Rafraichir() {
    Dessiner();
    update();
}

void TCustomBoxList::Dessiner() {
    const int32_t largeur = std::max(1, width());
    const int32_t hauteurZone = std::max(1, height() - FTopPos);
    // Le texte à la densité de l'écran ; l'image garde la taille logique de la zone.
    const qreal echelle = std::max<qreal>(1.0, devicePixelRatioF());
    // The image holds physical pixels, rounded up, while its ratio keeps its logical size equal to
    // the zone, so text is rendered at screen density.
    FDessin = QImage(static_cast<int>(std::ceil(largeur * echelle)), static_cast<int>(std::ceil(hauteurZone * echelle)),
                     QImage::Format_RGB32);
    FDessin.setDevicePixelRatio(echelle);
    QPainter p(&FDessin);
    // 1. Le fond : la couleur, ou le bas de l'image de la hauteur de la zone.
    FDessin.fill(Color);
    // The fine background is looked up once per image. A result below ratio 2 is discarded, and
    // the plain image is used.
    if (echelle >= 2 && !FBitMapFinCherche && !FBitMap.isNull()) {
        // Décodé seulement pour un écran dense.
        FBitMapFinCherche = true;
        FBitMapFin = VersionEcran(FBitMap, echelle);
        if (FBitMapFin.devicePixelRatio() < 2) FBitMapFin = QImage();
    }
    // La zone source se compte en pixels de l'image : deux par pixel logique pour le fond fin.
    const QImage& fond = echelle >= 2 && !FBitMapFin.isNull() ? FBitMapFin : FBitMap;
    const int d = qRound(fond.devicePixelRatio());
    // The source rectangle is in image pixels and taken from the bottom. A background 400 pixels
    // high at ratio 2, with a zone 100 high, copies rows 200 to 399.
    if (!fond.isNull())
        p.drawImage(QPoint(0, 0), fond,
                    QRect(0, fond.height() - hauteurZone * d, largeur * d, hauteurZone * d));
    // 2. Le défilement en attente.
    FTop += FScroll;
    FScroll = 0;
    const int32_t gauche = FMargin, largeurTexte = std::max(1, largeur - 2 * FMargin);
    int32_t y = FTop;
    // FPos gets one entry per item plus one: FPos[0] is FTop and FPos[i] is the bottom of item i
    // plus spacing. With FTop 0, spacing 2 and rows 16 high, it reads 0, 18, 36, and so on.
    FPos.assign(static_cast<size_t>(FItems.size()) + 1, 0);
    FPos[0] = y;
    p.setFont(font());
    const int drapeaux = static_cast<int>(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                         (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    // 3. Les éléments, l'un sous l'autre.
    for (int32_t i = 1; i <= static_cast<int32_t>(FItems.size()); ++i) {
        const QString& item = FItems[i - 1];
        const QString texte = FNumbers ? QString::number(i) + QStringLiteral(". ") + item : item;
        const int32_t h =
            p.fontMetrics().boundingRect(QRect(gauche, y, largeurTexte, 0), drapeaux, texte).height();
        // Selection colours appear only while the widget is enabled. A transparent selection keeps
        // the background and changes only the text colour.
        if (i == FCurentItem && isEnabled()) {
            if (!FSelTransparent) p.fillRect(QRect(gauche, y, largeurTexte, h), FBackground);
            p.setPen(FSelection);
        } else {
            p.setPen(palette().color(QPalette::WindowText));
        }
        p.drawText(QRect(gauche, y, largeurTexte, h), drapeaux | Qt::TextDontClip, texte);
        FPos[static_cast<size_t>(i)] = y + h + FSpacing;
        y = FPos[static_cast<size_t>(i)];
    }
    p.end();
    // 4. Ce qui reste caché.
    FDown = FPos.back() > hauteurZone;
    FUp = FTop < 0;
    // 5. Après chaque dessin.
    if (OnChange) OnChange();
}

void TCustomBoxList::paintEvent(QPaintEvent*) {
    // The cached image is redrawn first if the zone size or the screen ratio no longer match it.
    if (FDessin.deviceIndependentSize().toSize() != QSize(std::max(1, width()), std::max(1, height() - FTopPos)) ||
        FDessin.devicePixelRatio() != std::max<qreal>(1.0, devicePixelRatioF()))
        Dessiner();
    QPainter p(this);
    if (FTopPos > 0) p.fillRect(QRect(0, 0, width(), FTopPos), Color);
    p.drawImage(QPoint(0, FTopPos), FDessin);
}

void TCustomBoxList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Rafraichir();
}

void TCustomBoxList::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange ||
        e->type() == QEvent::PaletteChange)
        Rafraichir();
}

void TCustomBoxList::MontrerSelection() {
    if (FCurentItem <= 0) {
        Rafraichir();
        return;
    }
    // Scrolls so the selected item is fully visible: a bottom at 170 in a widget 150 high gives
    // FScroll −20. When the item's top is above zero, the second test wins and brings that top to
    // 0.
    if (GetPos(FCurentItem) + FTopPos > height()) FScroll = height() - GetPos(FCurentItem) - FTopPos;
    if (GetPos(FCurentItem - 1) < 0) FScroll = -GetPos(FCurentItem - 1);
    Rafraichir();
}

void TCustomBoxList::mousePressEvent(QMouseEvent* e) {
    const int32_t y = e->position().toPoint().y() - FTopPos;
    for (int32_t i = 1; i < static_cast<int32_t>(FPos.size()); ++i)
        if (GetPos(i - 1) <= y && y < GetPos(i)) {
            FCurentItem = i;
            break;
        }
    MontrerSelection();
    // The point passed on has y relative to the zone under the band; x is unchanged.
    if (OnMouseDown) OnMouseDown(e, QPoint(e->position().toPoint().x(), y));
}

void TCustomBoxList::MoveDown() {
    if (!isEnabled() || FItems.isEmpty()) return;
    FCurentItem =
        FCurentItem <= 0 ? 1 : std::min<int32_t>(FCurentItem + 1, static_cast<int32_t>(FItems.size()));
    MontrerSelection();
}

void TCustomBoxList::MoveUp() {
    if (!isEnabled() || FItems.isEmpty()) return;
    FCurentItem = FCurentItem <= 0 ? static_cast<int32_t>(FItems.size()) : std::max(FCurentItem - 1, 1);
    MontrerSelection();
}

void TCustomBoxList::ScrollUp() {
    if (!FUp) return;
    // Boundaries grow downwards, so the last negative one is the nearest hidden boundary above. It
    // is scrolled to the top.
    for (int32_t i = static_cast<int32_t>(FPos.size()) - 1; i >= 0; --i)
        if (GetPos(i) < 0) {
            FScroll = -GetPos(i);
            break;
        }
    Rafraichir();
}

void TCustomBoxList::ScrollDown() {
    if (!FDown) return;
    const int32_t limite = height() - FTopPos;
    // The first boundary below the zone is brought to its bottom edge.
    for (int32_t i = 1; i < static_cast<int32_t>(FPos.size()); ++i)
        if (GetPos(i) > limite) {
            FScroll = limite - GetPos(i);
            break;
        }
    Rafraichir();
}

void TCustomBoxList::Display() {
    FTop = 0;
    FScroll = 0;
    FCurentItem = 0;
    Rafraichir();
}

void TCustomBoxList::DefinirMargin(int32_t m) {
    FMargin = m;
    Rafraichir();
}
void TCustomBoxList::DefinirTopPos(int32_t t) {
    FTopPos = t;
    Rafraichir();
}
void TCustomBoxList::DefinirCurentItem(int32_t i) {
    // Clamped to the range 0 to the item count, so 0 still clears the selection.
    FCurentItem = std::clamp<int32_t>(i, 0, static_cast<int32_t>(FItems.size()));
    Rafraichir();
}
void TCustomBoxList::DefinirImage(const QImage& image) {
    FBitMap = image.convertToFormat(QImage::Format_RGB32);
    // A new background invalidates the cached fine version, so it is looked up again.
    FBitMapFin = QImage();
    FBitMapFinCherche = false;
    Rafraichir();
}
void TCustomBoxList::DefinirSpacing(int32_t s) {
    FSpacing = std::max(0, s);
    Rafraichir();
}
void TCustomBoxList::DefinirNumbers(bool n) {
    FNumbers = n;
    Rafraichir();
}
void TCustomBoxList::DefinirSelection(const QColor& c) {
    FSelection = c;
    Rafraichir();
}
void TCustomBoxList::DefinirBackground(const QColor& c) {
    FBackground = c;
    Rafraichir();
}
void TCustomBoxList::DefinirItems(const QStringList& items) {
    FItems = items;
    // A selection beyond the new item count is cleared.
    if (FCurentItem > FItems.size()) FCurentItem = 0;
    Rafraichir();
}
void TCustomBoxList::DefinirSelTransparent(bool t) {
    FSelTransparent = t;
    Rafraichir();
}
void TCustomBoxList::DefinirAlignItems(Qt::Alignment a) {
    FAlignment = a;
    Rafraichir();
}
void TCustomBoxList::DefinirWordWrap(bool w) {
    FWordWrap = w;
    Rafraichir();
}
