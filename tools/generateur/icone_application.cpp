// L'icône de l'application pour le bureau : un morceau du plateau bleu, quatre trous, un pion
// jaune et un pion rouge dans ceux du bas. Un même dessin, décrit une fois en formes simples,
// donne l'icône vectorielle (alvane.svg) et les PNG de 32 à 512 ; de 16 à 24, des aplats
// posés sur la grille des pixels, sans dégradé, pour rester nets. L'icône symbolique est la
// silhouette d'une seule couleur que les thèmes recolorent.
#include <QPainterPath>

#include <cmath>
#include <variant>

#include "generateur.h"

namespace {

const QColor Bleu(26, 74, 178);
const QColor BleuSombre(12, 34, 92);
const QColor CreuxTrou(8, 18, 48);

// La géométrie dans le carré unité, calée sur la grille de 16 pixels : plateau de 1 à 15,
// trous de 5 pixels centrés sur des centres de pixels (4,5 et 11,5), un pixel de plateau
// entre le bord et chaque trou, deux entre les trous.
constexpr double BordPlateau = 1.0 / 16, CotePlateau = 14.0 / 16, RayonPlateau = 2.0 / 16;
constexpr double CentresTrous[2] = {4.5 / 16, 11.5 / 16};
constexpr double RayonTrou = 2.5 / 16;

struct TArret {
    double Position;
    QColor Couleur;
};
struct TUnie {
    QColor Couleur;
};
struct TLineaire {
    QPointF De, A;
    std::vector<TArret> Arrets;
};
struct TRadial {
    QPointF Centre;
    double Rayon;
    QPointF Foyer;
    std::vector<TArret> Arrets;
};
using TRemplissage = std::variant<TUnie, TLineaire, TRadial>;

// Une forme : un cercle, ou un rectangle arrondi quand `Rectangle` est valide ; pleine, ou
// un trait centré sur son bord quand `Trait` > 0.
struct TForme {
    QRectF Rectangle;
    double RayonCoins = 0;
    QPointF Centre;
    double Rayon = 0;
    TRemplissage Remplissage;
    double Trait = 0;
};

// Un pion vu de face : corps bombé, face creusée, reflet en haut à gauche.
void AjouterPion(std::vector<TForme>& formes, QPointF c, double r, const QColor& couleur) {
    const QColor ombre = Melange(couleur, QColor(60, 22, 0), 0.6);
    formes.push_back({{}, 0, c, r,
                      TRadial{c + QPointF(-0.35 * r, -0.4 * r), 1.55 * r, c + QPointF(-0.35 * r, -0.4 * r),
                              {{0, Eclaircir(couleur, 0.45)}, {0.45, couleur}, {1, ombre}}},
                      0});
    formes.push_back({{}, 0, c, r - 0.02 * r, TUnie{Melange(couleur, QColor(60, 22, 0), 0.7)}, 0.04 * r});
    const double ri = 0.68 * r;
    formes.push_back({{}, 0, c, ri,
                      TLineaire{c - QPointF(ri, ri), c + QPointF(ri, ri),
                                {{0, Melange(couleur, QColor(60, 22, 0), 0.22)}, {1, Eclaircir(couleur, 0.15)}}},
                      0});
    formes.push_back({{}, 0, c, ri,
                      TLineaire{c - QPointF(ri, ri), c + QPointF(ri, ri),
                                {{0, Melange(couleur, QColor(60, 22, 0), 0.55)}, {1, Eclaircir(couleur, 0.55)}}},
                      0.06 * r});
    const QPointF reflet = c + QPointF(-0.38 * r, -0.4 * r);
    formes.push_back({{}, 0, reflet, 0.3 * r,
                      TRadial{reflet, 0.3 * r, reflet,
                              {{0, QColor(255, 255, 246, 220)}, {0.55, QColor(255, 255, 240, 90)},
                               {1, QColor(255, 255, 240, 0)}}},
                      0});
}

// Le dessin des grandes tailles, en unités du carré.
std::vector<TForme> FormesIcone() {
    std::vector<TForme> formes;
    const QRectF plateau(BordPlateau, BordPlateau, CotePlateau, CotePlateau);
    formes.push_back({plateau, RayonPlateau, {}, 0,
                      TLineaire{plateau.topLeft(), plateau.bottomRight(),
                                {{0, Eclaircir(Bleu, 0.28)}, {0.5, Bleu}, {1, Assombrir(Bleu, 0.3)}}},
                      0});
    // Le liseré sombre qui détache le plateau de n'importe quel fond.
    const double trait = 0.5 / 16;
    formes.push_back({plateau.adjusted(trait / 2, trait / 2, -trait / 2, -trait / 2), RayonPlateau - trait / 2, {}, 0,
                      TUnie{BleuSombre}, trait});
    for (double y : CentresTrous)
        for (double x : CentresTrous) {
            const QPointF c(x, y);
            // Lèvre du trou : claire en bas à droite, là où la lumière du haut à gauche entre.
            formes.push_back({{}, 0, c, RayonTrou + 0.012,
                              TLineaire{c - QPointF(RayonTrou, RayonTrou), c + QPointF(RayonTrou, RayonTrou),
                                        {{0, Assombrir(Bleu, 0.5)}, {1, Eclaircir(Bleu, 0.45)}}},
                              0.03});
            if (y < 0.5) {
                formes.push_back({{}, 0, c, RayonTrou,
                                  TRadial{c + QPointF(0.03, 0.035), RayonTrou * 1.1, c + QPointF(0.03, 0.035),
                                          {{0, QColor(24, 40, 84)}, {0.7, CreuxTrou}, {1, QColor(4, 8, 24)}}},
                                  0});
            } else {
                AjouterPion(formes, c, RayonTrou, x < 0.5 ? CouleurJaune : CouleurRouge);
            }
        }
    return formes;
}

QBrush Pinceau(const TRemplissage& remplissage, double echelle) {
    if (const auto* u = std::get_if<TUnie>(&remplissage)) return QBrush(u->Couleur);
    if (const auto* l = std::get_if<TLineaire>(&remplissage)) {
        QLinearGradient g(l->De * echelle, l->A * echelle);
        for (const TArret& a : l->Arrets) g.setColorAt(a.Position, a.Couleur);
        return QBrush(g);
    }
    const auto& r = std::get<TRadial>(remplissage);
    QRadialGradient g(r.Centre * echelle, r.Rayon * echelle, r.Foyer * echelle);
    for (const TArret& a : r.Arrets) g.setColorAt(a.Position, a.Couleur);
    return QBrush(g);
}

void Peindre(QPainter& p, const std::vector<TForme>& formes, double echelle) {
    for (const TForme& f : formes) {
        const QBrush pinceau = Pinceau(f.Remplissage, echelle);
        if (f.Trait > 0) {
            p.setPen(QPen(pinceau, f.Trait * echelle));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(pinceau);
        }
        if (f.Rectangle.isValid()) {
            const QRectF r(f.Rectangle.topLeft() * echelle, f.Rectangle.size() * echelle);
            p.drawRoundedRect(r, f.RayonCoins * echelle, f.RayonCoins * echelle);
        } else {
            p.drawEllipse(f.Centre * echelle, f.Rayon * echelle, f.Rayon * echelle);
        }
    }
}

QString Nombre(double v) {
    // Trois décimales : assez pour 512 pixels, et un fichier lisible.
    QString s = QString::number(v, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    return s == "-0" ? "0" : s;
}

QString CouleurSvg(const QColor& c) { return c.name(QColor::HexRgb); }

QString ArretsSvg(const std::vector<TArret>& arrets) {
    QString s;
    for (const TArret& a : arrets) {
        s += QString("<stop offset=\"%1\" stop-color=\"%2\"").arg(Nombre(a.Position), CouleurSvg(a.Couleur));
        if (a.Couleur.alpha() < 255) s += QString(" stop-opacity=\"%1\"").arg(Nombre(a.Couleur.alphaF()));
        s += "/>";
    }
    return s;
}

// L'icône vectorielle : les mêmes formes dans un carré de 128 unités.
QByteArray Svg(const std::vector<TForme>& formes) {
    const double e = 128;
    QString definitions, corps;
    int numero = 0;
    for (const TForme& f : formes) {
        QString peinture;
        QString opacite;
        if (const auto* u = std::get_if<TUnie>(&f.Remplissage)) {
            peinture = CouleurSvg(u->Couleur);
            if (u->Couleur.alpha() < 255) opacite = Nombre(u->Couleur.alphaF());
        } else {
            const QString id = QString("d%1").arg(++numero);
            peinture = QString("url(#%1)").arg(id);
            if (const auto* l = std::get_if<TLineaire>(&f.Remplissage))
                definitions += QString("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                                       "x2=\"%4\" y2=\"%5\">%6</linearGradient>\n")
                                   .arg(id, Nombre(l->De.x() * e), Nombre(l->De.y() * e), Nombre(l->A.x() * e),
                                        Nombre(l->A.y() * e), ArretsSvg(l->Arrets));
            else {
                const auto& r = std::get<TRadial>(f.Remplissage);
                definitions += QString("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" "
                                       "r=\"%4\" fx=\"%5\" fy=\"%6\">%7</radialGradient>\n")
                                   .arg(id, Nombre(r.Centre.x() * e), Nombre(r.Centre.y() * e), Nombre(r.Rayon * e),
                                        Nombre(r.Foyer.x() * e), Nombre(r.Foyer.y() * e), ArretsSvg(r.Arrets));
            }
        }
        const QString style = f.Trait > 0
                                  ? QString("fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"%3")
                                        .arg(peinture, Nombre(f.Trait * e),
                                             opacite.isEmpty() ? QString() : " stroke-opacity=\"" + opacite + "\"")
                                  : QString("fill=\"%1\"%2").arg(peinture, opacite.isEmpty() ? QString()
                                                                                             : " fill-opacity=\"" + opacite + "\"");
        if (f.Rectangle.isValid())
            corps += QString("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>\n")
                         .arg(Nombre(f.Rectangle.x() * e), Nombre(f.Rectangle.y() * e), Nombre(f.Rectangle.width() * e),
                              Nombre(f.Rectangle.height() * e), Nombre(f.RayonCoins * e), style);
        else
            corps += QString("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n")
                         .arg(Nombre(f.Centre.x() * e), Nombre(f.Centre.y() * e), Nombre(f.Rayon * e), style);
    }
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!-- Alvane : un morceau du plateau, un pion jaune et un pion rouge. "
                   "Dessiné par tools/generateur. -->\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
                   "<defs>\n%1</defs>\n%2</svg>\n")
        .arg(definitions, corps)
        .toUtf8();
}

// L'icône symbolique, 16 × 16 : le plateau plein percé de ses quatre trous, un disque dans
// chacun des deux du bas.
QByteArray SvgSymbolique() {
    QString trous;
    for (double y : CentresTrous)
        for (double x : CentresTrous) {
            const double cx = x * 16, cy = y * 16, r = RayonTrou * 16;
            trous += QString(" M%1,%2 a%3,%3 0 1,0 %4,0 a%3,%3 0 1,0 %5,0 z")
                         .arg(Nombre(cx - r), Nombre(cy), Nombre(r), Nombre(2 * r), Nombre(-2 * r));
        }
    QString pions;
    for (double x : CentresTrous)
        pions += QString("<circle cx=\"%1\" cy=\"%2\" r=\"1.5\"/>").arg(Nombre(x * 16), Nombre(CentresTrous[1] * 16));
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
                   "<g fill=\"#2e3436\">\n"
                   "<path fill-rule=\"evenodd\" d=\"M3,1 h10 a2,2 0 0,1 2,2 v10 a2,2 0 0,1 -2,2 h-10 "
                   "a2,2 0 0,1 -2,-2 v-10 a2,2 0 0,1 2,-2 z%1\"/>\n%2\n</g>\n</svg>\n")
        .arg(trous, pions)
        .toUtf8();
}

// Les petites tailles : aplats calés sur les pixels de chaque taille. Le plateau de 1 à
// taille − 1 et son liseré d'un pixel, les trous de 5, 7 ou 8 pixels répartis dans le reste
// (un tiers de la place de chaque côté, le reste entre eux), les pions pleins avec un point
// de lumière.
QImage IconePetite(int taille) {
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Antialiase(p);
    const int diametre = taille <= 16 ? 5 : taille <= 22 ? 7 : 8;
    const int reste = taille - 2 - 2 * diametre, cote = reste / 3, milieu = reste - 2 * cote;
    const double coin = taille <= 16 ? 2 : 3;
    const QRectF plateau(1, 1, taille - 2, taille - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(BleuSombre);
    p.drawRoundedRect(plateau, coin, coin);
    p.setBrush(Bleu);
    p.drawRoundedRect(plateau.adjusted(1, 1, -1, -1), coin - 1, coin - 1);
    // Le haut du plateau plus clair : le même éclairage que le jeu.
    p.setBrush(Eclaircir(Bleu, 0.22));
    p.drawRect(QRectF(plateau.left() + coin, plateau.top() + 1, plateau.width() - 2 * coin, 1));
    const double debuts[2] = {1.0 + cote, 1.0 + cote + diametre + milieu};
    for (int rangee = 0; rangee < 2; ++rangee)
        for (int colonne = 0; colonne < 2; ++colonne) {
            const double r = diametre / 2.0;
            const QPointF c(debuts[colonne] + r, debuts[rangee] + r);
            if (rangee == 0) {
                p.setBrush(CreuxTrou);
                p.drawEllipse(c, r, r);
                continue;
            }
            const QColor couleur = colonne == 0 ? CouleurJaune : CouleurRouge;
            p.setBrush(Melange(couleur, QColor(60, 22, 0), 0.55));
            p.drawEllipse(c, r, r);
            p.setBrush(couleur);
            p.drawEllipse(c, r - 0.8, r - 0.8);
            p.setBrush(Eclaircir(couleur, 0.6));
            p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.35), r * 0.28, r * 0.28);
        }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage IconeGrande(int taille, const std::vector<TForme>& formes) {
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Antialiase(p);
    Peindre(p, formes, taille);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void GenererIconeApplication(TSortie& sortie) {
    const std::vector<TForme> formes = FormesIcone();
    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        sortie.Icone(QStringLiteral("alvane-%1").arg(taille),
                     taille <= 24 ? IconePetite(taille) : IconeGrande(taille, formes));
    sortie.IconeSvg(QStringLiteral("alvane"), Svg(formes));
    sortie.IconeSvg(QStringLiteral("alvane-symbolic"), SvgSymbolique());
}
