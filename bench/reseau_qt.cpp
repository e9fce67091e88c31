// Latence d'un coup entre deux « alvane-outils reseau » : du coup demandé d'un côté au pion
// posé de l'autre (la chute animée comprise), et l'écart entre les deux pions posés (ce que
// le transport ajoute). Sur TCP en boucle locale, puis par le relais sous « php -S ».
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <algorithm>
#include <numeric>

#include "joueur_outil.h"
#include "relais/serveur_php.h"

namespace {

// 41 coups sans alignement : le plateau se remplit sans que la manche finisse.
const std::string CoupsSansGain = "65617356615221567642233737747314144542532";

// The vector is copied and sorted, and its index is p × size clamped to the last element. With 40
// latencies, p = 0.95 gives index 38 and p = 0.50 gives index 20.
double Centile(std::vector<int64_t> v, double p) {
    std::sort(v.begin(), v.end());
    return static_cast<double>(
        v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))]);
}

void Mesurer(benchmark::State& etat, bool relais) {
    std::unique_ptr<TServeurPhp> serveur;
    QElapsedTimer chrono;
    chrono.start();
    // Both tools share one chrono, so the timestamps they record are comparable.
    TJoueurOutil hote(chrono), invite(chrono);
    if (relais) {
        serveur = std::make_unique<TServeurPhp>(ScriptRelaisSource());
        hote.Lancer(ALVANE_OUTILS, {"reseau", "creer", serveur->Adresse(), "alice"});
        // This waits up to 10 s for a line starting with "code ". The text after those five
        // characters is the code passed to the guest.
        AttendreQue([&] { return hote.Trouver("code ") >= 0; }, 10000);
        const int ligne = hote.Trouver("code ");
        if (ligne < 0) {
            etat.SkipWithError("pas de code du relais");
            return;
        }
        invite.Lancer(ALVANE_OUTILS, {"reseau", "rejoindre", serveur->Adresse(),
                                      hote.Lignes[static_cast<size_t>(ligne)].Texte.substr(5), "bob"});
    } else {
        QTcpServer libre;
        // Listening on port 0 lets the system choose a free port. Closing it again leaves that
        // port for the host tool.
        libre.listen(QHostAddress::LocalHost, 0);
        const std::string port = std::to_string(libre.serverPort());
        libre.close();
        hote.Lancer(ALVANE_OUTILS, {"reseau", "serveur", "alice", "--port", port});
        AttendreQue([&] { return hote.Trouver("etat 2") >= 0; }, 10000);
        invite.Lancer(ALVANE_OUTILS, {"reseau", "client", "127.0.0.1", "bob", "--port", port});
    }
    // "jouer" is sent only once the host reports "etat 3", waiting up to 15 s.
    AttendreQue([&] { return hote.Trouver("etat 3") >= 0; }, 15000);
    hote.Ecrire("jouer");
    TMatchOutils match{hote, invite, chrono};
    // The first move is played outside the timed loop. Its latencies and gaps are then cleared, so
    // only the loop's moves are counted.
    if (!match.Ouvrir() || !match.Jouer(CoupsSansGain.substr(0, 1))) {
        etat.SkipWithError("la partie ne s'ouvre pas");
        return;
    }
    match.Latences.clear();
    match.Ecarts.clear();
    size_t n = 1;
    for (auto _ : etat) {
        // n indexes the next move. The 41-move sequence minus the opening one leaves exactly 40,
        // matching Iterations(40).
        if (n >= CoupsSansGain.size() || !match.Jouer(CoupsSansGain.substr(n++, 1))) {
            etat.SkipWithError("coup perdu");
            break;
        }
        // Latencies are in microseconds. Dividing by 1e6 gives the seconds that SetIterationTime
        // expects, and dividing by 1000 below gives the millisecond counters.
        etat.SetIterationTime(static_cast<double>(match.Latences.back()) / 1e6);
    }
    // If no move succeeded, there is nothing to summarise, and the mean would divide by zero.
    if (match.Latences.empty()) return;
    const double moyenne =
        static_cast<double>(std::accumulate(match.Ecarts.begin(), match.Ecarts.end(), int64_t{0})) /
        static_cast<double>(match.Ecarts.size());
    etat.counters["latence_p50_ms"] = Centile(match.Latences, 0.50) / 1000;
    etat.counters["latence_p95_ms"] = Centile(match.Latences, 0.95) / 1000;
    etat.counters["ecart_moy_ms"] = moyenne / 1000;
    etat.counters["ecart_p95_ms"] = Centile(match.Ecarts, 0.95) / 1000;
    // Each tool is sent "fin" and given up to 5 s to exit.
    hote.Ecrire("fin");
    invite.Ecrire("fin");
    hote.Termine(5000);
    invite.Termine(5000);
}

void LatenceTCP(benchmark::State& etat) {
    Mesurer(etat, false);
}
void LatenceRelais(benchmark::State& etat) {
    Mesurer(etat, true);
}

BENCHMARK(LatenceTCP)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LatenceRelais)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
