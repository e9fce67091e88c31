/*
 * Tests TSocleBouton and its helpers: CouleursBouton is checked as a pure function of state, tint,
 * parent colour and highlight, then toggle and hover state are driven by sending events straight
 * to the widget. The shared icon list is checked for lookup by word, the greying filter by exact
 * pixel values, and a disabled tinted button by grabbing its painted image. Colours are compared
 * as uppercase hex strings so table rows read like the expected values.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "kit/bouton.h"

namespace {

// QColor::name gives lowercase hex; toUpper matches the table strings.
QString Hex(const QColor& c) {
    return c.name(QColor::HexRgb).toUpper();
}

} // namespace

// Parent and highlight colours are passed in, so the expected values do not depend on the platform
// palette.
TEST(Bouton, CouleursSelonLEtat) {
    const QColor parent(0x20, 0x40, 0x60), surbrillance(0x00, 0x78, 0xD7);
    const QColor teinte(200, 100, 50);
    struct TCas {
        TEtatBouton Etat;
        bool Teinte;
        const char* Fond;
        const char* Bord;
    };
    // Actif, Down, Enfoncé, Survol, ParDéfaut
    const TCas cas[] = {
        {{true, true, true, true, false}, false, "#A5CDF0", "#00468C"},
        {{true, false, true, true, false}, false, "#CCE4F7", "#005499"},
        {{true, false, false, true, false}, false, "#E5F1FB", "#0078D7"},
        {{true, false, false, false, false}, false, "#FDFDFD", "#ADADAD"},
        // Teinté : mix(T, noir, 24) / mix(T, noir, 70) …
        {{true, true, true, false, false}, true, "#984C26", "#3C1E0F"},
        {{true, false, true, false, false}, true, "#B0582C", "#5A2D16"},
        {{true, false, false, true, false}, true, "#E0A98E", "#643219"},
        {{true, false, false, false, false}, true, "#C86432", "#824120"},
        // Par défaut et pas enfoncé : le bord en surbrillance.
        {{true, false, false, false, true}, false, "#FDFDFD", "#0078D7"},
        {{true, false, true, false, true}, false, "#CCE4F7", "#005499"},
        // Inactif : à 55 % vers la couleur du parent (Down ne compte plus).
        {{false, true, false, false, false}, false, "#8395A6", "#5F7182"},
        {{false, false, false, false, false}, true, "#6B504B", "#4C4043"},
    };
    // Tinted rows darken T = (200, 100, 50) toward black: Down background at 24 % gives 152, 76,
    // 38 = #984C26, its border at 70 % gives 60, 30, 15 = #3C1E0F. Disabled rows blend 55 % toward
    // the parent (32, 64, 96): red 200 × 0.45 + 32 × 0.55 = 107.6, read as 0x6B.
    for (const TCas& c : cas) {
        const TCouleursBouton r = CouleursBouton(
            c.Etat, c.Teinte ? std::optional<QColor>(teinte) : std::nullopt, parent, surbrillance);
        // (&c - cas) prints the row index on failure.
        EXPECT_EQ(QString::fromLatin1(c.Fond), Hex(r.Fond)) << (&c - cas);
        EXPECT_EQ(QString::fromLatin1(c.Bord), Hex(r.Bord)) << (&c - cas);
    }
}

// A toggle button flips Down on each click, keeps it when the mouse leaves, and draws with it;
// OnClick still fires each time.
TEST(Bouton, BasculeGardeSonAspect) {
    TSocleBouton b;
    b.resize(100, 30);
    b.DefinirBascule(true);
    int clics = 0;
    b.OnClick = [&] { ++clics; };
    b.click();
    EXPECT_TRUE(b.Down());
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &sortie);
    EXPECT_TRUE(b.Down());
    EXPECT_TRUE(b.EtatDessine().Down);
    b.click();
    EXPECT_FALSE(b.Down());
    EXPECT_EQ(2, clics);
    // Sans bascule, Down ne bouge pas au clic.
    TSocleBouton simple;
    simple.click();
    EXPECT_FALSE(simple.Down());
}

// Enter and Leave events are sent directly, so hover is tested with no real cursor.
TEST(Bouton, SurvolSuiviParLaSouris) {
    TSocleBouton b;
    QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&b, &entree);
    EXPECT_TRUE(b.Survol());
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &sortie);
    EXPECT_FALSE(b.Survol());
}

// Lookup ignores case: « OK » and « ok » share one entry of the single shared list, and an unknown
// word leaves Images null and ImageIndex at -1.
TEST(Bouton, IconesPartagees) {
    TSocleBouton a, b, c;
    IconeBouton(&a, QStringLiteral("OK"));
    IconeBouton(&b, QStringLiteral("ok"));
    IconeBouton(&c, QStringLiteral("Inexistant"));
    ASSERT_NE(nullptr, a.Images);
    EXPECT_EQ(&TListeIcones::Partagee(), a.Images);
    EXPECT_EQ(a.ImageIndex, b.ImageIndex); // une seule entrée par mot
    EXPECT_EQ(nullptr, c.Images);
    EXPECT_EQ(-1, c.ImageIndex);
    EXPECT_EQ(-1, TListeIcones::Partagee().IndexOf(QStringLiteral("Inexistant")));
    const QImage image = a.Images->Image(a.ImageIndex, true);
    EXPECT_EQ(QSize(20, 20), image.size());
}

TEST(Bouton, IconeGrisee) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // Converting to ARGB32 lets pixel() read alpha and channels whatever format Griser returns.
    const QImage grise = TListeIcones::Griser(image).convertToFormat(QImage::Format_ARGB32);
    // g = (30 × 200 + 59 × 100 + 11 × 50) / 100 = 124, à 70 % : 86 ; alpha à 60 % : 153.
    const QRgb p = grise.pixel(0, 0);
    EXPECT_EQ(153, qAlpha(p));
    EXPECT_NEAR(86, qRed(p), 1);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qRed(p), qBlue(p));
    // A fully transparent pixel stays fully transparent after greying.
    EXPECT_EQ(0, qAlpha(grise.pixel(1, 0)));
}

TEST(Bouton, InactifTeinteDessineAMiChemin) {
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0));
    parent.setPalette(palette);
    // Owned by parent through Qt parenting, so it is deleted with it.
    auto* b = new TSocleBouton(&parent);
    b->setGeometry(0, 0, 100, 30);
    b->DefinirTeinte(QColor(200, 200, 200));
    b->setText(QStringLiteral("Texte"));
    b->setEnabled(false);
    // grab() paints the widget into an image without showing it on screen.
    const QImage image = b->grab().toImage();
    // Le fond au milieu d'un bord : 200 mêlé à 45 % avec le noir du parent.
    EXPECT_EQ(QColor(90, 90, 90), QColor(image.pixel(3, 15)));
    EXPECT_EQ(QColor(0, 0, 0), QColor(image.pixel(0, 0))); // coin arrondi : la couleur du parent
}
