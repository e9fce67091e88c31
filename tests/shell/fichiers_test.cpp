// L'écrivain de fichiers : tout ou rien, droits gardés, aucun fichier provisoire laissé.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
}

} // namespace
