// Point d'entrée de chaque exécutable de tests de la couche Qt : une application Qt sans écran.
#include <gtest/gtest.h>

#include <QApplication>

#include "kit/evenements.h"
#include "shell/exterieur.h"

int main(int argc, char* argv[]) {
    // Même lancés à la main ou par la découverte des tests : jamais d'écran ni de carte son.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    // Comme au démarrage du programme : la recherche laisse passer les événements.
    TraiterEvenementEnAttente = TraiterEvenementsLimite;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
