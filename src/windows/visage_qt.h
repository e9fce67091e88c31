#pragma once
// Les visages des joueurs virtuels tels que les fenêtres de gestion et de création les
// composent et les montrent : 145 × 180, le portrait dans un ovale cerné de noir, du rouge
// pur tout autour, que l'affichage rend transparent.
//
//   QImage visage = ComposerVisage(&portrait);      // ou ComposerVisage(nullptr) : visage vierge
//   etiquette->setPixmap(PixmapVisage(visage, etiquette->size()));
//   std::string octets = OctetsBmp(visage);          // le "Visage.bmp" d'une archive
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <string>

// Fond d'un visage sans portrait.
inline const QColor BleuVisage(102, 204, 255);
// Couleur transparente des visages composés.
inline const QColor RougeVisage(255, 0, 0);

// Fond de la couleur du pixel (1, 1) du portrait (bleu clair sans portrait), portrait centré,
// ovale inscrit dans (1, 1)–(144, 179) cerné de noir, rouge pur au-dehors ; 24 bits.
QImage ComposerVisage(const QImage* portrait);
// Le visage composé, rouge rendu transparent, réduit pour tenir dans la taille donnée (logique).
// Pour un écran dense (rapport de pixels de 2 ou plus), un visage de 145 × 180 se montre en
// pixels fins : le portrait agrandi, l'ovale et son cerne redessinés lissés, le dehors transparent.
QPixmap PixmapVisage(const QImage& visage, QSize taille, qreal rapportPixels = 1);
// Le visage d'un joueur virtuel tel que le menu et le plateau le montrent : la couleur de son
// coin inférieur gauche transparente ; sur un écran dense, en pixels fins comme PixmapVisage.
QPixmap VisageMontre(const QImage& visage, qreal rapportPixels);
// Un visage lu d'un fichier BMP (octets) ; nul quand ils ne se décodent pas.
QImage VisageDesOctets(const std::string& octets);
// Les octets d'un fichier BMP 24 bits de l'image.
std::string OctetsBmp(const QImage& image);
// Un texte du jeu pour Qt : les fins de ligne « \r\n » deviennent « \n ».
QString TexteQt(const std::string& texte);
