// Coût des libellés des menus à l'ouverture : toutes les lignes de la table rendues en
// images (une ou trois chacune), puis la création des contrôles sur leurs fenêtres.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>

#include "kit/ressources.h"
#include "windows/libelles_qt.h"

namespace {

// Seulement les images : texte final, police, ombre et texte sur fond transparent.
void BM_ImagesDeToutesLesLignes(benchmark::State& state) {
    const TInfosProgramme infos = InfosProgramme();
    for (auto _ : state) {
        int64_t pixels = 0;
        for (const TListeLabel& ligne : ListeLibelles) {
            const QString texte = QString::fromStdString(TexteLibelle(ligne, infos));
            const QFont police = PoliceLibelle(ligne.Taille, ligne.Style);
            for (int32_t i = 0; i < NombreImages(ligne); ++i)
                pixels += ImageLibelle(texte, police, QColor::fromRgb(ligne.Couleur[static_cast<size_t>(i)]),
                                       DecalageOmbre(ligne.Taille))
                              .width();
        }
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_ImagesDeToutesLesLignes)->Unit(benchmark::kMillisecond);

// Tout ce que font les quatre fenêtres à leur création : images et contrôles.
void BM_CreationDesQuatreFenetres(benchmark::State& state) {
    for (auto _ : state) {
        QWidget menu, parchemin, ouverture, informations;
        menu.resize(1024, 768);
        parchemin.resize(400, 500);
        ouverture.resize(300, 300);
        informations.resize(300, 160);
        CreerLibelles(TProprietaireLibelle::MenuGeneral, &menu);
        CreerLibelles(TProprietaireLibelle::MenuParchemin, &parchemin);
        CreerLibelles(TProprietaireLibelle::Ouverture, &ouverture);
        CreerLibelles(TProprietaireLibelle::Informations, &informations);
        benchmark::DoNotOptimize(ListeLabels.size());
    }
}
BENCHMARK(BM_CreationDesQuatreFenetres)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (RessourceExiste(QStringLiteral("POLICE")))
        QFontDatabase::addApplicationFontFromData(RessourceBrute(QStringLiteral("POLICE")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
