// L'icône de l'application pour le bureau : les pions du plateau, sur fond transparent,
// dessinés à chaque taille du thème d'icônes (un pion seul aux petites tailles, où deux
// pions ne se liraient plus).
#include "generateur.h"

namespace {

QImage IconeApplication(int taille) {
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Antialiase(p);
    const double s = taille;
    if (taille <= 24) {
        DessinerPion(p, QPointF(s / 2, s / 2), s * 0.47, CouleurRouge);
    } else {
        // Le jaune derrière, le rouge devant : deux joueurs, un coup qui vient d'être joué.
        DessinerPion(p, QPointF(s * 0.36, s * 0.36), s * 0.33, CouleurJaune);
        DessinerPion(p, QPointF(s * 0.63, s * 0.63), s * 0.35, CouleurRouge);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void GenererIconeApplication(TSortie& sortie) {
    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        sortie.Icone(QStringLiteral("alvane-%1").arg(taille), IconeApplication(taille));
}
