/*
 * Checks NettoyerNom and Capitaliser. NettoyerNom first cuts the text to 15 characters, then drops
 * digits, points, control characters and forbidden characters, trims spaces and capitalises each
 * word. When it is given a width function, it also shortens the name until the measured width
 * fits.
 */
#include <gtest/gtest.h>

#include "network/noms.h"

TEST(Noms, Nettoyage) {
    struct Cas {
        const char* nom;
        std::string texte;
        std::string attendu;
    };
    // The cut happens before filtering: Marie-Thérèse 1234 becomes Marie-Thérèse 1, then loses the
    // 1 and the trailing space. Space, hyphen, & and ( start a new word; the apostrophe does not.
    const Cas cas[] = {
        {"mots capitalisés", "jean-PIERRE du", "Jean-Pierre Du"},
        {"dix-huit caractères", "jean-PIERRE dupont", "Jean-Pierre Dup"},
        {"chiffres retirés", "R2D2", "Rd"},
        {"deux espaces en tête", "  anne", "Anne"},
        {"espace final", "anne ", "Anne"},
        {"vingt caractères", "abcdefghijklmnopqrst", "Abcdefghijklmno"},
        {"coupé avant le filtre", "Marie-Thérèse 1234", "Marie-Thérèse"},
        {"caractères interdits", "a\\b:c*d?e\"f<g>h", "Abcdefgh"},
        {"point et arobase", "a@b.c", "Abc"},
        {"contrôles",
         std::string("a\tb\x01"
                     "c"),
         "Abc"},
        {"accents", "ÉLODIE ÇA ŒUVRE", "Élodie Ça Œuvre"},
        {"apostrophe", "l'ÉTÉ d'ANNE", "L'été D'anne"},
        {"parenthèse et esperluette", "tom&jerry (le CHAT)", "Tom&Jerry (Le C"},
        {"rien ne reste", " 123 ", ""},
        {"vide", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(NettoyerNom(c.texte, {}), c.attendu);
    }
}

TEST(Noms, LargeurMesureeParLInterface) {
    // Vingt pixels par caractère : 295 en laissent quatorze.
    std::vector<std::string> mesures;
    // Counts characters by skipping UTF-8 continuation bytes and gives each one 20 px.
    const TMesureTexte largeur = [&](const std::string& t) {
        mesures.push_back(t);
        int32_t n = 0;
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        return 20 * n;
    };
    // 16 é are cut to 15, measured at 300 px, which is over 295, and shortened to 14, which is 280
    // px.
    EXPECT_EQ(NettoyerNom("éééééééééééééééé", largeur), "Éééééééééééééé");
    // The first text measured already has 15 characters, so the length cut comes before measuring.
    EXPECT_EQ(mesures.front(), "ééééééééééééééé");
    EXPECT_EQ(NettoyerNom("anne", largeur), "Anne");
    // Sans mesure installée, la largeur n'est pas limitée.
    MesureNomMenu = nullptr;
    // The one-argument call with MesureNomMenu cleared keeps all 15.
    EXPECT_EQ(NettoyerNom("ééééééééééééééé"), "Ééééééééééééééé");
}

TEST(Noms, Capitaliser) {
    struct Cas {
        const char* nom;
        std::string texte;
        std::string attendu;
    };
    // A word starts after any separator, including at the very start. An invalid byte is replaced
    // by the three bytes shown.
    const Cas cas[] = {
        {"mots", "jean-PIERRE dupont", "Jean-Pierre Dupont"},
        {"séparateur final ignoré", "ab-", "Ab-"},
        {"séparateur en tête", "-ab", "-Ab"},
        {"séparateurs successifs", "a  b", "A  B"},
        {"grec et cyrillique", "ΣΟΦΙΑ ИВАН", "Σοφια Иван"},
        {"latin étendu", "łukasz ŽIŽEK", "Łukasz Žižek"},
        {"ÿ et Ÿ", "ÿves", "Ÿves"},
        {"octets invalides",
         "\xFF"
         "ab",
         "\xEF\xBF\xBD"
         "ab"},
        {"vide", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Capitaliser(c.texte), c.attendu);
    }
    // Un long texte de séparateurs ne coûte ni pile ni temps quadratique.
    EXPECT_EQ(Capitaliser(std::string(100000, ' ')).size(), 100000u);
}
