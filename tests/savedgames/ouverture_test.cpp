// Ce que montre le navigateur des parties, sans fenêtre.
#include <gtest/gtest.h>

#include "savedgames/ouverture.h"
#include "shell/ini.h"

namespace {

// Parses the text as an INI file, then reads it as a saved game against the given list of virtual
// players. With the default empty list, a game against a virtual player finds no opponent and is
// shown as absent.
TFichierPartie Lire(const std::string& texte, const std::vector<TJoueurVirtuel>& joueurs = {}) {
    TFichierIni ini;
    ini.Charger(texte);
    return LireFichierPartie(ini, joueurs);
}

// The INI text uses a comma as its decimal separator. Yellow has 3 points under the name Anne and
// Red has 1 under Bruno, so the description lists scores in colour order, yellow first.
const std::string DeuxJoueurs = "[Partie]\r\nNom=Revanche\r\nDate=46004,5854\r\nNombre de Joueurs=2\r\n"
                                "Premier Joueur=2\r\nJoueurAGauche=1\r\nPartie=4455\r\n"
                                "[Jaune]\r\nGain=3\r\nNom=Anne\r\nDevice=1\r\n"
                                "[Rouge]\r\nGain=1\r\nNom=Bruno\r\nDevice=2\r\n";
// The machine's colour is 1, which the description expects as yellow with the label « Moi » and 2
// points. The empty move list still makes a loadable game. A date fraction of 0.25 shows as 06h00.
const std::string Ordinateur = "[Partie]\r\nNom=Contre Lui\r\nDate=46004,25\r\nNombre de Joueurs=1\r\n"
                               "Premier Joueur=1\r\nCouleur du Joueur Machine=1\r\nAffrontement=1\r\n"
                               "Difficulte=3\r\nPartie=\r\n[Jaune]\r\nGain=2\r\n[Rouge]\r\nGain=0\r\n";
// The red player's name is stored in lower case, yet every expected line shows « Zoé ». The ID
// field carries the same number as the last field of the entry in Liste.
const std::string Virtuel =
    "[Partie]\r\nNom=Contre Zoe\r\nDate=46004,5\r\nNombre de Joueurs=1\r\n"
    "Premier Joueur=1\r\nCouleur du Joueur Machine=2\r\nAffrontement=2\r\nPartie=43\r\n"
    "[Jaune]\r\nGain=1\r\n[Rouge]\r\nGain=0\r\nNom=zoé\r\nID=38229,75\r\n";
// Le texte avec une clé de plus ou changée.
std::string Avec(const std::string& texte, const std::string& section, const std::string& cle,
                 const std::string& valeur) {
    TFichierIni ini;
    ini.Charger(texte);
    ini.EcrireChaine(section, cle, valeur);
    // Serialises the edited file back to text, so Lire parses it exactly as it would parse a file
    // on disk.
    return ini.Octets();
}

const std::vector<TJoueurVirtuel> Liste = {{"/j/Zoé.kvj", "Zoé", "", 38229.75}};

} // namespace

TEST(Ouverture, DatesEnToutesLettres) {
    struct Cas {
        double date;
        const char* texte;
    };
    // Day 0 is 30 December 1899, and 45351 is the leap day of 2024. For 46004.5854, 0.5854 × 24 h
    // is 14 h 2.98 min, and the expected text is 14h02 rather than 14h03. In the same way, 0.0415
    // gives 00h59.
    const Cas cas[] = {
        {46004.5854, "Samedi 13 décembre 2025 à 14h02"},
        {45351.0, "Jeudi 29 février 2024 à 00h00"},
        {0.0, "Samedi 30 décembre 1899 à 00h00"},
        {2.75, "Lundi 1 janvier 1900 à 18h00"},
        // Une milliseconde avant minuit s'arrondit au jour suivant, jamais à « 24h00 ».
        {45999.9999999999, "Mardi 9 décembre 2025 à 00h00"},
        {45658.0415, "Mercredi 1 janvier 2025 à 00h59"},
        {45900.5, "Dimanche 31 août 2025 à 12h00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(TexteDatePartie(c.date), c.texte);
    }
}

TEST(Ouverture, LignesDePoints) {
    // Zero and one take the singular « point »; two and more take « points ».
    EXPECT_EQ(LignePoints(0, "Vous"), "0 point (Vous)");
    EXPECT_EQ(LignePoints(1, "Moi"), "1 point (Moi)");
    EXPECT_EQ(LignePoints(2, "Anne"), "2 points (Anne)");
    EXPECT_EQ(LignePoints(17, "Zoé"), "17 points (Zoé)");
}

TEST(Ouverture, DescriptionsParMode) {
    struct Cas {
        const char* nom;
        TFichierPartie fichier;
        std::vector<std::string> lignes;
    };
    // Adding Reseau=1 to the two-player file changes only the mode line; the date and scores stay
    // the same.
    const TFichierPartie reseau = Lire(Avec(DeuxJoueurs, "Partie", "Reseau", "1"));
    // Each description is an empty first line, then the date, the mode, the yellow score and the
    // red score. A slot without these keys gives only the empty line.
    const Cas cas[] = {
        {"deux joueurs",
         Lire(DeuxJoueurs),
         {"", "Samedi 13 décembre 2025 à 14h02", "Deux joueurs", "3 points (Anne)", "1 point (Bruno)"}},
        {"en réseau",
         reseau,
         {"", "Samedi 13 décembre 2025 à 14h02", "Partie en réseau (à reprendre à deux)", "3 points (Anne)",
          "1 point (Bruno)"}},
        {"ordinateur jaune",
         Lire(Ordinateur),
         {"", "Samedi 13 décembre 2025 à 06h00", "Seul contre l'ordinateur - Niveau 3", "2 points (Moi)",
          "0 point (Vous)"}},
        {"joueur virtuel",
         Lire(Virtuel, Liste),
         {"", "Samedi 13 décembre 2025 à 12h00", "Seul contre un joueur virtuel (Zoé)", "1 point (Vous)",
          "0 point (Zoé)"}},
        {"joueur virtuel disparu",
         Lire(Virtuel),
         {"", "Samedi 13 décembre 2025 à 12h00", "Seul contre un joueur virtuel absent (Zoé)",
          "1 point (Vous)", "0 point (Zoé)"}},
        {"emplacement vide", Lire("[Partie]\r\nNom=Sans Nom\r\n"), {""}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(DescriptionPartie(c.fichier), c.lignes);
    }
    // The mode line is at index 2; only the version whose virtual player is missing is flagged as
    // absent.
    EXPECT_TRUE(LigneAbsent(DescriptionPartie(Lire(Virtuel))[2]));
    EXPECT_FALSE(LigneAbsent(DescriptionPartie(Lire(Virtuel, Liste))[2]));
}

TEST(Ouverture, CommandesPermises) {
    EXPECT_TRUE(PartieChargeable(Lire(DeuxJoueurs)));
    EXPECT_TRUE(PartieChargeable(Lire(Ordinateur)));
    EXPECT_TRUE(PartieChargeable(Lire(Virtuel, Liste)));
    // Le joueur virtuel n'existe plus : la partie se voit, se supprime, mais ne se charge pas.
    EXPECT_FALSE(PartieChargeable(Lire(Virtuel)));
    EXPECT_FALSE(PartieChargeable(Lire("")));

    struct Cas {
        const char* nom;
        bool permis;
    };
    // Empty names, blank names and « Sans Nom », even with a trailing space, are refused. A real
    // name with one trailing space is accepted.
    const Cas noms[] = {{"", false},        {"Sans Nom", false}, {"   ", false}, {"Sans Nom ", false},
                        {"Revanche", true}, {"Ma ", true},       {"X", true}};
    for (const Cas& c : noms) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(SauvegardePermise(c.nom), c.permis);
    }
}

TEST(Ouverture, NomPendantLaFrappe) {
    struct Cas {
        const char* tape;
        std::optional<std::string> montre; // rien : le champ reste tel quel
    };
    // std::nullopt means the typed text needs no change. Otherwise each word gets a capital first
    // letter, digits and dots are dropped, and a doubled space collapses to one.
    const Cas cas[] = {
        {"Revanche", std::nullopt},
        {"revanche", "Revanche"},
        // Chiffres et point n'ont aucun effet.
        {"Revanche2", "Revanche"},
        {"Re.vanche", "Revanche"},
        {"2", ""},
        // L'espace final reste pour qu'un second mot puisse suivre, une seule fois.
        {"Ma ", std::nullopt},
        {"ma ", "Ma "},
        {"Ma  ", "Ma "},
        {"Ma r", "Ma R"},
        {" ", ""},
        // Quinze caractères : plus de place pour un mot de plus.
        {"Abcdefghijklmno ", "Abcdefghijklmno"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        EXPECT_EQ(NomPartiePendantFrappe(c.tape), c.montre);
    }
    // The final name drops the trailing space that was kept while typing.
    EXPECT_EQ(NomPartieFinal("Ma "), "Ma");
}

TEST(Ouverture, UnEmplacementVideAUnApercuVide) {
    // L'emplacement 2 tenait une partie, puis son fichier s'abîme : l'aperçu ne garde rien.
    std::string texte2 = DeuxJoueurs;
    TListeParties parties;
    // Only slot 2 reads a real file; every other slot number reads empty text.
    const auto lire = [&](int32_t n) { return n == 2 ? Lire(texte2) : Lire(""); };
    parties.Lire(lire);
    EXPECT_EQ(parties.Element(2), "Revanche");
    // The moves 4, 4, 5, 5 put red second in column 5, which is index 4 and then 1.
    EXPECT_EQ(parties.Apercu(2)[4][1], Rouge);
    EXPECT_EQ(parties.Description(2).size(), 5U);
    // Une liste de coups qui aligne quatre pions : le rejeu s'arrête avec des pions posés.
    texte2 = Avec(DeuxJoueurs, "Partie", "Partie", "4545454");
    ASSERT_FALSE(Lire(texte2).FichierCorrect);
    parties.Lire(lire);
    EXPECT_EQ(parties.Element(2), "Sans Nom");
    EXPECT_EQ(parties.Apercu(2), TTableau{});
    EXPECT_EQ(parties.Description(2), std::vector<std::string>{""});
    // The list has eight slots.
    EXPECT_EQ(parties.Elements(), std::vector<std::string>(8, "Sans Nom"));
    // Hors bornes : un emplacement vide, sans lecture hors du tableau.
    EXPECT_EQ(parties.Element(0), "Sans Nom");
    EXPECT_EQ(parties.Element(9), "Sans Nom");
    EXPECT_FALSE(parties.Fichier(9).FichierCorrect);
}

TEST(Ouverture, PlaceDesPetitsPions) {
    // Columns are 27 pixels apart (12 to 174 over six steps). Rows are 29 pixels apart, going up
    // the screen (152 down to 7 over five steps).
    EXPECT_EQ(XPetitPion(1), 12);
    EXPECT_EQ(XPetitPion(7), 174);
    EXPECT_EQ(YPetitPion(1), 152);
    EXPECT_EQ(YPetitPion(6), 7);
    // List rows are 17 pixels tall: y from 0 to 16 is item 1, 17 is item 2, and 135 / 17 gives 7,
    // which is item 8.
    EXPECT_EQ(ElementSousPointeur(0), 1);
    EXPECT_EQ(ElementSousPointeur(16), 1);
    EXPECT_EQ(ElementSousPointeur(17), 2);
    EXPECT_EQ(ElementSousPointeur(135), 8);
}
