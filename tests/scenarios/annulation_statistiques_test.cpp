// Reprendre un coup contre l'ordinateur « Difficile » puis gagner, et la fenêtre des statistiques
// après deux manches. La partie de départ est enregistrée d'avance : rien n'y est tiré au hasard
// (seuls les deux premiers pions de l'ordinateur le sont), ses réponses sont donc connues.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "scenario.h"

using namespace std::chrono_literals;

namespace {

constexpr int Emplacement = 2;
// Dans le navigateur : la liste, des lignes de 17 pixels.
const QRect PlaceListe(80, 95, 160, 136);
constexpr int HauteurLigne = 17;

// « 4433 » : jaune (la personne) a la main. L'ordinateur au niveau difficile (profondeur 7) répond
// 2 à 1 et à 7 ; à 5 il répond 2, et 6 aligne 3-4-5-6 sur la rangée du bas (vu par
// « alvane-outils moteur », commande alphabeta 7).
const char* const PartieDepart = "4433";

void EcrirePartie(const TAlvaneX& alvane) {
    QDir().mkpath(alvane.Chemin(QStringLiteral("Parties")));
    QFile f(alvane.Chemin(QStringLiteral("Parties/Alvane%1.kv").arg(Emplacement)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Partie]\r\nNom=Revanche\r\nDate=45000,5\r\nNombre de Joueurs=1\r\n"
                       "Premier Joueur=1\r\nCouleur du Joueur Machine=2\r\nAffrontement=1\r\n"
                       "Difficulte=3\r\nPartie=") +
            PartieDepart + "\r\n[Jaune]\r\nGain=0\r\n[Rouge]\r\nGain=0\r\n");
}

TGrille GrilleDe(const std::string& coups) {
    TGrille g{};
    int couleur = 1;
    for (char ch : coups) {
        auto& colonne = g[static_cast<size_t>(ch - '1')];
        for (int& v : colonne)
            if (v == 0) {
                v = couleur;
                break;
            }
        couleur = 3 - couleur;
    }
    return g;
}

// Les lignes du fichier des statistiques, sans l'en-tête.
QStringList LignesStatistiques(const TAlvaneX& alvane) {
    QFile f(alvane.Chemin(QStringLiteral("Statistiques.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lignes = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lignes.isEmpty()) lignes.removeFirst();
    return lignes;
}

} // namespace

TEST_F(Scenario, ReprendreUnCoupContreDifficilePuisGagner) {
    TAlvaneX& alvane = Programme();
    EcrirePartie(alvane);
    ASSERT_FALSE(HasFailure());
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    // La partie enregistrée, chargée depuis l'accueil.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Chargement));
    const TFenetreX navigateur = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    VERIFIER(Attendre([&] { return LibelleVu(Ecran(), navigateur, Ligne::AnnulerOuverture); }, 10s));
    Ecran().Cliquer(navigateur.Cadre.topLeft() + PlaceListe.topLeft() +
                    QPoint(PlaceListe.width() / 2, (Emplacement - 1) * HauteurLigne + HauteurLigne / 2));
    VERIFIER(CliquerLibelle(Ecran(), navigateur, Ligne::JouerOuverture));
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());
    const TGrille depart = GrilleDe(PartieDepart);
    VERIFIER(Attendre([&] { return LireGrille(Ecran().Capture(), plateau) == depart; }, 10s));

    // Le pion de la personne attend au-dessus du plateau (rangée 7) : c'est à elle.
    const auto aLaPersonne = [&] {
        return Attendre(
            [&] {
                const QImage image = Ecran().Capture();
                for (int c = 1; c <= 7; ++c)
                    if (CouleurCase(image, plateau, c, 7) == 1) return true;
                return false;
            },
            30s);
    };
    // Un pion de la personne et la réponse de l'ordinateur, attendue jusqu'à la grille prévue.
    const auto jouer = [&](int colonne, const std::string& apres) {
        if (!aLaPersonne()) return false;
        CliquerColonne(plateau, colonne);
        return Attendre([&] { return LireGrille(Ecran().Capture(), plateau) == GrilleDe(apres); }, 60s);
    };

    // Un mauvais coup, repris par Ctrl+Z : son pion et la réponse de l'ordinateur partent.
    VERIFIER(jouer(1, "443312"));
    VERIFIER(AttendreClavier(plateau));
    Ecran().ToucheEnfoncee("Control_L", true);
    Ecran().Touche("z");
    Ecran().ToucheEnfoncee("Control_L", false);
    VERIFIER(Attendre([&] { return LireGrille(Ecran().Capture(), plateau) == depart; }, 10s));

    // Un autre, repris par « Annuler le coup » du menu du jeu.
    VERIFIER(jouer(7, "443372"));
    VERIFIER(aLaPersonne());
    Ecran().Touche("Escape");
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::AnnulerCoup));
    VERIFIER(Attendre([&] { return LireGrille(Ecran().Capture(), plateau) == depart; }, 10s));

    // Puis la victoire : 5, l'ordinateur bloque en 2, 6 aligne la rangée du bas.
    VERIFIER(jouer(5, "443352"));
    VERIFIER(aLaPersonne());
    // Les pions gagnants clignotent : la manche est finie.
    CliquerColonne(plateau, 6);
    VERIFIER(Attendre([&] { return MancheFinie(LireGrille(Ecran().Capture(), plateau)); }, 10s));
    // La manche gagnée compte une victoire contre l'ordinateur difficile.
    const QString victoire = QStringLiteral("\tordinateur\t3\t1\t0\t0\t1\t1");
    VERIFIER(Attendre(
        [&] {
            const QStringList l = LignesStatistiques(alvane);
            return l.size() == 1 && l.front().endsWith(victoire);
        },
        10s));

    // Retour arrière sur la manche gagnée : le pion gagnant part, la victoire est décomptée ;
    // rejoué, il ne compte qu'une fois.
    VERIFIER(AttendreClavier(plateau));
    Ecran().Touche("BackSpace");
    VERIFIER(Attendre([&] { return LireGrille(Ecran().Capture(), plateau) == GrilleDe("443352"); }, 10s));
    VERIFIER(Attendre([&] { return LignesStatistiques(alvane).isEmpty(); }, 10s));
    VERIFIER(aLaPersonne());
    CliquerColonne(plateau, 6);
    VERIFIER(Attendre([&] { return MancheFinie(LireGrille(Ecran().Capture(), plateau)); }, 10s));
    VERIFIER(Attendre(
        [&] {
            const QStringList l = LignesStatistiques(alvane);
            return l.size() == 1 && l.front().endsWith(victoire);
        },
        10s));
}

TEST_F(Scenario, StatistiquesApresDeuxManches) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const TFenetreX plateau = LancerContreOrdinateur(menu);
    ASSERT_FALSE(HasFailure());

    // Deux manches au niveau facile, jouées jusqu'au bout.
    VERIFIER(MancheFinie(JouerJusquAuBout(plateau, {1, 2, 3, 4, 5, 6, 7})));
    CliquerColonne(plateau, 4);
    VERIFIER(Attendre([&] { return CompterPions(LireGrille(Ecran().Capture(), plateau)) <= 1; }, 10s));
    VERIFIER(MancheFinie(JouerJusquAuBout(plateau, {7, 6, 5, 4, 3, 2, 1})));
    // Une ligne, contre l'ordinateur facile, de deux manches.
    const auto deuxManches = [&] {
        const QStringList l = LignesStatistiques(alvane);
        if (l.size() != 1) return false;
        const QStringList champs = l.front().split(QLatin1Char('\t'));
        return champs.size() == 8 && champs[1] == QStringLiteral("ordinateur") && champs[2] == QStringLiteral("1") &&
               champs[3].toInt() + champs[4].toInt() + champs[5].toInt() == 2;
    };
    VERIFIER(Attendre(deuxManches, 10s));

    // Retour au menu, sans enregistrer ; l'accueil et son « Statistiques ».
    VERIFIER(AttendreClavier(plateau));
    Ecran().Touche("Escape");
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::RetourMenu));
    const auto question = Ecran().AttendreFenetre(EstInformations, 10s);
    VERIFIER(question.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *question, Ligne::Non));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentOrdinateur));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentModeJeu));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Statistiques));
    const auto fenetre = Ecran().AttendreFenetre(
        [](const TFenetreX& f) { return f.Titre == QStringLiteral("Statistiques"); }, 10s);
    VERIFIER(fenetre.has_value());

    // La ligne se lit dans la liste (du texte sombre sur la première ligne, sous les titres).
    const QRect premiereLigne(fenetre->Cadre.topLeft() + QPoint(14, 38), QSize(600, 16));
    const auto texteVu = [&] {
        const QImage image = Ecran().Capture();
        int sombres = 0;
        for (int y = premiereLigne.top(); y <= premiereLigne.bottom(); ++y)
            for (int x = premiereLigne.left(); x <= premiereLigne.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100) ++sombres;
        return sombres > 40;
    };
    VERIFIER(Attendre(texteVu, 10s));

    // « Tout effacer », la question, « Oui » : le fichier garde son seul en-tête, la liste se vide.
    Ecran().Cliquer(fenetre->Cadre.topLeft() + QPoint(190 + 75, 362 + 15));
    const auto boite = Ecran().AttendreFenetre(
        [&](const TFenetreX& f) { return f.Titre == QStringLiteral("Alvane") && f.Id != menu.Id && f.Cadre.width() >= 300; },
        10s);
    VERIFIER(boite.has_value());
    const QRect panneau(boite->Cadre.bottomLeft() - QPoint(0, 53), QSize(boite->Cadre.width(), 54));
    VERIFIER(Attendre(
        [&] { return CompterCouleur(Ecran().Capture(), panneau, 0xF0F0F0) > panneau.width() * 20; }, 5s));
    Ecran().Cliquer(boite->Cadre.topLeft() + QPoint(boite->Cadre.width() / 2 - 60, boite->Cadre.height() - 27));
    VERIFIER(Attendre([&] { return LignesStatistiques(alvane).isEmpty(); }, 10s));
    EXPECT_TRUE(QFileInfo::exists(alvane.Chemin(QStringLiteral("Statistiques.txt"))));
    VERIFIER(Attendre([&] { return !texteVu(); }, 10s));
}
