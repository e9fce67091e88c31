/*
 * Gathers the small hand-made controls of the interface and the helpers around them.
 * TCurseurDifficulte is a vertical value slider that maps values to y through PositionValeur and
 * back through ValeurPosition, and reports changes to accessibility and OnChange. TImageMouse is a
 * label that swaps images by Style on hover, press and click, plays sounds through SonControles,
 * and for style 4 moves a file to the trash. The remaining helpers make line and text edits
 * transparent, size a TEllipse so a field sits inside it, colour a field and its ellipse alike,
 * build labels and replace a field's text.
 */
#include "kit/controles.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "game/plateau.h"
#include "kit/accessibilite.h"
#include "kit/ressources.h"
#include "kit/son.h"
#include "shell/hasard.h"

// While this hook is set and returns true, TImageMouse ignores the pointer entering and leaving.
std::function<bool()> LivretVisible;
// Every control sound goes through this hook; replacing it redirects sounds, and clearing it
// silences them.
std::function<void(const QString&)> SonControles = [](const QString& nom) { JouerSon(nom); };

namespace {
bool LivretMontre() {
    return LivretVisible && LivretVisible();
}
void Son(const char* nom) {
    if (SonControles) SonControles(QString::fromLatin1(nom));
}
} // namespace

// --- TCurseurDifficulte -----------------------------------------------------------------

TCurseurDifficulte::TCurseurDifficulte(QWidget* parent) : QWidget(parent) {
    InstallerAccessibiliteKit();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    Color = QColor(0xF0, 0xF0, 0xF0); // la face des boutons, comme tout contrôle neuf
    resize(33, 170);
}

void TCurseurDifficulte::DefinirMinValue(int32_t v) {
    FMin = v;
    // Re-applying the current value reclamps it into the new range. update() follows because
    // DefinirValue repaints only when the value changes, while the ticks move anyway.
    DefinirValue(FValeur);
    update();
}

void TCurseurDifficulte::DefinirMaxValue(int32_t v) {
    FMax = v;
    DefinirValue(FValeur);
    update();
}

void TCurseurDifficulte::DefinirValue(int32_t v) {
    // An inverted range collapses to FMin, since the upper bound is never below FMin.
    v = std::clamp(v, FMin, std::max(FMin, FMax));
    if (v == FValeur) return;
    FValeur = v;
    update();
    // Accessibility and OnChange are told only about real changes, after the repaint request.
    QAccessibleValueChangeEvent lu(this, FValeur);
    QAccessible::updateAccessibility(&lu);
    if (OnChange) OnChange();
}

int32_t TCurseurDifficulte::PositionValeur(int32_t v) const {
    const int32_t h = height();
    if (FMin >= FMax) return h / 2;
    // FMax sits 10 pixels from the top and FMin 10 pixels from the bottom. With h 170, range 1 to
    // 5 and v 3: 2 / 4 × 150 = 75, so y is 85. An empty range puts everything at mid-height.
    return static_cast<int32_t>(Arrondir(static_cast<double>(FMax - v) / (FMax - FMin) * (h - 20))) + 10;
}

int32_t TCurseurDifficulte::ValeurPosition(int32_t y) const {
    const int32_t h = height();
    // Inverse of PositionValeur: in the same case, y 85 gives 75 / 150 × 4 = 2, so the value is 3.
    // A widget 20 pixels high or less has no track, so the value stays as it is.
    if (h <= 20) return FValeur;
    const int32_t v =
        FMax - static_cast<int32_t>(Arrondir(static_cast<double>(y - 10) / (h - 20) * (FMax - FMin)));
    return std::clamp(v, FMin, std::max(FMin, FMax));
}

void TCurseurDifficulte::mousePressEvent(QMouseEvent* e) {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    // A press jumps the thumb to the pointer, with the left button and a non-empty range only.
    if (e->button() == Qt::LeftButton && FMin < FMax)
        DefinirValue(ValeurPosition(e->position().toPoint().y()));
}

void TCurseurDifficulte::mouseMoveEvent(QMouseEvent* e) {
    if ((e->buttons() & Qt::LeftButton) && FMin < FMax)
        DefinirValue(ValeurPosition(e->position().toPoint().y()));
    // OnMouseMove is called for every move, whether dragging or not.
    if (OnMouseMove) OnMouseMove(e);
}

void TCurseurDifficulte::keyPressEvent(QKeyEvent* e) {
    // OnKeyDown sees every key before the slider handles it.
    if (OnKeyDown) OnKeyDown(e);
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
        DefinirValue(FValeur + 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_PageDown:
        DefinirValue(FValeur - 1);
        break;
    case Qt::Key_Home:
        // Home goes to the maximum, shown at the top, and End to the minimum.
        DefinirValue(FMax);
        break;
    case Qt::Key_End:
        DefinirValue(FMin);
        break;
    default:
        // Other keys go to QWidget, which ignores them, and return before accept().
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TCurseurDifficulte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Color);
    const QColor gris(128, 128, 128), blanc(255, 255, 255), noir(0, 0, 0), argent(192, 192, 192);
    const QColor face = palette().color(QPalette::Button);
    const int32_t haut = PositionValeur(FMax), bas = PositionValeur(FMin);
    // La rainure creusée, cinq pixels de large.
    p.setPen(gris);
    // The groove runs from 6 pixels above the top tick to 7 below the bottom one. It is grey and
    // black on the upper left and white on the lower right, so it looks sunk.
    p.drawLine(12, haut - 6, 12, bas + 7);
    p.drawLine(12, haut - 6, 16, haut - 6);
    p.setPen(blanc);
    p.drawLine(16, haut - 6, 16, bas + 6);
    p.drawLine(16, bas + 6, 11, bas + 6);
    p.setPen(noir);
    p.drawLine(13, haut - 5, 13, bas + 5);
    // Les crans.
    p.setPen(argent);
    // One tick is drawn for each integer value, from x 27 to 31.
    for (int32_t v = FMin; v <= std::max(FMin, FMax); ++v)
        p.drawLine(27, PositionValeur(v), 31, PositionValeur(v));
    // Le pouce, en relief.
    const int32_t w = PositionValeur(FValeur);
    // The thumb is a five-sided shape pointing right towards the ticks, lit white on top and
    // shaded black and grey below.
    const QPoint pouce[] = {{3, w - 4}, {20, w - 4}, {24, w}, {20, w + 4}, {3, w + 4}};
    p.setPen(face);
    p.setBrush(face);
    p.drawPolygon(pouce, 5);
    p.setPen(blanc);
    p.drawPolyline(
        std::array<QPoint, 4>{QPoint(3, w + 4), QPoint(3, w - 4), QPoint(20, w - 4), QPoint(24, w)}.data(),
        4);
    p.setPen(noir);
    p.drawPolyline(std::array<QPoint, 3>{QPoint(3, w + 5), QPoint(20, w + 5), QPoint(25, w)}.data(), 3);
    p.setPen(gris);
    p.drawPolyline(std::array<QPoint, 3>{QPoint(4, w + 4), QPoint(20, w + 4), QPoint(23, w + 1)}.data(), 3);
    if (hasFocus()) {
        p.setPen(QPen(gris, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// --- TImageMouse ------------------------------------------------------------------------

bool MettreALaCorbeille(const QString& chemin) {
    // An empty or missing path returns false without touching anything.
    if (chemin.isEmpty() || !QFile::exists(chemin)) return false;
    // Sans dossier de données de l'utilisateur, Qt range la corbeille à un chemin relatif
    // (le dossier courant) : le dossier est créé d'abord.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(chemin);
}

TImageMouse::TImageMouse(QWidget* parent, int16_t style) : QLabel(parent), Style(style) {
    InstallerAccessibiliteKit();
    setAttribute(Qt::WA_Hover);
}

void TImageMouse::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    // Only style 3 gets the white ring, and only while EstSurvole is set; enter and leave do not
    // change it for that style.
    if (Style != 3 || !EstSurvole) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TImageMouse::MontrerImage(int32_t index) {
    // Without a list, or with an index outside it, the current picture stays.
    if (!Images || index < 0 || index >= static_cast<int32_t>(Images->size())) return;
    setPixmap((*Images)[static_cast<size_t>(index)]);
}

void TImageMouse::Actualiser() {
    switch (Style) {
    case 1:
        // Style 1 shows the pair NoImage and NoImage + 1, the second when hovered.
        MontrerImage(NoImage + (EstSurvole ? 1 : 0));
        break;
    case 2: {
        // Style 2 takes its picture from the resources by mute state and hover, at the widget's
        // density.
        const QString nom = QString::fromLatin1(SonCoupe ? "SON_COUPE" : "SON_ACTIF") +
                            QString::fromLatin1(EstSurvole ? "_SURVOL" : "");
        setPixmap(QPixmap::fromImage(ImageRessourceEcran(nom, devicePixelRatioF())));
        break;
    }
    case 3:
        MontrerImage(NoImage);
        break;
    case 4:
        // Style 4 always uses images 0 and 1, whatever NoImage holds.
        MontrerImage(EstSurvole ? 1 : 0);
        break;
    case 5:
        // Style 5 uses three pictures from NoImage: rest, hover and pressed. Pressed wins over
        // hover.
        MontrerImage(NoImage + (FEnfonce ? 2 : EstSurvole ? 1 : 0));
        break;
    default:
        break;
    }
}

void TImageMouse::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    if (LivretMontre() || Style == 3) return;
    EstSurvole = true;
    Actualiser();
}

void TImageMouse::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    if (LivretMontre() || Style == 3) return;
    EstSurvole = false;
    Actualiser();
}

void TImageMouse::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (Style == 5) {
        FEnfonce = true;
        Actualiser();
    }
}

void TImageMouse::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A click counts only when the button is released over the widget. Releasing elsewhere cancels
    // it and just redraws.
    const bool dessus = rect().contains(e->position().toPoint());
    if (Style == 5) {
        FEnfonce = false;
        // For style 5, the press ends here and hover is recomputed from the release point.
        EstSurvole = dessus;
    }
    if (dessus)
        Cliquer();
    else
        Actualiser();
}

void TImageMouse::Cliquer() {
    switch (Style) {
    case 1:
        // Style 1 steps NoImage by 2 modulo 6, cycling 0, 2, 4 and back to 0. This happens before
        // OnClic, so the handler sees the new state.
        NoImage = (NoImage + 2) % 6;
        Son("SELECTION");
        break;
    case 3:
    case 5:
        Son("SELECTION");
        break;
    case 4:
        // Style 4 returns here: OnClic is not called and the picture is not refreshed;
        // SupprimerPartie does the rest.
        SupprimerPartie();
        return;
    default:
        break;
    }
    if (OnClic) OnClic(*this);
    Actualiser();
    update();
}

void TImageMouse::SupprimerPartie() {
    // Without OnConfirmer, no confirmation is asked. A missing CheminASupprimer or a failed move
    // stops everything with the widget still shown.
    if (OnConfirmer && !OnConfirmer()) return;
    if (!CheminASupprimer || !MettreALaCorbeille(CheminASupprimer())) return;
    EstSurvole = false;
    hide();
    Son("POUBELLE");
    if (OnSupprime) OnSupprime();
}

// --- TTransEdit, TTransMemo -------------------------------------------------------------

namespace {

// Un fond transparent : le parent se dessine derrière, le texte garde sa couleur.
void RendreTransparent(QWidget* w, bool transparent, QWidget* surface) {
    QPalette p = w->palette();
    const QPalette defaut = QApplication::palette(w);
    // Going back uses the application's default Base for this widget, not any earlier custom
    // colour.
    p.setBrush(QPalette::Base, transparent ? QBrush(Qt::transparent) : defaut.brush(QPalette::Base));
    w->setPalette(p);
    // The surface is what fills the background: the line edit itself, or the viewport of a text
    // edit.
    surface->setAutoFillBackground(!transparent);
    w->update();
}

} // namespace

TTransEdit::TTransEdit(QWidget* parent) : QLineEdit(parent) {}

void TTransEdit::DefinirTransparent(bool transparent) {
    if (transparent == FTransparent) return;
    FTransparent = transparent;
    setFrame(!transparent);
    RendreTransparent(this, transparent, this);
}

void TTransEdit::DefinirAlignText(Qt::Alignment alignement) {
    // Only the horizontal part is kept; the text is always vertically centred.
    setAlignment((alignement & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

TTransMemo::TTransMemo(QWidget* parent) : QTextEdit(parent) {}

void TTransMemo::DefinirTransparent(bool transparent) {
    if (transparent == FTransparent) return;
    FTransparent = transparent;
    setFrameShape(transparent ? QFrame::NoFrame : QFrame::StyledPanel);
    RendreTransparent(this, transparent, viewport());
}

void TTransMemo::DefinirAlignText(Qt::Alignment alignement) {
    FAlignText = alignement & Qt::AlignHorizontal_Mask;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(FAlignText);
    document()->setDefaultTextOption(option);
}

// --- Ellipse ----------------------------------------------------------------------------

TEllipse::TEllipse(QWidget* parent) : QWidget(parent), Pen(Qt::black), Brush(Qt::white) {
    // Mouse events pass through, so clicks reach the widgets under the ellipse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TEllipse::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Pen);
    p.setBrush(Brush);
    // The shape is inset by half the pen width so the stroke stays inside the widget. With no pen,
    // the fill reaches the edges.
    const qreal demi = Pen.style() == Qt::NoPen ? 0 : Pen.widthF() / 2;
    p.drawEllipse(QRectF(rect()).adjusted(demi, demi, -demi, -demi));
}

// Builds the rectangle of an ellipse that encloses the field: horizontal half-axis a is half the
// width plus mx, and the vertical half-axis b grows until the ellipse still clears the field's
// height at the field's side edges.
QRect RectangleEllipse(const QRect& champ, const QFont& police, int32_t mx, int32_t my, int32_t hautTexte) {
    const QFontMetrics m(police);
    const int32_t hauteur = champ.height();
    // c : la ligne qui passe au milieu des capitales, depuis le haut du champ.
    const int32_t capitales =
        m.capHeight() > 0 ? m.capHeight() : m.ascent() - (m.height() - m.ascent() - m.descent());
    // c is the middle of the capitals, measured from the field top and clamped into the field.
    const int32_t c = std::clamp(hautTexte + m.ascent() - capitales / 2, 0, hauteur);
    const double a = champ.width() / 2.0 + mx;
    const double d = a > 0 ? (champ.width() / 2.0) / a : 1.0;
    const int32_t e = std::max(c, hauteur - c);
    int32_t b = hauteur / 2 + my;
    // At the field edge, the ellipse's half-height is b × √(1 − d²), which must reach e. Example:
    // field 100 × 20, mx 20, my 4, c 10: a 70, d ≈ 0.714, 10 / 0.700 ≈ 14.3 gives 15, plus 2 makes
    // 17, above the initial 14. When mx ≤ 0, d is at least 1 and b is not grown.
    if (d < 1.0) b = std::max(b, static_cast<int32_t>(std::ceil(e / std::sqrt(1.0 - d * d))) + 2);
    // The ellipse is centred on c rather than on the field's centre. In the example, the rectangle
    // starts 20 left and 7 above the field and measures 140 × 34.
    return QRect(champ.left() - mx, champ.top() + c - b, 2 * mx + champ.width(), 2 * b);
}

void AjusterEllipse(QWidget* ellipse, const QWidget* champ, int32_t mx, int32_t my) {
    // Un champ d'une ligne centre son texte verticalement.
    int32_t hautTexte = 0;
    if (const auto* ligne = qobject_cast<const QLineEdit*>(champ)) {
        const QRect zone = ligne->contentsRect().marginsRemoved(ligne->textMargins());
        // A line edit centres its text vertically inside its contents minus its text margins;
        // other widgets start the text at 0.
        hautTexte = zone.top() + (zone.height() - QFontMetrics(champ->font()).height() + 1) / 2;
    }
    // The field's geometry is in its parent's coordinates, so the ellipse lines up only if it
    // shares that parent.
    ellipse->setGeometry(RectangleEllipse(champ->geometry(), champ->font(), mx, my, hautTexte));
}

void ColorerChampEllipse(QLineEdit* champ, QWidget* ellipse, const QColor& fond) {
    QPalette p = champ->palette();
    p.setColor(QPalette::Base, fond);
    p.setColor(QPalette::Text, CouleurTexteChamp);
    champ->setPalette(p);
    // The ellipse's pen and brush take the field's colour so both read as one shape. A widget that
    // is not a TEllipse is left alone.
    if (auto* e = dynamic_cast<TEllipse*>(ellipse)) {
        e->Brush = QBrush(fond);
        e->Pen = QPen(fond);
        e->update();
    }
}

QColor CouleurJoueur(int32_t couleur) {
    // Any value other than Rouge yields the yellow colour.
    return couleur == Rouge ? CouleurJoueurRouge : CouleurJoueurJaune;
}

QLabel* CreerEtiquette(QWidget* parent, const QString& nom, const QFont& police, const QColor& couleur,
                       Qt::Alignment alignement, bool traversable) {
    auto* etiquette = new QLabel(parent);
    etiquette->setObjectName(nom);
    etiquette->setFont(police);
    etiquette->setAlignment(alignement);
    // A traversable label lets clicks reach what lies under it.
    if (traversable) etiquette->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = etiquette->palette();
    p.setColor(QPalette::WindowText, couleur);
    etiquette->setPalette(p);
    return etiquette;
}

void RemplacerTexteChamp(QLineEdit* champ, const QString& texte, bool reculer) {
    if (champ->text() == texte) return;
    // Les caractères retirés l'ont été là où l'on tapait : le curseur recule d'autant.
    const int retires = reculer ? std::max(0, static_cast<int>(champ->text().size() - texte.size())) : 0;
    const int position = std::max(0, champ->cursorPosition() - retires);
    // Le champ ne se rappelle pas lui-même : le texte posé ici est déjà nettoyé.
    const QSignalBlocker silence(champ);
    champ->setText(texte);
    champ->setCursorPosition(std::min(position, static_cast<int>(champ->text().size())));
}
