// Le démarrage : extraction des joueurs fournis, fichier d'aide, instance unique et arrêt
// par signal (avec le vrai programme, copié dans un dossier vide).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "attente.h"
#include "kit/ressources.h"
#include "shell/demarrage_qt.h"

namespace {

// Une archive ZIP faite à la main : des entrées aux noms quelconques.
QByteArray Zip(const std::vector<std::pair<std::string, QByteArray>>& entrees) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("essai.zip"));
    int erreur = 0;
    zip_t* z = zip_open(chemin.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    EXPECT_NE(z, nullptr);
    for (const auto& [nom, octets] : entrees) {
        zip_source_t* s =
            zip_source_buffer(z, octets.constData(), static_cast<zip_uint64_t>(octets.size()), 0);
        zip_file_add(z, nom.c_str(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Chaque fichier sous le dossier, avec sa taille et sa date : ce qu'une seconde instance ne doit pas changer.
QStringList Etat(const QString& dossier) {
    QStringList etat;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        etat << i.filePath() + QLatin1Char(' ') + QString::number(i.size()) + QLatin1Char(' ') +
                    QString::number(i.lastModified().toMSecsSinceEpoch());
    }
    etat.sort();
    return etat;
}

} // namespace

// Les boutons et dialogues de Qt en français : la traduction du système, et la copie
// portée par le programme pour une machine qui ne l'a pas.
TEST(Demarrage, TextesDeQtEnFrancais) {
    QTranslator copie;
    ASSERT_TRUE(copie.load(QStringLiteral(":/QTBASE_FR")));
    EXPECT_EQ(copie.translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    ASSERT_TRUE(InstallerTraductionsQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Enregistrer"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nom de fichier :"));
    EXPECT_EQ(QLocale().language(), QLocale::French);
}

TEST(Demarrage, NomsDEntreesSurs) {
    const std::pair<const char*, bool> cas[] = {
        {"Anne.kvj", true},  {"Zoé.kvj", true},      {"../Anne.kvj", false}, {"sous/Anne.kvj", false},
        {"a\\b.kvj", false}, {"..", false},          {".", false},           {"", false},
        {"a..b.kvj", false}, {"/etc/passwd", false},
    };
    for (const auto& [nom, sur] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(NomEntreeSur(QByteArray(nom)), sur);
    }
}

TEST(Demarrage, ExtractionSauteLesEntreesDangereuses) {
    QTemporaryDir racine;
    const QString cible = racine.filePath(QStringLiteral("prog/Joueurs"));
    const QByteArray zip = Zip({{"Anne.kvj", "anne"},
                                {"../Evade.kvj", "dehors"},
                                {"sous/Cache.kvj", "cache"},
                                {"a\\b.kvj", "oblique"},
                                {"Zoé.kvj", "zoe"}});
    EXPECT_EQ(ExtraireZip(zip, cible), 2);
    QStringList noms = QDir(cible).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    noms.sort();
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Anne.kvj"), QStringLiteral("Zoé.kvj")}));
    EXPECT_FALSE(QFileInfo::exists(racine.filePath(QStringLiteral("prog/Evade.kvj"))));
    QFile anne(cible + QStringLiteral("/Anne.kvj"));
    ASSERT_TRUE(anne.open(QIODevice::ReadOnly));
    EXPECT_EQ(anne.readAll(), QByteArray("anne"));
}

TEST(Demarrage, ExtractionBorneeEnTaille) {
    QTemporaryDir racine;
    const QByteArray gros(600 * 1024, 'x');
    const QByteArray zip = Zip({{"Un.kvj", gros}, {"Deux.kvj", gros}, {"Trois.kvj", "petit"}});
    // Au-delà d'un mébioctet en tout, l'extraction s'arrête sans laisser de fichier tronqué.
    EXPECT_EQ(ExtraireZip(zip, racine.path(), 1024 * 1024), 1);
    EXPECT_TRUE(QFileInfo::exists(racine.filePath(QStringLiteral("Un.kvj"))));
    EXPECT_FALSE(QFileInfo::exists(racine.filePath(QStringLiteral("Deux.kvj"))));
    EXPECT_EQ(ExtraireZip(QByteArray("pas une archive"), racine.path()), -1);
}

TEST(Demarrage, JoueursFournisSeulementDansUnDossierAbsent) {
    QTemporaryDir racine;
    const std::string dossier = racine.path().toStdString() + "/";
    const QByteArray fournis = RessourceBrute(QStringLiteral("JOUEURS"));
    ASSERT_FALSE(fournis.isEmpty());
    InstallerJoueurs(dossier, fournis);
    EXPECT_EQ(QDir(racine.filePath(QStringLiteral("Joueurs"))).entryList({QStringLiteral("*.kvj")}).size(),
              20);

    // Un dossier existant, avec d'autres joueurs : rien n'est extrait ni remplacé.
    QTemporaryDir autre;
    QDir(autre.path()).mkpath(QStringLiteral("Joueurs"));
    QFile mien(autre.filePath(QStringLiteral("Joueurs/Anne.kvj")));
    ASSERT_TRUE(mien.open(QIODevice::WriteOnly));
    mien.write("le mien");
    mien.close();
    InstallerJoueurs(autre.path().toStdString() + "/", fournis);
    EXPECT_EQ(QDir(autre.filePath(QStringLiteral("Joueurs"))).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(mien.open(QIODevice::ReadOnly));
    EXPECT_EQ(mien.readAll(), QByteArray("le mien"));
}

TEST(Demarrage, FichierDAideRemplaceQuandIlDiffere) {
    QTemporaryDir racine;
    const std::string dossier = racine.path().toStdString() + "/";
    const QString chemin = racine.filePath(QStringLiteral("Alvane.chm"));
    const auto contenu = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    };
    const auto poser = [&](const QByteArray& octets) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    };
    InstallerFichierAide(dossier, "aide v2");
    EXPECT_EQ(contenu(), QByteArray("aide v2"));

    // L'aide d'une version passée, abîmée (même taille), tronquée ou vide est remplacée.
    for (const char* present : {"aide v1", "aide v2 et plus", "aide", ""}) {
        SCOPED_TRACE(present);
        poser(present);
        InstallerFichierAide(dossier, "aide v2");
        EXPECT_EQ(contenu(), QByteArray("aide v2"));
    }

    // La même aide n'est pas réécrite : sa date ne bouge pas.
    const auto ancienne = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(chemin.toStdString(), ancienne);
    InstallerFichierAide(dossier, "aide v2");
    EXPECT_EQ(std::filesystem::last_write_time(chemin.toStdString()), ancienne);
    EXPECT_EQ(contenu(), QByteArray("aide v2"));
}

TEST(Demarrage, LaSecondeInstanceAppelleLaPremiereMemeDansUnDossierTemporaireProfond) {
    // Un dossier temporaire au chemin long (sandbox, session de bureau) : un socket nommé par un
    // chemin y dépasserait la longueur permise, et la première instance ne serait jamais appelée.
    QTemporaryDir racine;
    const QString profond = racine.filePath(QString(120, QLatin1Char('t')));
    ASSERT_TRUE(QDir().mkpath(profond));
    const QByteArray ancien = qgetenv("TMPDIR");
    qputenv("TMPDIR", profond.toLocal8Bit());
    const std::string dossier = racine.path().toStdString() + "/";
    {
        TInstanceUnique premiere(dossier);
        ASSERT_TRUE(premiere.Prendre());
        bool appelee = false;
        premiere.OnMontrer = [&] { appelee = true; };
        TInstanceUnique seconde(dossier);
        EXPECT_FALSE(seconde.Prendre());
        EXPECT_TRUE(Attendre([&] { return appelee; }, 5000));
    }
    if (ancien.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", ancien);
}

namespace {

// Un processus à part, sous ce compte, demande à l'instance de se montrer par son nom abstrait.
void DemanderDepuisLeCompte(const QString& nom, uid_t compte) {
    const QByteArray octets = nom.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        if (compte != getuid() && setuid(compte) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::memcpy(adresse.sun_path + 1, octets.constData(), static_cast<size_t>(octets.size()));
        const auto taille = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + octets.size());
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&adresse), taille) != 0) _exit(3);
        const char demande[] = "MONTRER\n";
        _exit(write(fd, demande, sizeof demande - 1) == sizeof demande - 1 ? 0 : 4);
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "compte " << compte;
}

} // namespace

TEST(Demarrage, SeulLeMemeUtilisateurFaitMontrerLInstance) {
    QTemporaryDir racine;
    const std::string dossier = racine.path().toStdString() + "/";
    TInstanceUnique instance(dossier);
    ASSERT_TRUE(instance.Prendre());
    int appels = 0;
    instance.OnMontrer = [&] { ++appels; };
    DemanderDepuisLeCompte(NomServeurInstance(dossier), getuid());
    EXPECT_TRUE(Attendre([&] { return appels == 1; }, 5000));
    // Un autre compte de la machine (nobody) est refusé.
    if (getuid() != 0) GTEST_SKIP() << "changer de compte demande root";
    DemanderDepuisLeCompte(NomServeurInstance(dossier), 65534);
    Attendre([&] { return appels > 1; }, 500);
    EXPECT_EQ(appels, 1);
}

TEST(Demarrage, PremierDemarrageSecondeInstanceEtArretParSignal) {
    QTemporaryDir racine;
    const QString programme = racine.filePath(QStringLiteral("Alvane"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ALVANE_PROGRAMME), programme));
    // Un dossier de travail laissé par une session passée : la première instance le jette.
    QDir(racine.path()).mkpath(QStringLiteral("Temporaire"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QProcess premier;
    premier.setProcessEnvironment(env);
    premier.setWorkingDirectory(racine.path());
    premier.start(programme, {});
    ASSERT_TRUE(premier.waitForStarted(10000));
    // Le menu montré écrit les réglages : le premier démarrage est alors fini.
    ASSERT_TRUE(
        Attendre([&] { return QFileInfo::exists(racine.filePath(QStringLiteral("Alvane.ini"))); }, 60000));

    EXPECT_EQ(QDir(racine.filePath(QStringLiteral("Joueurs"))).entryList({QStringLiteral("*.kvj")}).size(),
              20);
    EXPECT_TRUE(QFileInfo(racine.filePath(QStringLiteral("Parties"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(racine.filePath(QStringLiteral("Temporaire"))));

    // La seconde instance s'en va aussitôt, sans rien changer.
    const QStringList avant = Etat(racine.path());
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(racine.path());
    second.start(programme, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(Etat(racine.path()), avant);
    EXPECT_EQ(premier.state(), QProcess::Running);

    // SIGTERM : la première finit proprement et libère son verrou.
    ::kill(static_cast<pid_t>(premier.processId()), SIGTERM);
    ASSERT_TRUE(premier.waitForFinished(20000));
    EXPECT_EQ(premier.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(premier.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(racine.filePath(QStringLiteral(".Alvane.verrou"))));
}
