#pragma once
// Taille des polices : le jeu donne ses tailles en points d'un écran à 96 points par
// pouce ; Qt les reçoit en pixels. Une seule conversion, utilisée par tous les textes.
// Elle donne aussi à la police calligraphique portée la hauteur de lettres du dessin :
// ses minuscules (0,40 de sa taille) sont plus petites que celles de la calligraphie
// pour laquelle les tailles ont été choisies (0,53) dans ce même rapport de 4/3.
//
//   police.setPixelSize(TaillePolice(22));   // 29 pixels
//   QFont nom = PolicePortee(16, true);       // 21 pixels, minuscules de 8 à 9 pixels
//   auto* label = new TEtiquetteHalo(parent); // texte détaché du fond par un halo sombre
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QString>
#include <cstdint>

// Hauteur en pixels d'une police de « points » points : Round(points × 96 / 72).
int32_t TaillePolice(int32_t points);

// Famille de la police portée (ressource "POLICE").
QString FamillePolicePortee();
// Ajoute la police portée à celles de l'application (une seule fois) ; faux si elle manque.
bool ChargerPolicePortee();
// La police portée à la taille convertie.
QFont PolicePortee(int32_t taille, bool gras);
// La police des réglages (la portée s'ils n'en nomment pas), à `pixels` pixels : celle
// des titres, des noms et des champs des fenêtres.
QFont PoliceReglages(int32_t pixels, bool gras);

// Le halo autour des lettres : noir plein jusqu'à `RayonHaloPlein` pixels du trait,
// puis fondu jusqu'à `MargeHalo`.
inline constexpr int RayonHaloPlein = 3;
inline constexpr int MargeHalo = 8;

// Le texte dessiné dans un rectangle de `taille` (alignement Qt `drapeaux`), entouré
// du halo ; transparent autour (image prémultipliée).
QImage TexteAvecHalo(QSize taille, const QString& texte, const QFont& police, const QColor& couleur,
                     int drapeaux, qreal echelle = 1.0);

// Étiquette dont le texte porte le halo sombre : lisible sur n'importe quel fond.
// Sans texte (une image), elle se dessine comme une étiquette ordinaire.
class TEtiquetteHalo : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage FCache;
    QString FCleCache;
};
