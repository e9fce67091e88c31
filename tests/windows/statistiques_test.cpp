// La fenêtre des statistiques sans écran : ses lignes, la plus récente en haut, et l'effacement
// d'une ligne ou de toutes après la question de la boîte de message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <stdlib.h>

#include <filesystem>

#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "windows/statistiques_qt.h"

namespace {

// Each test gets its own temporary folder holding two counted games. The window is built over
// those statistics, and the message-box hook is replaced so it answers without a screen.
class FenetreStatistiques : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "alvane-fenetre-stats-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so modele then holds the created folder. On
        // failure the test stops before anything is written.
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        FDossier = modele;
        // A fixed date makes the rows independent of the clock.
        Stats = std::make_unique<TStatistiques>(FDossier + "/" + NomFichierStatistiques, [] { return std::string("20250101"); });
        ASSERT_TRUE(Stats->Compter({{{"Anne", TGenreAdversaire::Ordinateur, "3"}, TIssue::Gagnee}}));
        ASSERT_TRUE(Stats->Compter({{{"Bruno", TGenreAdversaire::Virtuel, "Suzanne"}, TIssue::Perdue}}));
        Fenetre = std::make_unique<TFenetreStatistiques>(*Stats);
        // Each question the window asks increments Questions and returns Reponse instead of
        // showing the dialog.
        OnBoiteMessage = [this](QDialog&) {
            ++Questions;
            return Reponse;
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture goes away.
        OnBoiteMessage = nullptr;
        Fenetre.reset();
        std::filesystem::remove_all(FDossier);
    }
    QStringList Ligne(int n) {
        QStringList textes;
        const QTreeWidgetItem* element = Fenetre->Liste().topLevelItem(n);
        // If n is past the end, element is null and the list stays empty.
        for (int c = 0; element && c < element->columnCount(); ++c)
            textes << element->text(c);
        return textes;
    }

    std::string FDossier;
    std::unique_ptr<TStatistiques> Stats;
    std::unique_ptr<TFenetreStatistiques> Fenetre;
    int Questions = 0;
    int32_t Reponse = ResultatOui;
};

TEST_F(FenetreStatistiques, LignesPuisEffacementsApresLaQuestion) {
    Fenetre->show();
    ASSERT_EQ(Fenetre->Liste().topLevelItemCount(), 2);
    // Bruno was counted after Anne yet comes first: the newest row is on top.
    EXPECT_EQ(Ligne(0), (QStringList{"Bruno", "Suzanne (joueur virtuel)", "0", "0", "1", "0"}));
    EXPECT_EQ(Ligne(1), (QStringList{"Anne", "Ordinateur (Difficile)", "1", "0", "0", "1"}));
    EXPECT_FALSE(Fenetre->Aucune().isVisible());
    EXPECT_FALSE(Fenetre->BoutonEffacer().isEnabled()); // rien de choisi

    // « Non » ne change rien ; « Oui » efface la ligne choisie, dans le fichier aussi.
    Fenetre->Liste().setCurrentItem(Fenetre->Liste().topLevelItem(1));
    EXPECT_TRUE(Fenetre->BoutonEffacer().isEnabled());
    Reponse = ResultatNon;
    Fenetre->EffacerLigne();
    // Answering No leaves both rows in the file.
    EXPECT_EQ(Stats->Lignes().size(), 2u);
    Reponse = ResultatOui;
    Fenetre->EffacerLigne();
    // Both attempts asked, whatever the answer.
    EXPECT_EQ(Questions, 2);
    ASSERT_EQ(Fenetre->Liste().topLevelItemCount(), 1);
    EXPECT_EQ(Ligne(0).front(), "Bruno");
    ASSERT_EQ(Stats->Lignes().size(), 1u);
    EXPECT_EQ(Stats->Lignes().front().Cle.Personne, "Bruno");

    // One question clears the list and the file together, then shows the empty-state label.
    Fenetre->EffacerTout();
    EXPECT_EQ(Questions, 3);
    EXPECT_EQ(Fenetre->Liste().topLevelItemCount(), 0);
    EXPECT_TRUE(Stats->Lignes().empty());
    EXPECT_TRUE(Fenetre->Aucune().isVisible());
    EXPECT_FALSE(Fenetre->BoutonEffacerTout().isEnabled());
    // Plus rien à effacer : pas de question.
    Fenetre->EffacerTout();
    // With no rows left, the call returns without asking.
    EXPECT_EQ(Questions, 3);
}

} // namespace
