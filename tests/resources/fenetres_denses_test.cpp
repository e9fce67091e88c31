// Les fenêtres sur un écran dense : chaque image y est posée dans sa version fine, à la même place
// logique, et la fenêtre garde sa taille logique. Ces tests se relancent sous QT_SCALE_FACTOR=2
// (Ressources.EcranDense, voir CMakeLists.txt) ; sur l'écran ordinaire, ils sont sautés.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/bouton.h"
#include "kit/boxlist.h"
#include "kit/controles.h"
#include "kit/fenetres_formees.h"
#include "kit/ressources.h"
#include "kit/son.h"
#include "players/listes.h"
#include "savedgames/ouverture_qt.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/exterieur.h"
#include "shell/parametres.h"
#include "shell/programme_qt.h"
#include "windows/choix_visage_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/regles_menu.h"
#include "windows/visage_qt.h"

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
            differents += (capture.pixel(x, y) & 0xFFFFFF) !=
                          (fond.pixel(x % fond.width(), y % fond.height()) & 0xFFFFFF);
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

// Les pixels d'un visage montré qui ne sont ni transparents ni opaques : le bord lissé de l'ovale.
int PixelsDeBordLisse(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            n += qAlpha(argb.pixel(x, y)) > 0 && qAlpha(argb.pixel(x, y)) < 255;
    return n;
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
        VerifierFenetreImage(navigateur, Parchemin().transformed(couche),
                             Fine("JEUPARCHEMIN").transformed(couche), QColor(0, 255, 0));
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
    // Le visage du joueur virtuel, à sa taille logique, l'ovale lissé.
    f.DefinirVisage(ComposerVisage(nullptr));
    EXPECT_EQ(f.Etiquette("Visage").size(), QSize(145, 180));
    EXPECT_GT(PixelsDeBordLisse(f.Etiquette("Visage").pixmap().toImage()), 300);
}

TEST_F(EcranDenseFenetres, LeMenuPoseSesImagesFines) {
    QTemporaryDir dossier;
    ReinitialiserPartie();
    EcranEnCours = PageAccueil;
    JoueursVirtuels.clear();
    JoueurVirtuelCourant = 0;
    Parametres = TParametres{};
    DefinirDossierProgramme(dossier.path().toStdString());
    InstallerJoueurs(DossierProgramme(), RessourceBrute(QStringLiteral("JOUEURS")));
    TOptionsProgramme options;
    options.SansSon = true;
    auto programme = std::make_unique<TProgramme>(options);
    TMenuGeneral& menu = programme->Menu();
    menu.show();
    EXPECT_EQ(menu.size(), QSize(1024, 768));
    const QImage capture = Capture(menu);
    // Le cuir du fond, à gauche du tableau.
    EXPECT_EQ(PixelsHorsDuFond(capture, QRect(0, 250, 28, 500), Fine("FOND")), 0);

    // Le tableau décoratif et ses pions, à leur taille logique.
    QLabel& tableau = menu.Tableau();
    EXPECT_EQ(tableau.geometry(), QRect(30, 768 - 30 - 476, 520, 476));
    const QImage montre = Capture(tableau);
    const QImage plateau = Fine("TABLEAU");
    const QRgb cle = plateau.pixel(0, plateau.height() - 1);
    // Chaque case montre le tableau fin, ou un pion fin entier ; hors des cases, le tableau fin.
    QImage horsDesCases = plateau;
    int pions = 0;
    for (int32_t colonne = 1; colonne <= 7; ++colonne)
        for (int32_t ligne = 1; ligne <= 6; ++ligne) {
            const QPoint coin(XPionIntro(colonne), YPionIntro(ligne));
            const QImage jaune = Fine("JAUNE");
            const QRect caseFine(coin * 2, jaune.size());
            int compares = 0;
            const int jauneDifferents =
                PixelsDifferents(montre, coin, jaune, compares, qRgb(0x71, 0xFF, 0x5B));
            const int rougeDifferents =
                PixelsDifferents(montre, coin, Fine("ROUGE"), compares, qRgb(0x71, 0xFF, 0x5B));
            const int videDifferents = PixelsDifferents(montre, coin, plateau.copy(caseFine), compares, cle);
            EXPECT_EQ(std::min({jauneDifferents, rougeDifferents, videDifferents}), 0)
                << colonne << "," << ligne;
            pions += jauneDifferents == 0 || rougeDifferents == 0;
            for (int y = caseFine.top(); y <= caseFine.bottom(); ++y)
                for (int x = caseFine.left(); x <= caseFine.right(); ++x)
                    if (horsDesCases.valid(x, y)) horsDesCases.setPixel(x, y, cle);
        }
    EXPECT_GE(pions, 7);
    int compares = 0;
    EXPECT_EQ(PixelsDifferents(montre, {0, 0}, horsDesCases, compares, cle), 0);
    EXPECT_GT(compares, 50000);

    // Les images cliquables : appareils, couleurs, flèches, son.
    const std::pair<TImageMouse*, const char*> images[] = {
        {&menu.ImageDevice(1), "SOURIS"},
        {&menu.ImageCouleur(1), "PIONJAUNE"},
        {&menu.FlechePrecedent(), "FLECHEGAUCHE"},
        {&menu.InterrupteurSon(), SonCoupe ? "SON_COUPE" : "SON_ACTIF"}};
    for (const auto& [image, nom] : images) {
        SCOPED_TRACE(nom);
        image->setVisible(true);
        image->Actualiser();
        EXPECT_EQ(PixelsDifferents(Capture(*image), {0, 0}, Fine(nom), compares), 0);
        EXPECT_GT(compares, 100);
    }

    // Le pointeur : ses images fines, de taille logique 32 × 32.
    EXPECT_EQ(menu.cursor().pixmap().devicePixelRatio(), 2);
    EXPECT_EQ(menu.cursor().pixmap().deviceIndependentSize(), QSizeF(32, 32));

    // Le visage du joueur virtuel : sa taille logique, un ovale lissé à la finesse de l'écran.
    menu.AfficherPage(PageVirtuel);
    QLabel& visage = menu.Visage();
    EXPECT_EQ(visage.size(), QSize(145, 180));
    EXPECT_EQ(visage.pixmap().devicePixelRatio(), 2) << visage.pixmap().width();
    EXPECT_GT(PixelsDeBordLisse(visage.pixmap().toImage()), 300);

    // Toutes les images cliquables du menu et de ses pages (réseau compris) sont fines.
    int cliquables = 0;
    for (QLabel* etiquette : menu.findChildren<QLabel*>()) {
        auto* image = dynamic_cast<TImageMouse*>(etiquette);
        if (!image) continue;
        SCOPED_TRACE(image->objectName().toStdString());
        image->Actualiser();
        if (image->pixmap().isNull()) continue;
        ++cliquables;
        EXPECT_EQ(image->pixmap().devicePixelRatio(), 2);
        EXPECT_LE(image->pixmap().deviceIndependentSize().width(), image->width());
    }
    EXPECT_GE(cliquables, 10);
    programme.reset();
}

TEST_F(EcranDenseFenetres, LeNavigateurEtLeChoixDesVisagesSontFins) {
    QTemporaryDir dossier;
    DefinirDossierProgramme(dossier.path().toStdString());
    TOuverture navigateur(Parchemin());
    navigateur.Tag = ModeOuvertureCharger;
    navigateur.show();
    // L'aperçu vide, la corbeille, et le fond de la liste à droite des noms.
    int compares = 0;
    EXPECT_EQ(navigateur.Apercu().geometry().size(), QSize(211, 190));
    EXPECT_EQ(PixelsDifferents(Capture(navigateur.Apercu()), {0, 0}, Fine("APERCU"), compares), 0);
    navigateur.Corbeille().setVisible(true);
    navigateur.Corbeille().Actualiser();
    EXPECT_EQ(PixelsDifferents(Capture(navigateur.Corbeille()), {0, 0}, Fine("CORBEILLE"), compares), 0);
    EXPECT_GT(compares, 1000);
    const QImage liste = Capture(navigateur.Liste());
    const QImage fond = Fine("LISTEFOND");
    const QRect droite(2 * 130, 0, 2 * 30, fond.height());
    EXPECT_EQ(PixelsDifferents(liste, {130, 0}, fond.copy(droite), compares), 0);
    EXPECT_EQ(compares, droite.width() * droite.height());

    // Le choix du visage : chaque case réduit le visage fin, elle n'agrandit pas l'ordinaire.
    TChoixVisage choix;
    const QImage grille = Capture(choix.Grille());
    const QRect place(2 * (TChoixVisage::Trait + 1), 2 * (TChoixVisage::Trait + 1),
                      2 * (TChoixVisage::LargeurCase - 2), 2 * (TChoixVisage::HauteurCase - 2));
    QImage attendu(place.size(), QImage::Format_RGB32);
    attendu.setDevicePixelRatio(2);
    {
        QPainter p(&attendu);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QImage visage = Fine("VISAGES").copy(0, 0, 290, 360);
        visage.setDevicePixelRatio(2);
        p.drawImage(QRect(QPoint(0, 0), place.size() / 2), visage);
    }
    // Le cadre de la case recouvre la dernière colonne et la dernière ligne de pixels fins.
    const QImage interieur = attendu.copy(0, 0, attendu.width() - 1, attendu.height() - 1);
    EXPECT_EQ(PixelsDifferents(grille, place.topLeft() / 2, interieur, compares), 0);
    EXPECT_EQ(compares, interieur.width() * interieur.height());
    // Le visage choisi reste celui de la bande ordinaire : c'est lui que le joueur garde.
    choix.ChoisirCase(0);
    EXPECT_EQ(choix.Bitmap.size(), QSize(145, 180));

    // Les icônes des boutons, partagées : fines, de 20 pixels logiques.
    TSocleBouton bouton;
    IconeBouton(&bouton, QStringLiteral("OK"));
    ASSERT_NE(bouton.Images, nullptr);
    const QImage icone = bouton.Images->Image(bouton.ImageIndex, true);
    EXPECT_EQ(icone.devicePixelRatio(), 2);
    EXPECT_EQ(icone.deviceIndependentSize(), QSizeF(20, 20));
    EXPECT_EQ(icone.convertToFormat(QImage::Format_ARGB32), Fine("BOUTON_OK"));
}

// Le visage d'un joueur virtuel sur un écran dense : l'ovale et son cerne lissés à la finesse de
// l'écran, le rouge du dehors jamais visible, et rien de l'ancien cerne en escalier en dedans.
TEST(VisagesFins, LOvaleEtSonCerneSontRedessinesFins) {
    const QImage visage = ComposerVisage(nullptr);
    const QPixmap montre = PixmapVisage(visage, {170, 201}, 2);
    EXPECT_EQ(montre.devicePixelRatio(), 2);
    EXPECT_EQ(montre.deviceIndependentSize(), QSizeF(145, 180));
    const QImage image = montre.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(PixelsDeBordLisse(image), 300);
    const double cx = 145.0, cy = 180.0, rx = 143.0, ry = 178.0;
    const double cerne = 1.2 / 71.5; // l'épaisseur du cerne rapportée aux rayons
    int rouges = 0, dehors = 0, interieurs = 0, nonBleus = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rouges += qAlpha(p) > 0 && qRed(p) > qGreen(p) + 40;
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            dehors += d > 1.01 && qAlpha(p) != 0;
            if (d < 1 - cerne - 2.0 / rx) {
                ++interieurs;
                nonBleus += p != BleuVisage.rgba();
            }
        }
    EXPECT_EQ(rouges, 0);
    EXPECT_EQ(dehors, 0);
    EXPECT_GT(interieurs, 70000);
    EXPECT_EQ(nonBleus, 0);
    // À l'échelle 1, le visage d'avant.
    EXPECT_EQ(PixmapVisage(visage, {170, 201}, 1).devicePixelRatio(), 1);
    EXPECT_EQ(PixmapVisage(visage, {170, 201}, 1).toImage(), PixmapVisage(visage, {170, 201}).toImage());
}
