// L'aspect de la fenêtre du plateau : la taille des lettres, le contraste des libellés
// sur le fond, et la capture d'une manche gagnée.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/police.h"
#include "scenario_capture.h"
#include "shell/hasard.h"

namespace {

// Luminance relative d'une couleur sRGB et contraste entre deux luminances.
double Luminance(QRgb c) {
    auto lineaire = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(qRed(c)) + 0.7152 * lineaire(qGreen(c)) + 0.0722 * lineaire(qBlue(c));
}

double Contraste(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Hauteur de l'encre d'un texte rendu (pixels touchés au moins à moitié).
int HauteurEncre(const QFont& police, const QString& texte) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(police);
    p.setPen(Qt::black);
    p.drawText(QPointF(20, 150), texte);
    p.end();
    int haut = image.height(), bas = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128) {
                haut = std::min(haut, y);
                bas = std::max(bas, y);
            }
    return bas - haut + 1;
}

// Contraste d'un libellé contre ce qu'il y a derrière ses lettres, couleurs telles que rendues
// dans l'image de la fenêtre : le cœur des lettres (les pixels de sa couleur, à peine assombris
// par le lissage sur un trait fin ; leur couleur moyenne) face aux pixels voisins qui ne portent
// rien de la lettre (ni cœur ni bord adouci, qui mêle la couleur du texte au noir).
struct TMesureContraste {
    int PixelsTexte = 0;
    int PixelsFond = 0;
    double Ratio = 0;
};

TMesureContraste MesurerContraste(const QImage& fenetre, const QLabel& label) {
    const QColor couleur = label.palette().color(QPalette::WindowText);
    // Là où le texte s'écrit (le halo compris) : une image voisine n'y entre pas.
    const QRect texte =
        label.fontMetrics().boundingRect(label.rect(), static_cast<int>(label.alignment()), label.text());
    const QRect zone = texte.adjusted(-MargeHalo, -MargeHalo, MargeHalo, MargeHalo)
                           .translated(label.pos())
                           .intersected(label.geometry())
                           .intersected(fenetre.rect());
    const int l = zone.width(), h = zone.height();
    const double cr = couleur.red(), cg = couleur.green(), cb = couleur.blue();
    std::vector<char> coeur(static_cast<size_t>(l * h)), lettre(static_cast<size_t>(l * h));
    TMesureContraste m;
    double rouge = 0, vert = 0, bleu = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            const QRgb p = fenetre.pixel(zone.x() + x, zone.y() + y);
            // La part t de la couleur du texte dans ce pixel, et ce qui n'en vient pas.
            const double t = (qRed(p) * cr + qGreen(p) * cg + qBlue(p) * cb) / (cr * cr + cg * cg + cb * cb);
            const double reste = std::abs(qRed(p) - t * cr) + std::abs(qGreen(p) - t * cg) + std::abs(qBlue(p) - t * cb);
            const size_t i = static_cast<size_t>(y * l + x);
            coeur[i] = t > 0.9 && reste < 30;
            lettre[i] = t > 0.2 && reste < 24;
            m.PixelsTexte += coeur[i];
            if (coeur[i]) {
                rouge += qRed(p);
                vert += qGreen(p);
                bleu += qBlue(p);
            }
        }
    if (m.PixelsTexte == 0) return m;
    auto pres = [&](const std::vector<char>& v, int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < l && yy < h && v[static_cast<size_t>(yy * l + xx)]) return true;
            }
        return false;
    };
    double somme = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            if (!pres(coeur, x, y, 3) || pres(lettre, x, y, 1)) continue;
            somme += Luminance(fenetre.pixel(zone.x() + x, zone.y() + y));
            ++m.PixelsFond;
        }
    const QRgb rendue = qRgb(static_cast<int>(std::lround(rouge / m.PixelsTexte)),
                             static_cast<int>(std::lround(vert / m.PixelsTexte)),
                             static_cast<int>(std::lround(bleu / m.PixelsTexte)));
    m.Ratio = Contraste(Luminance(rendue), m.PixelsFond ? somme / m.PixelsFond : 1.0);
    return m;
}

class Aspect : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ChargerPolicePortee());
        ReinitialiserPartie();
        SemerHasard(5);
        SonCoupe = Vrai;
    }
};

} // namespace

// La police portée à la taille convertie a les minuscules de la calligraphie du dessin :
// environ 0,53 de la taille donnée.
TEST_F(Aspect, LesLettresOntLaHauteurDuDessin) {
    for (int taille : {13, 16, 19, 24, 35}) {
        SCOPED_TRACE(taille);
        // Le dessin de la police, sans le gras ajouté (qui épaissit le trait de tous côtés).
        const QFont police = PolicePortee(taille, false);
        EXPECT_EQ(police.family(), FamillePolicePortee());
        EXPECT_EQ(police.pixelSize(), TaillePolice(taille));
        const double voulue = 0.53 * taille;
        // « x » finit en paraphe sous la ligne : la hauteur d'x se lit sur « o » et « u ».
        EXPECT_NEAR(HauteurEncre(police, QStringLiteral("o")), voulue, std::max(1.0, 0.1 * voulue));
        EXPECT_NEAR(HauteurEncre(police, QStringLiteral("u")), voulue, std::max(1.0, 0.1 * voulue));
        EXPECT_NEAR(QFontMetricsF(police).xHeight(), voulue, std::max(1.0, 0.08 * voulue));
    }
}

// Chaque libellé de la fenêtre se lit à 4,5 contre 1 au moins contre ce qu'il y a derrière,
// couleurs rendues, les jaunes à gauche comme les rouges ; les textes des joueurs gardent la
// teinte de leur couleur.
TEST_F(Aspect, LesLibellesSeDetachentDuFond) {
    for (int32_t gauche : {Jaune, Rouge}) {
        SCOPED_TRACE(gauche == Jaune ? "jaunes à gauche" : "rouges à gauche");
        ReinitialiserPartie();
        TFiche f;
        Match.ContreMachine = Vrai;
        Match.ModeSeul = SeulContreOrdinateur;
        Match.Joueurs[Jaune].Device = Match.Joueurs[Rouge].Device = DeviceSouris;
        Match.Joueurs[Jaune].Points = 12;
        Match.Joueurs[Rouge].Points = 7;
        Match.Trait = gauche;
        f.Controleur().NouveauJeu(false);
        f.Controleur().Initialiser(false);
        f.show();
        f.Rafraichir();
        // L'annonce (message en haut), puis les noms, qu'elle recouvre.
        ASSERT_FALSE(f.Etiquette("Label3").isHidden());
        std::vector<std::pair<const char*, TMesureContraste>> mesures;
        QImage image = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        mesures.emplace_back("Label3", MesurerContraste(image, f.Etiquette("Label3")));
        f.Etiquette("Label3").hide();
        image = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const char* nom : {"Label1", "Label2", "Points1", "Points2", "Niveau"})
            mesures.emplace_back(nom, MesurerContraste(image, f.Etiquette(nom)));
        for (const char* nom : {"Label1", "Label2", "Points1", "Points2"}) {
            SCOPED_TRACE(nom);
            const bool jaune = (gauche == Jaune) == (nom[std::strlen(nom) - 1] == '1');
            const QColor attendue = jaune ? QColor(216, 175, 2) : QColor(216, 60, 2);
            const QColor vue = f.Etiquette(nom).palette().color(QPalette::WindowText);
            EXPECT_NEAR(vue.hsvHueF(), attendue.hsvHueF(), 0.5 / 360);
            EXPECT_NEAR(vue.hsvSaturationF(), attendue.hsvSaturationF(), 0.01);
        }
        for (const auto& [nom, m] : mesures) {
            SCOPED_TRACE(nom);
            std::cout << (gauche == Jaune ? "jaunes à gauche " : "rouges à gauche ") << nom << " : "
                      << m.Ratio << " contre 1\n";
            EXPECT_GT(m.PixelsTexte, 20);
            EXPECT_GT(m.PixelsFond, m.PixelsTexte / 2);
            EXPECT_GE(m.Ratio, 4.5);
        }
        f.close();
    }
}

// La manche de la capture : après le coup gagnant le pion posé reste à sa rangée, et les
// pions marqués sont autant que les points gagnés.
TEST_F(Aspect, LaCaptureMontreLeGainTelQuIlEst) {
    PreparerScenarioCapture();
    const int32_t avant = Match.Joueurs[Jaune].Points + Match.Joueurs[Rouge].Points;
    TFiche f;
    f.show();
    std::vector<QString> photos;
    EXPECT_TRUE(JouerScenarioCapture(f, [&](const QString& nom) {
        photos.push_back(nom);
        return true;
    }));
    EXPECT_EQ(photos.size(), 5u);
    ASSERT_TRUE(Match.FinDeManche);
    const int32_t gagnes = Match.Joueurs[Jaune].Points + Match.Joueurs[Rouge].Points - avant;
    int marques = 0;
    for (int n = 1; n <= Match.NumeroPion; ++n) {
        const TMonoSprite& s = f.Pion(n);
        if (s.Tag == 0) continue;
        ++marques;
        SCOPED_TRACE(n);
        // Chaque pion marqué est au repos à sa place : colonne et rangée.
        EXPECT_EQ(s.X, 91 * s.Colonne - 61);
        EXPECT_EQ(s.Y, 691 - 98 * s.Ligne);
        EXPECT_TRUE(s.Visible);
    }
    EXPECT_EQ(marques, 4);
    EXPECT_EQ(marques, gagnes);
    const TMonoSprite& pose = f.Pion(Match.NumeroPion);
    EXPECT_NE(pose.Tag, 0);
    EXPECT_EQ(pose.Y, 691 - 98 * pose.Ligne);
    f.close();
}
