/*
 * Checks the position memory: how CleEtat packs a position into a key, the tables that hold keys
 * by their first byte, clearing, recording the match board into PositionCourante, and how the hash
 * seed spreads keys that collide. The memory and the exterior state are global, so the fixture
 * empties both before and after every test and no test sees another's entries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "opponents/personnage.h"
#include "positions.h"

namespace {

// Turns key bytes into 0..255 ints so expected keys can be written as plain numbers.
std::vector<int> OctetsNonSignes(const std::string& cle) {
    std::vector<int> v;
    for (unsigned char o : cle)
        v.push_back(o);
    return v;
}

class Memoire : public ::testing::Test {
protected:
    void SetUp() override {
        ViderMemoire();
        ReinitialiserExterieur();
    }
    void TearDown() override {
        ViderMemoire();
        ReinitialiserExterieur();
    }
};

} // namespace

TEST_F(Memoire, CleEtat) {
    struct TCas {
        const char* Nom;
        std::string Position;
        std::vector<int> Attendue;
    };
    // Each expected byte is a five-digit group read in base 3, most significant digit first: 02000
    // gives 2×27 = 54 and 11111 gives 121. Trailing all-zero groups are not kept, while a leading
    // one is.
    const TCas cas[] = {
        {"plateau vide", "", {}},
        {"plateau vide complet", std::string(42, '0'), {}},
        // 0000002 puis des 0 : groupes 00000 et 02000.
        {"pion du joueur en colonne 1", "2", {0, 54}},
        {"pion du joueur en colonne 7", "0000002", {0, 54}},
        {"forme complète", "0000002" + std::string(35, '0'), {0, 54}},
        {"couleurs échangées", "1", {0, 27}},
        // 2222200 : son miroir 0022222 est plus petit, groupes 00222 et 22000.
        {"miroir plus petit", "22222", {26, 216}},
        {"rangée du bas 1200000", "12", {0, 189}},
        // 42 chiffres : huit groupes 11111 et un dernier 11000.
        {"plateau plein", std::string(42, '1'), {121, 121, 121, 121, 121, 121, 121, 121, 108}},
        {"miroir égal", "0002000", {6}},
        {"dix chiffres, sans remplissage",
         "0000001"
         "002",
         {0, 29}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(OctetsNonSignes(CleEtat(c.Position)), c.Attendue);
    }
    // Positions miroir d'une partie : même clé, rangée après rangée.
    EXPECT_EQ(CleEtat("1200000"
                      "0210000"
                      "2"),
              CleEtat("0000021"
                      "0000120"
                      "0000002"));
    // The mirrors differ here (0000012 against 0000021), so the two keys must differ.
    EXPECT_NE(CleEtat("2100000"), CleEtat("1200000"));
}

TEST_F(Memoire, LectureEcritureParPremierOctet) {
    const std::string cle = CleEtat("0000002");
    EXPECT_FALSE(EtatConnu(cle));
    // An unknown key reads as 0 through LireEtat but as -1 through ValeurMemoire, which also gives
    // -1 for the empty board.
    EXPECT_EQ(LireEtat(cle), 0);
    EXPECT_EQ(ValeurMemoire("0000002"), -1);
    EXPECT_EQ(ValeurMemoire(std::string(42, '0')), -1);
    EcrireEtat(cle, 731);
    EXPECT_TRUE(EtatConnu(cle));
    EXPECT_EQ(LireEtat(cle), 731);
    EXPECT_EQ(ValeurMemoire("2"), 731); // miroir, forme rangée
    // The key {0, 54} starts with byte 0, so it lands in table 0.
    EXPECT_EQ(Personnage.Hash[0].size(), 1u);
    // Writing an existing key replaces its value without adding an entry.
    EcrireEtat(cle, 12);
    EXPECT_EQ(LireEtat(cle), 12);
    EXPECT_EQ(NombreEtats(), 1);
    // La clé vide n'est jamais rangée.
    EcrireEtat("", 5);
    EXPECT_EQ(NombreEtats(), 1);
}

TEST_F(Memoire, TablesGrandissentEtSeParcourent) {
    // Des clés de toutes longueurs (jusqu'à 255 octets lus d'un fichier) dans une même table.
    std::vector<std::string> cles;
    for (int i = 0; i < 5000; ++i) {
        // Every key starts with byte 7 and has length 1 to 40, so all 5000 share one table. Some
        // repeat, hence the count of distinct keys below.
        std::string cle(1 + i % 40, '\x07');
        for (size_t k = 1; k < cle.size(); ++k)
            cle[k] = static_cast<char>((i * 31 + static_cast<int>(k) * 7) % 243);
        cles.push_back(cle);
    }
    cles.push_back(std::string(255, 'k'));
    for (size_t i = 0; i < cles.size(); ++i)
        EcrireEtat(cles[i], static_cast<int32_t>(i));
    const size_t distinctes = std::set<std::string>(cles.begin(), cles.end()).size();
    EXPECT_EQ(static_cast<size_t>(NombreEtats()), distinctes);
    for (size_t i = 0; i < cles.size(); ++i) {
        // La dernière écriture d'une clé répétée l'emporte.
        size_t derniere = i;
        for (size_t j = i + 1; j < cles.size(); ++j)
            if (cles[j] == cles[i]) derniere = j;
        ASSERT_EQ(LireEtat(cles[i]), static_cast<int32_t>(derniere)) << i;
    }
    size_t parcourues = 0;
    for (const auto& [cle, valeur] : Personnage.Hash[7]) {
        ASSERT_EQ(LireEtat(cle), valeur);
        ++parcourues;
    }
    // All keys start with 7 or 'k', so these two tables together must hold every distinct key.
    EXPECT_EQ(parcourues + Personnage.Hash['k'].size(), distinctes);
    // L'égalité ne dépend pas de l'ordre d'insertion.
    TTableEtats a, b;
    for (int i = 0; i < 100; ++i)
        a.Ecrire(std::string(1, static_cast<char>(i)), i);
    for (int i = 99; i >= 0; --i)
        b.Ecrire(std::string(1, static_cast<char>(i)), i);
    EXPECT_TRUE(a == b);
    b.Ecrire(std::string(1, '\x05'), 6);
    EXPECT_FALSE(a == b);
}

TEST_F(Memoire, ViderLaisseRespirerApresChaqueTable) {
    EcrireEtat(CleEtat("2"), 1);
    EcrireEtat(CleEtat("1"), 2);
    int appels = 0;
    TraiterEvenementEnAttente = [&] { ++appels; };
    ViderMemoire();
    // One call per table, 256 in all, one for each value of the first byte.
    EXPECT_EQ(appels, 256);
    EXPECT_EQ(NombreEtats(), 0);
    EXPECT_EQ(ValeurMemoire("2"), -1);
}

TEST_F(Memoire, AjouterPositionAuxVraiesCouleurs) {
    ReinitialiserPartie();
    PositionCourante = PositionVide;
    // Plateau is indexed [column][row]. In the text a Rouge piece shows as 2 and a Jaune as 1, and
    // FormeRangee drops the trailing zeros.
    Match.Plateau[4][1] = Rouge;
    AjouterPosition(4);
    Match.Plateau[4][2] = Jaune;
    AjouterPosition(4);
    Match.Plateau[7][1] = Jaune;
    AjouterPosition(7);
    EXPECT_EQ(PositionCourante, "0002001"
                                "0001000" +
                                    std::string(28, '0'));
    EXPECT_EQ(FormeRangee(PositionCourante), "0002001"
                                             "0001");
    AjouterPosition(1); // colonne vide : rien
    AjouterPosition(9); // hors du plateau : rien
    EXPECT_EQ(FormeRangee(PositionCourante), "0002001"
                                             "0001");
}

// Des clés choisies pour tomber au même endroit sous une clé secrète connue s'entassent en
// une seule grappe (coût quadratique) ; sous une autre clé secrète, elles se répartissent.
TEST_F(Memoire, DesClesQuiSeHeurtentNeSeHeurtentPlusSousUneAutreGraine) {
    constexpr size_t NbCles = 1500;
    constexpr size_t Masque = 4095; // la table de 1500 clés a 4096 places
    DefinirGraineMemoire(1, 2);
    // Targets the slot that "a" takes under the known seed (1, 2).
    const size_t cible = HachageEtat("a") & Masque;
    std::vector<std::string> cles;
    for (uint32_t n = 0; cles.size() < NbCles; ++n) {
        std::string cle = "a";
        // Appends the bytes of n, low byte first; n = 0 leaves "a" alone, which the size check
        // drops.
        for (uint32_t v = n; v != 0; v >>= 8)
            cle += static_cast<char>(v & 0xFF);
        if (cle.size() > 1 && (HachageEtat(cle) & Masque) == cible) cles.push_back(cle);
    }
    auto sondages = [&] {
        TTableEtats table;
        for (const std::string& cle : cles)
            table.Ecrire(cle, 1);
        EXPECT_EQ(table.size(), NbCles);
        return table.Sondages();
    };
    const uint64_t grappe = sondages();
    // Inserting the k-th key of a single cluster probes about k slots, so 1500 keys cost about
    // 1500²/2 probes. The test asks for more than a quarter of 1500².
    EXPECT_GT(grappe, NbCles * NbCles / 4);
    DefinirGraineMemoire(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull);
    const uint64_t reparties = sondages();
    EXPECT_LT(reparties, 10 * NbCles);
}
