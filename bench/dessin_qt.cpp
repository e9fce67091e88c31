// Coût d'une image du plateau : remplir le tampon du fond, dessiner les 88 lutins par
// profondeur, présenter ; sur une position de milieu de partie (20 pions posés).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "shell/hasard.h"

namespace {

// Une fenêtre du plateau montrée, avec vingt pions posés et le suivant au-dessus du plateau.
struct TPlateauMilieu {
    TPlateauMilieu() {
        SonCoupe = Vrai;
        SemerHasard(1);
        ReinitialiserPartie();
        Match.Joueurs[1] = {1, DeviceSouris, 0, "Anne"};
        Match.Joueurs[2] = {2, DeviceSouris, 0, "Bruno"};
        Match.Trait = Jaune;
        Fiche.show();
        Fiche.Controleur().NouveauJeu(false);
        Match.Premier = Jaune;
        Match.Trait = Jaune;
        Fiche.Controleur().Initialiser(false);
        Fiche.Controleur().RejouerCoups("44332211556677123456");
        Match.Pions[Match.NumeroPion].Visible = true;
        Match.Pions[Match.NumeroPion].X = XPion(4);
        Match.Pions[Match.NumeroPion].Y = YPionAuDessus;
    }
    TFiche Fiche;
};

void BM_ImageDuPlateau(benchmark::State& state) {
    TPlateauMilieu p;
    for (auto _ : state)
        p.Fiche.DessinerImage();
    benchmark::DoNotOptimize(p.Fiche.DXDraw().Buffer().constBits());
}
BENCHMARK(BM_ImageDuPlateau)->Unit(benchmark::kMicrosecond);

void BM_RemplirLeFond(benchmark::State& state) {
    TPlateauMilieu p;
    for (auto _ : state)
        p.Fiche.DXDraw().Surface().Fill(Qt::black);
    benchmark::DoNotOptimize(p.Fiche.DXDraw().Buffer().constBits());
}
BENCHMARK(BM_RemplirLeFond)->Unit(benchmark::kMicrosecond);

// L'image avec sa présentation à l'écran (copie du tampon dans la fenêtre).
void BM_ImageEtPresentation(benchmark::State& state) {
    TPlateauMilieu p;
    for (auto _ : state) {
        p.Fiche.DessinerImage();
        p.Fiche.DXDraw().repaint();
    }
}
BENCHMARK(BM_ImageEtPresentation)->Unit(benchmark::kMicrosecond);

// Le pion en attente qui clignote, le plateau au repos : seule sa place est refaite et présentée.
void BM_ClignotementDuPion(benchmark::State& state) {
    TPlateauMilieu p;
    p.Fiche.DessinerImage();
    TPion& pion = Match.Pions[Match.NumeroPion];
    for (auto _ : state) {
        pion.Visible = !pion.Visible;
        p.Fiche.DessinerImage();
        p.Fiche.DXDraw().repaint();
    }
}
BENCHMARK(BM_ClignotementDuPion)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
