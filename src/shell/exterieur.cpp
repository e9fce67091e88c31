/*
 * Holds the core's external hooks. They start empty with cancellation lowered, and
 * ReinitialiserExterieur restores exactly that state.
 */
#include "shell/exterieur.h"

std::function<void()> TraiterEvenementEnAttente;
int32_t Annulation = 0;
std::function<void(int32_t, int32_t, const std::string&)> Progression;
std::function<void(const std::string&)> AfficheurErreurs;
TMesureTexte MesureNomMenu;

void ReinitialiserExterieur() {
    TraiterEvenementEnAttente = nullptr;
    Annulation = 0;
    Progression = nullptr;
    AfficheurErreurs = nullptr;
    MesureNomMenu = nullptr;
}
