/*
 * Gathers what the system reports (Qt network interfaces, the default routes in /proc/net/route,
 * the host name lookup and the passwd entry of the current user) and hands it to the rules of
 * identite.h through overloads without parameters. Gateways are read once per CartesReseau call
 * and matched to interfaces by their system name, not by their readable description.
 */
#include "network/identite_qt.h"

#include <pwd.h>
#include <unistd.h>

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Passerelle de la route par défaut de chaque interface. Une ligne de /proc/net/route :
//   Iface  Destination  Gateway   Flags ...
//   eth0   00000000     0102A8C0  0003  ...   (hexadécimal, octets dans l'ordre de la mémoire)
std::map<std::string, std::string> PasserellesParDefaut() {
    std::map<std::string, std::string> passerelles;
    std::ifstream routes("/proc/net/route");
    std::string ligne;
    std::getline(routes, ligne); // en-tête
    while (std::getline(routes, ligne)) {
        std::istringstream champs(ligne);
        std::string interface, destination, passerelle;
        // Only default routes, with destination 00000000, are kept, and a line with fewer than
        // three fields is skipped.
        if (!(champs >> interface >> destination >> passerelle) || destination != "00000000") continue;
        unsigned long valeur = 0;
        try {
            valeur = std::stoul(passerelle, nullptr, 16);
        } catch (...) {
            continue;
        }
        // A zero gateway is skipped. When one interface has several default routes, the first line
        // wins.
        if (valeur == 0 || passerelles.count(interface)) continue;
        // The hex value is in memory order, so its low byte is the first octet: 0102A8C0 gives
        // 192.168.2.1.
        passerelles[interface] = std::to_string(valeur & 0xFF) + "." + std::to_string((valeur >> 8) & 0xFF) +
                                 "." + std::to_string((valeur >> 16) & 0xFF) + "." +
                                 std::to_string((valeur >> 24) & 0xFF);
    }
    return passerelles;
}

} // namespace

std::vector<TCarteReseau> CartesReseau() {
    const auto passerelles = PasserellesParDefaut();
    std::vector<TCarteReseau> cartes;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        TCarteReseau carte;
        carte.Description = interface.humanReadableName().toStdString();
        for (const QNetworkAddressEntry& entree : interface.addressEntries())
            if (entree.ip().protocol() == QAbstractSocket::IPv4Protocol)
                carte.Adresses.push_back(entree.ip().toString().toStdString());
        const auto passerelle = passerelles.find(interface.name().toStdString());
        if (passerelle != passerelles.end()) carte.Passerelle = passerelle->second;
        cartes.push_back(std::move(carte));
    }
    return cartes;
}

std::vector<std::string> ListerAdressesLocales() {
    return ListerAdressesLocales(CartesReseau());
}

std::string AdresseParNomHote() {
    std::vector<std::array<unsigned char, 4>> adresses;
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    if (info.error() == QHostInfo::NoError) {
        for (const QHostAddress& adresse : info.addresses()) {
            bool ok = false;
            const quint32 v = adresse.toIPv4Address(&ok);
            if (!ok) continue;
            // toIPv4Address puts the first octet in the high byte, so v >> 24 is a[0]. Addresses
            // that are not IPv4 leave ok false and are skipped.
            adresses.push_back({static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
        }
    }
    return AdresseParNomHote(adresses);
}

std::string PremiereAdresseLocale() {
    const auto liste = ListerAdressesLocales();
    return liste.empty() ? AdresseParNomHote() : AdresseEntree(liste.front());
}

std::string NomJoueurLocal() {
    std::string complet, identifiant;
    passwd compte{};
    passwd* resultat = nullptr;
    std::vector<char> tampon(16384);
    // getpwuid_r stores the strings of compte inside tampon, so they are copied into std::string
    // while tampon is still alive.
    if (getpwuid_r(getuid(), &compte, tampon.data(), tampon.size(), &resultat) == 0 && resultat) {
        // Le nom complet est le premier champ du GECOS ; les suivants sont bureau, téléphones…
        if (compte.pw_gecos) {
            complet = compte.pw_gecos;
            complet = complet.substr(0, complet.find(','));
        }
        if (compte.pw_name) identifiant = compte.pw_name;
    }
    // Un nom de 257 caractères au plus, comme le tampon que le système remplirait.
    if (complet.size() > 256) complet.resize(256);
    if (identifiant.size() > 256) identifiant.resize(256);
    // The GECOS full name is passed both as the display name and as the full name. Without it, the
    // login identifier is used, then NomJoueurParDefaut.
    return NomJoueurLocal(complet, complet, identifiant);
}
