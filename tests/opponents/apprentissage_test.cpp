#include <gtest/gtest.h>

#include <vector>

#include "opponents/alphabeta.h"
#include "opponents/apprentissage.h"
#include "positions.h"
#include "shell/hasard.h"

namespace {

// Positions successives d'une liste de coups, aux vraies couleurs, forme rangée.
std::vector<std::string> PositionsDe(const std::string& coups) {
    ReinitialiserPartie();
    PositionCourante = PositionVide;
    std::vector<std::string> positions;
    for (const TPionPose& pose : RejouerListe(coups, Jaune, Match.Plateau).Poses) {
        AjouterPosition(pose.Colonne, pose.Ligne, pose.Couleur);
        positions.push_back(FormeRangee(PositionCourante));
    }
    return positions;
}

// Valeur rangée d'une position vue de son joueur.
int32_t Valeur(std::string position, int32_t joueur) {
    position.resize(42, '0');
    if (joueur == Jaune)
        for (char& ch : position)
            ch = ch == '1' ? '2' : ch == '2' ? '1' : ch;
    return LireEtat(CleEtat(position));
}

class Apprentissage : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        ViderMemoire();
        Personnage = TPersonnage{};
        Personnage.CE = 5;
        Personnage.CA = 5;
        ReinitialiserExterieur();
    }
    void TearDown() override {
        ViderMemoire();
        ReinitialiserExterieur();
    }
};

} // namespace

TEST_F(Apprentissage, PartieGagneeAuSeptiemePion) {
    // Jaune gagne à la verticale en colonne 1 ; de la fin : 1000, 250, 625, 438 (437,5
    // arrondi au pair), 531, 484 (484,5 au pair), 508.
    const auto positions = PositionsDe("1212121");
    ASSERT_EQ(positions.size(), 7u);
    // Une valeur déjà rangée pour la position gagnante n'y change rien.
    std::string gagnante = positions.back();
    for (char& ch : gagnante)
        ch = ch == '1' ? '2' : ch == '2' ? '1' : ch;
    EcrireEtat(CleEtat(gagnante), 3);
    std::vector<int32_t> ecrites;
    Apprendre(positions, Jaune, 5, &ecrites);
    EXPECT_EQ(ecrites, (std::vector<int32_t>{1000, 250, 625, 438, 531, 484, 508}));
    const int32_t attendues[7] = {508, 484, 531, 438, 625, 250, 1000};
    for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(Valeur(positions[k], k % 2 == 0 ? Jaune : Rouge), attendues[k]) << k;

    // Une seconde fois : la dernière reste à 1000, les autres se rapprochent de leur cible.
    ecrites.clear();
    Apprendre(positions, Jaune, 5, &ecrites);
    EXPECT_EQ(ecrites[0], 1000);
    EXPECT_EQ(ecrites[1], 125); // 250 + 0,5 × (0 − 250)
    EXPECT_EQ(ecrites[2], 750); // 625 + 0,5 × (875 − 625)
    EXPECT_EQ(NombreEtats(), 7);
}

TEST_F(Apprentissage, TauxExtremesEtPremierPas) {
    const auto positions = PositionsDe("44");
    struct TCas {
        int32_t Ca, Gagnant;
        std::vector<int32_t> Attendues;
    };
    const TCas cas[] = {
        {10, Rouge, {1000, 0}},  // la valeur prend la cible
        {0, Rouge, {1000, 500}}, // rien n'est appris, sauf le coup gagnant
        {5, 0, {500, 500}},      // nulle sur des positions neuves
        {10, 0, {500, 500}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::to_string(c.Ca) + " " + std::to_string(c.Gagnant));
        ViderMemoire();
        std::vector<int32_t> ecrites;
        Apprendre(positions, c.Gagnant, c.Ca, &ecrites);
        EXPECT_EQ(ecrites, c.Attendues);
    }
    // Liste vide, ou nulle dont aucun pion ne se trouve : rien.
    ViderMemoire();
    Apprendre({}, Jaune, 5);
    Apprendre({"", ""}, 0, 5);
    EXPECT_EQ(NombreEtats(), 0);
}

TEST_F(Apprentissage, NulleTireVersLeMilieu) {
    // Une partie nulle de 42 pions : sa dernière position (du joueur du dernier pion) va
    // à mi-chemin de 500.
    std::string coups;
    for (uint64_t graine = 1; coups.empty(); ++graine) {
        const auto p = PositionsAuHasard(graine, 1, 42, 42);
        if (!p.empty()) coups = p[0];
    }
    const auto positions = PositionsDe(coups);
    ASSERT_EQ(positions.size(), 42u);
    EcrireEtat(CleEtat(positions.back()), 900); // rouge a posé le 42e pion : vue telle quelle
    std::vector<int32_t> ecrites;
    Apprendre(positions, 0, 5, &ecrites);
    ASSERT_EQ(ecrites.size(), 42u);
    EXPECT_EQ(ecrites[0], 700);
    EXPECT_EQ(ecrites[1], 400); // cible 1000 − 700 = 300 : 500 + 0,5 × (300 − 500)
}

TEST_F(Apprentissage, PartiesMiroirMemesCles) {
    Apprendre(PositionsDe("1212121"), Jaune, 5);
    EXPECT_EQ(NombreEtats(), 7);
    std::vector<int32_t> ecrites;
    Apprendre(PositionsDe("7676767"), Jaune, 5, &ecrites);
    EXPECT_EQ(NombreEtats(), 7);
    EXPECT_EQ(ecrites[1], 125);
}

TEST_F(Apprentissage, AssimilerRendCompteEtApprend) {
    std::vector<std::string> textes;
    Progression = [&](int32_t fait, int32_t total, const std::string& texte) {
        EXPECT_EQ(fait, static_cast<int32_t>(textes.size()) + 1);
        EXPECT_EQ(total, 5);
        textes.push_back(texte);
    };
    int evenements = 0;
    TraiterEvenementEnAttente = [&] { ++evenements; };
    SemerHasard(17);
    EXPECT_TRUE(Assimiler(5, 0));
    ASSERT_EQ(textes.size(), 5u);
    EXPECT_EQ(textes[0], "Partie n° 1 sur 5");
    EXPECT_EQ(textes[4], "Partie n° 5 sur 5");
    EXPECT_EQ(evenements, 5);
    EXPECT_GT(NombreEtats(), 20);
    // Le plateau de la dernière partie est resté : une partie finie.
    EXPECT_GE(Match.NumeroPion, 7);
}

TEST_F(Apprentissage, AssimilerEstReproductibleEtIgnoreLesDrapeauxDeLaPartie) {
    SemerHasard(5);
    ASSERT_TRUE(Assimiler(30, 10));
    const TPersonnage premier = Personnage;
    const int32_t nombre = NombreEtats();

    ViderMemoire();
    Match.FinDeManche = Vrai; // laissés levés par une partie fermée
    Match.DemandeMenu = Vrai;
    SemerHasard(5);
    ASSERT_TRUE(Assimiler(30, 10));
    EXPECT_EQ(NombreEtats(), nombre);
    EXPECT_EQ(Personnage.Hash, premier.Hash);
}

TEST_F(Apprentissage, RenforcementContreLOrdinateur) {
    SemerHasard(9);
    uint64_t debut = NoeudsAlphaBeta;
    Assimiler(6, 0);
    EXPECT_EQ(NoeudsAlphaBeta, debut);
    debut = NoeudsAlphaBeta;
    Assimiler(6, 2);
    EXPECT_GT(NoeudsAlphaBeta, debut);

    struct TCas {
        int32_t Parties, Initiale, RenforcementInitial, Attendu;
    };
    const TCas cas[] = {
        {100, 3000, 1000, 33},  {1000, 3000, 1000, 333},
        {500, 2000, 1000, 250}, {100, 0, 0, 0},
        {100, 0, 5, 500},                     // sans formation initiale : que du renforcement
        {1, 2, 1, 0},           {3, 2, 1, 2}, // moitiés au pair
    };
    for (const TCas& c : cas)
        EXPECT_EQ(RenforcementEntrainement(c.Parties, c.Initiale, c.RenforcementInitial), c.Attendu)
            << c.Parties << " " << c.Initiale << " " << c.RenforcementInitial;
}

TEST_F(Apprentissage, AnnulationApresLaPremierePartie) {
    Progression = [](int32_t fait, int32_t, const std::string&) {
        if (fait == 1) Annulation = Vrai;
    };
    int parties = 0;
    TraiterEvenementEnAttente = [&] { ++parties; };
    SemerHasard(3);
    EXPECT_FALSE(Assimiler(100, 30));
    EXPECT_EQ(parties, 1);
    // Seule la première partie a été apprise.
    EXPECT_GT(NombreEtats(), 0);
    EXPECT_LE(NombreEtats(), 42);
    // Assimiler efface l'annulation en commençant.
    Progression = nullptr;
    EXPECT_TRUE(Assimiler(2, 0));
}

TEST_F(Apprentissage, FormerNouveauJoueur) {
    SemerHasard(2004);
    TCaractere c = CaractereModele(1);
    c.Fantaisie = 14;
    ASSERT_TRUE(FormerNouveauJoueur("Anne", 38297.5, 5, 5, 50, 10, c));
    EXPECT_EQ(Personnage.Nom, "Anne");
    EXPECT_EQ(Personnage.NbFormation, 50);
    EXPECT_EQ(Personnage.NbRenforcement, 10);
    EXPECT_EQ(Personnage.NbFormationInitiale, 50);
    EXPECT_EQ(Personnage.NbRenforcementInitial, 10);
    EXPECT_EQ(Personnage.Caractere.Fantaisie, 10);
    EXPECT_GT(NombreEtats(), 100);
    EXPECT_EQ(NiveauActuel(Personnage.Caractere, Personnage.NbFormation, Personnage.NbFormationInitiale),
              Personnage.Caractere.NiveauDepart);
}
