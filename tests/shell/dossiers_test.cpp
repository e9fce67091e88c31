#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/dossiers.h"
#include "shell/plateforme.h"

namespace fs = std::filesystem;

TEST(DossierFichiers, DonneesUtilisateurSelonXdgEtHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* attendu;
    } cas[] = {
        {"/x/donnees", "/home/a", "/x/donnees/Alvane/"},
        {"/x/donnees/", "/home/a", "/x/donnees/Alvane/"},
        {"", "/home/a", "/home/a/.local/share/Alvane/"},
        {"relatif/donnees", "/home/a/", "/home/a/.local/share/Alvane/"}, // ignoré : pas absolu
        {"", "", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(DossierDonneesUtilisateur(c.xdg, c.home), c.attendu) << c.xdg << " " << c.home;
}

TEST(DossierFichiers, ProgrammeInscriptibleGardeSonDossierSinonDonnees) {
    const fs::path racine = fs::temp_directory_path() / ("alvane_dossier_fichiers_" + std::to_string(::getpid()));
    fs::remove_all(racine);
    const fs::path programme = racine / "programme", donnees = racine / "donnees";
    fs::create_directories(programme);

    // Dossier inscriptible : rien ne change, rien n'est créé ailleurs, aucun reste de l'essai.
    EXPECT_TRUE(DossierInscriptible(programme.string()));
    EXPECT_EQ(ChoisirDossierFichiers(programme.string(), donnees.string(), ""), programme.string() + "/");
    EXPECT_FALSE(fs::exists(donnees));
    EXPECT_TRUE(fs::is_empty(programme));

    // Installé pour tous (marque posée par l'installation) : les données, créées, même pour root.
    std::ofstream(programme / FichierMarqueInstallation) << "";
    EXPECT_EQ(ChoisirDossierFichiers(programme.string(), donnees.string(), "/ailleurs"),
              (donnees / "Alvane").string() + "/");
    EXPECT_TRUE(fs::is_directory(donnees / "Alvane"));
    fs::remove(programme / FichierMarqueInstallation);

    // Sans droit d'écriture (root écrit partout : ce cas ne se voit que sous un utilisateur).
    fs::permissions(programme, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_FALSE(DossierInscriptible(programme.string()));
        EXPECT_EQ(ChoisirDossierFichiers(programme.string(), "", (racine / "maison").string()),
                  (racine / "maison/.local/share/Alvane").string() + "/");
        // Nulle part où aller : le dossier du programme reste le seul connu.
        EXPECT_EQ(ChoisirDossierFichiers(programme.string(), "", ""), programme.string() + "/");
    }
    EXPECT_FALSE(DossierInscriptible((racine / "absent").string()));
    fs::permissions(programme, fs::perms::owner_all);
    fs::remove_all(racine);
}

TEST(PlateformeQt, XSousWaylandSeulementSansChoixEtAvecServeurX) {
    const struct {
        const char* qpa;
        const char* wayland;
        const char* x;
        const char* attendu;
    } cas[] = {
        {"", "wayland-0", ":0", "xcb"},        // session Wayland qui offre XWayland
        {"", "wayland-0", "", ""},             // pas de serveur X : Wayland reste
        {"wayland", "wayland-0", ":0", ""},    // choix de l'utilisateur respecté
        {"offscreen", "", ":0", ""},
        {"", "", ":0", ""},                    // session X : Qt choisit déjà X
        {"", "", "", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(PlateformeQtPreferee(c.qpa, c.wayland, c.x), c.attendu) << c.qpa << "|" << c.wayland << "|" << c.x;
}
