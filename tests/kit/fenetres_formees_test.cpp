#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "kit/fenetres_formees.h"

namespace {

QImage Image(const std::vector<const char*>& lignes) {
    // '#' : couleur clé (vert) ; '.' : dessin ; '+' : clé à une unité près.
    QImage image(static_cast<int>(strlen(lignes[0])), static_cast<int>(lignes.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = lignes[static_cast<size_t>(y)][x];
            image.setPixel(x, y,
                           c == '#'   ? qRgb(0, 255, 0)
                           : c == '+' ? qRgb(0, 254, 0)
                                      : qRgb(200, 180, 120));
        }
    return image;
}

} // namespace

TEST(FenetresFormees, BandesDesPixelsGardes) {
    const QColor cle(0, 255, 0);
    EXPECT_TRUE(RectanglesImage(Image({"###", "###"}), cle, 0).empty());
    EXPECT_EQ((std::vector<QRect>{QRect(0, 0, 3, 1), QRect(0, 1, 3, 1)}),
              RectanglesImage(Image({"...", "..."}), cle, 0));
    EXPECT_EQ((std::vector<QRect>{QRect(1, 0, 1, 1), QRect(4, 0, 2, 1), QRect(0, 1, 1, 1)}),
              RectanglesImage(Image({"#.##..#", "+######"}), cle, 0));
    // Tolérance 1 : la clé à une unité près sort aussi ; décalage du contrôle image.
    EXPECT_EQ((std::vector<QRect>{QRect(11, 20, 1, 1), QRect(14, 20, 2, 1)}),
              RectanglesImage(Image({"#.##..#", "+######"}), cle, 1, QPoint(10, 20)));
}

TEST(FenetresFormees, LesClicsPassentHorsDuDessin) {
    QWidget derriere;
    derriere.resize(200, 200);
    auto* dessous = new QWidget(&derriere);
    dessous->setGeometry(0, 0, 200, 200);
    auto* formee = new QWidget(&derriere);
    formee->setGeometry(50, 50, 7, 2);
    auto* image = new QLabel(formee);
    image->setPixmap(QPixmap::fromImage(Image({"#.##..#", "..#####"})));
    image->setGeometry(0, 0, 7, 2);
    RegionDepuisImage(formee, image, QColor(0, 255, 0), 0);
    EXPECT_EQ(image, derriere.childAt(51, 50));   // sur le dessin
    EXPECT_EQ(dessous, derriere.childAt(50, 50)); // hors du dessin : ce qui est derrière
    EXPECT_EQ(dessous, derriere.childAt(56, 51));
    EXPECT_EQ(image, derriere.childAt(51, 51));

    // Tout de la couleur clé : rien ne se voit ni ne prend de clic.
    image->setPixmap(QPixmap::fromImage(Image({"#######", "#######"})));
    RegionDepuisImage(formee, image, QColor(0, 255, 0), 0);
    EXPECT_EQ(dessous, derriere.childAt(51, 50));
    // Sans image : rien ne change.
    QLabel vide;
    RegionDepuisImage(formee, &vide, QColor(0, 255, 0), 0);
    EXPECT_EQ(dessous, derriere.childAt(51, 50));
}

TEST(FenetresFormees, UneImageFineDonneSaFormeEnPixelsLogiques) {
    // Deux pixels fins par pixel logique : un pixel logique n'est de la fenêtre que si ses quatre
    // pixels fins en sont, sans quoi la couleur clé se verrait au bord.
    QWidget formee;
    formee.resize(3, 2);
    auto* image = new QLabel(&formee);
    QPixmap fine = QPixmap::fromImage(Image({"..#...", "......", "......", "....##"}));
    fine.setDevicePixelRatio(2);
    image->setPixmap(fine);
    image->setGeometry(0, 0, 3, 2);
    RegionDepuisImage(&formee, image, QColor(0, 255, 0), 0);
    QRegion attendue;
    attendue.setRects(std::vector<QRect>{QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(0, 1, 2, 1)}.data(), 3);
    EXPECT_EQ(formee.mask(), attendue);
}

TEST(FenetresFormees, PositionCentreeDansLaZoneDeTravail) {
    const QRect travail(0, 0, 800, 600);
    EXPECT_EQ(QPoint(300, 200), PositionCentree({200, 200}, travail, travail));
    // Sur une fenêtre : centrée sur elle.
    EXPECT_EQ(QPoint(150, 100), PositionCentree({100, 100}, QRect(100, 50, 200, 200), travail));
    // Plus grande que la zone de travail : son coin haut gauche reste dans la zone.
    EXPECT_EQ(QPoint(0, 0), PositionCentree({1024, 768}, travail, travail));
    EXPECT_EQ(QPoint(10, 20), PositionCentree({1024, 768}, travail, QRect(10, 20, 800, 600)));
    // Centrée sur une fenêtre au bord de l'écran : ramenée dans la zone.
    EXPECT_EQ(QPoint(600, 400), PositionCentree({200, 200}, QRect(700, 500, 200, 200), travail));
}

TEST(FenetresFormees, CentreeSurLaPlusGrandeFenetre) {
    const QRect travail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget menu, plateau, petite;
    menu.setGeometry(travail.left() + 10, travail.top() + 10, 300, 200);
    plateau.setGeometry(travail.left() + 100, travail.top() + 50, 400, 300);
    petite.resize(100, 80);
    menu.show();
    plateau.show();
    CentrerFenetre(&petite);
    EXPECT_EQ(plateau.mapToGlobal(QPoint(0, 0)) + QPoint(150, 110), petite.pos());

    // La fenêtre principale réduite est rendue d'abord.
    FenetrePrincipale = &menu;
    plateau.hide();
    menu.showMinimized();
    CentrerFenetre(&petite);
    EXPECT_FALSE(menu.isMinimized());
    FenetrePrincipale = nullptr;

    // Aucune autre fenêtre visible : centrée sur la zone de travail.
    menu.hide();
    CentrerFenetre(&petite);
    EXPECT_EQ(PositionCentree(petite.size(), travail, travail), petite.pos());
}
