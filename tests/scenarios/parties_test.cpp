// Une partie contre l'ordinateur enregistrée dans le troisième emplacement par le parchemin,
// retrouvée depuis l'accueil (l'aperçu montre les pions du plateau), rejouée, puis jetée à
// la corbeille du navigateur : le fichier part dans la corbeille du bureau, l'emplacement
// redevient « Sans Nom ».
#include <QFile>
#include <QFileInfo>

#include "scenario.h"
#include "windows/libelles.h"

using namespace std::chrono_literals;

namespace {

constexpr int Emplacement = 3;
// Dans le navigateur : la liste (lignes de 17 pixels), l'aperçu, la corbeille.
const QRect PlaceListe(80, 95, 160, 136);
const QPoint PlaceApercu(250, 95);
const QRect PlaceCorbeille(462, 165, 26, 34);
constexpr int HauteurLigne = 17;
constexpr uint32_t CouleurElement = 0xD8AF02;

QPoint CentreElement(const TFenetreX& ouverture, int numero) {
    return ouverture.Cadre.topLeft() + PlaceListe.topLeft() +
           QPoint(PlaceListe.width() / 2, (numero - 1) * HauteurLigne + HauteurLigne / 2);
}

// Les petits pions de l'aperçu (25 × 25, coin en (27c − 15, 181 − 29r)), lus comme les cases
// du plateau : la teinte moyenne de leur centre.
TGrille LireApercu(const QImage& image, const TFenetreX& ouverture) {
    TGrille g{};
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) {
            const QPoint centre =
                ouverture.Cadre.topLeft() + PlaceApercu + QPoint(27 * c - 15 + 12, 181 - 29 * r + 12);
            int rouge = 0, vert = 0, bleu = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QRgb p = image.pixel(centre + QPoint(dx, dy));
                    rouge += qRed(p);
                    vert += qGreen(p);
                    bleu += qBlue(p);
                }
            rouge /= 25;
            vert /= 25;
            bleu /= 25;
            int& v = g[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)];
            if (rouge > 160 && vert > 130 && bleu < 90)
                v = 1;
            else if (rouge > 160 && vert < 110 && bleu < 90)
                v = 2;
        }
    return g;
}

// La fenêtre du plateau montre son propre plateau : du bleu entre les trous, là où le menu
// resté dessous tant qu'elle ne s'est pas peinte a son fond brun.
bool PlateauAffiche(const QImage& image, const TFenetreX& plateau) {
    for (const QPoint& p :
         {CentreCase(plateau, 4, 3) + QPoint(45, 0), CentreCase(plateau, 6, 5) + QPoint(0, 46)}) {
        const QRgb c = image.pixel(p);
        if (qBlue(c) < 150 || qRed(c) > 100) return false;
    }
    return true;
}

int Jaunes(const TGrille& g) {
    int n = 0;
    for (const auto& colonne : g)
        for (const int v : colonne)
            n += v == 1;
    return n;
}

// Les pixels du texte d'un élément de la liste, hors de son numéro (« 3. »), relatifs à sa ligne.
QImage TexteElement(const QImage& image, const TFenetreX& ouverture, int numero, uint32_t couleur) {
    const QRect ligne(ouverture.Cadre.topLeft() + PlaceListe.topLeft() +
                          QPoint(40, (numero - 1) * HauteurLigne),
                      QSize(PlaceListe.width() - 40, HauteurLigne));
    QImage masque(ligne.size(), QImage::Format_Mono);
    masque.fill(0);
    for (int y = 0; y < ligne.height(); ++y)
        for (int x = 0; x < ligne.width(); ++x)
            if ((image.pixel(ligne.topLeft() + QPoint(x, y)) & 0xFFFFFFu) == couleur)
                masque.setPixel(x, y, 1);
    return masque;
}

int Pixels(const QImage& masque) {
    int n = 0;
    for (int y = 0; y < masque.height(); ++y)
        for (int x = 0; x < masque.width(); ++x)
            n += masque.pixelIndex(x, y) != 0;
    return n;
}

// Dans la question avant la corbeille, « Oui » se tient plus à droite que dans la table des
// libellés (x 118, non 60) : la souris le cherche là, attend qu'il s'allume et clique.
bool CliquerOui(TEcranX& ecran, const TFenetreX& question) {
    const TListeLabel& oui = ListeLibelles[static_cast<size_t>(Ligne::Oui - 1)];
    const QRect zone = QRect(118, oui.Vt, 45, 30).translated(question.Cadre.topLeft());
    QRect texte;
    if (!Attendre([&] { return !(texte = BoiteCouleur(ecran.Capture(), zone, oui.Couleur[0])).isEmpty(); },
                  10s))
        return false;
    ecran.Deplacer(texte.center() + QPoint(0, 40));
    ecran.Deplacer(texte.center());
    if (!Attendre([&] { return CompterCouleur(ecran.Capture(), zone, oui.Couleur[1]) >= 6; }, 5s))
        return false;
    ecran.Appuyer();
    ecran.Relacher();
    return true;
}

} // namespace

TEST_F(Scenario, EnregistrerCharger) {
    TAlvaneX& alvane = Programme();
    // Une maison dans le dossier du scénario : la corbeille du bureau y tombe.
    const QString maison = alvane.Chemin(QStringLiteral("maison"));
    QDir().mkpath(maison);
    alvane.Environnement = {QStringLiteral("HOME=") + maison,
                            QStringLiteral("XDG_DATA_HOME=") + maison + QStringLiteral("/.local/share")};
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    const TFenetreX plateau = LancerContreOrdinateur(menu);
    ASSERT_FALSE(HasFailure());
    VERIFIER(Attendre([&] { return PlateauAffiche(Ecran().Capture(), plateau); }, 10s));

    // À la personne de jouer : son pion attend au-dessus du plateau (rangée 7), et clignote.
    const auto aLaPersonne = [&](const TFenetreX& p) {
        return Attendre(
            [&] {
                const QImage image = Ecran().Capture();
                for (int c = 1; c <= 7; ++c)
                    if (CouleurCase(image, p, c, 7) == 1) return true;
                return false;
            },
            10s);
    };
    // Trois pions à la souris, chacun suivi de la réponse de la machine. Pendant l'annonce du
    // premier joueur et le coup de la machine, un clic n'est pas pris : il est repris. Le
    // k-ième pion jaune compte dès qu'il tombe dans une case.
    TGrille grille{};
    int jaunes = 0;
    for (const int colonne : {4, 3, 5}) {
        ++jaunes;
        const auto pose = [&] { return Jaunes(LireGrille(Ecran().Capture(), plateau)) >= jaunes; };
        VERIFIER(Attendre(
            [&] {
                if (pose()) return true;
                if (!aLaPersonne(plateau)) return false;
                CliquerColonne(plateau, colonne);
                return Attendre(pose, 2s);
            },
            20s));
    }
    VERIFIER(aLaPersonne(plateau));
    grille = LireGrille(Ecran().Capture(), plateau);
    EXPECT_GE(CompterPions(grille), 6);
    VERIFIER(!MancheFinie(grille));

    // Échap → « Enregistrer » : le navigateur s'ouvre en sauvegarde, le champ du nom a le
    // focus et le garde quand on choisit un emplacement dans la liste.
    Ecran().Touche("Escape");
    auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::Enregistrer));
    const TFenetreX sauvegarde = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    Ecran().Cliquer(CentreElement(sauvegarde, Emplacement));
    EXPECT_FALSE(LibelleVu(Ecran(), sauvegarde, Ligne::SauverOuverture)); // pas de nom, pas de « Sauver »
    VERIFIER(AttendreClavier(sauvegarde));
    Ecran().Taper(QStringLiteral("essai"));
    VERIFIER(CliquerLibelle(Ecran(), sauvegarde, Ligne::SauverOuverture));
    const QString fichier = alvane.Chemin(QStringLiteral("Parties/Alvane%1.kv").arg(Emplacement));
    VERIFIER(Attendre([&] { return QFileInfo::exists(fichier); }, 10s));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        EXPECT_TRUE(contenu.contains("Nom=Essai")) << contenu.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(alvane.Chemin(QStringLiteral("Parties/Alvane1.kv"))));

    // La partie est enregistrée : « Retour au menu » ne pose pas de question. Le navigateur
    // fermé, Échap attend que le clavier soit revenu au plateau.
    VERIFIER(AttendreClavier(plateau));
    Ecran().Touche("Escape");
    parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::RetourMenu));
    VERIFIER(Attendre(
        [&] {
            for (const TFenetreX& f : Ecran().Fenetres())
                if (f.Id == plateau.Id || EstInformations(f)) return false;
            return true;
        },
        10s));

    // Niveau contre l'ordinateur → mode de jeu → accueil, puis « Chargement d'une partie ».
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentOrdinateur));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::PrecedentModeJeu));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Chargement));
    const TFenetreX chargement = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    // La partie se lit dans la liste : sa ligne n'a pas le texte d'un emplacement vide.
    VERIFIER(Attendre([&] { return LibelleVu(Ecran(), chargement, Ligne::AnnulerOuverture); }, 10s));
    {
        const QImage image = Ecran().Capture();
        const QImage sansNom = TexteElement(image, chargement, 5, CouleurElement);
        EXPECT_GT(Pixels(sansNom), 20); // le texte se lit bien dans sa couleur
        EXPECT_EQ(TexteElement(image, chargement, 4, CouleurElement), sansNom);
        EXPECT_NE(TexteElement(image, chargement, Emplacement, CouleurElement), sansNom);
    }
    // Choisie, elle montre dans l'aperçu les pions du plateau.
    Ecran().Cliquer(CentreElement(chargement, Emplacement));
    VERIFIER(Attendre([&] { return LireApercu(Ecran().Capture(), chargement) == grille; }, 10s));

    // « Jouer » : le plateau revient avec les mêmes pions.
    VERIFIER(CliquerLibelle(Ecran(), chargement, Ligne::JouerOuverture));
    const TFenetreX repris = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());
    VERIFIER(Attendre([&] { return PlateauAffiche(Ecran().Capture(), repris); }, 10s));
    VERIFIER(Attendre([&] { return LireGrille(Ecran().Capture(), repris) == grille; }, 10s));
    // C'est à la personne, comme à l'enregistrement : la machine n'a pas joué.
    VERIFIER(aLaPersonne(repris));
    EXPECT_EQ(LireGrille(Ecran().Capture(), repris), grille);

    // Le parchemin → « Ouvrir » : le navigateur rouvre sur la partie chargée ; la corbeille
    // la jette après la question.
    VERIFIER(AttendreClavier(repris));
    Ecran().Touche("Escape");
    parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::Ouvrir));
    const TFenetreX ouverture = AttendreFenetre(EstOuverture, "le navigateur");
    ASSERT_FALSE(HasFailure());
    VERIFIER(Attendre([&] { return LireApercu(Ecran().Capture(), ouverture) == grille; }, 10s));
    const QPoint corbeille = ouverture.Cadre.topLeft() + PlaceCorbeille.center();
    Ecran().Deplacer(corbeille + QPoint(0, 40));
    Ecran().Cliquer(corbeille);
    const auto question = Ecran().AttendreFenetre(EstInformations, 10s);
    VERIFIER(question.has_value());
    VERIFIER(CliquerOui(Ecran(), *question));
    VERIFIER(Attendre([&] { return !QFileInfo::exists(fichier); }, 10s));
    EXPECT_TRUE(
        QFileInfo::exists(maison + QStringLiteral("/.local/share/Trash/files/Alvane%1.kv").arg(Emplacement)));
    // L'emplacement vide : un aperçu sans pion, la ligne « Sans Nom » comme ses voisines
    // (comparées une fois la sélection passée à une autre ligne).
    VERIFIER(Attendre([&] { return CompterPions(LireApercu(Ecran().Capture(), ouverture)) == 0; }, 10s));
    Ecran().Cliquer(CentreElement(ouverture, 1));
    VERIFIER(Attendre(
        [&] {
            const QImage image = Ecran().Capture();
            return TexteElement(image, ouverture, Emplacement, CouleurElement) ==
                   TexteElement(image, ouverture, 5, CouleurElement);
        },
        10s));
    VERIFIER(alvane.Vivant(alvane.Premier()));
}
