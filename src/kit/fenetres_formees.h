#pragma once
// Les petites fenêtres sans cadre prennent la forme de leur image : les pixels de la
// couleur clé ne font pas partie de la fenêtre (les clics passent à ce qui est derrière).
// Montrées, elles se centrent sur la plus grande fenêtre visible du programme.
//
//   RegionDepuisImage(this, FImage, QColor(0, 255, 0), 0);   // à la fin de la création
//   CentrerFenetre(this);                                    // à chaque affichage
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <vector>

// La fenêtre principale du programme (rendue à l'état normal avant de centrer une autre).
extern QWidget* FenetrePrincipale;

// Une bande d'un pixel de haut par suite horizontale de pixels gardés, ligne par ligne.
std::vector<QRect> RectanglesImage(const QImage& image, QColor cle, int32_t tolerance, QPoint decalage = {});
// Donne à la fenêtre la forme de l'image du contrôle (rien quand il n'a pas d'image). La forme
// se compte en pixels logiques : d'une image fine, un pixel logique dont tous les pixels sont gardés.
void RegionDepuisImage(QWidget* fenetre, const QLabel* image, QColor cle, int32_t tolerance);

// L'image dont les pixels de la couleur clé laissent voir ce qui est derrière (un masque) ;
// nulle pour une image nulle.
QPixmap ImageCleCouleur(const QImage& image, const QColor& cle);
// De même, la clé prise au coin inférieur gauche (les visages, le tableau des pions).
QPixmap ImageCleCoin(const QImage& image);

// Coin d'une fenêtre de cette taille centrée sur la zone cible, puis gardée dans la zone
// de travail de l'écran (son coin haut gauche d'abord, quand elle est plus grande).
QPoint PositionCentree(QSize fenetre, const QRect& cible, const QRect& travail);
void CentrerFenetre(QWidget* fenetre);
