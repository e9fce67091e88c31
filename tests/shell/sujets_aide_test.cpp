// La page d'aide ouverte par F1 selon l'écran, et le fichier d'aide retenu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "shell/sujets_aide.h"
#include "shell/valeurs.h"

namespace fs = std::filesystem;

TEST(SujetsAide, PageDeChaqueEcran) {
    struct TCas {
        const char* Nom;
        TEcranAide Ecran;
        const char* Sujet;
    };
    // The three flags come before the page number. As the cases show, the first flag alone leads
    // to the virtual players page, the second alone to the load page, and the second with the
    // third to the save page. Otherwise the page decides, several network pages share reseau.htm,
    // and unknown or negative pages give index.htm.
    const TCas cas[] = {
        {"accueil", {false, false, false, PageAccueil}, "index.htm"},
        {"choix du mode", {false, false, false, PageModeJeu}, "index.htm"},
        {"deux joueurs", {false, false, false, PageDeuxJoueurs}, "deuxjoueurs.htm"},
        {"mode réseau", {false, false, false, PageReseau}, "reseau.htm"},
        {"rejoindre en local", {false, false, false, PageRejointLocale}, "reseau.htm"},
        {"joueur virtuel", {false, false, false, PageVirtuel}, "virtuel.htm"},
        {"ordinateur", {false, false, false, PageOrdinateur}, "ordinateur.htm"},
        {"créer en local", {false, false, false, PageCreationLocale}, "reseau.htm"},
        {"créer sur Internet", {false, false, false, PageCreationInternet}, "reseau.htm"},
        {"rejoindre sur Internet", {false, false, false, PageRejointInternet}, "reseau.htm"},
        {"page inconnue", {false, false, false, 99}, "index.htm"},
        {"page négative", {false, false, false, -1}, "index.htm"},
        {"chargement d'une partie", {false, true, false, PageOrdinateur}, "ouvrir.htm"},
        {"sauvegarde d'une partie", {false, true, true, PageDeuxJoueurs}, "enregistrer.htm"},
        {"gestion devant tout", {true, true, true, PageVirtuel}, "joueursvirtuels.htm"},
        {"gestion depuis l'accueil", {true, false, false, PageAccueil}, "joueursvirtuels.htm"},
        // Le champ du nom n'existe qu'avec le navigateur : seul, il ne compte pas.
        {"nom sans navigateur", {false, false, true, PageOrdinateur}, "ordinateur.htm"},
    };
    // Besides matching the expected topic, each returned topic must be listed in SujetsAide, so
    // the help file is required to carry every page that F1 can open.
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string sujet = SujetAide(c.Ecran);
        EXPECT_EQ(sujet, c.Sujet);
        // Toute page ouverte fait partie de celles que le fichier d'aide doit porter.
        EXPECT_NE(std::find(SujetsAide.begin(), SujetsAide.end(), sujet), SujetsAide.end());
    }
}

TEST(SujetsAide, FichierDuDossierPuisCopieDeSecoursPuisRien) {
    // The process id keeps parallel runs apart, and remove_all first clears leftovers from an
    // earlier run.
    const fs::path dossier = fs::temp_directory_path() / ("alvane_aide_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier / "Documentation" / "Aide");
    const std::string programme = dossier.string() + "/";

    // With neither file present the result is an empty string.
    EXPECT_EQ(CheminFichierAide(programme), "");
    // Un dossier qui porte le nom du fichier n'est pas un fichier d'aide.
    fs::create_directories(dossier / "Documentation" / "Aide" / "Alvane.chm");
    // A directory bearing the file's name is refused as well.
    EXPECT_EQ(CheminFichierAide(programme), "");
    fs::remove(dossier / "Documentation" / "Aide" / "Alvane.chm");

    std::ofstream(dossier / "Documentation" / "Aide" / "Alvane.chm") << "secours";
    // The copy under Documentation/Aide is used while the file beside the program is missing; the
    // file beside the program takes over as soon as it exists.
    EXPECT_EQ(fs::path(CheminFichierAide(programme)), dossier / "Documentation" / "Aide" / "Alvane.chm");
    std::ofstream(dossier / "Alvane.chm") << "principal";
    EXPECT_EQ(fs::path(CheminFichierAide(programme)), dossier / "Alvane.chm");
    fs::remove_all(dossier);
}
