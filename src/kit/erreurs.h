#pragma once
// Les erreurs levées dans un gestionnaire d'événement (tic de minuterie, clic…) ne
// traversent jamais Qt : elles aboutissent ici et sont montrées à l'utilisateur.
#include <exception>
#include <functional>
#include <string>

#include "shell/exterieur.h"

// La boîte d'erreur que le démarrage met dans AfficheurErreurs ; les tests y mettent la leur.
void AfficherBoiteErreur(const std::string& texte);
void SignalerErreur(const std::exception& e);
