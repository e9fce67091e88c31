// Les longues opérations des fenêtres des joueurs virtuels, menées par les fenêtres
// elles-mêmes (sans écran) : la création par défaut (3 000 parties dont 1 000 contre
// l'ordinateur), un entraînement de 10 000 parties, et ce que l'interface en ressent :
// le plus long écart entre deux tics d'une minuterie de 10 ms pendant l'opération, et le
// temps entre le clic sur « Annuler » et la fenêtre rendue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <vector>

#include "kit/bouton.h"
#include "kit/evenements.h"
#include "opponents/apprentissage.h"
#include "players/gestion.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "windows/former_qt.h"
#include "windows/gerer_qt.h"

namespace {

using Horloge = std::chrono::steady_clock;

double Ms(Horloge::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Les tics d'une minuterie de 10 ms pendant l'opération : l'interface les reçoit-elle ?
class TPouls {
public:
    TPouls() {
        FMinuterie.setInterval(10);
        QObject::connect(&FMinuterie, &QTimer::timeout, [this] { FTics.push_back(Horloge::now()); });
        FMinuterie.start();
    }
    double EcartMaximal() const {
        double m = 0;
        for (size_t i = 1; i < FTics.size(); ++i)
            m = std::max(m, Ms(FTics[i] - FTics[i - 1]));
        return m;
    }

private:
    QTimer FMinuterie;
    std::vector<Horloge::time_point> FTics;
};

struct TDossier {
    TDossier() {
        DefinirDossierProgramme(dossier.path().toStdString());
        std::filesystem::create_directories(CheminJoueurs());
        TraiterEvenementEnAttente = TraiterEvenementsLimite;
        SemerHasard(2004);
    }
    QTemporaryDir dossier;
};

void BM_CreationParLaFenetre(benchmark::State& state) {
    TDossier d;
    for (auto _ : state) {
        TFormer f;
        f.show();
        f.Nom().setText(QStringLiteral("Banc"));
        TPouls pouls;
        const auto debut = Horloge::now();
        f.Formation().click();
        state.counters["creation_s"] = Ms(Horloge::now() - debut) / 1000;
        state.counters["ecart_max_ms"] = pouls.EcartMaximal();
        state.counters["creee"] = f.result() == QDialog::Accepted;
    }
}
BENCHMARK(BM_CreationParLaFenetre)->Unit(benchmark::kSecond)->Iterations(1);

// range(0) : 0 l'entraînement entier, sinon « Annuler » cliqué au bout de range(0) ms.
void BM_Entrainement10000ParLaFenetre(benchmark::State& state) {
    TDossier d;
    TBackupFile archive;
    CreerJoueur(archive, "Banc", 40000, CaractereModele(1), 3000, 1000, {});
    for (auto _ : state) {
        TGerer g;
        g.show();
        g.ChoixParties().setCurrentIndex(5); // "10 000"
        Horloge::time_point clic{};
        if (state.range(0) > 0)
            QTimer::singleShot(static_cast<int>(state.range(0)), &g, [&] {
                clic = Horloge::now();
                g.BoutonEntrainer().click();
            });
        TPouls pouls;
        const auto debut = Horloge::now();
        g.BoutonEntrainer().click();
        const auto fin = Horloge::now();
        state.counters["duree_s"] = Ms(fin - debut) / 1000;
        state.counters["ecart_max_ms"] = pouls.EcartMaximal();
        if (state.range(0) > 0) state.counters["annulation_ms"] = Ms(fin - clic);
    }
}
BENCHMARK(BM_Entrainement10000ParLaFenetre)->Arg(0)->Arg(1500)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
