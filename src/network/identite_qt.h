#pragma once
// Ce que le système dit des cartes réseau, du nom d'hôte et du compte de l'utilisateur,
// passé aux règles d'identite.h.
#include <string>
#include <vector>

#include "network/identite.h"

// Cartes réseau avec leurs adresses IPv4 ; la passerelle par défaut vient de /proc/net/route.
std::vector<TCarteReseau> CartesReseau();
std::vector<std::string> ListerAdressesLocales();
std::string AdresseParNomHote();
std::string PremiereAdresseLocale();
// Nom complet du compte (GECOS) ou, à défaut, son identifiant ; "Joueur" sans rien.
std::string NomJoueurLocal();
