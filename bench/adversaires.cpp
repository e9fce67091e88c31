// Bancs d'essai des adversaires : recherche alpha-bêta, choix de coup, clés de la
// mémoire et entraînement, sur des positions tirées de parties semées.
// Le compte de nœuds par profondeur est la signature de la recherche.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "game/partie.h"
#include "game/position.h"
#include "opponents/alphabeta.h"
#include "opponents/apprentissage.h"
#include "opponents/choix.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"

namespace {

// Les positions (deux pions au moins) de parties semées entre deux joueurs virtuels
// de niveau 6, comme une partie en donne : 100 positions.
std::vector<std::string> Positions() {
    // The lambda runs only on the first call, and every later call returns the same list;
    // reseeding at the start makes that list the same from run to run.
    static const std::vector<std::string> positions = [] {
        SemerHasard(31415);
        const TCaractere caractere = CaractereModele(2);
        std::vector<std::string> liste;
        // Whole games are played until 100 positions are collected, and one game gives several of
        // them: each prefix of two moves or more is kept.
        while (liste.size() < 100) {
            TTableau t{};
            std::string coups;
            int32_t couleur = Jaune;
            for (;;) {
                // The chosen move is put on the next free cell of that column, and the colour to
                // play alternates from Jaune.
                const int32_t c = ChoisirCoup(CellulesDe(t), couleur, 6, caractere, TMemoire{}).Colonne;
                t[c][HauteurColonne(c, t)] = couleur;
                // A winning move, or one that would reach NbPions, is placed but never appended,
                // so no stored string ends the game.
                if (CoupGagnant(c, t) || coups.size() + 1 >= static_cast<size_t>(NbPions)) break;
                // Column c is stored as one digit character, so a position is just the string of
                // columns played from the empty board.
                coups += static_cast<char>('0' + c);
                if (coups.size() >= 2 && liste.size() < 100) liste.push_back(coups);
                couleur = AutreCouleur(couleur);
            }
        }
        return liste;
    }();
    return positions;
}

// Temps de calcul du fil en millisecondes : la machine est partagée, l'horloge murale
// compterait le temps passé par les autres.
double TempsProcessus() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct TPositionJouee {
    TTableau Plateau{};
    int32_t Trait = Jaune;
    int32_t NumeroPion = 1;
};

TPositionJouee Poser(const std::string& coups) {
    TPositionJouee p;
    p.Trait = RejouerListe(coups, Jaune, p.Plateau).Trait;
    // NumeroPion is the number of the next piece: a five-move string gives 6.
    p.NumeroPion = static_cast<int32_t>(coups.size()) + 1;
    return p;
}

void BM_CoupAlphaBeta(benchmark::State& etat) {
    const auto profondeur = static_cast<uint8_t>(etat.range(0));
    const auto& positions = Positions();
    // Le pire coup, mesuré une fois hors de la boucle chronométrée.
    double pire = 0;
    std::vector<TPositionJouee> jouees;
    for (const auto& p : positions)
        jouees.push_back(Poser(p));
    // This untimed pass also moves NoeudsAlphaBeta, but the timed loop counts nodes by difference,
    // so those nodes are left out.
    for (const auto& p : jouees) {
        const double t0 = TempsProcessus();
        benchmark::DoNotOptimize(CoupAlphaBeta(p.Plateau, p.Trait, p.NumeroPion, profondeur));
        pire = std::max(pire, TempsProcessus() - t0);
    }
    uint64_t noeuds = 0, coups = 0;
    for (auto _ : etat) {
        for (const auto& p : jouees) {
            // NoeudsAlphaBeta is a running total, so the nodes of one search are its growth across
            // that call.
            const uint64_t debut = NoeudsAlphaBeta;
            benchmark::DoNotOptimize(CoupAlphaBeta(p.Plateau, p.Trait, p.NumeroPion, profondeur));
            noeuds += NoeudsAlphaBeta - debut;
            ++coups;
        }
    }
    // kIsRate with kInvert reports time per move instead of moves per second.
    etat.counters["coups"] = benchmark::Counter(static_cast<double>(coups),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    etat.counters["pire_ms"] = pire;
    etat.counters["noeuds_par_coup"] = static_cast<double>(noeuds) / static_cast<double>(coups);
}
BENCHMARK(BM_CoupAlphaBeta)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_ChoisirCoup(benchmark::State& etat) {
    const auto niveau = static_cast<int32_t>(etat.range(0));
    TCaractere caractere = CaractereModele(4);
    caractere.Concentration = 7;
    // The memory is cleared before the loop, so ValeurMemoire holds the same contents at the start
    // of each run.
    ViderMemoire();
    std::vector<TCellules> cellules;
    std::vector<int32_t> couleurs;
    for (const auto& p : Positions()) {
        const TPositionJouee jouee = Poser(p);
        cellules.push_back(CellulesDe(jouee.Plateau));
        couleurs.push_back(jouee.Trait);
    }
    // The seed is set right before timing, so the random draws inside ChoisirCoup start from the
    // same point on every run.
    SemerHasard(1);
    uint64_t coups = 0;
    for (auto _ : etat) {
        for (size_t i = 0; i < cellules.size(); ++i) {
            benchmark::DoNotOptimize(ChoisirCoup(cellules[i], couleurs[i], niveau, caractere, ValeurMemoire));
            ++coups;
        }
    }
    etat.counters["coups"] = benchmark::Counter(static_cast<double>(coups),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChoisirCoup)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_CleEtat(benchmark::State& etat) {
    std::vector<std::string> textes;
    for (const auto& p : Positions())
        textes.push_back(PositionDe(Poser(p).Plateau));
    for (auto _ : etat)
        for (const auto& t : textes)
            benchmark::DoNotOptimize(CleEtat(t));
    // Each iteration handles all 100 texts, so the item count is iterations times 100.
    etat.SetItemsProcessed(static_cast<int64_t>(etat.iterations() * textes.size()));
}
BENCHMARK(BM_CleEtat);

// Entraînement : nbParties parties dont nbRenforcement contre l'ordinateur, joueur neuf.
void BM_Assimiler(benchmark::State& etat) {
    const auto parties = static_cast<int32_t>(etat.range(0));
    const auto renforcement = static_cast<int32_t>(etat.range(1));
    TCaractere caractere = CaractereModele(1);
    for (auto _ : etat) {
        // Reseeding on each iteration makes the training games repeat the same draws.
        SemerHasard(2004);
        FormerNouveauJoueur("Banc", 38000.5, 5, 5, parties, renforcement, caractere);
        // The state count is read before ViderMemoire empties the memory, and the clearing is kept
        // out of the timing.
        etat.counters["positions"] = NombreEtats();
        etat.PauseTiming();
        ViderMemoire();
        etat.ResumeTiming();
    }
}
// Each pair is (games, reinforcement games); Iterations(1) runs each training only once because
// one run lasts for seconds.
BENCHMARK(BM_Assimiler)->Args({3000, 1000})->Args({30000, 0})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

// BENCHMARK_MAIN supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
