// Premier démarrage dans un dossier vide, menu à la souris, seconde instance, sortie par
// « Quitter » et le livret ; seconde instance pendant un match au plateau réduit.
#include <QDir>
#include <QFileInfo>

#include "scenario.h"

// Après Qt et GoogleTest : Xlib définit des macros (None, Bool) qui les gêneraient.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

TEST_F(Scenario, Demarrage) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    // Premier démarrage : les joueurs fournis et l'aide sont posés à côté du programme (l'aide
    // après la première image, les réglages en dernier : eux parus, tout est écrit).
    VERIFIER(Attendre([&] { return QFileInfo::exists(alvane.Chemin(QStringLiteral("Alvane.ini"))); }, std::chrono::seconds(20)));
    EXPECT_EQ(QDir(alvane.Chemin(QStringLiteral("Joueurs"))).entryList({QStringLiteral("*.kvj")}).size(), 20);
    EXPECT_TRUE(QFileInfo::exists(alvane.Chemin(QStringLiteral("Alvane.chm"))));

    // Une seconde instance montre la première et s'en va : toujours un seul menu.
    const pid_t seconde = alvane.Lancer();
    EXPECT_EQ(alvane.AttendreFin(seconde), 0);
    int menus = 0;
    for (const TFenetreX& f : Ecran().Fenetres())
        if (f.Cadre.size() == QSize(1024, 768)) ++menus;
    EXPECT_EQ(menus, 1);

    // La souris qui arrive sur un libellé l'allume, et qui en repart l'éteint.
    const auto nouvelle = CentreLibelle(Ecran(), menu, Ligne::NouvellePartie);
    ASSERT_TRUE(nouvelle.has_value());
    Ecran().Deplacer(*nouvelle + QPoint(-300, 0));
    Ecran().Deplacer(*nouvelle);
    VERIFIER(Attendre([&] { return LibelleVu(Ecran(), menu, Ligne::NouvellePartie, 2); }, std::chrono::seconds(3)));
    Ecran().Deplacer(*nouvelle + QPoint(0, 50));
    VERIFIER(Attendre([&] { return LibelleVu(Ecran(), menu, Ligne::NouvellePartie, 1); }, std::chrono::seconds(3)));
    // D'un libellé à l'autre : jamais deux allumés.
    const auto chargement = CentreLibelle(Ecran(), menu, Ligne::Chargement);
    ASSERT_TRUE(chargement.has_value());
    Ecran().Deplacer(*nouvelle);
    Ecran().Deplacer(*chargement);
    VERIFIER(Attendre([&] { return LibelleVu(Ecran(), menu, Ligne::Chargement, 2); }, std::chrono::seconds(3)));
    EXPECT_FALSE(LibelleVu(Ecran(), menu, Ligne::NouvellePartie, 2));

    // Le clic mène à la page du choix du mode, « Précédent » en revient.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::ContreOrdinateur).has_value());
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentModeJeu));
    // « Quitter » prend la place de « Précédent » : l'accueil se reconnaît à « Nouvelle partie ».
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::NouvellePartie).has_value());

    // « Quitter » : le livret s'affiche, puis le programme finit et laisse ses réglages.
    QFile::remove(alvane.Chemin(QStringLiteral("Alvane.ini")));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Quitter));
    const auto livret = Ecran().AttendreFenetre(EstLivret, std::chrono::seconds(10));
    VERIFIER(livret.has_value());
    Ecran().Cliquer(livret->Cadre.center());
    EXPECT_EQ(alvane.AttendreFin(alvane.Premier()), 0);
    EXPECT_TRUE(Ecran().Fenetres().empty());
    EXPECT_TRUE(QFileInfo::exists(alvane.Chemin(QStringLiteral("Alvane.ini"))));
}

namespace {

// Ce que fait un gestionnaire de fenêtres qui réduit une fenêtre : il la retire de l'écran et
// marque son WM_STATE « iconique » (le programme l'apprend par ce changement).
bool Reduire(const TEcranX& ecran, unsigned long fenetre) {
    Display* d = XOpenDisplay(ecran.Nom().toLocal8Bit().constData());
    if (!d) return false;
    const Atom etat = XInternAtom(d, "WM_STATE", False);
    const long valeur[2] = {IconicState, None};
    XUnmapWindow(d, fenetre);
    XChangeProperty(d, fenetre, etat, etat, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(valeur), 2);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

} // namespace

// Une seconde instance lancée pendant un match dont le plateau est réduit : le plateau revient,
// devant le menu qu'il bloque, et se joue.
TEST_F(Scenario, SecondeInstancePendantUnMatchReduit) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const TFenetreX plateau = LancerContreOrdinateur(menu);
    ASSERT_FALSE(HasFailure());
    // Un pion de la personne dans la colonne 4 : le clic est repris tant que le plateau ne le
    // prend pas (pendant l'annonce de la manche, ou le plateau pas encore à l'écran, il est perdu).
    const auto jouerEn4 = [&] {
        const int avant = HauteurColonneVue(LireGrille(Ecran().Capture(), plateau), 4);
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < fin) {
            CliquerColonne(plateau, 4);
            if (Attendre([&] { return HauteurColonneVue(LireGrille(Ecran().Capture(), plateau), 4) > avant; },
                         std::chrono::seconds(2)))
                return true;
        }
        return false;
    };
    VERIFIER(jouerEn4());
    // La réponse de la machine posée : à la personne de jouer.
    GrilleStable(plateau);

    VERIFIER(Reduire(Ecran(), plateau.Id));
    const auto plateauMontre = [&] {
        const auto dessus = alvane.AttendreGrandeFenetre(std::chrono::milliseconds(0));
        return dessus && dessus->Id == plateau.Id;
    };
    VERIFIER(Attendre([&] { return !plateauMontre(); }, std::chrono::seconds(5)));

    const pid_t seconde = alvane.Lancer();
    EXPECT_EQ(alvane.AttendreFin(seconde), 0);
    VERIFIER(Attendre(plateauMontre, std::chrono::seconds(10)));
    // Le plateau répond de nouveau à la souris.
    VERIFIER(jouerEn4());
}
