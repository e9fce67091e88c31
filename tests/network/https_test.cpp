// Le client du relais vérifie toujours le certificat HTTPS : un serveur au certificat
// auto-signé (ici « openssl s_server » sur 127.0.0.1) ne donne aucune réponse.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "joueur_outil.h"
#include "network/canal_internet_qt.h"

namespace {

TEST(RelaisHttps, CertificatNonReconnuEstUneRequeteRatee) {
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty()) GTEST_SKIP() << "openssl absent";
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString cle = dossier.filePath("cle.pem"), certificat = dossier.filePath("certificat.pem");
    ASSERT_EQ(QProcess::execute(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                          "-nodes", "-keyout", cle, "-out", certificat, "-subj", "/CN=127.0.0.1",
                                          "-days", "1"}),
              0);
    QTcpServer libre;
    libre.listen(QHostAddress::LocalHost, 0);
    const int port = libre.serverPort();
    libre.close();
    QProcess serveur;
    serveur.setProcessChannelMode(QProcess::MergedChannels);
    serveur.start(openssl, {"s_server", "-accept", QString("127.0.0.1:%1").arg(port), "-cert", certificat, "-key", cle,
                            "-www", "-quiet"});
    ASSERT_TRUE(serveur.waitForStarted(5000));
    ASSERT_TRUE(AttendreQue(
        [&] {
            QTcpSocket essai;
            essai.connectToHost("127.0.0.1", static_cast<quint16>(port));
            return essai.waitForConnected(100);
        },
        5000));
    const TReponseHttp reponse =
        PosterCurl("https://127.0.0.1:" + std::to_string(port) + "/", "action=version", [] { return false; }, 5000);
    EXPECT_EQ(reponse.Statut, 0);
    EXPECT_FALSE(AnalyserReponse(reponse).Reussi);
    serveur.kill();
    serveur.waitForFinished(3000);
}

} // namespace
