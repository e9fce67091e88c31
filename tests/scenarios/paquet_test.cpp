// Le paquet Debian du jeu installé pour de bon (apt-get install ./alvane_*.deb), lancé par
// son lanceur de games/, une manche commencée, relancé sur un écran dense (deux pixels de
// l'écran par pixel logique) où le bord d'un pion est aussi fin qu'à l'échelle 1, puis le
// paquet retiré. Sauté sans root, sans paquet construit (build-paquet, voir README), ou quand
// un alvane est déjà installé.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <unistd.h>

#include "scenario.h"
#include "windows/libelles.h"

using namespace std::chrono_literals;

namespace {

// Le paquet à installer : ALVANE_PAQUET, sinon le plus récent de build-paquet/.
QString CheminPaquet() {
    const QString impose = qEnvironmentVariable("ALVANE_PAQUET");
    if (!impose.isEmpty()) return QFileInfo::exists(impose) ? impose : QString();
    QDir construction(QStringLiteral(ALVANE_IMAGES "/../../../build-paquet"));
    const QFileInfoList paquets =
        construction.entryInfoList({QStringLiteral("alvane_*.deb")}, QDir::Files, QDir::Time);
    return paquets.isEmpty() ? QString() : paquets.front().absoluteFilePath();
}

int Commande(const QString& programme, const QStringList& arguments, QString* sortie = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    if (!p.waitForFinished(120000)) return -1;
    if (sortie) *sortie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool PaquetInstalle() {
    QString etat;
    Commande(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("alvane")},
             &etat);
    return etat.contains(QStringLiteral("install ok installed"));
}

// Retire le paquet en fin de scénario, quoi qu'il arrive.
struct TRetrait {
    bool Actif = false;
    ~TRetrait() {
        if (Actif) Commande(QStringLiteral("apt-get"), {QStringLiteral("remove"), QStringLiteral("-y"), QStringLiteral("alvane")});
    }
};

// --- L'écran dense : le jeu sous QT_SCALE_FACTOR=2, chaque pixel logique de ses fenêtres fait
// 2 × 2 pixels de l'écran ; les places du jeu se comptent en pixels logiques depuis le coin.

constexpr int Echelle = 2;
const TFenetreX FenetreLogique{0, QRect(0, 0, 1024, 768), {}};

QPoint SurEcranDense(const TFenetreX& fenetre, QPoint logique) {
    return fenetre.Cadre.topLeft() + logique * Echelle;
}

// La zone où chercher un libellé, celle de l'échelle 1 agrandie.
QRect ZoneLibelleDense(int ligne, const TFenetreX& fenetre) {
    const QRect zone = ZoneLibelle(ligne, FenetreLogique);
    return QRect(SurEcranDense(fenetre, zone.topLeft()), zone.size() * Echelle);
}

// Le libellé se voit dans la couleur de cette image (1 normale, 2 survolée), quatre fois plus de
// pixels pleins qu'à l'échelle 1.
bool LibelleVuDense(const TEcranX& ecran, const TFenetreX& fenetre, int ligne, int image) {
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    const int minimum = (l.Taille >= 20 ? 25 : 6) * Echelle * Echelle;
    return CompterCouleur(ecran.Capture(), ZoneLibelleDense(ligne, fenetre), l.Couleur[static_cast<size_t>(image - 1)]) >=
           minimum;
}

// Comme une main : la souris va sur le libellé, attend qu'il s'allume, et clique.
bool CliquerLibelleDense(TEcranX& ecran, const TFenetreX& fenetre, int ligne) {
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    QPoint centre;
    const bool vu = Attendre(
        [&] {
            for (const int image : {1, 2})
                if (LibelleVuDense(ecran, fenetre, ligne, image)) {
                    centre = BoiteCouleur(ecran.Capture(), ZoneLibelleDense(ligne, fenetre),
                                          l.Couleur[static_cast<size_t>(image - 1)])
                                 .center();
                    return true;
                }
            return false;
        },
        10s);
    if (!vu) return false;
    ecran.Deplacer(centre + QPoint(0, 80));
    ecran.Deplacer(centre);
    if (!Attendre([&] { return LibelleVuDense(ecran, fenetre, ligne, 2); }, 5s)) return false;
    ecran.Appuyer();
    ecran.Relacher();
    return true;
}

// Le centre d'une case du plateau sur l'écran dense.
QPoint CentreCaseDense(const TFenetreX& plateau, int colonne, int rangee) {
    return SurEcranDense(plateau, CentreCase(FenetreLogique, colonne, rangee));
}

// Un pion jaune se voit au centre de la case (la couleur moyenne, comme CouleurCase).
bool PionJaune(const QImage& capture, QPoint centre, int rayon) {
    int r = 0, v = 0, b = 0, n = 0;
    for (int dy = -rayon; dy <= rayon; ++dy)
        for (int dx = -rayon; dx <= rayon; ++dx) {
            const QRgb p = capture.pixel(centre + QPoint(dx, dy));
            r += qRed(p), v += qGreen(p), b += qBlue(p), ++n;
        }
    return r / n > 160 && v / n > 130 && b / n < 90;
}

// Ce qu'on mesure du bord d'un pion posé dans son trou : l'anneau de 30 à 40 pixels logiques
// autour du centre de la case, où le pion rencontre la lèvre du trou de la façade.
struct TBordPion {
    // Part des carrés de 2 × 2 pixels (un pixel logique) d'une seule couleur : un dessin
    // agrandi pixel par pixel n'a que de tels carrés, en escalier.
    double CarresUnis = 0;
    // Écart moyen (somme des trois canaux) entre chaque carré moyenné et le pixel de l'échelle 1.
    double EcartAvecEchelle1 = 0;
    // Le saut de luminosité au bord (SautDuBord).
    double Saut = 0;
};

// Part des carrés de 2 × 2 pixels d'une seule couleur dans la zone de l'écran (coin pair).
double PartCarresUnis(const QImage& capture, const QRect& zone) {
    int carres = 0, unis = 0;
    for (int y = zone.top(); y + 1 <= zone.bottom(); y += 2)
        for (int x = zone.left(); x + 1 <= zone.right(); x += 2) {
            const QRgb a = capture.pixel(x, y);
            ++carres;
            unis += a == capture.pixel(x + 1, y) && a == capture.pixel(x, y + 1) &&
                    a == capture.pixel(x + 1, y + 1);
        }
    return carres ? double(unis) / carres : 1;
}

bool DansAnneau(QPoint d, int echelle) {
    const double r = std::hypot(d.x() + 0.5, d.y() + 0.5) / echelle;
    return r >= 30 && r <= 40;
}

int Luminosite(QRgb p) {
    return (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100;
}

// Le long de rayons partis du centre, de 30 à 40 pixels logiques, le plus grand saut de
// luminosité entre deux pixels voisins de l'écran, en moyenne sur les rayons : un bord net
// saute d'un pixel à l'autre, un agrandissement lissé étale le même saut sur deux.
double SautDuBord(const QImage& capture, QPoint centre, int echelle) {
    double somme = 0;
    int rayons = 0;
    for (int degres = 0; degres < 360; degres += 3, ++rayons) {
        const double a = degres * M_PI / 180;
        int plusGrand = 0;
        QPoint precedent = centre + QPoint(qRound(30 * echelle * std::cos(a)), qRound(30 * echelle * std::sin(a)));
        for (int t = 30 * echelle + 1; t <= 40 * echelle; ++t) {
            const QPoint p = centre + QPoint(qRound(t * std::cos(a)), qRound(t * std::sin(a)));
            plusGrand = std::max(plusGrand, std::abs(Luminosite(capture.pixel(p)) - Luminosite(capture.pixel(precedent))));
            precedent = p;
        }
        somme += plusGrand;
    }
    return somme / rayons;
}

TBordPion MesurerBord(const QImage& dense, QPoint centreDense, const QImage& simple, QPoint centreSimple) {
    TBordPion bord;
    int carres = 0, unis = 0;
    double ecart = 0;
    for (int dy = -40; dy < 40; ++dy)
        for (int dx = -40; dx < 40; ++dx) {
            if (!DansAnneau({dx, dy}, 1)) continue;
            const QPoint coin = centreDense + QPoint(dx, dy) * Echelle;
            const QRgb a = dense.pixel(coin), b = dense.pixel(coin + QPoint(1, 0)), c = dense.pixel(coin + QPoint(0, 1)),
                       d = dense.pixel(coin + QPoint(1, 1));
            ++carres;
            unis += a == b && a == c && a == d;
            const QRgb s = simple.pixel(centreSimple + QPoint(dx, dy));
            ecart += std::abs((qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4.0 - qRed(s)) +
                     std::abs((qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)) / 4.0 - qGreen(s)) +
                     std::abs((qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)) / 4.0 - qBlue(s));
        }
    bord.CarresUnis = double(unis) / carres;
    bord.EcartAvecEchelle1 = ecart / carres;
    bord.Saut = SautDuBord(dense, centreDense, Echelle);
    return bord;
}

// Une région de l'écran qui ne bouge plus : deux captures à 300 ms d'écart la montrent pareille.
QImage CaptureStable(const TEcranX& ecran, const QRect& region) {
    QImage avant = ecran.Capture();
    for (int essai = 0; essai < 40; ++essai) {
        Pause(300ms);
        const QImage apres = ecran.Capture();
        if (apres.copy(region) == avant.copy(region)) return apres;
        avant = apres;
    }
    return avant;
}

} // namespace

TEST_F(Scenario, PaquetInstalle) {
    if (::geteuid() != 0) GTEST_SKIP() << "installer un paquet demande root";
    const QString paquet = CheminPaquet();
    if (paquet.isEmpty()) GTEST_SKIP() << "pas de paquet alvane_*.deb construit (cpack -G DEB dans build-paquet)";
    if (PaquetInstalle()) GTEST_SKIP() << "un paquet alvane est déjà installé : on n'y touche pas";

    TRetrait retrait;
    QString journal;
    retrait.Actif = true;
    ASSERT_EQ(Commande(QStringLiteral("apt-get"),
                       {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("--no-install-recommends"), paquet},
                       &journal),
              0)
        << journal.toStdString();
    for (const char* f : {"/usr/games/alvane", "/usr/lib/alvane/Alvane", "/usr/lib/alvane/Alvane.installation",
                          "/usr/share/applications/fr.brenmar.alvane.desktop",
                          "/usr/share/metainfo/fr.brenmar.alvane.metainfo.xml",
                          "/usr/share/icons/hicolor/48x48/apps/alvane.png",
                          "/usr/share/icons/hicolor/scalable/apps/alvane.svg", "/usr/share/man/man6/alvane.6.gz",
                          "/usr/share/doc/alvane/copyright", "/usr/share/doc/alvane/changelog.gz"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromLatin1(f))) << f;

    // Le programme du scénario est le lanceur installé ; le jeu écrit chez l'utilisateur.
    TAlvaneX& alvane = Programme();
    QFile::remove(alvane.Chemin(QStringLiteral("Alvane")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/games/alvane"), alvane.Chemin(QStringLiteral("Alvane"))));
    const QString maison = alvane.Chemin(QStringLiteral("maison"));
    QDir().mkpath(maison);
    alvane.Environnement << QStringLiteral("HOME=") + maison << QStringLiteral("XDG_DATA_HOME=");
    const QString donnees = maison + QStringLiteral("/.local/share/Alvane/");

    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(QDir(donnees + QStringLiteral("Joueurs")).entryList({QStringLiteral("*.kvj")}).size(), 20);

    // Un pion joué contre l'ordinateur.
    const TFenetreX plateau = LancerContreOrdinateur(menu);
    ASSERT_FALSE(HasFailure());
    // Le plateau peut arriver avant d'écouter la souris : le clic est redonné tant que rien ne tombe.
    const int avant = CompterPions(GrilleStable(plateau));
    bool tombe = false;
    for (int essai = 0; essai < 5 && !tombe; ++essai) {
        CliquerColonne(plateau, 4);
        tombe = Attendre([&] { return CompterPions(LireGrille(Ecran().Capture(), plateau)) > avant; }, 3s);
    }
    VERIFIER(tombe);

    // Un pion jaune (la personne) dans la colonne 4, au repos : son bord à l'échelle 1. Le pion
    // vu tomber plus haut peut être celui de l'ordinateur, qui a commencé : le clic est redonné.
    const auto jauneEnColonne4 = [](const TGrille& g) {
        for (int r = 6; r >= 1; --r)
            if (g[3][static_cast<size_t>(r - 1)] == 1) return r;
        return 0;
    };
    bool jaune = false;
    for (int essai = 0; essai < 5 && !jaune; ++essai) {
        jaune = Attendre([&] { return jauneEnColonne4(LireGrille(Ecran().Capture(), plateau)) > 0; }, 3s);
        if (!jaune) CliquerColonne(plateau, 4);
    }
    VERIFIER(jaune);
    // Vu, il pouvait encore tomber : sa place se lit sur le plateau au repos.
    const QImage simple = CaptureStable(Ecran(), plateau.Cadre).copy(plateau.Cadre);
    const TFenetreX plateauSimple{0, QRect(QPoint(0, 0), plateau.Cadre.size()), {}};
    const int rangeeSimple = jauneEnColonne4(LireGrille(simple, plateauSimple));
    VERIFIER(rangeeSimple > 0);
    const QPoint centreSimple = CentreCase(plateauSimple, 4, rangeeSimple);

    // Le même jeu sur un écran dense : le premier s'en va (une seule instance), le second vient
    // sur un écran assez grand pour ses fenêtres de 2048 × 1536.
    ASSERT_EQ(::kill(alvane.Premier(), SIGTERM), 0);
    EXPECT_EQ(alvane.AttendreFin(alvane.Premier()), 0);
    FAutresEcrans.push_back(std::make_unique<TEcranX>(2400, 1800));
    TEcranX& ecranDense = *FAutresEcrans.back();
    ASSERT_TRUE(ecranDense.Pret());
    TAlvaneX& dense = Programme(QStringLiteral("dense"), ecranDense);
    QFile::remove(dense.Chemin(QStringLiteral("Alvane")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/games/alvane"), dense.Chemin(QStringLiteral("Alvane"))));
    dense.Environnement << QStringLiteral("HOME=") + maison << QStringLiteral("XDG_DATA_HOME=")
                        << QStringLiteral("QT_SCALE_FACTOR=2");
    dense.Lancer();
    const auto menuDense = ecranDense.AttendreFenetre(
        [](const TFenetreX& f) { return f.Cadre.size() == QSize(1024, 768) * Echelle; }, 60s);
    ASSERT_TRUE(menuDense.has_value()) << dense.Sauver(QStringLiteral("sans-menu-dense")).toStdString();
    // Le menu est prêt quand son titre « Alvane » (ligne 40) se voit.
    VERIFIER(Attendre([&] { return LibelleVuDense(ecranDense, *menuDense, 40, 1); }, 30s));
    // Le cuir du fond, en haut à gauche, est dessiné fin : agrandi pixel par pixel, tous ses carrés
    // de 2 × 2 pixels seraient unis (le fond fin en a environ un tiers).
    const double cuirUni = PartCarresUnis(
        ecranDense.Capture(), QRect(SurEcranDense(*menuDense, {40, 40}), QSize(200, 180) * Echelle));
    EXPECT_LT(cuirUni, 0.8) << "fond du menu agrandi en escalier";
    VERIFIER(CliquerLibelleDense(ecranDense, *menuDense, Ligne::NouvellePartie));
    // « Contre l'ordinateur » prend la place de « Nouvelle partie » : l'accueil doit être parti.
    VERIFIER(Attendre([&] { return !LibelleVuDense(ecranDense, *menuDense, 40, 1); }, 10s));
    for (const int ligne : {Ligne::ContreOrdinateur, Ligne::Facile, Ligne::JouerOrdinateur})
        VERIFIER(CliquerLibelleDense(ecranDense, *menuDense, ligne));
    std::optional<TFenetreX> plateauDense;
    const bool bleu = Attendre(
        [&] {
            plateauDense = ecranDense.AttendreFenetre(
                [&](const TFenetreX& f) { return f.Cadre.size() == QSize(1024, 768) * Echelle && f.Id != menuDense->Id; },
                0ms);
            if (!plateauDense) return false;
            const QImage capture = ecranDense.Capture();
            const auto bleuEn = [&](QPoint p) {
                const QRgb c = capture.pixel(SurEcranDense(*plateauDense, p));
                return qBlue(c) > 150 && qRed(c) < 110;
            };
            return bleuEn({650, 250}) && bleuEn({558, 640});
        },
        30s);
    VERIFIER(bleu);
    // Un pion jaune dans la colonne 4 (le clic redonné tant que rien ne tombe, comme plus haut).
    const auto jauneEnColonne4Dense = [&](const QImage& capture) {
        for (int r = 6; r >= 1; --r)
            if (PionJaune(capture, CentreCaseDense(*plateauDense, 4, r), 8)) return r;
        return 0;
    };
    int rangeeDense = 0;
    for (int essai = 0; essai < 5 && rangeeDense == 0; ++essai) {
        // Au-dessus des cases, à la hauteur du pion qui attend, comme CliquerColonne.
        const QPoint colonne = SurEcranDense(*plateauDense, QPoint(172 + 91 * 4 - 61 + 38, 60 + 200));
        ecranDense.Deplacer(colonne + QPoint(40, 0));
        ecranDense.Deplacer(colonne);
        ecranDense.Appuyer();
        ecranDense.Relacher();
        Attendre([&] { return (rangeeDense = jauneEnColonne4Dense(ecranDense.Capture())) > 0; }, 3s);
    }
    VERIFIER(rangeeDense > 0);
    const QImage capture = CaptureStable(ecranDense, plateauDense->Cadre);
    rangeeDense = jauneEnColonne4Dense(capture);
    VERIFIER(rangeeDense > 0);
    const QPoint centreDense = CentreCaseDense(*plateauDense, 4, rangeeDense);

    // Le bord du pion, fin : presque aucun carré uni (agrandi pixel par pixel, ils le seraient
    // tous), le même dessin que l'échelle 1 une fois moyenné, et un saut aussi franc qu'à
    // l'échelle 1 (un agrandissement lissé l'étalerait sur deux pixels).
    const TBordPion bord = MesurerBord(capture, centreDense, simple, centreSimple);
    const double sautSimple = SautDuBord(simple, centreSimple, 1);
    EXPECT_LT(bord.CarresUnis, 0.5) << "pixels du bord agrandis en escalier";
    EXPECT_LT(bord.EcartAvecEchelle1, 36.0) << "pas le même pion qu'à l'échelle 1";
    EXPECT_GE(bord.Saut, 0.75 * sautSimple) << "bord flou : " << bord.Saut << " contre " << sautSimple;
    if (HasFailure()) dense.Sauver(QStringLiteral("echec-pion-dense"));
    ASSERT_EQ(::kill(dense.Premier(), SIGTERM), 0);
    EXPECT_EQ(dense.AttendreFin(dense.Premier()), 0);

    // Le paquet retiré ne laisse rien dans /usr/lib/alvane ; les fichiers du joueur restent chez lui.
    retrait.Actif = false;
    ASSERT_EQ(Commande(QStringLiteral("apt-get"), {QStringLiteral("remove"), QStringLiteral("-y"), QStringLiteral("alvane")},
                       &journal),
              0)
        << journal.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/usr/lib/alvane")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/usr/games/alvane")));
    EXPECT_TRUE(QFileInfo::exists(donnees + QStringLiteral("Alvane.chm")));
}
