// alvane-outils planche FICHIER.png : toutes les images portées par le programme sur
// une seule planche, chacune avec son nom et sa taille, pour juger le dessin d'un coup d'œil.
// Les images sont montrées telles qu'elles sont portées (couleurs clés comprises),
// sur un damier quand elles ont un canal alpha, les icônes au double de leur taille ;
// les autres ressources sont listées en bas.
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <iostream>

#include "commandes.h"
#include "hors_ecran.h"
#include "kit/police.h"
#include "kit/ressources.h"

namespace {

const int LargeurPlanche = 1800, Marge = 16, Ecart = 14, HauteurLegende = 20;

void Damier(QPainter& p, const QRect& zone) {
    p.save();
    p.setClipRect(zone);
    for (int y = zone.top(); y < zone.bottom(); y += 8)
        for (int x = zone.left(); x < zone.right(); x += 8)
            p.fillRect(QRect(x, y, 8, 8), ((x - zone.left()) / 8 + (y - zone.top()) / 8) % 2 ? QColor(90, 90, 90) : QColor(120, 120, 120));
    p.restore();
}

struct TVignette {
    QString Nom;
    QImage Image;
    QSize Taille; // taille dessinée (réduite pour les bandes trop larges)
};

int Planche(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::cerr << "Usage : alvane-outils planche FICHIER.png\n";
        return 2;
    }
    // Le texte a besoin d'une application graphique ; sans écran, la plate-forme hors écran.
    TApplicationOutil application;
    const QString famille = ChargerPolicePortee() ? FamillePolicePortee() : QStringLiteral("Sans");

    std::vector<TVignette> vignettes;
    QStringList autres;
    QStringList noms = QDir(":/").entryList(QDir::Files, QDir::Name);
    for (const QString& nom : noms) {
        QImage image = ImageRessource(nom);
        if (image.isNull()) {
            autres << QString("%1 (%2 octets)").arg(nom).arg(RessourceBrute(nom).size());
            continue;
        }
        QSize taille = image.size();
        // Les petites icônes sont montrées au double pour qu'on en voie le détail.
        if (taille.width() <= 48 && taille.height() <= 48) taille *= 2;
        if (taille.width() > LargeurPlanche - 2 * Marge) taille.scale(LargeurPlanche - 2 * Marge, taille.height(), Qt::KeepAspectRatio);
        vignettes.push_back({nom, image, taille});
    }

    // Placement en lignes : chaque ligne est aussi haute que sa plus haute image.
    struct TPlace {
        QPoint Coin;
        int Largeur;
    };
    std::vector<TPlace> places;
    int x = Marge, y = Marge + 50, hauteurLigne = 0;
    QFont legende("Sans");
    legende.setPixelSize(12);
    QFontMetrics mesures(legende);
    for (const TVignette& v : vignettes) {
        QString texte = QString("%1  %2 × %3").arg(v.Nom).arg(v.Image.width()).arg(v.Image.height());
        int largeur = std::max(v.Taille.width(), mesures.horizontalAdvance(texte));
        if (x + largeur > LargeurPlanche - Marge && x > Marge) {
            x = Marge;
            y += hauteurLigne + HauteurLegende + Ecart;
            hauteurLigne = 0;
        }
        places.push_back({QPoint(x, y), largeur});
        x += largeur + Ecart;
        hauteurLigne = std::max(hauteurLigne, v.Taille.height());
    }
    int hauteur = y + hauteurLigne + HauteurLegende + Ecart + 30 + 18 * ((autres.size() + 3) / 4) + Marge;

    QImage planche(LargeurPlanche, hauteur, QImage::Format_RGB32);
    planche.fill(QColor(44, 44, 48));
    QPainter p(&planche);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont titre(famille);
    titre.setPixelSize(34);
    titre.setBold(true);
    p.setFont(titre);
    p.setPen(QColor(255, 255, 170));
    p.drawText(QRect(Marge, 6, LargeurPlanche - 2 * Marge, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Alvane — les images du programme (%1)").arg(vignettes.size()));
    p.setFont(legende);
    for (size_t i = 0; i < vignettes.size(); ++i) {
        const TVignette& v = vignettes[i];
        QRect zone(places[i].Coin, v.Taille);
        if (v.Image.hasAlphaChannel()) Damier(p, zone);
        p.drawImage(zone, v.Image);
        p.setPen(QColor(220, 220, 220));
        p.drawText(QPoint(zone.left(), zone.bottom() + 15),
                   QString("%1  %2 × %3").arg(v.Nom).arg(v.Image.width()).arg(v.Image.height()));
    }
    int yAutres = hauteur - Marge - 18 * ((autres.size() + 3) / 4);
    p.setPen(QColor(255, 255, 170));
    p.drawText(QPoint(Marge, yAutres - 8), QString::fromUtf8("Autres ressources :"));
    p.setPen(QColor(200, 200, 200));
    for (int i = 0; i < autres.size(); ++i)
        p.drawText(QPoint(Marge + (i % 4) * 440, yAutres + 12 + 18 * (i / 4)), autres[i]);
    p.end();
    if (!planche.save(QString::fromStdString(arguments[0]))) {
        std::cerr << "Impossible d'écrire " << arguments[0] << "\n";
        return 1;
    }
    std::cout << vignettes.size() << " images sur " << arguments[0] << "\n";
    return 0;
}

TEnregistrementCommande enregistrement("planche", "planche FICHIER.png : toutes les images du programme sur une planche",
                                       Planche);

} // namespace
