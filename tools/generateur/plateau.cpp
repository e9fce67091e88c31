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
const QColor FondMoyen(80, 42, 26);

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

// Une case de la façade : 91 × 98, trou centré là où le pion se pose (47, 48) ;
// le trou est transparent.
QImage MotifDessin() {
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
    return dessin;
}

QImage Motif() {
    return AvecCle(MotifDessin(), 0xFFFFFFFF, CreuxTrou, 128);
}

// Le fond couvre toute la fenêtre de 1024 × 768 d'un seul tenant : aucune répétition
// ne s'y voit, et il se raccorde encore à lui-même si une fenêtre plus grande le répète.
constexpr int LargeurFond = 1024, HauteurFond = 768;
// Le plateau (ses montants) dans la fenêtre : la surface est en (172, 60), le cadre en y 85.
constexpr int CadreX = 172, CadreY = 60 + 85, CadreL = 680, CadreH = 600;

double Lisse(double a, double b, double t) {
    t = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Cuir pleine fleur brun-rouge : grandes marbrures douces, grain fin, pores, plus
// clair au centre où se tient le plateau, assombri vers les bords ; un filet gaufré à
// froid suit le bord de la fenêtre. Pas de clou ni de motif sous les libellés.
QImage Fond() {
    QImage image = ImageALEchelle(LargeurFond, HauteurFond, QImage::Format_RGB32);
    const QColor sombre(30, 15, 10), moyen(86, 44, 26), clair(132, 78, 44);
    for (int py = 0; py < image.height(); ++py) {
        const double y = Logique(py);
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < image.width(); ++px) {
            const double x = Logique(px);
            // Cellules de 128 px : 8 × 6 sur la fenêtre, tuile exacte.
            // Deux couches décalées d'une demi-cellule : les alignements du bruit s'effacent.
            const double marbre = 0.5 * (BruitTore(x / 128.0, y / 128.0, 8, 6, 4, 11) +
                                         BruitTore((x + 64) / 128.0, (y + 64) / 128.0, 8, 6, 4, 17));
            const double grain = BruitTore(x / 4.0, y / 4.0, 256, 192, 2, 29) - 0.5;
            const double pore = BruitTore(x / 1.6, y / 1.6, 640, 480, 1, 41);
            // Éclairage périodique : nul aux bords, plein au centre.
            const double vx = 0.5 - 0.5 * std::cos(2 * M_PI * x / LargeurFond);
            const double vy = 0.5 - 0.5 * std::cos(2 * M_PI * (y + 40) / HauteurFond);
            const double lumiere = std::pow(vx * vy, 0.45);
            double f = 0.34 + 0.34 * lumiere + 0.48 * (marbre - 0.5) + 0.05 * grain;
            f -= 0.10 * Lisse(0.72, 0.95, pore);
            f = std::clamp(f, 0.0, 1.0);
            QColor c = f < 0.5 ? Melange(sombre, moyen, f / 0.5) : Melange(moyen, clair, (f - 0.5) / 0.5);
            // Les parties claires tirent vers le fauve, les sombres vers le bordeaux.
            c = Melange(c, QColor(96, 30, 24), 0.18 * (1 - marbre));
            ligne[px] = c.rgb();
        }
    }
    // Filet gaufré à froid : un sillon sombre et son bord éclairé.
    QPainter p(&image);
    Antialiase(p);
    p.setBrush(Qt::NoBrush);
    for (double retrait : {9.5, 14.5}) {
        QRectF r(retrait, retrait, LargeurFond - 2 * retrait, HauteurFond - 2 * retrait);
        p.setPen(QPen(QColor(0, 0, 0, 80), 1.2));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(QPen(QColor(255, 210, 160, 26), 1.0));
        p.drawRoundedRect(r.translated(0.9, 0.9), 6, 6);
    }
    p.end();
    return image;
}

// Distance signée à un rectangle arrondi (négative dedans) et normale sortante.
double DistanceRectangle(double x, double y, const QRectF& r, double rayon, double* nx = nullptr, double* ny = nullptr) {
    const double cx = r.center().x(), cy = r.center().y();
    const double qx = std::abs(x - cx) - (r.width() / 2 - rayon), qy = std::abs(y - cy) - (r.height() / 2 - rayon);
    const double ax = std::max(qx, 0.0), ay = std::max(qy, 0.0);
    const double dehors = std::hypot(ax, ay);
    const double d = dehors + std::min(std::max(qx, qy), 0.0) - rayon;
    if (nx && ny) {
        double gx, gy;
        if (dehors > 0) {
            gx = ax / dehors;
            gy = ay / dehors;
        } else if (qx > qy) {
            gx = 1;
            gy = 0;
        } else {
            gx = 0;
            gy = 1;
        }
        *nx = x < cx ? -gx : gx;
        *ny = y < cy ? -gy : gy;
    }
    return d;
}

// Le cadre du plateau, 680 × 600 (repère des montants) : un jonc bleu plein, arrondi,
// éclairé du haut à gauche, qui fait le tour de la façade. Transparent autour.
const QRectF BordCadre(6, 2, 668, 595);
constexpr double RayonCadre = 14;
// Le bord de la façade (les cases) : le jonc va du bord du cadre jusqu'à lui, de toute
// sa largeur sur chaque côté, si bien que son arrondi se voit en entier partout.
const QRectF BordFacade(21, 8, 637, 588);

QImage CadreSeul() {
    QImage image = ImageALEchelle(CadreL, CadreH, QImage::Format_ARGB32_Premultiplied);
    // Lumière venue du haut à gauche, un peu de face.
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    for (int py = 0; py < image.height(); ++py) {
        const double y = CentreLogique(py);
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < image.width(); ++px) {
            const double x = CentreLogique(px);
            double nx, ny;
            const double d = DistanceRectangle(x, y, BordCadre, RayonCadre, &nx, &ny);
            // Le bord se lisse sur un pixel de l'image, à chaque échelle.
            const double couverture = std::clamp(0.5 - d * Echelle(), 0.0, 1.0);
            if (couverture <= 0) {
                ligne[px] = 0;
                continue;
            }
            // Profil du jonc : demi-rond du bord du cadre au bord de la façade.
            const double versFacade = std::max(0.0, DistanceRectangle(x, y, BordFacade, 1.0));
            const double t = std::clamp(-d / std::max(1e-6, -d + versFacade), 0.0, 1.0);
            const double pente = t < 1 ? std::cos(M_PI * t) * 1.25 : 0.0;
            double sx = nx * pente, sy = ny * pente, sz = 1.0;
            const double n = std::sqrt(sx * sx + sy * sy + sz * sz);
            sx /= n, sy /= n, sz /= n;
            const double diffus = std::max(0.0, sx * lx + sy * ly + sz * lz);
            // Reflet : demi-vecteur entre la lumière et l'œil (de face).
            double hx = lx, hy = ly, hz = lz + 1;
            const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
            const double brillance = std::pow(std::max(0.0, (sx * hx + sy * hy + sz * hz) / hn), 40);
            QColor c = Melange(Assombrir(Bleu, 0.72), Eclaircir(Bleu, 0.22), std::clamp(diffus * 1.05, 0.0, 1.0));
            c = Melange(c, QColor(235, 242, 255), 0.55 * brillance);
            // Sillon où le jonc rejoint la façade.
            c = Melange(c, BleuSombre, 0.6 * Lisse(0.78, 1.0, t));
            const double a = couverture;
            ligne[px] = qRgba(qRound(c.red() * a), qRound(c.green() * a), qRound(c.blue() * a), qRound(255 * a));
        }
    }
    return image;
}

// Les quatre montants découpés dans un seul dessin : le cadre posé sur le fond de la
// fenêtre à sa place, avec son ombre portée vers le bas à droite. Ils se raccordent
// donc au pixel près, entre eux et avec le fond qui les entoure.
QImage CadreSurFond(const QImage& fond) {
    QImage image =
        CopieLogique(fond, CadreX, CadreY, CadreL, CadreH).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QImage ombre = ImageALEchelle(CadreL, CadreH, QImage::Format_ARGB32_Premultiplied);
    for (int py = 0; py < ombre.height(); ++py) {
        const double y = Logique(py);
        QRgb* ligne = reinterpret_cast<QRgb*>(ombre.scanLine(py));
        for (int px = 0; px < ombre.width(); ++px) {
            const double x = Logique(px);
            const double d = DistanceRectangle(CentreLogique(px) - 2.5, CentreLogique(py) - 2.0, BordCadre, RayonCadre);
            // Nulle au bord des montants : le fond de la fenêtre reprend sans marche.
            const double bord = Lisse(0.5, 3.5, CadreL - 0.5 - x) * Lisse(0.5, 2.5, CadreH - 0.5 - y);
            const double a = 0.62 * std::pow(1.0 - Lisse(-1.5, 4.0, d), 1.6) * bord;
            ligne[px] = qRgba(0, 0, 0, qRound(255 * a));
        }
    }
    p.drawImage(0, 0, ombre);
    p.drawImage(0, 0, CadreSeul());
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Plateau décoratif du menu : le plateau du jeu vu plus petit (pions de 60 posés en
// x = 68c − 42, y = 458 − 74r), les trous sombres puisque les pions s'y posent par-dessus.
QImage Tableau() {
    const int largeur = 520, hauteur = 476;
    // Le plateau entier à la taille du jeu, dans le repère des montants.
    QImage plateau = NouvelleImage(CadreL, CadreH);
    {
        QPainter p(&plateau);
        Antialiase(p);
        p.drawImage(0, 0, CadreSeul());
        // Le creux des trous, sous la façade.
        for (int i = 1; i <= 7; ++i)
            for (int j = 1; j <= 6; ++j) {
                QPointF centre((i - 1) * 91 + 21 + 47, (j - 1) * 98 + 8 + 48);
                QRadialGradient creux(centre + QPointF(8, 9), 40);
                creux.setColorAt(0, QColor(20, 32, 66));
                creux.setColorAt(0.75, CreuxTrou);
                creux.setColorAt(1, QColor(4, 8, 24));
                p.setPen(Qt::NoPen);
                p.setBrush(creux);
                p.drawEllipse(centre, 36, 36);
            }
        QImage motif = MotifDessin();
        for (int i = 1; i <= 7; ++i)
            for (int j = 1; j <= 6; ++j) p.drawImage((i - 1) * 91 + 21, (j - 1) * 98 + 8, motif);
    }
    // Même place des trous que dans le jeu, à l'échelle du menu : le centre d'un trou en
    // (91c − 23, 644 − 98r) va en (68c − 12, 488 − 74r).
    QImage dessin = NouvelleImage(largeur, hauteur);
    QPainter p(&dessin);
    Antialiase(p);
    const double ex = 68.0 / 91.0, ey = 74.0 / 98.0;
    p.translate(-12 + 23 * ex, 488 - 644 * ey);
    p.scale(ex, ey);
    p.drawImage(0, 0, plateau);
    p.end();
    return AvecCle(dessin, CleVerte, FondMoyen);
}

// Aperçu d'une partie enregistrée : pions de 25 en x = 27c − 15, y = 181 − 29r.
QImage Apercu() {
    const int largeur = 211, hauteur = 190;
    QImage image = ImageALEchelle(largeur, hauteur, QImage::Format_RGB32);
    QPainter p(&image);
    Antialiase(p);
    p.fillRect(QRect(0, 0, largeur, hauteur), QColor(88, 58, 32));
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
    const QImage fond = Fond();
    const QImage cadre = CadreSurFond(fond);
    sortie.Image("JEUGAUCHE", CopieLogique(cadre, 0, 0, 24, CadreH));
    sortie.Image("JEUDROITE", CopieLogique(cadre, CadreL - 24, 0, 24, CadreH));
    sortie.Image("JEUHAUT", CopieLogique(cadre, 24, 0, CadreL - 48, 11));
    sortie.Image("JEUBAS", CopieLogique(cadre, 24, CadreH - 11, CadreL - 48, 11));
    sortie.Image("FOND", fond);
    sortie.Image("TABLEAU", Tableau());
    sortie.Image("JAUNE", PionAvecCle(60, CouleurJaune, TLook::Normal, CleVerte, BleuSombre));
    sortie.Image("ROUGE", PionAvecCle(60, CouleurRouge, TLook::Normal, CleVerte, BleuSombre));
    sortie.Image("APERCU", Apercu());
    sortie.Image("PETITJAUNE", PionAvecCle(25, CouleurJaune, TLook::Normal, CleVerte, BleuSombre));
    sortie.Image("PETITROUGE", PionAvecCle(25, CouleurRouge, TLook::Normal, CleVerte, BleuSombre));
}
