// La mise en place d'un match sur ce poste, d'après les choix des pages du menu.
#include <gtest/gtest.h>

#include "game/match_local.h"
#include "game/partie.h"

namespace {

// L'état qu'un match précédent laisse : en réseau, des points, des claviers, des noms.
void EtatDUnAutreMatch() {
    // Starts from a cleared game so that only the fields set below differ from the reset state;
    // the test then checks, field by field, which of them PreparerMatchLocal rewrites and which it
    // keeps.
    ReinitialiserPartie();
    Match.Reseau = PosteInvite;
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreVirtuel;
    Match.MatchVirtuelEnCours = Vrai;
    Match.Trait = Jaune;
    // Both colours get 3 points, a joystick and the name "Ancien", so each row can show whether a
    // slot was rewritten: in the computer row both names are still "Ancien" afterwards.
    for (int32_t c : {Jaune, Rouge}) {
        Match.Joueurs[c].Points = 3;
        Match.Joueurs[c].Device = DeviceJoystick;
        Match.Joueurs[c].Nom = "Ancien";
    }
}

} // namespace

// Each row starts from the same stale state, runs PreparerMatchLocal and compares the returned
// difficulty and every match field it touches.
TEST(MatchLocal, ChaqueGenreDeMatchPoseSonEtat) {
    struct TCas {
        const char* Nom;
        TChoixMatch Choix;
        std::optional<int32_t> Difficulte;
        int32_t ContreMachine, ModeSeul, MatchVirtuel;
        // Indexed by colour with slot 0 unused, so entries [Jaune] and [Rouge] line up with
        // Match.Joueurs.
        std::array<int32_t, 3> Devices;   // par couleur
        std::array<const char*, 3> Noms;  // par couleur
    };
    TChoixMatch ordinateur;
    ordinateur.Couleur = Rouge;
    ordinateur.Difficulte = 3;
    TChoixMatch deux;
    deux.Genre = TGenreMatch::DeuxJoueurs;
    deux.Couleur = Rouge;
    deux.Devices = {DeviceClavier, DeviceJoystick};
    // Padded, mixed-case names; the two-player row expects them trimmed and capitalised as "Anne"
    // and "Bruno-Marc".
    deux.Noms = {"  anne", "bruno-MARC "};
    TChoixMatch virtuel;
    virtuel.Genre = TGenreMatch::ContreJoueurVirtuel;
    virtuel.Couleur = Jaune;
    virtuel.Difficulte = 1;
    virtuel.NomVirtuel = "Zoé";
    // Same choices without a virtual name, which leaves the previous "Ancien" in place.
    TChoixMatch virtuelSansNom = virtuel;
    virtuelSansNom.NomVirtuel.reset();
    // With Couleur Rouge, the first device and name go to red: red gets the keyboard and "Anne",
    // yellow the joystick and "Bruno-Marc"; the virtual rows return DifficulteJoueurVirtuel even
    // though level 1 was chosen.
    const TCas cas[] = {
        {"ordinateur", ordinateur, 3, Vrai, 1, Faux, {0, DeviceSouris, DeviceSouris}, {"", "Ancien", "Ancien"}},
        // La personne de gauche (premier nom) prend la couleur choisie.
        {"deux joueurs", deux, std::nullopt, Faux, 2, Faux, {0, DeviceJoystick, DeviceClavier},
         {"", "Bruno-Marc", "Anne"}},
        {"virtuel", virtuel, DifficulteJoueurVirtuel, Vrai, 2, Vrai, {0, DeviceSouris, DeviceSouris},
         {"", "Ancien", "Zoé"}},
        {"virtuel sans nom", virtuelSansNom, DifficulteJoueurVirtuel, Vrai, 2, Vrai,
         {0, DeviceSouris, DeviceSouris}, {"", "Ancien", "Ancien"}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EtatDUnAutreMatch();
        EXPECT_EQ(PreparerMatchLocal(c.Choix), c.Difficulte);
        EXPECT_EQ(Match.Trait, c.Choix.Couleur);
        EXPECT_EQ(Match.ContreMachine, c.ContreMachine);
        EXPECT_EQ(Match.ModeSeul, c.ModeSeul);
        EXPECT_EQ(Match.MatchVirtuelEnCours, c.MatchVirtuel);
        // Every kind of match ends off the network, although the stale state was PosteInvite.
        EXPECT_EQ(Match.Reseau, HorsReseau);
        for (int32_t k : {Jaune, Rouge}) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Match.Joueurs[k].Points, 0);
            EXPECT_EQ(Match.Joueurs[k].Device, c.Devices[k]);
            EXPECT_EQ(Match.Joueurs[k].Nom, c.Noms[k]);
        }
    }
}
