/*
 * Tests reading and writing the settings file. Each key is parsed, range-checked and replaced by
 * its default when it is absent, out of range or unreadable. The virtual player is found by
 * matching its stored date against a list of dates. Saving writes the keys in a fixed order with
 * CRLF line ends. The fixture gives each process its own temporary folder, writes the file with
 * its section header, and reads it through a font check that accepts only two family names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ini.h"
#include "shell/parametres.h"
#include "shell/texte.h"

namespace {

class Parametres_ : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps concurrent runs from sharing one file.
        dossier = std::filesystem::temp_directory_path() / ("alvane_parametres_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dossier);
        chemin = (dossier / "Alvane.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dossier); }

    void Ecrire(const std::string& lignes) {
        // Binary mode keeps the "\r\n" line ends exactly as written.
        std::ofstream f(chemin, std::ios::binary);
        f << "[Param\xE8tres]\r\n" << lignes;
    }

    TParametres Lire(const std::vector<double>& dates = {}) {
        // This callback decides which font families count as available; only "DejaVu Sans" and the
        // default font pass, compared without case, so any other Police value falls back to the
        // default.
        return ParametresFichierIni(chemin, dates, [](const std::string& famille) {
            return EgalSansCasse(famille, "DejaVu Sans") || EgalSansCasse(famille, PoliceParDefaut);
        });
    }

    std::filesystem::path dossier;
    std::string chemin;
};

} // namespace

TEST_F(Parametres_, SansFichierLesValeursParDefaut) {
    const TParametres p = Lire();
    EXPECT_EQ(p.Difficulte, 2);
    EXPECT_EQ(p.CouleurJoueurOrdinateur, 1);
    EXPECT_EQ(p.CouleurJoueurVirtuel, 1);
    EXPECT_EQ(p.CouleurJoueur1, 1);
    EXPECT_EQ(p.Device1, 0);
    EXPECT_EQ(p.Device2, 0);
    EXPECT_EQ(p.Son, 1);
    EXPECT_EQ(p.NumeroVirtuel, 1);
    EXPECT_EQ(p.Port, 4881);
    EXPECT_EQ(p.Police, PoliceParDefaut);
    EXPECT_EQ(p.Internet, AdresseRelaisParDefaut);
}

TEST_F(Parametres_, ValeursRefuseesOuAcceptees) {
    struct Cas {
        const char* ligne;
        // A pointer to member lets one table check different int32_t fields through the same loop.
        int32_t TParametres::*champ;
        int32_t attendu;
    };
    // Each row pairs one line with the value expected after reading it. In-range values are kept
    // and the others give the default: Difficulte=4 gives 2, Port=0 or 70000 gives 4881 while
    // 65535 is kept, and Memoire solveur keeps 2 and 256 but turns 1 and 5000 into 64. "Device
    // joueur 1=1" reads as 0, and key names match whatever their case.
    const Cas cas[] = {
        {"Difficulte=3", &TParametres::Difficulte, 3},
        {"Difficulte=4", &TParametres::Difficulte, 2},
        {"Difficulte=deux", &TParametres::Difficulte, 2},
        {"Couleur joueur contre ordinateur=2", &TParametres::CouleurJoueurOrdinateur, 2},
        {"Couleur joueur contre virtuel=0", &TParametres::CouleurJoueurVirtuel, 1},
        {"Device joueur 1=4", &TParametres::Device1, 4},
        {"Device joueur 1=1", &TParametres::Device1, 0},
        {"Device joueur 2=2", &TParametres::Device2, 2},
        {"Couleur Joueur 1=2", &TParametres::CouleurJoueur1, 2},
        {"couleur joueur 1=2", &TParametres::CouleurJoueur1, 2},
        {"Son=0", &TParametres::Son, 0},
        {"Son=-1", &TParametres::Son, 1},
        {"Port=4882", &TParametres::Port, 4882},
        {"Port=0", &TParametres::Port, 4881},
        {"Port=70000", &TParametres::Port, 4881},
        {"Port=abc", &TParametres::Port, 4881},
        {"Port=65535", &TParametres::Port, 65535},
        {"Memoire solveur=256", &TParametres::MemoireSolveur, 256},
        {"Memoire solveur=2", &TParametres::MemoireSolveur, 2},
        {"Memoire solveur=1", &TParametres::MemoireSolveur, 64},
        {"Memoire solveur=5000", &TParametres::MemoireSolveur, 64},
        {"Memoire solveur=beaucoup", &TParametres::MemoireSolveur, 64},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        // Each case rewrites the whole file, so only one key is present per read.
        Ecrire(std::string(c.ligne) + "\r\n");
        EXPECT_EQ(Lire().*c.champ, c.attendu);
    }
}

TEST_F(Parametres_, PoliceEtAdresse) {
    Ecrire("Police=dejavu sans\r\nAdresse Internet=  exemple.org  \r\n");
    TParametres p = Lire();
    EXPECT_EQ(p.Police, "dejavu sans");
    // Surrounding spaces are trimmed, and a bare host gets the https scheme and a trailing slash;
    // a blank address gives the default.
    EXPECT_EQ(p.Internet, "https://exemple.org/");
    Ecrire("Police=Inconnue\r\nAdresse Internet=   \r\n");
    p = Lire();
    EXPECT_EQ(p.Police, PoliceParDefaut);
    EXPECT_EQ(p.Internet, AdresseRelaisParDefaut);
}

TEST_F(Parametres_, JoueurVirtuelRetrouveParSaDate) {
    const std::vector<double> dates = {38001.25, 38353.712345678901, 38400.5};
    struct Cas {
        const char* ligne;
        int32_t attendu;
    };
    // The result is the 1-based position of the matching date in the list. Both decimal separators
    // are accepted, while a shortened date such as "38353,71", a negative value or a malformed one
    // gives 1.
    const Cas cas[] = {
        {"ID joueur virtuel=38353,712345678901", 2},
        {"ID joueur virtuel=38353.712345678901", 2}, // point décimal : la langue a pu changer
        {"ID Joueur Virtuel=38400,5", 3},
        {"ID joueur virtuel=38353,71", 1},
        {"ID joueur virtuel=-3", 1},
        {"ID joueur virtuel=1,2,3", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        Ecrire(std::string(c.ligne) + "\r\n");
        EXPECT_EQ(Lire(dates).NumeroVirtuel, c.attendu);
    }
}

TEST_F(Parametres_, EcritureDansLOrdreEtRelecture) {
    // The unknown key already in the file is absent from the rewritten file, which holds only the
    // expected lines.
    Ecrire("Inconnue=1\r\n");
    TReglagesAffiches r;
    r.Difficulte = 3;
    r.CouleurJoueurOrdinateur = 2;
    r.DateJoueurVirtuel = 38353.712345678901;
    r.Device1 = 4;
    r.Son = false;
    r.Port = 4881;
    ASSERT_TRUE(SauverFichierIni(chemin, r));
    std::ifstream f(chemin, std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), {});
    // The date is written with a comma and ten decimals, so 38353.712345678901 becomes
    // "38353,7123456789". The port 4881, the default font and the default address produce no lines
    // here.
    EXPECT_EQ(octets, "[Param\xE8tres]\r\n"
                      "Difficulte=3\r\n"
                      "Couleur joueur contre ordinateur=2\r\n"
                      "Couleur joueur contre virtuel=1\r\n"
                      "ID Joueur Virtuel=38353,7123456789\r\n"
                      "Device joueur 1=4\r\n"
                      "Device joueur 2=0\r\n"
                      "Couleur joueur 1=1\r\n"
                      "Son=0\r\n");
    // The ten-decimal form written above still matches the second date of the list, giving player
    // 2, where the two-decimal form did not.
    const TParametres p = Lire({1.0, 38353.712345678901});
    EXPECT_EQ(p.NumeroVirtuel, 2);
    EXPECT_EQ(p.Difficulte, 3);
    EXPECT_EQ(p.Son, 0);
    EXPECT_EQ(p.Device1, 4);

    // Without a date the ID key is dropped entirely; the non-default port, font and address are
    // written, with the address as the last key.
    r.DateJoueurVirtuel.reset();
    r.Police = "DejaVu Sans";
    r.Port = 5000;
    r.Internet = "https://exemple.org/";
    ASSERT_TRUE(SauverFichierIni(chemin, r));
    const TFichierIni ini(chemin);
    EXPECT_FALSE(ini.CleExiste(SectionParametres, "ID Joueur Virtuel"));
    EXPECT_EQ(ini.Cles(SectionParametres).back(), "Adresse Internet");
    EXPECT_EQ(Lire().Port, 5000);
    EXPECT_EQ(Lire().Police, "DejaVu Sans");
}

// Aucune fenêtre ne montre la mémoire du solveur : réécrire les réglages la garde telle
// qu'elle a été lue, et la valeur par défaut ne s'écrit pas.
TEST_F(Parametres_, MemoireDuSolveurGardeeALaReecriture) {
    // The global settings are saved and restored around the test because the solver memory kept by
    // SauverFichierIni follows them: 512 survives the second save only after Parametres has been
    // reloaded with it.
    const TParametres avant = Parametres;
    ASSERT_TRUE(SauverFichierIni(chemin, TReglagesAffiches{}));
    EXPECT_FALSE(TFichierIni(chemin).CleExiste(SectionParametres, "Memoire solveur"));
    Ecrire("Memoire solveur=512\r\n");
    Parametres = Lire();
    EXPECT_EQ(Parametres.MemoireSolveur, 512);
    ASSERT_TRUE(SauverFichierIni(chemin, TReglagesAffiches{}));
    EXPECT_EQ(Lire().MemoireSolveur, 512);
    Parametres = avant;
}

TEST_F(Parametres_, IdentifiantsSeRelisentALIdentique) {
    // The text from TexteIdentifiant must read back to the identical double for small, large and
    // fractional dates; -1 marks a failed parse.
    for (double date : {38353.712345678901, 0.1, 45000.0, 1e-7, 123456789.123456789}) {
        EXPECT_EQ(LireReel(TexteIdentifiant(date)).value_or(-1), date) << TexteIdentifiant(date);
    }
}

TEST(AdresseRelais, Normalisation) {
    struct Cas {
        const char* entree;
        const char* attendu;
    };
    // Empty or blank input gives the default address. Otherwise the scheme defaults to https, an
    // existing http is kept, and a trailing slash is added unless the path ends in a file name
    // such as index.php or relais.php.
    const Cas cas[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"exemple.org", "https://exemple.org/"},
        {" http://exemple.org/relais ", "http://exemple.org/relais/"},
        {"https://exemple.org/relais/", "https://exemple.org/relais/"},
        {"https://exemple.org/relais/index.php", "https://exemple.org/relais/index.php"},
        {"exemple.org/r/relais.php", "https://exemple.org/r/relais.php"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entree);
        EXPECT_EQ(NormaliserAdresseRelais(c.entree), c.attendu ? c.attendu : AdresseRelaisParDefaut);
    }
}
