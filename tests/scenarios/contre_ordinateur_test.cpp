// Une manche contre l'ordinateur depuis le menu, jouée à la souris jusqu'au bout, la manche
// suivante, puis Échap → parchemin → « Retour au menu » → « Quitter » par le livret.
#include <QFile>
#include <QFileInfo>

#include "scenario.h"

using namespace std::chrono_literals;

TEST_F(Scenario, ContreOrdinateur) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    const TFenetreX plateau = LancerContreOrdinateur(menu);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(plateau.Cadre, menu.Cadre); // posé exactement sur le menu

    // Une colonne après l'autre : la machine gagne vite, ou la personne.
    const TGrille grille = JouerJusquAuBout(plateau, {1, 2, 3, 4, 5, 6, 7});
    VERIFIER(MancheFinie(grille));
    const int pions = CompterPions(grille);
    EXPECT_GE(pions, 7);

    // Un clic sur le plateau : la manche suivante part d'un plateau vide (la machine a
    // peut-être déjà joué son premier pion).
    CliquerColonne(plateau, 4);
    VERIFIER(Attendre([&] { return CompterPions(LireGrille(Ecran().Capture(), plateau)) <= 1; }, 10s));

    // Échap : le parchemin s'ouvre sur le plateau ; « Retour au menu » ferme le plateau.
    Ecran().Touche("Escape");
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    EXPECT_TRUE(plateau.Cadre.contains(parchemin->Cadre));
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::RetourMenu));
    // La partie a changé : la question de l'enregistrement, à laquelle on répond « Non ».
    const auto question = Ecran().AttendreFenetre(EstInformations, 10s);
    VERIFIER(question.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *question, Ligne::Non));
    VERIFIER(Attendre([&] {
        for (const TFenetreX& f : Ecran().Fenetres())
            if (f.Id == plateau.Id) return false;
        return true;
    }, 10s));

    // Le menu revient sur la page d'où le match est parti ; « Précédent » deux fois mène à l'accueil.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentOrdinateur));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentModeJeu));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::NouvellePartie).has_value());
    // « Quitter » : le livret, puis la fin du programme avec ses réglages écrits.
    QFile::remove(alvane.Chemin(QStringLiteral("Alvane.ini")));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Quitter));
    const auto livret = Ecran().AttendreFenetre(EstLivret, 10s);
    VERIFIER(livret.has_value());
    Ecran().Cliquer(livret->Cadre.center());
    EXPECT_EQ(alvane.AttendreFin(alvane.Premier()), 0);
    EXPECT_TRUE(QFileInfo::exists(alvane.Chemin(QStringLiteral("Alvane.ini"))));
}
