// Les tests des fenêtres des joueurs virtuels ont besoin d'une application Qt (plate-forme sans écran).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    // Même lancés à la main ou par la découverte des tests : jamais d'écran ni de carte son.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
