// Deux « alvane-outils reseau » jouent un match entier l'un contre l'autre, sur TCP en
// boucle locale puis par le script du relais servi par « php -S ».
#include <gtest/gtest.h>


#include "joueur_outil.h"
#include "relais/serveur_php.h"

namespace {

// Du greeting au départ : couleurs, partie, discussion, manche suivante, déconnexion, fin.
void JouerMatchEntier(TJoueurOutil& hote, TJoueurOutil& invite, const QElapsedTimer& chrono,
                      bool reseauLocal) {
    // The host must print a line starting with "etat 3" and the guest one starting with "etat 6"
    // before anything is sent; on timeout both transcripts are printed, separated by "--", to show
    // where the handshake stopped.
    ASSERT_TRUE(
        AttendreQue([&] { return hote.Trouver("etat 3") >= 0 && invite.Trouver("etat 6") >= 0; }, 15000))
        << hote.Tout() << "--\n"
        << invite.Tout();
    EXPECT_GE(hote.Trouver("adversaire Bob"), 0);
    EXPECT_GE(invite.Trouver("adversaire Alice"), 0);
    // The guest's "couleur 0" line must appear once the host sends "couleur", so the colour choice
    // crosses the link before play starts.
    hote.Ecrire("couleur");
    ASSERT_TRUE(AttendreQue([&] { return invite.Trouver("couleur 0") >= 0; }, 10000)) << invite.Tout();
    hote.Ecrire("jouer");
    // TMatchOutils keeps the host's colour and the side to move, so Jouer can send each character
    // of a move string from whichever tool has the turn.
    TMatchOutils match{hote, invite, chrono};
    ASSERT_TRUE(match.Ouvrir()) << hote.Tout() << "--\n" << invite.Tout();
    EXPECT_EQ(match.CouleurHote, 2);
    const int premier = match.Trait;
    // The guest's stray "coup 9" and the host's unknown "cafe" are sent before the scripted moves;
    // Jouer only searches lines added after each move, so earlier output cannot match, and the
    // host's "erreur cafe" is checked at the end.
    invite.Ecrire("coup 9");
    hote.Ecrire("cafe");
    ASSERT_TRUE(match.Jouer("4343434")) << hote.Tout() << "--\n" << invite.Tout();
    // Worked case: if premier is 1 both sides must print "manche 1 4 0"; otherwise "manche 2 0 4"
    // with premier 2.
    const std::string manche = "manche " + std::to_string(premier) + (premier == 1 ? " 4 0" : " 0 4");
    ASSERT_TRUE(AttendreQue([&] { return hote.Trouver(manche) >= 0 && invite.Trouver(manche) >= 0; }, 5000));

    invite.Ecrire("message a\tb %25 \\n à");
    // The expected text shows the tool echoing the tab as backslash-t and the backslash doubled,
    // while "%25" and "à" pass through unchanged.
    ASSERT_TRUE(AttendreQue([&] { return hote.Trouver("message a\\tb %25 \\\\n à") >= 0; }, 5000))
        << hote.Tout();

    // La manche suivante demandée des deux côtés à la fois : une seule de chaque côté.
    hote.Ecrire("nouvelle");
    invite.Ecrire("nouvelle");
    ASSERT_TRUE(
        AttendreQue([&] { return hote.Compter("nouvelle") == 1 && invite.Compter("nouvelle") == 1; }, 5000));
    // The condition is never true, so this only pumps events for a fixed 300 ms locally or 1200 ms
    // through the relay, letting a late duplicate "nouvelle" arrive before the counts are checked
    // again.
    AttendreQue([] { return false; }, reseauLocal ? 300 : 1200);
    EXPECT_EQ(hote.Compter("nouvelle"), 1);
    EXPECT_EQ(invite.Compter("nouvelle"), 1);
    // 3 - x swaps colours 1 and 2.
    match.Trait = 3 - premier; // le perdant commence
    ASSERT_TRUE(match.Jouer("1")) << hote.Tout() << "--\n" << invite.Tout();

    invite.Ecrire("deconnexion");
    ASSERT_TRUE(AttendreQue(
        [&] { return hote.Trouver("sauvegarde") >= 0 && invite.Trouver("sauvegarde") >= 0; }, 10000))
        << hote.Tout() << "--\n"
        << invite.Tout();
    EXPECT_GE(hote.Trouver("info Votre adversaire s'est déconnecté."), 0);
    EXPECT_GE(invite.Trouver("etat 4", 5), 0);
    EXPECT_GE(hote.Trouver(reseauLocal ? "etat 2" : "etat 1", 5), 0);
    EXPECT_GE(hote.Trouver("erreur cafe"), 0);

    // Each process may take up to 5000 ms to exit, but the pair together must finish within 3500
    // ms of the host's "fin".
    QElapsedTimer arret;
    arret.start();
    hote.Ecrire("fin");
    invite.FermerEntree(); // la fin de l'entrée vaut "fin"
    EXPECT_TRUE(hote.Termine(5000));
    EXPECT_TRUE(invite.Termine(5000));
    EXPECT_LT(arret.elapsed(), 3500);
    EXPECT_EQ(hote.CodeSortie(), 0);
    EXPECT_EQ(invite.CodeSortie(), 0);
}

TEST(BoutEnBout, MatchSurTCP) {
    QElapsedTimer chrono;
    chrono.start();
    // PortLibre supplies the port shared by the server and both clients.
    const std::string port = std::to_string(PortLibre());
    TJoueurOutil hote(chrono), invite(chrono), intrus(chrono);
    hote.Lancer(ALVANE_OUTILS, {"reseau", "serveur", "alice", "--port", port});
    // The client is launched only after the host prints "etat 2", so it has a port to reach.
    ASSERT_TRUE(AttendreQue([&] { return hote.Trouver("etat 2") >= 0; }, 10000)) << hote.Tout();
    invite.Lancer(ALVANE_OUTILS, {"reseau", "client", "127.0.0.1", "bob", "--port", port});
    ASSERT_TRUE(AttendreQue([&] { return hote.Trouver("etat 3") >= 0; }, 10000)) << hote.Tout();
    // Un second invité est refusé sans déranger le premier.
    intrus.Lancer(ALVANE_OUTILS, {"reseau", "client", "127.0.0.1", "eve", "--port", port});
    ASSERT_TRUE(AttendreQue([&] { return intrus.Trouver("info Communication refusée.") >= 0; }, 10000))
        << intrus.Tout();
    EXPECT_GE(intrus.Trouver("etat 4"), 0);
    intrus.Ecrire("fin");
    EXPECT_TRUE(intrus.Termine(5000));
    JouerMatchEntier(hote, invite, chrono, true);
}

TEST(BoutEnBout, MatchParLeRelais) {
    TServeurPhp relais(ScriptRelaisSource());
    ASSERT_TRUE(relais.Pret());
    QElapsedTimer chrono;
    chrono.start();
    TJoueurOutil hote(chrono), invite(chrono);
    hote.Lancer(ALVANE_OUTILS, {"reseau", "creer", relais.Adresse(), "alice"});
    ASSERT_TRUE(AttendreQue([&] { return hote.Trouver("code ") >= 0; }, 10000)) << hote.Tout();
    // substr(5) strips the "code " prefix; the remaining code must be 4 characters.
    const std::string code = hote.Lignes[static_cast<size_t>(hote.Trouver("code "))].Texte.substr(5);
    EXPECT_EQ(code.size(), 4u);
    invite.Lancer(ALVANE_OUTILS, {"reseau", "rejoindre", relais.Adresse(), code, "bob"});
    JouerMatchEntier(hote, invite, chrono, false);
    // Les deux sont partis : la partie a quitté le relais.
    EXPECT_TRUE(AttendreQue([&] { return relais.CodesParties().empty(); }, 3000));
}

TEST(BoutEnBout, RelaisInjoignableOuCodeInconnu) {
    TServeurPhp relais(ScriptRelaisSource());
    ASSERT_TRUE(relais.Pret());
    QElapsedTimer chrono;
    chrono.start();
    TJoueurOutil invite(chrono), hote(chrono);
    // "zzzz" is a code the relay has never created.
    invite.Lancer(ALVANE_OUTILS, {"reseau", "rejoindre", relais.Adresse(), "zzzz", "bob"});
    ASSERT_TRUE(AttendreQue([&] { return invite.Trouver("info ") >= 0; }, 10000)) << invite.Tout();
    EXPECT_GE(invite.Trouver("info Cette partie n'existe pas ou n'est plus disponible."), 0) << invite.Tout();
    EXPECT_GE(invite.Trouver("etat 4"), 0);
    // Aucun serveur à cette adresse : trois essais, puis le message.
    hote.Lancer(ALVANE_OUTILS,
                {"reseau", "creer", "http://127.0.0.1:" + std::to_string(PortLibre()) + "/", "alice"});
    ASSERT_TRUE(AttendreQue([&] { return hote.Trouver("info ") >= 0; }, 10000)) << hote.Tout();
    EXPECT_GE(hote.Trouver("info Impossible de joindre le serveur Internet."), 0) << hote.Tout();
    invite.Ecrire("fin");
    hote.Ecrire("fin");
    EXPECT_TRUE(invite.Termine(5000));
    EXPECT_TRUE(hote.Termine(5000));
}

} // namespace
