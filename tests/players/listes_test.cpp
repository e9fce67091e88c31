/*
 * Tests player archives: each player is a .kvj archive in the Joueurs folder holding the player,
 * states and face files. LireJoueurs ranks the readable archives. LireJoueursVirtuels builds menu
 * entries, optionally filtered by a face check. SelectionMembres chooses which members Restore
 * extracts for each window and Tag. ChargerJoueurVirtuel and EnregistrerJoueurVirtuel pass through
 * the temporary work folder. The fixture points the program folder at a throwaway folder, clears
 * memory and resets Annulation before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "outils_test.h"
#include "players/joueur.h"
#include "players/listes.h"
#include "shell/dossiers.h"

namespace fs = std::filesystem;

namespace {

// Default face bytes; with no face check, the entry keeps them as they are.
const std::string Visage = "BM visage";

class Listes : public testing::Test {
protected:
    void SetUp() override {
        DefinirDossierProgramme(dossier.Chemin());
        ViderMemoire();
        Annulation = 0;
    }
    void TearDown() override { ViderMemoire(); }

    // Une archive de joueur dans "Joueurs", faite des trois membres habituels.
    std::string Creer(const std::string& fichier, const std::string& nom, const std::string& id,
                      const std::string& visage = Visage, const std::string& etats = "") {
        const std::string source = dossier / "source/";
        // Eight header lines ending with T = 1, then one size line: 1 if states are given, else 0.
        // The trailing "/" on `source` lets plain concatenation build each path.
        std::string joueur = nom + "\r\n" + id + "\r\n0\r\n0\r\n7\r\n8\r\n3\r\n1\r\n";
        joueur += etats.empty() ? "0\r\n" : "1\r\n";
        EcrireOctets(source + NomFichierJoueur, joueur);
        EcrireOctets(source + NomFichierEtats, etats);
        EcrireOctets(source + NomFichierVisage, visage);
        const std::string kvj = CheminJoueurs() + fichier + ExtensionJoueur;
        EXPECT_TRUE(archive.Backup(
            {source + NomFichierJoueur, source + NomFichierEtats, source + NomFichierVisage}, kvj));
        // The loose files are deleted so only the archive remains.
        fs::remove_all(source);
        return kvj;
    }

    TDossierJetable dossier;
    TBackupFile archive;
};

std::vector<std::string> Noms(const std::vector<TJoueurVirtuel>& joueurs) {
    std::vector<std::string> noms;
    for (const auto& j : joueurs)
        noms.push_back(j.NomJoueur);
    return noms;
}

} // namespace

TEST_F(Listes, ParcoursTriesSansDoublonsNiArchivesAbimees) {
    // IDs are read as numbers: "1,5" as 1.5, and the padded exponent form of 3 as 3. Ranked by ID:
    // Bruno, Claire, Anne, Denis. Copie repeats Anne's ID and is dropped, the damaged and empty
    // .kvj files are dropped, and the .txt file is ignored.
    Creer("Anne", "Anne", " 3.00000000000000E+0000");
    Creer("Bruno", "Bruno", "1,5");
    Creer("Claire", "Claire", "2.25");
    Creer("Copie", "Anne bis", "3");        // même ID qu'Anne, listée après : écartée
    Creer("Denis", "Denis", "4", "GIF89a"); // visage illisible : absent du menu seulement
    EcrireOctets(CheminJoueurs() + "Abime.kvj", "n'importe quoi");
    EcrireOctets(CheminJoueurs() + "Etranger.txt", "");
    EcrireOctets(CheminJoueurs() + "Vide.kvj", std::string(16, '\0')); // archive sans membre

    const std::vector<TRangJoueur> rangs = LireJoueurs(archive);
    ASSERT_EQ(rangs.size(), 4u);
    EXPECT_EQ(rangs[0].NomFichier, CheminJoueurs() + "Bruno.kvj");
    EXPECT_EQ(rangs[0].Date, 1.5);
    EXPECT_EQ(rangs[2].NomFichier, CheminJoueurs() + "Anne.kvj");
    EXPECT_EQ(rangs[3].Date, 4);
    // Ranking leaves no working copy behind and puts Tag back to 0.
    EXPECT_FALSE(fs::exists(CheminTemporaire() + NomFichierJoueur));
    EXPECT_EQ(archive.Tag, 0);

    const std::vector<TJoueurVirtuel> joueurs = LireJoueursVirtuels(archive, {});
    // With the empty check, Denis's face is refused. With a check that accepts only GIF, Denis is
    // the only entry left.
    EXPECT_EQ(Noms(joueurs), (std::vector<std::string>{"Bruno", "Claire", "Anne"}));
    EXPECT_EQ(joueurs[0].Visage, Visage);
    EXPECT_FALSE(fs::exists(CheminTemporaire()));
    // La couche Qt décide de ce qu'est un visage lisible.
    EXPECT_EQ(LireJoueursVirtuels(archive, [](const std::string& v) { return v.starts_with("GIF"); }).size(),
              1u);
}

TEST_F(Listes, CinquanteJoueursAuPlus) {
    // 51 archives with IDs 99 down to 49. Only the first 50 files count: J50 (ID 50) comes first,
    // and J51 is left out even though its ID, 49, is lower.
    for (int i = 1; i <= 51; ++i) {
        char nom[8];
        std::snprintf(nom, sizeof nom, "J%02d", i);
        Creer(nom, nom, std::to_string(100 - i));
    }
    const std::vector<TJoueurVirtuel> joueurs = LireJoueursVirtuels(archive, {});
    ASSERT_EQ(joueurs.size(), 50u);
    EXPECT_EQ(joueurs.front().NomJoueur, "J50"); // plus petit ID parmi les 50 premiers fichiers
    EXPECT_EQ(std::count_if(joueurs.begin(), joueurs.end(), [](auto& j) { return j.NomJoueur == "J51"; }), 0);
    EXPECT_EQ(LireJoueurs(archive).size(), 50u);
}

// Des archives abîmées rangées avant les vraies ne prennent la place de personne.
TEST_F(Listes, ArchivesAbimeesEnTeteNeCachentPersonne) {
    // Damaged archives named 000 onward sort before the real ones, alternating empty files and
    // garbage. The 50-player limit counts only readable archives.
    for (int abimees : {50, 500}) {
        SCOPED_TRACE(abimees);
        fs::remove_all(CheminJoueurs());
        fs::create_directories(CheminJoueurs());
        for (int i = 0; i < abimees; ++i) {
            char nom[16];
            std::snprintf(nom, sizeof nom, "%03d", i);
            EcrireOctets(CheminJoueurs() + nom + ExtensionJoueur, i % 2 ? "n'importe quoi" : "");
        }
        Creer("Anne", "Anne", "1");
        Creer("Bruno", "Bruno", "2");
        EXPECT_EQ(LireJoueurs(archive).size(), 2u);
        EXPECT_EQ(Noms(LireJoueursVirtuels(archive, {})), (std::vector<std::string>{"Anne", "Bruno"}));
    }
    // Cinquante joueurs derrière les débris : tous listés.
    for (int i = 1; i <= 50; ++i)
        Creer("Z" + std::to_string(100 + i), "Z" + std::to_string(i), std::to_string(10 + i));
    EXPECT_EQ(LireJoueurs(archive).size(), 50u);
    EXPECT_EQ(LireJoueursVirtuels(archive, {}).size(), 50u);
}

TEST_F(Listes, SelectionsDeMembresParEtiquette) {
    const std::string kvj = Creer("Anne", "Anne", "3");
    struct Cas {
        TFenetreJoueurs fenetre;
        int32_t etiquette;
        std::vector<std::string> attendus;
    };
    const std::string j = NomFichierJoueur, e = NomFichierEtats, v = NomFichierVisage;
    // Gestion: 0 gives all three members, 1 the player file, 2 player and face, 3 states only.
    // Menu: 0 and 1 give all three, 2 player and face, 3 player and states.
    const Cas cas[] = {
        {TFenetreJoueurs::Gestion, 0, {j, e, v}}, {TFenetreJoueurs::Gestion, 1, {j}},
        {TFenetreJoueurs::Gestion, 2, {j, v}},    {TFenetreJoueurs::Gestion, 3, {e}},
        {TFenetreJoueurs::Menu, 0, {j, e, v}},    {TFenetreJoueurs::Menu, 1, {j, e, v}},
        {TFenetreJoueurs::Menu, 2, {j, v}},       {TFenetreJoueurs::Menu, 3, {j, e}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.fenetre)) + "/" + std::to_string(c.etiquette));
        SupprimerDossier(CheminTemporaire());
        archive.Tag = c.etiquette;
        // Le dossier de travail peut s'écrire avec une autre casse : la comparaison l'ignore.
        std::string travail = CheminTemporaire();
        // Upper-cases the last 11 characters of the work path, so the path must be at least that
        // long.
        std::transform(travail.end() - 11, travail.end(), travail.end() - 11, ::toupper);
        archive.OnRestoreFile = SelectionMembres(c.fenetre, travail);
        ASSERT_TRUE(archive.Restore(kvj, CheminTemporaire()));
        std::vector<std::string> extraits;
        for (const std::string& m : {j, e, v})
            if (fs::exists(CheminTemporaire() + m)) extraits.push_back(m);
        EXPECT_EQ(extraits, c.attendus);
    }
}

TEST_F(Listes, ChargerEtEnregistrerPourJouer) {
    // One raw record: key length 1, key "\x05", value 640.
    const std::string etats = E32(1) + "\x05" + E32(640);
    const std::string kvj = Creer("Anne", "Anne", "3", Visage, etats);
    EXPECT_EQ(ChargerJoueurVirtuel(archive, kvj), "");
    EXPECT_EQ(EtatChargement, ChargementReussi);
    EXPECT_EQ(LireEtat("\x05"), 640);
    EXPECT_FALSE(fs::exists(CheminTemporaire()));

    // Ce que la partie a appris est enregistré dans l'archive, visage compris.
    EcrireEtat("\x06", 900);
    Personnage.NbFormation = 12;
    const TJoueurVirtuel entree{kvj, "Anne", Visage, 3};
    // After the save the work folder is gone, and a reload shows the new state and counter.
    ASSERT_TRUE(EnregistrerJoueurVirtuel(archive, entree));
    EXPECT_FALSE(fs::exists(CheminTemporaire()));
    ViderMemoire();
    EXPECT_EQ(ChargerJoueurVirtuel(archive, kvj), "");
    EXPECT_EQ(LireEtat("\x06"), 900);
    EXPECT_EQ(Personnage.NbFormation, 12);
    EXPECT_EQ(LireJoueursVirtuels(archive, {}).at(0).Visage, Visage);

    // Annulé, l'enregistrement laisse l'archive d'avant.
    const std::string avant = LireOctetsFichier(kvj);
    // A cancelled save returns false and leaves the archive's bytes unchanged.
    Annulation = -1;
    EcrireEtat("\x07", 1);
    EXPECT_FALSE(EnregistrerJoueurVirtuel(archive, entree));
    EXPECT_EQ(LireOctetsFichier(kvj), avant);

    // Une archive abîmée ne charge rien, même si d'anciennes copies de travail traînent.
    Annulation = 0;
    // A stale working copy is left in the temporary folder. The 30-byte archive must still fail
    // with TexteArchiveIllisible and load nothing from that copy.
    EcrireOctets(CheminTemporaire() + NomFichierJoueur, LireOctetsFichier(kvj));
    EcrireOctets(dossier / "Abime.kvj", avant.substr(0, 30));
    EXPECT_EQ(ChargerJoueurVirtuel(archive, dossier / "Abime.kvj"), TexteArchiveIllisible);
    EXPECT_EQ(EtatChargement, ChargementAucun);
    EXPECT_EQ(NombreEtats(), 0);
}
