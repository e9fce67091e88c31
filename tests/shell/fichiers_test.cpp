// L'écrivain de fichiers : tout ou rien, droits gardés, aucun fichier provisoire laissé.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <fstream>

#include "shell/fichiers.h"

namespace fs = std::filesystem;

namespace {

class Fichiers : public ::testing::Test {
protected:
    void SetUp() override {
        dossier = fs::temp_directory_path() / ("alvane_fichiers_" + std::to_string(getpid()));
        fs::remove_all(dossier);
        fs::create_directories(dossier);
    }
    void TearDown() override { fs::remove_all(dossier); }
    size_t NombreDeFichiers() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()));
    }
    fs::path dossier;
};

TEST_F(Fichiers, RemplaceEnGardantLesDroits) {
    const std::string chemin = (dossier / "Alvane.ini").string();
    ASSERT_TRUE(EcrireFichierAtomique(chemin, "un"));
    struct stat etat {};
    ASSERT_EQ(stat(chemin.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0644u);
    ASSERT_EQ(chmod(chemin.c_str(), 0600), 0);
    ASSERT_TRUE(EcrireFichierAtomique(chemin, "deux"));
    ASSERT_EQ(stat(chemin.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0600u);
    EXPECT_EQ(LireFichierEntier(chemin, 100), "deux");
    EXPECT_EQ(NombreDeFichiers(), 1u);
}

TEST_F(Fichiers, UnEchecLaisseLAncienFichier) {
    const std::string chemin = (dossier / "Alvane1.kv").string();
    ASSERT_TRUE(EcrireFichierAtomique(chemin, "ancien"));
    // Une cible qui est un dossier ne peut pas être remplacée par un fichier.
    fs::create_directories(dossier / "bloque");
    EXPECT_FALSE(EcrireFichierAtomique((dossier / "bloque").string(), "x"));
    EXPECT_FALSE(EcrireFichierAtomique((dossier / "absent" / "f").string(), "x"));
    EXPECT_EQ(LireFichierEntier(chemin, 100), "ancien");
    EXPECT_EQ(NombreDeFichiers(), 2u); // Alvane1.kv et bloque, sans provisoire
}

TEST_F(Fichiers, LectureBornee) {
    const std::string chemin = (dossier / "f").string();
    ASSERT_TRUE(EcrireFichierAtomique(chemin, "0123456789"));
    EXPECT_EQ(LireFichierEntier(chemin, 10), "0123456789");
    EXPECT_FALSE(LireFichierEntier(chemin, 9));
    EXPECT_FALSE(LireFichierEntier(dossier.string(), 100));
    // Ni lien symbolique (même vers un fichier lisible), ni tube nommé (qui bloquerait).
    fs::create_symlink(chemin, dossier / "lien");
    EXPECT_FALSE(LireFichierEntier((dossier / "lien").string(), 100));
    ASSERT_EQ(mkfifo((dossier / "tube").c_str(), 0600), 0);
    EXPECT_FALSE(LireFichierEntier((dossier / "tube").string(), 100));
}

// Ce qu'un enregistrement tué a laissé part ; rien d'autre, même d'un nom voisin.
TEST_F(Fichiers, ProvisoiresAbandonnesEffaces) {
    const auto creer = [&](const std::string& nom) {
        std::ofstream(dossier / nom) << "x";
    };
    for (const char* nom :
         {".Alvane1.kv.aB3xY9", ".Alvane.ini.000000", ".Robin des bois.kvj.Zz9Q1w", ".Statistiques.txt.q1W2e3"})
        creer(nom);
    const std::vector<std::string> gardes = {
        ".Alvane.verrou",       // le verrou d'instance
        "Alvane1.kv",           // l'emplacement lui-même
        ".notes.txt.aB3xY9",    // pas un fichier du jeu
        ".Alvane1.kv.aB3xY",    // cinq caractères seulement
        ".Alvane1.kv.aB3-Y9",   // pas le modèle de mkostemp
        ".kv.aB3xY9",           // pas de nom avant l'extension
    };
    for (const std::string& nom : gardes)
        creer(nom);
    fs::create_directory(dossier / ".Alvane2.kv.dossie");
    fs::create_symlink(dossier / "Alvane1.kv", dossier / ".Alvane3.kv.lienAB");
    SupprimerFichiersProvisoires(dossier.string());
    SupprimerFichiersProvisoires((dossier / "absent").string());
    std::vector<std::string> restes;
    for (const auto& e : fs::directory_iterator(dossier))
        restes.push_back(e.path().filename().string());
    std::sort(restes.begin(), restes.end());
    std::vector<std::string> attendus = gardes;
    attendus.insert(attendus.end(), {".Alvane2.kv.dossie", ".Alvane3.kv.lienAB"});
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(restes, attendus);
}

} // namespace
