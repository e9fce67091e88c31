#pragma once
// Réponse de l'interface aux longs calculs (recherche, entraînement) : traiter les
// événements en attente, mais pas plus d'une fois toutes les quelques millisecondes,
// pour que le calcul garde sa vitesse pendant qu'Échap et les animations restent vivants.
#include <cstdint>

constexpr uint32_t IntervalleEvenements = 5; // millisecondes

void TraiterEvenementsLimite();
