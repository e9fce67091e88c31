// Les fenêtres des joueurs virtuels, sans écran : création, gestion, choix du visage.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "game/partie.h"
#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "kit/evenements.h"
#include "players/gestion.h"
#include "players/listes.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "windows/choix_visage_qt.h"
#include "windows/former_qt.h"
#include "windows/gerer_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/visage_qt.h"

namespace fs = std::filesystem;

namespace {

// Fixture for each test: a fresh temporary program folder with an empty players folder, emptied
// memory, the random seed fixed at 7, and every message box answered automatically. Questions
// records the text of each box in the order shown. Reponses supplies the answers front first.
// TearDown undoes every hook set here, so one test's answers never reach another.
class FenetresJoueurs : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        // The program folder is redirected before CheminJoueurs is called, so the players folder
        // created on the next line lies inside the temporary directory and disappears with it.
        DefinirDossierProgramme(dossier.path().toStdString());
        fs::create_directories(CheminJoueurs());
        ViderMemoire();
        Annulation = Faux;
        // A fixed seed makes the games played during creation and training repeat identically from
        // run to run.
        SemerHasard(7);
        TraiterEvenementEnAttente = TraiterEvenementsLimite;
        // The box is never shown. Its label named "Texte" is recorded, or an empty string if there
        // is none, and the next queued answer is returned. Once the queue is empty every further
        // question gets ResultatAnnuler, so a test that queues nothing cancels every question.
        OnBoiteMessage = [this](QDialog& boite) {
            const auto* texte = boite.findChild<QLabel*>(QStringLiteral("Texte"));
            Questions.push_back(texte ? texte->text().toStdString() : std::string());
            if (Reponses.empty()) return ResultatAnnuler;
            const int32_t r = Reponses.front();
            Reponses.pop_front();
            return r;
        };
    }
    // Progression is cleared here too, although SetUp never sets it, because windows under test
    // may install it.
    void TearDown() override {
        OnBoiteMessage = nullptr;
        TraiterEvenementEnAttente = nullptr;
        Progression = nullptr;
        Annulation = Faux;
        ViderMemoire();
    }

    // Un joueur comme après sa création, sans la jouer : ses compteurs et trois positions.
    std::string Fabriquer(const std::string& nom, double id, int32_t formation = 300,
                          int32_t renforcement = 100) {
        // Builds a player as creation would leave it, without playing any game: model character 1,
        // three stored positions each set to 600, and the default face composed without a
        // portrait. The player, states and BMP face files are packed into the archive at
        // CheminArchiveJoueur(nom), then the loose files are deleted and memory is emptied.
        // Example: Fabriquer("Anne", 40000) gives the 300 formation games and the 3 positions that
        // GestionFlechesQuiTournent expects to see.
        InitialiserPersonnage(nom, id, 5, 5, formation, renforcement, CaractereModele(1));
        for (const char* p : {"4", "44", "443"})
            EcrireEtat(CleEtat(p), 600);
        const std::string source = dossier.path().toStdString() + "/source/";
        fs::create_directories(source);
        // The three files are first written to a scratch "source" folder, because the archive is
        // built from file paths and not from memory.
        EXPECT_TRUE(EnregistrerPersonnage(source + NomFichierJoueur, source + NomFichierEtats));
        EXPECT_TRUE(ComposerVisage(nullptr).save(QString::fromStdString(source + NomFichierVisage), "BMP"));
        TBackupFile archive;
        const std::string kvj = CheminArchiveJoueur(nom);
        EXPECT_TRUE(archive.Backup(
            {source + NomFichierJoueur, source + NomFichierEtats, source + NomFichierVisage}, kvj));
        fs::remove_all(source);
        // Memory is emptied so the windows under test have to read the player back from its
        // archive.
        ViderMemoire();
        return kvj;
    }
    // A missing or unreadable archive yields a default fiche instead of failing. Tests can then
    // compare its fields directly, for example an empty Nom.
    TFicheJoueur Fiche(const std::string& kvj) {
        TBackupFile archive;
        return LireJoueurAffiche(archive, kvj).value_or(TFicheJoueur{});
    }

    QTemporaryDir dossier;
    std::deque<int32_t> Reponses;
    std::vector<std::string> Questions;
};

std::string Texte(const QLabel& l) {
    return l.text().toStdString();
}

// La frappe d'un texte, caractère par caractère, accents compris.
void Taper(QWidget* champ, const QString& texte) {
    for (const QChar c : texte) {
        // Key code 0 with the character as the event text delivers accented letters such as é
        // without any keyboard layout. Press and release are both sent synchronously, so the field
        // has changed when Taper returns.
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(champ, &appui);
        QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(champ, &relache);
    }
}
// Source literals such as "zoé" are UTF-8 bytes and must be decoded as UTF-8 before typing.
void Taper(QWidget* champ, const char* texte) {
    Taper(champ, QString::fromUtf8(texte));
}

} // namespace

// ---- Création ----

TEST_F(FenetresJoueurs, CreationModelesEtPersonnalise) {
    // The window opens on model "Distrait" with a level of 6, among six models.
    TFormer f;
    f.show();
    TBlocCaractere& b = f.Bloc();
    EXPECT_EQ(f.Modele().currentText().toStdString(), "Distrait");
    EXPECT_EQ(b.CurseurNiveau->value(), 6);
    EXPECT_EQ(f.Modele().count(), 6);
    f.Modele().setCurrentIndex(4); // « Expert »
    EXPECT_EQ(b.CurseurNiveau->value(), 10);
    EXPECT_EQ(b.CurseurConcentration->value(), 10);
    EXPECT_EQ(b.CurseurStyle->value(), 0);
    EXPECT_EQ(b.CurseurFantaisie->value(), 1);
    EXPECT_EQ(Texte(*b.LibNiveau), "Niveau maximal : 10 / 10 (départ : 7)");
    EXPECT_EQ(f.Modele().currentIndex(), 4);
    // Moving any slider by hand switches the model to "Personnalisé". Choosing "Personnalisé"
    // afterwards leaves every slider where it was.
    b.CurseurStyle->setValue(-2);
    EXPECT_EQ(f.Modele().currentText().toStdString(), "Personnalisé");
    EXPECT_EQ(Texte(*b.LibStyle), "Style : plutôt prudent");
    f.Modele().setCurrentIndex(5); // « Personnalisé » ne change rien
    EXPECT_EQ(b.CurseurNiveau->value(), 10);
    EXPECT_EQ(b.CurseurStyle->value(), -2);

    // Le renforcement suit les parties.
    EXPECT_EQ(f.PartiesCreation(), 3000);
    EXPECT_EQ(f.PartiesRenforcement(), 1000);
    // Reinforcement is capped at half the games: 1000 games allow at most 500.
    f.DefinirPartiesCreation(1000);
    EXPECT_EQ(f.PartiesRenforcement(), 500);
    EXPECT_EQ(Texte(f.LibRenforcement()), "Nb parties de renforcement = 500");
    EXPECT_EQ(Texte(f.LibNbParties()), "Nb total de parties à jouer = 1000");
    // With 30000 games the cap is the slider's own maximum of 1000, so a request for 5000 becomes
    // 1000.
    f.DefinirPartiesCreation(30000);
    f.DefinirPartiesRenforcement(5000);
    EXPECT_EQ(f.PartiesRenforcement(), 1000);
}

// Le sexe ne touche pas au modèle ; rouverte, la fenêtre repart du modèle et des parties par défaut.
TEST_F(FenetresJoueurs, CreationRouverteAvecSesReglagesDeDepart) {
    TFormer f;
    f.show();
    TBlocCaractere& b = f.Bloc();
    const int niveau = b.CurseurNiveau->value();
    b.Femme->click();
    ASSERT_TRUE(b.Femme->isChecked());
    EXPECT_EQ(f.Modele().currentText().toStdString(), "Distrait");
    b.Homme->click();
    EXPECT_EQ(f.Modele().currentText().toStdString(), "Distrait");
    b.Femme->click();
    f.DefinirPartiesCreation(1000);
    ASSERT_EQ(f.PartiesRenforcement(), 500);
    // Rejecting only hides the dialog. Showing it again resets the sex to man, the model to
    // "Distrait" and the counts to 3000 and 1000, discarding the changes made above.
    f.reject();
    f.show();
    EXPECT_TRUE(b.Homme->isChecked());
    EXPECT_EQ(f.Modele().currentText().toStdString(), "Distrait");
    EXPECT_EQ(b.CurseurNiveau->value(), niveau);
    EXPECT_EQ(f.PartiesCreation(), 3000);
    EXPECT_EQ(f.PartiesRenforcement(), 1000);
    EXPECT_EQ(Texte(f.LibRenforcement()), "Nb parties de renforcement = 1000");
}

// Les curseurs de parties : 500 à 30 000 et 0 à 1 000, une partie par flèche, un saut par page.
TEST_F(FenetresJoueurs, CurseursDePartiesAuClavier) {
    TFormer f;
    f.show();
    QSlider& parties = f.NbParties();
    QSlider& renfort = f.NbRenforcement();
    EXPECT_EQ(parties.minimum(), 500);
    EXPECT_EQ(parties.maximum(), 30000);
    EXPECT_EQ(renfort.minimum(), 0);
    EXPECT_EQ(renfort.maximum(), 1000);
    // Rows apply in order on the same window, so each expectation builds on the previous row. Page
    // Up adds 500 (3000 → 3500). Home gives 500 games, which cuts the reinforcement cap to 250.
    // Page Down on reinforcement removes 50 (249 → 199). End on games raises the cap to 1000 again
    // but leaves 199 untouched.
    const struct {
        const char* Nom;
        QSlider* Curseur;
        Qt::Key Touche;
        int32_t Parties, Renforcement;
    } cas[] = {
        {"flèche droite", &parties, Qt::Key_Right, 3001, 1000},
        {"flèche gauche", &parties, Qt::Key_Left, 3000, 1000},
        {"page suivante", &parties, Qt::Key_PageUp, 3500, 1000},
        {"début", &parties, Qt::Key_Home, 500, 250},
        {"une de plus", &parties, Qt::Key_Right, 501, 250},
        {"renforcement, flèche gauche", &renfort, Qt::Key_Left, 501, 249},
        {"renforcement, page précédente", &renfort, Qt::Key_PageDown, 501, 199},
        {"fin", &parties, Qt::Key_End, 30000, 199},
        {"renforcement au bout", &renfort, Qt::Key_End, 30000, 1000},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QTest::keyClick(c.Curseur, c.Touche);
        EXPECT_EQ(f.PartiesCreation(), c.Parties);
        EXPECT_EQ(f.PartiesRenforcement(), c.Renforcement);
        EXPECT_EQ(Texte(f.LibNbParties()), "Nb total de parties à jouer = " + std::to_string(c.Parties));
        EXPECT_EQ(Texte(f.LibRenforcement()),
                  "Nb parties de renforcement = " + std::to_string(c.Renforcement));
    }
    // Le renforcement plafonne à la moitié des parties, à la partie près.
    f.DefinirPartiesCreation(999);
    EXPECT_EQ(renfort.maximum(), 499);
    EXPECT_EQ(f.PartiesRenforcement(), 499);
}

TEST_F(FenetresJoueurs, CreationNomsCapitalesEtBouton) {
    TFormer f;
    f.show();
    // Forming stays disabled until an acceptable name is typed.
    EXPECT_FALSE(f.Formation().isEnabled());
    // Each word is capitalised as it is typed, including after a hyphen.
    Taper(&f.Nom(), "jean-pierre");
    EXPECT_EQ(f.Nom().text().toStdString(), "Jean-Pierre");
    EXPECT_TRUE(f.Formation().isEnabled());
    // La frappe au milieu du nom : le curseur reste où il est.
    f.Nom().setCursorPosition(4);
    // A letter typed in the middle of a word stays lower case, and the cursor advances by one,
    // from 4 to 5.
    Taper(&f.Nom(), "X");
    EXPECT_EQ(f.Nom().text().toStdString(), "Jeanx-Pierre");
    EXPECT_EQ(f.Nom().cursorPosition(), 5);
    // Each name is typed into a cleared field. Slashes, colons and an empty name are refused, and
    // so are "moi" and "MoI". Names with spaces or accents are accepted.
    const std::pair<const char*, bool> cas[] = {{"moi", false}, {"MoI", false},      {"a/b", false},
                                                {"a:b", false}, {"Moi Aussi", true}, {"", false},
                                                {"zoé", true}};
    for (const auto& [nom, permis] : cas) {
        SCOPED_TRACE(nom);
        f.Nom().clear();
        Taper(&f.Nom(), nom);
        EXPECT_EQ(f.Formation().isEnabled(), permis);
    }
    // Un double clic sélectionne tout le nom.
    f.Nom().setText(QStringLiteral("Anne Marie"));
    // processEvents lets the double click finish before the selection is read.
    QTest::mouseDClick(&f.Nom(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Nom().selectedText(), QStringLiteral("Anne Marie"));
}

TEST_F(FenetresJoueurs, CreationJusquAuBoutPuisAnnulee) {
    TFormer f;
    f.show();
    Taper(&f.Nom(), "rose");
    f.DefinirPartiesCreation(500);
    f.DefinirPartiesRenforcement(0);
    f.AppliquerVisage(f.ChoixVisage()->Visages.at(3));
    // With 500 games and no reinforcement the click plays the creation to the end and accepts the
    // dialog. The archive is found under the capitalised name "Rose".
    f.Formation().click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const TFicheJoueur fiche = Fiche(CheminArchiveJoueur("Rose"));
    EXPECT_EQ(fiche.Nom, "Rose");
    EXPECT_EQ(fiche.NbFormation, 500);
    EXPECT_EQ(fiche.Caractere, CaractereModele(1));

    // Échap pendant les parties : rien n'est écrit, la fenêtre ne se ferme pas et redevient comme avant.
    f.show();
    Taper(&f.Nom(), "paul");
    f.DefinirPartiesCreation(30000);
    bool visibleApresFermeture = false;
    // The timer fires during the 30000-game run started by the click below. At that moment a close
    // attempt is refused, the form button reads "Annuler", Fermer is disabled, and Escape cancels
    // the run.
    QTimer::singleShot(50, &f, [&] {
        f.close();
        visibleApresFermeture = f.isVisible() && f.EnCours();
        EXPECT_EQ(f.Formation().text().toStdString(), "Annuler");
        EXPECT_FALSE(f.Fermer().isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    // The click returns only after the cancellation, so the checks that follow see the window
    // restored: name kept, nothing written, gauge hidden, and no states left in memory.
    f.Formation().click();
    EXPECT_TRUE(visibleApresFermeture);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.EnCours());
    EXPECT_FALSE(fs::exists(CheminArchiveJoueur("Paul")));
    EXPECT_EQ(f.Nom().text().toStdString(), "Paul");
    EXPECT_EQ(f.Formation().text().toStdString(), "Former");
    EXPECT_TRUE(f.Fermer().isEnabled());
    EXPECT_TRUE(f.Nom().isEnabled());
    EXPECT_FALSE(f.Gauge().isVisible());
    EXPECT_EQ(NombreEtats(), 0);
}

// ---- Gestion ----

TEST_F(FenetresJoueurs, GestionFlechesQuiTournent) {
    // With a single player both arrows are disabled and, with nothing modified, so is Valider.
    Fabriquer("Anne", 40000);
    TGerer g;
    g.show();
    EXPECT_EQ(Texte(g.NoJoueur()), "Joueur virtuel n° 1");
    EXPECT_FALSE(g.JoueurPrec().isEnabled());
    EXPECT_FALSE(g.JoueurSuiv().isEnabled());
    EXPECT_EQ(g.Bloc().Nom->text().toStdString(), "Anne");
    EXPECT_EQ(Texte(g.NbParties()), "Parties : 300 (dont 0 contre vous)");
    EXPECT_EQ(Texte(g.NbEtats()), "Positions retenues : 3");
    EXPECT_FALSE(g.BoutonValider().isEnabled());
    g.reject();

    // The second player is created while the window is hidden. Showing it again rereads the
    // folder, which enables the arrows.
    Fabriquer("Bruno", 40001);
    g.show();
    EXPECT_TRUE(g.JoueurSuiv().isEnabled());
    g.JoueurSuiv().click();
    EXPECT_EQ(g.Bloc().Nom->text().toStdString(), "Bruno");
    // Next from the last player wraps to the first, and previous from the first wraps to the last.
    g.JoueurSuiv().click();
    EXPECT_EQ(g.JoueurAffiche(), 1);
    g.JoueurPrec().click();
    EXPECT_EQ(Texte(g.NoJoueur()), "Joueur virtuel n° 2");
    EXPECT_TRUE(Questions.empty());
}

TEST_F(FenetresJoueurs, GestionQuestionDesModifications) {
    const std::string anne = Fabriquer("Anne", 40000);
    Fabriquer("Bruno", 40001);
    struct TCas {
        int32_t Reponse;
        int32_t Affiche;   // joueur montré ensuite
        int32_t Fantaisie; // dans le fichier d'Anne ensuite
        bool ValiderActif;
    };
    const int32_t fantaisie = Fiche(anne).Caractere.Fantaisie;
    // Cancel keeps Anne on screen with her change pending and the file untouched. Non moves to
    // Bruno and drops the change. Oui writes fantaisie 9 to Anne's archive before moving. Each
    // case opens a new window, so each starts on Anne.
    const TCas cas[] = {{ResultatAnnuler, 1, fantaisie, true},
                        {ResultatNon, 2, fantaisie, false},
                        {ResultatOui, 2, 9, false}};
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Reponse);
        TGerer g;
        g.show();
        g.Bloc().CurseurFantaisie->setValue(9);
        EXPECT_EQ(Texte(*g.Bloc().LibFantaisie), "Fantaisie : 9 / 10");
        EXPECT_TRUE(g.BoutonValider().isEnabled());
        Questions.clear();
        Reponses = {c.Reponse};
        g.JoueurSuiv().click();
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_EQ(Questions[0], QuestionValiderModifications);
        EXPECT_EQ(g.JoueurAffiche(), c.Affiche);
        EXPECT_EQ(g.BoutonValider().isEnabled(), c.ValiderActif);
        EXPECT_EQ(Fiche(anne).Caractere.Fantaisie, c.Fantaisie);
    }
}

TEST_F(FenetresJoueurs, GestionRenommerEtSupprimer) {
    Fabriquer("Anne", 40000);
    Fabriquer("Bruno", 40001);
    Fabriquer("Claire", 40002);
    TGerer g;
    g.show();
    // Renommer : une archive, sous le nouveau nom, et le visage choisi avec elle.
    g.Bloc().Nom->selectAll();
    Taper(g.Bloc().Nom, "annette");
    EXPECT_TRUE(g.BoutonValider().isEnabled());
    g.AppliquerVisage(g.Former()->ChoixVisage()->Visages.at(5));
    // Validation replaces Anne's archive with one under the new name and keeps its rank. The count
    // of archives stays at 3.
    g.BoutonValider().click();
    EXPECT_FALSE(fs::exists(CheminArchiveJoueur("Anne")));
    EXPECT_EQ(Fiche(CheminArchiveJoueur("Annette")).Nom, "Annette");
    EXPECT_EQ(g.Rangs()[0].NomFichier, CheminArchiveJoueur("Annette"));
    EXPECT_EQ(ListerFichiers(CheminJoueurs(), "*.kvj").size(), 3u);

    // Supprimer le dernier montre le nouveau dernier ; le seul restant supprimé, plus rien.
    g.JoueurPrec().click();
    EXPECT_EQ(g.Bloc().Nom->text().toStdString(), "Claire");
    Reponses = {ResultatNon};
    g.BoutonSupprimer().click();
    EXPECT_EQ(g.Rangs().size(), 3u);
    // Deleting the last player shows the new last one, Bruno, at position 2.
    Reponses = {ResultatOui};
    g.BoutonSupprimer().click();
    EXPECT_EQ(Questions.back(), QuestionSupprimerJoueur);
    ASSERT_EQ(g.Rangs().size(), 2u);
    EXPECT_EQ(g.JoueurAffiche(), 2);
    EXPECT_EQ(g.Bloc().Nom->text().toStdString(), "Bruno");
    // Two answers are queued for the two deletions that empty the list, after which the empty-list
    // label replaces the player group.
    Reponses = {ResultatOui, ResultatOui};
    g.BoutonSupprimer().click();
    g.BoutonSupprimer().click();
    EXPECT_TRUE(g.Rangs().empty());
    EXPECT_FALSE(g.GroupBox1().isVisible());
    EXPECT_TRUE(g.AucunJoueur().isVisible());
    EXPECT_EQ(Texte(g.AucunJoueur()), "Aucun joueur virtuel");
    EXPECT_FALSE(g.BoutonSupprimer().isEnabled());
    EXPECT_TRUE(ListerFichiers(CheminJoueurs(), "*.kvj").empty());
    // En partant, le dossier de travail s'en va.
    g.Quitter().click();
    EXPECT_FALSE(g.isVisible());
    EXPECT_FALSE(fs::exists(CheminTemporaire()));
}

TEST_F(FenetresJoueurs, GestionEntrainementEtNiveauDeBase) {
    // The player has 200 formation and 20 reinforcement games. Fabriquer's three positions still
    // report 300 games in the window.
    const std::string kvj = Fabriquer("Anne", 40000, 200, 20);
    TGerer g;
    g.show();
    // The choice defaults to "1 000"; index 0 is 100 games.
    EXPECT_EQ(g.ChoixParties().currentText().toStdString(), "1 000");
    g.ChoixParties().setCurrentIndex(0); // 100
    g.BoutonEntrainer().click();
    // Training ends with the game count text unchanged. The reported level is whatever
    // NiveauActuel gives for this character with 300 and 200.
    EXPECT_EQ(Texte(g.NbParties()), "Parties : 300 (dont 0 contre vous)");
    EXPECT_EQ(Texte(g.InfosEntrainement()), "100 parties jouées (niveau " +
                                                std::to_string(NiveauActuel(Fiche(kvj).Caractere, 300, 200)) +
                                                ").");
    EXPECT_FALSE(g.BarreEntrainement().isVisible());
    EXPECT_EQ(g.BoutonEntrainer().text().toStdString(), "Entraîner");

    Reponses = {ResultatOui};
    g.BoutonNiveauBase().click();
    // The label shows the question with its first "\r\n" turned into "\n", so the expected text is
    // rebuilt the same way.
    EXPECT_EQ(Questions.back(), QuestionNiveauBase.substr(0, QuestionNiveauBase.find('\r')) + "\n" +
                                    QuestionNiveauBase.substr(QuestionNiveauBase.find('\n') + 1));
    EXPECT_EQ(Texte(g.InfosEntrainement()), TexteNiveauBaseRetabli);
    // Restoring the base level brings the count back to the 200 formation games and the level back
    // to the model's starting level.
    EXPECT_EQ(Texte(g.NbParties()), "Parties : 200 (dont 0 contre vous)");
    EXPECT_EQ(Texte(g.LibNiveauActuel()),
              "Niveau actuel : " + std::to_string(CaractereModele(1).NiveauDepart));
}

TEST_F(FenetresJoueurs, GestionFermetureRefuseePendantLEntrainement) {
    const std::string kvj = Fabriquer("Anne", 40000);
    // The archive's bytes are kept to prove that a cancelled training leaves the file exactly as
    // it was.
    const auto avant = LireFichierEntier(kvj, TailleEtatsMaximale);
    TGerer g;
    g.show();
    g.ChoixParties().setCurrentIndex(5); // 10 000
    bool refusee = false;
    // Fires during the 10000-game training. Closing is refused, Quitter and Formation are
    // disabled, and clicking the button, which now reads "Annuler", cancels the training.
    QTimer::singleShot(50, &g, [&] {
        g.close();
        refusee = g.isVisible() && g.EnCours();
        EXPECT_EQ(g.BoutonEntrainer().text().toStdString(), "Annuler");
        EXPECT_FALSE(g.Quitter().isEnabled());
        EXPECT_FALSE(g.Formation().isEnabled());
        EXPECT_TRUE(g.BarreEntrainement().isVisible());
        g.BoutonEntrainer().click();
    });
    g.BoutonEntrainer().click();
    EXPECT_TRUE(refusee);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(Texte(g.InfosEntrainement()), TexteEntrainementAnnule);
    EXPECT_EQ(Texte(g.NbParties()), "Parties : 300 (dont 0 contre vous)");
    EXPECT_EQ(LireFichierEntier(kvj, TailleEtatsMaximale), avant);
    EXPECT_TRUE(g.Quitter().isEnabled());
    // Once training has stopped, closing works.
    g.close();
    EXPECT_FALSE(g.isVisible());
}

TEST_F(FenetresJoueurs, GestionCinquanteJoueurs) {
    // Fifty small players, each with 10 games and no reinforcement.
    for (int i = 0; i < 50; ++i)
        Fabriquer("Joueur " + std::to_string(i), 40000 + i, 10, 0);
    TGerer g;
    g.show();
    EXPECT_EQ(g.Rangs().size(), 50u);
    // With 50 players the new-player button is disabled, and it remains so after a training.
    EXPECT_FALSE(g.Formation().isEnabled());
    g.ChoixParties().setCurrentIndex(0);
    g.BoutonEntrainer().click();
    EXPECT_FALSE(g.Formation().isEnabled());
    EXPECT_TRUE(g.JoueurSuiv().isEnabled());
}

TEST_F(FenetresJoueurs, GestionNouveauMontreLeNouveau) {
    Fabriquer("Anne", 40000);
    TGerer g;
    g.show();
    // The 0 ms timer runs inside the creation window that g.Formation().click() opens. It numbers
    // the new player 2 and forms "Zoé" to the end.
    QTimer::singleShot(0, &g, [&] {
        TFormer* f = g.Former();
        EXPECT_EQ(Texte(f->NoJoueur()), "2");
        Taper(&f->Nom(), "zoé");
        f->DefinirPartiesCreation(500);
        f->DefinirPartiesRenforcement(0);
        f->Formation().click();
    });
    // The click returns after creation. The manager then lists the new player and shows it.
    g.Formation().click();
    ASSERT_EQ(g.Rangs().size(), 2u);
    EXPECT_EQ(g.JoueurAffiche(), 2);
    EXPECT_EQ(g.Bloc().Nom->text().toStdString(), "Zoé");
    EXPECT_EQ(Texte(g.NbParties()), "Parties : 500 (dont 0 contre vous)");
}

// ---- Visages ----

TEST_F(FenetresJoueurs, CompositionDuVisage) {
    // Only pixel (1, 1) is green; the composed face takes its background from that pixel.
    const QColor vert(10, 200, 30);
    QImage portrait(60, 80, QImage::Format_RGB32);
    portrait.fill(Qt::white);
    portrait.setPixelColor(1, 1, vert);
    struct TCas {
        const char* Nom;
        const QImage* Portrait;
        QColor Fond;
    };
    // With a portrait the oval's background is the portrait's pixel (1, 1); with no portrait it is
    // BleuVisage.
    for (const TCas& c : {TCas{"avec fond", &portrait, vert}, TCas{"sans portrait", nullptr, BleuVisage}}) {
        SCOPED_TRACE(c.Nom);
        const QImage v = ComposerVisage(c.Portrait);
        // The face is always 145 × 180, with red outside the oval and a black outline just inside
        // the top edge.
        ASSERT_EQ(v.size(), QSize(145, 180));
        EXPECT_EQ(v.pixelColor(0, 0), RougeVisage);
        EXPECT_EQ(v.pixelColor(144, 179), RougeVisage);
        EXPECT_EQ(v.pixelColor(72, 20), c.Fond); // dans l'ovale, hors du portrait
        EXPECT_EQ(v.pixelColor(72, 0), RougeVisage);
        EXPECT_EQ(v.pixelColor(72, 1), QColor(Qt::black)); // le trait de l'ovale
        if (c.Portrait) {
            EXPECT_EQ(v.pixelColor(72, 90), QColor(Qt::white));
        }
        // Shown at 170 × 201, the corners are fully transparent and the centre fully opaque.
        const QImage montre = PixmapVisage(v, {170, 201}).toImage();
        EXPECT_EQ(qAlpha(montre.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(montre.pixel(72, 90)), 255);
    }
    // Une image d'un pixel n'a pas de pixel (1, 1) : le fond bleu clair.
    const QImage point(1, 1, QImage::Format_RGB32);
    EXPECT_EQ(ComposerVisage(&point).pixelColor(72, 20), BleuVisage);
    // Le fichier BMP relu donne la même image.
    EXPECT_EQ(VisageDesOctets(OctetsBmp(ComposerVisage(&portrait))).convertToFormat(QImage::Format_RGB888),
              ComposerVisage(&portrait));
}

// Minimising and restoring must not move the window.
TEST_F(FenetresJoueurs, ChoixDuVisageRenduApresReductionResteEnPlace) {
    TChoixVisage choix;
    choix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&choix));
    choix.move(10, 10);
    const QPoint place = choix.pos();
    choix.showMinimized();
    choix.showNormal();
    EXPECT_EQ(choix.pos(), place);
}

TEST_F(FenetresJoueurs, ChoixDuVisage) {
    TChoixVisage choix;
    // Twenty faces are shown. The size is 5 columns of 121 plus 5 plus 150 (760) by 4 rows of 149
    // plus 5 (601).
    ASSERT_EQ(choix.Visages.size(), 20u);
    EXPECT_EQ(choix.size(), QSize(5 * 121 + 5 + 150, 4 * 149 + 5));
    // Runs inside exec below, while the dialog is open.
    QTimer::singleShot(0, &choix, [&] {
        choix.BoutonSelectionner().click(); // aucune case : rien
        EXPECT_TRUE(choix.isVisible());
        choix.ChoisirCase(3);
        EXPECT_EQ(choix.Bitmap, choix.Visages[3]);
        // -1 clears the choice and leaves an empty Bitmap.
        choix.ChoisirCase(-1);
        EXPECT_TRUE(choix.Bitmap.isNull());
        // With nothing chosen, Right selects cell 0. Down then moves one row of five, to cell 5.
        QTest::keyClick(&choix.Grille(), Qt::Key_Right); // la première case
        QTest::keyClick(&choix.Grille(), Qt::Key_Down);
        EXPECT_EQ(choix.CaseChoisie(), 5);
        QTest::keyClick(&choix, Qt::Key_Return);
    });
    EXPECT_EQ(choix.exec(), QDialog::Accepted);
    EXPECT_EQ(choix.Bitmap, choix.Visages[5]);
    // La case choisie se distingue par un second cadre noir, sans autre couleur autour des cases.
    {
        const QImage grille = choix.Grille().grab().toImage();
        const int t = TChoixVisage::Trait;
        // Cell 5 is column 0, row 1: x = t, y = t + HauteurCase + t. Its neighbour to the right is
        // cell 6.
        const QRect choisie(t + 0 * (TChoixVisage::LargeurCase + t), t + 1 * (TChoixVisage::HauteurCase + t),
                            TChoixVisage::LargeurCase, TChoixVisage::HauteurCase);
        const QRect autre = choisie.translated(TChoixVisage::LargeurCase + t, 0);
        for (const QRect& r : {choisie, autre}) {
            EXPECT_EQ(grille.pixelColor(r.left(), r.center().y()), QColor(Qt::black));
            // Two pixels left of each cell match the background at (1, 1), so no colour surrounds
            // either cell.
            EXPECT_EQ(grille.pixelColor(r.left() - 2, r.center().y()), grille.pixelColor(1, 1));
        }
        // Only the chosen cell has black one pixel inside its edge as well.
        EXPECT_EQ(grille.pixelColor(choisie.left() + 1, choisie.center().y()), QColor(Qt::black));
        EXPECT_NE(grille.pixelColor(autre.left() + 1, autre.center().y()), QColor(Qt::black));
    }

    // « Personnalisé » : réduit pour tenir, fond blanc ; illisible, pas de visage ; rien choisi, on reste.
    QImage grande(290, 400, QImage::Format_ARGB32);
    grande.fill(Qt::transparent);
    const QString fichier = dossier.filePath(QStringLiteral("moi.png"));
    ASSERT_TRUE(grande.save(fichier));
    const QString abime = dossier.filePath(QStringLiteral("abime.jpg"));
    {
        QFile f(abime);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
    }
    struct TCas {
        QString Fichier;
        QSize Taille;
    };
    for (const TCas& c : {TCas{fichier, QSize(130, 180)}, TCas{abime, QSize(0, 0)}}) {
        SCOPED_TRACE(c.Fichier.toStdString());
        // Replaces the file dialog with the case's path.
        choix.OnChoisirFichier = [&] { return c.Fichier; };
        QTimer::singleShot(0, &choix, [&] { choix.BoutonPersonnalise().click(); });
        // The dialog ends with ResultatPersonnalise even for the unreadable file, leaving an empty
        // Bitmap.
        EXPECT_EQ(choix.exec(), TChoixVisage::ResultatPersonnalise);
        EXPECT_EQ(choix.Bitmap.size(), c.Taille);
        if (!c.Taille.isEmpty()) {
            EXPECT_EQ(choix.Bitmap.pixelColor(5, 5), QColor(Qt::white));
        }
    }
    // An empty path means no file was chosen: the dialog stays open until Annuler rejects it.
    choix.OnChoisirFichier = [] { return QString(); };
    QTimer::singleShot(0, &choix, [&] {
        choix.BoutonPersonnalise().click();
        EXPECT_TRUE(choix.isVisible());
        choix.BoutonAnnuler().click();
    });
    EXPECT_EQ(choix.exec(), QDialog::Rejected);
}

// ---- Depuis le menu principal ----

TEST_F(FenetresJoueurs, LeMenuPrincipalRelitSesJoueursEnsuite) {
    Fabriquer("Anne", 40000);
    Fabriquer("Bruno", 40001);
    // The global list is emptied so the count below comes only from what the menu reads on
    // showing.
    JoueursVirtuels.clear();
    JoueurVirtuelCourant = 0;
    TMenuGeneral menu;
    menu.show();
    ASSERT_EQ(JoueursVirtuels.size(), 2u);
    // Comme le programme le branche : la gestion, puis le menu relit le dossier.
    menu.OnGestionJoueurs = [&] {
        TGerer g(&menu);
        QTimer::singleShot(0, &g, [&] {
            Reponses = {ResultatOui};
            g.BoutonSupprimer().click();
            g.Quitter().click();
        });
        g.exec();
    };
    // After the manager closes the menu rereads the folder, so only Bruno remains.
    menu.Commande(CmdJoueursVirtuels);
    ASSERT_EQ(JoueursVirtuels.size(), 1u);
    EXPECT_EQ(JoueursVirtuels[0].NomJoueur, "Bruno");
    // The globals are reset so later tests do not see this player.
    JoueursVirtuels.clear();
    JoueurVirtuelCourant = 0;
}
