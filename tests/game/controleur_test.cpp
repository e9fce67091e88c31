#include <gtest/gtest.h>

#include <vector>

#include "game/controleur.h"
#include "shell/hasard.h"
#include "aides_partie.h"
#include "minuterie_manuelle.h"

namespace {

class Controleur : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(7);
    }

    // Deux personnes à la souris ; jaune à gauche.
    void PartieLocale(int32_t premier) {
        Match.Joueurs[1].Nom = "Anne";
        Match.Joueurs[2].Nom = "Bruno";
        Match.Trait = Jaune;
        c.NouveauJeu(false);
        // Le premier joueur est tiré au hasard ; on l'impose pour des tests déterministes.
        Match.Premier = static_cast<uint8_t>(premier);
        Match.Trait = premier;
        c.Initialiser(false);
        FinirAnnonce();
    }

    void FinirAnnonce() {
        while (horloge.Tag < 0) c.HorlogeTimer();
    }

    // Tics jusqu'à l'atterrissage ; rend leur nombre.
    int Chute() {
        int tics = 0;
        while (horloge.Tag > 0 && horloge.Actif()) {
            c.HorlogeTimer();
            ++tics;
        }
        return tics;
    }

    void Coup(int32_t colonne) {
        c.ChangerColonne(colonne);
        c.Jouer();
        Chute();
    }

    void Coups(const std::string& coups) {
        for (char ch : coups) Coup(ch - '0');
    }

    TVueFactice vue;
    TMinuterieManuelle horloge, simulation, dxtimer, touches;
    TControleurPartie c{vue, horloge, simulation, dxtimer, touches};
};

TEST_F(Controleur, AnnonceDuPremierTour) {
    Match.Trait = Jaune;
    c.NouveauJeu(false);
    c.Initialiser(false);
    ASSERT_EQ(horloge.Tag, -5);
    EXPECT_TRUE(c.Affichage().MessageVisible);
    EXPECT_EQ(c.Affichage().Message, Match.Premier == 1 ? TexteJaunesPrennent : TexteRougesPrennent);
    EXPECT_EQ(horloge.Intervalle(), 500);
    std::vector<bool> visibilites;
    for (int i = 0; i < 5; ++i) {
        c.HorlogeTimer();
        visibilites.push_back(c.Affichage().MessageVisible);
    }
    EXPECT_EQ(visibilites, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(horloge.Tag, 0);
    EXPECT_TRUE(Match.Pions[1].Visible);
    EXPECT_EQ(Match.Pions[1].Colonne, vue.ColonneSous);
}

TEST_F(Controleur, LePremierJoueurEstTireAuHasard) {
    int jaunes = 0;
    for (int i = 0; i < 200; ++i) {
        Match.Trait = Jaune;
        c.NouveauJeu(false);
        jaunes += Match.Trait == Jaune;
    }
    EXPECT_GT(jaunes, 60);
    EXPECT_LT(jaunes, 140);
}

TEST_F(Controleur, ChuteEnTicsEtPositions) {
    PartieLocale(Jaune);
    c.ChangerColonne(3);
    c.Jouer();
    EXPECT_EQ(horloge.Tag, 1);
    EXPECT_EQ(horloge.Intervalle(), 7);
    EXPECT_EQ(dxtimer.Intervalle(), 0);
    ASSERT_EQ(vue.Sons.size(), 1u);
    EXPECT_EQ(vue.Sons[0].substr(0, 9), "+Descente");
    EXPECT_EQ(Chute(), 43); // jusqu'à la ligne 1, atterrissage compris
    EXPECT_EQ(Match.Pions[1].Y, 593);
    EXPECT_EQ(Match.Pions[1].X, 91 * 3 - 61);
    EXPECT_EQ(Match.Plateau[3][1], Jaune);
    EXPECT_EQ(Match.Trait, Rouge);
    EXPECT_EQ(Match.NumeroPion, 2);
    // Les descentes s'arrêtent deux tics avant, "Arret" sonne un tic avant.
    ASSERT_EQ(vue.Sons.size(), 5u);
    EXPECT_EQ(vue.Sons[1], "-Descente1");
    EXPECT_EQ(vue.Sons[4], "+Arret");
    EXPECT_TRUE(Match.PartieModifiee);

    Coups("3333");
    c.ChangerColonne(3);
    c.Jouer();
    EXPECT_EQ(Chute(), 8); // jusqu'à la ligne 6
    EXPECT_EQ(Match.Pions[6].Y, 103);
}

TEST_F(Controleur, ColonnePleineRefuseeAvecUnClic) {
    PartieLocale(Jaune);
    Coups("444444");
    vue.Sons.clear();
    c.ChangerColonne(4);
    c.Jouer();
    EXPECT_EQ(vue.Sons, std::vector<std::string>{"+Clic"});
    EXPECT_EQ(horloge.Tag, 0);
    EXPECT_EQ(Match.Trait, Jaune);
}

TEST_F(Controleur, GainMarquesScoreEtClignotement) {
    PartieLocale(Jaune);
    Coups("1122334");
    EXPECT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 4);
    EXPECT_EQ(c.Affichage().ScoreGauche, "4");
    EXPECT_FALSE(horloge.Actif());
    EXPECT_EQ(dxtimer.Tag, Jaune);
    EXPECT_EQ(dxtimer.Intervalle(), 65);
    EXPECT_EQ(vue.Sons.back(), "+Gagné");
    EXPECT_EQ(Match.Trait, Rouge); // le perdant commencera
    EXPECT_EQ(Match.Pions[7].Tag, 1);
    for (int n : {1, 3, 5}) EXPECT_EQ(Match.Pions[n].Tag, 3);
    for (int n : {2, 4, 6}) EXPECT_EQ(Match.Pions[n].Tag, 0);

    // Le pion gagnant va 1 → 3 → 5 → 3, les autres 3 ↔ 5.
    std::vector<int32_t> gagnant, autre;
    for (int i = 0; i < 3; ++i) {
        c.DXTimerTimer();
        gagnant.push_back(Match.Pions[7].Image);
        autre.push_back(Match.Pions[1].Image);
    }
    EXPECT_EQ(gagnant, (std::vector<int32_t>{3, 5, 3}));
    EXPECT_EQ(autre, (std::vector<int32_t>{5, 3, 5}));
    EXPECT_EQ(Match.Pions[2].Image, Rouge);
}

TEST_F(Controleur, DeuxLignesSeComptentUneFois) {
    // Jaune finit une horizontale 1-2-3-4 et une verticale en 4 par le même pion.
    PartieLocale(Jaune);
    Coups("414141" "727272" "132363" "35" "4");
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 7);
}

TEST_F(Controleur, LigneCourteVoisineNeRapportePasRien) {
    // Jaune gagne à l'horizontale ; ses pions voisins en diagonale (ligne de deux) ne comptent pas.
    PartieLocale(Jaune);
    Coups("11223737" "4");
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 4);
}

TEST_F(Controleur, MancheSuivanteDuPerdantOuDuMemePremier) {
    PartieLocale(Rouge);
    Coups("1212121"); // rouge aligne en colonne 1
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Rouge].Points, 4);
    c.ClicGaucheAilleurs();
    EXPECT_FALSE(Match.FinDeManche);
    EXPECT_EQ(dxtimer.Intervalle(), 50); // le clignotement ne survit pas à la manche
    EXPECT_EQ(Match.CouleurDepart, Jaune);
    EXPECT_EQ(horloge.Tag, 0); // pas d'annonce après la première manche
    EXPECT_TRUE(Match.Pions[1].Visible);
    EXPECT_EQ(Match.Pions[1].Image, Jaune);
    EXPECT_EQ(Match.Pions[2].Image, Rouge);
}

TEST_F(Controleur, PlateauPleinSansGain) {
    PartieLocale(Jaune);
    // Colonnes remplies par paires alternées : aucun alignement de quatre.
    const std::string coups = "121212" "212121" "343434" "434343" "565656" "656565" "777777";
    for (size_t i = 0; i < coups.size(); ++i) {
        ASSERT_FALSE(Match.FinDeManche) << "gain inattendu au coup " << i + 1;
        Coup(coups[i] - '0');
    }
    EXPECT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[1].Points + Match.Joueurs[2].Points, 0);
    EXPECT_EQ(Match.Trait, Jaune);
    EXPECT_EQ(dxtimer.Intervalle(), 50);
    EXPECT_EQ(dxtimer.Tag, 0);
    c.ToucheNouvellePartie();
    EXPECT_EQ(Match.CouleurDepart, Jaune);
}

TEST_F(Controleur, RejouerCoupsSArreteAuPremierCoupImpossible) {
    struct Cas {
        const char* nom;
        std::string coups;
        int32_t poses;
    };
    const Cas cas[] = {
        {"liste vide", "", 0},
        {"liste valide", "4455", 4},
        {"caractère étranger", "44x55", 2},
        {"chiffre hors plateau", "4809", 1},
        {"colonne pleine", "11111111", 6},
        // Une manche pleine ne se reprend pas : le dernier pion reste à jouer.
        {"plateau entier", "121212" "212121" "343434" "434343" "565656" "656565" "777777", 41},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        ReinitialiserPartie();
        PartieLocale(Rouge);
        EXPECT_EQ(c.RejouerCoups(k.coups), k.poses);
        EXPECT_EQ(Match.NumeroPion, k.poses + 1);
        EXPECT_EQ(Match.Trait, k.poses % 2 == 0 ? Rouge : Jaune);
        EXPECT_EQ(ListeCoups(), k.coups.substr(0, static_cast<size_t>(k.poses)));
        EXPECT_EQ(c.Affichage().Message, Match.Trait == Jaune ? TexteRepriseJaunes : TexteRepriseRouges);
    }
    EXPECT_EQ(Match.Plateau[7][6], 0);
    EXPECT_EQ(Match.Plateau[7][7], 0);
}

TEST_F(Controleur, ContreLOrdinateur) {
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreOrdinateur;
    c.Difficulte = 3;
    std::vector<int32_t> profondeurs;
    c.CoupAlphaBeta = [&](int32_t profondeur) {
        EXPECT_EQ(Match.Reflexion, 2);
        profondeurs.push_back(profondeur);
        return 6;
    };
    MancheMachineDAbord(c);
    EXPECT_EQ(c.Affichage().NomGauche, "Vous");
    EXPECT_EQ(c.Affichage().NomDroite, "Moi");
    EXPECT_EQ(c.Affichage().Niveau, "Niveau du jeu :\r\rDifficile");
    EXPECT_EQ(Match.Reflexion, 1);
    FinirAnnonce();
    EXPECT_FALSE(horloge.Actif());

    c.ClicGauchePlateau(); // un clic pendant le tour de la machine ne fait rien
    EXPECT_EQ(horloge.Tag, 0);

    c.DXTimerTimer();
    EXPECT_EQ(profondeurs, std::vector<int32_t>{7});
    EXPECT_TRUE(simulation.Actif());
    int tics = 0;
    while (simulation.Actif()) {
        c.HorlogeSimulationTimer();
        ++tics;
    }
    EXPECT_TRUE(tics == 6 || tics == 7) << tics;
    EXPECT_GT(horloge.Tag, 0);
    Chute();
    EXPECT_EQ(Match.Plateau[6][1], Rouge);
    EXPECT_FALSE(Match.TourMachine);
    EXPECT_EQ(Match.Reflexion, 0);
    EXPECT_TRUE(horloge.Actif());
    EXPECT_EQ(Match.PartieModifiee, Vrai);

    // À la personne de jouer, puis la machine est redemandée.
    Coup(2);
    EXPECT_TRUE(Match.TourMachine);
    EXPECT_EQ(Match.Reflexion, 1);
    EXPECT_FALSE(horloge.Actif());
}

TEST_F(Controleur, EchapPendantLeCalculOuvreLeMenuEnsuite) {
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreOrdinateur;
    c.CoupAlphaBeta = [&](int32_t) {
        c.DemanderMenu(); // Échap traité pendant la recherche
        EXPECT_EQ(vue.MenusOuverts, 0);
        return 4;
    };
    MancheMachineDAbord(c);
    FinirAnnonce();
    c.DXTimerTimer();
    EXPECT_EQ(vue.MenusOuverts, 1);
    EXPECT_FALSE(simulation.Actif());
}

TEST_F(Controleur, JoueurVirtuelApprendEnFinDeManche) {
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreVirtuel;
    Match.Joueurs[Rouge].Nom = "Suzanne";
    std::vector<int32_t> poses, fins;
    int manches = 0;
    c.OnMancheVirtuelle = [&] { ++manches; };
    c.OnPionPoseVirtuel = [&](int32_t colonne) { poses.push_back(colonne); };
    c.OnFinMancheVirtuelle = [&](int32_t gagnant) { fins.push_back(gagnant); };
    c.CoupJoueurVirtuel = [](int32_t& delai) {
        delai = 3;
        return 7;
    };
    Match.Trait = Jaune;
    c.NouveauJeu(false);
    Match.Premier = Jaune;
    Match.Trait = Jaune;
    Match.TourMachine = Faux;
    c.Initialiser(false);
    FinirAnnonce();
    EXPECT_EQ(c.Affichage().NomDroite, "Suzanne");
    EXPECT_TRUE(c.Affichage().VisageVisible);
    for (int i = 0; i < 4 && !Match.FinDeManche; ++i) {
        Coup(1);
        if (Match.FinDeManche) break;
        c.DXTimerTimer();
        int tics = 0;
        while (simulation.Actif()) {
            c.HorlogeSimulationTimer();
            ++tics;
        }
        EXPECT_EQ(tics, 3);
        Chute();
    }
    EXPECT_EQ(manches, 1);
    EXPECT_EQ(poses, (std::vector<int32_t>{1, 7, 1, 7, 1, 7, 1}));
    EXPECT_EQ(fins, std::vector<int32_t>{Jaune});
    EXPECT_TRUE(Match.JoueurVirtuelModifie);
}

TEST_F(Controleur, CoupDistantPendantLAnnonce) {
    Match.Reseau = PosteHote; // le poste local est à gauche, en jaune
    Match.Premier = Rouge;
    Match.Trait = Jaune;
    c.NouveauJeu(false);
    c.Initialiser(false);
    ASSERT_EQ(horloge.Tag, -5);
    c.JouerCoupDistant(5); // l'annonce s'arrête et le coup tombe aussitôt
    EXPECT_FALSE(c.Affichage().MessageVisible);
    EXPECT_GT(horloge.Tag, 0);
    Chute();
    EXPECT_EQ(Match.Plateau[5][1], Rouge);
    EXPECT_TRUE(horloge.Actif()); // au poste local de jouer
}

TEST_F(Controleur, CoupDistantPendantUneChute) {
    Match.Reseau = PosteInvite; // le poste local est à droite, en rouge
    Match.Premier = Rouge;
    std::vector<int32_t> envois;
    c.EnvoyerCoup = [&](int32_t colonne) { envois.push_back(colonne); };
    Match.Trait = Jaune; // couleur de la case gauche : l'adversaire
    c.NouveauJeu(false);
    c.Initialiser(false);
    FinirAnnonce();
    ASSERT_TRUE(horloge.Actif());
    c.ChangerColonne(3);
    c.Jouer();
    EXPECT_EQ(envois, std::vector<int32_t>{3});
    // Reçus pendant la chute : un seul est gardé, le dernier, joué après l'atterrissage.
    c.JouerCoupDistant(5);
    c.JouerCoupDistant(2);
    EXPECT_EQ(Match.CoupDistantEnAttente, 2);
    Chute(); // les deux chutes se suivent : le coup en attente part dès l'atterrissage
    EXPECT_EQ(Match.CoupDistantEnAttente, 0);
    EXPECT_EQ(Match.Plateau[3][1], Rouge);
    EXPECT_EQ(Match.Plateau[2][1], Jaune);
    EXPECT_EQ(envois, std::vector<int32_t>{3}); // le coup de l'adversaire ne lui est pas renvoyé

    c.JouerCoupDistant(0);
    c.JouerCoupDistant(8);
    EXPECT_EQ(horloge.Tag, 0);
    EXPECT_EQ(Match.NumeroPion, 3);
}

// Un "JOUE" hors du tour de l'adversaire (pair hostile, ligne livrée deux fois par le relais)
// ne doit jamais poser un pion de la couleur locale, ni tout de suite ni une fois mis en attente.
TEST_F(Controleur, CoupDistantHorsDeSonTourIgnore) {
    Match.Reseau = PosteHote; // le poste local est à gauche, en jaune
    Match.Premier = Jaune;
    Match.Trait = Jaune;
    c.NouveauJeu(false);
    c.Initialiser(false);
    FinirAnnonce();
    c.JouerCoupDistant(4); // au tour du joueur local
    EXPECT_EQ(horloge.Tag, 0);
    EXPECT_EQ(Match.Plateau[4][1], 0);
    Coup(3);
    ASSERT_EQ(Match.Trait, Rouge);
    c.JouerCoupDistant(5); // le coup de l'adversaire tombe…
    ASSERT_GT(horloge.Tag, 0);
    c.JouerCoupDistant(5); // …et sa copie arrive pendant la chute
    EXPECT_EQ(Match.CoupDistantEnAttente, 5);
    Chute();
    EXPECT_EQ(Match.CoupDistantEnAttente, 0);
    EXPECT_EQ(Match.Plateau[5][1], Rouge);
    EXPECT_EQ(Match.Plateau[5][2], 0); // la copie n'a pas été jouée en jaune
    EXPECT_EQ(Match.Trait, Jaune);
    EXPECT_EQ(Match.NumeroPion, 3);
    EXPECT_EQ(horloge.Tag, 0);
}

TEST_F(Controleur, CoupDistantIgnoreApresLaManche) {
    Match.Reseau = PosteHote;
    Match.Premier = Jaune;
    Match.Trait = Jaune;
    c.NouveauJeu(false);
    c.Initialiser(false);
    FinirAnnonce();
    Match.FinDeManche = Vrai;
    c.JouerCoupDistant(4);
    EXPECT_EQ(horloge.Tag, 0);
    EXPECT_EQ(Match.Plateau[4][1], 0);
}

TEST_F(Controleur, CurseurCacheePourLeClavier) {
    Match.Joueurs[Jaune].Device = DeviceClavier;
    Match.Joueurs[Rouge].Device = DeviceSouris;
    PartieLocale(Rouge);
    vue.ColonneSous = 6;
    Coup(2);
    EXPECT_FALSE(vue.CurseurVisible);
    EXPECT_EQ(Match.Pions[2].Colonne, 4); // premier coup du clavier : colonne 4
    EXPECT_EQ(touches.Tag, 1);
    Coup(5);
    EXPECT_TRUE(vue.CurseurVisible);
    EXPECT_EQ(Match.Pions[3].Colonne, 6); // la souris : colonne sous le pointeur
    Coup(6);
    EXPECT_EQ(Match.Pions[4].Colonne, 5); // le clavier reprend sur son coup précédent
}

TEST_F(Controleur, PartieEnregistreeSansAnnonce) {
    Match.Trait = Rouge;
    c.NouveauJeu(true);
    EXPECT_EQ(horloge.Tag, 0);
    Match.Trait = Jaune;
    Match.CouleurDepart = Rouge;
    c.Initialiser(true);
    c.LancementHorloges(3);
    EXPECT_EQ(Match.NumeroPion, 3);
    EXPECT_TRUE(horloge.Actif());
    EXPECT_TRUE(Match.Pions[3].Visible);
    EXPECT_EQ(Match.Pions[3].Colonne, 4);
}

} // namespace
