// Une partie chargée depuis le menu principal, enregistrée depuis le plateau, puis rechargée :
// les mêmes pions, les mêmes points, le même trait, le même adversaire, dans chaque mode.
#include <gtest/gtest.h>

#include <QFile>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "opponents/personnage.h"
#include "outils_parties.h"
#include "players/listes.h"
#include "savedgames/ouverture_qt.h"
#include "savedgames/parties_qt.h"
#include "shell/programme_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/regles_menu.h"

namespace {

// TEtat gathers what is compared between the first load and the reload. The defaulted operator==
// compares every field, so any difference fails the round trip: board, points, turn, names,
// displayed scores or shown pieces.
struct TEtat {
    TTableau Plateau{};
    int32_t Points1 = 0, Points2 = 0, Trait = 0, NumeroPion = 0, Contre = 0, Mode = 0, TourMachine = 0;
    std::string Nom1, Nom2, NomGauche, NomDroite, ScoreGauche, ScoreDroite;
    // One pair per visible placed piece, taken from the piece's Colonne and Image.
    std::vector<std::pair<int32_t, int32_t>> Pions; // colonne, couleur des pions montrés
    bool operator==(const TEtat&) const = default;
};

// Ce que le joueur voit du match en cours.
TEtat Etat(TFiche& fiche) {
    TEtat e;
    // Match and Pions are read from the global match, while names and scores come from the fiche,
    // so both the game data and what the board displays are checked.
    e.Plateau = Match.Plateau;
    e.Points1 = Match.Joueurs[Jaune].Points;
    e.Points2 = Match.Joueurs[Rouge].Points;
    e.Trait = Match.Trait;
    e.NumeroPion = Match.NumeroPion;
    e.Contre = Match.ContreMachine;
    // Mode and TourMachine are forced to zero when ContreMachine is false, so leftover values in
    // those fields never make two states differ.
    e.Mode = Match.ContreMachine ? Match.ModeSeul : 0;
    e.TourMachine = Match.ContreMachine ? Match.TourMachine : 0;
    e.Nom1 = Match.Joueurs[Jaune].Nom;
    e.Nom2 = Match.Joueurs[Rouge].Nom;
    const TAffichageFiche& a = fiche.Controleur().Affichage();
    e.NomGauche = a.NomGauche;
    e.NomDroite = a.NomDroite;
    e.ScoreGauche = a.ScoreGauche;
    e.ScoreDroite = a.ScoreDroite;
    // Les pions posés ; le suivant attend au-dessus du plateau.
    for (int32_t k = 1; k < Match.NumeroPion && k <= NbPions; ++k)
        if (Match.Pions[k].Visible) e.Pions.emplace_back(Match.Pions[k].Colonne, Match.Pions[k].Image);
    // The loop covers indices 1 to NumeroPion−1, capped at NbPions. With NumeroPion 9, pieces 1 to
    // 8 are recorded and the waiting piece is left out.
    return e;
}

// Navigateur casts the dialog given to a responder to TOuverture and throws if another window
// opened, so an unexpected dialog fails the test instead of being dereferenced as null.
TOuverture& Navigateur(QWidget* w) {
    auto* o = dynamic_cast<TOuverture*>(w);
    if (!o) throw std::runtime_error("le navigateur était attendu");
    return *o;
}

class AllerRetour : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SonCoupe = Vrai;
        EmplacementChoisi = 1;
        TOptionsProgramme options;
        // The hook replaces loading a virtual player: it only counts calls and reports success, so
        // the count shows whether a load asked for one.
        options.ChargerJoueurVirtuel = [this] {
            ++FChargementsVirtuels;
            return true;
        };
        // The program is built from the options, so the counting hook is in place before any menu
        // command runs.
        FProgramme = std::make_unique<TProgramme>(options);
        FMenu = &FProgramme->Menu();
        FFiche = &FProgramme->Fiche();
        // Après la lecture de la liste par le menu : le joueur virtuel des parties.
        JoueursVirtuels = {{"/j/Alex.kvj", "Alex", "", 30000.5}, {"/j/Zoé.kvj", "Zoé", "", DateZoe}};
    }
    // The global virtual-player list and current index are cleared so the next test does not
    // inherit them.
    void TearDown() override {
        FFiche->DesactiverHorloges(true);
        JoueursVirtuels.clear();
        JoueurVirtuelCourant = 0;
    }

    TDossierEssai FDossier;
    std::unique_ptr<TProgramme> FProgramme;
    TMenuGeneral* FMenu = nullptr;
    TFiche* FFiche = nullptr;
    // Each case below expects this to be 0 or 1.
    int FChargementsVirtuels = 0;
};

} // namespace

// For each mode, a game is loaded from the main menu, saved from the board to slot 6, and reloaded
// from slot 6. The two states must be identical.
TEST_F(AllerRetour, ChaqueModeSauveDuPlateauEtRechargeDuMenu) {
    struct Cas {
        const char* nom;
        // texte refers to the shared test-data string for the saved game.
        const std::string& texte;
        int32_t chargementsVirtuels;
    };
    const Cas cas[] = {
        {"deux joueurs", PartieADeux, 0},
        {"contre l'ordinateur", PartieOrdinateur, 0},
        {"contre un joueur virtuel", PartieVirtuel, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // State is reset for each case, and slot 6 is deleted so a copy left by the previous case
        // cannot pass the checks.
        ReinitialiserPartie();
        EmplacementChoisi = 1;
        FChargementsVirtuels = 0;
        EcrireEmplacement(1, c.texte);
        QFile::remove(QString::fromStdString(CheminPartie(6)));
        // The file read directly serves as the reference for board, move list and points.
        const TFichierPartie source = LireFichierPartie(1);
        ASSERT_TRUE(source.FichierCorrect);

        // Responders are added in the order the dialogs are expected to open, and Restantes
        // reports how many were never used.
        TRepondeur repondeur;
        TEtat charge, recharge;
        int appels = 0;
        // This replaces showing the board modally. The first call, from the first load, records
        // the state and opens the game menu, which performs the save. The second call, from the
        // reload, records the state again.
        FMenu->MontrerFicheModale = [&] {
            if (++appels == 1) {
                charge = Etat(*FFiche);
                // Sur le plateau : le menu du jeu, « Enregistrer », l'emplacement 6.
                Match.PartieModifiee = Vrai;
                FFiche->OnMenu();
                EXPECT_FALSE(Match.PartieModifiee);
            } else {
                recharge = Etat(*FFiche);
            }
        };
        // 1. « Chargement d'une partie » sur le menu principal, l'emplacement 1.
        repondeur.Ajouter([](QWidget* w) {
            TOuverture& o = Navigateur(w);
            EXPECT_EQ(o.Tag, ModeOuvertureCharger);
            o.Choisir(1);
            o.done(ResultatOuvertureCharger);
        });
        // The game menu is answered with CmdEnregistrer, which leads to the save browser expected
        // next.
        repondeur.Ajouter([](QWidget* w) { static_cast<QDialog*>(w)->done(CmdEnregistrer); });
        repondeur.Ajouter([](QWidget* w) {
            TOuverture& o = Navigateur(w);
            EXPECT_EQ(o.Tag, ModeOuvertureSauver);
            o.Choisir(6);
            o.ChampNom().setText(QStringLiteral("Copie"));
            o.done(ResultatOuvertureSauver);
        });
        FMenu->Commande(CmdChargement);
        // Only one board display happened, so the save ran inside it.
        ASSERT_EQ(appels, 1);
        EXPECT_EQ(repondeur.Restantes(), 0U);
        EXPECT_EQ(FChargementsVirtuels, c.chargementsVirtuels);
        EXPECT_EQ(charge.Plateau, source.Partie);
        EXPECT_EQ(charge.Pions.size(), source.PartieListe.size());
        EXPECT_EQ(charge.Points1, source.NbPoints[Jaune]);
        EXPECT_EQ(charge.Points2, source.NbPoints[Rouge]);
        // Slot 6 is read back from disk to check the typed name, and that the move list and
        // virtual-player number were written unchanged.
        const TFichierPartie copie = LireFichierPartie(6);
        ASSERT_TRUE(copie.FichierCorrect);
        EXPECT_EQ(copie.NomPartie, "Copie");
        EXPECT_EQ(copie.PartieListe, source.PartieListe);
        EXPECT_EQ(copie.NoJoueurVirtuel, source.NoJoueurVirtuel);

        // 2. Tout est oublié, puis l'emplacement 6 est rechargé depuis le menu ; le navigateur
        // s'ouvre sur le dernier emplacement chargé, pas sur celui de l'enregistrement.
        ReinitialiserPartie();
        // ouvertSur records the slot the browser shows when it opens.
        int32_t ouvertSur = 0;
        repondeur.Ajouter([&](QWidget* w) {
            TOuverture& o = Navigateur(w);
            ouvertSur = o.Emplacement();
            o.Choisir(6);
            o.done(ResultatOuvertureCharger);
        });
        FMenu->Commande(CmdChargement);
        ASSERT_EQ(appels, 2);
        // The expected value is 1, not 6: saving to slot 6 did not change the slot the loader
        // opens on.
        EXPECT_EQ(ouvertSur, 1);
        EXPECT_EQ(EmplacementChoisi, 6);
        // The whole TEtat must match, including the names and scores shown on the board.
        EXPECT_EQ(recharge, charge);
        EXPECT_FALSE(Match.MatchVirtuelEnCours);
        // Clocks are stopped before the next case reuses the same fiche.
        FFiche->DesactiverHorloges(true);
    }
}

// Slot 6 is a non-empty directory, so writing the file fails. The failure must be reported to the
// user and the directory must stay untouched.
TEST_F(AllerRetour, UnEnregistrementRateLeDitEtGardeLAncienEmplacement) {
    EcrireEmplacement(1, PartieADeux);
    // L'emplacement 6 est un dossier qui n'est pas vide : le fichier ne peut pas le remplacer.
    const QString emplacement = QString::fromStdString(CheminPartie(6));
    ASSERT_TRUE(QDir().mkpath(emplacement));
    QFile garde(emplacement + QStringLiteral("/garde"));
    ASSERT_TRUE(garde.open(QIODevice::WriteOnly));
    garde.close();
    TRepondeur repondeur;
    QString message;
    int32_t resultat = 0;
    // Here the board hook calls the menu's OnOuverture directly in save mode and keeps its result
    // for the checks below.
    FMenu->MontrerFicheModale = [&] { resultat = FMenu->OnOuverture(ModeOuvertureSauver); };
    repondeur.Ajouter([](QWidget* w) {
        Navigateur(w).Choisir(1);
        Navigateur(w).done(ResultatOuvertureCharger);
    });
    repondeur.Ajouter([](QWidget* w) {
        TOuverture& o = Navigateur(w);
        o.Choisir(6);
        o.ChampNom().setText(QStringLiteral("Nouvelle"));
        o.done(ResultatOuvertureSauver);
    });
    // The third dialog must be a TInformations, whose title carries the failure message.
    repondeur.Ajouter([&](QWidget* w) {
        auto* informations = dynamic_cast<TInformations*>(w);
        ASSERT_NE(informations, nullptr);
        message = informations->Titre().text();
        informations->done(CmdOK);
    });
    FMenu->Commande(CmdChargement);
    // Although the user confirmed the save, the failure comes back as ResultatOuvertureAnnuler.
    EXPECT_EQ(resultat, ResultatOuvertureAnnuler);
    EXPECT_EQ(message, QStringLiteral("La partie n'a pas pu être enregistrée."));
    // The file inside the directory still exists, so the failed write left slot 6 as it was.
    EXPECT_TRUE(QFile::exists(emplacement + QStringLiteral("/garde")));
    EXPECT_FALSE(Match.PartieModifiee == Faux && resultat == ResultatOuvertureSauver);
}

// The computer game from slot 2 is loaded and marked modified. Choosing Open on the board then
// asks to save it, saves it to slot 7, and loads the two-player game from slot 5 into the same
// board.
TEST_F(AllerRetour, OuvrirDepuisLePlateauRemplaceLeMatch) {
    EcrireEmplacement(2, PartieOrdinateur);
    EcrireEmplacement(5, PartieADeux);
    TRepondeur repondeur;
    TEtat apres;
    FMenu->MontrerFicheModale = [&] {
        // Le plateau est ouvert : « Ouvrir » n'en montre pas un second.
        FFiche->setAttribute(Qt::WA_DontShowOnScreen);
        FFiche->show();
        Match.PartieModifiee = Vrai;
        FFiche->OnMenu();
        // The state is captured after OnMenu returns, once slot 5 has replaced the match.
        apres = Etat(*FFiche);
        FFiche->hide();
    };
    repondeur.Ajouter([](QWidget* w) {
        Navigateur(w).Choisir(2);
        Navigateur(w).done(ResultatOuvertureCharger);
    });
    repondeur.Ajouter([](QWidget* w) { static_cast<QDialog*>(w)->done(CmdOuvrir); });
    // Le match a changé : « Enregistrer la partie ? », « Oui », l'emplacement 7, puis le chargement.
    repondeur.Ajouter([](QWidget* w) {
        ASSERT_NE(dynamic_cast<TInformations*>(w), nullptr);
        static_cast<QDialog*>(w)->done(CmdOui);
    });
    repondeur.Ajouter([](QWidget* w) {
        TOuverture& o = Navigateur(w);
        EXPECT_EQ(o.Tag, ModeOuvertureSauver);
        o.Choisir(7);
        o.ChampNom().setText(QStringLiteral("Avant"));
        o.done(ResultatOuvertureSauver);
    });
    repondeur.Ajouter([](QWidget* w) {
        TOuverture& o = Navigateur(w);
        EXPECT_EQ(o.Tag, ModeOuvertureCharger);
        // The loader opens on slot 2, the last slot loaded, not on slot 7 where the save just
        // went.
        EXPECT_EQ(o.Emplacement(), 2);
        o.Choisir(5);
        o.done(ResultatOuvertureCharger);
    });
    FMenu->Commande(CmdChargement);
    EXPECT_EQ(repondeur.Restantes(), 0U);
    EXPECT_EQ(EmplacementChoisi, 5);
    EXPECT_FALSE(Match.PartieModifiee);
    const TFichierPartie avant = LireFichierPartie(7);
    ASSERT_TRUE(avant.FichierCorrect);
    EXPECT_EQ(avant.NomPartie, "Avant");
    // Slot 7 holds the computer game from slot 2, with difficulty 3 and moves "4433".
    EXPECT_EQ(avant.Difficulte, 3);
    EXPECT_EQ(avant.PartieListe, "4433");
    // The captured state is that of slot 5: no machine opponent, Anne and Bruno, 3 points for
    // Jaune, 8 shown pieces, Rouge to play.
    EXPECT_EQ(apres.Contre, Faux);
    EXPECT_EQ(apres.Nom1, "Anne");
    EXPECT_EQ(apres.Nom2, "Bruno");
    EXPECT_EQ(apres.Points1, 3);
    EXPECT_EQ(apres.Pions.size(), 8U);
    EXPECT_EQ(apres.Trait, Rouge);
}
