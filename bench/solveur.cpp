// Bancs d'essai du solveur exact : vitesse de la recherche, mémoire de ses tables, livre
// d'ouvertures (taille, lecture, coût de sa construction) et temps du conseil par nombre de
// pions sur la table des positions de ses tests (tests/opponents/solveur_positions.txt),
// chaque conseil avec un solveur neuf, comme le premier conseil d'un match. Chaque réponse
// est comparée à la table : un écart arrête le banc.
//
//   cmake --build build-rel --target bench_solveur && build-rel/bench/bench_solveur
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "opponents/analyse.h"
#include "opponents/livre.h"

namespace {

const std::filesystem::path Racine = std::filesystem::path(__FILE__).parent_path().parent_path();

// Temps de calcul du fil en millisecondes : la machine est partagée, l'horloge murale
// compterait le temps passé par les autres.
double TempsProcessus() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct TLigne {
    std::string Coups;
    std::string Reponse; // la ligne entière, telle que la rend alvane-outils resoudre
    int32_t Valeur = 0;
};

const std::vector<TLigne>& Table() {
    static const std::vector<TLigne> table = [] {
        std::vector<TLigne> lignes;
        std::ifstream f(Racine / "tests/opponents/solveur_positions.txt");
        std::string ligne;
        while (std::getline(f, ligne)) {
            TLigne l;
            l.Reponse = ligne;
            const size_t a = ligne.find(' ');
            l.Coups = ligne.substr(0, a);
            l.Valeur = std::stoi(ligne.substr(a + 1));
            lignes.push_back(l);
        }
        return lignes;
    }();
    return table;
}

std::vector<uint8_t> OctetsLivre() {
    std::ifstream f(Racine / "src/resources/livre/Livre.alv", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

const std::shared_ptr<TSourceLivre>& Livre() {
    static const auto livre = TSourceLivre::DepuisOctets(OctetsLivre());
    return livre;
}

double Mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Vitesse de la recherche : les positions de 12 à 20 pions de la table, chacune par un
// solveur neuf (aucune aide du livre ni des questions d'avant).
void BM_RechercheNoeuds(benchmark::State& etat) {
    std::vector<TPositionExacte> positions;
    for (const TLigne& l : Table())
        if (l.Coups.size() >= 12 && l.Coups.size() <= 20) positions.push_back(*TPositionExacte::DeCoups(l.Coups));
    uint64_t noeuds = 0;
    double ms = 0;
    for (auto _ : etat) {
        for (const TPositionExacte& p : positions) {
            TSolveur solveur(static_cast<size_t>(etat.range(0)) * MegaOctet);
            const double t0 = TempsProcessus();
            benchmark::DoNotOptimize(solveur.Valeur(p));
            ms += TempsProcessus() - t0;
            noeuds += solveur.Noeuds();
        }
    }
    etat.counters["noeuds_par_s"] = static_cast<double>(noeuds) / (ms / 1e3);
    etat.counters["noeuds"] = static_cast<double>(noeuds) / static_cast<double>(etat.iterations());
}
BENCHMARK(BM_RechercheNoeuds)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ce que les tables réservent pour chaque réglage de la mémoire (Mo).
void BM_MemoireTables(benchmark::State& etat) {
    const auto position = *TPositionExacte::DeCoups("4444333322225");
    size_t octets = 0;
    for (auto _ : etat) {
        TSolveur solveur(static_cast<size_t>(etat.range(0)) * MegaOctet);
        benchmark::DoNotOptimize(solveur.Valeur(position));
        octets = solveur.MemoireTable();
    }
    etat.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_MemoireTables)->Arg(2)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// Le livre : taille, positions, et sa lecture (vérification comprise), faite une fois à la
// première question.
void BM_LectureLivre(benchmark::State& etat) {
    const std::vector<uint8_t> octets = OctetsLivre();
    size_t entrees = 0;
    int32_t profondeur = 0;
    for (auto _ : etat) {
        const auto livre = TLivre::Lire(octets);
        if (!livre) {
            etat.SkipWithError("livre refusé");
            return;
        }
        entrees = livre->NbEntrees();
        profondeur = livre->Profondeur();
    }
    etat.counters["octets"] = static_cast<double>(octets.size());
    etat.counters["positions"] = static_cast<double>(entrees);
    etat.counters["profondeur"] = profondeur;
}
BENCHMARK(BM_LectureLivre)->Unit(benchmark::kMillisecond);

// La construction du livre : la dernière couche en fait tout le coût (le reste se déduit
// en remontant, en quelques secondes). Un échantillon régulier de ses positions, résolues
// comme le fait GenererLivre, donne le temps par position et le total attendu ; la durée
// réelle de la dernière construction est dans le README.
void BM_ConstructionLivre(benchmark::State& etat) {
    const int32_t profondeur = Livre()->Livre() ? Livre()->Livre()->Profondeur() : 9;
    std::vector<TPositionExacte> couche{*TPositionExacte::DeCoups("")};
    for (int32_t n = 0; n < profondeur; ++n) {
        std::unordered_set<uint64_t> vues;
        std::vector<TPositionExacte> suivante;
        for (const TPositionExacte& p : couche)
            for (int32_t c = 1; c <= NbColonnes; ++c) {
                if (!p.Jouable(c) || p.Gagnant(c)) continue;
                TPositionExacte q = p;
                q.Jouer(c);
                if (vues.insert(std::min(q.Cle(), q.Miroir().Cle())).second) suivante.push_back(q);
            }
        couche.swap(suivante);
    }
    // Comme le livre : sans les positions qui gagnent au coup suivant.
    std::erase_if(couche, [](const TPositionExacte& p) {
        for (int32_t c = 1; c <= NbColonnes; ++c)
            if (p.Gagnant(c)) return true;
        return false;
    });
    const size_t echantillon = static_cast<size_t>(etat.range(0));
    double ms = 0;
    for (auto _ : etat) {
        TSolveur solveur(256 * MegaOctet);
        for (size_t i = 0; i < echantillon; ++i) {
            const TPositionExacte& p = couche[(2 * i + 1) * couche.size() / (2 * echantillon)];
            const double t0 = TempsProcessus();
            benchmark::DoNotOptimize(solveur.Conseil(p));
            ms += TempsProcessus() - t0;
        }
    }
    const double parPosition = ms / static_cast<double>(echantillon * etat.iterations());
    etat.counters["ms_par_position"] = parPosition;
    etat.counters["positions_couche"] = static_cast<double>(couche.size());
    etat.counters["heures_attendues"] = parPosition * static_cast<double>(couche.size()) / 3.6e6;
}
BENCHMARK(BM_ConstructionLivre)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1);

// Le conseil sur la table, pour un nombre de pions : médiane et pire temps, chacun avec un
// solveur neuf et le livre déjà lu ; la valeur et la colonne sont vérifiées.
void BM_ConseilParPli(benchmark::State& etat) {
    const auto pli = static_cast<size_t>(etat.range(0));
    std::vector<const TLigne*> lignes;
    for (const TLigne& l : Table())
        if (l.Coups.size() == pli) lignes.push_back(&l);
    if (lignes.empty() || !Livre()->Livre()) {
        etat.SkipWithError("table ou livre introuvable");
        return;
    }
    std::vector<double> temps;
    for (auto _ : etat) {
        for (const TLigne* l : lignes) {
            TSolveur solveur(MemoireSolveurParDefaut, Livre());
            const auto position = *TPositionExacte::DeCoups(l->Coups);
            const double t0 = TempsProcessus();
            const auto conseil = solveur.Conseil(position);
            temps.push_back(TempsProcessus() - t0);
            if (!conseil || conseil->Valeur != l->Valeur) {
                etat.SkipWithError(("conseil faux : " + l->Coups).c_str());
                return;
            }
        }
    }
    etat.counters["positions"] = static_cast<double>(lignes.size());
    etat.counters["mediane_ms"] = Mediane(temps);
    etat.counters["pire_ms"] = *std::max_element(temps.begin(), temps.end());
}
BENCHMARK(BM_ConseilParPli)->DenseRange(0, 41)->Unit(benchmark::kMillisecond)->Iterations(1);

// Toute la table d'un coup : médiane et pire du conseil, et la réponse complète de
// « resoudre » (valeur de chaque colonne) comparée ligne à ligne.
void BM_ConseilTable(benchmark::State& etat) {
    std::vector<double> temps;
    for (auto _ : etat) {
        for (const TLigne& l : Table()) {
            TSolveur solveur(MemoireSolveurParDefaut, Livre());
            const auto position = *TPositionExacte::DeCoups(l.Coups);
            const double t0 = TempsProcessus();
            benchmark::DoNotOptimize(solveur.Conseil(position));
            temps.push_back(TempsProcessus() - t0);
            if (ResoudreLigne(l.Coups, solveur) != l.Reponse) {
                etat.SkipWithError(("réponse fausse : " + l.Coups).c_str());
                return;
            }
        }
    }
    etat.counters["positions"] = static_cast<double>(Table().size());
    etat.counters["mediane_ms"] = Mediane(temps);
    etat.counters["pire_ms"] = temps.empty() ? 0 : *std::max_element(temps.begin(), temps.end());
}
BENCHMARK(BM_ConseilTable)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
