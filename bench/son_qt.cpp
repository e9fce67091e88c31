// Ce que coûte la sortie audio : l'ouvrir (le premier son après deux secondes de silence la
// rouvre) et la fermer, au format du mélangeur du jeu, et le temps que rend la main un son
// joué sortie ouverte ou sortie fermée, sur le fil de l'interface.
//
// Le pilote est celui de SDL_AUDIODRIVER, « dummy » par défaut ; pour un vrai serveur de son :
//   pulseaudio -n -L module-null-sink -L module-native-protocol-unix --exit-idle-time=-1 &
//   SDL_AUDIODRIVER=pulseaudio bench_son_qt
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include "kit/son.h"

namespace {

SDL_AudioDeviceID OuvrirSortie() {
    // Le format que demande le mélangeur du jeu.
    SDL_AudioSpec voulu{};
    voulu.freq = 44100;
    voulu.format = AUDIO_F32SYS;
    voulu.channels = 2;
    voulu.samples = 512;
    voulu.callback = [](void*, Uint8* flux, int longueur) { SDL_memset(flux, 0, static_cast<size_t>(longueur)); };
    SDL_AudioSpec obtenu{};
    const SDL_AudioDeviceID peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
    if (peripherique != 0) SDL_PauseAudioDevice(peripherique, 0);
    return peripherique;
}

bool PreparerAudio(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        state.SkipWithError("pas de sous-système audio");
        return false;
    }
    state.SetLabel(SDL_GetCurrentAudioDriver());
    return true;
}

void BM_OuvertureSortie(benchmark::State& state) {
    if (!PreparerAudio(state)) return;
    for (auto _ : state) {
        const SDL_AudioDeviceID peripherique = OuvrirSortie();
        state.PauseTiming();
        if (peripherique == 0) {
            state.SkipWithError("sortie impossible à ouvrir");
            break;
        }
        SDL_CloseAudioDevice(peripherique);
        state.ResumeTiming();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_OuvertureSortie)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FermetureSortie(benchmark::State& state) {
    if (!PreparerAudio(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        const SDL_AudioDeviceID peripherique = OuvrirSortie();
        if (peripherique == 0) {
            state.SkipWithError("sortie impossible à ouvrir");
            break;
        }
        // La sortie a tourné un peu, comme celle d'un son fini.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        state.ResumeTiming();
        SDL_CloseAudioDevice(peripherique);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_FermetureSortie)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Un clic de 20 ms, 16 bits mono à 22 050 Hz.
QByteArray Clic() {
    const int echantillons = 441;
    QByteArray donnees(echantillons * 2, '\0');
    for (int i = 0; i < echantillons; ++i)
        donnees[2 * i + 1] = static_cast<char>(i % 40 < 20 ? 0x20 : -0x20);
    QByteArray format(16, '\0');
    auto ecrire = [&](int position, uint32_t valeur, int octets) {
        for (int k = 0; k < octets; ++k)
            format[position + k] = static_cast<char>((valeur >> (8 * k)) & 0xFF);
    };
    ecrire(0, 1, 2);
    ecrire(2, 1, 2);
    ecrire(4, 22050, 4);
    ecrire(8, 44100, 4);
    ecrire(12, 2, 2);
    ecrire(14, 16, 2);
    auto bloc = [](const char* nom, const QByteArray& contenu) {
        QByteArray taille(4, '\0');
        for (int k = 0; k < 4; ++k)
            taille[k] = static_cast<char>((contenu.size() >> (8 * k)) & 0xFF);
        return QByteArray(nom, 4) + taille + contenu;
    };
    const QByteArray blocs = bloc("fmt ", format) + bloc("data", donnees);
    QByteArray taille(4, '\0');
    for (int k = 0; k < 4; ++k)
        taille[k] = static_cast<char>(((blocs.size() + 4) >> (8 * k)) & 0xFF);
    return "RIFF" + taille + "WAVE" + blocs;
}

// Le temps que Play retient l'interface ; sortie fermée (range 1) : le premier son après un silence.
void BM_SonSurLInterface(benchmark::State& state) {
    const bool fermee = state.range(0) != 0;
    if (!AudioDisponible()) {
        state.SkipWithError("pas de sortie audio");
        return;
    }
    TWaveCollection sons;
    TWaveCollectionItem& clic = sons.AjouterOctets("Clic", Clic());
    clic.Play(true); // converti une fois, hors mesure
    for (auto _ : state) {
        state.PauseTiming();
        if (fermee) FermerSortieAudio();
        state.ResumeTiming();
        clic.Play(false);
        state.PauseTiming();
        while (clic.NombreLecturesEnCours() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SonSurLInterface)
    ->ArgName("sortie_fermee")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
