#include "kit/evenements.h"

#include <QCoreApplication>
#include <chrono>

#include "game/partie.h"
#include "players/joueur.h"
#include "shell/demarrage_qt.h"
#include "shell/exterieur.h"

namespace {

// Après un signal d'arrêt, le travail long qui respire ici s'arrête comme sous « Annuler »
// (entraînement, création, lecture de la mémoire) : rien n'est enregistré à moitié, et le
// processus finit vite. Redit à chaque passage : un travail qui remet le drapeau à zéro en
// commençant s'arrête quand même.
void AnnulerSiArret() {
    if (!ArretDemande()) return;
    Annulation = Vrai;
    if (EtatChargement == ChargementEnCours) EtatChargement = ChargementAucun;
}

} // namespace

void TraiterEvenementsLimite() {
    using namespace std::chrono;
    AnnulerSiArret();
    static steady_clock::time_point dernier{};
    const auto maintenant = steady_clock::now();
    if (maintenant - dernier < milliseconds(IntervalleEvenements)) return;
    dernier = maintenant;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    AnnulerSiArret();
}
