// Bancs d'essai des adversaires : recherche alpha-bêta, choix de coup, clés de la
// mémoire et entraînement, sur des positions tirées de parties semées.
// Le compte de nœuds par profondeur est la signature de la recherche.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/partie.h"
#include "opponents/alphabeta.h"
#include "opponents/apprentissage.h"
#include "opponents/choix.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"

namespace {

// Positions de 4 à 30 pions, sans alignement, tirées de parties au hasard semées.
std::vector<std::string> Positions() {
    static const std::vector<std::string> positions = [] {
        SemerHasard(31415);
        std::vector<std::string> liste;
        while (liste.size() < 100) {
            const int32_t longueur = 4 + Random(27);
            TTableau t{};
            std::string coups;
            int32_t couleur = Jaune;
            for (int32_t essai = 0; static_cast<int32_t>(coups.size()) < longueur && essai < 200; ++essai) {
                const int32_t c = 1 + Random(7);
                const int32_t r = HauteurColonne(c, t);
                if (r > NbLignes) continue;
                t[c][r] = couleur;
                if (CoupGagnant(c, t)) {
                    t[c][r] = Vide;
                    continue;
                }
                coups += static_cast<char>('0' + c);
                couleur = AutreCouleur(couleur);
            }
            if (static_cast<int32_t>(coups.size()) == longueur) liste.push_back(coups);
        }
        return liste;
    }();
    return positions;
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
    double pire = 0;
    uint64_t noeuds = 0, coups = 0;
    for (auto _ : etat) {
        for (const auto& p : positions) {
            Poser(p);
            const uint64_t debut = NoeudsAlphaBeta;
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(CoupAlphaBeta(profondeur));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            pire = std::max(pire, ms);
            noeuds += NoeudsAlphaBeta - debut;
            ++coups;
        }
    }
    etat.counters["coups"] = benchmark::Counter(static_cast<double>(coups), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    etat.counters["coups"] = benchmark::Counter(static_cast<double>(coups), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChoisirCoup)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_CleEtat(benchmark::State& etat) {
    std::vector<std::string> textes;
    for (const auto& p : Positions()) {
        Poser(p);
        std::string texte(LongueurPosition, '0');
        for (int32_t c = 1; c <= NbColonnes; ++c)
            for (int32_t r = 1; r <= NbLignes; ++r)
                if (Plateau[c][r]) texte[static_cast<size_t>((r - 1) * NbColonnes + c - 1)] = static_cast<char>('0' + Plateau[c][r]);
        textes.push_back(texte);
    }
    for (auto _ : etat)
        for (const auto& t : textes) benchmark::DoNotOptimize(CleEtat(t));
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
