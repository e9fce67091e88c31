/*
 * Unpacks the shipped player archives from a tar resource using CMake's tar mode, then checks each
 * of twenty players against a fixed table. Each archive must list exactly three members, in
 * player, states and portrait order. It is restored into one shared work folder, its record is
 * read with LireFicheJoueur, and ChargerPersonnage loads it into the global character and state
 * memory, whose counters are then compared. ViderMemoire clears that memory before the next
 * player, so state counts do not accumulate.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "outils_test.h"
#include "players/archive.h"
#include "players/joueur.h"

namespace fs = std::filesystem;

TEST(JoueursFournis, MembresEtFiches) {
    // The test is skipped rather than failed when the resource path set at build time is missing.
    if (!fs::exists(ALVANE_JOUEURS_FOURNIS)) GTEST_SKIP() << "ressource des joueurs fournis absente";
    TDossierJetable dossier;
    const std::string commande =
        "cd '" + dossier.Chemin() + "' && '" ALVANE_CMAKE "' -E tar xf '" ALVANE_JOUEURS_FOURNIS "'";
    ASSERT_EQ(std::system(commande.c_str()), 0);

    // La table des joueurs fournis : caractère, compteurs et positions apprises.
    struct Cas {
        const char* nom;
        bool feminin;
        // The character fields in construction order, then CE, CA, the training counters and the
        // number of learned positions.
        int32_t plafond, niveauDepart, concentration, style, fantaisie, ce, ca, formation, renforcement,
            positions;
    };
    const Cas cas[] = {
        {"Alex", false, 4, 1, 3, 2, 7, 7, 8, 0, 0, 0},
        {"Anne", true, 7, 3, 8, -4, 2, 5, 5, 502, 0, 8597},
        {"Bernard", false, 8, 5, 7, 3, 3, 7, 8, 0, 0, 0},
        {"Charles", false, 7, 4, 6, 4, 4, 5, 5, 511, 0, 8442},
        {"Claire", true, 9, 6, 9, -2, 2, 7, 8, 0, 0, 0},
        {"David", false, 5, 2, 5, 5, 6, 7, 8, 0, 0, 0},
        {"Emma", true, 6, 2, 6, 1, 5, 7, 8, 0, 0, 0},
        {"Henri", false, 8, 6, 6, -5, 1, 7, 8, 0, 0, 0},
        {"Julie", true, 3, 1, 2, 0, 9, 7, 8, 0, 0, 0},
        {"Karim", false, 6, 3, 4, 4, 8, 7, 8, 0, 0, 0},
        {"Laura", true, 7, 4, 7, -1, 4, 7, 8, 0, 0, 0},
        {"Marc", false, 9, 7, 8, 2, 2, 7, 8, 0, 0, 0},
        {"Nadia", true, 8, 4, 8, 0, 5, 7, 8, 0, 0, 0},
        {"Paul", false, 5, 4, 3, -3, 3, 7, 8, 0, 0, 0},
        {"Rose", true, 6, 5, 5, -4, 2, 7, 8, 0, 0, 0},
        {"Simon", false, 10, 5, 7, 5, 3, 7, 8, 0, 0, 0},
        {"Suzanne", true, 10, 6, 9, 0, 1, 5, 5, 3056, 1000, 41440},
        {"Tom", false, 10, 7, 10, -1, 0, 7, 8, 0, 0, 0},
        {"Victor", false, 7, 5, 9, -3, 2, 7, 8, 0, 0, 0},
        {"Zoé", true, 4, 2, 4, 3, 6, 7, 8, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The name is appended directly, which relies on Chemin ending with a separator.
        const std::string kvj = dossier.Chemin() + c.nom + ExtensionJoueur;
        std::ifstream flux(kvj, std::ios::binary);
        const auto membres = ListerArchive(flux);
        ASSERT_TRUE(membres.has_value());
        ASSERT_EQ(membres->size(), 3u);
        EXPECT_EQ((*membres)[0].Nom, NomFichierJoueur);
        EXPECT_EQ((*membres)[1].Nom, NomFichierEtats);
        EXPECT_EQ((*membres)[2].Nom, NomFichierVisage);
        // The states member is empty exactly when the table lists no learned positions.
        EXPECT_EQ((*membres)[1].Taille == 0, c.positions == 0);

        TBackupFile archive;
        const std::string travail = dossier.Chemin() + "travail/";
        // Every player restores into the same travail/ folder, overwriting the previous player's
        // files.
        ASSERT_TRUE(archive.Restore(kvj, travail));
        const TFicheJoueur f = LireFicheJoueur(travail + NomFichierJoueur);
        EXPECT_EQ(f.Nom, c.nom);
        EXPECT_EQ(f.NbFormation, c.formation);
        EXPECT_EQ(f.NbRenforcement, c.renforcement);
        EXPECT_EQ(f.NbFormationInitiale, c.formation);
        EXPECT_EQ(f.NbEtats, c.positions);
        // The field before feminin is expected to be 0 for every shipped player.
        const TCaractere attendu{c.plafond, c.niveauDepart, c.concentration, c.style, c.fantaisie,
                                 0,         c.feminin};
        EXPECT_EQ(f.Caractere, attendu);
        // Les positions apprises se chargent toutes, aussi nombreuses que la fiche le dit.
        EXPECT_EQ(ChargerPersonnage(travail), "");
        // An empty message together with ChargementReussi means the load completed.
        EXPECT_EQ(EtatChargement, ChargementReussi);
        EXPECT_EQ(NombreEtats(), c.positions);
        EXPECT_EQ(Personnage.CE, c.ce);
        EXPECT_EQ(Personnage.CA, c.ca);
        EXPECT_EQ(Personnage.NbRenforcementInitial, c.renforcement);
        // Créé en 2004 : jours depuis le 30/12/1899, du 1er janvier 2004 au 1er janvier 2005.
        EXPECT_GE(Personnage.ID, 37987.0);
        EXPECT_LT(Personnage.ID, 38353.0);
        ViderMemoire();
    }
}
