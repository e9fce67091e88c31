// Le client du relais Internet face à un relais simulé : protocole HTTP, relève, envois,
// essais, pannes et départ.
#include <gtest/gtest.h>

#include <algorithm>

#include "relais_factice.h"

namespace {

using namespace std::chrono_literals;

// Each case gives a fake HTTP reply, whether AnalyserReponse should call it a success, and the
// lines it should keep. A leading UTF-8 BOM and the CR before each LF are dropped, and a final
// newline leaves one trailing empty line. An ERREUR reply fails but keeps its lines. A body with
// neither OK nor ERREUR, a status other than 200, or status 0 fails with no lines.
TEST(RelaisFormat, AnalyseDesReponses) {
    const struct {
        const char* Nom;
        TReponseHttp Reponse;
        bool Reussi;
        std::vector<std::string> Lignes;
    } cas[] = {
        {"simple", Ok("OK\t3\n3\tJOUE\t4\n"), true, {"OK\t3", "3\tJOUE\t4", ""}},
        {"BOM et CR LF", Ok("\xEF\xBB\xBFOK\t3\r\n3\tJOUE\t4\r\n"), true, {"OK\t3", "3\tJOUE\t4", ""}},
        {"erreur du relais", Ok("ERREUR\tAccès refusé.\n"), false, {"ERREUR\tAccès refusé.", ""}},
        {"ni OK ni ERREUR", Ok("<html>Bonjour</html>"), false, {}},
        {"statut 500", {500, "OK\n"}, false, {}},
        {"pas de réponse", {0, ""}, false, {}},
    };
    for (const auto& c : cas) {
        // Tags any failure with the case name, since all cases share one test.
        SCOPED_TRACE(c.Nom);
        const TResultatRelais r = AnalyserReponse(c.Reponse);
        EXPECT_EQ(r.Reussi, c.Reussi);
        EXPECT_EQ(r.Lignes, c.Lignes);
    }
}

// Unreserved bytes (letters, digits, - . _ ~) stay as they are, and every other byte becomes
// uppercase %XX; é is two UTF-8 bytes, so it gives %C3%A9. CorpsRequete puts action first, then
// reads its list as alternating name and value.
TEST(RelaisFormat, CodageDuFormulaire) {
    EXPECT_EQ(EncoderURL("Az09-._~ é+&=\t%"), "Az09-._~%20%C3%A9%2B%26%3D%09%25");
    EXPECT_EQ(CorpsRequete("rejoindre", {"code", "ABCD", "nom", "Zoé"}),
              "action=rejoindre&code=ABCD&nom=Zo%C3%A9");
}

// Builds a TCanalInternet on the fake relay's services and records each callback in fields that
// the tests then check.
class RelaisClient : public ::testing::Test {
protected:
    // The channel is destroyed first so that its relay threads can finish, and the wait then
    // expects them to end within 4 s.
    void TearDown() override {
        canal.reset();
        EXPECT_TRUE(AttendreFinFilsRelais(4s));
    }
    void Ouvrir(const std::string& adresse = "http://relais.invalid/") {
        canal = std::make_unique<TCanalInternet>(adresse, relais.Services());
        // Records the command, plus ":" and the first argument when there is one, as in
        // "MESSAGE:a\tb".
        canal->OnMessage = [this](TCanal&, const std::string& c, const std::vector<std::string>& a) {
            messages.push_back(c + (a.empty() ? "" : ":" + a[0]));
        };
        canal->OnConnecte = [this](TCanal&) { ++connexions; };
        canal->OnDeconnecte = [this](TCanal&) { ++deconnexions; };
        canal->OnErreur = [this](TCanal&, const std::string& t) { erreurs.push_back(t); };
        canal->OnCree = [this](TCanalInternet&, const std::string& c) { code = c; };
        canal->OnRejoint = [this](TCanalInternet&, const std::string& n) { nomHote = n; };
    }
    TRelaisFactice relais;
    std::unique_ptr<TCanalInternet> canal;
    std::vector<std::string> messages, erreurs;
    int connexions = 0, deconnexions = 0;
    std::string code, nomHote;
};

// The first poll answers with a BOM and CR LF. It carries "@REJOINT", a MESSAGE whose %09 must be
// decoded to a tab, and a line with no tab. The second poll carries "@PARTI". Only the MESSAGE
// reaches OnMessage. The @ lines drive OnConnecte and OnDeconnecte, and the untabbed line is
// ignored.
TEST_F(RelaisClient, CreationReleveEtMessagesDuRelais) {
    int releves = 0;
    // releves counts the polls; from the third poll on, the relay returns no lines.
    relais.Repondre = [&](const TChamps& c) {
        const std::string action = c.at("action");
        if (action == "creer") return Ok("OK\tQWER\tjeton1\n");
        if (action != "recevoir") return Ok("OK\n");
        if (++releves == 1)
            return Ok("\xEF\xBB\xBFOK\t9\r\n7\t@REJOINT\tBob\r\n9\tMESSAGE\ta%09b\r\nsans-tab\r\n");
        if (releves == 2) return Ok("OK\t10\n10\t@PARTI\n");
        return Ok("OK\t10\n");
    };
    Ouvrir();
    canal->Creer("Alice");
    // Pomper runs until the condition holds or the timeout ends.
    ASSERT_TRUE(relais.Pomper([&] { return deconnexions == 1; }));
    EXPECT_EQ(code, "QWER");
    EXPECT_EQ(canal->Code(), "QWER");
    EXPECT_EQ(connexions, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"MESSAGE:a\tb"});
    const auto creer = relais.Actions("creer");
    ASSERT_EQ(creer.size(), 1u);
    EXPECT_EQ(creer[0].at("nom"), "Alice");
    EXPECT_EQ(creer[0].at("version"), "1");
    const auto recevoir = relais.Actions("recevoir");
    ASSERT_GE(recevoir.size(), 2u);
    EXPECT_EQ(recevoir[0].at("depuis"), "0");
    EXPECT_EQ(recevoir[1].at("depuis"), "9"); // le plus grand numéro reçu
    EXPECT_EQ(recevoir[1].at("jeton"), "jeton1");
}

// The lowercase code "abcd" must go out as "ABCD", and the third field of the join reply is the
// host name. Closing appends BYE to the sent lines and ends with a "quitter" request.
TEST_F(RelaisClient, RejoindreEnMajusculesPuisDepartPosteByeEtQuitter) {
    relais.Repondre = [&](const TChamps& c) {
        if (c.at("action") == "rejoindre") return Ok("OK\tjeton2\tAlice\n");
        if (c.at("action") == "recevoir") return Ok("OK\t0\n");
        return Ok("OK\n");
    };
    Ouvrir();
    canal->Rejoindre("abcd", "Bob");
    ASSERT_TRUE(relais.Pomper([&] { return connexions == 1; }));
    EXPECT_EQ(nomHote, "Alice");
    EXPECT_EQ(relais.Actions("rejoindre").at(0).at("code"), "ABCD");
    canal->Envoyer("JOUE", {"4"});
    canal->Fermer();
    // Fermer does not wait for the departure requests; waiting here makes the request list final
    // before it is copied.
    ASSERT_TRUE(AttendreFinFilsRelais(4s));
    const auto requetes = relais.Copie();
    ASSERT_GE(requetes.size(), 3u);
    const TChamps& dernier = requetes.back();
    EXPECT_EQ(dernier.at("action"), "quitter");
    EXPECT_EQ(dernier.at("code"), "ABCD");
    std::string envoye;
    for (const auto& c : relais.Actions("envoyer"))
        envoye += c.at("m");
    EXPECT_EQ(envoye, "JOUE\t4\nBYE\n");
}

// The first three sends after creation get status 500, so the client must retry without reordering
// or losing lines. Any "m" longer than TailleMaxEnvoi is refused outright.
TEST_F(RelaisClient, EnvoisRefusesGardentLeurOrdreEtPassentParPaquets) {
    std::atomic<int> refus{3};
    std::atomic<bool> joue{false};
    std::string recu;
    relais.Repondre = [&](const TChamps& c) {
        const std::string action = c.at("action");
        if (action == "creer") return Ok("OK\tQWER\tj\n");
        if (action == "envoyer") {
            // This size check comes before the refusal countdown, so an oversized send is always
            // rejected with ERREUR, whether or not refusals remain.
            if (c.at("m").size() > TailleMaxEnvoi) return Ok("ERREUR\tMessage trop long.\n");
            if (refus > 0) {
                --refus;
                return TReponseHttp{500, ""};
            }
            recu += c.at("m");
            if (c.at("m").find("JOUE") != std::string::npos) joue = true;
        }
        return Ok("OK\t0\n");
    };
    Ouvrir();
    canal->Creer("Alice");
    ASSERT_TRUE(relais.Pomper([&] { return !code.empty(); }));
    // Des lignes qui font ensemble bien plus que ce qu'accepte un envoi, et une ligne
    // qu'aucun envoi ne pourrait porter.
    std::string attendu;
    // Each line is "MESSAGE\t" plus 150 letters plus "\n", which is 158 bytes, so 30 lines make
    // 4740 bytes. The letters run from a to z, then a to d.
    for (int n = 0; n < 30; ++n) {
        canal->Envoyer("MESSAGE", {std::string(150, static_cast<char>('a' + n % 26))});
        attendu += "MESSAGE\t" + std::string(150, static_cast<char>('a' + n % 26)) + "\n";
    }
    // The trailing '%' and 'é' each need several encoded bytes, so they are what truncation must
    // not split.
    canal->Envoyer("MESSAGE", {std::string(1990, 'x') + "%é"});
    canal->Envoyer("JOUE", {"4"});
    // The timeout is longer because the 500 refusals force retries.
    ASSERT_TRUE(relais.Pomper([&] { return joue.load(); }, 10s));
    canal->Fermer();
    ASSERT_TRUE(AttendreFinFilsRelais(4s));
    // Checks that the short lines arrived first and in order.
    EXPECT_EQ(recu.substr(0, attendu.size()), attendu);
    const std::string reste = recu.substr(attendu.size());
    // La longue ligne, raccourcie sans couper « %25 » ni « é », puis les suivantes.
    ASSERT_EQ(reste.substr(0, 8 + 1990), "MESSAGE\t" + std::string(1990, 'x'));
    EXPECT_EQ(reste.substr(reste.find('\n') + 1), "JOUE\t4\nBYE\n");
    // Checks that the shortened long line, which keeps all 1990 'x', still fits under the send
    // limit.
    EXPECT_LT(reste.find('\n'), TailleMaxEnvoi);
}

// Chaque envoi porte le numéro, dans la partie, de sa première ligne : le relais ne délivre pas
// deux fois ce qu'il a déjà reçu quand le jeu reprend un envoi resté sans réponse.
TEST_F(RelaisClient, LesEnvoisSontNumerotesEtReprisSousLeursNumeros) {
    // Only the fake relay's callback touches this flag.
    bool perdre = true; // du fil du relais seul
    relais.Repondre = [&](const TChamps& c) {
        const std::string action = c.at("action");
        if (action == "creer") return Ok("OK\tQWER\tj\n");
        // Le relais prend le premier envoi de C, mais sa réponse se perd.
        if (action == "envoyer" && perdre && c.at("m").find('C') != std::string::npos) {
            perdre = false;
            return TReponseHttp{};
        }
        return Ok("OK\t0\n");
    };
    // Les envois vus par le relais ; le premier qui porte C est celui dont la réponse s'est perdue.
    auto envois = [&] { return relais.Actions("envoyer"); };
    // True when n is the index of the first send carrying 'C', which is the one whose reply was
    // lost.
    auto perdu = [](const std::vector<TChamps>& liste, size_t n) {
        for (size_t k = 0; k < liste.size(); ++k)
            if (liste[k].at("m").find('C') != std::string::npos) return k == n;
        return false;
    };
    // Pumps until a send other than the lost one carries the given line.
    auto recu = [&](char ligne) {
        return relais.Pomper([&] {
            const auto liste = envois();
            for (size_t n = 0; n < liste.size(); ++n)
                if (!perdu(liste, n) && liste[n].at("m").find(ligne) != std::string::npos) return true;
            return false;
        });
    };
    Ouvrir();
    canal->Creer("Alice");
    ASSERT_TRUE(relais.Pomper([&] { return !code.empty(); }));
    // A and B are queued before any wait, so they may leave together in one send.
    canal->Envoyer("A", {});
    canal->Envoyer("B", {});
    ASSERT_TRUE(recu('B'));
    canal->Envoyer("C", {});
    canal->Envoyer("D", {});
    ASSERT_TRUE(recu('D'));
    canal->Envoyer("E", {});
    ASSERT_TRUE(recu('E'));
    // Destroying the channel starts the departure, which sends BYE.
    canal.reset();
    ASSERT_TRUE(AttendreFinFilsRelais(4s));

    // Le numéro de chaque envoi suit les lignes acceptées avant lui ; l'envoi perdu est repris
    // depuis le même numéro.
    const auto liste = envois();
    // Replays the sends in order. For example, after an accepted "A\nB\n", the next send must
    // carry premier=3. The lost send adds nothing, so its retry must carry the same number.
    int64_t acceptees = 0;
    std::string tout;
    bool repris = false;
    for (size_t n = 0; n < liste.size(); ++n) {
        const std::string& m = liste[n].at("m");
        SCOPED_TRACE(m);
        ASSERT_TRUE(liste[n].count("premier"));
        EXPECT_EQ(liste[n].at("premier"), std::to_string(acceptees + 1));
        if (perdu(liste, n)) {
            repris = true;
            continue;
        }
        // Each line ends in '\n', so counting newlines gives the number of lines accepted.
        acceptees += std::count(m.begin(), m.end(), '\n');
        tout += m;
    }
    EXPECT_TRUE(repris);
    // The lost send is excluded, so every line must appear exactly once.
    EXPECT_EQ(tout, "A\nB\nC\nD\nE\nBYE\n");
}

} // namespace

namespace {

// An unusable reply or status 500 is tried three times and ends with TexteServeurInjoignable. An
// ERREUR reply is not retried: the error shows the relay's text, or TexteErreurServeurInternet
// when that text is empty. No connection is ever reported.
TEST_F(RelaisClient, RequeteSansReponseEssayeeTroisFoisErreurJamais) {
    const struct {
        const char* Nom;
        TReponseHttp Reponse;
        size_t Essais;
        std::string Texte;
    } cas[] = {
        {"réponse sans OK ni ERREUR", Ok("Bonjour\n"), 3, TexteServeurInjoignable},
        {"statut 500", {500, "OK\tA\tB"}, 3, TexteServeurInjoignable},
        {"refus du relais", Ok("ERREUR\tCette partie a déjà commencé.\n"), 1,
         "Cette partie a déjà commencé."},
        {"refus sans texte", Ok("ERREUR\n"), 1, TexteErreurServeurInternet},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The fixture is shared by every case, so the previous case's requests and errors are
        // cleared.
        relais.Requetes.clear();
        erreurs.clear();
        relais.Repondre = [&](const TChamps&) { return c.Reponse; };
        Ouvrir();
        canal->Rejoindre("ABCD", "Bob");
        ASSERT_TRUE(relais.Pomper([&] { return !erreurs.empty(); }));
        EXPECT_EQ(erreurs, std::vector<std::string>{c.Texte});
        EXPECT_EQ(relais.Actions("rejoindre").size(), c.Essais);
        EXPECT_EQ(connexions, 0);
        // The channel is destroyed and its threads awaited before the next case opens a new one.
        canal.reset();
        ASSERT_TRUE(AttendreFinFilsRelais(4s));
    }
}

// Un « OK » qui ne donne ni un code de quatre lettres du relais ni un jeton : la partie ne
// pourrait jamais commencer. C'est une erreur du serveur, dite aussitôt, sans autre essai.
TEST_F(RelaisClient, OKSansCodeNiJetonEstUneErreurDuServeur) {
    const struct {
        const char* Nom;
        const char* Action;
        std::string Reponse;
    } cas[] = {
        {"« OK » seul", "creer", "OK\n"},
        {"code de deux lettres", "creer", "OK\tAB\tjeton\n"},
        {"I et O ne sont pas des lettres du relais", "creer", "OK\tABIO\tjeton\n"},
        {"minuscules", "creer", "OK\tqwer\tjeton\n"},
        {"lettres accentuées", "creer", "OK\t\xC3\x89T\xC3\x89\tjeton\n"},
        {"sans jeton", "creer", "OK\tQWER\n"},
        {"jeton vide", "creer", "OK\tQWER\t\n"},
        {"rejoindre : « OK » seul", "rejoindre", "OK\n"},
        {"rejoindre : jeton vide", "rejoindre", "OK\t\tAlice\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        relais.Requetes.clear();
        erreurs.clear();
        code.clear();
        relais.Repondre = [&](const TChamps&) { return Ok(c.Reponse); };
        Ouvrir();
        if (std::string(c.Action) == "creer")
            canal->Creer("Alice");
        else
            canal->Rejoindre("QWER", "Bob");
        ASSERT_TRUE(relais.Pomper([&] { return !erreurs.empty(); }));
        EXPECT_EQ(erreurs, std::vector<std::string>{TexteErreurServeurInternet});
        EXPECT_EQ(code, "");
        EXPECT_EQ(connexions, 0);
        // Ni relève ni départ : rien d'autre n'a été demandé au relais.
        canal.reset();
        ASSERT_TRUE(AttendreFinFilsRelais(4s));
        // Only the single create or join request reached the relay.
        EXPECT_EQ(relais.Copie().size(), 1u);
    }
}

// Une adresse en https sans liaison possible : le message dit que c'est peut-être « http:// ».
TEST_F(RelaisClient, HttpsSansLiaisonSuggereHttp) {
    // LiaisonRatee is the third field of the fake reply. The https hint needs both an https
    // scheme, in any letter case, and a failed connection. A plain http address gets the ordinary
    // message.
    const struct {
        const char* Adresse;
        bool LiaisonRatee;
        std::string Texte;
    } cas[] = {
        {"https://relais.invalid/", true, TexteServeurInjoignableHttps},
        {"HTTPS://relais.invalid/", true, TexteServeurInjoignableHttps},
        {"https://relais.invalid/", false, TexteServeurInjoignable},
        {"http://relais.invalid/", true, TexteServeurInjoignable},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Adresse << " " << c.LiaisonRatee);
        erreurs.clear();
        relais.Repondre = [&](const TChamps&) { return TReponseHttp{0, "", c.LiaisonRatee}; };
        Ouvrir(c.Adresse);
        canal->Creer("Alice");
        ASSERT_TRUE(relais.Pomper([&] { return !erreurs.empty(); }));
        EXPECT_EQ(erreurs, std::vector<std::string>{c.Texte});
        canal.reset();
        ASSERT_TRUE(AttendreFinFilsRelais(4s));
    }
}

// After creation, every poll gets garbage. Exactly NbEchecsReleve failed polls must lead to one
// TexteLiaisonPerdue error.
TEST_F(RelaisClient, QuinzeRelevesRateesPerdentLaLiaison) {
    relais.Repondre = [&](const TChamps& c) {
        if (c.at("action") == "creer") return Ok("OK\tQWER\tj\n");
        return Ok("n'importe quoi");
    };
    Ouvrir();
    canal->Creer("Alice");
    ASSERT_TRUE(relais.Pomper([&] { return !erreurs.empty(); }, 15s));
    EXPECT_EQ(erreurs, std::vector<std::string>{TexteLiaisonPerdue});
    EXPECT_EQ(relais.Actions("recevoir").size(), static_cast<size_t>(NbEchecsReleve));
    // La relève s'arrête pour de bon.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(relais.Actions("recevoir").size(), static_cast<size_t>(NbEchecsReleve));
}

// Once Bloquer is set, every request hangs. Closing must still let the relay threads end within 3
// s.
TEST_F(RelaisClient, RelaisMuetNeRetientPasLeDepart) {
    relais.Repondre = [&](const TChamps& c) {
        if (c.at("action") == "creer") return Ok("OK\tQWER\tj\n");
        return Ok("OK\t0\n");
    };
    Ouvrir();
    canal->Creer("Alice");
    ASSERT_TRUE(relais.Pomper([&] { return !code.empty(); }));
    relais.Bloquer = true; // chaque requête reste pendante, comme un relais figé
    // Gives polling time to start a request that then hangs, so that Fermer faces a pending
    // request.
    std::this_thread::sleep_for(600ms);
    const auto debut = std::chrono::steady_clock::now();
    canal->Fermer();
    EXPECT_TRUE(AttendreFinFilsRelais(3s));
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 3s);
}

} // namespace
