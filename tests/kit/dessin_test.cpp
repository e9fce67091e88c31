/*
 * Tests for the drawing kit. They cover the order in which the sprite engine draws and how it
 * drops sprites, the scaled buffer of a TDXDraw surface and how it maps mouse positions, its tiled
 * background, and the picture collection's case-blind lookup, errors and exact colour key. A
 * witness sprite appends its number to a shared log whenever it is drawn, so the draw order can be
 * compared as a vector.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "kit/dessin.h"

namespace {

// Un lutin qui note son passage dans le journal commun.
class TLutinTemoin : public TSprite {
public:
    // The log is held by reference, so the vector must outlive every witness sprite made from it.
    TLutinTemoin(TSpriteEngine& e, std::vector<int>& journal, int nom)
        : TSprite(e), FJournal(journal), FNom(nom) {}
    void DoDraw(TDXCanvas&) override { FJournal.push_back(FNom); }

private:
    std::vector<int>& FJournal;
    int FNom;
};

QImage Uni(int l, int h, QColor c) {
    QImage i(l, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

} // namespace

// The expected order sorts by Z, lowest first, and keeps creation order among equal Z. Invisible
// sprites are skipped without being drawn.
TEST(Lutins, DessinesParProfondeurPuisOrdreDeCreation) {
    TDXDraw surface;
    TSpriteEngine moteur;
    std::vector<int> journal;
    struct TCas {
        int Nom;
        int Z;
        bool Visible;
    };
    // Créés dans cet ordre ; attendus : Z 1 d'abord (3 puis 5), puis Z 5 (1, 2, 6), le 4 invisible.
    const TCas cas[] = {{1, 5, true}, {2, 5, true}, {3, 1, true}, {4, 1, false}, {5, 1, true}, {6, 5, true}};
    for (const TCas& c : cas) {
        auto& l = moteur.Creer<TLutinTemoin>(journal, c.Nom);
        l.Z = c.Z;
        l.Visible = c.Visible;
    }
    // Each visible sprite's DoDraw pushes its number during this single Draw call, which fills the
    // log.
    moteur.Draw(surface.Surface().Canvas());
    EXPECT_EQ(journal, (std::vector<int>{3, 5, 1, 2, 6}));
}

TEST(Lutins, UnLutinDetruitQuitteSonMoteur) {
    TSpriteEngine moteur;
    auto& a = moteur.Creer<TImageSprite>();
    auto& b = moteur.Creer<TImageSprite>();
    EXPECT_EQ(a.Ordre(), 1);
    EXPECT_EQ(b.Ordre(), 2);
    // The sprite is destroyed directly through its address. Its destructor is expected to take it
    // out of the engine's list, leaving only b.
    delete &a;
    ASSERT_EQ(moteur.Sprites().size(), 1u);
    EXPECT_EQ(moteur.Sprites()[0], &b);
    // Un nouveau lutin reçoit le numéro suivant, jamais un numéro rendu.
    EXPECT_EQ(moteur.Creer<TImageSprite>().Ordre(), 3);
}

TEST(Surface, FacteurDeuxTamponArrondiEtSourisRamenee) {
    TDXDraw surface;
    surface.resize(681, 685);
    surface.DefinirFacteur(2);
    // 340,5 → 340 et 342,5 → 342 : moitiés vers le pair.
    EXPECT_EQ(surface.Buffer().size(), QSize(340, 342));
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QPoint recu(-1, -1);
    surface.OnMouseDown = [&](QMouseEvent*, QPoint p) { recu = p; };
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, 101));
    // The handler receives buffer coordinates. 100/2 gives 50, and 101/2 gives 50.5, which lands
    // on 50.
    EXPECT_EQ(recu, QPoint(50, 50));
    // A quarter of 1×1 would round to an empty buffer. The expected 1×1 shows the buffer never
    // shrinks below one pixel.
    EXPECT_EQ(TailleTampon({1, 1}, 4), QSize(1, 1));
    EXPECT_EQ(TailleTampon({100, 50}, 0), QSize(100, 50)); // facteur nul lu comme 1
}

TEST(Surface, LaMosaiqueContinueCelleDeLaFenetre) {
    // 172 and 60 taken modulo the 100×100 tile give 72 and 60. They are negated so the tile starts
    // left of and above the surface.
    EXPECT_EQ(OrigineMosaique({100, 100}, 172, 60), QPoint(-72, -60));
    // Un fond où chaque pixel porte ses coordonnées dans sa couleur.
    QImage fond(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            fond.setPixel(x, y, qRgb(x, y, 0));
    TDXDraw surface;
    surface.resize(250, 120);
    surface.DefinirFond(&fond, 172, 60);
    surface.Surface().Fill(Qt::black);
    const QImage& t = surface.Buffer();
    // Buffer pixel (0,0) carries colour (72,60), so it shows tile pixel (72,60).
    EXPECT_EQ(t.pixel(0, 0), qRgb(72, 60, 0));
    // 28+72 and 40+60 both reach 100, so the pattern wraps back to tile pixel (0,0).
    EXPECT_EQ(t.pixel(28, 40), qRgb(0, 0, 0));
    EXPECT_EQ(t.pixel(249, 119), qRgb((249 + 72) % 100, (119 + 60) % 100, 0));
    // Sans fond : la couleur.
    surface.DefinirFond(nullptr, 0, 0);
    surface.Surface().Fill(Qt::red);
    EXPECT_EQ(surface.Buffer().pixel(10, 10), QColor(Qt::red).rgb());
}

TEST(Images, RechercheSansCasseEtErreurs) {
    TPictureCollection images;
    // Both images are uniform and use white as their key colour. Their order of insertion gives
    // them indices 0 and 1.
    images.AjouterImage("Motif", Uni(4, 4, Qt::white), true, Qt::white);
    images.AjouterImage("Jaune", Uni(4, 4, Qt::yellow), true, Qt::white);
    EXPECT_EQ(images.IndexOf("jaune"), 1);
    EXPECT_EQ(images.IndexOf("Vert"), -1);
    EXPECT_EQ(images.Find("JAUNE").Name(), "Jaune");
    try {
        images.Find("Vert");
        ADD_FAILURE() << "Find aurait dû échouer";
    } catch (const EErreurRessource& e) {
        // The error message names the missing image.
        EXPECT_STREQ(e.what(), "Image « Vert » introuvable");
    }
    EXPECT_THROW(images.GetItem(2), std::out_of_range);
    EXPECT_THROW(images.GetItem(-1), std::out_of_range);
    // The resource name is expected to be missing, so loading it throws.
    EXPECT_THROW(images.AjouterRessource("X", "PAS_DE_TELLE_IMAGE", false, Qt::white), EErreurRessource);
    EXPECT_EQ(images.Count(), 2); // l'image ratée n'est pas ajoutée
}

TEST(Images, CleDeCouleurExacte) {
    // Un carré blanc bordé d'un blanc presque pur : seul le blanc exact disparaît.
    QImage pion = Uni(3, 1, Qt::white);
    // Only pixel 0 is exact white. Pixel 1 differs by one unit of red, and pixel 2 is plainly red.
    pion.setPixel(1, 0, qRgb(254, 255, 255));
    pion.setPixel(2, 0, qRgb(200, 0, 0));
    TPictureCollection images;
    const auto& cle = images.AjouterImage("Cle", pion, true, Qt::white);
    const auto& opaque = images.AjouterImage("Opaque", pion, false, Qt::white);
    TDXDraw surface;
    surface.resize(3, 2);
    surface.Surface().Fill(Qt::blue);
    cle.Draw(surface.Surface().Canvas(), 0, 0);
    opaque.Draw(surface.Surface().Canvas(), 0, 1);
    // Drawing goes through the canvas, which is released before the buffer is read.
    surface.Surface().Canvas().Release();
    const QImage& t = surface.Buffer();
    EXPECT_EQ(t.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(t.pixel(1, 0), qRgb(254, 255, 255));
    EXPECT_EQ(t.pixel(2, 0), qRgb(200, 0, 0));
    // The copy drawn without a key keeps its white pixel instead of letting the blue show.
    EXPECT_EQ(t.pixel(0, 1), qRgb(255, 255, 255));
    // Keying does not give the stored picture an alpha channel. It stays RGB32.
    EXPECT_EQ(cle.Picture().format(), QImage::Format_RGB32);
}
