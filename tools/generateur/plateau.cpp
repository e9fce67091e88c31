// Le plateau de jeu, ses pions, le fond en tuile et le plateau décoratif du menu.
#include <QPainterPath>

#include <cmath>

#include "generateur.h"

namespace {

// Bleu du plateau : plastique profond, éclairé du haut à gauche comme tout le reste.
const QColor Bleu(26, 74, 178);
const QColor BleuSombre(12, 34, 92);
const QColor CreuxTrou(8, 18, 48);
// Couleur moyenne du fond en tuile : les bords antialiasés des images à clé s'y posent.
const QColor FondMoyen(44, 27, 18);

QPolygonF Etoile(const QPointF& c, double rExt, double rInt) {
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double r = (i % 2) ? rInt : rExt;
        poly << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    return poly;
}

} // namespace

void DessinerPion(QPainter& p, const QPointF& c, double r, const QColor& couleurBase, TLook look) {
    p.save();
    Antialiase(p);
    // Gagnant : même teinte, plus lumineuse (la couleur reste celle du joueur).
    QColor couleur = couleurBase;
    if (look == TLook::Gagnant1)
        couleur = QColor::fromHsv(couleurBase.hsvHue(), couleurBase.hsvSaturation(), 255);
    // Les ombres tirent vers un brun chaud : un jaune mêlé de noir tournerait au kaki.
    const QColor brun(60, 22, 0);
    auto ombre = [&](double t) { return Melange(couleur, brun, t); };

    // Corps bombé.
    QRadialGradient corps(c + QPointF(-0.35 * r, -0.4 * r), 1.55 * r);
    corps.setColorAt(0.0, Eclaircir(couleur, 0.45));
    corps.setColorAt(0.45, couleur);
    corps.setColorAt(1.0, ombre(0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(corps);
    p.drawEllipse(c, r, r);

    // Liseré sombre qui détache le pion du fond.
    double trait = std::max(1.0, r * 0.045);
    p.setPen(QPen(ombre(0.7), trait));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r - trait / 2, r - trait / 2);

    // Face centrale creuse : éclairage inversé.
    double ri = r * 0.68;
    QLinearGradient face(c - QPointF(ri, ri), c + QPointF(ri, ri));
    face.setColorAt(0, ombre(0.22));
    face.setColorAt(1, Eclaircir(couleur, 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(c, ri, ri);

    // Arête de la face : sombre en haut à gauche, claire en bas à droite.
    QLinearGradient arete(c - QPointF(ri, ri), c + QPointF(ri, ri));
    arete.setColorAt(0, ombre(0.55));
    arete.setColorAt(1, Eclaircir(couleur, 0.55));
    p.setPen(QPen(QBrush(arete), std::max(1.0, r * 0.06)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, ri, ri);

    // Stries concentriques du moulage.
    QColor strie = ombre(0.4);
    strie.setAlpha(70);
    p.setPen(QPen(strie, std::max(0.7, r * 0.025)));
    for (double k : {0.42, 0.62}) p.drawEllipse(c, ri * k + r * 0.12, ri * k + r * 0.12);

    if (look == TLook::Gagnant2) {
        // Couronne dorée qui scintille.
        p.setPen(QPen(QColor(255, 236, 140), std::max(1.5, r * 0.13)));
        p.drawEllipse(c, ri * 1.02, ri * 1.02);
    }
    if (look != TLook::Normal) {
        QColor etoile = look == TLook::Gagnant1 ? QColor(255, 248, 214) : Eclaircir(couleur, 0.65);
        p.setPen(QPen(ombre(0.5), std::max(0.8, r * 0.03)));
        p.setBrush(etoile);
        p.drawPolygon(Etoile(c + QPointF(0, r * 0.03), ri * 0.72, ri * 0.3));
    }

    // Croissant de lumière le long du bord en haut à gauche : l'éclat du plastique verni.
    QRectF bord(c.x() - 0.86 * r, c.y() - 0.86 * r, 1.72 * r, 1.72 * r);
    QConicalGradient croissant(c, 135);
    croissant.setColorAt(0.0, QColor(255, 255, 240, 170));
    croissant.setColorAt(0.16, QColor(255, 255, 240, 0));
    croissant.setColorAt(0.84, QColor(255, 255, 240, 0));
    croissant.setColorAt(1.0, QColor(255, 255, 240, 170));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(croissant), std::max(1.0, r * 0.085), Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(bord);
    // Reflet spéculaire (jamais blanc pur : le blanc est la clé des images du plateau).
    // Le dégradé est posé dans le repère tourné de l'ellipse.
    p.save();
    p.translate(c + QPointF(-0.34 * r, -0.42 * r));
    p.rotate(-40);
    QRadialGradient reflet(QPointF(0, 0), 0.36 * r);
    reflet.setColorAt(0, QColor(255, 255, 246, 235));
    reflet.setColorAt(0.5, QColor(255, 255, 240, 110));
    reflet.setColorAt(1, QColor(255, 255, 240, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(reflet);
    p.scale(1.0, 0.55);
    p.drawEllipse(QPointF(0, 0), 0.36 * r, 0.36 * r);
    p.restore();
    // Petit éclat en bas à droite, lumière renvoyée.
    QRadialGradient eclat(c + QPointF(0.45 * r, 0.5 * r), 0.25 * r);
    eclat.setColorAt(0, QColor(255, 255, 230, 70));
    eclat.setColorAt(1, QColor(255, 255, 230, 0));
    p.setBrush(eclat);
    p.drawEllipse(c + QPointF(0.45 * r, 0.5 * r), 0.25 * r, 0.18 * r);
    p.restore();
}

namespace {

QImage PionAvecCle(int taille, const QColor& couleur, TLook look, QRgb cle, const QColor& bord) {
    QImage dessin = NouvelleImage(taille, taille);
    QPainter p(&dessin);
    DessinerPion(p, QPointF(taille / 2.0, taille / 2.0), taille / 2.0 - 0.3, couleur, look);
    p.end();
    return AvecCle(dessin, cle, bord);
}

// Une case de la façade : 91 × 98, trou centré là où le pion se pose (47, 48).
QImage Motif() {
    QImage dessin = NouvelleImage(91, 98);
    QPainter p(&dessin);
    Antialiase(p);
    p.fillRect(dessin.rect(), Bleu);
    // Léger modelé de la case : reste sur la couleur de base aux bords pour raccorder.
    QRadialGradient modele(QPointF(47, 48), 52);
    modele.setColorAt(0.7, QColor(255, 255, 255, 0));
    modele.setColorAt(0.86, QColor(255, 255, 255, 14));
    modele.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(dessin.rect(), modele);
    QPointF centre(47, 48);
    // Lèvre en relief autour du trou.
    QLinearGradient levre(centre - QPointF(40, 40), centre + QPointF(40, 40));
    levre.setColorAt(0, Eclaircir(Bleu, 0.45));
    levre.setColorAt(0.5, Bleu);
    levre.setColorAt(1, Assombrir(Bleu, 0.45));
    p.setPen(QPen(QBrush(levre), 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 37.2, 37.2);
    // Paroi du trou : ombre en haut à gauche, lumière en bas à droite.
    QLinearGradient paroi(centre - QPointF(36, 36), centre + QPointF(36, 36));
    paroi.setColorAt(0, CreuxTrou);
    paroi.setColorAt(0.55, BleuSombre);
    paroi.setColorAt(1, Eclaircir(Bleu, 0.25));
    p.setPen(QPen(QBrush(paroi), 2.6));
    p.drawEllipse(centre, 35.3, 35.3);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 34.2, 34.2);
    p.end();
    return AvecCle(dessin, 0xFFFFFFFF, CreuxTrou, 128);
}

QImage Montant(bool gauche) {
    QImage image(24, 600, QImage::Format_RGB32);
    QPainter p(&image);
    Antialiase(p);
    QLinearGradient g(0, 0, 24, 0);
    g.setColorAt(0, Assombrir(Bleu, 0.35));
    g.setColorAt(0.28, Eclaircir(Bleu, 0.38));
    g.setColorAt(0.55, Bleu);
    g.setColorAt(1, Assombrir(Bleu, 0.5));
    p.fillRect(image.rect(), g);
    // Tête du montant arrondie, pied plus sombre.
    QLinearGradient tete(0, 0, 0, 8);
    tete.setColorAt(0, QColor(255, 255, 255, 70));
    tete.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, 24, 8), tete);
    QLinearGradient pied(0, 588, 0, 600);
    pied.setColorAt(0, QColor(0, 0, 0, 0));
    pied.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(QRect(0, 588, 24, 12), pied);
    // Fine rainure verticale côté intérieur.
    int x = gauche ? 19 : 4;
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawLine(QPointF(x + 0.5, 8), QPointF(x + 0.5, 592));
    p.end();
    return image;
}

QImage Traverse(bool haut) {
    QImage image(632, 11, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 11);
    if (haut) {
        g.setColorAt(0, Eclaircir(Bleu, 0.42));
        g.setColorAt(0.35, Eclaircir(Bleu, 0.12));
        g.setColorAt(1, Assombrir(Bleu, 0.2));
    } else {
        g.setColorAt(0, Assombrir(Bleu, 0.1));
        g.setColorAt(1, Assombrir(Bleu, 0.55));
    }
    p.fillRect(image.rect(), g);
    p.end();
    return image;
}

// Cuir sombre et chaud, gaufré en losanges, clous de laiton aux croisements.
QImage Fond() {
    const int taille = 256, pas = 64;
    QImage image(taille, taille, QImage::Format_RGB32);
    const QColor base(62, 37, 24);
    for (int y = 0; y < taille; ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < taille; ++x) {
            double v = BruitFractal(x / 32.0, y / 32.0, 8, 4, 11);
            double grain = BruitPeriodique(x / 2.0, y / 2.0, 128, 29) - 0.5;
            double f = 0.7 + 0.55 * v + 0.12 * grain;
            auto distanceLigne = [&](int u) {
                int m = ((u % pas) + pas) % pas;
                return std::min(m, pas - m);
            };
            double d1 = distanceLigne(x + y), d2 = distanceLigne(x - y);
            double sillon = std::exp(-d1 * d1 / 3.0) + std::exp(-d2 * d2 / 3.0);
            // Reflet du bourrelet sous chaque sillon (lumière venue d'en haut).
            double ecart1 = ((x + y) % pas + pas) % pas, ecart2 = ((x - y) % pas + pas) % pas;
            double bourrelet = std::exp(-std::pow(ecart1 - 3.0, 2) / 3.0) + std::exp(-std::pow(pas - ecart2 - 3.0, 2) / 3.0);
            f *= 1.0 - 0.32 * std::min(1.0, sillon);
            f *= 1.0 + 0.1 * std::min(1.0, bourrelet);
            ligne[x] = qRgb(std::clamp(int(base.red() * f), 0, 255), std::clamp(int(base.green() * f), 0, 255),
                            std::clamp(int(base.blue() * f), 0, 255));
        }
    }
    QPainter p(&image);
    Antialiase(p);
    // Clous aux croisements des sillons, recopiés de l'autre côté des bords.
    for (int a = -1; a <= taille / 32 + 1; ++a) {
        for (int b = -1; b <= taille / 32 + 1; ++b) {
            if ((a + b) % 2) continue;
            QPointF c(32.0 * a, 32.0 * b);
            for (int dx : {-taille, 0, taille})
                for (int dy : {-taille, 0, taille}) {
                    QPointF q = c + QPointF(dx, dy);
                    if (q.x() < -6 || q.y() < -6 || q.x() > taille + 6 || q.y() > taille + 6) continue;
                    QRadialGradient clou(q + QPointF(-0.8, -0.8), 3.2);
                    clou.setColorAt(0, QColor(236, 200, 120));
                    clou.setColorAt(0.6, QColor(150, 105, 45));
                    clou.setColorAt(1, QColor(70, 45, 20));
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0, 0, 0, 90));
                    p.drawEllipse(q + QPointF(0.8, 1.0), 3.0, 3.0);
                    p.setBrush(clou);
                    p.drawEllipse(q, 2.6, 2.6);
                }
        }
    }
    p.end();
    return image;
}

// Plateau décoratif du menu : pions de 60 posés en x = 68c − 42, y = 458 − 74r.
QImage Tableau() {
    const int largeur = 520, hauteur = 476;
    QImage dessin = NouvelleImage(largeur, hauteur);
    QPainter p(&dessin);
    Antialiase(p);
    // Pieds.
    for (double x : {28.0, 432.0}) {
        QPainterPath pied;
        pied.moveTo(x + 12, 440);
        pied.lineTo(x + 48, 440);
        pied.lineTo(x + 60, hauteur - 1);
        pied.lineTo(x, hauteur - 1);
        pied.closeSubpath();
        QLinearGradient g(x, 0, x + 60, 0);
        g.setColorAt(0, Eclaircir(BleuSombre, 0.2));
        g.setColorAt(0.3, Eclaircir(Bleu, 0.15));
        g.setColorAt(1, BleuSombre);
        p.setPen(QPen(Assombrir(BleuSombre, 0.4), 1));
        p.setBrush(g);
        p.drawPath(pied);
    }
    QRectF corps(1, 1, largeur - 2, 456);
    QLinearGradient g(0, 0, largeur, 456);
    g.setColorAt(0, Eclaircir(Bleu, 0.12));
    g.setColorAt(1, Assombrir(Bleu, 0.2));
    p.setPen(QPen(Assombrir(BleuSombre, 0.3), 2));
    p.setBrush(g);
    p.drawRoundedRect(corps, 16, 16);
    QLinearGradient lisere(0, 0, largeur, 456);
    lisere.setColorAt(0, Eclaircir(Bleu, 0.5));
    lisere.setColorAt(1, Assombrir(Bleu, 0.45));
    p.setPen(QPen(QBrush(lisere), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(corps.adjusted(4, 4, -4, -4), 12, 12);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) {
            QPointF centre(68 * c - 42 + 30, 458 - 74 * r + 30);
            QLinearGradient lev(centre - QPointF(30, 30), centre + QPointF(30, 30));
            lev.setColorAt(0, Eclaircir(Bleu, 0.4));
            lev.setColorAt(1, Assombrir(Bleu, 0.45));
            p.setPen(QPen(QBrush(lev), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, 29.5, 29.5);
            QRadialGradient creux(centre + QPointF(6, 7), 30);
            creux.setColorAt(0, QColor(30, 52, 110));
            creux.setColorAt(0.8, CreuxTrou);
            creux.setColorAt(1, QColor(4, 8, 24));
            p.setPen(Qt::NoPen);
            p.setBrush(creux);
            p.drawEllipse(centre, 27.5, 27.5);
        }
    p.end();
    return AvecCle(dessin, CleVerte, FondMoyen);
}

// Aperçu d'une partie enregistrée : pions de 25 en x = 27c − 15, y = 181 − 29r.
QImage Apercu() {
    const int largeur = 211, hauteur = 190;
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    QPainter p(&image);
    Antialiase(p);
    p.fillRect(image.rect(), QColor(88, 58, 32));
    QLinearGradient g(0, 0, largeur, hauteur);
    g.setColorAt(0, Eclaircir(Bleu, 0.1));
    g.setColorAt(1, Assombrir(Bleu, 0.25));
    p.setPen(QPen(QColor(196, 160, 80), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, largeur - 2, hauteur - 2), 8, 8);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) {
            QPointF centre(27 * c - 15 + 12.5, 181 - 29 * r + 12.5);
            QRadialGradient creux(centre + QPointF(3, 3), 12);
            creux.setColorAt(0, QColor(30, 52, 110));
            creux.setColorAt(1, CreuxTrou);
            p.setPen(QPen(Assombrir(Bleu, 0.45), 1.2));
            p.setBrush(creux);
            p.drawEllipse(centre, 10.8, 10.8);
        }
    p.end();
    return image;
}

} // namespace

void GenererPlateau(TSortie& sortie) {
    sortie.Image("JEUMOTIF", Motif());
    const QColor bordPion = FondMoyen;
    sortie.Image("JEUJAUNE", PionAvecCle(76, CouleurJaune, TLook::Normal, 0xFFFFFFFF, bordPion));
    sortie.Image("JEUROUGE", PionAvecCle(76, CouleurRouge, TLook::Normal, 0xFFFFFFFF, bordPion));
    sortie.Image("JEUJAUNE1", PionAvecCle(76, CouleurJaune, TLook::Gagnant1, 0xFFFFFFFF, bordPion));
    sortie.Image("JEUROUGE1", PionAvecCle(76, CouleurRouge, TLook::Gagnant1, 0xFFFFFFFF, bordPion));
    sortie.Image("JEUJAUNE2", PionAvecCle(76, CouleurJaune, TLook::Gagnant2, 0xFFFFFFFF, bordPion));
    sortie.Image("JEUROUGE2", PionAvecCle(76, CouleurRouge, TLook::Gagnant2, 0xFFFFFFFF, bordPion));
    sortie.Image("JEUGAUCHE", Montant(true));
    sortie.Image("JEUDROITE", Montant(false));
    sortie.Image("JEUHAUT", Traverse(true));
    sortie.Image("JEUBAS", Traverse(false));
    sortie.Image("FOND", Fond());
    sortie.Image("TABLEAU", Tableau());
    sortie.Image("JAUNE", PionAvecCle(60, CouleurJaune, TLook::Normal, CleVerte, BleuSombre));
    sortie.Image("ROUGE", PionAvecCle(60, CouleurRouge, TLook::Normal, CleVerte, BleuSombre));
    sortie.Image("APERCU", Apercu());
    sortie.Image("PETITJAUNE", PionAvecCle(25, CouleurJaune, TLook::Normal, CleVerte, BleuSombre));
    sortie.Image("PETITROUGE", PionAvecCle(25, CouleurRouge, TLook::Normal, CleVerte, BleuSombre));
}
