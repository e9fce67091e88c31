// Le découpage des lignes et le codage des arguments du canal.
#include <gtest/gtest.h>

#include "canal_memoire.h"

namespace {

struct TRecu {
    std::string Commande;
    std::vector<std::string> Args;
    bool operator==(const TRecu&) const = default;
};

class Canal : public ::testing::Test {
protected:
    void SetUp() override {
        // Every decoded message is recorded as a command with its arguments, so each test compares
        // the whole received sequence at once.
        canal.OnMessage = [this](TCanal&, const std::string& c, const std::vector<std::string>& a) {
            recus.push_back({c, a});
        };
    }
    TCanalMemoire canal;
    std::vector<TRecu> recus;
};

TEST(CanalCodage, ArgumentAllerRetour) {
    const std::string argument = "a\tb\nc\rd%e%%25";
    // Worked trace: tab, LF and CR become %09, %0A and %0D, and each '%' becomes %25, so "%%25"
    // turns into "%25%2525" and decodes back exactly.
    EXPECT_EQ(CoderArgument(argument), "a%09b%0Ac%0Dd%25e%25%2525");
    EXPECT_EQ(DecoderArgument(CoderArgument(argument)), argument);
    // An empty argument leaves two adjacent tabs, and a command without arguments has no tab at
    // all.
    EXPECT_EQ(ConstruireLigne("JOUE", {"4", "", "x"}), "JOUE\t4\t\tx");
    EXPECT_EQ(ConstruireLigne("BYE", {}), "BYE");
}

// Only the four escapes produced by CoderArgument are decoded, in either letter case; any other
// '%' sequence, truncated or unknown, is kept as is, and decoding resumes right after it.
TEST(CanalCodage, DecodageDesEchappements) {
    const struct {
        const char* Nom;
        std::string Code, Texte;
    } cas[] = {
        {"autre échappement gardé", "%41", "%41"},
        {"LF en minuscules", "a%0ab", "a\nb"},
        {"CR", "%0d", "\r"},
        {"per-cent final", "50%", "50%"},
        {"per-cent et un caractère", "x%2", "x%2"},
        {"deux échappements collés", "%25%09", "%\t"},
        {"échappement inconnu puis reprise après lui", "%zz%25", "%zz%"},
        {"texte UTF-8 intact", "é%09ü", "é\tü"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(DecoderArgument(c.Code), c.Texte);
    }
}

TEST_F(Canal, LignesDecoupeesQuelsQueSoientLesMorceaux) {
    // A line is reported only when its LF arrives, whatever the chunking; a trailing CR is
    // dropped, and the lowercase "joue" is reported as "JOUE".
    canal.Injecter("JOUE\t4\nMESSAGE\tsa%09lut\n");
    canal.Injecter("MESS");
    canal.Injecter("AGE\tun%25 et ");
    canal.Injecter("deux\r\n");
    canal.Injecter("joue\t7\r\n");
    EXPECT_EQ(recus,
              (std::vector<TRecu>{
                  {"JOUE", {"4"}}, {"MESSAGE", {"sa\tlut"}}, {"MESSAGE", {"un% et deux"}}, {"JOUE", {"7"}}}));
}

TEST_F(Canal, LignesVidesEtArgumentsVides) {
    // Blank lines, including a lone CRLF, produce no message, while empty arguments between tabs
    // are kept.
    canal.Injecter("\n\r\nDEBUT\t1\t\t0\t0\n");
    EXPECT_EQ(recus, (std::vector<TRecu>{{"DEBUT", {"1", "", "0", "0"}}}));
}

TEST_F(Canal, UTF8InvalideRemplace) {
    canal.Injecter("MESSAGE\ta\xFF\xC3z\n");
    ASSERT_EQ(recus.size(), 1u);
    // Both invalid bytes, the lone 0xFF and the 0xC3 not followed by a continuation byte, become
    // U+FFFD (EF BF BD).
    EXPECT_EQ(recus[0].Args[0], "a\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST_F(Canal, LigneSansFinJeteeAuDelaDe64Kio) {
    canal.Injecter(std::string(TailleMaxLigne, 'x'));
    canal.Injecter("\nJOUE\t1\n"); // 65 536 octets pile : la ligne est encore entière
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[0].Commande.size(), TailleMaxLigne);
    recus.clear();
    // One byte over the limit discards what was buffered, so only the "fin" that follows is
    // reported, uppercased to "FIN".
    canal.Injecter(std::string(TailleMaxLigne + 1, 'y'));
    canal.Injecter("fin\nJOUE\t2\n"); // le début a été jeté : seul « fin » reste de la longue ligne
    EXPECT_EQ(recus, (std::vector<TRecu>{{"FIN", {}}, {"JOUE", {"2"}}}));
    // Un flot sans LF ne fait jamais grossir le tampon au-delà de la limite.
    for (int n = 0; n < 100; ++n)
        canal.Injecter(std::string(10000, 'z'));
    canal.Injecter("\nJOUE\t3\n");
    EXPECT_EQ(recus.back(), (TRecu{"JOUE", {"3"}}));
}

TEST_F(Canal, FermeNiEnvoiNiEvenement) {
    int evenements = 0;
    canal.OnConnecte = [&](TCanal&) { ++evenements; };
    canal.OnDeconnecte = [&](TCanal&) { ++evenements; };
    canal.OnErreur = [&](TCanal&, const std::string&) { ++evenements; };
    // Le gestionnaire ferme le canal : la ligne suivante du même morceau n'est pas rapportée.
    canal.OnMessage = [&](TCanal& c, const std::string& commande, const std::vector<std::string>&) {
        recus.push_back({commande, {}});
        c.Fermer();
    };
    canal.Injecter("BYE\nJOUE\t1\n");
    EXPECT_EQ(recus.size(), 1u);
    canal.Envoyees.clear();
    canal.Envoyer("JOUE", {"3"});
    canal.Injecter("JOUE\t4\n");
    canal.Connecter();
    canal.Deconnecter();
    canal.Echouer("x");
    // Once closed, the channel sends nothing, decodes nothing and raises no event.
    EXPECT_TRUE(canal.Envoyees.empty());
    EXPECT_EQ(recus.size(), 1u);
    EXPECT_EQ(evenements, 0);
}

TEST(CanalLiberation, DetruitPlusTardSurLaFile) {
    std::vector<std::function<void()>> file;
    // Deferred actions are queued instead of run, so the test controls when the channel is
    // destroyed.
    DiffererSurFilInterface = [&](std::function<void()> action) { file.push_back(std::move(action)); };
    auto canal = std::make_unique<TCanalMemoire>();
    std::weak_ptr<int> temoin;
    TCanalMemoire* brut = canal.get();
    brut->OnMessage = [&](TCanal&, const std::string&, const std::vector<std::string>&) {
        std::unique_ptr<TCanal> pris(std::move(canal));
        LibererCanal(pris); // depuis son propre événement
    };
    brut->Injecter("BYE\nJOUE\t1\n");
    // Ownership left the unique_ptr, yet brut stays usable because deletion was only queued.
    EXPECT_EQ(canal, nullptr);
    EXPECT_TRUE(brut->Ferme());
    EXPECT_EQ(brut->Envoyees, std::vector<std::string>{"BYE"});
    ASSERT_EQ(file.size(), 1u);
    file.clear(); // la destruction a lieu ici
    // The hook is reset so later tests are not affected by this queue.
    DiffererSurFilInterface = nullptr;
}

} // namespace
