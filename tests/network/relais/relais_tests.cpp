// Le script du relais, interrogé en HTTP sous le vrai interpréteur PHP.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "serveur_php.h"

namespace fs = std::filesystem;

namespace {

const std::string LettresCodes = "ABCDEFGHJKLMNPQRSTUVWXYZ";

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

class ScriptRelais : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FServeur.Pret()) << "php -S n'a pas démarré"; }

    TReponse Poster(const TParametres& parametres) { return FServeur.Poster(parametres); }

    TPartie Creer(const std::string& nom = "Alice") {
        auto lignes = Lignes(Poster({{"action", "creer"}, {"nom", nom}, {"version", "1"}}));
        EXPECT_EQ(lignes.size(), 1u);
        auto champs = Decouper(lignes.empty() ? "" : lignes[0], '\t');
        EXPECT_EQ(champs.size(), 3u);
        EXPECT_EQ(champs[0], "OK");
        if (champs.size() != 3) return {};
        return {champs[1], champs[2], ""};
    }

    // Rejoint et rend les champs de la réponse : OK, jeton, nom du créateur.
    std::vector<std::string> Rejoindre(const std::string& code, const std::string& nom = "Bob") {
        auto lignes =
            Lignes(Poster({{"action", "rejoindre"}, {"code", code}, {"nom", nom}, {"version", "1"}}));
        return Decouper(lignes.empty() ? "" : lignes[0], '\t');
    }

    TPartie CreerEtRejoindre() {
        TPartie partie = Creer();
        auto champs = Rejoindre(partie.Code);
        EXPECT_EQ(champs.size(), 3u);
        if (champs.size() == 3) partie.JetonInvite = champs[1];
        return partie;
    }

    TReponse Envoyer(const std::string& code, const std::string& jeton, const std::string& m) {
        return Poster({{"action", "envoyer"}, {"code", code}, {"jeton", jeton}, {"m", m}});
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

    fs::path Fichier(const std::string& code) { return FServeur.Donnees() / (code + ".json"); }

    // Fait comme si le joueur ("hote" ou "invite") n'avait rien demandé depuis tant de secondes.
    void Vieillir(const std::string& code, const std::string& joueur, int secondes) {
        ASSERT_EQ(ExecuterPhp({"-r",
                               "$f = $argv[1]; $d = json_decode(file_get_contents($f), true);"
                               "$d[$argv[2]]['vu'] -= (int)$argv[3];"
                               "file_put_contents($f, json_encode($d, JSON_UNESCAPED_UNICODE));",
                               "--", Fichier(code).string(), joueur, std::to_string(secondes)}),
                  0);
    }

    // Le fichier d'une partie reste un objet JSON lisible.
    bool FichierValide(const std::string& code) {
        return ExecuterPhp({"-r", "exit(is_array(json_decode(file_get_contents($argv[1]), true)) ? 0 : 1);",
                            "--", Fichier(code).string()}) == 0;
    }

    static void Dater(const fs::path& chemin, std::chrono::seconds age) {
        fs::last_write_time(chemin, fs::file_time_type::clock::now() - age);
    }

    TServeurPhp FServeur{ScriptRelaisSource()};
};

TEST_F(ScriptRelais, VieCompleteDUnePartie) {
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
    EXPECT_TRUE(fs::exists(Fichier(partie.Code)));

    auto liste = Lignes(Poster({{"action", "liste"}}));
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0], "OK");
    auto champs = Decouper(liste[1], '\t');
    ASSERT_EQ(champs.size(), 3u);
    EXPECT_EQ(champs[0], partie.Code);
    EXPECT_EQ(champs[1], "Alice");
    EXPECT_LE(std::stoi(champs[2]), 2);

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
    EXPECT_EQ(Lignes(Poster({{"action", "liste"}})), std::vector<std::string>{"OK"});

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
    EXPECT_TRUE(fs::exists(Fichier(partie.Code)));
    EXPECT_EQ(Quitter(partie.Code, partie.JetonHote).Corps, "OK\n");
    EXPECT_FALSE(fs::exists(Fichier(partie.Code)));
    EXPECT_EQ(Poster({{"action", "recevoir"}, {"code", partie.Code}, {"jeton", partie.JetonHote}}).Corps,
              Erreur("Cette partie n'existe plus."));
}

TEST_F(ScriptRelais, LeFichierDUnePartieNeContientPasLesJetons) {
    const TPartie partie = CreerEtRejoindre();
    ASSERT_FALSE(partie.JetonInvite.empty());
    const std::string contenu = LireFichier(Fichier(partie.Code));
    EXPECT_EQ(contenu.find(partie.JetonHote), std::string::npos);
    EXPECT_EQ(contenu.find(partie.JetonInvite), std::string::npos);
    // Les jetons servent toujours, et l'empreinte lue dans le fichier ne vaut pas un jeton.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, "bonjour").Corps, "OK\n");
    const auto debut = contenu.find("\"jeton\":\"") + 9;
    const std::string empreinte = contenu.substr(debut, 64);
    EXPECT_NE(Envoyer(partie.Code, empreinte, "usurpation").Corps, "OK\n");
}

TEST_F(ScriptRelais, LeCreateurSeulQuiQuitteEffaceLaPartie) {
    TPartie partie = Creer();
    EXPECT_EQ(Quitter(partie.Code, partie.JetonHote).Corps, "OK\n");
    EXPECT_FALSE(fs::exists(Fichier(partie.Code)));
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", partie.Code}, {"nom", "Bob"}}).Corps,
              Erreur("Cette partie n'existe pas ou n'est plus disponible."));
}

TEST_F(ScriptRelais, SeulesLesLignesDesJoueursSontRelayees) {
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

    // Un message revient tant qu'il n'est pas acquitté ; acquitté, il est oublié.
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonHote, "x\ny\nz").Corps, "OK\n");
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0),
              (std::vector<TMessage>{{4, "x"}, {5, "y"}, {6, "z"}}));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0).size(), 3u);
    long long seq = 0;
    EXPECT_EQ(
        Lignes(Poster(
            {{"action", "recevoir"}, {"code", partie.Code}, {"jeton", partie.JetonInvite}, {"depuis", "6"}})),
        std::vector<std::string>{"OK\t6"});
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonInvite, 0, &seq), std::vector<TMessage>{});
    EXPECT_EQ(seq, 6);
}

TEST_F(ScriptRelais, UneBoiteGardeLesTroisCentsDerniersMessages) {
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

TEST_F(ScriptRelais, ChaqueRefusASonMessage) {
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
        {"code avec I et O", "action=rejoindre&code=ABIO&nom=Bob", "",
         Erreur("Cette partie n'existe pas ou n'est plus disponible.")},
        {"deuxième invité", "action=rejoindre&code=" + c + "&nom=Zoe", "",
         Erreur("Cette partie a déjà commencé.")},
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
        {"message trop long", "action=envoyer&code=" + c + jeton + "&m=" + deuxMille + "y", "",
         Erreur("Message trop long.")},
        {"message de 2000 octets", "action=envoyer&code=" + c + jeton + "&m=" + deuxMille, "", "OK\n"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        TReponse reponse = FServeur.Requete(k.Corps, k.Requete);
        EXPECT_EQ(reponse.Statut, 200);
        EXPECT_EQ(reponse.Corps, k.Attendu);
    }
    // Aucun refus n'a touché à la partie : seul le message de 2000 octets est arrivé.
    EXPECT_EQ(Recevoir(c, partie.JetonHote, 1), (std::vector<TMessage>{{2, deuxMille}}));
}

TEST_F(ScriptRelais, UnCreateurSilencieuxNeRecoitPlusPersonne) {
    TPartie absent = Creer("Absent");
    TPartie present = Creer("Present");
    Vieillir(absent.Code, "hote", 31);
    auto liste = Lignes(Poster({{"action", "liste"}}));
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[1].substr(0, 4), present.Code);
    EXPECT_EQ(Poster({{"action", "rejoindre"}, {"code", absent.Code}, {"nom", "Bob"}}).Corps,
              Erreur("Le créateur de cette partie ne répond plus."));
    // Le refus n'a rien écrit : toujours personne d'inscrit.
    EXPECT_EQ(Rejoindre(present.Code).at(0), "OK");
    Vieillir(absent.Code, "hote", -31);
    EXPECT_EQ(Rejoindre(absent.Code).at(0), "OK");
}

TEST_F(ScriptRelais, UnInviteSilencieuxEstAnnoncePartiUneSeuleFois) {
    TPartie partie = CreerEtRejoindre();
    Vieillir(partie.Code, "invite", 31);
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1), (std::vector<TMessage>{{2, "@PARTI"}}));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 0), (std::vector<TMessage>{{2, "@PARTI"}}));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 2), std::vector<TMessage>{});
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 2), std::vector<TMessage>{});
}

TEST_F(ScriptRelais, LesNomsSontNettoyes) {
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
        EXPECT_TRUE(FichierValide(partie.Code));
    }
}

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

TEST_F(ScriptRelais, DesOctetsInvalidesNeVidentPasLaPartie) {
    TPartie partie = CreerEtRejoindre();
    EXPECT_EQ(Envoyer(partie.Code, partie.JetonInvite,
                      "a\xC3(\xFF"
                      "b\nsuite")
                  .Corps,
              "OK\n");
    EXPECT_TRUE(FichierValide(partie.Code));
    EXPECT_EQ(Recevoir(partie.Code, partie.JetonHote, 1),
              (std::vector<TMessage>{{2, "a\xEF\xBF\xBD(\xEF\xBF\xBD"
                                         "b"},
                                     {3, "suite"}}));
}

TEST_F(ScriptRelais, FichiersProtecteursEtStockageIndisponible) {
    EXPECT_EQ(Poster({{"action", "liste"}}).Corps, "OK\n");
    EXPECT_EQ(LireFichier(FServeur.Donnees() / ".htaccess"),
              "<IfModule mod_authz_core.c>\n    Require all denied\n</IfModule>\n"
              "<IfModule !mod_authz_core.c>\n    Deny from all\n</IfModule>\n");
    EXPECT_TRUE(fs::exists(FServeur.Donnees() / "index.html"));
    EXPECT_EQ(fs::file_size(FServeur.Donnees() / "index.html"), 0u);

    // Un fichier à la place du dossier : le stockage ne peut pas être créé.
    fs::remove_all(FServeur.Donnees());
    std::ofstream(FServeur.Donnees()) << "x";
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "Alice"}}).Corps,
              Erreur("Stockage indisponible sur le serveur."));
}

TEST_F(ScriptRelais, LeMenageEffaceLesPartiesInactivesUneFoisParMinute) {
    TPartie vieille = Creer();
    TPartie recente = Creer();
    const fs::path marque = FServeur.Donnees() / ".menage";
    ASSERT_TRUE(fs::exists(marque));
    Dater(Fichier(vieille.Code), std::chrono::seconds(3601 + 5));
    Dater(Fichier(recente.Code), std::chrono::seconds(3500));

    // Ménage fait il y a moins d'une minute : rien ne bouge.
    EXPECT_EQ(Poster({{"action", "version"}}).Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_TRUE(fs::exists(Fichier(vieille.Code)));

    Dater(marque, std::chrono::seconds(61));
    EXPECT_EQ(Poster({{"action", "version"}}).Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_FALSE(fs::exists(Fichier(vieille.Code)));
    EXPECT_TRUE(fs::exists(Fichier(recente.Code)));
    EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(marque), std::chrono::seconds(30));
}

TEST_F(ScriptRelais, PasPlusDeDeuxCentsParties) {
    Creer();
    // Tout fichier .json compte ; la liste passe ceux qui ne sont pas des parties.
    for (int i = 0; i < 198; ++i)
        std::ofstream(FServeur.Donnees() / ("x" + std::to_string(i) + ".json")) << "{";
    Creer();
    EXPECT_EQ(Poster({{"action", "creer"}, {"nom", "Alice"}}).Corps,
              Erreur("Trop de parties en cours, réessayez plus tard."));
    EXPECT_EQ(Lignes(Poster({{"action", "liste"}})).size(), 3u);
}

TEST_F(ScriptRelais, UneRequeteQuiAttendaitLeVerrouNAgitPasSurUnePartieSupprimee) {
    TPartie partie = CreerEtRejoindre();
    int fd = open(Fichier(partie.Code).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    auto envoi =
        std::async(std::launch::async, [&] { return Envoyer(partie.Code, partie.JetonInvite, "tard"); });
    // Le temps que la requête bute sur le verrou ; la partie disparaît alors sous elle.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fs::remove(Fichier(partie.Code));
    flock(fd, LOCK_UN);
    close(fd);
    EXPECT_EQ(envoi.get().Corps, Erreur("Cette partie n'existe plus."));
    EXPECT_FALSE(fs::exists(Fichier(partie.Code)));
}

// Beaucoup de parties à la fois sur quatre processus PHP : codes uniques, et
// chaque joueur reçoit exactement les lignes de l'autre, dans l'ordre.
TEST(ScriptRelaisConcurrence, PartiesEtMessagesSimultanes) {
    constexpr int NbParties = 40;
    constexpr int NbMessages = 50; // par joueur
    TServeurPhp serveur(ScriptRelaisSource(), 4);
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
    int restants = 0;
    for (const auto& f : fs::directory_iterator(serveur.Donnees()))
        restants += f.path().extension() == ".json";
    EXPECT_EQ(restants, 0);
}

} // namespace
