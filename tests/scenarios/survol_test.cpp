// Un libellé qui paraît sous une souris immobile (la page change sous elle) répond au
// mouvement suivant et au clic suivant, même fait sans aucun mouvement.
#include <QFile>
#include <QFileInfo>

#include "scenario.h"

using namespace std::chrono_literals;

namespace {

// Lignes de la table que seul ce scénario touche.
constexpr int PrecedentReseau = 15;
constexpr int Difficile = 33;
constexpr int TitreRejoindreInternet = 80; // « Rejoindre une partie », souligné, page 15

} // namespace

TEST_F(Scenario, LibelleApparuSousLaSouris) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const auto allume = [&](int ligne) {
        return Attendre([&] { return LibelleVu(Ecran(), menu, ligne, 2); }, 5s);
    };
    const auto cliquerSurPlace = [&] {
        Ecran().Appuyer();
        Ecran().Relacher();
    };

    // « Jeu en réseau » : « Rejoindre une partie » (par Internet) paraît sous la souris ; un
    // petit mouvement l'allume et le clic y mène.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Reseau));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::CreerInternet).has_value());
    Ecran().Deplacer(Ecran().Position() + QPoint(3, 0));
    VERIFIER(allume(Ligne::RejoindreInternet));
    cliquerSurPlace();
    VERIFIER(CentreLibelle(Ecran(), menu, TitreRejoindreInternet).has_value());

    // Échap revient à la page du réseau, le même libellé de nouveau sous la souris : un clic
    // sans aucun mouvement compte.
    Ecran().Touche("Escape");
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::CreerInternet).has_value());
    cliquerSurPlace();
    VERIFIER(Attendre([&] { return !LibelleVu(Ecran(), menu, Ligne::CreerInternet, 1); }, 5s));
    VERIFIER(CentreLibelle(Ecran(), menu, TitreRejoindreInternet).has_value());
    Ecran().Touche("Escape");
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::CreerInternet).has_value());

    // « Précédent » de la page du réseau : celui de la page du mode de jeu prend sa place.
    VERIFIER(CliquerLibelle(Ecran(), menu, PrecedentReseau));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::ContreOrdinateur).has_value());
    Ecran().Deplacer(Ecran().Position() + QPoint(3, 0));
    VERIFIER(allume(Ligne::PrecedentModeJeu));
    cliquerSurPlace();
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::NouvellePartie).has_value());

    // « Contre l'ordinateur » : « Difficile » paraît sous la souris ; le clic sans mouvement
    // le choisit (le réglage écrit en quittant le dira).
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::ContreOrdinateur));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::JouerOrdinateur).has_value());
    VERIFIER(LibelleVu(Ecran(), menu, Difficile, 1) || LibelleVu(Ecran(), menu, Difficile, 2));
    cliquerSurPlace();

    // Retour à l'accueil : « Quitter » paraît sous la souris, cliqué sans mouvement.
    Ecran().Touche("Escape");
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::ContreOrdinateur).has_value());
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentModeJeu));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::NouvellePartie).has_value());
    // Les réglages du démarrage écrits, ils sont retirés : ceux qu'on lira seront ceux de la fin.
    const QString chemin = alvane.Chemin(QStringLiteral("Alvane.ini"));
    VERIFIER(Attendre([&] { return QFileInfo::exists(chemin); }, 10s));
    QFile::remove(chemin);
    cliquerSurPlace();
    const auto livret = Ecran().AttendreFenetre(EstLivret, 10s);
    VERIFIER(livret.has_value());
    Ecran().Cliquer(livret->Cadre.center());
    EXPECT_EQ(alvane.AttendreFin(alvane.Premier()), 0);
    QFile ini(chemin);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Difficulte=3"));
}
