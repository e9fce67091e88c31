/*
 * Tests saving and loading one player's character in two files: a text file of CRLF-ended lines
 * and a binary states file. The text file holds the name, the ID text, counters, the table count
 * T, then T size lines, the initial counters and a CARACTERE block. The states file is a run of
 * records, each a length-prefixed key followed by a 32-bit value. The fixture clears memory and
 * loading state around each test, and Charger writes both files into a throwaway folder before
 * calling ChargerPersonnage. The cases cover a round trip, older shorter layouts, how states are
 * sorted into tables, failed or cancelled loads and saves, the player-sheet helpers, and
 * independence from the memory hash seed.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "outils_test.h"
#include "players/joueur.h"
#include "shell/texte.h"

namespace {

// Every line, the last included, gets its own CRLF, so an empty vector gives an empty string.
std::string Lignes(const std::vector<std::string>& lignes) {
    std::string texte;
    for (const std::string& l : lignes)
        texte += l + "\r\n";
    return texte;
}

// Un fichier de caractère : les 8 premières lignes, T tailles, puis ce qui suit.
std::vector<std::string> Debut(const std::vector<int32_t>& tailles, const std::string& concentration = "6") {
    // The fourth line, 1000, and the third, 3056, are the values the older-layout tests expect as
    // the initial counters when the file lacks them. The seventh line, which can be overridden,
    // becomes the default Concentration. The eighth is T, the count of size lines pushed after it.
    std::vector<std::string> l = {"Zo\xE9",      " 3.82297215554398E+0004",     "3056", "1000", "5", "4",
                                  concentration, std::to_string(tailles.size())};
    for (int32_t t : tailles)
        l.push_back(std::to_string(t));
    return l;
}

// Takes the left side by value so it can append to that copy and return it; used to add trailing
// lines to Debut.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One states-file record: a 32-bit little-endian key length, the key bytes, then a 32-bit value.
// For example, key "\xC8" with 300 gives 4 + 1 + 4 = 9 bytes.
std::string Enregistrement(const std::string& cle, int32_t valeur) {
    return E32(static_cast<int32_t>(cle.size())) + cle + E32(valeur);
}

class Joueur : public testing::Test {
protected:
    // Resetting EtatChargement to ChargementAucun lets each test tell a real successful load from
    // a leftover state.
    void SetUp() override {
        ViderMemoire();
        EtatChargement = ChargementAucun;
        ReinitialiserExterieur();
    }
    void TearDown() override {
        ReinitialiserExterieur();
        ViderMemoire();
    }
    // Returns ChargerPersonnage's error text, which is empty on success.
    std::string Charger(const std::string& joueur, const std::string& etats) {
        EcrireOctets(dossier / NomFichierJoueur, joueur);
        EcrireOctets(dossier / NomFichierEtats, etats);
        return ChargerPersonnage(dossier.Chemin());
    }
    // One temporary folder per test, deleted by its destructor.
    TDossierJetable dossier;
};

} // namespace

// TexteID writes a sign column (a space or a minus), fourteen decimals and a signed four-digit
// exponent. LireReel must turn each text back into exactly the same double.
TEST(TexteID, CommeLesFichiersFournis) {
    struct Cas {
        double id;
        const char* texte;
    };
    const Cas cas[] = {
        {38229.7215554398, " 3.82297215554398E+0004"},
        {0, " 0.00000000000000E+0000"},
        {-1.5, "-1.50000000000000E+0000"},
        {0.000012345, " 1.23450000000000E-0005"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(TexteID(c.id), c.texte);
        EXPECT_EQ(LireReel(c.texte), c.id);
    }
}

TEST_F(Joueur, AllerRetourDuJoueurCharge) {
    TCaractere c = CaractereModele(2);
    c.Feminin = true;
    c.NbPartiesHumains = 7;
    c.Style = 9; // normalisé à 5
    InitialiserPersonnage("Zoé", 38229.7215554398, 5, 4, 3056, 1000, c);
    EXPECT_EQ(Personnage.Caractere.Style, 5);
    // Set after initialisation so it differs from the initial 3056; the file must keep both, 3100
    // on the third line and 3056 near the end.
    Personnage.NbFormation = 3100;
    // Keys of different lengths and first bytes. The 255-byte key written next is the longest
    // length accepted, since 256 fails in the loading-failure test.
    const std::string cles[] = {CleEtat("2"), CleEtat("21"), CleEtat(std::string(42, '1')),
                                std::string("\xF0", 1)};
    for (int32_t i = 0; i < 4; ++i)
        EcrireEtat(cles[i], 100 * i + 1);
    EcrireEtat(std::string(255, 'k'), -7);

    std::vector<int32_t> avancement;
    // The test expects 256 reports ending at 5 of 5, which matches one report per first-byte table
    // carrying the number of states written so far.
    Progression = [&](int32_t fait, int32_t total, const std::string& texte) {
        EXPECT_EQ(total, 5);
        EXPECT_EQ(texte, TexteSauvegardeInformations);
        avancement.push_back(fait);
    };
    ASSERT_TRUE(EnregistrerPersonnage(dossier / NomFichierJoueur, dossier / NomFichierEtats));
    EXPECT_EQ(avancement.size(), 256u);
    EXPECT_EQ(avancement.back(), 5);

    const std::vector<std::string> lignes = LignesTexte(LireOctetsFichier(dossier / NomFichierJoueur));
    // 8 header lines, 256 size lines, then 9 trailing lines: two initial counters, the CARACTERE
    // word and six values.
    ASSERT_EQ(lignes.size(), 17u + 256u);
    const std::string texte = LireOctetsFichier(dossier / NomFichierJoueur);
    // Line eight reads 256: a save always declares every table, even the empty ones.
    EXPECT_TRUE(
        texte.starts_with("Zo\xE9\r\n 3.82297215554398E+0004\r\n3100\r\n1000\r\n5\r\n4\r\n7\r\n256\r\n"));
    EXPECT_TRUE(texte.ends_with("\r\n3056\r\n1000\r\nCARACTERE\r\n7\r\n4\r\n5\r\n3\r\n7\r\nF\r\n"));
    size_t octetsCles = 255;
    for (const std::string& cle : cles)
        octetsCles += cle.size();
    // Five records, each with 8 fixed bytes for the length and the value, plus the bytes of all
    // the keys.
    EXPECT_EQ(LireOctetsFichier(dossier / NomFichierEtats).size(), 5u * 8u + octetsCles);

    const TPersonnage avant = Personnage;
    ViderMemoire();
    // Memory and the character are both emptied so that every compared field has to come from the
    // files.
    Personnage = TPersonnage{};
    EXPECT_EQ(ChargerPersonnage(dossier.Chemin()), "");
    EXPECT_EQ(EtatChargement, ChargementReussi);
    EXPECT_EQ(Personnage.Nom, "Zoé");
    EXPECT_EQ(Personnage.ID, avant.ID);
    EXPECT_EQ(Personnage.NbFormation, 3100);
    EXPECT_EQ(Personnage.NbFormationInitiale, 3056);
    EXPECT_EQ(Personnage.NbRenforcementInitial, 1000);
    EXPECT_EQ(Personnage.CE, 5);
    EXPECT_EQ(Personnage.CA, 4);
    EXPECT_EQ(Personnage.Caractere, avant.Caractere);
    EXPECT_EQ(Personnage.Hash, avant.Hash);
}

TEST_F(Joueur, DispositionsAnciennes) {
    struct Cas {
        const char* nom;
        std::vector<std::string> lignes;
        int32_t formationInitiale, renforcementInitial;
        TCaractere caractere;
    };
    // Missing initial counters fall back to header lines three and four, 3056 and 1000. A missing
    // CARACTERE block falls back to this default character.
    TCaractere defaut = CaractereParDefaut(3056); // niveau de départ 4
    defaut.Concentration = 6;
    // Fields in order; the 6 is Concentration, taken from line seven, which is why the file block
    // below holds only the other six values.
    TCaractere complet{9, 2, 6, -3, 1, 4, true};
    TCaractere partiel = defaut;
    partiel.Plafond = 9;
    partiel.NiveauDepart = 2;
    // Accepted oddities: a padded " CARACTERE " and a lower-case " f". A cut block keeps the
    // values it has (Plafond 9, NiveauDepart 2) and defaults the rest. Another word in its place
    // ignores the block entirely.
    const Cas cas[] = {
        {"fin après les tailles", Debut({0, 0}), 3056, 1000, defaut},
        {"avec le total initial", Debut({0, 0}) + std::vector<std::string>{"3000"}, 3000, 1000, defaut},
        {"avec les deux initiaux", Debut({0, 0}) + std::vector<std::string>{"3000", "900"}, 3000, 900,
         defaut},
        {"caractère complet",
         Debut({0, 0}) +
             std::vector<std::string>{"3000", "900", " CARACTERE ", "9", "2", "-3", "1", "4", " f"},
         3000, 900, complet},
        {"caractère coupé", Debut({0, 0}) + std::vector<std::string>{"3000", "900", "CARACTERE", "9", "2"},
         3000, 900, partiel},
        {"autre chose qu'un caractère", Debut({0, 0}) + std::vector<std::string>{"3000", "900", "AUTRE", "9"},
         3000, 900, defaut},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Charger(Lignes(c.lignes), ""), "");
        EXPECT_EQ(EtatChargement, ChargementReussi);
        EXPECT_EQ(Personnage.Nom, "Zoé");
        EXPECT_EQ(Personnage.NbFormationInitiale, c.formationInitiale);
        EXPECT_EQ(Personnage.NbRenforcementInitial, c.renforcementInitial);
        EXPECT_EQ(Personnage.Caractere, c.caractere);
        // Réenregistré, il prend la disposition actuelle et se relit à l'identique.
        TDossierJetable copie;
        // Saving again always writes the current 17 + 256 line layout, whatever layout was read.
        ASSERT_TRUE(EnregistrerPersonnage(copie / NomFichierJoueur, copie / NomFichierEtats));
        const TPersonnage avant = Personnage;
        EXPECT_EQ(ChargerPersonnage(copie.Chemin()), "");
        EXPECT_EQ(LignesTexte(LireOctetsFichier(copie / NomFichierJoueur)).size(), 17u + 256u);
        EXPECT_EQ(Personnage.Caractere, avant.Caractere);
        EXPECT_EQ(Personnage.NbFormationInitiale, avant.NbFormationInitiale);
        EXPECT_EQ(Personnage.NbRenforcementInitial, avant.NbRenforcementInitial);
        EXPECT_EQ(Personnage.ID, avant.ID);
    }
}

TEST_F(Joueur, EtatsLusParTableMaisRangesParPremierOctet) {
    // La table 0 annonce deux enregistrements, la table 1 un : chacun va dans la table de son premier octet.
    const std::string etats =
        Enregistrement("\x05\x01", 700) + Enregistrement("\xC8", 300) + Enregistrement("\x05", 1);
    ASSERT_EQ(Charger(Lignes(Debut({2, 1})), etats), "");
    // The sizes only say how many records to read; the routing comes from each key's first byte,
    // so two keys land in table 5 and one in table 200.
    EXPECT_EQ(NombreEtats(), 3);
    EXPECT_EQ(Personnage.Hash[5].size(), 2u);
    EXPECT_EQ(Personnage.Hash[200].size(), 1u);
    EXPECT_EQ(LireEtat("\xC8"), 300);
    // Un T au-delà de 256 vaut 256 : les tailles en trop ne sont pas des tables.
    std::vector<int32_t> tailles(300, 0);
    // Only the first size is nonzero, so exactly one record is read.
    tailles[0] = 1;
    ASSERT_EQ(Charger(Lignes(Debut(tailles)), Enregistrement("\x07", 5)), "");
    EXPECT_EQ(LireEtat("\x07"), 5);
}

TEST_F(Joueur, ChargementsRatesLaissentLaMemoireVide) {
    struct Cas {
        const char* nom;
        std::string joueur;
        std::string etats;
        std::string erreur;
    };
    // Declares one table of two records. Each failing case starts with the valid record `un`, so
    // the test also proves that a partly read file is thrown away.
    const std::string joueur = Lignes(Debut({2}));
    const std::string un = Enregistrement("\x01", 1);
    const Cas cas[] = {
        {"clé de longueur 0", joueur, un + E32(0) + E32(1), TexteEtatsInvalide},
        {"clé de longueur 256", joueur, un + E32(256) + std::string(256, 'x') + E32(1), TexteEtatsInvalide},
        {"clé de longueur négative", joueur, un + E32(-1), TexteEtatsInvalide},
        {"clé tronquée", joueur, un + E32(200) + "abc", TexteEtatsInvalide},
        {"valeur tronquée", joueur, un + E32(1) + "a" + "\x01", TexteEtatsInvalide},
        {"enregistrement manquant", joueur, un, TexteEtatsInvalide},
        {"ligne qui n'est pas un nombre", Lignes(Debut({2}, "huit")), un + un,
         "Impossible de lire Joueur.kv"},
        {"trop peu de lignes", "Zo\xE9\r\n1\r\n", "", "Impossible de lire Joueur.kv"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A state left from an earlier player; NombreEtats() at 0 shows that a failed load also
        // clears old memory.
        EcrireEtat("\x09", 9); // un joueur précédent
        EXPECT_EQ(Charger(c.joueur, c.etats), c.erreur);
        EXPECT_EQ(EtatChargement, ChargementAucun);
        EXPECT_EQ(NombreEtats(), 0);
    }
    // Tailles annoncées mais absentes du fichier, et fichier des états manquant.
    std::vector<std::string> court = Debut({1, 1});
    // Dropping the last size line leaves two tables declared but only one size present.
    court.pop_back();
    EXPECT_NE(Charger(Lignes(court), ""), "");
    EXPECT_EQ(EtatChargement, ChargementAucun);
    EcrireOctets(dossier / NomFichierJoueur, Lignes(Debut({})));
    // Even with zero tables declared, a missing states file fails the load.
    std::filesystem::remove(dossier / NomFichierEtats);
    EXPECT_EQ(ChargerPersonnage(dossier.Chemin()), TexteEtatsInvalide);
    EXPECT_EQ(EtatChargement, ChargementAucun);
}

TEST_F(Joueur, AnnulationsDuChargementEtDeLEnregistrement) {
    // Le chargement annulé après le premier enregistrement finit vide, sans erreur.
    TraiterEvenementEnAttente = [] { EtatChargement = ChargementAucun; };
    EXPECT_EQ(Charger(Lignes(Debut({2})), Enregistrement("\x01", 1) + Enregistrement("\x02", 2)), "");
    EXPECT_EQ(EtatChargement, ChargementAucun);
    EXPECT_EQ(NombreEtats(), 0);

    // L'enregistrement annulé après la première table écrit des états incomplets et répond vrai.
    TraiterEvenementEnAttente = [] { Annulation = -1; };
    InitialiserPersonnage("Alex", 1, 7, 8, 0, 0, CaractereModele(0));
    EcrireEtat(std::string("\x00\x01", 2), 1);
    EcrireEtat("\x02", 2);
    EXPECT_TRUE(EnregistrerPersonnage(dossier / NomFichierJoueur, dossier / NomFichierEtats));
    EXPECT_EQ(LireOctetsFichier(dossier / NomFichierEtats), Enregistrement(std::string("\x00\x01", 2), 1));

    // An empty path or a missing folder makes the save return false.
    EXPECT_FALSE(EnregistrerPersonnage("", dossier / NomFichierEtats));
    EXPECT_FALSE(EnregistrerPersonnage(dossier / "absent/Joueur.kv", dossier / NomFichierEtats));
}

TEST(FicheJoueur, Resume) {
    struct Cas {
        const char* nom;
        std::string texte;
        std::string nomJoueur;
        int32_t formation, initiale, etats;
        TCaractere caractere;
    };
    // A file of only seven lines gives an empty name, zero counters and this default character.
    TCaractere defaut0 = CaractereParDefaut(0);
    TCaractere defaut = CaractereParDefaut(3056);
    defaut.Concentration = 6;
    TCaractere lu{9, 2, 6, -3, 1, 4, true};
    TCaractere valeursManquantes = defaut;
    valeursManquantes.Plafond = 9;
    // The old layout reports the current count as the initial one. NbEtats sums the sizes, 3 + 4 =
    // 7. An unreadable "x" falls back to 3056, and "?" stops the block after Plafond. With a huge
    // T, only the size lines actually present are counted (here 5).
    const Cas cas[] = {
        {"sept lignes", "A\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", "", 0, 0, 0, defaut0},
        {"ancienne", Lignes(Debut({3, 4})), "Zoé", 3056, 3056, 7, defaut},
        {"actuelle",
         Lignes(Debut({3, 4}) +
                std::vector<std::string>{"3000", "900", "CARACTERE", "9", "2", "-3", "1", "4", "F"}),
         "Zoé", 3056, 3000, 7, lu},
        {"valeurs illisibles",
         Lignes(Debut({3, 4}) + std::vector<std::string>{"x", "900", "CARACTERE", "9", "?"}), "Zoé", 3056,
         3056, 7, valeursManquantes},
        {"T démesuré", Lignes({"Zoé", "1", "3056", "0", "0", "0", "6", "2000000000", "5"}), "Zoé", 3056, 3056,
         5, defaut},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TFicheJoueur f = FicheJoueurDuTexte(c.texte);
        EXPECT_EQ(f.Nom, c.nomJoueur);
        EXPECT_EQ(f.NbFormation, c.formation);
        EXPECT_EQ(f.NbFormationInitiale, c.initiale);
        EXPECT_EQ(f.NbEtats, c.etats);
        EXPECT_EQ(f.Caractere, c.caractere);
    }
}

TEST(FicheJoueur, ModificationDUnFichierAncien) {
    TDossierJetable dossier;
    const std::string f = dossier / NomFichierJoueur;
    EcrireOctets(f, Lignes(Debut({3, 4})));
    TCaractere c{12, 11, -1, 9, 11, -4, true};
    // On an old file, the initial counters are copied from lines three and four and a CARACTERE
    // block is added. Values are limited: 12 and 11 become 10, 9 becomes 5, -4 becomes 0, and the
    // third field's -1 is written as 0 on line seven.
    ASSERT_TRUE(ModifierFicheJoueur(f, "Zoé Bis", c));
    EXPECT_EQ(LireOctetsFichier(f),
              Lignes({"Zo\xE9 Bis", " 3.82297215554398E+0004", "3056", "1000", "5", "4", "0", "2", "3", "4",
                      "3056", "1000", "CARACTERE", "10", "10", "5", "10", "0", "F"}));
    // Les lignes en trop après les compteurs initiaux sont remplacées.
    EcrireOctets(f, Lignes(Debut({3}) + std::vector<std::string>{"1", "2", "3", "CARACTERE", "x", "y"}));
    ASSERT_TRUE(ModifierFicheJoueur(f, "Zoé", CaractereModele(4)));
    // 8 header lines, 1 size line and 9 trailing lines; the three extra lines and the broken block
    // are replaced, not kept.
    EXPECT_EQ(LignesTexte(LireOctetsFichier(f)).size(), 18u);
    // Trop court : rien ne change.
    const std::string court = Lignes(Debut({3, 4})).substr(0, 40);
    EcrireOctets(f, court);
    EXPECT_FALSE(ModifierFicheJoueur(f, "X", c));
    EXPECT_EQ(LireOctetsFichier(f), court);
    EXPECT_FALSE(ModifierFicheJoueur(dossier / "absent.kv", "X", c));
}

// Le hachage de la mémoire a une clé secrète tirée à chaque démarrage : le fichier des états
// n'en dépend pas.
TEST_F(Joueur, LesEtatsEcritsNeDependentPasDuHachage) {
    InitialiserPersonnage("Zoé", 38229.5, 5, 4, 0, 0, CaractereModele(2));
    // Each run sets a seed pair, refills 3000 states with keys spread by the multiplier, then
    // saves. Identical bytes across two seeds show that the writing order does not follow the
    // in-memory hash order.
    auto etatsEcrits = [&](uint64_t graine) {
        DefinirGraineMemoire(graine, ~graine);
        ViderMemoire();
        for (int32_t i = 0; i < 3000; ++i)
            EcrireEtat(CleEtat(std::to_string(i * 7919)), i % 1000);
        EXPECT_TRUE(EnregistrerPersonnage(dossier / NomFichierJoueur, dossier / NomFichierEtats));
        return LireOctetsFichier(dossier / NomFichierEtats);
    };
    const std::string premier = etatsEcrits(1);
    EXPECT_EQ(etatsEcrits(0x9E3779B97F4A7C15ull), premier);
}
