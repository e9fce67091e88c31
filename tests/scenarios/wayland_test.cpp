// Sous une session Wayland qui offre aussi X (XWayland), le programme laissé libre de choisir
// sa plate-forme se montre comme une fenêtre X : sa place et ses formes y tiennent.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "scenario.h"

using namespace std::chrono_literals;

TEST_F(Scenario, SousWayland) {
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
        GTEST_SKIP() << "weston ou Xwayland absent";
    TAlvaneX& alvane = Programme();

    // Un compositeur sans écran, avec son serveur X, dans le dossier du scénario.
    const QString execution = alvane.Chemin(QStringLiteral("execution"));
    QDir().mkpath(execution);
    QFile::setPermissions(execution, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString prise = QStringLiteral("wayland-alvane");
    QProcess weston;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execution);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    weston.setProcessEnvironment(env);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
                                            QStringLiteral("--socket=") + prise, QStringLiteral("--width=1280"),
                                            QStringLiteral("--height=1024")});
    ASSERT_TRUE(weston.waitForStarted(10000));
    // Weston dit le numéro de l'écran X qu'il ouvre.
    QString journal, ecranX;
    const QRegularExpression ecoute(QStringLiteral("listening on display (:[0-9]+)"));
    ASSERT_TRUE(Attendre([&] {
        weston.waitForReadyRead(50);
        journal += QString::fromLocal8Bit(weston.readAll());
        const auto m = ecoute.match(journal);
        if (m.hasMatch()) ecranX = m.captured(1);
        return !ecranX.isEmpty();
    }, 15s)) << journal.toStdString();

    // Une session Wayland comme celles des bureaux d'aujourd'hui : Qt y choisirait Wayland.
    alvane.Environnement = {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XDG_SESSION_TYPE=wayland"),
                            QStringLiteral("XDG_RUNTIME_DIR=") + execution,
                            QStringLiteral("WAYLAND_DISPLAY=") + prise, QStringLiteral("DISPLAY=") + ecranX};
    alvane.Lancer();
    // La fenêtre du menu, cherchée dans l'arbre du serveur X de la session (le gestionnaire de
    // fenêtres de weston l'encadre).
    const auto menuX = [&] {
        QProcess xwininfo;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), ecranX);
        xwininfo.setProcessEnvironment(e);
        xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        xwininfo.waitForFinished(5000);
        const QString arbre = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
        return arbre.contains(QRegularExpression(QStringLiteral("\"Alvane\": \\(\"Alvane\" \"Alvane\"\\)\\s+1024x768")));
    };
    EXPECT_TRUE(Attendre(menuX, 40s)) << alvane.Journal().toStdString();
    weston.terminate();
    weston.waitForFinished(5000);
}
