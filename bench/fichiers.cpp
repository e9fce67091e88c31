// Fichiers des joueurs virtuels : enregistrer et recharger un joueur de 41 000 positions
// (la taille du plus gros joueur fourni), et l'aller-retour d'un membre de 1 Mo par l'archive.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "players/archive.h"
#include "players/joueur.h"

namespace {

constexpr int NbPositions = 41000;

std::string DossierJetable() {
    std::string modele = (std::filesystem::temp_directory_path() / "alvane-banc-XXXXXX").string();
    return mkdtemp(modele.data()) ? modele + "/" : std::string("./");
}

// Un joueur aux clés de positions pleines (9 octets, chacun 0..242), comme après un long entraînement.
void RemplirJoueur() {
    InitialiserPersonnage("Suzanne", 38229.7215554398, 5, 5, 3056, 1000, CaractereModele(4));
    std::mt19937 hasard(42);
    std::uniform_int_distribution<int> octet(0, 242), valeur(0, 1000);
    while (NombreEtats() < NbPositions) {
        std::string cle(9, '\0');
        for (char& c : cle)
            c = static_cast<char>(octet(hasard));
        EcrireEtat(cle, valeur(hasard));
    }
}

void BM_EnregistrerJoueur(benchmark::State& etat) {
    RemplirJoueur();
    const std::string dossier = DossierJetable();
    for (auto _ : etat) {
        if (!EnregistrerPersonnage(dossier + NomFichierJoueur, dossier + NomFichierEtats))
            etat.SkipWithError("écriture");
    }
    etat.counters["positions"] = NbPositions;
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_EnregistrerJoueur)->Unit(benchmark::kMillisecond);

void BM_ChargerJoueur(benchmark::State& etat) {
    RemplirJoueur();
    const std::string dossier = DossierJetable();
    EnregistrerPersonnage(dossier + NomFichierJoueur, dossier + NomFichierEtats);
    for (auto _ : etat) {
        ChargerPersonnage(dossier);
        if (EtatChargement != ChargementReussi || NombreEtats() != NbPositions) etat.SkipWithError("lecture");
    }
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_ChargerJoueur)->Unit(benchmark::kMillisecond);

// Le joueur entier par son archive : les trois membres écrits puis l'archive refaite, puis relue et chargée.
void BM_ArchiveJoueurAllerRetour(benchmark::State& etat) {
    RemplirJoueur();
    const std::string dossier = DossierJetable();
    std::ofstream(dossier + NomFichierVisage, std::ios::binary) << std::string(145 * 180 * 3 + 54, '\x7F');
    TBackupFile archive;
    for (auto _ : etat) {
        EnregistrerPersonnage(dossier + NomFichierJoueur, dossier + NomFichierEtats);
        archive.Backup({dossier + NomFichierJoueur, dossier + NomFichierEtats, dossier + NomFichierVisage},
                       dossier + "Suzanne.kvj");
        archive.Restore(dossier + "Suzanne.kvj", dossier + "travail");
        ChargerPersonnage(dossier + "travail");
        if (EtatChargement != ChargementReussi) etat.SkipWithError("aller-retour");
    }
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_ArchiveJoueurAllerRetour)->Unit(benchmark::kMillisecond);

void BM_ArchiveMembreUnMo(benchmark::State& etat) {
    const std::string dossier = DossierJetable();
    // Des octets qui se compressent à moitié environ, comme une image ou des états.
    std::string contenu(1 << 20, '\0');
    std::mt19937 hasard(7);
    for (size_t i = 0; i < contenu.size(); ++i)
        contenu[i] = static_cast<char>(i % 3 ? hasard() % 16 : hasard());
    std::ofstream(dossier + "membre.bin", std::ios::binary) << contenu;
    TBackupFile archive;
    for (auto _ : etat) {
        std::ostringstream sortie;
        archive.BackupToStream({dossier + "membre.bin"}, sortie);
        std::istringstream entree(sortie.str());
        if (!archive.RestoreFromStream(entree, dossier + "extrait")) etat.SkipWithError("archive");
    }
    etat.SetBytesProcessed(static_cast<int64_t>(etat.iterations()) * static_cast<int64_t>(contenu.size()));
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_ArchiveMembreUnMo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
