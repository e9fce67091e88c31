// Le paquet Debian du jeu installé pour de bon (apt-get install ./alvane_*.deb), lancé par
// son lanceur de games/, une manche commencée, puis le paquet retiré. Sauté sans root, sans
// paquet construit (build-paquet, voir README), ou quand un alvane est déjà installé.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

#include "scenario.h"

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
                          "/usr/share/icons/hicolor/48x48/apps/alvane.png"})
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
