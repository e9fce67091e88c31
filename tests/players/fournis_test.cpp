#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "outils_test.h"
#include "players/archive.h"
#include "players/joueur.h"

namespace fs = std::filesystem;

TEST(JoueursFournis, MembresEtFiches) {
    if (!fs::exists(ALVANE_JOUEURS_FOURNIS)) GTEST_SKIP() << "ressource des joueurs fournis absente";
    TDossierJetable dossier;
    const std::string commande =
        "cd '" + dossier.Chemin() + "' && '" ALVANE_CMAKE "' -E tar xf '" ALVANE_JOUEURS_FOURNIS "'";
    ASSERT_EQ(std::system(commande.c_str()), 0);

    struct Cas {
        const char* nom;
        bool feminin;
        int32_t plafond, niveauDepart, concentration, style, fantaisie, formation, renforcement;
        bool entraine;
    };
    const Cas cas[] = {
        {"Alex", false, 4, 1, 3, 2, 7, 0, 0, false},         {"Anne", true, 7, 3, 8, -4, 2, 502, 0, true},
        {"Bernard", false, 8, 5, 7, 3, 3, 0, 0, false},      {"Charles", false, 7, 4, 6, 4, 4, 511, 0, true},
        {"Claire", true, 9, 6, 9, -2, 2, 0, 0, false},       {"David", false, 5, 2, 5, 5, 6, 0, 0, false},
        {"Emma", true, 6, 2, 6, 1, 5, 0, 0, false},          {"Henri", false, 8, 6, 6, -5, 1, 0, 0, false},
        {"Julie", true, 3, 1, 2, 0, 9, 0, 0, false},         {"Karim", false, 6, 3, 4, 4, 8, 0, 0, false},
        {"Laura", true, 7, 4, 7, -1, 4, 0, 0, false},        {"Marc", false, 9, 7, 8, 2, 2, 0, 0, false},
        {"Nadia", true, 8, 4, 8, 0, 5, 0, 0, false},         {"Paul", false, 5, 4, 3, -3, 3, 0, 0, false},
        {"Rose", true, 6, 5, 5, -4, 2, 0, 0, false},         {"Simon", false, 10, 5, 7, 5, 3, 0, 0, false},
        {"Suzanne", true, 10, 6, 9, 0, 1, 3056, 1000, true}, {"Tom", false, 10, 7, 10, -1, 0, 0, 0, false},
        {"Victor", false, 7, 5, 9, -3, 2, 0, 0, false},      {"Zoé", true, 4, 2, 4, 3, 6, 0, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string kvj = dossier.Chemin() + c.nom + ExtensionJoueur;
        std::ifstream flux(kvj, std::ios::binary);
        const auto membres = ListerArchive(flux);
        ASSERT_TRUE(membres.has_value());
        ASSERT_EQ(membres->size(), 3u);
        EXPECT_EQ((*membres)[0].Nom, NomFichierJoueur);
        EXPECT_EQ((*membres)[1].Nom, NomFichierEtats);
        EXPECT_EQ((*membres)[2].Nom, NomFichierVisage);
        EXPECT_EQ((*membres)[1].Taille == 0, !c.entraine);

        TBackupFile archive;
        const std::string travail = dossier.Chemin() + "travail/";
        ASSERT_TRUE(archive.Restore(kvj, travail));
        const TFicheJoueur f = LireFicheJoueur(travail + NomFichierJoueur);
        EXPECT_EQ(f.Nom, c.nom);
        EXPECT_EQ(f.NbFormation, c.formation);
        EXPECT_EQ(f.NbRenforcement, c.renforcement);
        EXPECT_EQ(f.NbFormationInitiale, c.formation);
        EXPECT_EQ(f.NbEtats > 0, c.entraine);
        const TCaractere attendu{c.plafond, c.niveauDepart, c.concentration, c.style, c.fantaisie,
                                 0,         c.feminin};
        EXPECT_EQ(f.Caractere, attendu);
        // Les positions apprises se chargent toutes, aussi nombreuses que la fiche le dit.
        EXPECT_EQ(ChargerPersonnage(travail), "");
        EXPECT_EQ(EtatChargement, ChargementReussi);
        EXPECT_EQ(NombreEtats(), f.NbEtats);
        ViderMemoire();
    }
}
