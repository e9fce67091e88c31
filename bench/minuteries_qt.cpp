// Régularité des minuteries du plateau : période réelle et gigue d'une TMinuterie à 7 ms
// (la chute d'un pion) et d'un TDXTimer à l'intervalle 0 (les images pendant la chute),
// mesurées sur deux secondes de boucle d'événements.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "kit/minuterie.h"

namespace {

using Horloge = std::chrono::steady_clock;
constexpr int DureeMesure = 2000; // millisecondes

// Consecutive tick timestamps become periods, so n tics give n−1 periods; with fewer than two tics
// it returns without setting any counter. The jitter is the population standard deviation,
// dividing by the count of periods rather than count minus one.
void Statistiques(benchmark::State& state, const std::vector<Horloge::time_point>& tics) {
    std::vector<double> periodes;
    for (size_t i = 1; i < tics.size(); ++i)
        periodes.push_back(std::chrono::duration<double, std::milli>(tics[i] - tics[i - 1]).count());
    if (periodes.empty()) return;
    double somme = 0;
    for (double p : periodes)
        somme += p;
    const double moyenne = somme / static_cast<double>(periodes.size());
    double variance = 0;
    for (double p : periodes)
        variance += (p - moyenne) * (p - moyenne);
    // The sort comes after the mean and variance and lets min, p99 and max be read by index. For
    // example, with 285 periods, p99 is periods[282].
    std::sort(periodes.begin(), periodes.end());
    state.counters["tics"] = static_cast<double>(tics.size());
    state.counters["periode_ms"] = moyenne;
    state.counters["gigue_ms"] = std::sqrt(variance / static_cast<double>(periodes.size()));
    state.counters["min_ms"] = periodes.front();
    state.counters["p99_ms"] = periodes[periodes.size() * 99 / 100];
    state.counters["max_ms"] = periodes.back();
}

// Mesurer works for any timer exposing OnTimer, DefinirEnabled and DefinirInterval. Each iteration
// gets a fresh tics vector, and the callback captures it by reference.
template <class T> void Mesurer(benchmark::State& state, T& minuterie) {
    for (auto _ : state) {
        std::vector<Horloge::time_point> tics;
        tics.reserve(4096);
        // The variadic lambda accepts whatever arguments OnTimer passes, so one lambda fits both
        // timer types.
        minuterie.OnTimer = [&](auto...) { tics.push_back(Horloge::now()); };
        minuterie.DefinirEnabled(true);
        QEventLoop boucle;
        // The nested loop runs for exactly DureeMesure and then quits. At 7 ms, about 2000 / 7 ≈
        // 285 tics are expected.
        QTimer::singleShot(DureeMesure, &boucle, &QEventLoop::quit);
        boucle.exec();
        // The timer is disabled and pending events are processed before the statistics are
        // computed, while tics is still alive.
        minuterie.DefinirEnabled(false);
        QCoreApplication::processEvents();
        Statistiques(state, tics);
    }
}

void BM_MinuterieSeptMs(benchmark::State& state) {
    TMinuterie m;
    m.DefinirInterval(7);
    Mesurer(state, m);
}
// A single real-time iteration is used, because the work is mostly waiting, not CPU.
BENCHMARK(BM_MinuterieSeptMs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DXTimerIntervalleZero(benchmark::State& state) {
    TDXTimer t;
    t.DefinirInterval(0);
    Mesurer(state, t);
}
BENCHMARK(BM_DXTimerIntervalleZero)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
