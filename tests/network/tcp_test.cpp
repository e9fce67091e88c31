// Le canal TCP sur 127.0.0.1 : lignes coupées n'importe où, un seul pair, "BYE" au départ.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "joueur_outil.h"
#include "network/canal_tcp_qt.h"

namespace {

struct TTemoin {
    explicit TTemoin(TCanal& canal) {
        canal.OnConnecte = [this](TCanal&) { ++Connexions; };
        canal.OnDeconnecte = [this](TCanal&) { ++Deconnexions; };
        canal.OnErreur = [this](TCanal&, const std::string& t) { Erreurs.push_back(t); };
        canal.OnMessage = [this](TCanal&, const std::string& c, const std::vector<std::string>& a) {
            std::string m = c;
            for (const auto& x : a)
                m += "|" + x;
            Messages.push_back(m);
        };
    }
    int Connexions = 0, Deconnexions = 0;
    std::vector<std::string> Erreurs, Messages;
};

TEST(CanalTCP, LignesEntieresQuelQueSoitLeDecoupage) {
    auto serveur = TCanalTCP::CreerServeur(0);
    TTemoin cote(*serveur);
    QTcpSocket brut;
    brut.connectToHost("127.0.0.1", static_cast<quint16>(serveur->PortEcoute()));
    ASSERT_TRUE(AttendreQue([&] { return cote.Connexions == 1; }, 5000));
    // Deux messages d'un coup, puis un message en trois morceaux avec CR LF.
    brut.write("JOUE\t4\nmessage\ta%09b\n");
    brut.flush();
    ASSERT_TRUE(AttendreQue([&] { return cote.Messages.size() == 2; }, 5000));
    for (const char* morceau : {"MESS", "AGE\tun%25", "\r\n"}) {
        brut.write(morceau);
        brut.flush();
        AttendreQue([] { return false; }, 30);
    }
    // Une ligne sans fin de 70 000 octets, puis une ligne correcte.
    brut.write(QByteArray(70000, 'x'));
    brut.write("\nJOUE\t5\n");
    brut.flush();
    ASSERT_TRUE(AttendreQue([&] { return cote.Messages.size() >= 4; }, 5000));
    EXPECT_EQ(cote.Messages[0], "JOUE|4");
    EXPECT_EQ(cote.Messages[1], "MESSAGE|a\tb");
    EXPECT_EQ(cote.Messages[2], "MESSAGE|un%");
    EXPECT_EQ(cote.Messages.back(), "JOUE|5");
    // Le pair part : une déconnexion, une seule.
    brut.disconnectFromHost();
    ASSERT_TRUE(AttendreQue([&] { return cote.Deconnexions == 1; }, 5000));
    AttendreQue([] { return false; }, 50);
    EXPECT_EQ(cote.Deconnexions, 1);
}

TEST(CanalTCP, UnSeulPairEtByeALaFermeture) {
    auto serveur = TCanalTCP::CreerServeur(0);
    const int port = serveur->PortEcoute();
    TTemoin cote(*serveur);
    auto premier = TCanalTCP::CreerClient("127.0.0.1", port);
    TTemoin a(*premier);
    ASSERT_TRUE(AttendreQue([&] { return a.Connexions == 1 && cote.Connexions == 1; }, 5000));
    auto second = TCanalTCP::CreerClient("127.0.0.1", port);
    TTemoin b(*second);
    ASSERT_TRUE(AttendreQue([&] { return b.Deconnexions + static_cast<int>(b.Erreurs.size()) >= 1; }, 5000));
    EXPECT_EQ(cote.Connexions, 1);
    // Le premier n'a rien vu et parle toujours.
    premier->Envoyer("MESSAGE", {"toujours là"});
    ASSERT_TRUE(AttendreQue([&] { return cote.Messages.size() == 1; }, 5000));
    EXPECT_EQ(cote.Messages[0], "MESSAGE|toujours là");
    EXPECT_EQ(a.Deconnexions, 0);
    // Fermer envoie "BYE" au pair ; le côté qui ferme ne reçoit plus aucun événement.
    serveur->Fermer();
    serveur->Envoyer("JOUE", {"1"});
    ASSERT_TRUE(AttendreQue([&] { return !a.Messages.empty() && a.Deconnexions == 1; }, 5000));
    EXPECT_EQ(a.Messages, std::vector<std::string>{"BYE"});
    EXPECT_EQ(cote.Deconnexions, 0);
}

TEST(CanalTCP, EchecsDOuvertureEtDeContact) {
    auto serveur = TCanalTCP::CreerServeur(0);
    const int port = serveur->PortEcoute();
    EXPECT_THROW(TCanalTCP::CreerServeur(port), std::exception);
    EXPECT_THROW(TCanalTCP::CreerClient("", port), std::exception);
    serveur.reset();
    AttendreQue([] { return false; }, 20);
    // Plus personne n'écoute : la connexion est refusée.
    auto client = TCanalTCP::CreerClient("127.0.0.1", port);
    TTemoin t(*client);
    ASSERT_TRUE(AttendreQue([&] { return !t.Erreurs.empty(); }, 5000));
    EXPECT_EQ(t.Erreurs, std::vector<std::string>{TexteContactImpossible});
    EXPECT_EQ(t.Connexions + t.Deconnexions, 0);
}

} // namespace
