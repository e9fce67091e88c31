/*
 * Checks the shell utilities: seeded random draws replay and stay within their bounds, and
 * rounding sends halves to the even integer. Program folders build paths ending in a slash and
 * list files by pattern. The text helpers convert between encodings and parse numbers, and they
 * return no value on bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "shell/texte.h"

TEST(Hasard, GraineReproductibleEtBornes) {
    SemerHasard(1234);
    std::vector<int32_t> a;
    // Twenty draws are recorded under seed 1234, so reseeding with the same value must replay them
    // in the same order.
    for (int i = 0; i < 20; ++i) a.push_back(Random(7));
    SemerHasard(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random(7), a[static_cast<size_t>(i)]);
    int compte[3] = {};
    for (int i = 0; i < 30000; ++i) {
        const int32_t v = Random(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++compte[v];
    }
    // 30000 draws over three values give about 10000 each; a margin of 400 allows normal spread
    // but catches a value that is favoured or never drawn.
    for (int c : compte) EXPECT_NEAR(c, 10000, 400);
    for (int i = 0; i < 1000; ++i) {
        const double r = Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    // A bound of zero returns 0 instead of failing.
    EXPECT_EQ(Random(0), 0);
}

TEST(Hasard, ArrondiAuPairLePlusProche) {
    const std::pair<double, int64_t> cas[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2},
                                              {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}};
    // Exact halves go to the even neighbour, so 2.5 gives 2 and -1.5 gives -2, while values just
    // off the half round normally, so 2.5001 gives 3.
    for (auto [x, attendu] : cas) EXPECT_EQ(Arrondir(x), attendu) << x;
}

TEST(Dossiers, CheminsEtListes) {
    const auto dossier = std::filesystem::temp_directory_path() / "alvane_dossiers_test";
    std::filesystem::remove_all(dossier);
    DefinirDossierProgramme(dossier.string());
    EXPECT_EQ(DossierProgramme(), dossier.string() + "/");
    EXPECT_EQ(CheminJoueurs(), dossier.string() + "/Joueurs/");
    EXPECT_EQ(CheminParties(), dossier.string() + "/Parties/");
    EXPECT_TRUE(ListerFichiers(CheminJoueurs(), "*.kvj").empty());

    // A directory named like a match and files with other or extra extensions must be left out;
    // the pattern also matches the upper-case extension, and the expected order puts A.KVJ first.
    std::filesystem::create_directories(CheminJoueurs() + "sous.kvj");
    for (const char* nom : {"b.kvj", "A.KVJ", "c.kv", "d.kvj.bak"}) std::ofstream(CheminJoueurs() + nom) << "x";
    const auto fichiers = ListerFichiers(CheminJoueurs(), "*.kvj");
    ASSERT_EQ(fichiers.size(), 2u);
    EXPECT_EQ(fichiers[0], CheminJoueurs() + "A.KVJ");
    EXPECT_EQ(fichiers[1], CheminJoueurs() + "b.kvj");
    // "?" stands for exactly one character, so only c.kv fits.
    EXPECT_EQ(ListerFichiers(CheminJoueurs(), "?.kv").size(), 1u);

    EXPECT_TRUE(SupprimerDossier(CheminJoueurs()));
    // A second removal of the same folder reports false, since nothing is left to delete.
    EXPECT_FALSE(SupprimerDossier(CheminJoueurs()));
    EXPECT_FALSE(std::filesystem::exists(CheminJoueurs()));
    std::filesystem::remove_all(dossier);
}

TEST(Texte, Conversions) {
    EXPECT_EQ(Cp1252VersUtf8("\x80\xE9\x9C"), "€éœ");
    EXPECT_EQ(Utf8VersCp1252("€éœ日"), "\x80\xE9\x9C?");
    EXPECT_EQ(MinusculesLatines("ÉCOLE Œuvre"), "école œuvre");
    EXPECT_TRUE(EstUtf8Valide("été"));
    EXPECT_FALSE(EstUtf8Valide("\xE9t\xE9"));
    EXPECT_FALSE(EstUtf8Valide("\xC0\x80")); // forme trop longue
    EXPECT_EQ(LireEntier(" 42 "), 42);
    // An embedded space or a value too large for the result gives no value rather than a partial
    // or wrapped number.
    EXPECT_FALSE(LireEntier("4 2").has_value());
    EXPECT_FALSE(LireEntier("99999999999").has_value());
    // A comma is accepted as the decimal separator; "nan" and an overflowing exponent give no
    // value.
    EXPECT_EQ(LireReel("1,5"), 1.5);
    EXPECT_FALSE(LireReel("nan").has_value());
    EXPECT_FALSE(LireReel("1e999").has_value());
}
