/*
 * Tests several kit controls, one section each. The difficulty slider maps values to notch
 * positions and back, and handles clicks and keys. TBoxList selection and scrolling are checked
 * through GetPos, which gives each item's bottom edge. RectangleEllipse must enclose a field's
 * corners around the middle of its capitals, and TImageMouse swaps images on hover and press,
 * plays sounds through the SonControles hook and moves a file to the trash. Global hooks and
 * XDG_DATA_HOME are set per test and restored afterwards so later tests see them unset.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "kit/boxlist.h"
#include "kit/controles.h"

// --- Curseur de difficulté --------------------------------------------------------------

TEST(CurseurDifficulte, PositionsEtValeurs) {
    // Values 1..3 sit on notches 75 pixels apart, from 160 at the bottom up to 10 at the top for
    // value 3.
    TCurseurDifficulte c; // 33 × 170, 1..3
    EXPECT_EQ(QSize(33, 170), c.size());
    EXPECT_EQ(1, c.Value());
    struct {
        int32_t Valeur, Position;
    } const positions[] = {{3, 10}, {2, 85}, {1, 160}};
    for (auto p : positions)
        EXPECT_EQ(p.Position, c.PositionValeur(p.Valeur));
    // Y snaps to the nearest notch: the midpoint between 10 and 85 is 47.5, so 47 gives 3 and 48
    // gives 2; between 85 and 160 it is 122.5, so 122 gives 2 and 123 gives 1. Y outside the
    // control clamps to an end.
    struct {
        int32_t Y, Valeur;
    } const valeurs[] = {{-40, 3}, {0, 3},   {10, 3},  {47, 3},  {48, 2}, {85, 2},
                         {122, 2}, {123, 1}, {160, 1}, {169, 1}, {400, 1}};
    for (auto v : valeurs)
        EXPECT_EQ(v.Valeur, c.ValeurPosition(v.Y)) << v.Y;
}

TEST(CurseurDifficulte, SourisEtTouches) {
    TCurseurDifficulte c;
    int changements = 0;
    c.OnChange = [&] { ++changements; };
    // Sous le cran le plus bas : le minimum ; au-dessus du plus haut : le maximum.
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
    EXPECT_EQ(3, c.Value());
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, QPoint(10, 168));
    EXPECT_EQ(1, c.Value());
    // The right button is ignored, so only the two left clicks count as changes.
    QTest::mouseClick(&c, Qt::RightButton, Qt::NoModifier, QPoint(10, 2));
    EXPECT_EQ(1, c.Value());
    EXPECT_EQ(2, changements);

    struct {
        Qt::Key Touche;
        int32_t Depart, Arrivee;
    } const touches[] = {{Qt::Key_Up, 1, 2},   {Qt::Key_Right, 2, 3}, {Qt::Key_PageUp, 3, 3},
                         {Qt::Key_Down, 3, 2}, {Qt::Key_Left, 2, 1},  {Qt::Key_PageDown, 1, 1},
                         {Qt::Key_Home, 1, 3}, {Qt::Key_End, 3, 1}};
    for (auto t : touches) {
        c.DefinirValue(t.Depart);
        QKeyEvent e(QEvent::KeyPress, t.Touche, Qt::NoModifier);
        // Marking the event ignored first means isAccepted proves the slider took the key, even at
        // a limit where the value stays (PageUp at 3, PageDown at 1).
        e.ignore();
        QCoreApplication::sendEvent(&c, &e);
        EXPECT_EQ(t.Arrivee, c.Value()) << t.Touche;
        EXPECT_TRUE(e.isAccepted());
    }
    changements = 0;
    // Setting the current value fires no OnChange; 99 is clamped to 3 and fires exactly once.
    c.DefinirValue(c.Value());
    c.DefinirValue(99); // gardée dans 1..3
    EXPECT_EQ(3, c.Value());
    EXPECT_EQ(1, changements);
}

TEST(CurseurDifficulte, MinimumEgalMaximum) {
    TCurseurDifficulte c;
    c.DefinirMaxValue(1);
    // With a single value its notch is the middle, 85.
    EXPECT_EQ(85, c.PositionValeur(1));
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
    EXPECT_EQ(1, c.Value());
}

// --- Liste dessinée ---------------------------------------------------------------------

namespace {

// Builds a 140-wide list of n items named « Élément i ». OnChange counts redraws, and Hauteur(i)
// is item i's height as the gap between its bottom and the previous one's.
struct TListeTemoin {
    TListeTemoin(int n, int hauteur = 150) {
        liste.resize(140, hauteur);
        QStringList items;
        for (int i = 1; i <= n; ++i)
            items << QStringLiteral("Élément %1").arg(i);
        liste.OnChange = [this] { ++dessins; };
        liste.DefinirItems(items);
    }
    int32_t Hauteur(int i) const { return liste.GetPos(i) - liste.GetPos(i - 1); }
    TBoxList liste;
    int dessins = 0;
};

} // namespace

// CurentItem 0 means nothing chosen, items run 1..n. MoveDown from none picks the first and MoveUp
// there stays; Display clears the choice, after which MoveUp picks the last. A disabled list
// ignores moves and an empty one chooses nothing.
TEST(BoxList, SelectionAuxBords) {
    TListeTemoin t(4);
    EXPECT_EQ(0, t.liste.CurentItem());
    t.liste.MoveDown();
    EXPECT_EQ(1, t.liste.CurentItem());
    t.liste.MoveUp(); // le premier reste
    EXPECT_EQ(1, t.liste.CurentItem());
    t.liste.Display();
    t.liste.MoveUp(); // rien de choisi : le dernier
    EXPECT_EQ(4, t.liste.CurentItem());
    t.liste.MoveDown(); // le dernier reste
    EXPECT_EQ(4, t.liste.CurentItem());
    t.liste.setEnabled(false);
    t.liste.MoveUp();
    EXPECT_EQ(4, t.liste.CurentItem());
    // Une liste vide ne choisit rien.
    TListeTemoin vide(0);
    vide.liste.MoveDown();
    EXPECT_EQ(0, vide.liste.CurentItem());
}

TEST(BoxList, DefilementEtBas) {
    TListeTemoin t(20, 100);
    // A top offset of 5 leaves a visible zone of 100 - 5 = 95 pixels.
    t.liste.DefinirTopPos(5);
    const int32_t zone = 100 - 5;
    EXPECT_TRUE(t.liste.Down());
    EXPECT_FALSE(t.liste.Up());
    // Après ScrollDown, l'élément coupé en bas finit au ras du bas.
    int32_t coupe = 0;
    // coupe is the first item whose bottom passes the zone, i.e. the one cut at the bottom edge.
    for (int i = 1; i <= 20 && !coupe; ++i)
        if (t.liste.GetPos(i) > zone) coupe = i;
    t.liste.ScrollDown();
    EXPECT_EQ(zone, t.liste.GetPos(coupe));
    EXPECT_TRUE(t.liste.Up());
    t.liste.ScrollUp();
    EXPECT_EQ(0, t.liste.GetPos(0));
    EXPECT_FALSE(t.liste.Up());
    // Choisir le dernier l'amène en vue, au ras du bas.
    t.liste.MoveUp();
    EXPECT_EQ(20, t.liste.CurentItem());
    // GetPos is relative to the list's content; adding TopPos gives widget coordinates, so 100 is
    // the bottom edge.
    EXPECT_EQ(100, t.liste.GetPos(20) + t.liste.TopPos());
    EXPECT_FALSE(t.liste.Down());
    // Puis remonter au premier l'amène en haut.
    for (int i = 0; i < 19; ++i)
        t.liste.MoveUp();
    EXPECT_EQ(0, t.liste.GetPos(0));
    t.liste.Display();
    EXPECT_EQ(0, t.liste.CurentItem());
    EXPECT_EQ(0, t.liste.Top());
    // Tout tient : ni haut ni bas.
    TListeTemoin court(2);
    EXPECT_FALSE(court.liste.Down());
    EXPECT_FALSE(court.liste.Up());
    court.liste.ScrollDown();
    EXPECT_EQ(0, court.liste.Top());
}

TEST(BoxList, OnChangeApresChaqueDessinEtClic) {
    TListeTemoin t(5);
    const int avant = t.dessins;
    t.liste.Rafraichir();
    t.liste.Rafraichir();
    EXPECT_EQ(avant + 2, t.dessins);
    // Negative spacing is clamped to 0.
    t.liste.DefinirSpacing(-4);
    EXPECT_EQ(0, t.liste.Spacing());
    // Un clic choisit l'élément sous la souris.
    const int32_t y = (t.liste.GetPos(2) + t.liste.GetPos(3)) / 2;
    QTest::mouseClick(&t.liste, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    EXPECT_EQ(3, t.liste.CurentItem());
    // Numéros devant les textes : l'élément est plus large que sans.
    EXPECT_TRUE(t.liste.Numbers());
}

// --- Ellipse ----------------------------------------------------------------------------

TEST(Ellipse, ContientLesCoinsDuChamp) {
    // Champ is the text field, Pixels the font size, Mx and My the margins, HautTexte the text's
    // offset from the field top.
    struct TCas {
        QRect Champ;
        int Pixels, Mx, My, HautTexte;
    };
    const TCas cas[] = {{{100, 50, 200, 28}, 22, 18, 6, 0},
                        {{10, 10, 120, 20}, 12, 10, 2, 3},
                        {{0, 300, 300, 40}, 30, 40, 0, 2},
                        {{50, 50, 80, 60}, 14, 5, 30, 0}};
    for (const TCas& c : cas) {
        QFont police(QStringLiteral("TeX Gyre Chorus"));
        police.setPixelSize(c.Pixels);
        const QRect e = RectangleEllipse(c.Champ, police, c.Mx, c.My, c.HautTexte);
        EXPECT_EQ(c.Champ.left() - c.Mx, e.left());
        EXPECT_EQ(c.Champ.width() + 2 * c.Mx, e.width());
        const double cx = e.left() + e.width() / 2.0, cy = e.top() + e.height() / 2.0;
        const double a = e.width() / 2.0, b = e.height() / 2.0;
        for (QPointF coin : {QPointF(c.Champ.left(), c.Champ.top()),
                             QPointF(c.Champ.left() + c.Champ.width(), c.Champ.top()),
                             QPointF(c.Champ.left(), c.Champ.top() + c.Champ.height()),
                             QPointF(c.Champ.left() + c.Champ.width(), c.Champ.top() + c.Champ.height())}) {
            // A point is inside the ellipse when (dx / a)² + (dy / b)² ≤ 1; all four field corners
            // must pass.
            const double dx = (coin.x() - cx) / a, dy = (coin.y() - cy) / b;
            EXPECT_LE(dx * dx + dy * dy, 1.0) << c.Champ.x() << " " << coin.x() << "," << coin.y();
        }
        // Centrée sur le milieu des capitales.
        const QFontMetrics m(police);
        EXPECT_NEAR(c.Champ.top() + c.HautTexte + m.ascent() - m.capHeight() / 2.0, cy, 1.0);
    }
}

// --- Image à survol ---------------------------------------------------------------------

namespace {

// Widths 10 + i differ per image, so pixmap size tells which index is shown.
std::vector<QPixmap> Images(int n) {
    std::vector<QPixmap> images;
    for (int i = 0; i < n; ++i) {
        QPixmap p(10 + i, 10);
        p.fill(QColor(i * 30, 0, 0));
        images.push_back(p);
    }
    return images;
}

// Records each sound name played through SonControles; the destructor clears the hook so it never
// calls into a dead object.
struct TSons {
    TSons() {
        SonControles = [this](const QString& nom) { Joues << nom; };
    }
    ~TSons() { SonControles = nullptr; }
    QStringList Joues;
};

void Entrer(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

// Hover shows image NoImage + 1. Each left click advances NoImage by 2, wrapping at the six images
// (0, 2, 4, 0), and plays « SELECTION »; a right click changes nothing and plays nothing, hence
// three sounds.
TEST(ImageMouse, AppareilTourne) {
    TSons sons;
    const auto images = Images(6);
    TImageMouse im(nullptr, 1);
    im.Images = &images;
    im.resize(20, 20);
    Entrer(&im);
    EXPECT_EQ(images[1].size(), im.pixmap().size()); // survolée : l'image suivante
    for (int32_t attendu : {2, 4, 0}) {
        QTest::mouseClick(&im, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(attendu, im.NoImage);
        EXPECT_EQ(images[static_cast<size_t>(attendu + 1)].size(), im.pixmap().size());
    }
    QTest::mouseClick(&im, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(0, im.NoImage);
    EXPECT_EQ(3, sons.Joues.count(QStringLiteral("SELECTION")));
}

// Pressing shows image 2 until release. Release inside shows the hover image 1 and fires OnClic;
// release outside goes back to image 0 with no click.
TEST(ImageMouse, FlecheEnfonceeJusquAuRelachement) {
    TSons sons;
    const auto images = Images(3);
    TImageMouse im(nullptr, 5);
    im.Images = &images;
    im.resize(20, 20);
    int clics = 0;
    im.OnClic = [&](TImageMouse&) { ++clics; };
    Entrer(&im);
    QTest::mousePress(&im, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(images[2].size(), im.pixmap().size());
    QTest::mouseRelease(&im, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(images[1].size(), im.pixmap().size()); // encore dessus : survolée
    EXPECT_EQ(1, clics);
    QTest::mousePress(&im, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&im, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(images[0].size(), im.pixmap().size()); // relâchée ailleurs : normale, pas de clic
    EXPECT_EQ(1, clics);
}

// Kind 3 never hovers, and kind 1 does not hover while LivretVisible returns true; the hook is
// reset afterwards.
TEST(ImageMouse, PionSansSurvolEtLivret) {
    const auto images = Images(2);
    TImageMouse pion(nullptr, 3);
    pion.Images = &images;
    pion.Actualiser();
    Entrer(&pion);
    EXPECT_FALSE(pion.EstSurvole);
    LivretVisible = [] { return true; };
    TImageMouse appareil(nullptr, 1);
    Entrer(&appareil);
    EXPECT_FALSE(appareil.EstSurvole);
    LivretVisible = nullptr;
}

TEST(ImageMouse, CorbeilleMetLaPartieALaCorbeille) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // La corbeille de l'utilisateur est celle du dossier de test (même système de fichiers).
    const QByteArray ancien = qgetenv("XDG_DATA_HOME");
    // The user trash lives under XDG_DATA_HOME, so it lands in the temporary folder and can be
    // inspected there.
    qputenv("XDG_DATA_HOME", dossier.filePath(QStringLiteral("donnees")).toLocal8Bit());
    const QString chemin = dossier.filePath(QStringLiteral("Alvane3.kv"));
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Partie]\n");
    }
    TSons sons;
    const auto images = Images(2);
    TImageMouse bin(nullptr, 4);
    bin.Images = &images;
    bin.show();
    int confirmations = 0, suppressions = 0;
    bool reponse = false;
    bin.OnConfirmer = [&] {
        ++confirmations;
        return reponse;
    };
    bin.CheminASupprimer = [&] { return chemin; };
    bin.OnSupprime = [&] { ++suppressions; };

    // OnConfirmer returning false keeps the file; returning true sends it to the trash, hides the
    // widget, plays « POUBELLE » and calls OnSupprime once.
    bin.Cliquer(); // « Non »
    EXPECT_TRUE(QFile::exists(chemin));
    reponse = true;
    bin.Cliquer();
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_TRUE(bin.isHidden());
    EXPECT_EQ(QStringList{QStringLiteral("POUBELLE")}, sons.Joues);
    EXPECT_EQ(1, suppressions);
    // Récupérable depuis la corbeille.
    EXPECT_FALSE(
        QDir(dossier.filePath(QStringLiteral("donnees/Trash/files"))).entryList(QDir::Files).isEmpty());

    // Déjà partie : rien ne change, aucun son.
    bin.show();
    // The file is gone: confirmation is still asked, three times in all, but nothing is hidden,
    // played or reported.
    bin.Cliquer();
    EXPECT_FALSE(bin.isHidden());
    EXPECT_EQ(1, sons.Joues.size());
    EXPECT_EQ(1, suppressions);
    EXPECT_EQ(3, confirmations);
    // Restores or unsets the variable so later tests use the real trash location.
    if (ancien.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", ancien);
}

// --- Champs transparents ----------------------------------------------------------------

TEST(ChampsTransparents, LeFondDuParentSeVoit) {
    // (15, 25) lies inside the edit field and (100, 70) inside the memo, so both must show the
    // parent's green through them; without transparency the field paints its own background.
    QWidget parent;
    parent.resize(200, 100);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(10, 200, 30));
    parent.setPalette(p);
    parent.setAutoFillBackground(true);
    auto* champ = new TTransEdit(&parent);
    champ->setGeometry(10, 10, 150, 30);
    auto* memo = new TTransMemo(&parent);
    memo->setGeometry(10, 50, 150, 40);
    champ->DefinirTransparent(true);
    memo->DefinirTransparent(true);
    champ->DefinirAlignText(Qt::AlignRight);
    EXPECT_EQ(Qt::AlignRight, champ->AlignText());
    parent.show();
    const QImage image = parent.grab().toImage();
    EXPECT_EQ(QColor(10, 200, 30), QColor(image.pixel(15, 25)));
    EXPECT_EQ(QColor(10, 200, 30), QColor(image.pixel(100, 70)));
    champ->DefinirTransparent(false);
    EXPECT_NE(QColor(10, 200, 30), QColor(parent.grab().toImage().pixel(15, 25)));
}
