// Les actions du menu du jeu, avec des fenêtres simulées qui notent ce qu'on leur demande.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "game/menu_jeu.h"
#include "game/partie.h"
#include "minuterie_manuelle.h"
#include "shell/hasard.h"
#include "shell/valeurs.h"

namespace {

// Ce que le journal note quand la fenêtre d'informations ou le navigateur se montre dans ce mode.
std::string Info(int32_t mode) {
    // Info and Navigateur build the journal entries, so the fake and the expected lists share one
    // text per mode.
    return "informations " + std::to_string(mode);
}
std::string Navigateur(int32_t mode) {
    return "ouverture " + std::to_string(mode);
}

// Every call appends one line to Journal; dialogs return what the test preset: Choix for the
// scroll, queued Reponses in order for the information window, ResultatOuverture for the browser.
class TFenetresFactices : public IFenetresMenuJeu {
public:
    int32_t MontrerParchemin() override {
        Journal.push_back("parchemin");
        return Choix;
    }
    int32_t Informations(int32_t mode) override {
        Journal.push_back(Info(mode));
        // Once the queue is empty every further question is cancelled, so a row with no answers
        // behaves as if each question were closed with Escape.
        if (Reponses.empty()) return CmdAnnuler; // Échap
        const int32_t r = Reponses.front();
        Reponses.pop_front();
        return r;
    }
    int32_t Ouverture(int32_t mode) override {
        Journal.push_back(Navigateur(mode));
        return ResultatOuverture;
    }
    bool ChargerPartieChoisie() override {
        Journal.push_back("charger");
        return true;
    }
    void SuspendreHorloges() override { Journal.push_back("suspendre"); }
    void ReprendreHorloges() override { Journal.push_back("reprendre"); }
    // The flag gives two distinct entries, so a row can tell the full stop seen on quitting from
    // the plain one seen on returning to the menu.
    void DesactiverHorloges(bool dx) override { Journal.push_back(dx ? "arreter tout" : "arreter"); }
    // Sound names get a minus prefix, giving entries such as "-Descente1" or "-Gagné".
    void ArreterSon(const char* nom) override { Journal.push_back(std::string("-") + nom); }
    void RetenirCurseur() override { Journal.push_back("retenir curseur"); }
    void RestaurerCurseur() override { Journal.push_back("restaurer curseur"); }
    void FermerFiche() override { Journal.push_back("fermer fiche"); }
    void TerminerProgramme() override { Journal.push_back("terminer"); }
    void ApresMenu() override { Journal.push_back("apres"); }
    void ViderMemoireJoueur() override { Journal.push_back("vider memoire"); }
    void FermerCanal() override { Journal.push_back("fermer canal"); }
    void ProposerSauvegardeDifferee() override { Journal.push_back("proposer sauvegarde"); }

    // Checks presence anywhere in the journal, not order; order is only checked by comparing the
    // whole Journal.
    bool A(const std::string& action) const {
        return std::find(Journal.begin(), Journal.end(), action) != Journal.end();
    }

    // By default the scroll answers resume, so a test that sets nothing sees the plain resume
    // sequence.
    int32_t Choix = CmdReprendre;
    std::deque<int32_t> Reponses;
    int32_t ResultatOuverture = 0;
    std::vector<std::string> Journal;
};

// Each test starts with a fresh round, two named players and yellow to move, started through the
// controller.
class MenuJeu : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(3);
        Match.Joueurs[1].Nom = "Anne";
        Match.Joueurs[2].Nom = "Bruno";
        Match.Trait = Jaune;
        c.NouveauJeu(false);
        c.Initialiser(false);
    }
    TFenetresFactices f;
    // Manual timers are passed to the controller so nothing depends on an event loop; the new-game
    // test reads the first one's Actif state.
    TMinuterieManuelle horloge, simulation, dxTimer, touches;
    IVueFiche vue;
    // Declared after vue and the four timers because members are built in declaration order, so
    // they already exist when the controller is constructed with them.
    TControleurPartie c{vue, horloge, simulation, dxTimer, touches};
};

} // namespace

TEST_F(MenuJeu, ReprendreGeleLeMatchPuisLeRelanceSansRienEnregistrer) {
    Match.PartieModifiee = Vrai;
    f.Choix = CmdReprendre;
    ExecuterMenuJeu(c, f);
    // Timers are frozen and the three descent sounds stopped before the cursor is kept and the
    // scroll shown; afterwards the steps are undone in reverse order and ApresMenu closes the
    // sequence.
    const std::vector<std::string> attendu = {"suspendre",         "-Descente1",      "-Descente2",
                                              "-Descente3",        "retenir curseur", "parchemin",
                                              "restaurer curseur", "reprendre",       "apres"};
    EXPECT_EQ(f.Journal, attendu);
    // Resuming saves nothing, so the modified flag stays set.
    EXPECT_EQ(Match.PartieModifiee, Vrai);
}

// DemandeMenu set with Reflexion at 0 stands for a search cut short by the menu; resuming must
// clear the request and set Reflexion to 1.
TEST_F(MenuJeu, ReprendreApresUnCalculInterrompuRelanceLaMachine) {
    Match.DemandeMenu = Vrai;
    Match.Reflexion = 0;
    ExecuterMenuJeu(c, f);
    EXPECT_EQ(Match.DemandeMenu, Faux);
    EXPECT_EQ(Match.Reflexion, 1);
}

TEST_F(MenuJeu, QuestionsAvantDeQuitterLeMatch) {
    struct TCas {
        const char* Nom;
        int32_t Choix;
        bool Modifiee, VirtuelModifie;
        std::vector<int32_t> Reponses;
        int32_t Ouverture; // ce que rend le navigateur, 0 quand il n'est pas montré
        std::vector<std::string> Presents, Absents;
    };
    // In the quit row with answers {Non, Oui}, the save question is refused and the memory
    // question accepted, which leads to the player-update message, clearing the memory, the full
    // stop and the end of the program.
    const TCas cas[] = {
        {"retour au menu, Annuler : le match continue",
         CmdRetourMenu,
         true,
         false,
         {CmdAnnuler},
         0,
         {Info(ModeInfoEnregistrerPartie), "reprendre"},
         {"fermer fiche", Navigateur(ModeOuvertureSauver), "arreter"}},
        {"retour au menu, Non : retour sans enregistrer",
         CmdRetourMenu,
         true,
         false,
         {CmdNon},
         0,
         {"-Gagné", "arreter", "vider memoire", "fermer fiche"},
         {Navigateur(ModeOuvertureSauver)}},
        {"retour au menu, Oui puis navigateur abandonné : le match continue",
         CmdRetourMenu,
         true,
         false,
         {CmdOui},
         0,
         {Navigateur(ModeOuvertureSauver), "reprendre"},
         {"fermer fiche"}},
        {"retour au menu, Oui puis enregistré",
         CmdRetourMenu,
         true,
         false,
         {CmdOui},
         ResultatOuvertureSauver,
         {Navigateur(ModeOuvertureSauver), "fermer fiche"},
         {}},
        {"quitter après une manche contre un joueur virtuel : Non puis Oui",
         CmdQuitter,
         true,
         true,
         {CmdNon, CmdOui},
         0,
         {Info(ModeInfoEnregistrerPartie), Info(ModeInfoMemoireJoueur), Info(ModeInfoMiseAJourJoueur),
          "vider memoire", "arreter tout", "terminer"},
         {Navigateur(ModeOuvertureSauver)}},
        {"quitter, mémoire : Annuler",
         CmdQuitter,
         false,
         true,
         {CmdAnnuler},
         0,
         {Info(ModeInfoMemoireJoueur), "reprendre"},
         {"terminer"}},
        {"quitter sans rien à enregistrer",
         CmdQuitter,
         false,
         false,
         {},
         0,
         {"terminer"},
         {Info(ModeInfoEnregistrerPartie)}},
        {"ouvrir : partie choisie et chargée",
         CmdOuvrir,
         false,
         false,
         {},
         ResultatOuvertureCharger,
         {Navigateur(ModeOuvertureCharger), "charger"},
         {}},
        {"ouvrir : navigateur refermé",
         CmdOuvrir,
         false,
         false,
         {},
         0,
         {Navigateur(ModeOuvertureCharger), "restaurer curseur"},
         {"charger"}},
    };
    for (const TCas& k : cas) {
        SCOPED_TRACE(k.Nom);
        // The fixture runs SetUp once per test, so it is called again here to give each row a
        // fresh round.
        SetUp();
        // A new fake so that no journal entry or queued answer carries over from the previous row.
        f = TFenetresFactices{};
        // One flag drives several fields: a virtual-player row is against the machine, in
        // SeulContreVirtuel mode, with a modified virtual player.
        Match.ContreMachine = k.VirtuelModifie ? Vrai : Faux;
        Match.ModeSeul = k.VirtuelModifie ? SeulContreVirtuel : SeulContreOrdinateur;
        Match.PartieModifiee = k.Modifiee ? Vrai : Faux;
        Match.JoueurVirtuelModifie = k.VirtuelModifie ? Vrai : Faux;
        f.Choix = k.Choix;
        f.Reponses.assign(k.Reponses.begin(), k.Reponses.end());
        f.ResultatOuverture = k.Ouverture;
        ExecuterMenuJeu(c, f);
        for (const std::string& a : k.Presents)
            EXPECT_TRUE(f.A(a)) << a;
        for (const std::string& a : k.Absents)
            EXPECT_FALSE(f.A(a)) << a;
        // Le gel est toujours levé : une minuterie ne reste jamais suspendue pour la suite.
        EXPECT_TRUE(f.A("reprendre") || f.A("terminer"));
    }
}

// With the browser reporting a save the flag is cleared; the second run keeps the default result
// 0, so the flag stays and the cursor is restored.
TEST_F(MenuJeu, EnregistrerRemetLaPartieANonModifiee) {
    Match.PartieModifiee = Vrai;
    f.Choix = CmdEnregistrer;
    f.ResultatOuverture = ResultatOuvertureSauver;
    ExecuterMenuJeu(c, f);
    EXPECT_EQ(Match.PartieModifiee, Faux);
    f = TFenetresFactices{};
    Match.PartieModifiee = Vrai;
    f.Choix = CmdEnregistrer;
    ExecuterMenuJeu(c, f);
    EXPECT_EQ(Match.PartieModifiee, Vrai);
    EXPECT_TRUE(f.A("restaurer curseur"));
}

// A new game after a finished round clears FinDeManche and starts the main timer.
TEST_F(MenuJeu, NouvellePartieLanceLaMancheSuivante) {
    Match.FinDeManche = Vrai;
    f.Choix = CmdNouvellePartie;
    ExecuterMenuJeu(c, f);
    EXPECT_EQ(Match.FinDeManche, Faux);
    EXPECT_TRUE(horloge.Actif());
}

// On the network the menu never suspends timers, and disconnecting closes both the form and the
// channel.
TEST_F(MenuJeu, EnReseauLeMatchNEstPasGele) {
    Match.Reseau = PosteHote;
    f.Choix = CmdDeconnexion;
    Match.NumeroPion = 1;
    ExecuterMenuJeu(c, f);
    EXPECT_FALSE(f.A("suspendre"));
    EXPECT_TRUE(f.A("fermer fiche"));
    EXPECT_TRUE(f.A("fermer canal"));
    // Aucun pion joué, aucun point : rien à proposer d'enregistrer.
    EXPECT_FALSE(f.A("proposer sauvegarde"));

    // Only NumeroPion changes and Match is not reset, so this is still the host; at 3, two pieces
    // have been played, which is enough to offer a save.
    f = TFenetresFactices{};
    f.Choix = CmdDeconnexion;
    Match.NumeroPion = 3;
    ExecuterMenuJeu(c, f);
    EXPECT_TRUE(f.A("proposer sauvegarde"));
}
