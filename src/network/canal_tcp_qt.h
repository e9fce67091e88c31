#pragma once
// Le canal sur une connexion TCP du réseau local : le créateur de la partie écoute
// (un seul pair à la fois), l'autre s'y connecte. Les événements des sockets Qt
// arrivent sur le fil de l'interface et nourrissent le découpage de TCanal.
//
//   auto serveur = TCanalTCP::CreerServeur(4881);            // lève si le port est pris
//   auto client = TCanalTCP::CreerClient("192.168.1.20", 4881);
#include <memory>
#include <string>

#include "network/canal.h"
#include "network/reseau.h"

class QTcpServer;
class QTcpSocket;

inline const std::string TexteContactImpossible = "Impossible de contacter cet ordinateur.";

class TCanalTCP : public TCanal {
public:
    static std::unique_ptr<TCanalTCP> CreerServeur(int32_t port);
    static std::unique_ptr<TCanalTCP> CreerClient(const std::string& hote, int32_t port);
    ~TCanalTCP() override;
    void Fermer() override;
    // Port d'écoute réel (utile quand on a demandé le port 0).
    int32_t PortEcoute() const;

protected:
    void EnvoyerLigne(const std::string& ligne) override;

private:
    TCanalTCP() = default;
    void AccepterPairs();
    void Lire(QTcpSocket* socket);
    void PairPerdu(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> FServeur;
    std::unique_ptr<QTcpSocket> FClient;
    QTcpSocket* FPair = nullptr;
};

// Les canaux TCP et Internet du programme ; installe aussi la destruction différée des canaux.
TFabriqueCanaux FabriqueCanauxQt();
