/*
 * Runs the local-network channel on Qt sockets: the server canal adopts the first incoming socket
 * as its only peer, and the client canal adopts its own socket once it is connected. Every socket
 * signal goes through Lire or PairPerdu, which ignore any socket that is not FPair, so stray or
 * rejected sockets never feed TCanal. Fermer sends BYE before TCanal::Fermer marks the channel
 * closed. The destructor then cuts all signals and frees the sockets through deleteLater.
 */
#include "network/canal_tcp_qt.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

#include "network/canal_internet_qt.h"

// Port 0 passes the check and lets the system choose, and the chosen port is readable through
// PortEcoute. An out-of-range port throws without calling listen.
std::unique_ptr<TCanalTCP> TCanalTCP::CreerServeur(int32_t port) {
    std::unique_ptr<TCanalTCP> canal(new TCanalTCP);
    canal->FServeur = std::make_unique<QTcpServer>();
    if (port < 0 || port > 65535 || !canal->FServeur->listen(QHostAddress::Any, static_cast<quint16>(port)))
        throw std::runtime_error("port " + std::to_string(port) + " indisponible");
    TCanalTCP* c = canal.get();
    QObject::connect(canal->FServeur.get(), &QTcpServer::newConnection, canal->FServeur.get(),
                     [c] { c->AccepterPairs(); });
    return canal;
}

std::unique_ptr<TCanalTCP> TCanalTCP::CreerClient(const std::string& hote, int32_t port) {
    if (hote.empty() || port <= 0 || port > 65535) throw std::invalid_argument("adresse incorrecte");
    std::unique_ptr<TCanalTCP> canal(new TCanalTCP);
    canal->FClient = std::make_unique<QTcpSocket>();
    QTcpSocket* s = canal->FClient.get();
    TCanalTCP* c = canal.get();
    QObject::connect(s, &QTcpSocket::connected, s, [c, s] {
        if (c->Ferme()) return;
        c->FPair = s;
        c->ViderTampon();
        c->LeverConnecte();
    });
    QObject::connect(s, &QTcpSocket::readyRead, s, [c, s] { c->Lire(s); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [c, s] { c->PairPerdu(s); });
    // Before the connection, FPair is not this socket, so an error means the contact failed and is
    // reported as TexteContactImpossible. Once connected, the same signal counts as a lost peer.
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [c, s](QAbstractSocket::SocketError) {
        if (c->FPair == s)
            c->PairPerdu(s);
        else if (!c->Ferme() && s->state() != QAbstractSocket::ConnectedState)
            c->LeverErreur(TexteContactImpossible);
    });
    s->connectToHost(QString::fromStdString(hote), static_cast<quint16>(port), QIODevice::ReadWrite,
                     QAbstractSocket::IPv4Protocol);
    return canal;
}

TCanalTCP::~TCanalTCP() {
    TCanalTCP::Fermer();
    // Une socket qui se ferme peut encore émettre : plus rien ne doit arriver jusqu'à ce canal.
    // Elles partent ensuite par la file, jamais au milieu de leur propre signal.
    if (FClient) {
        QObject::disconnect(FClient.get(), nullptr, nullptr, nullptr);
        FClient.release()->deleteLater();
    }
    if (FServeur) {
        for (QTcpSocket* s : FServeur->findChildren<QTcpSocket*>())
            QObject::disconnect(s, nullptr, nullptr, nullptr);
        QObject::disconnect(FServeur.get(), nullptr, nullptr, nullptr);
        FServeur.release()->deleteLater();
    }
}

int32_t TCanalTCP::PortEcoute() const {
    return FServeur ? FServeur->serverPort() : 0;
}

void TCanalTCP::AccepterPairs() {
    while (FServeur && FServeur->hasPendingConnections()) {
        QTcpSocket* s = FServeur->nextPendingConnection();
        // While the channel is closed or already paired, each extra pending connection is aborted
        // and freed, and the loop goes on draining the queue.
        if (Ferme() || FPair) {
            // Un seul pair à la fois : l'autre voit sa connexion coupée aussitôt.
            s->abort();
            s->deleteLater();
            continue;
        }
        FPair = s;
        ViderTampon();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Lire(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            PairPerdu(s);
            s->deleteLater();
        });
        QObject::connect(s, &QTcpSocket::errorOccurred, s,
                         [this, s](QAbstractSocket::SocketError) { PairPerdu(s); });
        LeverConnecte();
    }
}

void TCanalTCP::Lire(QTcpSocket* s) {
    // Data that arrives after Fermer, or from a socket that is not the peer, is left unread.
    if (s != FPair || Ferme()) return;
    const QByteArray octets = s->readAll();
    Recevoir(std::string_view(octets.constData(), static_cast<size_t>(octets.size())));
}

void TCanalTCP::PairPerdu(QTcpSocket* s) {
    // Clearing FPair first turns a second signal for the same socket, such as disconnected after
    // errorOccurred, into a no-op, so LeverDeconnecte fires once.
    if (s != FPair) return;
    FPair = nullptr;
    LeverDeconnecte();
}

void TCanalTCP::EnvoyerLigne(const std::string& ligne) {
    if (!FPair) return;
    // La socket garde ce que le noyau n'a pas pris et le complète d'elle-même.
    const std::string octets = ligne + "\n";
    FPair->write(octets.data(), static_cast<qint64>(octets.size()));
}

void TCanalTCP::Fermer() {
    // BYE is written only while the channel is still open with a peer, and flush pushes it out
    // before disconnectFromHost below.
    if (!Ferme() && FPair) {
        EnvoyerLigne("BYE");
        FPair->flush();
    }
    TCanal::Fermer();
    QTcpSocket* pair = FPair;
    FPair = nullptr;
    // Fermé avant les sockets : leur déconnexion ne lève plus rien.
    if (pair) pair->disconnectFromHost();
    if (FServeur) FServeur->close();
    // A client that is still connecting is not FPair yet, so abort cancels the attempt. A
    // connected client was already disconnected above.
    if (FClient && FClient.get() != pair) FClient->abort();
}

TFabriqueCanaux FabriqueCanauxQt() {
    InstallerFilInterfaceQt();
    TFabriqueCanaux fabrique;
    fabrique.Serveur = [](int32_t port) -> std::unique_ptr<TCanal> { return TCanalTCP::CreerServeur(port); };
    fabrique.Client = [](const std::string& hote, int32_t port) -> std::unique_ptr<TCanal> {
        return TCanalTCP::CreerClient(hote, port);
    };
    fabrique.Internet = [](const std::string& adresse) {
        return std::make_unique<TCanalInternet>(adresse, ServicesRelaisQt());
    };
    return fabrique;
}
