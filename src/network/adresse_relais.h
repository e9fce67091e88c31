#pragma once
// Adresse du relais Internet : valeur par défaut et mise en forme de ce que l'utilisateur tape.
#include <string>
#include <string_view>

inline const std::string AdresseRelaisParDefaut = "https://relais.brenmar.fr/alvane/relais/";

// Rogne ; vide → adresse par défaut ; sans "://" → "https://" devant ; un dossier
// reçoit son "/" final, une adresse qui nomme un fichier reste telle quelle.
std::string NormaliserAdresseRelais(const std::string& adresse);
// Commence par "https://", en minuscules ou en capitales.
bool AdresseHttps(std::string_view adresse);
