// Les fenêtres sur un écran dense : chaque image y est posée dans sa version fine, à la même place
// logique, et la fenêtre garde sa taille logique. Ces tests se relancent sous QT_SCALE_FACTOR=2
// (Ressources.EcranDense, voir CMakeLists.txt) ; sur l'écran ordinaire, ils sont sautés.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/fenetres_formees.h"
#include "kit/ressources.h"
#include "savedgames/ouverture_qt.h"
#include "windows/petites_fenetres_qt.h"

namespace {

class EcranDenseFenetres : public ::testing::Test {
protected:
    void SetUp() override {
        if (qApp->devicePixelRatio() < 2) GTEST_SKIP() << "écran ordinaire : voir Ressources.EcranDense";
    }
};

// Ce que la fenêtre montre, en pixels de l'écran (deux par pixel logique).
QImage Capture(QWidget& fenetre) {
    const QImage image = fenetre.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), fenetre.size() * 2);
    return image;
}

// La version fine de la ressource, en 32 bits avec sa transparence.
QImage Fine(const char* nom) {
    return ImageRessource(QString::fromLatin1(nom) + "@2X").convertToFormat(QImage::Format_ARGB32);
}

// Compare la capture à l'image fine posée au coin logique `coin` : seuls comptent les pixels
// opaques de l'image et différents de la couleur clé ; rend le nombre de pixels différents et
// met dans `compares` le nombre de pixels regardés.
int PixelsDifferents(const QImage& capture, QPoint coin, const QImage& fine, int& compares,
                     std::optional<QRgb> cle = std::nullopt) {
    int differents = 0;
    compares = 0;
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x) {
            const QRgb p = fine.pixel(x, y);
            if (qAlpha(p) < 255 || (cle && (p & 0xFFFFFF) == (*cle & 0xFFFFFF))) continue;
            ++compares;
            differents += (capture.pixel(coin.x() * 2 + x, coin.y() * 2 + y) & 0xFFFFFF) != (p & 0xFFFFFF);
        }
    return differents;
}

// Le fond fin en mosaïque depuis le coin de la fenêtre : la zone logique `zone` de la capture
// doit le montrer pixel fin pour pixel fin.
int PixelsHorsDuFond(const QImage& capture, QRect zone, const QImage& fond) {
    int differents = 0;
    for (int y = zone.top() * 2; y < (zone.bottom() + 1) * 2; ++y)
        for (int x = zone.left() * 2; x < (zone.right() + 1) * 2; ++x)
            differents += (capture.pixel(x, y) & 0xFFFFFF) != (fond.pixel(x % fond.width(), y % fond.height()) & 0xFFFFFF);
    return differents;
}

// L'aire d'une région, en pixels logiques.
int64_t Aire(const QRegion& region) {
    int64_t aire = 0;
    for (const QRect& r : region)
        aire += static_cast<int64_t>(r.width()) * r.height();
    return aire;
}

// Une petite fenêtre de la forme de son image : sa taille logique est celle de l'image ordinaire,
// son image se montre fine pixel pour pixel, et sa forme, en pixels logiques, est celle de l'image
// ordinaire à son bord près.
void VerifierFenetreImage(QWidget& fenetre, const QImage& ordinaire, const QImage& fine, QColor cle) {
    EXPECT_EQ(fenetre.size(), ordinaire.size());
    auto* image = fenetre.findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), fenetre.rect());
    const QImage montree = Capture(*image);
    int compares = 0;
    EXPECT_EQ(PixelsDifferents(montree, {0, 0}, fine, compares), 0);
    EXPECT_EQ(compares, fine.width() * fine.height());
    QRegion attendue;
    const std::vector<QRect> bandes = RectanglesImage(ordinaire, cle, 0);
    attendue.setRects(bandes.data(), static_cast<int>(bandes.size()));
    const QRegion forme = fenetre.mask();
    EXPECT_TRUE(fenetre.rect().contains(forme.boundingRect()));
    EXPECT_LT(Aire(forme.xored(attendue)), Aire(attendue) / 50);
}

QImage Parchemin() {
    return ImageRessource("JEUPARCHEMIN").convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(EcranDenseFenetres, LesPetitesFenetresMontrentLeurImageFine) {
    {
        SCOPED_TRACE("informations");
        TInformations informations;
        VerifierFenetreImage(informations, ImageRessource("PETITPARCHEMIN"), Fine("PETITPARCHEMIN"),
                             QColor(255, 255, 255));
        // L'animation d'attente : ses images fines, à leur taille logique au milieu de sa place.
        TAnimationImages& animation = informations.ImageGIF();
        animation.DefinirFrameIndex(3);
        const QImage bande = Fine("PATIENTER");
        const QImage image = bande.copy(3 * 200, 0, 200, 200);
        int compares = 0;
        EXPECT_EQ(PixelsDifferents(Capture(animation), {0, 0}, image, compares, qRgb(255, 0, 255)), 0);
        EXPECT_GT(compares, 5000);
    }
    {
        SCOPED_TRACE("livret");
        TLivret livret;
        VerifierFenetreImage(livret, ImageRessource("LIVRET"), Fine("LIVRET"), QColor(0x85, 0xFF, 0xEC));
    }
    {
        SCOPED_TRACE("menu du jeu");
        TMenuParchemin menu(Parchemin());
        VerifierFenetreImage(menu, Parchemin(), Fine("JEUPARCHEMIN"), QColor(0, 255, 0));
    }
    {
        SCOPED_TRACE("navigateur");
        TOuverture navigateur(Parchemin());
        const QTransform couche = QTransform().rotate(-90);
        VerifierFenetreImage(navigateur, Parchemin().transformed(couche), Fine("JEUPARCHEMIN").transformed(couche),
                             QColor(0, 255, 0));
    }
}

TEST_F(EcranDenseFenetres, LePlateauPoseSesImagesFinesAutourDuJeu) {
    ReinitialiserPartie();
    SonCoupe = 0;
    TFiche f;
    f.show();
    f.DXTimerTimer();
    EXPECT_EQ(f.size(), QSize(1024, 768));
    f.AffichageModifie();
    const QImage capture = Capture(f);
    const QImage fond = Fine("FOND");
    ASSERT_EQ(fond.size(), QSize(2048, 1536));
    // Le cuir à gauche du plateau, et à travers le bord du plateau : la même mosaïque fine, sans couture.
    EXPECT_EQ(PixelsHorsDuFond(capture, QRect(0, 400, 172, 300), fond), 0);
    EXPECT_EQ(PixelsHorsDuFond(capture, QRect(140, 62, 60, 18), fond), 0);
    // Les pions à côté des noms et l'icône du son.
    int compares = 0;
    const auto gauche = f.Controleur().Affichage().CouleurGauche == Rouge ? "JEUROUGE" : "JEUJAUNE";
    EXPECT_EQ(PixelsDifferents(capture, {48, 65}, Fine(gauche), compares, qRgb(255, 255, 255)), 0);
    EXPECT_GT(compares, 4000);
    EXPECT_EQ(PixelsDifferents(capture, {978, 722}, Fine("SON_ACTIF"), compares), 0);
    EXPECT_GT(compares, 1000);
}
