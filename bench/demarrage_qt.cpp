// Démarrage : le programme (ses fenêtres dans leur ordre et leurs connexions) jusqu'à la
// première image du menu principal (avec les 20 joueurs fournis à lire), la lecture
// d'un dossier de 50 joueurs et la vérification de l'aide déjà en place.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>

#include "kit/ressources.h"
#include "kit/son.h"
#include "opponents/personnage.h"
#include "players/joueur.h"
#include "players/listes.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/fichiers.h"
#include "shell/programme_qt.h"
#include "windows/menu_general_qt.h"

namespace {

bool VisageLisible(const std::string& octets) {
    QImage visage;
    return visage.loadFromData(reinterpret_cast<const uchar*>(octets.data()),
                               static_cast<int>(octets.size()));
}

// Un dossier du programme avec les joueurs fournis, et « copies » joueurs de plus (ID distincts).
struct TDossierJoueurs {
    explicit TDossierJoueurs(int copies) {
        DefinirDossierProgramme(Dossier.path().toStdString());
        InstallerJoueursFournis(DossierProgramme());
        const auto fournis = ListerFichiers(CheminJoueurs(), "*.kvj");
        TBackupFile archive;
        const std::string travail = CheminTemporaire();
        for (int i = 0; i < copies; ++i) {
            SupprimerDossier(travail);
            archive.Restore(fournis[static_cast<size_t>(i) % fournis.size()], travail);
            auto texte = LireFichierEntier(travail + NomFichierJoueur, TailleJoueurMaximale).value_or("");
            // La deuxième ligne est l'ID : une copie est un autre joueur.
            const size_t debut = texte.find("\r\n") + 2;
            const size_t fin = texte.find("\r\n", debut);
            texte.replace(debut, fin - debut, TexteID(50000.0 + i));
            EcrireFichierAtomique(travail + NomFichierJoueur, texte);
            archive.Backup(
                {travail + NomFichierJoueur, travail + NomFichierEtats, travail + NomFichierVisage},
                CheminJoueurs() + "Copie" + std::to_string(i) + ".kvj");
        }
        SupprimerDossier(travail);
    }
    QTemporaryDir Dossier;
};

void BM_ListeDe50Joueurs(benchmark::State& state) {
    TDossierJoueurs dossier(30);
    TBackupFile archive;
    size_t n = 0;
    for (auto _ : state)
        n = LireJoueursVirtuels(archive, VisageLisible).size();
    state.counters["joueurs"] = static_cast<double>(n);
}
BENCHMARK(BM_ListeDe50Joueurs)->Unit(benchmark::kMillisecond);

// Ce que fait le programme entre la création de l'application et la première image du menu.
void BM_MenuJusquALaPremiereImage(benchmark::State& state) {
    TDossierJoueurs dossier(0);
    for (auto _ : state) {
        TProgramme programme;
        TMenuGeneral& menu = programme.Menu();
        menu.show();
        // La première image : le menu peint dans son tampon, comme à l'écran.
        QPixmap image = menu.grab();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        menu.hide();
        ListeLabels.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuJusquALaPremiereImage)->Unit(benchmark::kMillisecond)->Iterations(10);

// L'aide du dossier comparée à chaque démarrage (après la première image) à celle que porte le
// programme : déjà en place, elle n'est que relue, jamais réécrite.
void BM_AideDejaEnPlace(benchmark::State& state) {
    QTemporaryDir dossier;
    const std::string chemin = dossier.path().toStdString() + "/";
    InstallerAide(chemin);
    for (auto _ : state)
        InstallerAide(chemin);
}
BENCHMARK(BM_AideDejaEnPlace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    EnregistrerPolicePrivee();
    SonCoupe = -1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
