#pragma once
// Les ressources du programme, demandées par leur nom en majuscules ("JEUMOTIF",
// "POLICE", "RELAIS"…). Elles sont portées par l'exécutable (système de ressources Qt).
//
//   QImage motif = ImageRessource("JEUMOTIF");
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

bool RessourceExiste(const QString& nom);
// Octets de la ressource ; vide quand elle n'existe pas.
QByteArray RessourceBrute(const QString& nom);
// Image décodée (BMP, PNG, JPEG) ; nulle quand elle n'existe pas. Elle garde son nom de
// ressource (NomRessourceImage), même convertie dans un autre format.
QImage ImageRessource(const QString& nom);

// Chaque image porte aussi une version dessinée deux fois plus fine pour les écrans denses,
// la ressource NOM@2X (deux fois plus grande dans chaque sens).
//
//   QImage fond = ImageRessourceEcran("FOND", widget->devicePixelRatioF());
//   peintre.drawImage(0, 0, fond);   // même place et même taille logique à 1 et à 2

// La densité des images à employer pour ce rapport de pixels de l'écran : 2 à partir de 2,
// sinon 1 (un écran à 1,5 agrandit les images ordinaires).
int DensiteImages(qreal rapportPixels);
// L'image pour un écran de ce rapport de pixels : à partir de 2, la version deux fois plus fine,
// de rapport de pixels 2 (sa taille logique, deviceIndependentSize, est celle de l'image
// ordinaire) ; sinon, ou quand cette version manque ou n'a pas le double exact de la taille,
// l'image ordinaire. Nulle quand le nom n'existe pas.
QImage ImageRessourceEcran(const QString& nom, qreal rapportPixels);
// Le nom de ressource d'une image rendue par ImageRessource ou ImageRessourceEcran ; vide pour
// une autre image.
QString NomRessourceImage(const QImage& image);
// La même chose pour une image déjà décodée par ImageRessource (convertie de format au besoin) :
// à partir de 2, sa version fine, au format de l'image ; sinon, pour une image qui ne vient pas
// des ressources ou n'a plus sa taille (découpée, tournée), l'image elle-même.
QImage VersionEcran(const QImage& image, qreal rapportPixels);
// Décode ces images d'avance sur un autre fil, pendant que le démarrage fait le reste ; ImageRessource
// les rend ensuite (en attendant la fin de leur décodage au besoin), décodées une fois pour toutes.
void PrechargerImages(const QStringList& noms);
