// Icônes : boutons 20 × 20, interrupteur du son 44 × 44, périphériques 36 × 36,
// petits pions et flèches 22 × 22, curseur animé 32 × 32.
// Les icônes ont un canal alpha ; elles sont tracées directement à leur taille,
// sur des demi-pixels, pour rester nettes.
#include <QPainterPath>

#include <cmath>

#include "generateur.h"

namespace {

// Ivoire is the resting body colour of the sound icon and of the three peripherals; Or tints the
// hover glow of the peripherals and of the menu arrows.
const QColor Ivoire(236, 226, 200);
const QColor Or(255, 214, 90);

// Round joins and caps give the thick checkmarks, crosses and arrows rounded tips and corners. The
// default width of 1 on the half-pixel coordinates used below covers exactly one pixel row or
// column.
QPen Contour(const QColor& c, double largeur = 1.0) {
    QPen pen(c, largeur);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// --- Boutons 20 × 20 ---------------------------------------------------------

QImage BoutonOk() {
    // The check is stroked three times, and each pass paints over the one before. The dark 4.6
    // stroke leaves a (4.6 − 2.8) / 2 = 0.9 px border on each side of the green 2.8 stroke. A thin
    // translucent highlight, shifted by (−0.4, −0.6), comes last.
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    QPainterPath coche;
    coche.moveTo(3.5, 10.5);
    coche.lineTo(8, 15);
    coche.lineTo(16.5, 4.5);
    p.setPen(Contour(QColor(20, 90, 30), 4.6));
    p.drawPath(coche);
    p.setPen(Contour(QColor(64, 176, 72), 2.8));
    p.drawPath(coche);
    p.setPen(Contour(QColor(150, 230, 140, 160), 0.9));
    p.drawPath(coche.translated(-0.4, -0.6));
    return image;
}

// Same two-pass border as the check, with no highlight. The second moveTo starts a separate
// subpath, so the two strokes of the cross are not joined.
QImage BoutonAnnuler() {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    QPainterPath croix;
    croix.moveTo(5, 5);
    croix.lineTo(15, 15);
    croix.moveTo(15, 5);
    croix.lineTo(5, 15);
    p.setPen(Contour(QColor(110, 16, 10), 4.6));
    p.drawPath(croix);
    p.setPen(Contour(QColor(214, 52, 36), 2.8));
    p.drawPath(croix);
    return image;
}

// Order matters here. The folder's back is drawn first, then the white sheet (4.5–14.5 ×
// 5.5–12.5), then the front flap, which hides the lower part of the sheet. The flap's top edge
// runs out to x = 19, past the back's right edge at 16.5.
QImage BoutonOuvrir() {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    QColor bord(120, 80, 20);
    p.setPen(Contour(bord));
    p.setBrush(QColor(214, 164, 64));
    QPainterPath dos;
    dos.moveTo(1.5, 4.5);
    dos.lineTo(7, 4.5);
    dos.lineTo(8.5, 6.5);
    dos.lineTo(16.5, 6.5);
    dos.lineTo(16.5, 16.5);
    dos.lineTo(1.5, 16.5);
    dos.closeSubpath();
    p.drawPath(dos);
    p.setBrush(QColor(250, 246, 232));
    p.drawRect(QRectF(4.5, 5.5, 10, 7));
    QPainterPath devant;
    devant.moveTo(4.5, 9.5);
    devant.lineTo(19, 9.5);
    devant.lineTo(16.5, 16.5);
    devant.lineTo(1.5, 16.5);
    devant.closeSubpath();
    // The gradient spans y 9 to 17, just around the flap's vertical extent of 9.5 to 16.5.
    QLinearGradient g(0, 9, 0, 17);
    g.setColorAt(0, QColor(255, 214, 110));
    g.setColorAt(1, QColor(226, 170, 60));
    p.setBrush(g);
    p.drawPath(devant);
    return image;
}

QImage BoutonQuitter() {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    // Porte entrouverte.
    p.setPen(Contour(QColor(70, 40, 16)));
    // The frame rectangle is filled dark as the opening behind the leaf. The leaf is drawn next,
    // so it covers the left part of the frame.
    p.setBrush(QColor(60, 40, 24));
    p.drawRect(QRectF(2.5, 2.5, 10, 15));
    QPainterPath battant;
    battant.moveTo(2.5, 2.5);
    battant.lineTo(8.5, 4.5);
    // The leaf's lower corner reaches y = 19, below the frame's bottom edge at 17.5.
    battant.lineTo(8.5, 19);
    battant.lineTo(2.5, 17.5);
    battant.closeSubpath();
    p.setBrush(QColor(176, 112, 56));
    p.drawPath(battant);
    p.setBrush(QColor(250, 210, 110));
    // The knob gets no outline: the pen is cleared after its brush is set.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(7, 11), 0.9, 0.9);
    // Flèche de sortie.
    QPainterPath fleche;
    fleche.moveTo(10.5, 10.5);
    fleche.lineTo(17.5, 10.5);
    fleche.moveTo(14.5, 7.5);
    fleche.lineTo(17.5, 10.5);
    fleche.lineTo(14.5, 13.5);
    // The brush must be cleared first. drawPath also fills open subpaths, so otherwise the
    // arrowhead would be filled as a triangle in the knob colour.
    p.setBrush(Qt::NoBrush);
    // A 3.6 dark stroke under a 1.8 red one leaves a 0.9 px border, as on the other two-pass
    // icons.
    p.setPen(Contour(QColor(110, 16, 10), 3.6));
    p.drawPath(fleche);
    p.setPen(Contour(QColor(226, 70, 40), 1.8));
    p.drawPath(fleche);
    return image;
}

QImage BoutonNouveau() {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    QPainterPath feuille;
    feuille.moveTo(3.5, 1.5);
    feuille.lineTo(11.5, 1.5);
    feuille.lineTo(15.5, 5.5);
    feuille.lineTo(15.5, 18.5);
    feuille.lineTo(3.5, 18.5);
    feuille.closeSubpath();
    p.setPen(Contour(QColor(110, 100, 80)));
    p.setBrush(QColor(252, 250, 240));
    p.drawPath(feuille);
    // The corner path is left open. The fill still closes it into the triangle (11.5, 1.5), (11.5,
    // 5.5), (15.5, 5.5), while the pen draws only its two inner edges.
    p.setBrush(QColor(220, 214, 196));
    QPainterPath coin;
    coin.moveTo(11.5, 1.5);
    coin.lineTo(11.5, 5.5);
    coin.lineTo(15.5, 5.5);
    p.drawPath(coin);
    // Étincelle dorée : quelque chose de neuf.
    QPainterPath etoile;
    QPointF c(13.5, 13.5);
    // Eight points at 45° steps around (13.5, 13.5) alternate between radius 6 (even i) and radius
    // 2 (odd i). The even points lie right, below, left and above the centre, so the shape is a
    // four-pointed sparkle. For example, i = 0 gives (19.5, 13.5), and i = 6 gives (13.5, 7.5).
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        double r = (i % 2) ? 2.0 : 6.0;
        QPointF q = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            etoile.moveTo(q);
        else
            etoile.lineTo(q);
    }
    etoile.closeSubpath();
    p.setPen(Contour(QColor(150, 96, 0)));
    p.setBrush(QColor(255, 204, 40));
    p.drawPath(etoile);
    return image;
}

QImage BoutonSupprimer() {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    // The bin body is a trapezoid that narrows from 11 px wide at the top to 9 px at the bottom.
    QPainterPath cuve;
    cuve.moveTo(4.5, 6.5);
    cuve.lineTo(15.5, 6.5);
    cuve.lineTo(14.5, 18.5);
    cuve.lineTo(5.5, 18.5);
    cuve.closeSubpath();
    // The horizontal gradient runs from 4 to 16, with its bright stop at 0.4, so the light falls
    // left of centre across the body.
    QLinearGradient g(4, 0, 16, 0);
    g.setColorAt(0, QColor(150, 154, 160));
    g.setColorAt(0.4, QColor(226, 230, 236));
    g.setColorAt(1, QColor(120, 124, 130));
    p.setPen(Contour(QColor(60, 62, 68)));
    p.setBrush(g);
    p.drawPath(cuve);
    p.setPen(Contour(QColor(90, 94, 100)));
    for (double x : {8.0, 10.0, 12.0}) p.drawLine(QPointF(x, 9), QPointF(x, 16.5));
    p.setPen(Contour(QColor(60, 62, 68)));
    p.setBrush(QColor(190, 194, 200));
    // The lid is drawn after the body so it overlaps the body's top edge at y = 6.5. The handle
    // sits above the lid, from y 1.5 to 3.5.
    p.drawRoundedRect(QRectF(2.5, 3.5, 15, 3), 1, 1);
    p.drawRoundedRect(QRectF(7.5, 1.5, 5, 2), 0.8, 0.8);
    return image;
}

QPainterPath Fleche(bool versLaDroite, double cx, double cy, double echelle) {
    QPainterPath f;
    double s = versLaDroite ? 1 : -1;
    f.moveTo(cx - 6 * s * echelle, cy - 2.5 * echelle);
    f.lineTo(cx + 0.5 * s * echelle, cy - 2.5 * echelle);
    f.lineTo(cx + 0.5 * s * echelle, cy - 6.5 * echelle);
    f.lineTo(cx + 7 * s * echelle, cy);
    f.lineTo(cx + 0.5 * s * echelle, cy + 6.5 * echelle);
    f.lineTo(cx + 0.5 * s * echelle, cy + 2.5 * echelle);
    f.lineTo(cx - 6 * s * echelle, cy + 2.5 * echelle);
    f.closeSubpath();
    return f;
}

QImage BoutonFleche(bool versLaDroite) {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    // The gradient spans y 3 to 17, roughly the arrow's height at this scale.
    QLinearGradient g(0, 3, 0, 17);
    g.setColorAt(0, QColor(110, 170, 240));
    g.setColorAt(1, QColor(30, 90, 190));
    p.setPen(Contour(QColor(16, 50, 120)));
    p.setBrush(g);
    p.drawPath(Fleche(versLaDroite, 10, 10, 1.15));
    return image;
}

QImage BoutonRevenir() {
    QImage image = NouvelleImage(20, 20);
    QPainter p(&image);
    Antialiase(p);
    // Arc qui revient sur lui-même, sens inverse des aiguilles d'une montre.
    QPainterPath arc;
    // Qt measures angles counterclockwise from three o'clock. arcMoveTo places the start at 100°
    // so that arcTo draws no line from the path's current point. The 250° sweep ends at 350°,
    // leaving the gap at the top right. The arc's centre is (10, 10) with radius 6.5, so the start
    // lies near (8.9, 3.6), under the arrowhead drawn below.
    arc.arcMoveTo(QRectF(3.5, 3.5, 13, 13), 100);
    arc.arcTo(QRectF(3.5, 3.5, 13, 13), 100, 250);
    p.setBrush(Qt::NoBrush);
    p.setPen(Contour(QColor(16, 80, 60), 4.2));
    p.drawPath(arc);
    p.setPen(Contour(QColor(46, 170, 120), 2.4));
    p.drawPath(arc);
    QPainterPath pointe;
    pointe.moveTo(4.5, 1.5);
    pointe.lineTo(10.5, 3.5);
    pointe.lineTo(5.5, 8.5);
    pointe.closeSubpath();
    p.setPen(Contour(QColor(16, 80, 60), 1));
    p.setBrush(QColor(46, 170, 120));
    p.drawPath(pointe);
    return image;
}

// --- Interrupteur du son 44 × 44 ---------------------------------------------

void Lueur(QPainter& p, const QPointF& c, double r, const QColor& couleur) {
    // Lueur fades the colour from alpha 110 at the centre to alpha 0 at radius r. It leaves the
    // painter with no pen and the gradient brush, so every caller sets both again before drawing.
    QRadialGradient g(c, r);
    QColor a = couleur, b = couleur;
    a.setAlpha(110);
    b.setAlpha(0);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Un médaillon de cuir sombre cerclé de laiton, le haut-parleur ivoire net au centre ;
// au survol, le cercle s'allume et l'ivoire se réchauffe (rien de flou autour).
QImage Son(bool actif, bool survol) {
    // The layers go in this order: drop shadow, brass disc of radius 20, leather disc of radius
    // 17.2 (leaving a 2.8 px brass ring), dark rim, speaker, then waves or cross. The varnish
    // highlight is painted last, over everything.
    QImage image = NouvelleImage(44, 44);
    QPainter p(&image);
    Antialiase(p);
    const QPointF c(22, 22);
    // Ombre portée du médaillon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The offset is (0.8, 1.2) and the radius 20.2, so the shadow reaches 22 + 1.2 + 20.2 = 43.4,
    // still inside the 44 px image.
    p.drawEllipse(c + QPointF(0.8, 1.2), 20.2, 20.2);
    // Cercle de laiton, éclairé du haut à gauche.
    QLinearGradient laiton(4, 4, 40, 40);
    laiton.setColorAt(0, survol ? QColor(255, 238, 160) : QColor(232, 196, 110));
    laiton.setColorAt(0.5, survol ? QColor(226, 172, 62) : QColor(176, 128, 52));
    laiton.setColorAt(1, survol ? QColor(150, 98, 26) : QColor(98, 64, 24));
    p.setBrush(laiton);
    p.drawEllipse(c, 20, 20);
    // Fond de cuir bombé.
    QRadialGradient cuir(c + QPointF(-5, -6), 22);
    cuir.setColorAt(0, survol ? QColor(150, 88, 46) : QColor(92, 50, 30));
    cuir.setColorAt(1, survol ? QColor(70, 36, 16) : QColor(36, 18, 10));
    p.setBrush(cuir);
    p.drawEllipse(c, 17.2, 17.2);
    // Liseré sombre entre le laiton et le cuir.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 14, 6, 200), 0.9));
    p.drawEllipse(c, 17.4, 17.4);

    const QColor ivoire = survol ? QColor(255, 240, 190) : Ivoire;
    const QColor trait(28, 16, 8);
    // Le haut-parleur, sur la grille des pixels.
    QPainterPath hp;
    hp.moveTo(10.5, 18.5);
    hp.lineTo(15.5, 18.5);
    hp.lineTo(21.5, 12.5);
    hp.lineTo(21.5, 31.5);
    hp.lineTo(15.5, 25.5);
    hp.lineTo(10.5, 25.5);
    hp.closeSubpath();
    // The muted speaker shifts by one whole pixel, so its edges stay on the half-pixel grid.
    hp.translate(actif ? 0 : 1, 0);
    QLinearGradient g(0, 12, 0, 32);
    g.setColorAt(0, Eclaircir(ivoire, 0.4));
    g.setColorAt(1, Assombrir(ivoire, 0.18));
    p.setPen(Contour(trait, 1.4));
    p.setBrush(g);
    p.drawPath(hp);
    p.setBrush(Qt::NoBrush);
    if (actif) {
        // Deux ondes, cernées de sombre pour rester nettes sur le cuir.
        for (double r : {5.5, 10.5}) {
            // Both waves are centred on (20.5, 22) and sweep 96°, from −48° to +48° about three
            // o'clock, to the right of the speaker. Radius 5.5 gives the rectangle (15, 16.5, 11 ×
            // 11) and reaches x = 26. Radius 10.5 reaches x = 31.
            QRectF cercle(20.5 - r, 22 - r, 2 * r, 2 * r);
            QPainterPath onde;
            onde.arcMoveTo(cercle, -48);
            onde.arcTo(cercle, -48, 96);
            // A 3.6 dark stroke under a 1.9 ivory stroke leaves about 0.85 px of dark on each
            // side.
            p.setPen(Contour(trait, 3.6));
            p.drawPath(onde);
            p.setPen(Contour(ivoire, 1.9));
            p.drawPath(onde);
        }
    } else {
        // The cross occupies x 25.5 to 32.5 and y 17.5 to 26.5, right of the speaker, in the space
        // the waves use when sound is on.
        QPainterPath croix;
        croix.moveTo(25.5, 17.5);
        croix.lineTo(32.5, 26.5);
        croix.moveTo(32.5, 17.5);
        croix.lineTo(25.5, 26.5);
        p.setPen(Contour(QColor(60, 8, 4), 4.4));
        p.drawPath(croix);
        p.setPen(Contour(survol ? QColor(255, 96, 64) : QColor(224, 52, 36), 2.4));
        p.drawPath(croix);
    }
    // Reflet du vernis sur le haut du médaillon.
    QLinearGradient reflet(0, 5, 0, 22);
    reflet.setColorAt(0, QColor(255, 255, 240, 46));
    reflet.setColorAt(1, QColor(255, 255, 240, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(reflet);
    p.drawEllipse(QRectF(9, 5.5, 26, 15));
    return image;
}

// --- Périphériques 36 × 36 ---------------------------------------------------

void PreparerPeripherique(QPainter& p, bool survol) {
    Antialiase(p);
    // On hover, a gold glow of radius 18 fills the whole 36 px icon. It is drawn first, so the
    // device body covers its centre.
    if (survol) Lueur(p, QPointF(18, 18), 18, Or);
}

// The hover body colour is warmer. Every shade of each device body is derived from it through
// Eclaircir and Assombrir.
QColor CorpsPeripherique(bool survol) { return survol ? QColor(255, 238, 178) : Ivoire; }

QImage Souris(bool survol) {
    QImage image = NouvelleImage(36, 36);
    QPainter p(&image);
    PreparerPeripherique(p, survol);
    QColor trait(46, 30, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(Contour(Assombrir(CorpsPeripherique(survol), 0.3), 1.6));
    // The cable starts at (18, 9), inside the body's top edge at y = 8.5, and is drawn before the
    // body so the body hides its start.
    QPainterPath fil;
    fil.moveTo(18, 9);
    fil.cubicTo(18, 4, 25, 6, 27, 2);
    p.drawPath(fil);
    QRectF corps(9.5, 8.5, 17, 25);
    QLinearGradient g(9, 0, 27, 0);
    g.setColorAt(0, Assombrir(CorpsPeripherique(survol), 0.15));
    g.setColorAt(0.4, Eclaircir(CorpsPeripherique(survol), 0.3));
    g.setColorAt(1, Assombrir(CorpsPeripherique(survol), 0.3));
    p.setPen(Contour(trait, 1.4));
    p.setBrush(g);
    // An x radius of 8.5 is half the 17 px width, so the top and bottom ends are fully rounded.
    p.drawRoundedRect(corps, 8.5, 9);
    // The button seam runs across at y = 18.5 and up the middle at x = 18. Its ends are pulled in
    // to 9.8 and 26.2 and to y 8.8, so they stay inside the rounded outline.
    p.drawLine(QPointF(9.8, 18.5), QPointF(26.2, 18.5));
    p.drawLine(QPointF(18, 8.8), QPointF(18, 18.5));
    p.setBrush(survol ? QColor(216, 60, 2) : QColor(150, 110, 70));
    p.setPen(Contour(trait, 0.8));
    // The wheel's 1.5 radius is half its 3 px width, which makes it a pill.
    p.drawRoundedRect(QRectF(16.5, 11, 3, 5), 1.5, 1.5);
    return image;
}

QImage Clavier(bool survol) {
    QImage image = NouvelleImage(36, 36);
    QPainter p(&image);
    PreparerPeripherique(p, survol);
    QColor trait(46, 30, 16);
    QRectF corps(2.5, 8.5, 31, 21);
    QLinearGradient g(0, 8, 0, 30);
    g.setColorAt(0, Eclaircir(CorpsPeripherique(survol), 0.2));
    g.setColorAt(1, Assombrir(CorpsPeripherique(survol), 0.3));
    p.setPen(Contour(trait, 1.4));
    p.setBrush(g);
    p.drawRoundedRect(corps, 3, 3);
    // Trois rangées de touches bien lisibles et la barre d'espace.
    p.setPen(Contour(trait, 0.8));
    p.setBrush(survol ? QColor(255, 250, 232) : QColor(250, 244, 228));
    // The rows sit at y 11, 15.3 and 19.6, each 3.3 tall, with keys 3.4 wide every 4.4 px. The
    // middle row is shifted 1.6 px, and any key whose right edge would pass 31.5 is skipped. Rows
    // 0 and 2 start at x = 5 and end with the key at 27 (right edge 30.4), so they have six keys.
    // Row 1 stops after its key at 24.2, because the next key would end at 32, so it has five.
    for (int rang = 0; rang < 3; ++rang) {
        double y = 11 + rang * 4.3;
        double decalage = rang == 1 ? 1.6 : 0;
        for (int t = 0; t < 6; ++t) {
            double x = 5 + decalage + t * 4.4;
            if (x + 3.4 > 31.5) break;
            p.drawRoundedRect(QRectF(x, y, 3.4, 3.3), 0.7, 0.7);
        }
    }
    // The space bar is centred at x = 18 (from 10 to 26) and starts at y = 24, below the last row,
    // which ends at 22.9.
    p.drawRoundedRect(QRectF(10, 24, 16, 3.2), 0.8, 0.8);
    return image;
}

QImage Manette(bool survol) {
    QImage image = NouvelleImage(36, 36);
    QPainter p(&image);
    PreparerPeripherique(p, survol);
    QColor trait(46, 30, 16);
    // Socle.
    QPainterPath socle;
    socle.moveTo(5, 31.5);
    socle.lineTo(31, 31.5);
    socle.lineTo(28, 23.5);
    socle.lineTo(8, 23.5);
    socle.closeSubpath();
    QLinearGradient g(0, 23, 0, 32);
    g.setColorAt(0, Eclaircir(CorpsPeripherique(survol), 0.2));
    g.setColorAt(1, Assombrir(CorpsPeripherique(survol), 0.35));
    p.setPen(Contour(trait, 1.4));
    p.setBrush(g);
    p.drawPath(socle);
    // Manche incliné et boule rouge.
    p.setPen(Contour(trait, 4.2));
    p.drawLine(QPointF(18, 25), QPointF(21.5, 11));
    p.setPen(Contour(QColor(120, 110, 100), 2.4));
    p.drawLine(QPointF(18, 25), QPointF(21.5, 11));
    // The gradient centre sits up and to the left of the ball's centre (22, 9), which puts the
    // highlight there. Its radius of 6 exceeds the ball's radius of 5, so the darkest stop lies
    // just outside the ball.
    QRadialGradient boule(QPointF(20.5, 8), 6);
    boule.setColorAt(0, QColor(255, 150, 110));
    boule.setColorAt(0.5, QColor(216, 60, 2));
    boule.setColorAt(1, QColor(120, 26, 0));
    p.setPen(Contour(trait, 1.2));
    p.setBrush(boule);
    p.drawEllipse(QPointF(22, 9), 5, 5);
    // Bouton de tir.
    p.setBrush(survol ? QColor(255, 214, 60) : CouleurJaune);
    p.drawEllipse(QPointF(10.5, 24.5), 2.4, 1.4);
    return image;
}

// --- Petits pions et flèches 22 × 22 ------------------------------------------

QImage PetitPion(const QColor& couleur) {
    QImage image = NouvelleImage(22, 22);
    QPainter p(&image);
    // A radius of 10.3 around (11, 11) leaves 0.7 px between the pion and the image edge.
    DessinerPion(p, QPointF(11, 11), 10.3, couleur);
    return image;
}

enum class TEtatFleche { Normal, Survol, Enfoncee };

QImage FlecheMenu(bool versLaDroite, TEtatFleche etat) {
    QImage image = NouvelleImage(22, 22);
    QPainter p(&image);
    Antialiase(p);
    // A pressed arrow moves 1 px right and down. Hover lightens the top colour, pressing darkens
    // the bottom colour, and only hover adds the glow, which is painted under the triangle.
    double decalage = etat == TEtatFleche::Enfoncee ? 1 : 0;
    QColor haut = etat == TEtatFleche::Survol ? QColor(255, 246, 190) : QColor(255, 226, 120);
    QColor bas = etat == TEtatFleche::Enfoncee ? QColor(170, 110, 10) : QColor(214, 150, 20);
    if (etat == TEtatFleche::Survol) Lueur(p, QPointF(11, 11), 11, Or);
    QLinearGradient g(0, 4, 0, 18);
    g.setColorAt(0, haut);
    g.setColorAt(1, bas);
    p.setPen(Contour(QColor(70, 40, 6), 1.3));
    p.setBrush(g);
    QPainterPath triangle;
    double s = versLaDroite ? 1 : -1;
    double cx = 11 + decalage, cy = 11 + decalage;
    // The back edge is at cx − 6s and the tip at cx + 7s, and the triangle is 16 px tall. A normal
    // right arrow spans x 5 to 18 and y 3 to 19. The gradient stays at y 4 to 18 even when the
    // triangle is pressed.
    triangle.moveTo(cx - 6 * s, cy - 8);
    triangle.lineTo(cx + 7 * s, cy);
    triangle.lineTo(cx - 6 * s, cy + 8);
    triangle.closeSubpath();
    p.drawPath(triangle);
    return image;
}

// --- Curseur : flèche dorée dont l'éclat glisse de la pointe vers la queue -----

QImage Curseur(int vue) {
    QImage image = NouvelleImage(32, 32);
    QPainter p(&image);
    Antialiase(p);
    QPainterPath fleche;
    // The arrow's tip is at (1, 1). The path runs down the left edge to (1, 21), cuts in at (6,
    // 16.5), out along the tail to (9.8, 25) and (13.2, 23.5), back to (9.6, 15.2), and then to
    // the right corner at (16, 15.2).
    fleche.moveTo(1, 1);
    fleche.lineTo(1, 21);
    fleche.lineTo(6, 16.5);
    fleche.lineTo(9.8, 25);
    fleche.lineTo(13.2, 23.5);
    fleche.lineTo(9.6, 15.2);
    fleche.lineTo(16, 15.2);
    fleche.closeSubpath();
    // Ombre portée douce.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(fleche.translated(1.6, 1.8));
    // Frames 0, 1 and 2 put the pale band at t = 0.25, 0.5 and 0.75 along the axis from the tip
    // (1, 1) toward the tail (13, 24), so the band moves toward the tail.
    double t = 0.25 + 0.25 * vue;
    QLinearGradient g(1, 1, 13, 24);
    g.setColorAt(0, QColor(232, 170, 40));
    // The band's edges sit 0.18 on either side of t. For frame 0 the stops are at 0.07, 0.25 and
    // 0.43. The max and min keep the stops inside the 0 to 1 range that gradient positions need,
    // even if vue goes past 2.
    g.setColorAt(std::max(0.0, t - 0.18), QColor(232, 170, 40));
    g.setColorAt(t, QColor(255, 248, 200));
    g.setColorAt(std::min(1.0, t + 0.18), QColor(214, 150, 24));
    g.setColorAt(1, QColor(170, 110, 10));
    p.setPen(Contour(QColor(40, 22, 4), 1.1));
    p.setBrush(g);
    p.drawPath(fleche);
    return image;
}

} // namespace

void GenererIcones(TSortie& sortie) {
    // Each icon is handed to sortie under a resource name, and hover and pressed states get names
    // of their own. The names and their order determine what the output contains.
    sortie.Image("BOUTON_OK", BoutonOk());
    sortie.Image("BOUTON_ANNULER", BoutonAnnuler());
    sortie.Image("BOUTON_OUVRIR", BoutonOuvrir());
    sortie.Image("BOUTON_QUITTER", BoutonQuitter());
    sortie.Image("BOUTON_NOUVEAU", BoutonNouveau());
    sortie.Image("BOUTON_SUPPRIMER", BoutonSupprimer());
    sortie.Image("BOUTON_FLECHEGAUCHE", BoutonFleche(false));
    sortie.Image("BOUTON_FLECHEDROITE", BoutonFleche(true));
    sortie.Image("BOUTON_REVENIR", BoutonRevenir());
    sortie.Image("SON_ACTIF", Son(true, false));
    sortie.Image("SON_COUPE", Son(false, false));
    sortie.Image("SON_ACTIF_SURVOL", Son(true, true));
    sortie.Image("SON_COUPE_SURVOL", Son(false, true));
    sortie.Image("SOURIS", Souris(false));
    sortie.Image("SOURIS_SURVOL", Souris(true));
    sortie.Image("CLAVIER", Clavier(false));
    sortie.Image("CLAVIER_SURVOL", Clavier(true));
    sortie.Image("MANETTE", Manette(false));
    sortie.Image("MANETTE_SURVOL", Manette(true));
    sortie.Image("PIONJAUNE", PetitPion(CouleurJaune));
    sortie.Image("PIONROUGE", PetitPion(CouleurRouge));
    sortie.Image("PIONGRIS", PetitPion(QColor(150, 146, 140)));
    sortie.Image("FLECHEGAUCHE", FlecheMenu(false, TEtatFleche::Normal));
    sortie.Image("FLECHEGAUCHE_SURVOL", FlecheMenu(false, TEtatFleche::Survol));
    sortie.Image("FLECHEGAUCHE_ENFONCEE", FlecheMenu(false, TEtatFleche::Enfoncee));
    sortie.Image("FLECHEDROITE", FlecheMenu(true, TEtatFleche::Normal));
    sortie.Image("FLECHEDROITE_SURVOL", FlecheMenu(true, TEtatFleche::Survol));
    sortie.Image("FLECHEDROITE_ENFONCEE", FlecheMenu(true, TEtatFleche::Enfoncee));
    // The cursor frames are named FLECHE1 to FLECHE3, starting from 1 while vue starts from 0.
    for (int vue = 0; vue < 3; ++vue) sortie.Image(QString("FLECHE%1").arg(vue + 1), Curseur(vue));
}
