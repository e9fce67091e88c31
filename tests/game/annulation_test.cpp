#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/controleur.h"
#include "savedgames/fichier_partie.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "aides_partie.h"
#include "minuterie_manuelle.h"

namespace {

enum class TMode { DeuxPersonnes, Ordinateur, Virtuel, Reseau };

class Annulation : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(11);
        c.CoupAlphaBeta = [this](int32_t) { return ReponseMachine(); };
        c.CoupJoueurVirtuel = [this](int32_t& delai) {
            delai = 1;
            return ReponseMachine();
        };
    }

    // La personne (ou le premier joueur) est jaune, à gauche ; premier : la couleur qui commence.
    void Commencer(TMode mode, int32_t premier = Jaune) {
        Match.Joueurs[Jaune].Nom = "Anne";
        Match.Joueurs[Rouge].Nom = mode == TMode::Virtuel ? "Suzanne" : "Bruno";
        Match.ContreMachine = (mode == TMode::Ordinateur || mode == TMode::Virtuel) ? Vrai : Faux;
        Match.ModeSeul = mode == TMode::Virtuel ? SeulContreVirtuel : SeulContreOrdinateur;
        Match.Reseau = mode == TMode::Reseau ? PosteHote : HorsReseau;
        Match.Trait = Jaune;
        c.NouveauJeu(false);
        Match.Premier = static_cast<uint8_t>(premier);
        Match.Trait = premier;
        if (Match.ContreMachine) Match.TourMachine = premier == Rouge ? Vrai : Faux;
        c.Initialiser(false);
        while (horloge.Tag < 0) c.HorlogeTimer();
    }

    int32_t ReponseMachine() {
        if (Reponses.empty()) return PremiereColonneLibre(Match.Plateau);
        const int32_t colonne = Reponses.front() - '0';
        Reponses.erase(Reponses.begin());
        return colonne;
    }

    void Chute() {
        while (horloge.Tag > 0 && horloge.Actif()) c.HorlogeTimer();
    }

    // Un pion par chiffre : celui de qui a la main ; la machine joue ses réponses par son propre chemin.
    void Jouer(const std::string& coups) {
        for (char ch : coups) {
            if (Match.ContreMachine && Match.TourMachine) {
                Reponses = std::string(1, ch);
                c.DXTimerTimer();
                while (simulation.Actif()) c.HorlogeSimulationTimer();
            } else {
                c.ChangerColonne(ch - '0');
                c.Jouer();
            }
            Chute();
        }
    }

    TVueFactice vue;
    TMinuterieManuelle horloge, simulation, dxtimer, touches;
    TControleurPartie c{vue, horloge, simulation, dxtimer, touches};
    std::string Reponses;
};

// Chaque cas : ce qui est joué, ce que la reprise permet, ce qui reste et qui a la main.
TEST_F(Annulation, ReglesSelonLeModeEtLaManche) {
    struct TCas {
        const char* Nom;
        TMode Mode;
        int32_t Premier;
        const char* Coups;
        TAnnulationCoup Etat;
        std::string Reste; // la liste de coups après la reprise
        int32_t Trait;
    };
    const TCas cas[] = {
        {"deux personnes : le dernier pion", TMode::DeuxPersonnes, Jaune, "4455", TAnnulationCoup::Possible, "445",
         Rouge},
        {"deux personnes : un seul pion", TMode::DeuxPersonnes, Rouge, "3", TAnnulationCoup::Possible, "", Rouge},
        {"ordinateur : sa réponse et le coup", TMode::Ordinateur, Jaune, "4455", TAnnulationCoup::Possible, "44",
         Jaune},
        {"ordinateur qui commence : sa réponse et le coup", TMode::Ordinateur, Rouge, "343",
         TAnnulationCoup::Possible, "3", Jaune},
        {"ordinateur : son seul premier pion", TMode::Ordinateur, Rouge, "3", TAnnulationCoup::AucunCoup, "3",
         Jaune},
        {"virtuel : sa réponse et le coup", TMode::Virtuel, Jaune, "1727", TAnnulationCoup::Possible, "17", Jaune},
        {"début de manche", TMode::DeuxPersonnes, Jaune, "", TAnnulationCoup::AucunCoup, "", Jaune},
        {"réseau", TMode::Reseau, Jaune, "4", TAnnulationCoup::EnReseau, "4", Rouge},
    };
    for (const TCas& k : cas) {
        SCOPED_TRACE(k.Nom);
        SetUp();
        Commencer(k.Mode, k.Premier);
        Jouer(k.Coups);
        ASSERT_EQ(ListeCoups(), k.Coups);
        EXPECT_EQ(c.EtatAnnulation(), k.Etat);
        EXPECT_EQ(c.AnnulerCoup(), k.Etat == TAnnulationCoup::Possible);
        EXPECT_EQ(ListeCoups(), k.Reste);
        EXPECT_EQ(Match.Trait, k.Trait);
        EXPECT_EQ(Match.NumeroPion, static_cast<int32_t>(k.Reste.size()) + 1);
        // Le plateau est exactement celui de la liste qui reste.
        TTableau attendu{};
        RejouerListe(k.Reste, k.Premier, attendu);
        EXPECT_EQ(Match.Plateau, attendu);
        if (k.Etat != TAnnulationCoup::Possible || k.Mode == TMode::Reseau) continue;
        // La personne qui a la main rejoue tout de suite ; la machine n'a rien en attente.
        EXPECT_TRUE(horloge.Actif());
        EXPECT_EQ(horloge.Tag, 0);
        EXPECT_FALSE(simulation.Actif());
        EXPECT_FALSE(Match.TourMachine);
        EXPECT_EQ(Match.Reflexion, 0);
        EXPECT_TRUE(Match.Pions[Match.NumeroPion].Visible);
        EXPECT_EQ(Match.PartieModifiee, Vrai);
        for (int32_t n = Match.NumeroPion; n <= NbPions; ++n)
            EXPECT_EQ(Match.Pions[n].Ligne, 0) << n;
    }
}

TEST_F(Annulation, RefuseePendantLaChuteEtLeCalcul) {
    Commencer(TMode::Ordinateur);
    Jouer("4");
    // La machine calcule : rien ne se reprend sous la recherche.
    TAnnulationCoup pendantCalcul = TAnnulationCoup::Possible;
    c.CoupAlphaBeta = [&](int32_t) {
        pendantCalcul = c.EtatAnnulation();
        EXPECT_FALSE(c.AnnulerCoup());
        return ReponseMachine();
    };
    c.DXTimerTimer();
    EXPECT_EQ(pendantCalcul, TAnnulationCoup::PendantCalcul);
    // Le coup choisi attend son délai : la reprise l'oublie et rend la main à la personne.
    ASSERT_TRUE(simulation.Actif());
    EXPECT_TRUE(c.AnnulerCoup());
    EXPECT_FALSE(simulation.Actif());
    EXPECT_EQ(ListeCoups(), "");
    EXPECT_EQ(Match.Trait, Jaune);
    EXPECT_FALSE(Match.TourMachine);

    // Un pion qui tombe ne se reprend qu'une fois posé.
    Jouer("2");
    Jouer("5");
    c.ChangerColonne(3);
    c.Jouer();
    c.HorlogeTimer();
    ASSERT_GT(horloge.Tag, 0);
    EXPECT_EQ(c.EtatAnnulation(), TAnnulationCoup::PendantChute);
    EXPECT_FALSE(c.AnnulerCoup());
    Chute();
    EXPECT_EQ(ListeCoups(), "253");
}

TEST_F(Annulation, LaFinDeMancheDefaiteRendLesPoints) {
    Commencer(TMode::DeuxPersonnes);
    Match.Joueurs[Jaune].Points = 3;
    Match.Joueurs[Rouge].Points = 5;
    int finsAnnulees = 0;
    c.OnFinMancheAnnulee = [&] { ++finsAnnulees; };
    Jouer("1212121");
    ASSERT_TRUE(Match.FinDeManche);
    ASSERT_EQ(Match.Joueurs[Jaune].Points, 7);
    ASSERT_NE(dxtimer.Tag, 0);

    EXPECT_TRUE(c.AnnulerCoup());
    EXPECT_EQ(finsAnnulees, 1);
    EXPECT_FALSE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 3);
    EXPECT_EQ(Match.Joueurs[Rouge].Points, 5);
    EXPECT_EQ(c.Affichage().ScoreGauche, "3");
    EXPECT_EQ(dxtimer.Tag, 0); // plus de clignotement
    EXPECT_EQ(ListeCoups(), "121212");
    EXPECT_EQ(Match.Trait, Jaune);
    for (int32_t n = 1; n < Match.NumeroPion; ++n) {
        EXPECT_EQ(Match.Pions[n].Tag, 0) << n;
        EXPECT_EQ(Match.Pions[n].Image, n % 2 == 1 ? Jaune : Rouge) << n;
    }
    EXPECT_NE(std::find(vue.Sons.begin(), vue.Sons.end(), "-" + SonGagne), vue.Sons.end());

    // Joué autrement, la manche continue ; gagnée de nouveau, elle compte une seule fois.
    Jouer("3");
    EXPECT_FALSE(Match.FinDeManche);
    Jouer("31");
    EXPECT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 7);

    // Une manche suivante ne remonte jamais dans la précédente.
    c.LancerNouvellePartie();
    while (horloge.Tag < 0) c.HorlogeTimer();
    EXPECT_EQ(c.EtatAnnulation(), TAnnulationCoup::AucunCoup);
    EXPECT_FALSE(c.AnnulerCoup());
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 7);
}

TEST_F(Annulation, LaManchePriseEnArriereNApprendRienAuJoueurVirtuel) {
    std::vector<int32_t> poses, fins;
    int manches = 0;
    c.OnMancheVirtuelle = [&] {
        ++manches;
        poses.clear();
    };
    // Les positions se lisent au haut de la colonne, comme le fait le joueur virtuel.
    std::vector<int32_t> lignes;
    c.OnPionPoseVirtuel = [&](int32_t colonne) {
        poses.push_back(colonne);
        lignes.push_back(HauteurColonne(colonne, Match.Plateau) - 1);
    };
    c.OnFinMancheVirtuelle = [&](int32_t gagnant) { fins.push_back(gagnant); };
    Commencer(TMode::Virtuel);
    Jouer("1111");
    lignes.clear();
    ASSERT_TRUE(c.AnnulerCoup());
    // Ses positions sont refaites pion par pion, chacun à sa ligne.
    EXPECT_EQ(manches, 2);
    EXPECT_EQ(poses, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(lignes, (std::vector<int32_t>{1, 2}));
    // Dit une fois, avec son nom ; le pion suivant efface l'avis.
    EXPECT_TRUE(c.Affichage().MessageVisible);
    EXPECT_EQ(c.Affichage().Message, TexteMancheSansLecon + "Suzanne. ");
    Jouer("1");
    EXPECT_FALSE(c.Affichage().MessageVisible);
    Jouer("7");
    ASSERT_TRUE(c.AnnulerCoup());
    EXPECT_FALSE(c.Affichage().MessageVisible);

    // La manche finie ne l'instruit pas, ne compte pas pour lui, et se reprend encore.
    Jouer("27374");
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_TRUE(fins.empty());
    EXPECT_EQ(Match.JoueurVirtuelModifie, Faux);
    EXPECT_EQ(c.EtatAnnulation(), TAnnulationCoup::Possible);

    // La manche suivante lui apprend de nouveau ; finie, elle ne se reprend plus.
    c.LancerNouvellePartie();
    while (horloge.Tag < 0) c.HorlogeTimer();
    EXPECT_EQ(Match.MancheSansApprentissage, Faux);
    Jouer("7272727");
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_EQ(fins.size(), 1u);
    EXPECT_EQ(c.EtatAnnulation(), TAnnulationCoup::MancheApprise);
    EXPECT_FALSE(c.AnnulerCoup());
}

TEST_F(Annulation, LeClavierReprendAuDessusDuPionRepris) {
    Commencer(TMode::DeuxPersonnes);
    Match.Joueurs[Jaune].Device = DeviceClavier;
    Match.Joueurs[Rouge].Device = DeviceClavier;
    vue.ColonneSous = 1;
    Jouer("26");
    ASSERT_TRUE(c.AnnulerCoup());
    EXPECT_EQ(Match.Pions[Match.NumeroPion].Colonne, 6);
    EXPECT_FALSE(vue.CurseurVisible);
}

class AnnulationEnregistree : public Annulation {
protected:
    void SetUp() override {
        Annulation::SetUp();
        std::string modele = (std::filesystem::temp_directory_path() / "alvane-annulation-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        FDossier = modele + "/";
        DefinirDossierProgramme(FDossier);
        std::filesystem::create_directories(CheminParties());
    }
    void TearDown() override { std::filesystem::remove_all(FDossier); }
    std::string FDossier;
};

class TFenetresPartie : public IFenetresPartie {
public:
    bool FicheVisible() const override { return true; }
    void MontrerFiche() override {}
    void FermerFiche() override {}
    void RafraichirFiche() override {}
    bool ChargerJoueurVirtuel() override { return true; }
    void DefinirReprise(const TFichierPartie&) override {}
};

TEST_F(AnnulationEnregistree, UnePartieEnregistreeApresUneRepriseSeRelitPareille) {
    Commencer(TMode::Ordinateur);
    c.Difficulte = 3;
    Match.Joueurs[Jaune].Points = 4;
    Jouer("4433");
    ASSERT_TRUE(c.AnnulerCoup());
    ASSERT_TRUE(EnregistrerPartie(2, "Reprise", c));
    const TTableau plateau = Match.Plateau;

    const TFichierPartie f = LireFichierPartie(2);
    ASSERT_TRUE(f.FichierCorrect);
    EXPECT_EQ(f.PartieListe, "44");
    EXPECT_EQ(f.NbPoints[Jaune], 4);

    ReinitialiserPartie();
    TFenetresPartie fenetres;
    ASSERT_TRUE(ChargerPartie(2, f, c, fenetres));
    EXPECT_EQ(Match.Plateau, plateau);
    EXPECT_EQ(ListeCoups(), "44");
    EXPECT_EQ(Match.Trait, Jaune);
    EXPECT_EQ(Match.NumeroPion, 3);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 4);
    EXPECT_FALSE(Match.TourMachine);
    // La partie rechargée se reprend jusqu'à son début, pas au-delà.
    EXPECT_TRUE(c.AnnulerCoup());
    EXPECT_EQ(ListeCoups(), "");
    EXPECT_EQ(c.EtatAnnulation(), TAnnulationCoup::AucunCoup);
}

} // namespace
