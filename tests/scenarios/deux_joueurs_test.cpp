// Deux joueurs sur un même ordinateur : l'un à la souris, l'autre au clavier, leurs noms
// tapés avec une espace ; une manche jusqu'au bout, puis la partie enregistrée depuis le
// parchemin, où les noms se relisent.
#include <QFile>
#include <algorithm>
#include <utility>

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

// Couleur (1 jaune, 2 rouge) et colonne du pion qui attend au-dessus du plateau, s'il est
// visible (il clignote) ; {0, 0} sinon.
std::pair<int, int> PionEnAttente(const QImage& capture, const TFenetreX& plateau) {
    for (int c = 1; c <= 7; ++c)
        if (const int couleur = CouleurCase(capture, plateau, c, 7); couleur == 1 || couleur == 2) return {couleur, c};
    return {0, 0};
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
    // d'avant), jusqu'au bord. La souris aligne quatre pions en colonne 1.
    // On ne joue qu'une fois vu le pion de qui a la main (l'annonce de la manche passée) et
    // chaque pas du clavier se voit avant le suivant : une machine chargée ne fait rien sauter.
    TGrille grille = GrilleStable(plateau);
    const auto fin = std::chrono::steady_clock::now() + 45s;
    while (!MancheFinie(grille) && std::chrono::steady_clock::now() < fin) {
        std::pair<int, int> attente;
        if (!Attendre([&] { return (attente = PionEnAttente(Ecran().Capture(), plateau)).first != 0; }, 5s)) {
            grille = GrilleStable(plateau);
            continue;
        }
        if (attente.first == 1) {
            CliquerColonne(plateau, 1);
        } else {
            for (int colonne = attente.second; colonne < std::min(attente.second + 2, 7); ++colonne) {
                Ecran().Touche("Right");
                VERIFIER(Attendre([&] {
                    const auto p = PionEnAttente(Ecran().Capture(), plateau);
                    return p.first == 2 && p.second == colonne + 1;
                }, 5s));
            }
            Ecran().Touche("Return");
        }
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
