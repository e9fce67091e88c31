// Les petites fenêtres : parchemins roulés, livret de fin, animation d'attente,
// fond de la liste des parties, corbeille.
#include <QPainterPath>

#include <cmath>

#include "generateur.h"

namespace {

// Parchemin sombre et chaud : les libellés jaune pâle, verts et bleu clair s'y lisent.
const QColor Parchemin(120, 82, 42);
const QColor ParcheminClair(166, 120, 64);
const QColor Brule(46, 26, 12);
const QColor FondMoyen(80, 42, 26);

double Lisse(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Feuille aux bords usés entre deux rouleaux. Rouleaux en haut et en bas quand
// `rouleauxVerticaux`, à gauche et à droite sinon.
// `cadre` : le filet d'encre tracé sur la feuille, hors des zones où le programme écrit.
QImage Feuille(int largeur, int hauteur, bool rouleauxVerticaux, int epaisseurRouleau, const QRectF& cadre,
               std::uint32_t graine) {
    QImage dessin = ImageALEchelle(largeur, hauteur, QImage::Format_ARGB32);
    dessin.fill(Qt::transparent);
    const int e = Echelle();
    // Le dessin se fait dans le repère « rouleaux en haut et en bas », puis on tourne.
    int L = rouleauxVerticaux ? largeur : hauteur;
    int H = rouleauxVerticaux ? hauteur : largeur;
    double marge = 10, haut = epaisseurRouleau * 0.55;
    for (int py = 0; py < H * e; ++py) {
        const double y = Logique(py);
        for (int px = 0; px < L * e; ++px) {
            const double x = Logique(px);
            // Bords latéraux irréguliers : usure lente + petites entailles.
            double usureG = 7 * Bruit(y / 37.0, 1.5, graine) + 5 * Bruit(y / 9.0, 3.5, graine + 1);
            double usureD = 7 * Bruit(y / 37.0, 7.5, graine) + 5 * Bruit(y / 9.0, 9.5, graine + 1);
            double dBord = std::min(x - (marge + usureG), (L - 1 - marge - usureD) - x);
            double dHaut = std::min(y - haut, H - 1 - haut - y);
            // Le bord déchiré se lisse sur un pixel de l'image de part et d'autre, à chaque échelle.
            if (dHaut < 0 || dBord * e < -1) continue;
            double couverture = Lisse(-1, 1, dBord * e);
            double tache = BruitFractal(x / 60.0, y / 60.0, 64, 4, graine + 7);
            double fibre = Bruit(x / 1.7, y / 23.0, graine + 9) - 0.5;
            // Plus clair au milieu, comme une feuille que la lumière touche.
            double ex = (x - L / 2.0) / (L / 2.0), ey = (y - H / 2.0) / (H / 2.0);
            double vignette = 1 - std::min(1.0, std::sqrt(ex * ex * 0.8 + ey * ey * 0.6));
            double t = std::clamp(0.2 + 0.9 * (tache - 0.5) + 0.12 * fibre + 0.45 * vignette, 0.0, 1.0);
            QColor c = Melange(Assombrir(Parchemin, 0.18), ParcheminClair, t * 0.6);
            // Taches d'humidité, à peine plus sombres, aux bords fondus.
            double humidite = BruitFractal(x / 45.0 + 17, y / 45.0 + 5, 64, 3, graine + 21);
            c = Assombrir(c, 0.09 * Lisse(0.52, 0.78, humidite));
            // Bord brûlé : s'assombrit en approchant de la déchirure.
            double brulure = 1 - Lisse(0, 16 + 10 * Bruit(x / 13.0, y / 13.0, graine + 3), dBord);
            c = Melange(c, Brule, 0.85 * brulure);
            // Liseré clair juste au bord, là où le papier s'effrite.
            double lisere = Lisse(0.5, 1.5, dBord) * (1 - Lisse(1.5, 3.5, dBord));
            c = Melange(c, ParcheminClair, 0.35 * lisere);
            // Ombre des rouleaux sur la feuille.
            c = Assombrir(c, 0.45 * (1 - Lisse(0, 14, dHaut)));
            int a = qRound(255 * couverture);
            dessin.setPixel(rouleauxVerticaux ? px : py, rouleauxVerticaux ? py : px,
                            qRgba(c.red(), c.green(), c.blue(), a));
        }
    }
    QImage premul = dessin.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&premul);
    Antialiase(p);
    // Double filet d'encre brune, un peu passée.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(48, 26, 10, 120), 1.4));
    p.drawRoundedRect(cadre, 6, 6);
    p.setPen(QPen(QColor(48, 26, 10, 80), 0.8));
    p.drawRoundedRect(cadre.adjusted(4, 4, -4, -4), 4, 4);
    for (const QPointF& coin : {cadre.topLeft(), cadre.topRight(), cadre.bottomLeft(), cadre.bottomRight()}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(48, 26, 10, 110));
        p.drawEllipse(coin, 2.2, 2.2);
    }
    // Les deux rouleaux.
    for (int k = 0; k < 2; ++k) {
        QRectF r;
        double e = epaisseurRouleau;
        if (rouleauxVerticaux)
            r = QRectF(2, k == 0 ? 1 : hauteur - e - 1, largeur - 4, e);
        else
            r = QRectF(k == 0 ? 1 : largeur - e - 1, 2, e, hauteur - 4);
        QLinearGradient g = rouleauxVerticaux ? QLinearGradient(0, r.top(), 0, r.bottom())
                                              : QLinearGradient(r.left(), 0, r.right(), 0);
        g.setColorAt(0, Assombrir(ParcheminClair, 0.35));
        g.setColorAt(0.3, Eclaircir(ParcheminClair, 0.25));
        g.setColorAt(0.55, ParcheminClair);
        g.setColorAt(1, Assombrir(ParcheminClair, 0.65));
        p.setPen(QPen(Assombrir(Brule, 0.2), 1.2));
        p.setBrush(g);
        p.drawRoundedRect(r, e / 2, e / 2);
        // Spirale du papier enroulé à chaque bout.
        for (int bout = 0; bout < 2; ++bout) {
            QPointF c = rouleauxVerticaux ? QPointF(bout == 0 ? r.left() + e * 0.32 : r.right() - e * 0.32, r.center().y())
                                          : QPointF(r.center().x(), bout == 0 ? r.top() + e * 0.32 : r.bottom() - e * 0.32);
            double rx = rouleauxVerticaux ? e * 0.28 : e * 0.46;
            double ry = rouleauxVerticaux ? e * 0.46 : e * 0.28;
            p.setBrush(Assombrir(ParcheminClair, 0.2));
            p.setPen(QPen(Assombrir(Brule, 0.1), 1));
            p.drawEllipse(c, rx, ry);
            p.setBrush(Qt::NoBrush);
            for (double f : {0.66, 0.38}) {
                p.setPen(QPen(QColor(60, 36, 18, 160), 1));
                p.drawEllipse(c, rx * f, ry * f);
            }
        }
        // Filet de lumière le long du rouleau.
        QColor reflet(255, 236, 190, 90);
        p.setPen(QPen(reflet, 1.5));
        if (rouleauxVerticaux)
            p.drawLine(QPointF(r.left() + e * 0.7, r.top() + e * 0.28), QPointF(r.right() - e * 0.7, r.top() + e * 0.28));
        else
            p.drawLine(QPointF(r.left() + e * 0.28, r.top() + e * 0.7), QPointF(r.left() + e * 0.28, r.bottom() - e * 0.7));
    }
    p.end();
    return premul;
}

QImage Livret() {
    const int largeur = 480, hauteur = 340;
    QImage dessin = NouvelleImage(largeur, hauteur);
    QPainter p(&dessin);
    Antialiase(p);
    // Couverture de cuir rouge sombre, un peu plus grande que les pages.
    QRectF couverture(6, 10, largeur - 12, hauteur - 18);
    QLinearGradient cuir(0, 0, 0, hauteur);
    cuir.setColorAt(0, QColor(110, 34, 22));
    cuir.setColorAt(1, QColor(62, 16, 10));
    p.setPen(QPen(QColor(30, 8, 4), 2));
    p.setBrush(cuir);
    p.drawRoundedRect(couverture, 12, 12);
    p.setPen(QPen(QColor(200, 160, 70, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(couverture.adjusted(6, 6, -6, -6), 8, 8);
    // Deux pages bombées vers la reliure.
    const QColor papier(244, 228, 190);
    for (int cote = 0; cote < 2; ++cote) {
        QPainterPath page;
        double x0 = cote == 0 ? 22 : largeur / 2.0, x1 = cote == 0 ? largeur / 2.0 : largeur - 22;
        double yh = 22, yb = hauteur - 26;
        double creux = 8;
        if (cote == 0) {
            page.moveTo(x0, yh + 4);
            page.quadTo((x0 + x1) / 2, yh - 6, x1, yh + creux);
            page.lineTo(x1, yb + creux);
            page.quadTo((x0 + x1) / 2, yb - 4, x0, yb + 2);
        } else {
            page.moveTo(x0, yh + creux);
            page.quadTo((x0 + x1) / 2, yh - 6, x1, yh + 4);
            page.lineTo(x1, yb + 2);
            page.quadTo((x0 + x1) / 2, yb - 4, x0, yb + creux);
        }
        page.closeSubpath();
        QLinearGradient g(x0, 0, x1, 0);
        if (cote == 0) {
            g.setColorAt(0, Assombrir(papier, 0.06));
            g.setColorAt(0.8, papier);
            g.setColorAt(1, Assombrir(papier, 0.3));
        } else {
            g.setColorAt(0, Assombrir(papier, 0.3));
            g.setColorAt(0.2, papier);
            g.setColorAt(1, Assombrir(papier, 0.06));
        }
        p.setPen(QPen(QColor(150, 120, 80), 1));
        p.setBrush(g);
        p.drawPath(page);
    }
    // Page de gauche : une partie gagnée en diagonale.
    QRectF plateau(58, 70, 168, 150);
    p.setPen(QPen(QColor(12, 34, 92), 1.5));
    p.setBrush(QColor(26, 74, 178));
    p.drawRoundedRect(plateau, 8, 8);
    const char* grille[6] = {".......", ".......", "...J...", "..JR...", ".JRR...", "JRJJR.."};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            QPointF centre(plateau.left() + 14 + c * 23.3, plateau.top() + 15 + r * 24);
            char k = grille[r][c];
            if (k == '.') {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(10, 22, 56));
                p.drawEllipse(centre, 9, 9);
            } else {
                DessinerPion(p, centre, 10, k == 'J' ? CouleurJaune : CouleurRouge);
            }
        }
    p.setPen(QPen(QColor(12, 34, 92), 1.5));
    p.setBrush(QColor(18, 52, 130));
    p.drawRect(QRectF(plateau.left() + 12, plateau.bottom(), 14, 14));
    p.drawRect(QRectF(plateau.right() - 26, plateau.bottom(), 14, 14));
    // Page de droite : le mot de la fin, à l'encre brune.
    QFont titre(FamillePolice());
    titre.setPixelSize(46);
    titre.setBold(true);
    p.setFont(titre);
    p.setPen(QColor(110, 34, 22));
    p.drawText(QRectF(largeur / 2.0 + 8, 48, largeur / 2.0 - 40, 60), Qt::AlignCenter, "Alvane");
    QFont texte(FamillePolice());
    texte.setPixelSize(24);
    p.setFont(texte);
    p.setPen(QColor(70, 44, 20));
    p.drawText(QRectF(largeur / 2.0 + 8, 130, largeur / 2.0 - 40, 100), Qt::AlignCenter,
               QString::fromUtf8("Merci d'avoir joué !\nÀ bientôt…"));
    p.setPen(QPen(QColor(150, 110, 50), 1.2));
    double cx = largeur * 0.75 - 8;
    p.drawLine(QPointF(cx - 60, 118), QPointF(cx + 60, 118));
    p.drawLine(QPointF(cx - 60, 248), QPointF(cx + 60, 248));
    p.setBrush(QColor(150, 110, 50));
    p.drawEllipse(QPointF(cx, 118), 2.5, 2.5);
    p.drawEllipse(QPointF(cx, 248), 2.5, 2.5);
    // Signet de soie.
    QPainterPath signet;
    signet.moveTo(34, 18);
    signet.lineTo(46, 18);
    signet.lineTo(46, hauteur - 2);
    signet.lineTo(40, hauteur - 9);
    signet.lineTo(34, hauteur - 2);
    signet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 60));
    p.drawPath(signet);
    p.end();
    return AvecCle(dessin, 0xFF85FFEC, FondMoyen);
}

// Neuf vues d'un pion du jeu qui tourne sur lui-même, jaune d'un côté, rouge de l'autre :
// un tour complet en neuf pas de 40°, sa tranche dorée visible quand il se présente de profil,
// son ombre posée sur le parchemin.
QImage Patienter() {
    const int cote = 100, nb = 9;
    QImage bande = NouvelleImage(cote * nb, cote);
    const double rayon = 36, epaisseur = 9;
    const QColor tranche(196, 132, 30);
    for (int vue = 0; vue < nb; ++vue) {
        QPainter p(&bande);
        Antialiase(p);
        p.translate(vue * cote, 0);
        const double angle = vue * 40.0 * M_PI / 180.0;
        const double largeur = std::cos(angle), profil = std::sin(angle);
        const QPointF centre(50, 46);
        // Ombre sur le parchemin, plus large quand le pion est de face.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 36, 14, 120));
        p.drawEllipse(QPointF(50, 91), 10 + 26 * std::abs(largeur) + epaisseur * std::abs(profil) / 2, 4.2);
        // La tranche : un cylindre vu de biais, entre les deux faces.
        const double decalage = epaisseur * profil / 2;
        const double demi = rayon * std::abs(largeur);
        QPainterPath bordure;
        bordure.addEllipse(centre + QPointF(-decalage, 0), demi, rayon);
        bordure.addEllipse(centre + QPointF(decalage, 0), demi, rayon);
        bordure.addRect(QRectF(centre.x() - std::abs(decalage), centre.y() - rayon, 2 * std::abs(decalage), 2 * rayon));
        bordure.setFillRule(Qt::WindingFill);
        QLinearGradient g(0, centre.y() - rayon, 0, centre.y() + rayon);
        g.setColorAt(0, Eclaircir(tranche, 0.35));
        g.setColorAt(0.5, tranche);
        g.setColorAt(1, Assombrir(tranche, 0.45));
        p.setBrush(g);
        p.setPen(QPen(Assombrir(tranche, 0.6), 1.0));
        p.drawPath(bordure.simplified());
        // La face tournée vers nous, à sa largeur apparente.
        if (demi > 1.0) {
            p.save();
            p.translate(centre + QPointF(decalage, 0));
            p.scale(std::abs(largeur), 1.0);
            DessinerPion(p, QPointF(0, 0), rayon, largeur >= 0 ? CouleurJaune : CouleurRouge);
            p.restore();
        }
    }
    return AvecCle(bande, 0xFFFF00FF, Parchemin);
}

QImage ListeFond() {
    QImage image = ImageALEchelle(160, 136, QImage::Format_RGB32);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            double v = BruitFractal(Logique(px) / 24.0, Logique(py) / 24.0, 16, 3, 41);
            QColor c = Melange(QColor(40, 25, 15), QColor(66, 42, 24), v);
            image.setPixel(px, py, c.rgb());
        }
    QPainter p(&image);
    Antialiase(p);
    // Creux : ombre en haut à gauche, filet doré.
    QLinearGradient ombre(0, 0, 0, 10);
    ombre.setColorAt(0, QColor(0, 0, 0, 120));
    ombre.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 0, 160, 10), ombre);
    QLinearGradient ombreG(0, 0, 8, 0);
    ombreG.setColorAt(0, QColor(0, 0, 0, 90));
    ombreG.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 0, 8, 136), ombreG);
    p.setPen(QPen(QColor(150, 112, 48), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 159, 135));
    p.end();
    return image;
}

QImage Corbeille(bool survol) {
    QImage image = NouvelleImage(26, 34);
    QPainter p(&image);
    Antialiase(p);
    QColor metal = survol ? QColor(214, 200, 170) : QColor(168, 160, 146);
    QColor sombre = Assombrir(metal, 0.55);
    // Cuve évasée.
    QPainterPath cuve;
    cuve.moveTo(4, 11);
    cuve.lineTo(22, 11);
    cuve.lineTo(20, 32.5);
    cuve.lineTo(6, 32.5);
    cuve.closeSubpath();
    QLinearGradient g(4, 0, 22, 0);
    g.setColorAt(0, Assombrir(metal, 0.2));
    g.setColorAt(0.35, Eclaircir(metal, 0.35));
    g.setColorAt(1, Assombrir(metal, 0.4));
    p.setPen(QPen(sombre, 1));
    p.setBrush(g);
    p.drawPath(cuve);
    p.setPen(QPen(Assombrir(metal, 0.35), 1));
    for (double x : {9.0, 13.0, 17.0}) p.drawLine(QPointF(x, 14), QPointF(x + (x - 13) * 0.08, 30));
    // Couvercle, soulevé au survol.
    p.save();
    if (survol) {
        p.translate(4, 9);
        p.rotate(-22);
        p.translate(-4, -9);
        p.translate(0, -2);
    }
    p.setPen(QPen(sombre, 1));
    p.setBrush(Eclaircir(metal, 0.15));
    p.drawRoundedRect(QRectF(2.5, 7.5, 21, 3.5), 1.2, 1.2);
    p.drawRoundedRect(QRectF(10, 4.5, 6, 3.2), 1, 1);
    p.restore();
    if (survol) {
        // Lueur dorée qui dit « on peut cliquer ».
        p.setPen(QPen(QColor(255, 220, 90, 110), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, 25, 33), 4, 4);
    }
    p.end();
    return image;
}

} // namespace

void GenererFenetres(TSortie& sortie) {
    sortie.Image("JEUPARCHEMIN", AvecCle(Feuille(331, 537, true, 34, QRectF(30, 46, 271, 445), 101), 0xFF00FF00, FondMoyen));
    sortie.Image("PETITPARCHEMIN", AvecCle(Feuille(362, 212, false, 30, QRectF(40, 24, 282, 164), 202), 0xFFFFFFFF, FondMoyen));
    sortie.Image("LIVRET", Livret());
    sortie.Image("PATIENTER", Patienter());
    sortie.Image("LISTEFOND", ListeFond());
    sortie.Image("CORBEILLE", Corbeille(false));
    sortie.Image("CORBEILLE_SURVOL", Corbeille(true));
}
