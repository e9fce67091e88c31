// Des manches entières contre l'ordinateur et contre un joueur virtuel, par le
// contrôleur de partie, avec les adversaires branchés comme la fenêtre du plateau le fait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controleur.h"
#include "opponents/adversaires.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"
#include "aides_partie.h"
#include "minuterie_manuelle.h"

namespace {

class Adversaires : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        ViderMemoire();
        Personnage = TPersonnage{};
        ReinitialiserExterieur();
        SemerHasard(12);
        BrancherAdversaires(c);
    }
    void TearDown() override {
        ReinitialiserExterieur();
        ViderMemoire();
    }

    // La personne joue jaune à gauche, la machine rouge ; la machine commence.
    void Commencer(int32_t modeSeul) {
        Match.ContreMachine = Vrai;
        Match.ModeSeul = modeSeul;
        MancheMachineDAbord(c);
        while (horloge.Tag < 0)
            c.HorlogeTimer();
    }

    void Chute() {
        while (horloge.Tag > 0 && horloge.Actif())
            c.HorlogeTimer();
    }

    // Le coup de la machine : calcul dans une image, délai, chute.
    void CoupMachine() {
        c.DXTimerTimer();
        while (simulation.Actif())
            c.HorlogeSimulationTimer();
        Chute();
    }

    // La personne joue toujours la colonne libre la plus à gauche.
    void CoupPersonne() {
        int32_t colonne = 1;
        while (HauteurColonne(colonne, Match.Plateau) > NbLignes)
            ++colonne;
        c.ChangerColonne(colonne);
        c.Jouer();
        Chute();
    }

    int32_t JouerManche() {
        int32_t pions = 0;
        while (!Match.FinDeManche && pions < NbPions) {
            if (Match.TourMachine)
                CoupMachine();
            else
                CoupPersonne();
            ++pions;
            EXPECT_NE(Match.Reflexion, 2);
        }
        return pions;
    }

    TVueFactice vue;
    TMinuterieManuelle horloge, simulation, dxtimer, touches;
    TControleurPartie c{vue, horloge, simulation, dxtimer, touches};
};

} // namespace

TEST_F(Adversaires, MancheContreLOrdinateur) {
    c.Difficulte = 2;
    Commencer(1);
    const int32_t pions = JouerManche();
    ASSERT_EQ(Match.FinDeManche, Vrai);
    // Contre une personne qui empile à gauche, l'ordinateur gagne.
    EXPECT_GT(Match.Joueurs[Rouge].Points, 0);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 0);
    // Chaque pion est là où sa fiche le dit, aux couleurs alternées depuis rouge.
    for (int32_t n = 1; n <= pions; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Match.Plateau[Match.Pions[n].Colonne][Match.Pions[n].Ligne], n % 2 ? Rouge : Jaune);
    }
    // L'ordinateur ne touche pas à la mémoire d'un joueur virtuel.
    EXPECT_TRUE(ListePositions.empty());
    EXPECT_EQ(Match.JoueurVirtuelModifie, Faux);
}

TEST_F(Adversaires, MancheContreUnJoueurVirtuelQuiApprend) {
    Personnage.Nom = "Suzanne";
    Personnage.CA = 5;
    Personnage.Caractere = CaractereModele(2);
    Match.Joueurs[Rouge].Nom = "Suzanne";
    Commencer(2);
    const int32_t pions = JouerManche();
    ASSERT_EQ(Match.FinDeManche, Vrai);
    // Une position par pion, la dernière étant la position courante.
    ASSERT_EQ(static_cast<int32_t>(ListePositions.size()), pions);
    EXPECT_EQ(ListePositions.back(), FormeRangee(PositionCourante));
    // Aux vraies couleurs : la machine, rouge, a posé le premier pion.
    EXPECT_EQ(ListePositions[0].back(), '2');
    EXPECT_EQ(ListePositions[0].find_first_not_of('0'), ListePositions[0].size() - 1);
    // Toutes les positions de la manche sont apprises, chacune sous sa propre clé.
    EXPECT_EQ(NombreEtats(), pions);
    EXPECT_EQ(Personnage.NbFormation, 1);
    EXPECT_EQ(Personnage.Caractere.NbPartiesHumains, 1);
    EXPECT_EQ(Match.JoueurVirtuelModifie, Vrai);

    // La manche suivante repart d'une liste vide.
    c.LancerNouvellePartie();
    EXPECT_TRUE(ListePositions.empty());
    EXPECT_EQ(PositionCourante, PositionVide);
}

TEST_F(Adversaires, EchapPendantLaRechercheOuvreLeMenu) {
    c.Difficulte = 3;
    Commencer(1);
    CoupMachine();
    CoupPersonne();
    CoupMachine();
    CoupPersonne();
    ASSERT_TRUE(Match.TourMachine);
    const TTableau avant = Match.Plateau;
    const int32_t trait = Match.Trait;
    // Échap arrive pendant la recherche : l'interface traite l'événement au premier pas.
    int evenements = 0;
    TraiterEvenementEnAttente = [&] {
        if (++evenements == 3) c.DemanderMenu();
    };
    c.DXTimerTimer();
    EXPECT_EQ(vue.MenusOuverts, 1);
    EXPECT_FALSE(simulation.Actif());
    EXPECT_EQ(Match.Plateau, avant);
    EXPECT_EQ(Match.Trait, trait);
    EXPECT_EQ(Match.Reflexion, 0);
}
