// Le client du relais vérifie toujours le certificat HTTPS : un serveur au certificat
// auto-signé (sur 127.0.0.1) ne donne aucune réponse. Sans réponse, il dit si aucune liaison
// n'a pu s'établir avec un serveur trouvé, ce qui fait suggérer « http:// ».
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "joueur_outil.h"
#include "network/canal_internet_qt.h"
#include "relais/serveur_php.h"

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
    // Listening on port 0 makes the system choose a free port, which is closed again so the Python
    // server can bind it.
    QTcpServer libre;
    libre.listen(QHostAddress::LocalHost, 0);
    const int port = libre.serverPort();
    libre.close();
    // Un petit serveur HTTPS qui répondrait "OK" à tout POST, si on lui faisait confiance.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) GTEST_SKIP() << "python3 absent";
    const QString script = QString(
        "import http.server, ssl\n"
        "class H(http.server.BaseHTTPRequestHandler):\n"
        "    def do_POST(self):\n"
        "        self.rfile.read(int(self.headers.get('Content-Length', 0)))\n"
        "        self.send_response(200); self.end_headers(); self.wfile.write(b'OK\\n')\n"
        "    def log_message(self, *a): pass\n"
        "s = http.server.HTTPServer(('127.0.0.1', %1), H)\n"
        "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain('%2', '%3')\n"
        "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
        "s.serve_forever()\n").arg(port).arg(certificat, cle);
    QProcess serveur;
    serveur.setProcessChannelMode(QProcess::MergedChannels);
    serveur.start(python, {"-c", script});
    ASSERT_TRUE(serveur.waitForStarted(5000));
    // The server is polled with TCP connects until it accepts, for up to 5 s, so the requests
    // below do not race its startup.
    ASSERT_TRUE(AttendreQue(
        [&] {
            QTcpSocket essai;
            essai.connectToHost("127.0.0.1", static_cast<quint16>(port));
            return essai.waitForConnected(100);
        },
        5000));
    // Sans vérification, ce serveur répond bien : l'échec ci-dessous vient du certificat.
    const QString curl = QStandardPaths::findExecutable("curl");
    if (!curl.isEmpty()) {
        QProcess temoin;
        // curl -k skips certificate checks; its "OK" shows the server itself works, so the failure
        // below comes from the check alone.
        temoin.start(curl, {"-sk", "-d", "action=version", QString("https://127.0.0.1:%1/").arg(port)});
        ASSERT_TRUE(temoin.waitForFinished(5000));
        EXPECT_EQ(temoin.readAllStandardOutput().toStdString(), "OK\n");
    }
    // The callback always returns false, and the timeout is 5000 ms.
    const TReponseHttp reponse =
        PosterCurl("https://127.0.0.1:" + std::to_string(port) + "/", "action=version", [] { return false; }, 5000);
    // A refused certificate gives status 0, an unsuccessful parsed response and LiaisonRatee set.
    EXPECT_EQ(reponse.Statut, 0);
    EXPECT_FALSE(AnalyserReponse(reponse).Reussi);
    EXPECT_TRUE(reponse.LiaisonRatee);
    serveur.kill();
    serveur.waitForFinished(3000);
}

TEST(RelaisHttps, LiaisonRateeAvecUnServeurTrouveSeulement) {
    TServeurPhp relais(ScriptRelaisSource());
    ASSERT_TRUE(relais.Pret());
    const std::string ferme = "127.0.0.1:" + std::to_string(PortLibre()) + "/";
    const struct {
        const char* Nom;
        std::string Adresse;
        long Statut;
        bool LiaisonRatee;
    } cas[] = {
        {"http sur le relais", relais.Adresse(), 200, false},
        {"https sur le relais, qui ne parle que le HTTP simple", "https" + relais.Adresse().substr(4), 0,
         true},
        {"https sur un port fermé", "https://" + ferme, 0, true},
        {"http sur un port fermé", "http://" + ferme, 0, true},
        {"nom inconnu", "https://relais.invalid/", 0, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TReponseHttp r = PosterCurl(
            c.Adresse, "action=version", [] { return false; }, 5000);
        EXPECT_EQ(r.Statut, c.Statut);
        EXPECT_EQ(r.LiaisonRatee, c.LiaisonRatee);
    }
}

} // namespace
