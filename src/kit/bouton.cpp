/*
 * Draws the program's own push button and keeps the shared icon list it uses. EtatDessine reads
 * the widget's state, CouleursBouton turns it into fill and border colours through
 * MelangerCouleurs, and paintEvent draws the rounded base, the icon and caption centred together,
 * and the focus frame. Icons enter TListeIcones through IconeBouton, which loads a resource on
 * first use and stores a normal and a greyed copy. The button keeps only a pointer to that list
 * and an index into it. A click first flips Down on a toggle button, then calls OnClick, then
 * closes the enclosing dialog with ModalResult.
 */
#include "kit/bouton.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include "kit/ressources.h"

// Integer blend per channel: p = 0 gives a and p = 100 gives b. Example: a = (200, 100, 0) toward
// black at p = 24 gives (152, 76, 0). The result is built from red, green and blue only, so it is
// opaque whatever the alpha of a and b.
QColor MelangerCouleurs(const QColor& a, const QColor& b, int32_t p) {
    const auto m = [p](int x, int y) { return (x * (100 - p) + y * p) / 100; };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// States are tested in a fixed order: toggled Down, then held, then hovered, then at rest. A tint
// shades its own colour; without one, fixed colours are used. Afterwards a disabled button is
// pulled 55 % toward the parent colour, and an enabled default button that is not held gets the
// highlight border.
TCouleursBouton CouleursBouton(const TEtatBouton& etat, const std::optional<QColor>& teinte,
                               const QColor& parent, const QColor& surbrillance) {
    const QColor noir(0, 0, 0), blanc(255, 255, 255);
    TCouleursBouton c;
    if (etat.Actif && etat.Down) {
        c = teinte ? TCouleursBouton{MelangerCouleurs(*teinte, noir, 24), MelangerCouleurs(*teinte, noir, 70)}
                   : TCouleursBouton{QColor(0xA5, 0xCD, 0xF0), QColor(0x00, 0x46, 0x8C)};
    } else if (etat.Actif && etat.Enfonce) {
        c = teinte ? TCouleursBouton{MelangerCouleurs(*teinte, noir, 12), MelangerCouleurs(*teinte, noir, 55)}
                   : TCouleursBouton{QColor(0xCC, 0xE4, 0xF7), QColor(0x00, 0x54, 0x99)};
    } else if (etat.Actif && etat.Survol) {
        c = teinte
                ? TCouleursBouton{MelangerCouleurs(*teinte, blanc, 45), MelangerCouleurs(*teinte, noir, 50)}
                : TCouleursBouton{QColor(0xE5, 0xF1, 0xFB), QColor(0x00, 0x78, 0xD7)};
    } else {
        c = teinte ? TCouleursBouton{*teinte, MelangerCouleurs(*teinte, noir, 35)}
                   : TCouleursBouton{QColor(0xFD, 0xFD, 0xFD), QColor(0xAD, 0xAD, 0xAD)};
    }
    if (!etat.Actif) {
        c.Fond = MelangerCouleurs(c.Fond, parent, 55);
        c.Bord = MelangerCouleurs(c.Bord, parent, 55);
    } else if (etat.ParDefaut && !etat.Enfonce) {
        c.Bord = surbrillance;
    }
    return c;
}

// ---------------------------------------------------------------------------------------

TListeIcones& TListeIcones::Partagee() {
    // Function-local static: built on the first call and shared by every button in every window
    // for the rest of the program.
    static TListeIcones liste;
    return liste;
}

// Linear scan that returns the first case-insensitive match. Ajouter does not reject duplicates,
// so a later entry under the same word is never found.
int32_t TListeIcones::IndexOf(const QString& mot) const {
    for (size_t i = 0; i < FImages.size(); ++i)
        if (FImages[i].Mot.compare(mot, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(i);
    return -1;
}

QImage TListeIcones::Griser(const QImage& image) {
    QImage grise = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grise.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(grise.scanLine(y));
        for (int x = 0; x < grise.width(); ++x) {
            const QRgb p = ligne[x];
            // Luminance is computed in integers, then 70 % of it is kept. A white pixel gives
            // 25500 / 100 = 255, then 255 × 70 / 100 = 178, and alpha 255 becomes 153. The work is
            // done on non-premultiplied ARGB32 so the channels are real colours.
            const int g = (30 * qRed(p) + 59 * qGreen(p) + 11 * qBlue(p)) / 100 * 70 / 100;
            ligne[x] = qRgba(g, g, g, qAlpha(p) * 60 / 100);
        }
    }
    // Converted back to premultiplied so the greyed copy has the same format as the normal one for
    // drawing.
    return grise.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int32_t TListeIcones::Ajouter(const QString& mot, const QImage& image) {
    QImage normale = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Une icône fine (écran dense) garde sa finesse : Cote pixels logiques de côté.
    const qreal densite = normale.devicePixelRatio();
    // Only images whose logical size is not already Cote × Cote are rescaled. A 40 × 40 image at
    // ratio 2 is kept as is; a 64 × 64 image at ratio 1 becomes 20 × 20. KeepAspectRatio leaves a
    // non-square image shorter than Cote on one side.
    if (normale.deviceIndependentSize() != QSizeF(Cote, Cote)) {
        normale = normale.scaled(QSize(Cote, Cote) * densite, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // scaled() drops the ratio, so it is set again to keep the logical size at Cote.
        normale.setDevicePixelRatio(densite);
    }
    FImages.push_back({mot, normale, Griser(normale)});
    // The new entry is always last, so its index is the count minus one.
    return Count() - 1;
}

QImage TListeIcones::Image(int32_t i, bool actif) const {
    // An index out of range yields a null image rather than failing.
    if (i < 0 || i >= Count()) return {};
    const TIcone& icone = FImages[static_cast<size_t>(i)];
    return actif ? icone.Normale : icone.Grisee;
}

void IconeBouton(TSocleBouton* bouton, const QString& mot) {
    TListeIcones& liste = TListeIcones::Partagee();
    int32_t index = liste.IndexOf(mot);
    // The resource is looked up only on a miss. The image is then cached under the word as given,
    // so later buttons using the same word, in any case, reuse it.
    if (index < 0) {
        const QString nom = QStringLiteral("BOUTON_") + mot.toUpper();
        if (RessourceExiste(nom)) {
            // La liste est partagée par toutes les fenêtres : fine dès qu'un écran est dense.
            const QImage image = ImageRessourceEcran(nom, qApp->devicePixelRatio());
            if (!image.isNull()) index = liste.Ajouter(mot, image);
        }
    }
    // When neither the list nor the resources give an image, the button's current Images and
    // ImageIndex are left untouched.
    if (index < 0) return;
    bouton->Images = &liste;
    bouton->ImageIndex = index;
    bouton->update();
}

// ---------------------------------------------------------------------------------------

TSocleBouton::TSocleBouton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
    // Every click goes through Clic, which fixes the order of toggle, handler and dialog result.
    connect(this, &QPushButton::clicked, this, [this] { Clic(); });
}

void TSocleBouton::DefinirTeinte(const std::optional<QColor>& teinte) {
    // Each setter returns early on an unchanged value, so no repaint is requested for nothing.
    if (teinte == FTeinte) return;
    FTeinte = teinte;
    update();
}

void TSocleBouton::DefinirDown(bool down) {
    if (down == FDown) return;
    FDown = down;
    update();
}

void TSocleBouton::DefinirDecalageIcone(int32_t decalage) {
    if (decalage == FDecalageIcone) return;
    FDecalageIcone = decalage;
    update();
}

// The forced hover lasts until the next enter or leave event overwrites FSurvol. The forced press
// lasts until this is called again.
void TSocleBouton::ForcerAspect(bool survol, bool enfonce) {
    FSurvol = survol;
    FForceEnfonce = enfonce;
    update();
}

void TSocleBouton::Clic() {
    // Down flips before OnClick so the handler sees the new state. done() comes last, so the
    // dialog's exec() returns ModalResult only after the handler has run.
    if (FBascule) DefinirDown(!FDown);
    if (OnClick) OnClick();
    if (ModalResult != 0)
        if (auto* dialogue = qobject_cast<QDialog*>(window())) dialogue->done(ModalResult);
}

void TSocleBouton::enterEvent(QEnterEvent* e) {
    FSurvol = true;
    update();
    QPushButton::enterEvent(e);
}

void TSocleBouton::leaveEvent(QEvent* e) {
    FSurvol = false;
    update();
    QPushButton::leaveEvent(e);
}

void TSocleBouton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange ||
        e->type() == QEvent::PaletteChange)
        update();
    QPushButton::changeEvent(e);
}

TEtatBouton TSocleBouton::EtatDessine() const {
    TEtatBouton etat;
    etat.Actif = isEnabled();
    etat.Down = FDown;
    // Enfonce merges three sources: the mouse holding the button, a toggled Down and a forced
    // press.
    etat.Enfonce = isDown() || FDown || FForceEnfonce;
    etat.Survol = FSurvol;
    etat.ParDefaut = isDefault();
    return etat;
}

void TSocleBouton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const TEtatBouton etat = EtatDessine();
    const QWidget* parent = parentWidget();
    const QColor couleurParent =
        parent ? parent->palette().color(parent->backgroundRole()) : palette().color(QPalette::Button);
    const TCouleursBouton c =
        CouleursBouton(etat, FTeinte, couleurParent, palette().color(QPalette::Highlight));

    // 1-2. Le socle : un rectangle arrondi sur la couleur du parent.
    p.fillRect(r, couleurParent);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.Bord, 1));
    p.setBrush(c.Fond);
    // The half-pixel inset puts the 1-pixel antialiased pen on pixel centres so the border stays
    // sharp. A toggled Down button gets a second border one pixel inside.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (etat.Actif && etat.Down) {
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // 3. Le texte.
    const QColor texte =
        etat.Actif ? palette().color(QPalette::Active, QPalette::WindowText) : QColor(0x6D, 0x6D, 0x6D);
    p.setPen(texte);
    p.setFont(font());

    // 4-5. Place de l'icône et du texte, centrés ensemble.
    const bool avecIcone = Images && ImageIndex >= 0 && ImageIndex < Images->Count();
    const int iw = avecIcone ? TListeIcones::Cote : 0, ih = avecIcone ? TListeIcones::Cote : 0;
    const int W = r.width(), H = r.height();
    // Wrap width for the caption. With an icon and W = 100, 100 − 20 = 80 ≥ 28 gives 62 pixels;
    // below 28, a fixed 10 is used.
    const int largeurTexte = W - iw >= 28 ? W - iw - 18 : 10;
    const int drapeaux = Qt::TextWordWrap | Qt::AlignCenter | Qt::TextShowMnemonic;
    const QString legende = text();
    QSize t(0, 0);
    if (!legende.isEmpty())
        t = p.fontMetrics().boundingRect(QRect(0, 0, largeurTexte, 0), drapeaux, legende).size();
    const int tw = t.width(), th = t.height();
    // Icon and caption are centred as one block with an 8-pixel gap between them. Icon 20, text 40
    // and W 100 give a block of 68 and x = 16, before FDecalageIcone shifts it.
    const int contenu = iw + tw + (iw > 0 && tw > 0 ? 8 : 0);
    int x = r.left() + (W - contenu) / 2 + FDecalageIcone;
    // A caption never starts closer than 4 pixels to the left edge, even when it is wider than the
    // button.
    if (!legende.isEmpty() && x < r.left() + 4) x = r.left() + 4;
    // Contents shift one pixel down and right while the mouse holds the button or a press is
    // forced. A toggled Down does not shift them; it is shown by its colours and inner border
    // instead.
    const int o = (etat.Actif && !FDown && (isDown() || FForceEnfonce)) ? 1 : 0;

    const auto dessinerIcone = [&](int xi) {
        p.drawImage(QPoint(xi + o, r.top() + (H - ih) / 2 + o), Images->Image(ImageIndex, etat.Actif));
    };
    // 6. L'icône d'abord, sauf alignée à droite.
    if (avecIcone && !IconeADroite) {
        dessinerIcone(x);
        x += iw + (legende.isEmpty() ? 0 : 8);
    }
    // 7. Le texte.
    if (!legende.isEmpty()) {
        const int y = r.top() + (H - th) / 2;
        p.drawText(QRect(x + o, y + o, tw, th), drapeaux, legende);
        // Advancing x here is what places a right-hand icon 8 pixels after the caption.
        x += tw + (avecIcone && IconeADroite ? 8 : 0);
    }
    // 8. L'icône à droite.
    if (avecIcone && IconeADroite) dessinerIcone(x);
    // 9. Le focus.
    if (hasFocus() && etat.Actif) {
        // A dotted frame 4 pixels inside the edges marks focus, on an enabled button only.
        QPen pointille(QColor(0, 0, 0), 1, Qt::DotLine);
        p.setPen(pointille);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}
