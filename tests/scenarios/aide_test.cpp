// F1 ouvre l'aide à la page de l'écran montré : le menu, le navigateur des parties (pour
// charger depuis l'accueil, pour enregistrer depuis le plateau) et le plateau. La fenêtre
// d'aide porte exactement son propre titre et se peint ; Échap la referme.
#include "scenario.h"

using namespace std::chrono_literals;

namespace {

bool EstAide(const TFenetreX& f) {
    return f.Titre.startsWith(QStringLiteral("Aide d'Alvane"));
}

// La page d'aide peinte : un fond clair sous le texte et les listes, là où le menu et le
// plateau sont sombres et une fenêtre pas encore peinte noire.
bool AidePeinte(const QImage& image, QRect cadre) {
    cadre &= image.rect();
    int clairs = 0;
    for (int y = cadre.top(); y <= cadre.bottom(); y += 2)
        for (int x = cadre.left(); x <= cadre.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) ++clairs;
        }
    return clairs > cadre.width() * cadre.height() / 4 / 3;
}

} // namespace

TEST_F(Scenario, AideF1) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    // F1 sur la fenêtre montrée, une fois qu'elle a le clavier, puis la fenêtre d'aide attendue
    // au premier plan avec son titre (celui de la page) et sa page peinte.
    const auto aideAttendue = [&](const TFenetreX& fenetre, const QString& page) {
        const QString titre = QStringLiteral("Aide d'Alvane - ") + page;
        if (!AttendreClavier(fenetre)) {
            ADD_FAILURE() << "le clavier ne va pas à la fenêtre où appuyer sur F1";
            return false;
        }
        Ecran().Touche("F1");
        QString titreVu;
        const bool vue = Attendre(
            [&] {
                const auto aide = Ecran().AttendreFenetre(EstAide, 0ms);
                if (aide) titreVu = aide->Titre;
                return aide && aide->Titre == titre && AidePeinte(Ecran().Capture(), aide->Cadre);
            },
            10s);
        if (!vue)
            ADD_FAILURE() << "aide attendue : « " << titre.toStdString() << " », aide vue : « "
                          << titreVu.toStdString() << " »";
        return vue;
    };
    // Échap dans l'aide la referme (elle prend le clavier en s'ouvrant).
    const auto fermerAide = [&] {
        const auto aide = Ecran().AttendreFenetre(EstAide, 0ms);
        if (!aide || !AttendreClavier(*aide)) return false;
        Ecran().Touche("Escape");
        return Attendre([&] { return !Ecran().AttendreFenetre(EstAide, 0ms).has_value(); }, 10s);
    };

    // Le menu, sur sa page d'accueil, sous la souris (sans gestionnaire de fenêtres, le
    // clavier va à la fenêtre sous le pointeur tant que personne ne prend le focus).
    Ecran().Deplacer(menu.Cadre.topLeft() + QPoint(200, 60));
    VERIFIER(aideAttendue(menu, QStringLiteral("Bienvenue dans Alvane")));
    VERIFIER(fermerAide());
    VERIFIER(alvane.Vivant(alvane.Premier()));

    // Le navigateur en chargement, ouvert depuis l'accueil ; « Annuler » y revient.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Chargement));
    const TFenetreX chargement = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    VERIFIER(aideAttendue(chargement, QStringLiteral("Reprendre une partie enregistrée")));
    VERIFIER(fermerAide());
    VERIFIER(CliquerLibelle(Ecran(), chargement, Ligne::AnnulerOuverture));
    VERIFIER(Attendre([&] { return !Ecran().AttendreFenetre(EstOuverture, 0ms).has_value(); }, 10s));

    // Le plateau d'un match contre l'ordinateur.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::ContreOrdinateur));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::JouerOrdinateur));
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());
    VERIFIER(aideAttendue(plateau, QStringLiteral("Jouer contre l'ordinateur")));
    VERIFIER(fermerAide());

    // Le navigateur en enregistrement, par le parchemin (ouvert du bouton droit) : le champ
    // du nom a le focus, F1 y mène à la page de l'enregistrement.
    Ecran().Cliquer(CentreCase(plateau, 4, 3), 3);
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::Enregistrer));
    const TFenetreX sauvegarde = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    VERIFIER(aideAttendue(sauvegarde, QStringLiteral("Enregistrer une partie")));
    VERIFIER(fermerAide());
    VERIFIER(CliquerLibelle(Ecran(), sauvegarde, Ligne::AnnulerOuverture));
    VERIFIER(Attendre([&] { return !Ecran().AttendreFenetre(EstOuverture, 0ms).has_value(); }, 10s));
    VERIFIER(alvane.Vivant(alvane.Premier()));
}
