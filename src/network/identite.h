#pragma once
// Les adresses de l'ordinateur à donner à l'autre joueur sur le réseau local, et le nom
// sous lequel chaque joueur se présente. Les choix (ordre, replis, nettoyage) sont ici ;
// ce que dit le système (cartes réseau, nom d'hôte, compte) arrive en paramètre, donné
// par la couche plate-forme (identite_qt.h).
//
//   std::vector<std::string> liste = ListerAdressesLocales(CartesReseau());
//   // {"192.168.1.20=wlan0", "10.0.3.1=lxcbr0"}
#include <array>
#include <string>
#include <vector>

inline const std::string NomJoueurParDefaut = "Joueur";
inline const std::string NomAdversaireParDefaut = "Adversaire";
inline const std::string AdresseBouclage = "127.0.0.1";

struct TCarteReseau {
    std::string Description;
    std::vector<std::string> Adresses; // IPv4 en notation pointée
    std::string Passerelle;            // la première, vide sans passerelle
};

// Entrées "adresse=description" : les cartes qui ont une passerelle d'abord, puis les
// autres, dans l'ordre du système ; ni "0.0.0.0" ni "127.*".
std::vector<std::string> ListerAdressesLocales(const std::vector<TCarteReseau>& cartes);
// La partie adresse d'une entrée de la liste.
std::string AdresseEntree(const std::string& entree);
// Parmi les adresses du nom d'hôte : la première privée, sinon la dernière hors bouclage,
// sinon "127.0.0.1". Chaque adresse est quatre octets.
std::string AdresseParNomHote(const std::vector<std::array<unsigned char, 4>>& adresses);
// La première entrée de la liste, sinon repli sur le nom d'hôte.
std::string PremiereAdresseLocale(const std::vector<std::string>& liste, const std::string& adresseNomHote);

// Le nom du joueur local : nom affiché du compte, sinon son nom complet, sinon l'identifiant,
// chacun nettoyé ; jamais vide.
std::string NomJoueurLocal(const std::string& nomAffiche, const std::string& nomComplet,
                           const std::string& identifiant);
// Un nom reçu de l'adversaire, nettoyé ; "Adversaire" quand il n'en reste rien.
std::string NomAdversaire(const std::string& nom);
