// La partie en réseau de bout en bout dans un seul processus : deux postes (hôte et
// invité) reliés par un canal en mémoire, chacun avec son contrôleur de partie et ses
// minuteries manuelles. L'état du match du jeu est un seul objet, Match : chaque poste en
// garde sa copie, remise en place le temps de chacun de ses événements.
#include <gtest/gtest.h>

#include <deque>

#include "canal_memoire.h"
#include "game/partie.h"
#include "minuterie_manuelle.h"
#include "network/reseau.h"
#include "relais_factice.h"
#include "shell/hasard.h"

namespace {

using namespace std::chrono_literals;

// Records every menu call for assertions: Etats keeps only the latest state of each page, the
// three lists append in call order, and Sauvegardes counts save requests.
class TMenuFactice : public IMenuReseau {
public:
    void AfficherEtatReseau(int32_t page, int32_t etat) override { Etats[page] = etat; }
    void AfficherMessage(const std::string& texte) override { Messages.push_back(texte); }
    void AfficherMessageDiffere(const std::string& texte) override { Differes.push_back(texte); }
    void JouerSon(const std::string& nom) override { Sons.push_back(nom); }
    void DemanderSauvegarde() override { ++Sauvegardes; }
    std::map<int32_t, int32_t> Etats;
    std::vector<std::string> Messages, Differes, Sons;
    int Sauvegardes = 0;
};

// Un canal du réseau en mémoire ; ce qu'il envoie va dans la file du banc d'essai.
struct TLivraisonMemoire {
    // Index of the receiving poste (0 host, 1 guest); Livrer uses it to pick Postes[Cote].
    int Cote;
    enum { Ligne, Connexion, Deconnexion } Sorte;
    std::string Texte;
};

// Both ends share the fixture's deque, and every outgoing line is queued for the other side (1 -
// FCote). Nothing reaches the peer until the fixture's Pomper pops it and replays it through
// Livrer.
class TCanalPaire : public TCanal {
public:
    TCanalPaire(std::deque<TLivraisonMemoire>& file, int cote) : FFile(file), FCote(cote) {}
    // Feeds raw bytes into the base class's receive path as if they came off the wire; tests use
    // it to forge lines from the peer.
    void Injecter(std::string_view octets) { Recevoir(octets); }
    void Connecter() { LeverConnecte(); }
    void Deconnecter() { LeverDeconnecte(); }
    // The first close on an open channel queues BYE and then a Deconnexion for the peer, so the
    // peer reads the goodbye line before losing the link. A second close queues nothing.
    void Fermer() override {
        if (!Ferme()) {
            EnvoyerLigne("BYE");
            FFile.push_back({1 - FCote, TLivraisonMemoire::Deconnexion, ""});
        }
        TCanal::Fermer();
    }

protected:
    // The line is stored without its newline; Livrer appends "\n" on delivery.
    void EnvoyerLigne(const std::string& ligne) override {
        FFile.push_back({1 - FCote, TLivraisonMemoire::Ligne, ligne});
    }

private:
    // Refers to the fixture's File, which is declared before Postes and so is destroyed after
    // every channel.
    std::deque<TLivraisonMemoire>& FFile;
    int FCote;
};

struct TPoste {
    explicit TPoste(const std::string& nom, std::deque<TLivraisonMemoire>& file, int cote) : Nom(nom) {
        TFabriqueCanaux fabrique;
        // Throws when PortOccupe is set, to simulate a port in use. The listening channel gets no
        // Connexion of its own; it only receives the one the client factory queues for it.
        fabrique.Serveur = [&file, cote, this](int32_t) -> std::unique_ptr<TCanal> {
            if (PortOccupe) throw std::runtime_error("occupé");
            return std::make_unique<TCanalPaire>(file, cote);
        };
        // A blank host throws. Otherwise a Connexion is queued for each side, so the link exists
        // only once Pomper delivers both events.
        fabrique.Client = [&file, cote](const std::string& hote, int32_t) -> std::unique_ptr<TCanal> {
            if (hote.empty()) throw std::invalid_argument("hôte");
            // La connexion acceptée de part et d'autre.
            file.push_back({cote, TLivraisonMemoire::Connexion, ""});
            file.push_back({1 - cote, TLivraisonMemoire::Connexion, ""});
            return std::make_unique<TCanalPaire>(file, cote);
        };
        // Builds a TCanalInternet over the shared fake relay, so Relais must be set, as SetUp
        // does, before any Internet call.
        fabrique.Internet = [this](const std::string& adresse) {
            return std::make_unique<TCanalInternet>(adresse, Relais->Services());
        };
        Reseau = std::make_unique<TGestionReseau>(Menu, Fiche, Patience, fabrique);
        Reseau->NomJoueurLocal = [this] { return Nom; };
        // The network manager reads time from Horloge, so tests move the clock by hand to cross
        // DelaiReponseHote without waiting.
        Reseau->Maintenant = [this] { return Horloge; };
        Controleur.EnvoyerCoup = [this](int32_t c) { Reseau->EnvoyerCoup(c); };
        Controleur.ProposerNouvellePartie = [this] { Reseau->ProposerNouvellePartie(); };
        // These callbacks read the global Match, which holds this poste's state only because they
        // fire inside Sous. Events are logged as "pion couleur colonne", "manche gagnant points1
        // points2" and "partie couleur coups".
        Controleur.OnPionPose = [this](int32_t c, int32_t couleur) {
            Evenements.push_back("pion " + std::to_string(couleur) + " " + std::to_string(c));
        };
        Controleur.OnFinManche = [this](int32_t g) {
            Evenements.push_back("manche " + std::to_string(g) + " " + std::to_string(Match.Joueurs[1].Points) +
                                 " " + std::to_string(Match.Joueurs[2].Points));
        };
        // Opening the board sheet starts the DX timer and logs the starting colour followed by the
        // move list, for example "partie 2 4455" on a resumed game.
        Fiche.OnOuverture = [this] {
            DX.DefinirActif(true);
            Evenements.push_back("partie " + std::to_string(Match.CouleurDepart) + " " + ListeCoups());
        };
        // Stops all four controller timers, so Tic no longer drives a closed sheet.
        Fiche.OnFermeture = [this] {
            HorlogeFiche.DefinirActif(false);
            Simulation.DefinirActif(false);
            DX.DefinirActif(false);
            Touches.DefinirActif(false);
            Evenements.push_back("ferme");
        };
        Fiche.OnNouvelle = [this] { Evenements.push_back("nouvelle"); };
        Fiche.OnMessageAdversaire = [this](const std::string& t) { Evenements.push_back("message " + t); };
        // Copies the global Match as this poste's starting state; SetUp calls ReinitialiserPartie
        // first, so both postes start from the same reset state.
        Etat = Match;
    }
    // Null when there is no game channel or when it is not a TCanalPaire, such as an Internet
    // channel; Livrer treats null as "drop the delivery".
    TCanalPaire* Canal() const { return dynamic_cast<TCanalPaire*>(Reseau->CanalJeu()); }

    std::string Nom;
    TMatch Etat; // l'état du match de ce poste, remis en place le temps de ses événements
    TMenuFactice Menu;
    TMinuterieManuelle HorlogeFiche, Simulation, DX, Touches, Patience;
    IVueFiche Vue;
    // Controleur and Fiche are built from the members declared above them, so these declarations
    // must keep this order.
    TControleurPartie Controleur{Vue, HorlogeFiche, Simulation, DX, Touches};
    TFicheReseauControleur Fiche{Controleur};
    std::unique_ptr<TGestionReseau> Reseau;
    std::vector<std::string> Evenements;
    // Set by SetUp after construction; null until then.
    TRelaisFactice* Relais = nullptr;
    int64_t Horloge = 0;
    bool PortOccupe = false;
};

class Reseau : public ::testing::Test {
protected:
    // Order matters: the game is reset and randomness seeded with 3, so who plays first is
    // reproducible, before either poste is built. Deferred interface actions are then routed into
    // Differes.
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(3);
        File.clear();
        DiffererSurFilInterface = [this](std::function<void()> a) { Differes.push_back(std::move(a)); };
        Postes[0] = std::make_unique<TPoste>("Alice", File, 0);
        Postes[1] = std::make_unique<TPoste>("Bob", File, 1);
        Postes[0]->Relais = Postes[1]->Relais = &Relais;
    }
    // The postes are destroyed first, because closing their channels may defer more actions.
    // Differes is then drained, the hook is cleared, and the test waits up to 4 s for relay
    // threads. RepriseParLesNoms calls TearDown then SetUp to restart cleanly for each case.
    void TearDown() override {
        for (auto& p : Postes)
            p.reset();
        while (!Differes.empty()) {
            auto a = std::move(Differes.front());
            Differes.pop_front();
            a();
        }
        DiffererSurFilInterface = nullptr;
        AttendreFinFilsRelais(4s);
    }

    TPoste& Hote() { return *Postes[0]; }
    TPoste& Invite() { return *Postes[1]; }

    // The two postes share one global Match. This swaps in p.Etat, runs f, then saves the result
    // back. Game code run outside Sous acts on whichever state was loaded last.
    template <class F> void Sous(TPoste& p, F f) {
        Match = p.Etat;
        f();
        p.Etat = Match;
    }
    // Fires each active timer's handler once, in a fixed order; inactive timers are skipped.
    void Tic(TPoste& p) {
        Sous(p, [&] {
            if (p.Patience.Actif()) p.Reseau->PatienceTimer();
            if (p.HorlogeFiche.Actif()) p.Controleur.HorlogeTimer();
            if (p.Simulation.Actif()) p.Controleur.HorlogeSimulationTimer();
            if (p.DX.Actif()) p.Controleur.DXTimerTimer();
            if (p.Touches.Actif()) p.Controleur.HorlogeTouchesTimer();
        });
    }
    // A delivery to a poste with no channel, or a closed one, is dropped silently, for example the
    // Deconnexion queued after BYE once the receiver has already closed.
    void Livrer(const TLivraisonMemoire& l) {
        TPoste& p = *Postes[static_cast<size_t>(l.Cote)];
        Sous(p, [&] {
            TCanalPaire* canal = p.Canal();
            if (!canal || canal->Ferme()) return;
            if (l.Sorte == TLivraisonMemoire::Ligne)
                canal->Injecter(l.Texte + "\n");
            else if (l.Sorte == TLivraisonMemoire::Connexion)
                canal->Connecter();
            else
                canal->Deconnecter();
        });
    }
    // Fait avancer les deux postes (messages d'abord, puis un tic de chaque minuterie).
    bool Pomper(const std::function<bool()>& condition, int pas = 20000) {
        // The condition is checked before each step, so one that already holds consumes nothing.
        // Each step does one thing: pending messages go first, then deferred interface actions,
        // and only when both are empty one relay round plus one tick of both postes. Returns the
        // condition's value after at most pas steps.
        for (int n = 0; n < pas; ++n) {
            if (condition()) return true;
            if (!File.empty()) {
                const TLivraisonMemoire l = File.front();
                File.pop_front();
                Livrer(l);
            } else if (!Differes.empty()) {
                auto a = std::move(Differes.front());
                Differes.pop_front();
                a();
            } else {
                // An always-true condition makes the relay run its queued callbacks once and
                // return at once.
                Relais.Pomper([] { return true; });
                Tic(Hote());
                Tic(Invite());
            }
        }
        return condition();
    }
    // Quiet means no message and no deferred action is pending; timers may still be running.
    bool Calme() {
        return Pomper([&] { return File.empty() && Differes.empty(); });
    }
    // A poste may move only with its sheet open, the round unfinished, the turn its own and the
    // board clock running with Tag 0.
    bool PeutJouer(TPoste& p) {
        bool ok = false;
        Sous(p, [&] {
            ok = p.Fiche.FicheOuverte() && !Match.FinDeManche && p.Controleur.TourLocal() &&
                 p.HorlogeFiche.Actif() && p.HorlogeFiche.Tag == 0;
        });
        return ok;
    }
    void Jouer(TPoste& p, int32_t colonne) {
        // A fatal assertion in this helper returns only from the helper, so the caller's test
        // carries on.
        ASSERT_TRUE(Pomper([&] { return PeutJouer(p); })) << p.Nom << " ne peut pas jouer " << colonne;
        Sous(p, [&] {
            p.Controleur.ChangerColonne(colonne);
            p.Controleur.Jouer();
        });
    }
    // Joue une liste de coups, chacun par le poste qui a la main, jusqu'à ce que les deux plateaux la
    // montrent.
    void JouerCoups(const std::string& coups) {
        // For each digit, waits for whichever poste has the turn, plays that column, then waits
        // until the next mover is ready or both rounds are over. Example "4343434": the starter
        // plays columns 4,4,4,4 and the other 3,3,3, so the seventh move completes a column of
        // four.
        for (char c : coups) {
            TPoste* qui = nullptr;
            ASSERT_TRUE(Pomper([&] {
                if (PeutJouer(Hote()))
                    qui = &Hote();
                else if (PeutJouer(Invite()))
                    qui = &Invite();
                return qui != nullptr;
            }));
            Jouer(*qui, c - '0');
            ASSERT_TRUE(Pomper(
                [&] { return PeutJouer(Hote()) || PeutJouer(Invite()) || (Fin(Hote()) && Fin(Invite())); }));
        }
    }
    // Reads the stored state rather than Match, so it needs no Sous.
    bool Fin(TPoste& p) { return p.Etat.FinDeManche != 0; }
    // Le greeting local : serveur, connexion, "BONJOUR" dans les deux sens.
    void Saluer() {
        Hote().Reseau->LancerServeur();
        // The client factory queues the Connexion events here; the greeting only happens as Pomper
        // delivers them.
        Sous(Invite(), [&] { Invite().Reseau->ContacterServeur(" 127.0.0.1 "); });
        ASSERT_TRUE(Pomper([&] {
            // Both menus must reach their greeted state before the queues are drained.
            return Hote().Menu.Etats[PageCreationLocale] == EtatHoteSalue &&
                   Invite().Menu.Etats[PageRejointLocale] == EtatInviteSalue;
        }));
        ASSERT_TRUE(Calme());
    }
    void Demarrer() {
        Sous(Hote(), [&] { Hote().Reseau->DemarrerPartieReseau(); });
        // Both sheets must open, which means the guest has received and accepted the start.
        ASSERT_TRUE(Pomper([&] { return Hote().Fiche.FicheOuverte() && Invite().Fiche.FicheOuverte(); }));
    }

    // One in-order queue carries both directions; each entry names its receiver.
    std::deque<TLivraisonMemoire> File;
    std::deque<std::function<void()>> Differes;
    // Shared by both postes and declared before Postes, so it outlives them.
    TRelaisFactice Relais;
    std::array<std::unique_ptr<TPoste>, 2> Postes;
};

TEST_F(Reseau, MatchCompletEntreHoteEtInvite) {
    Saluer();
    EXPECT_EQ(Hote().Reseau->NomClient, "Bob");
    EXPECT_EQ(Invite().Reseau->NomServeur, "Alice");
    EXPECT_EQ(Invite().Reseau->ImageInvite, 1); // l'invité joue rouge
    // L'hôte change les couleurs : l'invité passe jaune.
    Sous(Hote(), [&] { Hote().Reseau->ChangerCouleur(); });
    ASSERT_TRUE(Calme());
    EXPECT_EQ(Hote().Reseau->ImageHote, 1);
    EXPECT_EQ(Invite().Reseau->ImageInvite, 0);
    Demarrer();
    EXPECT_EQ(Hote().Etat.Reseau, PosteHote);
    EXPECT_EQ(Invite().Etat.Reseau, PosteInvite);
    EXPECT_EQ(Hote().Etat.Joueurs[Rouge].Nom, "Alice");
    EXPECT_EQ(Invite().Etat.Joueurs[Jaune].Nom, "Bob");
    // Both copies of the match agree on who moves first.
    EXPECT_EQ(Hote().Etat.Premier, Invite().Etat.Premier);

    // Discussion : TAB, per-cent et sauts de ligne arrivent tels quels.
    Sous(Invite(), [&] { Invite().Reseau->EnvoyerMessage("a\tb %25 c\r\nd"); });
    ASSERT_TRUE(Calme());
    EXPECT_EQ(Hote().Evenements.back(), "message a\tb %25 c\r\nd");

    // Une colonne de quatre pour celui qui commence.
    JouerCoups("4343434");
    ASSERT_TRUE(Pomper([&] { return Fin(Hote()) && Fin(Invite()); }));
    for (auto* p : {&Hote(), &Invite()}) {
        SCOPED_TRACE(p->Nom);
        EXPECT_EQ(p->Etat.Plateau, Hote().Etat.Plateau);
        // The starter moves first in "4343434", so it completes the column of four and wins.
        const int32_t gagnant = p->Etat.CouleurDepart;
        EXPECT_EQ(p->Etat.Joueurs[gagnant].Points, 4);
        // Exactly one round-end event on each poste shows the end is not reported twice. The
        // points order in the string puts Jaune first.
        EXPECT_EQ(std::count(p->Evenements.begin(), p->Evenements.end(),
                             "manche " + std::to_string(gagnant) + (gagnant == Jaune ? " 4 0" : " 0 4")),
                  1);
    }

    // Les deux proposent la manche suivante en même temps : chacun en démarre exactement une.
    Sous(Hote(), [&] { Hote().Controleur.LancerNouvellePartie(); });
    Sous(Invite(), [&] { Invite().Controleur.LancerNouvellePartie(); });
    ASSERT_TRUE(Calme());
    for (auto* p : {&Hote(), &Invite()}) {
        SCOPED_TRACE(p->Nom);
        // Two crossing proposals must still start only one new round per poste.
        EXPECT_EQ(std::count(p->Evenements.begin(), p->Evenements.end(), "nouvelle"), 1);
        EXPECT_FALSE(p->Reseau->NouvelleDemandee);
        // The board restarted from the first piece.
        EXPECT_EQ(p->Etat.NumeroPion, 1);
    }
    // Puts a piece on the new board before the guest leaves.
    JouerCoups("1");

    // L'invité se déconnecte par le menu du plateau ; l'hôte du réseau local écoute de nouveau.
    Sous(Invite(), [&] { Invite().Reseau->Deconnexion(); });
    ASSERT_TRUE(Calme());
    EXPECT_EQ(Invite().Menu.Etats[PageRejointLocale], EtatInviteRepos);
    EXPECT_TRUE(Invite().Reseau->OffreSauvegarde);
    // The guest's last deferred message is an empty string.
    EXPECT_EQ(Invite().Menu.Differes.back(), "");
    EXPECT_EQ(Hote().Menu.Etats[PageCreationLocale], EtatHoteAttente);
    EXPECT_EQ(Hote().Menu.Differes.front(), TexteAdversaireParti);
    EXPECT_FALSE(Hote().Fiche.FicheOuverte());
    // The local host keeps a channel because it is listening again.
    EXPECT_NE(Hote().Reseau->CanalJeu(), nullptr);
    EXPECT_TRUE(Hote().Reseau->OffreSauvegarde);
    // A second call is ignored: only one save request reaches the menu.
    Hote().Reseau->ProposerSauvegarde();
    Hote().Reseau->ProposerSauvegarde();
    EXPECT_EQ(Hote().Menu.Sauvegardes, 1);
}

TEST_F(Reseau, DepartSansRienASauverNiOffre) {
    Saluer();
    Demarrer();
    // The host stops right after the start, with no piece played.
    Sous(Hote(), [&] { Hote().Reseau->Stopper(); });
    ASSERT_TRUE(Calme());
    EXPECT_EQ(Invite().Menu.Differes, std::vector<std::string>{TexteAdversaireParti});
    EXPECT_FALSE(Invite().Reseau->OffreSauvegarde); // aucun pion, aucun point
    EXPECT_EQ(Invite().Menu.Etats[PageRejointLocale], EtatInviteRepos);
    EXPECT_EQ(Hote().Menu.Etats[PageCreationLocale], EtatHoteRepos);
}

TEST_F(Reseau, RepriseParLesNoms) {
    TFichierPartie partie;
    partie.NomPartie = "Revanche";
    partie.FichierCorrect = Vrai;
    partie.EnReseau = Vrai;
    partie.PremierJoueurPartie = Rouge;
    partie.PartieListe = "4455";
    // Index 0 is unused; Jaune has 3 points and Rouge 5.
    partie.NbPoints = {0, 3, 5};
    const struct {
        const char* Nom;
        std::string Jaune, Rouge;
        int32_t ImageHote;
        bool Couleur; // "COULEUR" envoyé après le "BONJOUR" de l'invité
    } cas[] = {
        {"l'hôte est rouge, l'invité inconnu", "Zoé", " alice ", 1, false},
        {"seul l'invité est connu", "BOB", "Zoé", 1, true},
        {"aucun nom connu", "Zoé", "Yves", 0, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TearDown();
        SetUp();
        partie.NomJoueur = {"", c.Jaune, c.Rouge};
        // The resume data must be set before the greeting so that it decides the colours.
        Hote().Reseau->DefinirReprise(partie);
        EXPECT_EQ(Hote().Reseau->TexteReprise(), "Reprise de la partie « Revanche »");
        Saluer();
        EXPECT_EQ(Hote().Reseau->ImageHote, c.ImageHote);
        EXPECT_EQ(Invite().Reseau->ImageInvite, 1 - c.ImageHote);
        // The guest plays one extra sound in the case where a COULEUR follows its greeting.
        EXPECT_EQ(Invite().Menu.Sons.size(), c.Couleur ? 2u : 1u);
        Demarrer();
        EXPECT_FALSE(Hote().Reseau->RepriseEnAttente);
        for (auto* p : {&Hote(), &Invite()}) {
            // "4455" is four moves started by Rouge, so the next piece is number 5, the turn is
            // back to Rouge, and Rouge's first move in column 4 sits at Plateau[4][1].
            EXPECT_EQ(p->Evenements.front(), "partie 2 4455");
            EXPECT_EQ(p->Etat.NumeroPion, 5);
            EXPECT_EQ(p->Etat.Joueurs[Jaune].Points, 3);
            EXPECT_EQ(p->Etat.Joueurs[Rouge].Points, 5);
            EXPECT_EQ(p->Etat.Plateau[4][1], Rouge);
            EXPECT_EQ(p->Etat.Trait, Rouge);
        }
        // The resumed game continues: Rouge's move in column 6 lands at the bottom on both boards.
        JouerCoups("6");
        EXPECT_EQ(Invite().Etat.Plateau[6][1], Rouge);
    }
}

TEST_F(Reseau, PairHostileNeBloqueNiNeFaitTomber) {
    Saluer();
    Demarrer();
    TCanalPaire* canal = nullptr;
    Sous(Invite(), [&] { canal = Invite().Canal(); });
    // Saved before any move so that the first piece can later be checked against it.
    const int32_t premier = Invite().Etat.Premier;
    // Lignes hostiles de l'hôte vers l'invité, avant que quiconque ait joué.
    const std::vector<std::string> lignes = {
        "JOUE\t0",
        "JOUE\t8",
        "JOUE\t99999999999",
        "JOUE\tquatre",
        "JOUE",
        "joue\t",
        "DEBUT\t1",
        "DEBUT_OK",
        "COULEUR\tx",
        "INCONNU\t1",
        "MESSAGE",
        "NOUVELLE_OK",
        "BONJOUR\t1",
        std::string(70000, 'A'),
        "\xFF\xFE\tx",
        "MESSAGE\t%zz%4",
    };
    // Injected inside Sous, so the lines act on the guest's state.
    Sous(Invite(), [&] {
        for (const auto& l : lignes)
            canal->Injecter(l + "\n");
        std::string flot;
        // 5000 messages arrive in a single injection.
        for (int n = 0; n < 5000; ++n)
            flot += "MESSAGE\tspam\n";
        canal->Injecter(flot);
    });
    ASSERT_TRUE(Calme());
    // No forged move was accepted: the guest is still at its first piece.
    EXPECT_EQ(Invite().Etat.NumeroPion, 1);
    EXPECT_TRUE(Invite().Fiche.FicheOuverte());
    EXPECT_EQ(std::count(Invite().Evenements.begin(), Invite().Evenements.end(), "message spam"), 5000);
    // Malformed percent escapes are kept literally rather than dropping the message.
    EXPECT_EQ(std::count(Invite().Evenements.begin(), Invite().Evenements.end(), "message %zz%4"), 1);
    // Le match continue normalement.
    JouerCoups("12");
    EXPECT_EQ(Hote().Etat.Plateau, Invite().Etat.Plateau);
    // The first move of "12" goes to column 1 and belongs to the player who starts.
    EXPECT_EQ(Invite().Etat.Plateau[1][1], premier);
}

TEST_F(Reseau, DebutRefuseOuRepartiDeZero) {
    Saluer();
    TCanalPaire* canal = nullptr;
    Sous(Invite(), [&] { canal = Invite().Canal(); });
    // Each rejected start leaves the guest greeted and waiting, with no game launched.
    for (const char* ligne : {"DEBUT\t0", "DEBUT\t3", "DEBUT\tx", "DEBUT"}) {
        SCOPED_TRACE(ligne);
        Sous(Invite(), [&] { canal->Injecter(std::string(ligne) + "\n"); });
        ASSERT_TRUE(Calme());
        EXPECT_FALSE(Invite().Reseau->PartieLancee);
        EXPECT_EQ(Invite().Menu.Etats[PageRejointLocale], EtatInviteSalue);
    }
    // 42 coups : les données de reprise sont ignorées, la partie repart de zéro.
    Sous(Invite(), [&] { canal->Injecter("DEBUT\t2\t" + std::string(42, '1') + "\t7\t9\n"); });
    ASSERT_TRUE(Pomper([&] { return Invite().Fiche.FicheOuverte(); }));
    // Start colour 2 with an empty move list.
    EXPECT_EQ(Invite().Evenements.front(), "partie 2 ");
    EXPECT_EQ(Invite().Etat.NumeroPion, 1);
    // The 7 and 9 points sent in the line were discarded too.
    EXPECT_EQ(Invite().Etat.Joueurs[Jaune].Points, 0);
}

TEST_F(Reseau, EchecsDeConnexion) {
    Hote().PortOccupe = true;
    // The port number appears in the error message.
    Hote().Reseau->Port = 4999;
    Hote().Reseau->LancerServeur();
    EXPECT_EQ(Hote().Menu.Messages, std::vector<std::string>{TextePortOccupe(4999)});
    EXPECT_EQ(Hote().Reseau->CanalJeu(), nullptr);
    // A failed listen publishes no menu state at all.
    EXPECT_TRUE(Hote().Menu.Etats.empty());

    Invite().Reseau->ContacterServeur("   ");
    EXPECT_EQ(Invite().Menu.Messages, std::vector<std::string>{TexteErreurTentative});

    // Invité refusé avant d'être salué (un serveur déjà occupé) ; le canal signale l'erreur de contact.
    Invite().Reseau->ContacterServeur("10.0.0.1");
    // The channel drops before its queued Connexion is delivered; Calme then discards that
    // Connexion because the channel is gone.
    Sous(Invite(), [&] { Invite().Canal()->Deconnecter(); });
    ASSERT_TRUE(Calme());
    EXPECT_EQ(Invite().Menu.Differes, std::vector<std::string>{TexteCommunicationRefusee});
    EXPECT_EQ(Invite().Menu.Etats[PageRejointLocale], EtatInviteRepos);
    EXPECT_EQ(Invite().Reseau->CanalJeu(), nullptr);
}

TEST_F(Reseau, InviteInternetSansBonjourAbandonneApresVingtSecondes) {
    // The join reply carries a token and the host's name; every other action just gets OK.
    Relais.Repondre = [](const TChamps& c) {
        if (c.at("action") == "rejoindre") return Ok("OK\tjeton\tAlice\n");
        return Ok("OK\t0\n");
    };
    Invite().Reseau->RejoindrePartieInternet(" abc ");
    EXPECT_EQ(Invite().Reseau->CanalJeu(), nullptr); // trois lettres : rien
    Invite().Reseau->RejoindrePartieInternet(" abcd ");
    // Join replies arrive through the relay's interface queue, so it is pumped until the host's
    // name is known.
    ASSERT_TRUE(Relais.Pomper([&] { return Invite().Reseau->NomServeur == "Alice"; }));
    EXPECT_EQ(Invite().Menu.Etats[PageRejointInternet], EtatInviteConnexion);
    // Time starts at 0 here: at DelaiReponseHote - 1 the guest still waits, and at exactly
    // DelaiReponseHote it gives up.
    Invite().Horloge = DelaiReponseHote - 1;
    Invite().Reseau->PatienceTimer();
    EXPECT_NE(Invite().Reseau->CanalJeu(), nullptr);
    Invite().Horloge = DelaiReponseHote;
    Invite().Reseau->PatienceTimer();
    EXPECT_EQ(Invite().Reseau->CanalJeu(), nullptr);
    EXPECT_EQ(Invite().Menu.Etats[PageRejointInternet], EtatInviteRepos);
    EXPECT_EQ(Invite().Menu.Differes, std::vector<std::string>{TexteHoteMuet});
}

TEST_F(Reseau, AttentesSansReponseAbandonneesApresVingtSecondes) {
    // L'invité du réseau local qu'aucun hôte ne salue.
    TPoste& p = Hote();
    // Starting at 1000 shows the delay is measured from the contact, not from zero.
    p.Horloge = 1000;
    p.Reseau->ContacterServeur("10.0.0.1");
    ASSERT_TRUE(Pomper([&] { return p.Menu.Etats[PageRejointLocale] == EtatInviteConnexion; }));
    ASSERT_TRUE(Calme());
    p.Horloge = 1000 + DelaiReponseHote - 1;
    Sous(p, [&] { p.Reseau->PatienceTimer(); });
    EXPECT_NE(p.Reseau->CanalJeu(), nullptr);
    EXPECT_TRUE(p.Menu.Differes.empty());
    p.Horloge = 1000 + DelaiReponseHote;
    Sous(p, [&] { p.Reseau->PatienceTimer(); });
    EXPECT_EQ(p.Reseau->CanalJeu(), nullptr);
    EXPECT_EQ(p.Menu.Etats[PageRejointLocale], EtatInviteRepos);
    EXPECT_EQ(p.Menu.Differes, std::vector<std::string>{TexteHoteMuet});
    // Un hôte qui a son code attend son invité sans limite.
    Relais.Repondre = [](const TChamps& c) {
        // The create reply carries the code the host displays.
        if (c.at("action") == "creer") return Ok("OK\tWXYZ\tjeton\n");
        return Ok("OK\t0\n");
    };
    Invite().Reseau->CreerPartieInternet();
    ASSERT_TRUE(Pomper([&] { return Invite().Reseau->TexteIP == "WXYZ"; }));
    // Ten times the delay does not end a host that has its code.
    Invite().Horloge = 10 * DelaiReponseHote;
    Sous(Invite(), [&] { Invite().Reseau->PatienceTimer(); });
    EXPECT_NE(Invite().Reseau->CanalJeu(), nullptr);
    EXPECT_EQ(Invite().Menu.Etats[PageCreationInternet], EtatHoteAttente);
    // Stopped so the relay exchange ends before TearDown.
    Sous(Invite(), [&] { Invite().Reseau->Stopper(); });
}

TEST_F(Reseau, LeProgrammeQuiSeFermeAttendLeDernierEchangeDuRelais) {
    // "quitter" is answered only after a pause, so the destructor has to wait for it.
    Relais.Repondre = [](const TChamps& c) {
        if (c.at("action") == "creer") return Ok("OK\tABCD\tjeton\n");
        // Un relais un peu lent : le départ ne doit pas le laisser en plan.
        if (c.at("action") == "quitter") std::this_thread::sleep_for(100ms);
        return Ok("OK\t0\n");
    };
    Hote().Reseau->CreerPartieInternet();
    ASSERT_TRUE(Pomper([&] { return Hote().Reseau->TexteIP == "ABCD"; }));
    // Destroying the host must block until the relay thread has sent its last requests.
    Postes[0].reset();
    // Le fil du relais a fini avant que la partie en réseau ne disparaisse.
    EXPECT_TRUE(AttendreFinFilsRelais(0ms));
    const auto envois = Relais.Actions("envoyer");
    ASSERT_FALSE(envois.empty());
    // The last relayed message is the BYE from closing the channel.
    EXPECT_EQ(envois.back().at("m"), "BYE\n");
    const auto quitter = Relais.Actions("quitter");
    ASSERT_EQ(quitter.size(), 1u);
    // Leaving is sent exactly once, for the game's code.
    EXPECT_EQ(quitter[0].at("code"), "ABCD");
}

} // namespace
