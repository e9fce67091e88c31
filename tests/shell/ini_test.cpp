/*
 * Tests for TFichierIni, the INI reader and writer. They cover parsing bytes held in memory and
 * lookups that ignore case, text in Windows-1252 or UTF-8, edits that keep the layout and unknown
 * keys, values that cannot break lines, the size limit on files, saving, and memory use on dense
 * input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ini.h"

namespace {

// Builds the object from bytes alone through Charger, with no file involved.
TFichierIni IniDe(std::string_view texte) {
    TFichierIni ini;
    ini.Charger(texte);
    return ini;
}

} // namespace

TEST(Ini, SectionsEtClesSansCasse) {
    // Le nom de section en Windows-1252 : « è » est l'octet E8.
    const TFichierIni ini = IniDe("[Param\xE8tres]\r\nID joueur virtuel=12\r\nCouleur Joueur 1 = 2 \r\n");
    // The section is looked up in UTF-8 capitals yet matches the stored Windows-1252 bytes. The
    // key matches regardless of case, and the spaces around " 2 " do not stop LireEntier from
    // returning 2.
    EXPECT_EQ(ini.LireChaine("PARAMÈTRES", "id JOUEUR virtuel", ""), "12");
    EXPECT_EQ(ini.LireEntier("Paramètres", "Couleur joueur 1", -1), 2);
    EXPECT_EQ(ini.LireChaine("Paramètres", "Absente", "défaut"), "défaut");
    // A key that exists only in another section gives the default.
    EXPECT_EQ(ini.LireChaine("Autre", "ID joueur virtuel", "x"), "x");
}

TEST(Ini, DispositionsAcceptees) {
    struct Cas {
        const char* nom;
        std::string texte;
        std::string attendu;
    };
    // The binary case passes an explicit length so the bytes after the embedded nul stay in the
    // string. The key before the nul must still be found.
    const Cas cas[] = {
        {"LF seuls", "[S]\nCle=v\n", "v"},
        {"CR seuls", "[S]\rCle=v\r", "v"},
        {"sans fin de ligne", "[S]\r\nCle=v", "v"},
        {"espaces et tabulations", "  [ S ]  \n\t Cle \t=\t v \n", "v"},
        {"guillemets", "[S]\nCle=\"a b\"\n", "a b"},
        {"commentaires", "; note\n[S]\n# autre\nCle=v\n", "v"},
        {"UTF-8 avec BOM", "\xEF\xBB\xBF[S]\nCle=\xC3\xA9t\xC3\xA9\n", "été"},
        {"Windows-1252", "[S]\nCle=\xE9t\xE9\n", "été"},
        {"première occurrence", "[S]\nCle=1\nCle=2\n", "1"},
        {"binaire après un nul", std::string("[S]\nCle=v\n\0\xFF\xFE", 14), "v"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(IniDe(c.texte).LireChaine("S", "Cle", "?"), c.attendu);
    }
}

TEST(Ini, EcritureEnPlaceEtClesInconnuesGardees) {
    TFichierIni ini = IniDe("[A]\r\nx=1\r\ninconnue=garde\r\n\r\n[B]\r\ny=2\r\n");
    ini.EcrireChaine("a", "X", "10");
    ini.EcrireChaine("A", "z", "été");
    ini.EcrireChaine("C", "w", "3");
    ini.SupprimerCle("B", "y");
    // The key written as "a"/"X" updates x in place, and z is added after the last key of A,
    // before its blank line. "été" is stored as Windows-1252 bytes, C is appended at the end, and
    // removing y leaves [B] empty.
    EXPECT_EQ(ini.Octets(), "[A]\r\nx=10\r\ninconnue=garde\r\nz=\xE9t\xE9\r\n\r\n[B]\r\n[C]\r\nw=3\r\n");
    ini.SupprimerSection("a");
    // Removing a section also drops its trailing blank line.
    EXPECT_EQ(ini.Octets(), "[B]\r\n[C]\r\nw=3\r\n");
}

TEST(Ini, LesLettresHorsWindows1252NeSePerdentPas) {
    TFichierIni ini;
    ini.EcrireChaine("Paramètres", "Nom", "Дмитрий");
    EXPECT_EQ(IniDe(ini.Octets()).LireChaine("paramètres", "Nom", ""), "Дмитрий");
    ini.EcrireChaine("Paramètres", "Nom", "Élise");
    // Once every value fits in Windows-1252 again, the bytes produced are Windows-1252, as É
    // becomes C9.
    EXPECT_EQ(ini.Octets(), "[Param\xE8tres]\r\nNom=\xC9lise\r\n");
}

TEST(Ini, UneValeurNeCassePasLeFichier) {
    TFichierIni ini;
    ini.EcrireChaine("S", "Nom", "deux\r\nlignes=1");
    // CR and LF each become a space, so "lignes=1" never becomes a second key.
    EXPECT_EQ(IniDe(ini.Octets()).LireChaine("S", "Nom", ""), "deux  lignes=1");
    EXPECT_EQ(IniDe(ini.Octets()).Cles("S").size(), 1u);
}

TEST(Ini, FichiersAbsentsTropGrandsEtEnregistrement) {
    const auto dossier = std::filesystem::temp_directory_path() / "alvane_ini_test";
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    const std::string chemin = (dossier / "t.ini").string();

    EXPECT_EQ(TFichierIni(chemin).LireChaine("S", "Cle", "absent"), "absent");

    {
        std::ofstream f(chemin, std::ios::binary);
        f << "[S]\nCle=v\n" << std::string(TFichierIni::TailleMaximale, 'x');
    }
    // The key sits at the very start, but the file is over TailleMaximale, so nothing is read and
    // the default comes back.
    EXPECT_EQ(TFichierIni(chemin).LireChaine("S", "Cle", "trop grand"), "trop grand");

    TFichierIni ini;
    ini.EcrireChaine("S", "Cle", "v");
    ASSERT_TRUE(ini.Enregistrer(chemin));
    EXPECT_EQ(TFichierIni(chemin).LireChaine("S", "Cle", ""), "v");
    // Saving leaves no ".tmp" file behind, and a target whose folder does not exist makes
    // Enregistrer return false.
    EXPECT_FALSE(std::filesystem::exists(chemin + ".tmp"));
    EXPECT_FALSE(ini.Enregistrer((dossier / "absent" / "t.ini").string()));
    std::filesystem::remove_all(dossier);
}

// Un fichier hostile de 4 Mio ne coûte que quelques fois sa taille en mémoire.
TEST(Ini, LaMemoireResteDeLOrdreDeLaTailleDuFichier) {
    constexpr size_t Taille = TFichierIni::TailleMaximale;
    // Repeats the pattern without passing Taille: with "a=1\r\n", that is floor(Taille/5)×5 bytes.
    auto repete = [](const std::string& motif) {
        std::string texte;
        while (texte.size() + motif.size() <= Taille) texte += motif;
        return texte;
    };
    struct Cas {
        const char* trace;
        std::string octets;
    };
    const Cas cas[] = {
        {"lignes vides", repete("\n")},
        {"retours chariot", repete("\r")},
        {"sections", repete("[x]\r\n")},
        {"clés", repete("a=1\r\n")},
        {"un nom immense", "[Jaune]\r\nNom=" + std::string(Taille - 20, 'n') + "\r\n"},
        {"une section immense et ses clés",
         "[" + std::string(Taille / 2, 's') + "]\r\n" + repete("a=1\r\n").substr(0, 5 * 20000)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.trace);
        TFichierIni ini;
        ini.Charger(c.octets);
        // Even these worst-case inputs must stay under three times their own size in memory.
        EXPECT_LT(ini.OctetsOccupes(), 3 * c.octets.size());
    }
    // Ce qui reste sous les bornes se lit toujours.
    TFichierIni ini;
    // A value 20 bytes under the limit, and a section name half the limit long, are still read
    // back in full.
    ini.Charger(cas[4].octets);
    EXPECT_EQ(ini.LireChaine("Jaune", "Nom", "").size(), Taille - 20);
    ini.Charger(cas[5].octets);
    EXPECT_EQ(ini.LireChaine(std::string(Taille / 2, 's'), "a", ""), "1");
}
