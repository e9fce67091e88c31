// Le script du relais, interrogé en HTTP sous le vrai interpréteur PHP, sur chacun de ses
// stockages : fichiers, SQLite et PostgreSQL (ces deux-là sautés quand PHP ou PostgreSQL
// manquent). Les requêtes sans « premier » sont celles du jeu d'avant : l'ancien client.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "serveur_php.h"

namespace fs = std::filesystem;

namespace {

const std::string LettresCodes = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// Secondes de silence après lesquelles un joueur passe à coup sûr pour parti (DELAI_ABSENT
// et le pas auquel sa présence est récrite), et le pas lui-même.
constexpr int Absent = 30 + 10 + 1;
constexpr int PasPresence = 10;

std::vector<std::string> Decouper(const std::string& texte, char separateur) {
    std::vector<std::string> parties;
    size_t debut = 0;
    for (;;) {
        size_t fin = texte.find(separateur, debut);
        parties.push_back(texte.substr(debut, fin - debut));
        if (fin == std::string::npos) return parties;
        debut = fin + 1;
    }
}

// Les lignes d'une réponse, qui se termine toujours par un seul LF.
std::vector<std::string> Lignes(const TReponse& reponse) {
    EXPECT_EQ(reponse.Statut, 200);
    EXPECT_FALSE(reponse.Corps.empty());
    if (reponse.Corps.empty() || reponse.Corps.back() != '\n') {
        ADD_FAILURE() << "réponse sans LF final : " << reponse.Corps;
        return {};
    }
    EXPECT_EQ(reponse.Corps.find('\r'), std::string::npos);
    return Decouper(reponse.Corps.substr(0, reponse.Corps.size() - 1), '\n');
}

std::string Erreur(const std::string& message) {
    return "ERREUR\t" + message + "\n";
}

const std::string Absente = Erreur("Cette partie n'existe pas ou n'est plus disponible.");
const std::string Complet = Erreur("Trop de parties en cours, réessayez plus tard.");
const std::string TropDEssais = Erreur("Trop d'essais, réessayez dans une minute.");

struct TMessage {
    long long Numero;
    std::string Texte;
    bool operator==(const TMessage&) const = default;
};

struct TPartie {
    std::string Code;
    std::string JetonHote;
    std::string JetonInvite;
};

bool JetonBienForme(const std::string& jeton) {
    return std::regex_match(jeton, std::regex("[0-9a-f]{32}"));
}

// Un joueur derrière le répartiteur de confiance 127.0.0.1.
std::vector<std::string> Depuis(const std::string& adresse) {
    return {"X-Forwarded-For: " + adresse};
}

enum class TStockage { Fichiers, Sqlite, Postgres };

// Un seul PostgreSQL pour tout le programme, lancé au premier test qui le demande.
TPostgres& PostgresCommun() {
    static TPostgres postgres;
    return postgres;
}

// L'adresse PDO d'une base neuve de ce stockage ; vide pour les fichiers, et quand le stockage
// manque (raison dans *manque).
std::string NouvelleBase(TStockage stockage, const fs::path& dossier, std::string* manque) {
    static int numero = 0;
    ++numero;
    if (stockage == TStockage::Sqlite) {
        if (!PhpAExtension("pdo_sqlite")) *manque = "PDO SQLite absent de PHP (paquet php-sqlite3)";
        return "sqlite:" + (dossier / ("relais" + std::to_string(numero) + ".sqlite")).string();
    }
    if (stockage == TStockage::Postgres) {
        if (!PhpAExtension("pdo_pgsql")) {
            *manque = "PDO PostgreSQL absent de PHP (paquet php-pgsql)";
            return {};
        }
        if (!PostgresCommun().Pret()) {
            *manque = "PostgreSQL ne démarre pas : " + PostgresCommun().Raison();
            return {};
        }
        std::string dsn = PostgresCommun().NouvelleBase("relais" + std::to_string(getpid()) + "_" +
                                                        std::to_string(numero));
        if (dsn.empty()) *manque = "createdb a échoué";
        return dsn;
    }
    return {};
}

std::string NomStockage(const testing::TestParamInfo<TStockage>& info) {
    switch (info.param) {
    case TStockage::Fichiers:
        return "Fichiers";
    case TStockage::Sqlite:
        return "Sqlite";
    case TStockage::Postgres:
        return "Postgres";
    }
    return "";
}

class ScriptRelais : public ::testing::TestWithParam<TStockage> {
protected:
    void SetUp() override {
        char modele[] = "/tmp/alvane-base-XXXXXX";
        ASSERT_TRUE(mkdtemp(modele));
        FDossierBase = modele;
        if (!Lancer({}) && !FManque.empty()) GTEST_SKIP() << FManque;
        ASSERT_TRUE(FServeur && FServeur->Pret());
    }
    void TearDown() override {
        FServeur.reset();
        std::error_code ignore;
        fs::remove_all(FDossierBase, ignore);
    }

    // (Re)lance le relais sur un stockage neuf, avec ces réglages de plus. Faux quand le
    // stockage manque (raison dans FManque) ou que le serveur ne démarre pas.
    bool Lancer(const TParametres& reglages, int nbProcessus = 1) {
        FServeur.reset();
        const std::string dsn = NouvelleBase(GetParam(), FDossierBase, &FManque);
        if (!FManque.empty()) return false;
        TParametres tous = reglages;
        if (!dsn.empty()) tous.push_back({"STOCKAGE", TextePhp(dsn)});
        const std::string script = ScriptAvecReglages(ScriptRelaisSource(), tous);
        EXPECT_FALSE(script.empty());
        FServeur = std::make_unique<TServeurPhp>(script, nbProcessus);
        EXPECT_TRUE(FServeur->Pret()) << "php -S n'a pas démarré";
        FLieu = dsn.empty() ? FServeur->Donnees().string() : dsn;
        return FServeur->Pret();
    }

    TReponse Poster(const TParametres& parametres, const std::vector<std::string>& entetes = {}) {
        return FServeur->Poster(parametres, entetes);
    }

    // Rend code et jeton (vides quand le relais refuse).
    TPartie Creer(const std::string& nom = "Alice", const std::vector<std::string>& entetes = {}) {
        auto lignes = Lignes(Poster({{"action", "creer"}, {"nom", nom}, {"version", "1"}}, entetes));
        EXPECT_EQ(lignes.size(), 1u);
        auto champs = Decouper(lignes.empty() ? "" : lignes[0], '\t');
        if (champs.size() != 3 || champs[0] != "OK") return {};
        return {champs[1], champs[2], ""};
    }

    // Rejoint et rend les champs de la réponse : OK, jeton, nom du créateur.
    std::vector<std::string> Rejoindre(const std::string& code, const std::string& nom = "Bob",
                                       const std::vector<std::string>& entetes = {}) {
        auto lignes = Lignes(
            Poster({{"action", "rejoindre"}, {"code", code}, {"nom", nom}, {"version", "1"}}, entetes));
        return Decouper(lignes.empty() ? "" : lignes[0], '\t');
    }

    TPartie CreerEtRejoindre() {
        TPartie partie = Creer();
        auto champs = Rejoindre(partie.Code);
        EXPECT_EQ(champs.size(), 3u);
        if (champs.size() == 3) partie.JetonInvite = champs[1];
        return partie;
    }

    // Sans premier : l'envoi du jeu d'avant.
    TReponse Envoyer(const std::string& code, const std::string& jeton, const std::string& m,
                     const std::string& premier = "") {
        TParametres p{{"action", "envoyer"}, {"code", code}, {"jeton", jeton}, {"m", m}};
        if (!premier.empty()) p.push_back({"premier", premier});
        return Poster(p);
    }

    // Les messages rendus, après la première ligne « OK » TAB seq, vérifiée ici.
    std::vector<TMessage> Recevoir(const std::string& code, const std::string& jeton, long long depuis,
                                   long long* seq = nullptr) {
        auto lignes = Lignes(Poster(
            {{"action", "recevoir"}, {"code", code}, {"jeton", jeton}, {"depuis", std::to_string(depuis)}}));
        std::vector<TMessage> messages;
        if (lignes.empty()) return messages;
        auto entete = Decouper(lignes[0], '\t');
        EXPECT_EQ(entete.size(), 2u);
        EXPECT_EQ(entete[0], "OK");
        if (seq && entete.size() == 2) *seq = std::stoll(entete[1]);
        for (size_t i = 1; i < lignes.size(); ++i) {
            size_t tab = lignes[i].find('\t');
            EXPECT_NE(tab, std::string::npos) << lignes[i];
            if (tab == std::string::npos) continue;
            messages.push_back({std::stoll(lignes[i].substr(0, tab)), lignes[i].substr(tab + 1)});
        }
        return messages;
    }

    TReponse Quitter(const std::string& code, const std::string& jeton) {
        return Poster({{"action", "quitter"}, {"code", code}, {"jeton", jeton}});
    }

    // L'outil du stockage (stockage.php) sur le stockage de ce relais ; sa sortie.
    std::string Outil(const std::vector<std::string>& arguments, int attendu = 0) {
        std::vector<std::string> tous{ALVANE_OUTIL_STOCKAGE, FLieu};
        tous.insert(tous.end(), arguments.begin(), arguments.end());
        std::string sortie;
        EXPECT_EQ(ExecuterPhp(tous, &sortie), attendu) << sortie;
        return sortie;
    }

    std::set<std::string> Codes() {
        std::set<std::string> codes;
        for (const auto& c : Decouper(Outil({"codes"}), '\n'))
            if (!c.empty()) codes.insert(c);
        return codes;
    }
    bool Existe(const std::string& code) { return Codes().contains(code); }
    // Les données rangées d'une partie (JSON), telles que le stockage les garde.
    std::string Donnees(const std::string& code) { return Outil({"lire", code}); }
    // Change à chaque écriture de la partie, même à l'identique.
    std::string Empreinte(const std::string& code) {
        if (GetParam() != TStockage::Fichiers) return Outil({"empreinte", code});
        std::string chemin = Outil({"chemin", code});
        chemin.pop_back();
        return LireFichier(chemin) + "@" +
               std::to_string(fs::last_write_time(chemin).time_since_epoch().count());
    }
    // Fait comme si la partie (ou un seul joueur, "hote" ou "invite") n'avait rien demandé
    // depuis tant de secondes.
    void Vieillir(const std::string& code, int secondes, const std::string& joueur = "") {
        std::vector<std::string> a{"vieillir", code, std::to_string(secondes)};
        if (!joueur.empty()) a.push_back(joueur);
        Outil(a);
    }

    fs::path FDossierBase;
    std::string FManque;
    std::unique_ptr<TServeurPhp> FServeur;
    std::string FLieu;
};

TEST_P(ScriptRelais, VieCompleteDUnePartie) {
    TReponse version = Poster({{"action", "version"}});
    EXPECT_EQ(version.Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_NE(version.Entetes.find("Content-Type: text/plain; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(version.Entetes.find("Cache-Control: no-store\r\n"), std::string::npos);
    EXPECT_NE(version.Entetes.find("X-Content-Type-Options: nosniff\r\n"), std::string::npos);

    TPartie partie = Creer("Alice");
    ASSERT_EQ(partie.Code.size(), 4u);
    for (char c : partie.Code)
        EXPECT_NE(LettresCodes.find(c), std::string::npos) << partie.Code;
    EXPECT_TRUE(JetonBienForme(partie.JetonHote)) << partie.JetonHote;
    EXPECT_TRUE(Existe(partie.Code));

    // Le code tapé en minuscules suffit.
    std::string minuscules = partie.Code;
    std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(), ::tolower);
    auto rejoint = Rejoindre(minuscules, "Bob");
    ASSERT_EQ(rejoint.size(), 3u);
    EXPECT_EQ(rejoint[0], "OK");
    EXPECT_TRUE(JetonBienForme(rejoint[1]));
    EXPECT_NE(rejoint[1], partie.JetonHote);
    EXPECT_EQ(rejoint[2], "Alice");
    partie.JetonInvite = rejoint[1];

    long long seq = -1;
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 0, &seq),
              (std::vector<TMessage>{{1, "@REJOINT\tBob"}}));
    EXPECT_EQ(seq, 1);

    // Dans un sens puis dans l'autre ; la tabulation fait partie du texte.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonInvite, "JOUE\t4\nBonjour").Corps, "OK\n");
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, "JOUE\t3").Corps, "OK\n");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1, &seq),
              (std::vector<TMessage>{{2, "JOUE\t4"}, {3, "Bonjour"}}));
    EXPECT_EQ(seq, 4);
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0), (std::vector<TMessage>{{4, "JOUE\t3"}}));

    // L'invité s'en va : le créateur l'apprend, la partie reste jusqu'à son départ.
    EXPECT_EQ(Quitter(partie.Code, partie.JetonInvite).Corps, "OK\n");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 3), (std::vector<TMessage>{{5, "@PARTI"}}));
    EXPECT_TRUE(Existe(partie.Code));
    EXPECT_EQ(Quitter(partie.Code, partie.JetonHote).Corps, "OK\n");
    EXPECT_FALSE(Existe(partie.Code));
    EXPECT_EQ(Poster({{"action", "recevoir"}, {"code", partie.Code}, {"jeton", partie.JetonHote}}).Corps,
              Erreur("Cette partie n'existe plus."));
}

// Le code est le seul droit d'entrer : la liste n'en donne aucun, une partie commencée se dit
// comme une partie absente.
TEST_P(ScriptRelais, LesCodesNeSontNiListesNiConfirmes) {
    const TPartie attente = Creer("Alice");
    const TPartie commencee = CreerEtRejoindre();
    EXPECT_EQ(Poster({{"action", "liste"}}).Corps, "OK\n");
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", commencee.Code}, {"nom", "Eve"}}).Corps, Absente);
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}, {"nom", "Eve"}}).Corps, Absente);
    EXPECT_EQ(Rejoindre(attente.Code).at(0), "OK");
}

TEST_P(ScriptRelais, LesDonneesNeContiennentPasLesJetons) {
    const TPartie partie = CreerEtRejoindre();
    ASSERT_FALSE(partie.JetonInvite.empty());
    const std::string contenu = Donnees(partie.Code);
    EXPECT_EQ(contenu.find(partie.JetonHote), std::string::npos);
    EXPECT_EQ(contenu.find(partie.JetonInvite), std::string::npos);
    // Les jetons servent toujours, et l'empreinte lue dans les données ne vaut pas un jeton.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, "bonjour").Corps, "OK\n");
    const auto debut = contenu.find("\"jeton\":\"") + 9;
    const std::string empreinte = contenu.substr(debut, 64);
    EXPECT_NE(Envoyer(partie.Code, empreinte, "usurpation").Corps, "OK\n");
}

TEST_P(ScriptRelais, LeCreateurSeulQuiQuitteEffaceLaPartie) {
    TPartie partie = Creer();
    EXPECT_EQ(Quitter(partie.Code, partie.JetonHote).Corps, "OK\n");
    EXPECT_FALSE(Existe(partie.Code));
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", partie.Code}, {"nom", "Bob"}}).Corps, Absente);
}

TEST_P(ScriptRelais, SeulesLesLignesDesJoueursSontRelayees) {
    TPartie partie = Creer();
    // Avant l'arrivée de l'invité, les lignes du créateur ne vont nulle part.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, "perdu").Corps, "OK\n");
    auto rejoint = Rejoindre(partie.Code);
    ASSERT_EQ(rejoint.size(), 3u);
    partie.JetonInvite = rejoint[1];
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0), std::vector<TMessage>{});

    // Ligne vide et ligne en « @ » écartées, CR retirés, numéros consécutifs.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonInvite, "A\r\n\n@PARTI\nB\n").Corps, "OK\n");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1), (std::vector<TMessage>{{2, "A"}, {3, "B"}}));

    // Un message revient tant qu'il n'est pas acquitté ; acquitté, il ne revient plus.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, "x\ny\nz").Corps, "OK\n");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0),
              (std::vector<TMessage>{{4, "x"}, {5, "y"}, {6, "z"}}));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0).size(), 3u);
    long long seq = 0;
    EXPECT_EQ(
        Lignes(Poster(
            {{"action", "recevoir"}, {"code", partie.Code}, {"jeton", partie.JetonInvite}, {"depuis", "6"}})),
        std::vector<std::string>{"OK\t6"});
    // L'acquittement est retenu à la prochaine écriture : ici, la présence de l'invité.
    Vieillir(partie.Code, PasPresence, "invite");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 6, &seq), std::vector<TMessage>{});
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0, &seq), std::vector<TMessage>{});
    EXPECT_EQ(seq, 6);
    EXPECT_EQ(Donnees(partie.Code).find("\"x\""), std::string::npos);
}

TEST_P(ScriptRelais, UneBoiteGardeLesTroisCentsDerniersMessages) {
    TPartie partie = CreerEtRejoindre();
    std::string m;
    for (int i = 1; i <= 301; ++i)
        m += std::to_string(i % 10) + "\n";
    ASSERT_LE(m.size(), 2000u);
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, m).Corps, "OK\n");
    // Le numéro 1 est le « @REJOINT » du créateur ; les 301 lignes ont 2 à 302.
    auto messages = Recevoir(partie.Code, partie.JetonInvite, 0);
    ASSERT_EQ(messages.size(), 300u);
    EXPECT_EQ(messages.front(), (TMessage{3, "2"}));
    EXPECT_EQ(messages.back(), (TMessage{302, "1"}));
}

// Des caractères de contrôle prennent six octets chacun une fois rangés : la boîte est bornée
// en octets rangés (128 Kio), les plus anciens messages partent, le dernier arrive toujours.
TEST_P(ScriptRelais, UneBoiteEstBorneeEnOctets) {
    TPartie partie = CreerEtRejoindre();
    const std::string controles(1990, '\x01');
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(Envoyer(partie.Code, partie.JetonHote, std::to_string(i % 10) + controles).Corps, "OK\n");
    const auto messages = Recevoir(partie.Code, partie.JetonInvite, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), (TMessage{41, "9" + controles}));
    EXPECT_GE(messages.size(), 9u);
    EXPECT_LE(messages.size(), 11u);
    EXPECT_LT(Donnees(partie.Code).size(), 140000u);
}

TEST_P(ScriptRelais, ChaqueRefusASonMessage) {
    TPartie partie = CreerEtRejoindre();
    TPartie autre = Creer("Carole");
    const std::string c = partie.Code;
    const std::string jeton = "&jeton=" + partie.JetonInvite;
    const std::string deuxMille(2000, 'x');

    struct TCas {
        const char* Nom;
        std::string Corps;
        std::string Requete;
        std::string Attendu;
    };
    const TCas cas[] = {
        {"sans action", "", "", Erreur("Action inconnue.")},
        {"action inconnue", "action=effacer", "", Erreur("Action inconnue.")},
        {"action en tableau", "action%5B%5D=version", "", Erreur("Action inconnue.")},
        {"le formulaire passe avant la requête", "action=version", "action=liste", "OK\tAlvane-relais\t1\n"},
        {"à défaut, la requête", "", "action=version", "OK\tAlvane-relais\t1\n"},
        {"code de cinq lettres", "action=rejoindre&code=ABCDE", "", Erreur("Code de partie incorrect.")},
        {"code avec un chiffre", "action=rejoindre&code=ABC1", "", Erreur("Code de partie incorrect.")},
        {"code suivi d'un saut de ligne", "action=rejoindre", "code=" + c + "%0A",
         Erreur("Code de partie incorrect.")},
        {"code en tableau", "action=rejoindre&code%5B%5D=" + c, "", Erreur("Code de partie incorrect.")},
        {"code qui remonte les dossiers", "action=envoyer&code=..%2F" + c + jeton + "&m=a", "",
         Erreur("Code de partie incorrect.")},
        {"code avec I et O", "action=rejoindre&code=ABIO&nom=Bob", "", Absente},
        {"deuxième invité", "action=rejoindre&code=" + c + "&nom=Zoe", "", Absente},
        {"envoyer sans partie", "action=envoyer&code=ABIO" + jeton + "&m=a", "",
         Erreur("Cette partie n'existe plus.")},
        {"recevoir sans partie", "action=recevoir&code=ABIO" + jeton, "",
         Erreur("Cette partie n'existe plus.")},
        {"quitter sans partie", "action=quitter&code=ABIO" + jeton, "",
         Erreur("Cette partie n'existe plus.")},
        {"jeton faux", "action=recevoir&code=" + c + "&jeton=" + std::string(32, '0'), "",
         Erreur("Accès refusé.")},
        {"jeton vide", "action=recevoir&code=" + c + "&jeton=", "", Erreur("Accès refusé.")},
        {"jeton en tableau", "action=recevoir&code=" + c + "&jeton%5B%5D=" + partie.JetonInvite, "",
         Erreur("Accès refusé.")},
        {"jeton d'une autre partie", "action=quitter&code=" + c + "&jeton=" + autre.JetonHote, "",
         Erreur("Accès refusé.")},
        {"message trop long et jeton faux", "action=envoyer&code=" + c + "&jeton=x&m=" + deuxMille + "y", "",
         Erreur("Accès refusé.")},
        {"message trop long", "action=envoyer&code=" + c + jeton + "&m=" + deuxMille + "y", "",
         Erreur("Message trop long.")},
        {"message de 2000 octets", "action=envoyer&code=" + c + jeton + "&m=" + deuxMille, "", "OK\n"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        TReponse reponse = FServeur->Requete(k.Corps, k.Requete);
        EXPECT_EQ(reponse.Statut, 200);
        EXPECT_EQ(reponse.Corps, k.Attendu);
    }
    // Aucun refus n'a touché à la partie : seul le message de 2000 octets est arrivé.
    EXPECT_EQ(Recevoir(c, partie.JetonHote, 1), (std::vector<TMessage>{{2, deuxMille}}));
}

TEST_P(ScriptRelais, UnCreateurSilencieuxNeRecoitPlusPersonne) {
    TPartie absent = Creer("Absent");
    TPartie present = Creer("Present");
    Vieillir(absent.Code, Absent);
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", absent.Code}, {"nom", "Bob"}}).Corps,
              Erreur("Le créateur de cette partie ne répond plus."));
    // Le refus n'a rien écrit : toujours personne d'inscrit.
    EXPECT_EQ(Rejoindre(present.Code).at(0), "OK");
    Vieillir(absent.Code, -Absent);
    EXPECT_EQ(Rejoindre(absent.Code).at(0), "OK");
}

// Sa présence n'est récrite que tous les dix secondes : un joueur n'est dit parti qu'après plus
// de trente secondes de silence, quoi qu'il ait demandé entre deux écritures, et une fois.
TEST_P(ScriptRelais, UnInviteSilencieuxEstAnnoncePartiUneSeuleFois) {
    TPartie partie = CreerEtRejoindre();
    Vieillir(partie.Code, Absent - 2, "invite");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1), std::vector<TMessage>{});
    Vieillir(partie.Code, 2, "invite");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1), (std::vector<TMessage>{{2, "@PARTI"}}));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 0), (std::vector<TMessage>{{2, "@PARTI"}}));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 2), std::vector<TMessage>{});
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 2), std::vector<TMessage>{});
}

// Une relève qui n'apporte rien n'écrit pas : seule la présence de son joueur est récrite, tous
// les dix secondes.
TEST_P(ScriptRelais, UneReleveSansNouveauNEcritRien) {
    TPartie partie = CreerEtRejoindre();
    // Des dates qui ne sont pas celles de maintenant : une écriture de la présence changerait tout.
    Vieillir(partie.Code, 3);
    ASSERT_EQ(Envoyer(partie.Code, partie.JetonInvite, "JOUE\t4\n", "1").Corps, "OK\n");
    const std::string avant = Empreinte(partie.Code);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 2).size(), 0u);
        EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0).size(), 0u);
        // Un envoi repris que le relais avait déjà : rien de neuf non plus.
        EXPECT_EQ(Envoyer(partie.Code, partie.JetonInvite, "JOUE\t4\n", "1").Corps, "OK\n");
        EXPECT_EQ(Poster({{"action", "liste"}}).Corps, "OK\n");
    }
    EXPECT_EQ(Empreinte(partie.Code), avant);
    // Dix secondes plus tard, la relève suivante récrit la présence et oublie l'acquitté.
    Vieillir(partie.Code, PasPresence, "hote");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 2).size(), 0u);
    EXPECT_NE(Empreinte(partie.Code), avant);
    EXPECT_EQ(Donnees(partie.Code).find("JOUE"), std::string::npos);
}

// Un envoi repris après une réponse perdue ne délivre que ce que le relais n'avait pas ; sans
// « premier », comme l'ancien jeu, chaque envoi est délivré tel quel.
TEST_P(ScriptRelais, UnEnvoiReprisNArrivePasDeuxFois) {
    TPartie partie = CreerEtRejoindre();
    const std::string c = partie.Code;
    const struct {
        const char* M;
        const char* Premier;
    } envois[] = {
        {"A\nB\n", "1"},       {"A\nB\n", "1"}, {"A\nB\nC\n", "1"},      {"D", "4"},
        {"@X\n\nE\n", "5"},    {"E\nF\n", "7"}, {"G\n", ""},             {"G\n", ""},
        {"H\n", "abc"},        {"I\n", "9"},    {"I\n", "009"},          {"J\n", "10"},
    };
    for (const auto& e : envois)
        EXPECT_EQ(Envoyer(c, partie.JetonInvite, e.M, e.Premier).Corps, "OK\n") << e.M;
    std::vector<std::string> recus;
    for (const auto& m : Recevoir(c, partie.JetonHote, 1))
        recus.push_back(m.Texte);
    // « 009 » n'est pas un numéro : envoyé tel quel, comme un envoi sans numéro.
    EXPECT_EQ(recus, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "G", "H", "I", "I", "J"}));
}

TEST_P(ScriptRelais, LesNomsSontNettoyes) {
    const std::string e = "\xC3\xA9"; // é
    std::string quarante, trente;
    for (int i = 0; i < 40; ++i)
        quarante += e;
    for (int i = 0; i < 30; ++i)
        trente += e;
    struct TCas {
        const char* Nom;
        std::string Entree;
        std::string Attendu;
    };
    const TCas cas[] = {
        {"vide", "", "Joueur"},
        {"contrôles et espaces", std::string("\x01\x02 \t \x7F \x1F\n", 9), "Joueur"},
        {"contrôles au milieu", " Zo\xC3\xA9\tMar\x7Ftin\r\n", "Zo\xC3\xA9Martin"},
        {"quarante caractères accentués", quarante, trente},
        {"octets invalides", "Bo\xFF\xC3(b", "Bo\xEF\xBF\xBD\xEF\xBF\xBD(b"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        TPartie partie = Creer(k.Entree);
        auto rejoint = Rejoindre(partie.Code, k.Entree);
        ASSERT_EQ(rejoint.size(), 3u);
        EXPECT_EQ(rejoint[2], k.Attendu);
        EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 0),
                  (std::vector<TMessage>{{1, "@REJOINT\t" + k.Attendu}}));
        EXPECT_EQ(Donnees(partie.Code).substr(0, 9), "{\"code\":\"");
    }
}

TEST_P(ScriptRelais, DesOctetsInvalidesNeVidentPasLaPartie) {
    TPartie partie = CreerEtRejoindre();
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonInvite,
                      "a\xC3(\xFF"
                      "b\nsuite")
                  .Corps,
              "OK\n");
    EXPECT_EQ(Donnees(partie.Code).substr(0, 9), "{\"code\":\"");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1),
              (std::vector<TMessage>{{2, "a\xEF\xBF\xBD(\xEF\xBF\xBD"
                                         "b"},
                                     {3, "suite"}}));
}

TEST_P(ScriptRelais, LeMenageEffaceLesPartiesInactivesUneFoisParMinute) {
    TPartie vieille = Creer();
    TPartie recente = Creer();
    Vieillir(vieille.Code, 3600 + 5);
    Vieillir(recente.Code, 3500);

    // Ménage fait il y a moins d'une minute : rien ne bouge.
    EXPECT_EQ(Poster({{"action", "version"}}).Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_TRUE(Existe(vieille.Code));

    Outil({"menage", "61"});
    EXPECT_EQ(Poster({{"action", "version"}}).Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_FALSE(Existe(vieille.Code));
    EXPECT_TRUE(Existe(recente.Code));
    // Fait : pas d'autre ménage avant une minute.
    Vieillir(recente.Code, 200);
    EXPECT_EQ(Poster({{"action", "version"}}).Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_TRUE(Existe(recente.Code));
}

// La limite ne compte que les parties vivantes (une requête d'un joueur il y a moins de trente
// secondes, au pas de présence près) : celles qu'on a abandonnées n'empêchent plus de jouer.
TEST_P(ScriptRelais, LaLimiteNeCompteQueLesPartiesVivantes) {
    ASSERT_TRUE(Lancer({{"MAX_PARTIES", "3"}}));
    const TPartie a = Creer("A"), b = CreerEtRejoindre(), c = Creer("C");
    ASSERT_FALSE(c.Code.empty());
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "D"}}).Corps, Complet);
    // Abandonnée sans « quitter » : elle reste une heure, mais ne compte plus.
    Vieillir(a.Code, Absent);
    const TPartie d = Creer("D");
    EXPECT_FALSE(d.Code.empty());
    EXPECT_TRUE(Existe(a.Code));
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "E"}}).Corps, Complet);
    // Une partie commencée dont un seul joueur relève encore compte toujours.
    Vieillir(b.Code, Absent, "invite");
    EXPECT_EQ(Recevoir(b.Code, b.JetonHote, 1).size(), 1u);
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "E"}}).Corps, Complet);
    EXPECT_EQ(Quitter(c.Code, c.JetonHote).Corps, "OK\n");
    EXPECT_FALSE(Creer("E").Code.empty());
}

// Compter puis créer se fait d'un seul tenant : beaucoup de « creer » à la fois, sur quatre
// processus PHP, n'en font pas passer un de plus que la limite.
TEST_P(ScriptRelais, LaLimiteTientSousDesCreationsSimultanees) {
    ASSERT_TRUE(Lancer({{"MAX_PARTIES", "10"}, {"MANDATAIRES", "'127.0.0.1'"}}, 4));
    constexpr int Nb = 40;
    std::latch depart(Nb);
    std::vector<std::future<TReponse>> reponses;
    for (int i = 0; i < Nb; ++i)
        reponses.push_back(std::async(std::launch::async, [&, i] {
            depart.arrive_and_wait();
            return Poster({{"action", "creer"}, {"nom", "N"}}, Depuis("10.0.0." + std::to_string(i + 1)));
        }));
    int crees = 0, refus = 0;
    for (auto& r : reponses) {
        const std::string corps = r.get().Corps;
        crees += corps.rfind("OK\t", 0) == 0;
        refus += corps == Complet;
    }
    EXPECT_EQ(crees, 10);
    EXPECT_EQ(refus, Nb - 10);
    EXPECT_EQ(Codes().size(), 10u);
}

// Une adresse ne tient que MAX_ATTENTE_ADRESSE parties en attente d'un second joueur ; un /64
// IPv6 compte pour une adresse ; derrière un mandataire de confiance, c'est l'adresse qu'il
// transmet qui compte, et seulement là.
TEST_P(ScriptRelais, UneAdresseNeTientQuePeuDePartiesEnAttente) {
    ASSERT_TRUE(Lancer({{"MAX_ATTENTE_ADRESSE", "2"}, {"MANDATAIRES", "'127.0.0.1, 10.9.9.9'"}}));
    const TPartie a1 = Creer("A", Depuis("192.0.2.1"));
    const TPartie a2 = Creer("A", Depuis("10.1.1.1, 192.0.2.1"));
    ASSERT_FALSE(a2.Code.empty());
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "A"}}, Depuis("192.0.2.1")).Corps, Complet);
    // Le mandataire 10.9.9.9 est de confiance : c'est l'adresse avant lui qui compte.
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "A"}}, Depuis("192.0.2.1, 10.9.9.9")).Corps, Complet);
    EXPECT_FALSE(Creer("B", Depuis("192.0.2.2")).Code.empty());
    // Une partie rejointe n'est plus en attente, une partie quittée n'est plus du tout.
    EXPECT_EQ(Rejoindre(a1.Code).at(0), "OK");
    const TPartie a3 = Creer("A", Depuis("192.0.2.1"));
    EXPECT_FALSE(a3.Code.empty());
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "A"}}, Depuis("192.0.2.1")).Corps, Complet);
    EXPECT_EQ(Quitter(a3.Code, a3.JetonHote).Corps, "OK\n");
    EXPECT_FALSE(Creer("A", Depuis("192.0.2.1")).Code.empty());

    EXPECT_FALSE(Creer("V6", Depuis("2001:db8::1")).Code.empty());
    EXPECT_FALSE(Creer("V6", Depuis("2001:db8::2")).Code.empty());
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "V6"}}, Depuis("2001:db8::3")).Corps, Complet);
    EXPECT_FALSE(Creer("V6", Depuis("2001:db8:0:1::1")).Code.empty());
    // Une adresse qui n'en est pas une ne remplace pas celle du mandataire.
    EXPECT_FALSE(Creer("X", Depuis("n'importe quoi")).Code.empty());
    EXPECT_FALSE(Creer("X", Depuis("n'importe quoi")).Code.empty());
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "X"}}, Depuis("toujours pas")).Corps, Complet);
}

// Sans mandataire de confiance, l'en-tête X-Forwarded-For ne compte pas.
TEST_P(ScriptRelais, UnEnTeteDeMandataireInconnuNeChangeRien) {
    ASSERT_TRUE(Lancer({{"MAX_ATTENTE_ADRESSE", "1"}}));
    EXPECT_FALSE(Creer("A", Depuis("192.0.2.1")).Code.empty());
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "A"}}, Depuis("192.0.2.2")).Corps, Complet);
}

// Deviner un code : dix « rejoindre » ratés par minute et par adresse, puis plus rien, même
// lancés tous à la fois ; un essai réussi ne compte pas.
TEST_P(ScriptRelais, LesEssaisRatesSontFreines) {
    ASSERT_TRUE(Lancer({{"MANDATAIRES", "'127.0.0.1'"}}, 4));
    const TPartie cible = Creer("Alice", Depuis("192.0.2.50"));
    const std::string a = "192.0.2.1";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}, {"nom", "Eve"}}, Depuis(a)).Corps, Absente);
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", cible.Code}, {"nom", "Eve"}}, Depuis(a)).Corps,
              TropDEssais);
    // Un code mal formé ne cherche rien : ni compté, ni freiné autrement.
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", "ZZ"}}, Depuis(a)).Corps,
              Erreur("Code de partie incorrect."));
    // Une autre adresse n'est pas freinée, et la partie visée n'a pas été touchée.
    const auto b = Depuis("192.0.2.2");
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}}, b).Corps, Absente);
    EXPECT_EQ(Rejoindre(cible.Code, "Bob", b).at(0), "OK");
    // La minute passée, la même adresse peut essayer de nouveau.
    Outil({"essais", a, "60"});
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}}, Depuis(a)).Corps, Absente);

    // Douze parties rejointes depuis une même adresse : aucun essai réussi ne compte.
    std::vector<TPartie> parties;
    for (int i = 0; i < 12; ++i)
        parties.push_back(Creer("H", Depuis("192.0.2." + std::to_string(100 + i))));
    for (const auto& p : parties)
        EXPECT_EQ(Rejoindre(p.Code, "Bob", Depuis("192.0.2.3")).at(0), "OK");

    // Trente essais lancés ensemble : dix cherchent, les autres sont freinés.
    constexpr int Nb = 30;
    std::latch depart(Nb);
    std::vector<std::future<std::string>> reponses;
    for (int i = 0; i < Nb; ++i)
        reponses.push_back(std::async(std::launch::async, [&] {
            depart.arrive_and_wait();
            return Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}}, Depuis("192.0.2.4")).Corps;
        }));
    std::map<std::string, int> comptes;
    for (auto& r : reponses)
        ++comptes[r.get()];
    EXPECT_EQ(comptes[Absente], 10);
    EXPECT_EQ(comptes[TropDEssais], Nb - 10);
}

INSTANTIATE_TEST_SUITE_P(Stockages, ScriptRelais,
                         testing::Values(TStockage::Fichiers, TStockage::Sqlite, TStockage::Postgres),
                         NomStockage);

// Hébergeur sans mbstring : la coupe se fait à l'octet, sans laisser d'UTF-8 invalide.
TEST(ScriptRelaisSansMbstring, LesNomsSontCoupesATrenteOctets) {
    TServeurPhp serveur(ScriptRelaisSource(), 1, {"-n"});
    ASSERT_TRUE(serveur.Pret());
    std::string accentues = "a";
    for (int i = 0; i < 40; ++i)
        accentues += "\xC3\xA9";
    struct TCas {
        const char* Nom;
        std::string Entree;
        std::string Attendu;
    };
    const TCas cas[] = {
        {"ascii", std::string(40, 'z'), std::string(30, 'z')},
        {"caractère coupé en deux", accentues, accentues.substr(0, 29) + "\xEF\xBF\xBD"},
        {"contrôles seuls", "\x01 \t ", "Joueur"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        TReponse cree = serveur.Poster({{"action", "creer"}, {"nom", k.Entree}});
        auto champs = Decouper(cree.Corps, '\t');
        ASSERT_EQ(champs.size(), 3u) << cree.Corps;
        TReponse rejoint = serveur.Poster({{"action", "rejoindre"}, {"code", champs[1]}, {"nom", "Bob"}});
        EXPECT_EQ(rejoint.Corps.substr(rejoint.Corps.rfind('\t') + 1), k.Attendu + "\n");
    }
}

// Ce qu'un navigateur obtient en demandant le dossier des données et chacun de ses fichiers :
// jamais un nom de joueur, un texte de discussion, une empreinte de jeton ni un code.
template <typename TServeur>
void VerifierDonneesNonServies(const TServeur& serveur, const std::string& prefixe) {
    const std::string cree = serveur.Poster({{"action", "creer"}, {"nom", "Alice-Secrete"}}).Corps;
    const auto champs = Decouper(cree.substr(0, cree.size() - 1), '\t');
    ASSERT_EQ(champs.size(), 3u) << cree;
    const std::string rejoint =
        serveur.Poster({{"action", "rejoindre"}, {"code", champs[1]}, {"nom", "Bob-Secret"}}).Corps;
    const auto jetons = Decouper(rejoint.substr(0, rejoint.size() - 1), '\t');
    ASSERT_EQ(jetons.size(), 3u) << rejoint;
    serveur.Poster({{"action", "envoyer"}, {"code", champs[1]}, {"jeton", jetons[1]}, {"m", "MESSAGE\tchuchote"}});
    serveur.Poster({{"action", "creer"}, {"nom", "Carole-Secrete"}});
    const std::vector<std::string> secrets{"Secret", "chuchote", champs[1], "jeton", "\"code\""};

    std::vector<std::string> chemins{prefixe + "donnees/", prefixe + "donnees"};
    for (const auto& f : fs::directory_iterator(serveur.Donnees()))
        chemins.push_back(prefixe + "donnees/" + f.path().filename().string());
    ASSERT_GE(chemins.size(), 6u);
    for (const auto& chemin : chemins) {
        SCOPED_TRACE(chemin);
        const TReponse r = serveur.Obtenir(chemin);
        for (const auto& secret : secrets)
            EXPECT_EQ(r.Corps.find(secret), std::string::npos) << r.Statut << " " << r.Corps;
        // Une liste du dossier ne donne pas non plus les noms des fichiers.
        for (const auto& f : fs::directory_iterator(serveur.Donnees())) {
            if (f.path().extension() == ".php" && f.path().stem().string().size() > 30) {
                EXPECT_EQ(r.Corps.find(f.path().stem().string()), std::string::npos) << r.Corps;
            }
        }
    }
}

// Servi par un serveur qui passe les .php à PHP (ici « php -S », comme nginx avec PHP-FPM).
TEST(ScriptRelaisFichiers, LesDonneesNeSontPasServies) {
    TServeurPhp serveur(ScriptRelaisSource());
    ASSERT_TRUE(serveur.Pret());
    VerifierDonneesNonServies(serveur, "");
}

// Apache et mod_php tels que Debian les installe : AllowOverride None, le .htaccess du dossier
// des données est ignoré, et Options Indexes liste un dossier sans index.
TEST(ScriptRelaisApache, LesDonneesNeSontPasServies) {
    TApache apache(ScriptRelaisSource());
    if (!apache.Pret()) GTEST_SKIP() << apache.Raison();
    VerifierDonneesNonServies(apache, "relais/");
}

TEST(ScriptRelaisFichiers, FichiersProtecteursEtStockageIndisponible) {
    TServeurPhp serveur(ScriptRelaisSource());
    ASSERT_TRUE(serveur.Pret());
    EXPECT_EQ(serveur.Poster({{"action", "liste"}}).Corps, "OK\n");
    EXPECT_EQ(LireFichier(serveur.Donnees() / ".htaccess"),
              "<IfModule mod_authz_core.c>\n    Require all denied\n</IfModule>\n"
              "<IfModule !mod_authz_core.c>\n    Deny from all\n</IfModule>\n");
    EXPECT_TRUE(fs::exists(serveur.Donnees() / "index.html"));
    EXPECT_EQ(fs::file_size(serveur.Donnees() / "index.html"), 0u);
    // Chaque fichier de données commence par sa garde PHP.
    serveur.Poster({{"action", "creer"}, {"nom", "Alice"}});
    int gardes = 0;
    for (const auto& f : fs::directory_iterator(serveur.Donnees())) {
        if (f.path().extension() != ".php") continue;
        EXPECT_EQ(LireFichier(f.path()).rfind("<?php http_response_code(404); exit; ?>\n", 0), 0u) << f.path();
        ++gardes;
    }
    EXPECT_EQ(gardes, 3); // la clé, la partie, les parties de l'adresse

    // Un fichier à la place du dossier : le stockage ne peut pas être créé.
    fs::remove_all(serveur.Donnees());
    std::ofstream(serveur.Donnees()) << "x";
    EXPECT_EQ(serveur.Poster({{"action", "creer"}, {"nom", "Alice"}}).Corps,
              Erreur("Stockage indisponible sur le serveur."));
}

// Une base qui ne s'ouvre pas : chaque requête le dit, sans rien d'autre dans la réponse.
TEST(ScriptRelaisBase, BaseInjoignable) {
    const struct {
        const char* Extension;
        std::string Adresse;
    } cas[] = {
        {"pdo_sqlite", "sqlite:/dossier/qui/n/existe/pas/relais.sqlite"},
        {"pdo_pgsql", "pgsql:host=127.0.0.1;port=" + std::to_string(PortLibre()) + ";dbname=x;user=x"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Adresse);
        if (!PhpAExtension(c.Extension)) continue;
        TServeurPhp serveur(ScriptAvecReglages(ScriptRelaisSource(), {{"STOCKAGE", TextePhp(c.Adresse)}}));
        ASSERT_TRUE(serveur.Pret());
        for (const char* action : {"creer", "liste", "rejoindre"})
            EXPECT_EQ(serveur.Poster({{"action", action}, {"code", "ABCD"}}).Corps,
                      Erreur("Stockage indisponible sur le serveur."));
        EXPECT_FALSE(fs::exists(serveur.Donnees()));
    }
}

// Deux serveurs sur une même base : l'hôte parle à l'un, l'invité à l'autre, et tout ce que
// le relais retient (partie, limite, essais ratés) vaut pour les deux.
class ScriptRelaisPartage : public ::testing::TestWithParam<TStockage> {};

TEST_P(ScriptRelaisPartage, DeuxServeursUnePartie) {
    char modele[] = "/tmp/alvane-base-XXXXXX";
    ASSERT_TRUE(mkdtemp(modele));
    std::string manque;
    const std::string dsn = NouvelleBase(GetParam(), modele, &manque);
    if (!manque.empty()) {
        GTEST_SKIP() << manque;
    }
    const std::string script = ScriptAvecReglages(
        ScriptRelaisSource(),
        {{"STOCKAGE", TextePhp(dsn)}, {"MAX_PARTIES", "2"}, {"MANDATAIRES", "'127.0.0.1'"}});
    TServeurPhp a(script), b(script);
    ASSERT_TRUE(a.Pret() && b.Pret());
    auto champs = [](const TReponse& r) { return Decouper(r.Corps.substr(0, r.Corps.find('\n')), '\t'); };

    const auto cree = champs(a.Poster({{"action", "creer"}, {"nom", "Alice"}}));
    ASSERT_EQ(cree.size(), 3u);
    const std::string code = cree[1], hote = cree[2];
    const auto rejoint = champs(b.Poster({{"action", "rejoindre"}, {"code", code}, {"nom", "Bob"}}));
    ASSERT_EQ(rejoint.size(), 3u);
    EXPECT_EQ(rejoint[2], "Alice");
    const std::string invite = rejoint[1];
    EXPECT_EQ(a.Poster({{"action", "recevoir"}, {"code", code}, {"jeton", hote}}).Corps, "OK\t1\n1\t@REJOINT\tBob\n");
    for (const auto* serveur : {&b, &a, &b})
        EXPECT_EQ(serveur->Poster({{"action", "envoyer"}, {"code", code}, {"jeton", invite}, {"m", "JOUE\t4\n"},
                                   {"premier", "1"}})
                      .Corps,
                  "OK\n");
    EXPECT_EQ(a.Poster({{"action", "envoyer"}, {"code", code}, {"jeton", hote}, {"m", "JOUE\t3\n"}}).Corps, "OK\n");
    EXPECT_EQ(a.Poster({{"action", "recevoir"}, {"code", code}, {"jeton", hote}, {"depuis", "1"}}).Corps,
              "OK\t3\n2\tJOUE\t4\n");
    EXPECT_EQ(b.Poster({{"action", "recevoir"}, {"code", code}, {"jeton", invite}}).Corps, "OK\t3\n3\tJOUE\t3\n");

    // Une seule limite pour les deux serveurs.
    EXPECT_EQ(champs(b.Poster({{"action", "creer"}, {"nom", "Carole"}})).at(0), "OK");
    EXPECT_EQ(a.Poster({{"action", "creer"}, {"nom", "Dan"}}).Corps, Complet);
    // Un seul compte d'essais ratés par adresse.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ((i % 2 ? a : b).Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}}, Depuis("192.0.2.1")).Corps,
                  Absente);
    EXPECT_EQ(a.Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}}, Depuis("192.0.2.1")).Corps, TropDEssais);
    EXPECT_EQ(b.Poster({{"action", "rejoindre"}, {"code", "ZZZZ"}}, Depuis("192.0.2.1")).Corps, TropDEssais);

    // Partis chacun par son serveur : la partie n'est plus nulle part.
    EXPECT_EQ(b.Poster({{"action", "quitter"}, {"code", code}, {"jeton", invite}}).Corps, "OK\n");
    EXPECT_EQ(a.Poster({{"action", "quitter"}, {"code", code}, {"jeton", hote}}).Corps, "OK\n");
    EXPECT_EQ(b.Poster({{"action", "recevoir"}, {"code", code}, {"jeton", invite}}).Corps,
              Erreur("Cette partie n'existe plus."));
    std::error_code ignore;
    fs::remove_all(modele, ignore);
}

INSTANTIATE_TEST_SUITE_P(Bases, ScriptRelaisPartage, testing::Values(TStockage::Sqlite, TStockage::Postgres),
                         NomStockage);

// Les parties d'une version passée (CODE.json, lisibles depuis le web là où .htaccess est
// ignoré) sont reprises sous la nouvelle forme, puis effacées.
TEST(ScriptRelaisFichiers, LesPartiesDeLAncienRelaisSontReprises) {
    TServeurPhp serveur(ScriptRelaisAncien());
    ASSERT_TRUE(serveur.Pret());
    const std::string cree = serveur.Poster({{"action", "creer"}, {"nom", "Alice"}}).Corps;
    const auto champs = Decouper(cree.substr(0, cree.size() - 1), '\t');
    ASSERT_EQ(champs.size(), 3u);
    ASSERT_TRUE(fs::exists(serveur.Donnees() / (champs[1] + ".json")));
    std::ofstream(serveur.Dossier() / "index.php", std::ios::binary) << ScriptRelaisSource();

    const std::string rejoint = serveur.Poster({{"action", "rejoindre"}, {"code", champs[1]}, {"nom", "Bob"}}).Corps;
    EXPECT_EQ(rejoint.substr(rejoint.rfind('\t')), "\tAlice\n");
    EXPECT_EQ(serveur.Poster({{"action", "recevoir"}, {"code", champs[1]}, {"jeton", champs[2]}}).Corps,
              "OK\t1\n1\t@REJOINT\tBob\n");
    EXPECT_FALSE(fs::exists(serveur.Donnees() / (champs[1] + ".json")));
}

TEST(ScriptRelaisFichiers, UneRequeteQuiAttendaitLeVerrouNAgitPasSurUnePartieSupprimee) {
    TServeurPhp serveur(ScriptRelaisSource());
    ASSERT_TRUE(serveur.Pret());
    const std::string cree = serveur.Poster({{"action", "creer"}, {"nom", "Alice"}}).Corps;
    const auto champs = Decouper(cree.substr(0, cree.size() - 1), '\t');
    ASSERT_EQ(champs.size(), 3u);
    std::string chemin;
    ASSERT_EQ(ExecuterPhp({ALVANE_OUTIL_STOCKAGE, serveur.Donnees().string(), "chemin", champs[1]}, &chemin), 0);
    chemin.pop_back();
    int fd = open(chemin.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    auto envoi = std::async(std::launch::async, [&] {
        return serveur.Poster({{"action", "recevoir"}, {"code", champs[1]}, {"jeton", champs[2]}});
    });
    // Le temps que la requête bute sur le verrou ; la partie disparaît alors sous elle.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fs::remove(chemin);
    flock(fd, LOCK_UN);
    close(fd);
    EXPECT_EQ(envoi.get().Corps, Erreur("Cette partie n'existe plus."));
    EXPECT_FALSE(fs::exists(chemin));
}

// Beaucoup de parties à la fois sur quatre processus PHP : codes uniques, et
// chaque joueur reçoit exactement les lignes de l'autre, dans l'ordre.
TEST(ScriptRelaisConcurrence, PartiesEtMessagesSimultanes) {
    constexpr int NbParties = 40;
    constexpr int NbMessages = 50; // par joueur
    TServeurPhp serveur(ScriptAvecReglages(ScriptRelaisSource(), {{"MAX_ATTENTE_ADRESSE", "100"}}), 4);
    ASSERT_TRUE(serveur.Pret());

    struct TJoueur {
        std::string Erreur;
        std::vector<std::string> Recus;
        int NbRejoint = 0;
    };
    std::vector<std::promise<std::string>> codes(NbParties);
    std::vector<TJoueur> hotes(NbParties), invites(NbParties);
    std::vector<std::string> codesCrees(NbParties);
    std::latch depart(NbParties);

    auto champs = [](const TReponse& r) {
        return Decouper(r.Corps.empty() ? "" : r.Corps.substr(0, r.Corps.find('\n')), '\t');
    };
    auto texte = [](char cote, int partie, int i) {
        return std::string(1, cote) + std::to_string(partie) + ":" + std::to_string(i);
    };

    // Échange complet d'un joueur : envoie ses lignes (parfois deux d'un coup) en
    // relevant sa boîte, puis relève jusqu'à avoir tout ce que l'autre a envoyé.
    auto echanger = [&](TJoueur& joueur, const std::string& code, const std::string& jeton, char cote, int p,
                        long long depuis) {
        auto relever = [&] {
            TReponse r = serveur.Poster({{"action", "recevoir"},
                                         {"code", code},
                                         {"jeton", jeton},
                                         {"depuis", std::to_string(depuis)}});
            auto lignes = Decouper(r.Corps, '\n');
            if (lignes.empty() || lignes[0].rfind("OK\t", 0) != 0) {
                joueur.Erreur = "recevoir : " + r.Corps;
                return;
            }
            for (size_t i = 1; i + 1 < lignes.size(); ++i) {
                size_t tab = lignes[i].find('\t');
                long long n = std::stoll(lignes[i].substr(0, tab));
                if (n <= depuis) {
                    joueur.Erreur = "numéro déjà reçu";
                    return;
                }
                depuis = n;
                std::string t = lignes[i].substr(tab + 1);
                if (t.rfind("@REJOINT\t", 0) == 0)
                    ++joueur.NbRejoint;
                else
                    joueur.Recus.push_back(t);
            }
        };
        for (int i = 0; i < NbMessages && joueur.Erreur.empty();) {
            std::string m = texte(cote, p, i++);
            if (i % 3 == 0 && i < NbMessages) m += "\n" + texte(cote, p, i++);
            if (serveur.Poster({{"action", "envoyer"}, {"code", code}, {"jeton", jeton}, {"m", m}}).Corps !=
                "OK\n")
                joueur.Erreur = "envoyer refusé";
            relever();
        }
        for (int essai = 0; essai < 500 && joueur.Erreur.empty() && int(joueur.Recus.size()) < NbMessages;
             ++essai) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            relever();
        }
        serveur.Poster({{"action", "quitter"}, {"code", code}, {"jeton", jeton}});
    };

    std::vector<std::thread> fils;
    for (int p = 0; p < NbParties; ++p) {
        fils.emplace_back([&, p] {
            depart.arrive_and_wait();
            auto r = champs(serveur.Poster({{"action", "creer"}, {"nom", "H" + std::to_string(p)}}));
            if (r.size() != 3 || r[0] != "OK") {
                hotes[p].Erreur = "creer refusé";
                codes[p].set_value("");
                return;
            }
            codesCrees[p] = r[1];
            codes[p].set_value(r[1]);
            // Attendre l'invité : avant lui, les lignes du créateur seraient perdues.
            long long depuis = 0;
            for (int essai = 0; essai < 500 && hotes[p].NbRejoint == 0; ++essai) {
                TReponse rr = serveur.Poster(
                    {{"action", "recevoir"}, {"code", r[1]}, {"jeton", r[2]}, {"depuis", "0"}});
                if (rr.Corps.find("@REJOINT\tI" + std::to_string(p) + "\n") != std::string::npos) {
                    hotes[p].NbRejoint = 1;
                    depuis = 1; // « @REJOINT » est toujours le premier message d'une partie
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
            echanger(hotes[p], r[1], r[2], 'h', p, depuis);
        });
        fils.emplace_back([&, p] {
            std::string code = codes[p].get_future().get();
            if (code.empty()) return;
            auto r = champs(
                serveur.Poster({{"action", "rejoindre"}, {"code", code}, {"nom", "I" + std::to_string(p)}}));
            if (r.size() != 3 || r[0] != "OK" || r[2] != "H" + std::to_string(p)) {
                invites[p].Erreur = "rejoindre refusé";
                return;
            }
            echanger(invites[p], code, r[1], 'i', p, 0);
        });
    }
    for (auto& f : fils)
        f.join();

    EXPECT_EQ(std::set<std::string>(codesCrees.begin(), codesCrees.end()).size(), size_t(NbParties));
    for (int p = 0; p < NbParties; ++p) {
        SCOPED_TRACE("partie " + std::to_string(p));
        EXPECT_EQ(hotes[p].Erreur, "");
        EXPECT_EQ(invites[p].Erreur, "");
        std::vector<std::string> deHote, dInvite;
        for (int i = 0; i < NbMessages; ++i) {
            deHote.push_back(texte('h', p, i));
            dInvite.push_back(texte('i', p, i));
        }
        EXPECT_EQ(hotes[p].NbRejoint, 1);
        // Les « @PARTI » de fin ne comptent pas : l'un des deux part toujours en premier.
        std::erase(hotes[p].Recus, "@PARTI");
        std::erase(invites[p].Recus, "@PARTI");
        EXPECT_EQ(hotes[p].Recus, dInvite);
        EXPECT_EQ(invites[p].Recus, deHote);
    }
    // Les deux joueurs partis, il ne reste aucune partie.
    EXPECT_EQ(serveur.CodesParties(), std::vector<std::string>{});
}

} // namespace
