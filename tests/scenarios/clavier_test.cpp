// Tout au clavier, sans un seul geste de la souris après le lancement (le pointeur reste dans
// le coin de l'écran, hors des fenêtres) : de l'accueil, un match contre l'ordinateur au
// niveau facile, une manche jouée jusqu'au bout avec les flèches et Entrée, la manche suivante
// commencée, la partie enregistrée depuis le parchemin, le retour au menu, puis la partie
// rechargée par « Chargement d'une partie » et la fin du programme par le parchemin et le livret.
#include <QFile>
#include <QFileInfo>

#include "scenario.h"
#include "windows/libelles.h"

// Après Qt : ses macros (None, Bool…) gêneraient les en-têtes de Qt.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// Les cases occupées, sans la couleur (un pion gagnant clignote).
std::array<std::array<bool, 6>, 7> Occupees(const TGrille& g) {
    std::array<std::array<bool, 6>, 7> o{};
    for (size_t c = 0; c < 7; ++c)
        for (size_t r = 0; r < 6; ++r)
            o[c][r] = g[c][r] != 0;
    return o;
}

// Ce que ferait un gestionnaire de fenêtres (l'écran des scénarios n'en a pas) : le clavier à
// la fenêtre qui vient de paraître. Qt le fait lui-même pour ses fenêtres modales.
void DonnerClavier(const TEcranX& ecran, const TFenetreX& fenetre) {
    Display* d = XOpenDisplay(ecran.Nom().toLatin1().constData());
    if (!d) return;
    XSetInputFocus(d, fenetre.Id, RevertToParent, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
}

// Appuie sur la touche jusqu'à voir le libellé allumé (son image survolée), en faisant au
// besoin le tour des éléments de la fenêtre.
bool Allumer(TEcranX& ecran, const TFenetreX& fenetre, int ligne, const char* touche = "Down") {
    for (int i = 0; i < 30; ++i) {
        ecran.Touche(touche);
        if (Attendre([&] { return LibelleVu(ecran, fenetre, ligne, 2); }, 800ms)) return true;
    }
    return false;
}

// Le libellé allumé, puis Entrée.
bool Choisir(TEcranX& ecran, const TFenetreX& fenetre, int ligne, const char* touche = "Down") {
    if (!Allumer(ecran, fenetre, ligne, touche)) return false;
    ecran.Touche("Return");
    return true;
}

} // namespace

TEST_F(Scenario, ToutAuClavier) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    DonnerClavier(Ecran(), menu);
    VERIFIER(AttendreClavier(menu));
    const QPoint pointeur = Ecran().Position();
    VERIFIER(!menu.Cadre.contains(pointeur));

    // Accueil → « Nouvelle partie » → « Contre l'ordinateur » ; sur la page du niveau, le
    // curseur a le focus : Tab le quitte vers les libellés, « Facile », puis « Jouer ».
    VERIFIER(Choisir(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::ContreOrdinateur).has_value());
    VERIFIER(Choisir(Ecran(), menu, Ligne::ContreOrdinateur));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::JouerOrdinateur).has_value());
    VERIFIER(Choisir(Ecran(), menu, Ligne::Facile, "Tab"));
    VERIFIER(Choisir(Ecran(), menu, Ligne::JouerOrdinateur));
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(plateau));

    // Un tour de la personne : le pion mené à la colonne libre la plus à gauche (d'abord une
    // colonne libre à droite, s'il attend au-dessus d'une colonne pleine), lâché ; la grille une
    // fois la réponse de la machine posée.
    const auto jouerAGauche = [&] {
        Ecran().Touche("Right");
        for (int i = 0; i < 6; ++i)
            Ecran().Touche("Left");
        Ecran().Touche("Return");
        return GrilleStable(plateau);
    };

    // La manche, jouée aux flèches et à Entrée jusqu'au bout (on n'abandonne que si plus
    // aucun pion ne vient pendant 30 s).
    TGrille grille = GrilleStable(plateau);
    auto fin = std::chrono::steady_clock::now() + 30s;
    while (!MancheFinie(grille) && std::chrono::steady_clock::now() < fin) {
        const int avant = CompterPions(grille);
        grille = jouerAGauche();
        if (CompterPions(grille) > avant) fin = std::chrono::steady_clock::now() + 30s;
    }
    VERIFIER(MancheFinie(grille));

    // Entrée lance la manche suivante ; deux tours de plus.
    Ecran().Touche("Return");
    VERIFIER(Attendre([&] { return CompterPions(LireGrille(Ecran().Capture(), plateau)) <= 1; }, 10s));
    grille = GrilleStable(plateau);
    for (int tour = 0; tour < 2; ++tour) {
        const int avant = CompterPions(grille);
        grille = jouerAGauche();
        VERIFIER(CompterPions(grille) >= avant + 2);
    }
    VERIFIER(!MancheFinie(grille));
    const int pions = CompterPions(grille);

    // Échap : le parchemin ; « Enregistrer » ; dans le navigateur, le nom tapé puis Entrée.
    const QString fichier = alvane.Chemin(QStringLiteral("Parties/Alvane1.kv"));
    QFile::remove(fichier);
    Ecran().Touche("Escape");
    const TFenetreX parchemin = AttendreFenetre(EstParchemin, "le parchemin");
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(parchemin));
    VERIFIER(Choisir(Ecran(), parchemin, LigneCommande(PageParchemin, CmdEnregistrer)));
    const TFenetreX sauvegarde = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(sauvegarde));
    Ecran().Taper(QStringLiteral("Clavier"));
    Ecran().Touche("Return");
    VERIFIER(Attendre([&] { return QFileInfo::exists(fichier); }, 10s));
    QByteArray contenu;
    VERIFIER(Attendre(
        [&] {
            QFile f(fichier);
            contenu = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return contenu.contains("Nom=Clavier");
        },
        10s));
    // La liste des coups de la manche en cours : un chiffre par pion du plateau.
    const int debut = static_cast<int>(contenu.indexOf("\nPartie=")) + 8;
    VERIFIER(debut > 8);
    int coups = 0;
    while (debut + coups < contenu.size() && contenu[debut + coups] >= '1' && contenu[debut + coups] <= '7')
        ++coups;
    EXPECT_EQ(coups, pions);

    // Retour au menu par le parchemin : la partie vient d'être enregistrée, aucune question.
    VERIFIER(!Ecran().AttendreFenetre(EstOuverture, 0ms).has_value() ||
             Attendre([&] { return !Ecran().AttendreFenetre(EstOuverture, 0ms).has_value(); }, 10s));
    VERIFIER(AttendreClavier(plateau));
    Ecran().Touche("Escape");
    const TFenetreX parchemin2 = AttendreFenetre(EstParchemin, "le parchemin");
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(parchemin2));
    VERIFIER(Choisir(Ecran(), parchemin2, LigneCommande(PageParchemin, CmdRetourMenu)));
    VERIFIER(Attendre(
        [&] {
            for (const TFenetreX& f : Ecran().Fenetres())
                if (f.Id == plateau.Id) return false;
            return true;
        },
        10s));

    // Échap deux fois : l'accueil ; « Chargement d'une partie » ; le premier emplacement,
    // choisi d'office, se charge par Entrée.
    VERIFIER(AttendreClavier(menu));
    Ecran().Touche("Escape");
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::ContreOrdinateur).has_value());
    Ecran().Touche("Escape");
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::NouvellePartie).has_value());
    VERIFIER(Choisir(Ecran(), menu, Ligne::Chargement));
    const TFenetreX chargement = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(chargement));
    Ecran().Touche("Return");
    const TFenetreX recharge = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());
    const TGrille rechargee = GrilleStable(recharge);
    EXPECT_EQ(Occupees(rechargee), Occupees(grille));
    EXPECT_EQ(rechargee, grille);

    // La fin : le parchemin, « Quitter » (par le haut, du dernier vers le premier), le livret
    // fermé d'une touche. La souris n'a pas bougé.
    VERIFIER(AttendreClavier(recharge));
    Ecran().Touche("Escape");
    const TFenetreX parchemin3 = AttendreFenetre(EstParchemin, "le parchemin");
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(parchemin3));
    VERIFIER(Choisir(Ecran(), parchemin3, LigneCommande(PageParchemin, CmdQuitter), "Up"));
    const TFenetreX livret = AttendreFenetre(EstLivret, "le livret");
    ASSERT_FALSE(HasFailure());
    VERIFIER(AttendreClavier(livret));
    Ecran().Touche("Return");
    EXPECT_EQ(alvane.AttendreFin(alvane.Premier()), 0);
    EXPECT_EQ(Ecran().Position(), pointeur);
}
