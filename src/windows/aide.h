#pragma once
// L'aide du programme : F1 ouvre la page du sujet dans le fichier d'aide "Alvane.chm".
//
//   AfficherAide("ordinateur.htm");
#include <string>

// Ouvre la page d'aide du sujet ; rien quand le fichier d'aide manque.
void AfficherAide(const std::string& sujet);
// Ferme les fenêtres d'aide ouvertes (à la fin du programme).
void FermerAide();
