// Les ressources portées par le programme : chaque nom que le jeu demande existe,
// à la taille attendue, avec ses couleurs transparentes là où il faut et nulle part ailleurs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

#include <zip.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/dessin.h"
#include "kit/ressources.h"
#include "players/archive.h"
#include "players/joueur.h"
#include "shell/parametres.h"

namespace {

// Cle : couleur transparente autour du dessin ; Trou : au milieu (la façade du plateau).
enum class TTransparence { Aucune, Alpha, Cle, Trou };

struct TCasImage {
    const char* Nom;
    int Largeur;
    int Hauteur;
    TTransparence Transparence;
    QRgb Cle; // pour TTransparence::Cle
};

constexpr QRgb Blanc = 0xFFFFFF, Vert = 0x71FF5B, Lime = 0x00FF00, Fuchsia = 0xFF00FF, Turquoise = 0x85FFEC;

const TCasImage Images[] = {
    {"JEUMOTIF", 91, 98, TTransparence::Trou, Blanc},
    {"JEUJAUNE", 76, 76, TTransparence::Cle, Blanc},
    {"JEUROUGE", 76, 76, TTransparence::Cle, Blanc},
    {"JEUJAUNE1", 76, 76, TTransparence::Cle, Blanc},
    {"JEUROUGE1", 76, 76, TTransparence::Cle, Blanc},
    {"JEUJAUNE2", 76, 76, TTransparence::Cle, Blanc},
    {"JEUROUGE2", 76, 76, TTransparence::Cle, Blanc},
    {"JEUGAUCHE", 24, 600, TTransparence::Aucune, 0},
    {"JEUDROITE", 24, 600, TTransparence::Aucune, 0},
    {"JEUHAUT", 632, 11, TTransparence::Aucune, 0},
    {"JEUBAS", 632, 11, TTransparence::Aucune, 0},
    {"JEUPARCHEMIN", 331, 537, TTransparence::Cle, Lime},
    {"TABLEAU", 520, 476, TTransparence::Cle, Vert},
    {"JAUNE", 60, 60, TTransparence::Cle, Vert},
    {"ROUGE", 60, 60, TTransparence::Cle, Vert},
    {"PETITPARCHEMIN", 362, 212, TTransparence::Cle, Blanc},
    {"LIVRET", 480, 340, TTransparence::Cle, Turquoise},
    {"PATIENTER", 900, 100, TTransparence::Cle, Fuchsia},
    {"APERCU", 211, 190, TTransparence::Aucune, 0},
    {"PETITJAUNE", 25, 25, TTransparence::Cle, Vert},
    {"PETITROUGE", 25, 25, TTransparence::Cle, Vert},
    {"LISTEFOND", 160, 136, TTransparence::Aucune, 0},
    {"CORBEILLE", 26, 34, TTransparence::Alpha, 0},
    {"CORBEILLE_SURVOL", 26, 34, TTransparence::Alpha, 0},
    {"SOURIS", 36, 36, TTransparence::Alpha, 0},
    {"SOURIS_SURVOL", 36, 36, TTransparence::Alpha, 0},
    {"CLAVIER", 36, 36, TTransparence::Alpha, 0},
    {"CLAVIER_SURVOL", 36, 36, TTransparence::Alpha, 0},
    {"MANETTE", 36, 36, TTransparence::Alpha, 0},
    {"MANETTE_SURVOL", 36, 36, TTransparence::Alpha, 0},
    {"PIONJAUNE", 22, 22, TTransparence::Alpha, 0},
    {"PIONROUGE", 22, 22, TTransparence::Alpha, 0},
    {"PIONGRIS", 22, 22, TTransparence::Alpha, 0},
    {"FLECHEGAUCHE", 22, 22, TTransparence::Alpha, 0},
    {"FLECHEGAUCHE_SURVOL", 22, 22, TTransparence::Alpha, 0},
    {"FLECHEGAUCHE_ENFONCEE", 22, 22, TTransparence::Alpha, 0},
    {"FLECHEDROITE", 22, 22, TTransparence::Alpha, 0},
    {"FLECHEDROITE_SURVOL", 22, 22, TTransparence::Alpha, 0},
    {"FLECHEDROITE_ENFONCEE", 22, 22, TTransparence::Alpha, 0},
    {"SON_ACTIF", 44, 44, TTransparence::Alpha, 0},
    {"SON_COUPE", 44, 44, TTransparence::Alpha, 0},
    {"SON_ACTIF_SURVOL", 44, 44, TTransparence::Alpha, 0},
    {"SON_COUPE_SURVOL", 44, 44, TTransparence::Alpha, 0},
    {"BOUTON_OK", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_ANNULER", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_OUVRIR", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_QUITTER", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_NOUVEAU", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_SUPPRIMER", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_FLECHEGAUCHE", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_FLECHEDROITE", 20, 20, TTransparence::Alpha, 0},
    {"BOUTON_REVENIR", 20, 20, TTransparence::Alpha, 0},
    {"FLECHE1", 32, 32, TTransparence::Alpha, 0},
    {"FLECHE2", 32, 32, TTransparence::Alpha, 0},
    {"FLECHE3", 32, 32, TTransparence::Alpha, 0},
    {"VISAGES", 20 * 145, 180, TTransparence::Aucune, 0},
};

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

int Alpha(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

} // namespace

TEST(Ressources, ChaqueImageExisteALaTailleEtAvecSaTransparence) {
    for (const TCasImage& cas : Images) {
        SCOPED_TRACE(cas.Nom);
        ASSERT_TRUE(RessourceExiste(cas.Nom));
        QImage image = ImageRessource(cas.Nom);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), cas.Largeur);
        EXPECT_EQ(image.height(), cas.Hauteur);
        const int xs[] = {0, image.width() - 1}, ys[] = {0, image.height() - 1};
        switch (cas.Transparence) {
        case TTransparence::Cle:
            // Une image à clé est opaque : un canal alpha fausserait la copie par couleur.
            EXPECT_FALSE(image.hasAlphaChannel());
            for (int x : xs)
                for (int y : ys) EXPECT_EQ(Rgb(image, x, y), cas.Cle) << x << "," << y;
            EXPECT_NE(Rgb(image, image.width() / 2, image.height() / 2), cas.Cle);
            break;
        case TTransparence::Trou:
            EXPECT_FALSE(image.hasAlphaChannel());
            for (int x : xs)
                for (int y : ys) EXPECT_NE(Rgb(image, x, y), cas.Cle) << x << "," << y;
            EXPECT_EQ(Rgb(image, image.width() / 2, image.height() / 2), cas.Cle);
            break;
        case TTransparence::Alpha:
        {
            // Fond transparent (le coin bas droit l'est pour toutes) et un vrai dessin opaque.
            ASSERT_TRUE(image.hasAlphaChannel());
            EXPECT_EQ(Alpha(image, image.width() - 1, image.height() - 1), 0);
            int opaques = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) opaques += Alpha(image, x, y) > 128;
            EXPECT_GT(opaques, image.width() * image.height() / 10);
            break;
        }
        case TTransparence::Aucune:
            EXPECT_FALSE(image.hasAlphaChannel());
            break;
        }
    }
}

TEST(Ressources, UnNomInconnuNExistePas) {
    EXPECT_FALSE(RessourceExiste("JEUVIOLET"));
    EXPECT_TRUE(ImageRessource("JEUVIOLET").isNull());
    // La recherche se fait en majuscules, quel que soit le nom demandé.
    EXPECT_TRUE(RessourceExiste("jeuMotif"));
}

// Une image décodée d'avance sur un autre fil est celle qu'on décoderait sur place, sous n'importe
// quelle casse du nom ; un nom inconnu préchargé reste une image nulle.
TEST(Ressources, ImagesPrechargeesIdentiques) {
    PrechargerImages({QStringLiteral("fond"), QStringLiteral("JEUMOTIF"), QStringLiteral("JEUVIOLET")});
    for (const char* nom : {"FOND", "jeuMotif"}) {
        SCOPED_TRACE(nom);
        const QImage attendue = QImage::fromData(RessourceBrute(QString::fromLatin1(nom)));
        ASSERT_FALSE(attendue.isNull());
        EXPECT_EQ(ImageRessource(QString::fromLatin1(nom)), attendue);
        EXPECT_EQ(ImageRessource(QString::fromLatin1(nom)), attendue); // gardée pour les suivants
    }
    EXPECT_TRUE(ImageRessource("JEUVIOLET").isNull());
}

// Un pion dont la couleur clé déborde dans le disque aurait des trous en jeu ;
// une clé qui manque autour laisserait un carré autour du pion.
TEST(Ressources, LaCleDesPionsEstExactementAutourDuDisque) {
    struct TCas {
        const char* Nom;
        QRgb Cle;
    } cas[] = {{"JEUJAUNE", Blanc}, {"JEUROUGE", Blanc},   {"JEUJAUNE1", Blanc},  {"JEUROUGE1", Blanc},
               {"JEUJAUNE2", Blanc}, {"JEUROUGE2", Blanc}, {"JAUNE", Vert},       {"ROUGE", Vert},
               {"PETITJAUNE", Vert}, {"PETITROUGE", Vert}};
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QImage image = ImageRessource(c.Nom);
        ASSERT_FALSE(image.isNull());
        double centre = image.width() / 2.0, rayon = image.width() / 2.0;
        int dedansCle = 0, dehorsPion = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                bool cle = Rgb(image, x, y) == c.Cle;
                if (d < rayon - 1.5 && cle) ++dedansCle;
                if (d > rayon + 0.5 && !cle) ++dehorsPion;
            }
        EXPECT_EQ(dedansCle, 0);
        EXPECT_EQ(dehorsPion, 0);
    }
}

TEST(Ressources, LesPionsOntLaCouleurDuJeu) {
    // Moyenne de la face du pion : jaune (216, 175, 2) ou rouge (216, 60, 2), à l'œil près.
    auto moyenne = [](const QImage& image) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        double c = image.width() / 2.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (std::hypot(x + 0.5 - c, y + 0.5 - c) < c * 0.6) {
                    QRgb p = image.pixel(x, y);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                    ++n;
                }
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    for (const char* nom : {"JEUJAUNE", "JAUNE", "PETITJAUNE", "PIONJAUNE"}) {
        SCOPED_TRACE(nom);
        auto m = moyenne(ImageRessource(nom));
        EXPECT_NEAR(m[0], 216, 35);
        EXPECT_NEAR(m[1], 175, 35);
        EXPECT_LT(m[2], 90);
    }
    for (const char* nom : {"JEUROUGE", "ROUGE", "PETITROUGE", "PIONROUGE"}) {
        SCOPED_TRACE(nom);
        auto m = moyenne(ImageRessource(nom));
        EXPECT_NEAR(m[0], 216, 35);
        EXPECT_NEAR(m[1], 60, 35);
        EXPECT_LT(m[2], 90);
    }
}

// Le trou de la façade est là où le pion au repos se pose (9, 10) + 38 : le pion
// se voit au travers et son bord reste caché derrière la façade.
TEST(Ressources, LeTrouDuMotifEstSousLePionAuRepos) {
    QImage motif = ImageRessource("JEUMOTIF");
    ASSERT_FALSE(motif.isNull());
    const double cx = 9 + 38, cy = 10 + 38;
    int trousHorsCercle = 0, facadeDansCercle = 0;
    for (int y = 0; y < motif.height(); ++y)
        for (int x = 0; x < motif.width(); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            bool blanc = Rgb(motif, x, y) == Blanc;
            if (blanc && d > 37) ++trousHorsCercle;
            if (!blanc && d < 32) ++facadeDansCercle;
        }
    EXPECT_EQ(trousHorsCercle, 0);
    EXPECT_EQ(facadeDansCercle, 0);
}

// Les pions du menu et de l'aperçu sont posés par le programme à des places fixes :
// sous chacun, un trou sombre ; entre deux trous, la façade bleue.
TEST(Ressources, LesTrousDuTableauEtDeLApercuSontSousLesPions) {
    struct TCas {
        const char* Nom;
        int TaillePion;
        int (*X)(int colonne);
        int (*Y)(int rangee);
    } cas[] = {
        {"TABLEAU", 60, [](int c) { return 68 * c - 42; }, [](int r) { return 458 - 74 * r; }},
        {"APERCU", 25, [](int c) { return c * 27 - 15; }, [](int r) { return 181 - r * 29; }},
    };
    auto luminance = [](QRgb p) { return (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100; };
    for (const TCas& t : cas) {
        SCOPED_TRACE(t.Nom);
        QImage image = ImageRessource(t.Nom);
        ASSERT_FALSE(image.isNull());
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 6; ++r) {
                SCOPED_TRACE(testing::Message() << "colonne " << c << " rangée " << r);
                int cx = t.X(c) + t.TaillePion / 2, cy = t.Y(r) + t.TaillePion / 2;
                ASSERT_TRUE(image.rect().contains(cx, cy));
                EXPECT_LT(luminance(image.pixel(cx, cy)), 70);
                // À mi-chemin du trou voisin de droite (ou de gauche pour la dernière colonne).
                int voisin = c < 7 ? t.X(c + 1) : t.X(c - 1);
                QRgb facade = image.pixel((t.X(c) + voisin) / 2 + t.TaillePion / 2, cy);
                EXPECT_GT(qBlue(facade), 100);
                EXPECT_GT(qBlue(facade), qRed(facade) + 40);
            }
    }
}

// La tuile du fond se raccorde à elle-même : le saut d'un bord à l'autre n'est pas
// plus fort qu'entre deux colonnes (ou lignes) voisines à l'intérieur.
TEST(Ressources, LeFondSeRaccordeSansCouture) {
    QImage fond = ImageRessource("FOND").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(fond.isNull());
    auto ecart = [&](int x1, int y1, int x2, int y2) {
        QRgb a = fond.pixel(x1, y1), b = fond.pixel(x2, y2);
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    const int l = fond.width(), h = fond.height();
    double bordX = 0, dedansX = 0, bordY = 0, dedansY = 0;
    for (int y = 0; y < h; ++y) {
        bordX += ecart(l - 1, y, 0, y);
        dedansX += ecart(l / 2 - 1, y, l / 2, y);
    }
    for (int x = 0; x < l; ++x) {
        bordY += ecart(x, h - 1, x, 0);
        dedansY += ecart(x, h / 2 - 1, x, h / 2);
    }
    EXPECT_LT(bordX, 1.5 * dedansX + l);
    EXPECT_LT(bordY, 1.5 * dedansY + h);
}

// Les quatre montants du cadre se raccordent sans marche, entre eux et avec le fond de
// la fenêtre qui les entoure (le plateau en (172, 60 + 85) de la fenêtre) : aux jointures,
// l'écart entre deux colonnes (ou lignes) voisines n'est pas plus fort qu'à l'intérieur.
TEST(Ressources, LesMontantsDuCadreSeJoignentSansMarche) {
    const QImage gauche = ImageRessource("JEUGAUCHE"), droite = ImageRessource("JEUDROITE"),
                 haut = ImageRessource("JEUHAUT"), bas = ImageRessource("JEUBAS"), fond = ImageRessource("FOND");
    ASSERT_FALSE(gauche.isNull() || droite.isNull() || haut.isNull() || bas.isNull() || fond.isNull());
    auto ecart = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    auto pixelFond = [&](int x, int y) { return fond.pixel(x % fond.width(), y % fond.height()); };
    struct TJointure {
        const char* Nom;
        int Longueur;
        // Les deux pixels de part et d'autre de la jointure, puis deux voisins de l'intérieur.
        std::function<std::array<QRgb, 4>(int)> Pixels;
    } jointures[] = {
        {"gauche | haut", 11,
         [&](int i) { return std::array{gauche.pixel(23, i), haut.pixel(0, i), haut.pixel(0, i), haut.pixel(1, i)}; }},
        {"haut | droite", 11,
         [&](int i) { return std::array{haut.pixel(631, i), droite.pixel(0, i), haut.pixel(630, i), haut.pixel(631, i)}; }},
        {"gauche | bas", 11,
         [&](int i) { return std::array{gauche.pixel(23, 589 + i), bas.pixel(0, i), bas.pixel(0, i), bas.pixel(1, i)}; }},
        {"bas | droite", 11,
         [&](int i) { return std::array{bas.pixel(631, i), droite.pixel(0, 589 + i), bas.pixel(630, i), bas.pixel(631, i)}; }},
        {"fond | gauche", 600,
         [&](int i) {
             return std::array{pixelFond(171, 145 + i), gauche.pixel(0, i), pixelFond(170, 145 + i), pixelFond(171, 145 + i)};
         }},
        {"droite | fond", 600,
         [&](int i) {
             return std::array{droite.pixel(23, i), pixelFond(852, 145 + i), pixelFond(852, 145 + i), pixelFond(853, 145 + i)};
         }},
        {"fond / haut", 632,
         [&](int i) {
             return std::array{pixelFond(196 + i, 144), haut.pixel(i, 0), pixelFond(196 + i, 143), pixelFond(196 + i, 144)};
         }},
        {"bas / fond", 632,
         [&](int i) {
             return std::array{bas.pixel(i, 10), pixelFond(196 + i, 745), pixelFond(196 + i, 745), pixelFond(196 + i, 746)};
         }},
    };
    for (const TJointure& j : jointures) {
        SCOPED_TRACE(j.Nom);
        double aLaJointure = 0, aCote = 0;
        for (int i = 0; i < j.Longueur; ++i) {
            const auto p = j.Pixels(i);
            aLaJointure += ecart(p[0], p[1]);
            aCote += ecart(p[2], p[3]);
        }
        EXPECT_LE(aLaJointure, 1.5 * aCote + 6.0 * j.Longueur);
    }
}

TEST(Ressources, LAttenteEstUneBandeDeNeufVuesQuiBougent) {
    QImage bande = ImageRessource("PATIENTER");
    ASSERT_EQ(bande.width() % 9, 0);
    int cote = bande.width() / 9;
    EXPECT_LE(cote, 100);
    EXPECT_LE(bande.height(), 100);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Rgb(bande, i * cote, 0), Fuchsia);
        EXPECT_EQ(Rgb(bande, i * cote + cote - 1, bande.height() - 1), Fuchsia);
        QImage vue = bande.copy(i * cote, 0, cote, bande.height());
        QImage suivante = bande.copy(((i + 1) % 9) * cote, 0, cote, bande.height());
        EXPECT_NE(vue, suivante);
    }
}

TEST(Ressources, VingtVisagesDistinctsSansRougePur) {
    QImage bande = ImageRessource("VISAGES").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(bande.width(), 20 * 145);
    // Le rouge pur marque l'extérieur de l'ovale une fois le visage composé :
    // un pixel de ce rouge dans un portrait y ferait un trou.
    int rougePur = 0;
    for (int y = 0; y < bande.height(); ++y)
        for (int x = 0; x < bande.width(); ++x)
            if (Rgb(bande, x, y) == 0xFF0000) ++rougePur;
    EXPECT_EQ(rougePur, 0);
    std::vector<QImage> visages;
    for (int i = 0; i < 20; ++i) visages.push_back(bande.copy(i * 145, 0, 145, 180));
    for (int i = 0; i < 20; ++i)
        for (int j = i + 1; j < 20; ++j) {
            double ecart = 0;
            for (int y = 0; y < 180; y += 2)
                for (int x = 0; x < 145; x += 2) {
                    QRgb a = visages[i].pixel(x, y), b = visages[j].pixel(x, y);
                    ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            EXPECT_GT(ecart / (90.0 * 73), 20) << "visages " << i + 1 << " et " << j + 1 << " trop proches";
        }
}

TEST(Ressources, LeCurseurAnimeALaPointeEnHautAGauche) {
    QImage vues[3];
    for (int i = 0; i < 3; ++i) {
        vues[i] = ImageRessource(QString("FLECHE%1").arg(i + 1));
        ASSERT_FALSE(vues[i].isNull());
        // Point chaud (1, 1) : la pointe de la flèche.
        EXPECT_GT(Alpha(vues[i], 1, 1), 0);
        EXPECT_EQ(Alpha(vues[i], 6, 1), 0);
    }
    EXPECT_NE(vues[0], vues[1]);
    EXPECT_NE(vues[1], vues[2]);
}

// Chaque image a sa version deux fois plus fine : le double exact de sa taille, la même sorte de
// transparence et les mêmes couleurs clés, et le même dessin (ramenée à la taille ordinaire, elle
// s'en écarte peu, hors des bords à clé).
TEST(Ressources, ChaqueImageASaVersionDeuxFoisPlusFine) {
    for (const TCasImage& cas : Images) {
        SCOPED_TRACE(cas.Nom);
        const QString nom = QString::fromLatin1(cas.Nom);
        ASSERT_TRUE(RessourceExiste(nom + "@2X"));
        const QImage ordinaire = ImageRessource(nom).convertToFormat(QImage::Format_ARGB32);
        const QImage fine = ImageRessource(nom + "@2X").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(fine.size(), ordinaire.size() * 2);
        EXPECT_EQ(ImageRessource(nom + "@2X").hasAlphaChannel(), ImageRessource(nom).hasAlphaChannel());
        const bool cle = cas.Transparence == TTransparence::Cle || cas.Transparence == TTransparence::Trou;
        if (cle) {
            const int xs[] = {0, fine.width() - 1}, ys[] = {0, fine.height() - 1};
            for (int x : xs)
                for (int y : ys) EXPECT_EQ(Rgb(fine, x, y) == cas.Cle, Rgb(ordinaire, x / 2, y / 2) == cas.Cle);
            EXPECT_EQ(Rgb(fine, fine.width() / 2, fine.height() / 2) == cas.Cle,
                      Rgb(ordinaire, ordinaire.width() / 2, ordinaire.height() / 2) == cas.Cle);
        }
        // Couleurs pondérées par l'opacité : celle d'un pixel presque transparent ne compte presque pas.
        const auto canaux = [](QRgb p) {
            const double a = qAlpha(p) / 255.0;
            return std::array<double, 4>{qRed(p) * a, qGreen(p) * a, qBlue(p) * a, double(qAlpha(p))};
        };
        double ecart = 0;
        int compares = 0;
        for (int y = 0; y < ordinaire.height(); ++y)
            for (int x = 0; x < ordinaire.width(); ++x) {
                const QRgb o = ordinaire.pixel(x, y);
                if (cle && (o & 0xFFFFFF) == cas.Cle) continue;
                std::array<double, 4> moyenne{};
                bool bord = false;
                for (int k = 0; k < 4; ++k) {
                    const QRgb f = fine.pixel(2 * x + k % 2, 2 * y + k / 2);
                    bord = bord || (cle && (f & 0xFFFFFF) == cas.Cle);
                    for (int c = 0; c < 4; ++c) moyenne[c] += canaux(f)[c] / 4;
                }
                if (bord) continue;
                for (int c = 0; c < 4; ++c) ecart += std::abs(moyenne[c] - canaux(o)[c]);
                ++compares;
            }
        ASSERT_GT(compares, 0);
        // Les traits calés sur les pixels de chaque échelle (les touches du clavier, à 20) s'écartent
        // le plus ; une image décalée ou d'un autre dessin s'en écarte bien davantage.
        EXPECT_LT(ecart / compares, 24.0) << "écart moyen";
    }
}

// Pour un écran dense, la version fine se place comme l'ordinaire : même taille logique, même nom
// de ressource ; à moins de deux pixels de l'écran par pixel logique, l'image ordinaire.
TEST(Ressources, LImageDeLEcranDenseALaTailleLogiqueDeLOrdinaire) {
    const QImage ordinaire = ImageRessource("JEUMOTIF");
    const QImage fine = ImageRessourceEcran("jeuMotif", 2);
    EXPECT_EQ(fine.devicePixelRatio(), 2);
    EXPECT_EQ(fine.size(), QSize(182, 196));
    EXPECT_EQ(fine.deviceIndependentSize(), QSizeF(ordinaire.size()));
    EXPECT_EQ(fine, ImageRessource("JEUMOTIF@2X"));
    EXPECT_EQ(ImageRessourceEcran("JEUMOTIF", 3).devicePixelRatio(), 2);
    for (const qreal rapport : {1.0, 1.5}) {
        SCOPED_TRACE(rapport);
        const QImage image = ImageRessourceEcran("JEUMOTIF", rapport);
        EXPECT_EQ(image.devicePixelRatio(), 1);
        EXPECT_EQ(image, ordinaire);
    }
    EXPECT_TRUE(ImageRessourceEcran("JEUVIOLET", 2).isNull());
    // Le nom suit l'image à travers les conversions de format, et manque aux autres images.
    EXPECT_EQ(NomRessourceImage(ImageRessource("fond").convertToFormat(QImage::Format_ARGB32)), "FOND");
    EXPECT_EQ(NomRessourceImage(fine), "JEUMOTIF");
    EXPECT_TRUE(NomRessourceImage(QImage(4, 4, QImage::Format_RGB32)).isEmpty());
}

TEST(Ressources, LaVersionDEcranDUneImageDejaDecodee) {
    const QImage ordinaire = ImageRessource("LIVRET").convertToFormat(QImage::Format_RGB32);
    const QImage fine = VersionEcran(ordinaire, 2);
    EXPECT_EQ(fine.devicePixelRatio(), 2);
    EXPECT_EQ(fine.format(), QImage::Format_RGB32);
    EXPECT_EQ(fine.deviceIndependentSize(), QSizeF(ordinaire.size()));
    EXPECT_EQ(fine, ImageRessource("LIVRET@2X").convertToFormat(QImage::Format_RGB32));
    // Telle quelle : à l'échelle 1 ou 1,5, découpée ou tournée (le nom suit, pas la taille), ou
    // sans nom de ressource.
    const QImage decoupee = ordinaire.copy(0, 0, 100, 50);
    const QImage tournee = ordinaire.transformed(QTransform().rotate(-90));
    const QImage autre(8, 8, QImage::Format_RGB32);
    const std::pair<const char*, QImage> cas[] = {
        {"ordinaire", ordinaire}, {"découpée", decoupee}, {"tournée", tournee}, {"autre", autre}};
    for (const auto& [nom, image] : cas) {
        SCOPED_TRACE(nom);
        for (const qreal rapport : {1.0, 1.5, 2.0}) {
            if (std::string(nom) == "ordinaire" && rapport == 2.0) continue;
            const QImage version = VersionEcran(image, rapport);
            EXPECT_EQ(version.devicePixelRatio(), 1);
            EXPECT_EQ(version, image);
        }
    }
}

// Sur un écran dense (les tests EcranDense.* se relancent sous QT_SCALE_FACTOR=2, voir
// CMakeLists.txt), le plateau se dessine en deux pixels par pixel logique avec les images fines.
class EcranDense : public ::testing::Test {
protected:
    void SetUp() override {
        if (qApp->devicePixelRatio() < 2) GTEST_SKIP() << "écran ordinaire : voir Ressources.EcranDense";
    }
};

TEST_F(EcranDense, LePionSePoseEnImageFineALaMemePlaceLogique) {
    TDXDraw surface;
    surface.resize(100, 90);
    TPictureCollection images;
    const TPictureCollectionItem& jaune = images.AjouterRessource("Jaune", "JEUJAUNE", true, Qt::white);
    EXPECT_EQ(jaune.Width(), 76); // les places se comptent toujours en pixels logiques
    surface.Surface().Fill(Qt::black);
    jaune.Draw(surface.Surface().Canvas(), 10, 7);
    surface.Surface().Canvas().Release();
    const QImage& tampon = surface.Buffer();
    ASSERT_EQ(surface.Densite(), 2);
    ASSERT_EQ(tampon.size(), QSize(200, 180));
    const QImage fine = ImageRessource("JEUJAUNE@2X").convertToFormat(QImage::Format_RGB32);
    int pion = 0;
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x) {
            const QRgb attendu = (fine.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 0 : fine.pixel(x, y) & 0xFFFFFF;
            ASSERT_EQ(tampon.pixel(20 + x, 14 + y) & 0xFFFFFF, attendu) << x << "," << y;
            pion += attendu != 0;
        }
    EXPECT_GT(pion, 4000);
}

TEST_F(EcranDense, LeFondFinContinueLaMosaique) {
    const QImage fond = ImageRessource("FOND").convertToFormat(QImage::Format_RGB32);
    const QImage fin = ImageRessource("FOND@2X").convertToFormat(QImage::Format_RGB32);
    TDXDraw surface;
    surface.resize(300, 200);
    surface.DefinirFond(&fond, 900, 60);
    surface.Surface().Fill(Qt::black);
    const QImage& tampon = surface.Buffer();
    ASSERT_EQ(tampon.size(), QSize(600, 400));
    // Le pixel fin (x, y) du tampon est celui du fond fin en (2 × 900 + x, 2 × 60 + y), modulo sa taille.
    const auto attendu = [&](int x, int y) { return fin.pixel((1800 + x) % 2048, (120 + y) % 1536); };
    for (const QPoint p : {QPoint(0, 0), QPoint(247, 3), QPoint(248, 3), QPoint(599, 399), QPoint(301, 150)})
        EXPECT_EQ(tampon.pixel(p), attendu(p.x(), p.y())) << p.x() << "," << p.y();
    // Une zone refaite seule reprend le même fond, pixel fin pour pixel fin.
    surface.Surface().Canvas().Peintre().fillRect(QRect(0, 0, 300, 200), Qt::red);
    surface.Surface().Canvas().Release();
    surface.Surface().Fill(Qt::black, QRect(100, 50, 40, 30));
    surface.Surface().Canvas().Release();
    EXPECT_EQ(tampon.pixel(200, 100), attendu(200, 100));
    EXPECT_EQ(tampon.pixel(279, 159), attendu(279, 159));
    EXPECT_EQ(tampon.pixel(280, 160), QColor(Qt::red).rgb());
    EXPECT_EQ(tampon.pixel(199, 99), QColor(Qt::red).rgb());
}

// L'icône du bureau : l'icône vectorielle, rendue par librsvg comme un bureau la rend, est le
// dessin de l'icône de 128 pixels ; l'icône symbolique est une silhouette percée de ses trous.
TEST(Ressources, LIconeVectorielleEstLeDessinDesIconesPng) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString icones = QStringLiteral(ALVANE_ICONES "/");
    const auto rendre = [&](const QString& svg, int taille) {
        const QString png = dossier.filePath(QString("%1-%2.png").arg(QFileInfo(svg).baseName()).arg(taille));
        const int code = QProcess::execute(QStringLiteral(ALVANE_RSVG_CONVERT),
                                           {"-w", QString::number(taille), "-h", QString::number(taille),
                                            icones + svg, "-o", png});
        EXPECT_EQ(code, 0) << svg.toStdString();
        return QImage(png).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage vectorielle = rendre("alvane.svg", 128);
    const QImage png = QImage(icones + "alvane-128.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(vectorielle.isNull());
    ASSERT_EQ(png.size(), QSize(128, 128));
    double ecart = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const QRgb a = vectorielle.pixel(x, y), b = png.pixel(x, y);
            ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                     std::abs(qAlpha(a) - qAlpha(b));
        }
    EXPECT_LT(ecart / (128 * 128), 6.0);

    const QImage symbolique = rendre("alvane-symbolic.svg", 16);
    ASSERT_EQ(symbolique.size(), QSize(16, 16));
    // Le plateau plein entre les trous, les trous du haut vides, un disque au fond de ceux du bas.
    EXPECT_EQ(qAlpha(symbolique.pixel(8, 8)), 255);
    EXPECT_EQ(qAlpha(symbolique.pixel(4, 4)), 0);
    EXPECT_EQ(qAlpha(symbolique.pixel(11, 4)), 0);
    EXPECT_EQ(qAlpha(symbolique.pixel(4, 11)), 255);
    EXPECT_EQ(qAlpha(symbolique.pixel(11, 11)), 255);
    EXPECT_LT(qAlpha(symbolique.pixel(2, 11)), 128); // l'anneau vide autour du disque
}

// Aux petites tailles, l'icône reste un morceau de plateau bleu avec un pion jaune et un rouge.
TEST(Ressources, LIconeSeLitAuxPetitesTailles) {
    for (const int taille : {16, 22, 24, 32}) {
        SCOPED_TRACE(taille);
        const QImage icone = QImage(QString(ALVANE_ICONES "/alvane-%1.png").arg(taille)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icone.size(), QSize(taille, taille));
        int bleus = 0, jaunes = 0, rouges = 0;
        for (int y = 0; y < taille; ++y)
            for (int x = 0; x < taille; ++x) {
                const QColor c = icone.pixelColor(x, y);
                if (c.alpha() < 200) continue;
                const int h = c.hsvHue(), sat = c.hsvSaturation(), v = c.value();
                if (sat < 120 || v < 90) continue;
                if (h >= 200 && h <= 240) ++bleus;
                else if (h >= 40 && h <= 60) ++jaunes;
                else if (h >= 5 && h <= 25) ++rouges;
            }
        // Le bleu domine, et chaque pion garde au moins un carré de 3 × 3 pixels de sa couleur.
        EXPECT_GT(bleus, taille * taille / 4);
        EXPECT_GE(jaunes, 9);
        EXPECT_GE(rouges, 9);
    }
}

namespace {

struct TSon {
    int Format = 0, Canaux = 0, Frequence = 0, Bits = 0;
    std::vector<std::int16_t> Echantillons;
};

std::int32_t Entier32(const QByteArray& b, int i) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<std::uint8_t>(b[i + k]);
    return static_cast<std::int32_t>(v);
}
int Entier16(const QByteArray& b, int i) {
    return static_cast<std::uint8_t>(b[i]) | (static_cast<std::uint8_t>(b[i + 1]) << 8);
}

// Lecture comme le programme : morceaux à partir de l'octet 12, "fmt " et "data".
std::optional<TSon> LireSon(const QByteArray& octets) {
    if (octets.size() < 12 || !octets.startsWith("RIFF") || octets.mid(8, 4) != "WAVE") return std::nullopt;
    TSon son;
    bool format = false, donnees = false;
    int position = 12;
    while (position + 8 <= octets.size()) {
        QByteArray nom = octets.mid(position, 4);
        std::int32_t taille = Entier32(octets, position + 4);
        if (taille < 0 || position + 8 + taille > octets.size()) return std::nullopt;
        if (nom == "fmt " && taille >= 16) {
            son.Format = Entier16(octets, position + 8);
            son.Canaux = Entier16(octets, position + 10);
            son.Frequence = Entier32(octets, position + 12);
            son.Bits = Entier16(octets, position + 22);
            format = true;
        } else if (nom == "data") {
            son.Echantillons.resize(taille / 2);
            std::memcpy(son.Echantillons.data(), octets.constData() + position + 8, son.Echantillons.size() * 2);
            donnees = true;
        }
        position += 8 + taille + (taille & 1);
    }
    if (!format || !donnees) return std::nullopt;
    return son;
}

} // namespace

TEST(Ressources, LesSonsSontDuPcm16BitsSansSaturationNiClic) {
    struct TCas {
        const char* Nom;
        bool Boucle;
    } cas[] = {{"CLIC", false},        {"FERMER", false},      {"OUVRIR", false},      {"JEUARRET", false},
               {"JEUCLIC", false},     {"JEUDESCENTE1", true}, {"JEUDESCENTE2", true}, {"JEUDESCENTE3", true},
               {"JEUGAGNE", false},    {"POUBELLE", false},    {"SELECTION", false},   {"SELECTION2", false},
               {"TOUCHE", false}};
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_TRUE(RessourceExiste(c.Nom));
        auto son = LireSon(RessourceBrute(c.Nom));
        ASSERT_TRUE(son.has_value());
        EXPECT_EQ(son->Format, 1);
        EXPECT_EQ(son->Bits, 16);
        EXPECT_EQ(son->Canaux, 1);
        EXPECT_GE(son->Frequence, 22050);
        const auto& e = son->Echantillons;
        ASSERT_GT(e.size(), 100u);
        // Brefs : au plus trois secondes.
        EXPECT_LE(e.size(), static_cast<size_t>(3 * son->Frequence));
        int crete = 0, sautMax = 0;
        for (size_t i = 0; i < e.size(); ++i) {
            crete = std::max(crete, std::abs(int(e[i])));
            if (i) sautMax = std::max(sautMax, std::abs(int(e[i]) - int(e[i - 1])));
        }
        // Audible à volume normal, jamais saturé.
        EXPECT_GT(crete, 6000);
        EXPECT_LT(crete, 30000);
        if (c.Boucle) {
            // Le retour de la fin au début ne saute pas plus qu'un pas ordinaire du son.
            EXPECT_LE(std::abs(int(e.back()) - int(e.front())), sautMax);
            // Un roulement dure au moins une descente d'une rangée (7 × 7 ms).
            EXPECT_GE(e.size(), static_cast<size_t>(son->Frequence * 0.049));
        } else {
            EXPECT_LT(std::abs(int(e.front())), 300);
            EXPECT_LT(std::abs(int(e.back())), 300);
        }
    }
}

TEST(Ressources, LaPoliceEstCelleDuReglageParDefaut) {
    QByteArray police = RessourceBrute("POLICE");
    ASSERT_FALSE(police.isEmpty());
    int id = QFontDatabase::addApplicationFontFromData(police);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QString::fromStdString(PoliceParDefaut)));
}

namespace {

// Les entrées d'une archive ZIP en mémoire : nom (UTF-8) → octets.
std::map<std::string, std::string> LireZip(const QByteArray& octets) {
    std::map<std::string, std::string> entrees;
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t* source = zip_source_buffer_create(octets.constData(), octets.size(), 0, &erreur);
    if (!source) return entrees;
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &erreur);
    if (!zip) {
        zip_source_free(source);
        return entrees;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, i, 0, &stat) != 0) continue;
        zip_file_t* f = zip_fopen_index(zip, i, 0);
        if (!f) continue;
        std::string contenu(stat.size, '\0');
        zip_fread(f, contenu.data(), stat.size);
        zip_fclose(f);
        entrees[stat.name] = contenu;
    }
    zip_close(zip);
    return entrees;
}

struct TJoueurAttendu {
    const char* Nom;
    bool Feminin;
    int32_t Plafond, NiveauDepart, Concentration, Style, Fantaisie, CE, CA, NbFormation, NbRenforcement;
};

} // namespace

// Les vingt joueurs fournis, relus par le code du jeu avec les valeurs de leur table.
TEST(Ressources, LesJoueursFournisSeRelisentAvecLeurTable) {
    const TJoueurAttendu attendus[] = {
        {"Alex", false, 4, 1, 3, 2, 7, 7, 8, 0, 0},        {"Anne", true, 7, 3, 8, -4, 2, 5, 5, 502, 0},
        {"Bernard", false, 8, 5, 7, 3, 3, 7, 8, 0, 0},     {"Charles", false, 7, 4, 6, 4, 4, 5, 5, 511, 0},
        {"Claire", true, 9, 6, 9, -2, 2, 7, 8, 0, 0},      {"David", false, 5, 2, 5, 5, 6, 7, 8, 0, 0},
        {"Emma", true, 6, 2, 6, 1, 5, 7, 8, 0, 0},         {"Henri", false, 8, 6, 6, -5, 1, 7, 8, 0, 0},
        {"Julie", true, 3, 1, 2, 0, 9, 7, 8, 0, 0},        {"Karim", false, 6, 3, 4, 4, 8, 7, 8, 0, 0},
        {"Laura", true, 7, 4, 7, -1, 4, 7, 8, 0, 0},       {"Marc", false, 9, 7, 8, 2, 2, 7, 8, 0, 0},
        {"Nadia", true, 8, 4, 8, 0, 5, 7, 8, 0, 0},        {"Paul", false, 5, 4, 3, -3, 3, 7, 8, 0, 0},
        {"Rose", true, 6, 5, 5, -4, 2, 7, 8, 0, 0},        {"Simon", false, 10, 5, 7, 5, 3, 7, 8, 0, 0},
        {"Suzanne", true, 10, 6, 9, 0, 1, 5, 5, 3056, 1000}, {"Tom", false, 10, 7, 10, -1, 0, 7, 8, 0, 0},
        {"Victor", false, 7, 5, 9, -3, 2, 7, 8, 0, 0},     {"Zoé", true, 4, 2, 4, 3, 6, 7, 8, 0, 0},
    };
    auto entrees = LireZip(RessourceBrute("JOUEURS"));
    ASSERT_EQ(entrees.size(), 20u);
    namespace fs = std::filesystem;
    // Un dossier propre à ce processus : d'autres constructions peuvent tester en même temps.
    QTemporaryDir temporaire;
    ASSERT_TRUE(temporaire.isValid());
    const fs::path dossier = fs::path(temporaire.path().toStdString()) / "joueur";
    std::vector<double> ids;
    for (const TJoueurAttendu& a : attendus) {
        SCOPED_TRACE(a.Nom);
        auto kvj = entrees.find(std::string(a.Nom) + ".kvj");
        ASSERT_NE(kvj, entrees.end());
        fs::remove_all(dossier);
        fs::create_directories(dossier);
        TBackupFile archive;
        std::istringstream flux(kvj->second);
        ASSERT_TRUE(archive.RestoreFromStream(flux, dossier.string()));
        auto texte = LireFichierEntier((dossier / NomFichierJoueur).string(), TailleJoueurMaximale);
        ASSERT_TRUE(texte.has_value());
        auto entete = LireEnteteJoueur(*texte);
        ASSERT_TRUE(entete.has_value());
        EXPECT_EQ(entete->Nom, a.Nom);
        EXPECT_EQ(entete->CE, a.CE);
        EXPECT_EQ(entete->CA, a.CA);
        EXPECT_EQ(entete->NbFormation, a.NbFormation);
        EXPECT_EQ(entete->NbRenforcement, a.NbRenforcement);
        EXPECT_EQ(entete->NbFormationInitiale, a.NbFormation);
        EXPECT_EQ(entete->NbRenforcementInitial, a.NbRenforcement);
        TCaractere c = entete->Caractere;
        EXPECT_EQ(c.Plafond, a.Plafond);
        EXPECT_EQ(c.NiveauDepart, a.NiveauDepart);
        EXPECT_EQ(c.Concentration, a.Concentration);
        EXPECT_EQ(c.Style, a.Style);
        EXPECT_EQ(c.Fantaisie, a.Fantaisie);
        EXPECT_EQ(c.NbPartiesHumains, 0);
        EXPECT_EQ(c.Feminin, a.Feminin);
        // Créés en 2004 : jours depuis le 30/12/1899, du 1er janvier 2004 au 1er janvier 2005.
        EXPECT_GE(entete->ID, 37987);
        EXPECT_LT(entete->ID, 38353);
        ids.push_back(entete->ID);
        // Seuls les trois joueurs entraînés ont appris des positions.
        TFicheJoueur fiche = LireFicheJoueur((dossier / NomFichierJoueur).string());
        auto etats = LireFichierEntier((dossier / NomFichierEtats).string(), TailleEtatsMaximale);
        ASSERT_TRUE(etats.has_value());
        if (a.NbFormation == 0) {
            EXPECT_EQ(fiche.NbEtats, 0);
            EXPECT_TRUE(etats->empty());
        } else {
            EXPECT_GT(fiche.NbEtats, 1000);
            EXPECT_FALSE(etats->empty());
        }
        // Le visage composé : 145 × 180, rouge pur hors de l'ovale.
        QImage visage((dossier / NomFichierVisage).string().c_str());
        ASSERT_FALSE(visage.isNull());
        EXPECT_EQ(visage.size(), QSize(145, 180));
        EXPECT_EQ(visage.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_NE(visage.pixel(72, 90) & 0xFFFFFF, 0xFF0000u);
    }
    // Les ID sont distincts et suivent l'ordre de la table : la liste triée garde cet ordre.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
