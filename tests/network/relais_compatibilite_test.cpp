// Le client du jeu (libcurl) face au vrai script sous « php -S » : celui de cette version, et
// celui de la version précédente, qui ne connaît pas le numéro des lignes envoyées. Le jeu doit
// continuer de jouer avec l'ancien relais ; avec le nouveau, un envoi repris après une réponse
// perdue n'arrive qu'une fois.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "network/canal_internet_qt.h"
#include "relais/serveur_php.h"

namespace {

using namespace std::chrono_literals;

// La file du « fil de l'interface », pompée par le test.
class TFileInterface {
public:
    TDiffereur Differeur() {
        return [this](std::function<void()> action) {
            std::lock_guard v(FVerrou);
            FFile.push_back(std::move(action));
        };
    }
    bool Pomper(const std::function<bool()>& condition, std::chrono::milliseconds delai = 10s) {
        const auto fin = std::chrono::steady_clock::now() + delai;
        for (;;) {
            std::deque<std::function<void()>> file;
            {
                std::lock_guard v(FVerrou);
                file.swap(FFile);
            }
            for (auto& action : file)
                action();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > fin) return false;
            std::this_thread::sleep_for(5ms);
        }
    }

private:
    std::mutex FVerrou;
    std::deque<std::function<void()>> FFile;
};

struct TJoueur {
    std::unique_ptr<TCanalInternet> Canal;
    std::vector<std::string> Recus;
    std::vector<std::string> Erreurs;
    int Connexions = 0;
    std::string Code;

    void Ouvrir(const std::string& adresse, TServicesRelais services) {
        Canal = std::make_unique<TCanalInternet>(adresse, std::move(services));
        Canal->OnMessage = [this](TCanal&, const std::string& c, const std::vector<std::string>& a) {
            Recus.push_back(c + (a.empty() ? "" : " " + a[0]));
        };
        Canal->OnConnecte = [this](TCanal&) { ++Connexions; };
        Canal->OnErreur = [this](TCanal&, const std::string& t) { Erreurs.push_back(t); };
        Canal->OnCree = [this](TCanalInternet&, const std::string& c) { Code = c; };
    }
};

struct TCas {
    const char* Nom;
    bool Ancien;
};

class RelaisCompatibilite : public ::testing::TestWithParam<TCas> {};

TEST_P(RelaisCompatibilite, MatchAvecUneReponsePerdue) {
    TServeurPhp relais(GetParam().Ancien ? ScriptRelaisAncien() : ScriptRelaisSource());
    ASSERT_TRUE(relais.Pret());
    TFileInterface file;
    // L'invité perd la réponse de son premier envoi : le relais l'a pourtant pris.
    std::atomic<int> reponsesPerdues{0};
    TServicesRelais servicesInvite{[&](const std::string& url, const std::string& corps,
                                       const std::function<bool()>& abandonner, int32_t delaiMax) {
                                       TReponseHttp r = PosterCurl(url, corps, abandonner, delaiMax);
                                       if (corps.rfind("action=envoyer", 0) == 0 && reponsesPerdues == 0) {
                                           ++reponsesPerdues;
                                           return TReponseHttp{};
                                       }
                                       return r;
                                   },
                                   file.Differeur()};
    TJoueur hote, invite;
    hote.Ouvrir(relais.Adresse(), {PosterCurl, file.Differeur()});
    hote.Canal->Creer("Alice");
    ASSERT_TRUE(file.Pomper([&] { return !hote.Code.empty() || !hote.Erreurs.empty(); }));
    ASSERT_EQ(hote.Code.size(), 4u) << (hote.Erreurs.empty() ? "" : hote.Erreurs[0]);
    invite.Ouvrir(relais.Adresse(), servicesInvite);
    invite.Canal->Rejoindre(hote.Code, "Bob");
    ASSERT_TRUE(file.Pomper([&] { return hote.Connexions == 1 && invite.Connexions == 1; }));

    invite.Canal->Envoyer("MESSAGE", {"g0"});
    ASSERT_TRUE(file.Pomper([&] { return reponsesPerdues == 1; }));
    std::vector<std::string> deHote, dInvite{"MESSAGE g0"};
    for (int i = 1; i < 20; ++i) {
        invite.Canal->Envoyer("MESSAGE", {"g" + std::to_string(i)});
        hote.Canal->Envoyer("JOUE", {std::to_string(i % 7 + 1)});
        dInvite.push_back("MESSAGE g" + std::to_string(i));
        deHote.push_back("JOUE " + std::to_string(i % 7 + 1));
    }
    // Les lignes partent dans l'ordre : l'envoi repris est arrivé avant la dernière.
    ASSERT_TRUE(file.Pomper([&] {
        return !hote.Recus.empty() && hote.Recus.back() == dInvite.back() && invite.Recus == deHote;
    })) << hote.Recus.size() << " " << invite.Recus.size();
    // L'ancien relais délivre deux fois l'envoi repris, comme avant ; le nouveau une seule.
    if (GetParam().Ancien) dInvite.insert(dInvite.begin(), "MESSAGE g0");
    EXPECT_EQ(hote.Recus, dInvite);

    // Le départ de l'invité : son « BYE », puis « quitter ».
    invite.Canal->Fermer();
    ASSERT_TRUE(file.Pomper([&] { return !hote.Recus.empty() && hote.Recus.back() == "BYE"; }));
    EXPECT_TRUE(hote.Erreurs.empty());
    EXPECT_TRUE(invite.Erreurs.empty());
    hote.Canal.reset();
    invite.Canal.reset();
    EXPECT_TRUE(AttendreFinFilsRelais(5s));
}

INSTANTIATE_TEST_SUITE_P(Relais, RelaisCompatibilite,
                         testing::Values(TCas{"Nouveau", false}, TCas{"Ancien", true}),
                         [](const testing::TestParamInfo<TCas>& info) { return std::string(info.param.Nom); });

} // namespace
