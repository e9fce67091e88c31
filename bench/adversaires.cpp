// Bancs d'essai des adversaires : recherche alpha-bêta, choix de coup, clés de la
// mémoire et entraînement, sur des positions tirées de parties semées.
// Le compte de nœuds par profondeur est la signature de la recherche.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "game/partie.h"
#include "opponents/alphabeta.h"
#include "opponents/apprentissage.h"
#include "opponents/choix.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"

namespace {

// Les positions (deux pions au moins) de parties semées entre deux joueurs virtuels
// de niveau 6, comme une partie en donne : 100 positions.
std::vector<std::string> Positions() {
    static const std::vector<std::string> positions = [] {
        SemerHasard(31415);
        const TCaractere caractere = CaractereModele(2);
        std::vector<std::string> liste;
        while (liste.size() < 100) {
            TTableau t{};
            std::string coups;
            int32_t couleur = Jaune;
            for (;;) {
                TCellules cellules{};
                for (int32_t c = 1; c <= NbColonnes; ++c)
                    for (int32_t r = 1; r <= NbLignes; ++r)
                        cellules[static_cast<size_t>((c - 1) * NbLignes + r - 1)] = t[c][r];
                const int32_t c = ChoisirCoup(cellules, couleur, 6, caractere, TMemoire{}).Colonne;
                t[c][HauteurColonne(c, t)] = couleur;
                if (CoupGagnant(c, t) || coups.size() + 1 >= static_cast<size_t>(NbPions)) break;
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
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Poser(const std::string& coups) {
    Plateau = {};
    int32_t couleur = Jaune;
    for (char ch : coups) {
        const int32_t c = ch - '0';
        Plateau[c][HauteurColonne(c, Plateau)] = couleur;
        couleur = AutreCouleur(couleur);
    }
    Trait = couleur;
    NumeroPion = static_cast<int32_t>(coups.size()) + 1;
    FinDeManche = Faux;
    DemandeMenu = Faux;
}

void BM_CoupAlphaBeta(benchmark::State& etat) {
    const auto profondeur = static_cast<uint8_t>(etat.range(0));
    const auto& positions = Positions();
    // Le pire coup, mesuré une fois hors de la boucle chronométrée.
    double pire = 0;
    for (const auto& p : positions) {
        Poser(p);
        const double t0 = TempsProcessus();
        benchmark::DoNotOptimize(CoupAlphaBeta(profondeur));
        pire = std::max(pire, TempsProcessus() - t0);
    }
    uint64_t noeuds = 0, coups = 0;
    for (auto _ : etat) {
        for (const auto& p : positions) {
            Poser(p);
            const uint64_t debut = NoeudsAlphaBeta;
            benchmark::DoNotOptimize(CoupAlphaBeta(profondeur));
            noeuds += NoeudsAlphaBeta - debut;
            ++coups;
        }
    }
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
    ViderMemoire();
    std::vector<TCellules> cellules;
    std::vector<int32_t> couleurs;
    for (const auto& p : Positions()) {
        Poser(p);
        cellules.push_back(CellulesPlateau());
        couleurs.push_back(Trait);
    }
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
    for (const auto& p : Positions()) {
        Poser(p);
        std::string texte(LongueurPosition, '0');
        for (int32_t c = 1; c <= NbColonnes; ++c)
            for (int32_t r = 1; r <= NbLignes; ++r)
                if (Plateau[c][r])
                    texte[static_cast<size_t>((r - 1) * NbColonnes + c - 1)] =
                        static_cast<char>('0' + Plateau[c][r]);
        textes.push_back(texte);
    }
    for (auto _ : etat)
        for (const auto& t : textes)
            benchmark::DoNotOptimize(CleEtat(t));
    etat.SetItemsProcessed(static_cast<int64_t>(etat.iterations() * textes.size()));
}
BENCHMARK(BM_CleEtat);

// Entraînement : nbParties parties dont nbRenforcement contre l'ordinateur, joueur neuf.
void BM_Assimiler(benchmark::State& etat) {
    const auto parties = static_cast<int32_t>(etat.range(0));
    const auto renforcement = static_cast<int32_t>(etat.range(1));
    TCaractere caractere = CaractereModele(1);
    for (auto _ : etat) {
        SemerHasard(2004);
        FormerNouveauJoueur("Banc", 38000.5, 5, 5, parties, renforcement, caractere);
        etat.counters["positions"] = NombreEtats();
        etat.PauseTiming();
        ViderMemoire();
        etat.ResumeTiming();
    }
}
BENCHMARK(BM_Assimiler)->Args({3000, 1000})->Args({30000, 0})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
