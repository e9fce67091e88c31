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
#include "shell/ini.h"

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

// 100 000 clés d'une même table choisies pour tomber au début de la table sous une clé
// secrète connue (une sur mille s'y prête). Argument 0 : chargées sous cette clé, le cas
// d'un hachage fixe qu'un attaquant connaît ; 1 : sous une autre clé, le cas réel ;
// 2 : des clés au hasard, la référence.
void BM_ChargerClesHostiles(benchmark::State& etat) {
    constexpr size_t NbCles = 100000;
    constexpr size_t Masque = (size_t{1} << 18) - 1; // la table de 100 000 clés a 2^18 places
    std::vector<std::string> cles;
    DefinirGraineMemoire(7, 11);
    std::mt19937_64 hasard(3);
    while (cles.size() < NbCles) {
        std::string cle(9, '\0');
        cle[0] = 'a';
        for (size_t i = 1; i < cle.size(); ++i)
            cle[i] = static_cast<char>(hasard() % 243);
        if (etat.range(0) == 2 || (HachageEtat(cle) & Masque) < 256) cles.push_back(cle);
    }
    if (etat.range(0) == 1) DefinirGraineMemoire(0x243F6A8885A308D3ull, 0x13198A2E03707344ull);
    uint64_t sondages = 0;
    for (auto _ : etat) {
        TTableEtats table;
        for (const std::string& cle : cles)
            table.Ecrire(cle, 500);
        sondages = table.Sondages();
        benchmark::DoNotOptimize(table.size());
    }
    etat.counters["sondages_par_cle"] = static_cast<double>(sondages) / NbCles;
}
BENCHMARK(BM_ChargerClesHostiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Un Alvane.ini hostile de 4 Mio : mémoire tenue par le lecteur, en octets par octet lu.
void BM_LireIniHostile(benchmark::State& etat) {
    const char* motifs[] = {"\n", "\r", "[x]\r\n", "a=1\r\n"};
    const std::string motif = motifs[etat.range(0)];
    std::string texte;
    while (texte.size() + motif.size() <= TFichierIni::TailleMaximale) texte += motif;
    size_t occupes = 0;
    for (auto _ : etat) {
        TFichierIni ini;
        ini.Charger(texte);
        occupes = ini.OctetsOccupes();
    }
    etat.counters["octets_par_octet"] = static_cast<double>(occupes) / static_cast<double>(texte.size());
}
BENCHMARK(BM_LireIniHostile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
