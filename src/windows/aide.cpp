#include "windows/aide.h"

// Le visualiseur d'aide n'existe pas encore : sans lui, F1 ne fait rien, comme sans fichier d'aide.
void AfficherAide(const std::string&) {}
void FermerAide() {}
