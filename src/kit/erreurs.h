#pragma once
// Les erreurs levées dans un gestionnaire d'événement (tic de minuterie, clic…) ne
// traversent jamais Qt : elles aboutissent ici et sont montrées à l'utilisateur.
#include <exception>
#include <functional>
#include <string>

// Affichage des erreurs ; une boîte d'erreur par défaut, remplaçable (les tests la remplacent).
extern std::function<void(const std::string&)> AfficheurErreurs;
void SignalerErreur(const std::exception& e);
