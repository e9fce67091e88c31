// Deux joueurs sur un même ordinateur : l'un à la souris, l'autre au clavier, leurs noms
// tapés avec une espace ; une manche jusqu'au bout, puis la partie enregistrée depuis le
// parchemin, où les noms se relisent.
#include <QFile>

#include "scenario.h"

using namespace std::chrono_literals;

namespace {

// Centre d'un champ de nom de la page des deux joueurs (x 790, y 390 ou 490, sur 220 × ~26).
QPoint ChampNom(const TFenetreX& menu, int joueur) {
    return menu.Cadre.topLeft() + QPoint(790, (joueur == 1 ? 390 : 490) + 12);
}

// L'image du périphérique d'un joueur, à gauche de son ellipse.
QPoint ImageDevice(const TFenetreX& menu, int joueur) {
    return menu.Cadre.topLeft() + QPoint(608, (joueur == 1 ? 390 : 490) + 11);
}

} // namespace

TEST_F(Scenario, DeuxJoueurs) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::DeuxJoueurs));
    ASSERT_FALSE(HasFailure());
    // Les noms, tapés lettre à lettre : l'espace entre deux mots doit rester.
    Ecran().Cliquer(ChampNom(menu, 1));
    Ecran().Taper(QStringLiteral("jean paul"));
    EXPECT_FALSE(LibelleVu(Ecran(), menu, Ligne::JouerDeuxJoueurs));
    Ecran().Cliquer(ChampNom(menu, 2));
    Ecran().Taper(QStringLiteral("marie claire"));
    // Le second joueur prend le clavier (souris → clavier).
    Ecran().Cliquer(ImageDevice(menu, 2));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::JouerDeuxJoueurs));
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());

    // Le joueur à la souris joue toujours la colonne 1 ; celui au clavier pousse son pion de
    // deux colonnes à droite de là où il l'attend (au-dessus de la souris, puis de son coup
    // d'avant) : 3, 5, 7. La souris aligne quatre pions en colonne 1.
    TGrille grille = GrilleStable(plateau);
    const auto fin = std::chrono::steady_clock::now() + 45s;
    while (!MancheFinie(grille) && std::chrono::steady_clock::now() < fin) {
        const int avant = CompterPions(grille);
        CliquerColonne(plateau, 1);
        grille = GrilleStable(plateau);
        if (CompterPions(grille) != avant || MancheFinie(grille)) continue;
        Ecran().Touche("Right");
        Ecran().Touche("Right");
        Ecran().Touche("Return");
        grille = GrilleStable(plateau);
    }
    VERIFIER(MancheFinie(grille));
    // La ligne gagnante clignote : les quatre pions de la colonne 1.
    VERIFIER(Attendre([&] {
        const TGrille g = LireGrille(Ecran().Capture(), plateau);
        return g[0][0] == 3 && g[0][1] == 3 && g[0][2] == 3 && g[0][3] == 3;
    }, 5s));
    // Le clavier a joué à droite, jamais en colonne 1.
    EXPECT_GE(CompterPions(grille), 7);

    // Enregistrée depuis le parchemin : le champ du nom a le focus, Entrée sauve.
    Ecran().Touche("Escape");
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::Enregistrer));
    VERIFIER(Ecran().AttendreFenetre(EstOuverture, 10s).has_value());
    Ecran().Taper(QStringLiteral("revanche"));
    Ecran().Touche("Return");
    const QString partie = alvane.Chemin(QStringLiteral("Parties/Alvane1.kv"));
    VERIFIER(Attendre([&] { return QFile::exists(partie); }, 10s));
    QFile f(partie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenu = f.readAll();
    EXPECT_TRUE(contenu.contains("Nom=Jean Paul")) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains("Nom=Marie Claire")) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains("Nom=Revanche")) << contenu.toStdString();
}
