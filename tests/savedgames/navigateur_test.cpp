// Le navigateur des parties enregistrées sous la plate-forme sans écran.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/boxlist.h"
#include "kit/controles.h"
#include "kit/son.h"
#include "outils_parties.h"
#include "players/listes.h"
#include "savedgames/ouverture_qt.h"

namespace {

// Built once from TFiche's image list and shared by every test; each TOuverture is constructed
// from it.
const QImage& Parchemin() {
    static const QImage image = [] {
        TFiche fiche;
        return fiche.Images().Items.Find(QStringLiteral("Parchemin")).Picture();
    }();
    return image;
}

class Navigateur : public ::testing::Test {
protected:
    void SetUp() override {
        SonCoupe = Faux;
        // Sounds are recorded instead of played; TearDown puts JouerSon back.
        SonControles = [this](const QString& nom) { FSons << nom; };
        // Windows open on slot 1 unless a test changes EmplacementChoisi.
        EmplacementChoisi = 1;
        // This entry matches the ID in PartieVirtuel, so slot 4 is loadable until a test empties
        // the list.
        JoueursVirtuels = {{"/j/Zoé.kvj", "Zoé", "", DateZoe}};
        // Slots 1, 2 and 4 hold games; slot 3 stays empty.
        EcrireEmplacement(1, PartieADeux);
        EcrireEmplacement(2, PartieOrdinateur);
        EcrireEmplacement(4, PartieVirtuel);
    }
    void TearDown() override {
        JoueursVirtuels.clear();
        SonControles = [](const QString& nom) { JouerSon(nom); };
    }

    // Montre le navigateur sans boucle modale.
    void Montrer(TOuverture& o, int32_t mode) {
        // Tag carries the mode. show() replaces the modal Montrer so the test can drive the window
        // directly.
        o.Tag = mode;
        o.show();
    }

    // Gives each test its own program folder and trash in a temporary directory.
    TDossierEssai FDossier;
    QStringList FSons; // sons des contrôles, dans l'ordre
};

} // namespace

TEST_F(Navigateur, DispositionEtContenu) {
    TOuverture o(Parchemin());
    // Le parchemin du plateau couché : plus large que haut, découpé selon sa forme.
    EXPECT_EQ(o.size(), QSize(Parchemin().height(), Parchemin().width()));
    // A non-empty mask cuts the window to the parchment's outline.
    EXPECT_FALSE(o.mask().isEmpty());
    EXPECT_LT(o.mask().rectCount(), o.width() * o.height());
    Montrer(o, ModeOuvertureCharger);
    EXPECT_EQ(o.Titre().text(), QStringLiteral("Chargement d'une partie"));
    EXPECT_FALSE(o.ChampNom().isVisibleTo(&o));
    EXPECT_FALSE(o.LegendeNom().isVisibleTo(&o));
    EXPECT_EQ(o.Liste().geometry(), QRect(80, 95, 160, 136));
    EXPECT_EQ(o.Apercu().pos(), QPoint(250, 95));
    EXPECT_EQ(o.Corbeille().geometry(), QRect(462, 165, 26, 34));
    // Empty slots show Sans Nom; the others show the names stored in their files.
    const QStringList attendus = {"Revanche", "Contre Lui", "Sans Nom", "Contre Zoé",
                                  "Sans Nom", "Sans Nom",   "Sans Nom", "Sans Nom"};
    EXPECT_EQ(o.Liste().Items(), attendus);
    // Huit lignes de 17 pixels : la dernière tient dans la liste.
    EXPECT_EQ(o.Liste().GetPos(8), 136);
    EXPECT_EQ(o.Liste().CurentItem(), 1);
    EXPECT_TRUE(o.CommandeVisible(ResultatOuvertureCharger));
    EXPECT_FALSE(o.CommandeVisible(ResultatOuvertureSauver));
    EXPECT_TRUE(o.CommandeVisible(ResultatOuvertureAnnuler));
    EXPECT_TRUE(o.Corbeille().isVisibleTo(&o));

    // L'aperçu : le petit pion rouge du premier coup dans la colonne 4, en bas ; rien en colonne 7.
    const QImage apercu = o.Apercu().pixmap().toImage();
    const QImage vide = QPixmap::fromImage(QImage(QStringLiteral(":/APERCU"))).toImage();
    // The centre is taken 12 px from the point given by XPetitPion and YPetitPion.
    const QPoint centreRouge(XPetitPion(4) + 12, YPetitPion(1) + 12);
    const QPoint centreVide(XPetitPion(7) + 12, YPetitPion(1) + 12);
    EXPECT_NE(apercu.pixel(centreRouge), vide.pixel(centreRouge));
    EXPECT_EQ(apercu.pixel(centreVide), vide.pixel(centreVide));
    EXPECT_GT(qRed(apercu.pixel(centreRouge)), 150);
    EXPECT_LT(qGreen(apercu.pixel(centreRouge)), 120);

    // Un emplacement vide : ni corbeille, ni « Jouer », un plateau vide.
    o.Choisir(3);
    EXPECT_FALSE(o.Corbeille().isVisibleTo(&o));
    EXPECT_FALSE(o.CommandeVisible(ResultatOuvertureCharger));
    EXPECT_EQ(o.Apercu().pixmap().toImage().pixel(centreRouge), vide.pixel(centreRouge));
    EXPECT_FALSE(o.BulleActive());
}

TEST_F(Navigateur, SauverSelonLeNomTape) {
    TOuverture o(Parchemin());
    Montrer(o, ModeOuvertureSauver);
    EXPECT_EQ(o.Titre().text(), QStringLiteral("Sauvegarde d'une partie"));
    EXPECT_TRUE(o.ChampNom().isVisibleTo(&o));
    EXPECT_EQ(o.LegendeNom().text(), QStringLiteral("Nom :"));
    EXPECT_FALSE(o.CommandeVisible(ResultatOuvertureCharger));
    o.Choisir(3);
    struct Cas {
        const char* tape;
        const char* champ;
        bool sauver;
    };
    // Typing goes through name cleaning: digits and points are dropped, words are capitalised and
    // the name is cut to 15 characters. Save shows only when the name is not empty and not Sans
    // Nom.
    const Cas cas[] = {
        {"", "", false},
        {"Sans Nom", "Sans Nom", false},
        {"sans nom", "Sans Nom", false},
        // Chiffres et point tapés n'ont aucun effet.
        {"12.", "", false},
        {"Re2va.nche", "Revanche", true},
        {"ma revanche", "Ma Revanche", true},
        {"Une Tres Longue Partie", "Une Tres Longue", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        o.ChampNom().clear();
        // keyClicks sends one key at a time, so each character is filtered as it is typed.
        QTest::keyClicks(&o.ChampNom(), QString::fromUtf8(c.tape));
        EXPECT_EQ(o.ChampNom().text(), QString::fromUtf8(c.champ));
        EXPECT_EQ(o.CommandeVisible(ResultatOuvertureSauver), c.sauver);
    }
    EXPECT_EQ(o.NomTape(), "Une Tres Longue");
    // Un double clic sélectionne tout le nom, et non le seul mot cliqué.
    QTest::mouseDClick(&o.ChampNom(), Qt::LeftButton, {}, QPoint(5, 5));
    // Lets queued events run before the selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(o.ChampNom().selectedText(), QStringLiteral("Une Tres Longue"));
}

TEST_F(Navigateur, UnEmplacementVideGardeLeNomTape) {
    TOuverture o(Parchemin());
    Montrer(o, ModeOuvertureSauver);
    o.ChampNom().clear();
    QTest::keyClicks(&o.ChampNom(), QStringLiteral("Ma Partie"));
    // Choosing an empty slot keeps the typed name.
    o.Choisir(3);
    EXPECT_EQ(o.ChampNom().text(), QStringLiteral("Ma Partie"));
    EXPECT_TRUE(o.CommandeVisible(ResultatOuvertureSauver));
    // Une partie choisie donne son nom, tout sélectionné (la frappe le remplace).
    o.Choisir(2);
    EXPECT_EQ(o.ChampNom().text(), QStringLiteral("Contre Lui"));
    EXPECT_EQ(o.ChampNom().selectedText(), QStringLiteral("Contre Lui"));
    EXPECT_TRUE(o.Corbeille().isVisibleTo(&o));
}

TEST_F(Navigateur, RetourDuProgrammeReduitGardeLeChoixEtLeNom) {
    TOuverture o(Parchemin());
    Montrer(o, ModeOuvertureSauver);
    o.Choisir(3);
    o.ChampNom().clear();
    QTest::keyClicks(&o.ChampNom(), QStringLiteral("Ma Partie"));
    // Le programme réduit puis rappelé : la fenêtre se remontre sans s'ouvrir de nouveau.
    o.showMinimized();
    o.showNormal();
    o.Liste().repaint();
    EXPECT_EQ(o.Liste().CurentItem(), 3);
    EXPECT_EQ(o.ChampNom().text(), QStringLiteral("Ma Partie"));
    EXPECT_TRUE(o.CommandeVisible(ResultatOuvertureSauver));
}

TEST_F(Navigateur, JoueurVirtuelDisparu) {
    // With no virtual players, the ID in slot 4 matches nothing.
    JoueursVirtuels.clear();
    TOuverture o(Parchemin());
    Montrer(o, ModeOuvertureCharger);
    o.Choisir(4);
    EXPECT_EQ(o.Choix().NoJoueurVirtuel, 0);
    EXPECT_FALSE(o.CommandeVisible(ResultatOuvertureCharger));
    // Le double clic ne charge rien.
    QTest::mouseDClick(&o.Liste(), Qt::LeftButton, {}, QPoint(20, 3 * 17 + 8));
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(o.result(), 0);
    // La carte dit l'absence en rouge.
    o.MontrerBulle(QPoint(20, 3 * 17 + 8));
    ASSERT_TRUE(o.Carte().ModeCarte());
    EXPECT_TRUE(o.Carte().isVisible());
    const QImage carte = o.Carte().Dessin();
    int rouges = 0;
    // Counts strongly red pixels in rows 70 to 89 of the card drawing; more than 20 means red text
    // is drawn there.
    for (int y = 70; y < 90; ++y)
        for (int x = 0; x < carte.width(); ++x) {
            const QRgb p = carte.pixel(x, y);
            rouges += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    EXPECT_GT(rouges, 20);
    // Mais elle se supprime : le fichier va à la corbeille, l'emplacement devient vide.
    bool question = false;
    // Replaces the confirmation question: records that it was asked and answers yes.
    o.OnConfirmerSuppression = [&] {
        question = true;
        return true;
    };
    ASSERT_TRUE(o.Corbeille().isVisibleTo(&o));
    o.Corbeille().Cliquer();
    EXPECT_TRUE(question);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(CheminPartie(4))));
    // The file goes to the trash that TDossierEssai set up, under its own name.
    EXPECT_TRUE(QFile::exists(FDossier.Corbeille() + QStringLiteral("/Alvane4.kv")));
    EXPECT_EQ(o.Liste().Items()[3], QStringLiteral("Sans Nom"));
    EXPECT_FALSE(o.Corbeille().isVisibleTo(&o));
    EXPECT_FALSE(o.Carte().isVisible());
    // Exactly one sound was played, POUBELLE.
    EXPECT_EQ(FSons, QStringList{QStringLiteral("POUBELLE")});
}

TEST_F(Navigateur, CartesEtBulle) {
    TOuverture o(Parchemin());
    Montrer(o, ModeOuvertureCharger);
    o.Choisir(4);
    // Hors de l'élément choisi, pas de carte.
    o.MontrerBulle(QPoint(20, 8));
    EXPECT_FALSE(o.Carte().isVisible());
    // 3*17+2 = 53 lies in row 4, the chosen slot.
    o.MontrerBulle(QPoint(20, 3 * 17 + 2));
    EXPECT_TRUE(o.Carte().isVisible());
    EXPECT_EQ(o.Carte().size(), QSize(380, 165));
    // Le contour : une ellipse sous une bande de 15 pixels.
    EXPECT_FALSE(o.Carte().mask().contains(QPoint(190, 10)));
    EXPECT_TRUE(o.Carte().mask().contains(QPoint(190, 90)));
    EXPECT_FALSE(o.Carte().mask().contains(QPoint(3, 20)));
    EXPECT_EQ(o.Carte().Lignes()[2], "Seul contre un joueur virtuel (Zoé)");
    // Un emplacement vide coupe la bulle ; un clic sur une partie la remet.
    o.Choisir(3);
    EXPECT_FALSE(o.BulleActive());
    EXPECT_FALSE(o.Carte().isVisible());
    // y = 2*17+2 = 36 is row 3, the empty slot: still no card.
    o.MontrerBulle(QPoint(20, 2 * 17 + 2));
    EXPECT_FALSE(o.Carte().isVisible());
    // A click in row 2 selects slot 2, a saved game, and turns the bubble back on.
    QTest::mouseClick(&o.Liste(), Qt::LeftButton, {}, QPoint(20, 1 * 17 + 5));
    EXPECT_EQ(o.Liste().CurentItem(), 2);
    EXPECT_TRUE(o.BulleActive());
}

TEST_F(Navigateur, SupprimerUnePartieDejaPartie) {
    TOuverture o(Parchemin());
    Montrer(o, ModeOuvertureCharger);
    o.Choisir(2);
    o.OnConfirmerSuppression = [] { return true; };
    // The file is removed from outside the window, so the click finds nothing to delete.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(CheminPartie(2))));
    o.Corbeille().Cliquer();
    // Rien ne change à l'écran, aucun son.
    EXPECT_EQ(o.Liste().Items()[1], QStringLiteral("Contre Lui"));
    EXPECT_TRUE(o.Corbeille().isVisibleTo(&o));
    EXPECT_TRUE(FSons.isEmpty());
    // « Non » à la question : le fichier reste.
    o.Choisir(1);
    // The question now answers no.
    o.OnConfirmerSuppression = [] { return false; };
    o.Corbeille().Cliquer();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(CheminPartie(1))));
    EXPECT_EQ(o.Liste().Items()[0], QStringLiteral("Revanche"));
}

TEST_F(Navigateur, ToucheEtResultats) {
    struct Cas {
        const char* nom;
        int32_t mode;
        int32_t emplacement;
        std::function<void(TOuverture&)> geste;
        int32_t resultat;
    };
    // Sends the key to the widget that has focus, or to the window if none has it.
    const auto touche = [](Qt::Key k) {
        return [k](TOuverture& o) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &o, k);
        };
    };
    // Le libellé du navigateur qui porte cette action, activé comme par un clic.
    const auto libelle = [](int32_t action) {
        return [action](TOuverture& o) {
            // front() takes the first image of that command row.
            ImagesLigne(&o, LigneCommande(PageOuverture, action)).front()->ActiverLibelle();
        };
    };
    // Return loads in load mode and saves in save mode; slot 2 already names a game, so Save is
    // available there. Escape cancels, even from the name field.
    const Cas cas[] = {
        {"Échap en chargement", ModeOuvertureCharger, 1, touche(Qt::Key_Escape), ResultatOuvertureAnnuler},
        {"Entrée en chargement", ModeOuvertureCharger, 1, touche(Qt::Key_Return), ResultatOuvertureCharger},
        {"Entrée en sauvegarde", ModeOuvertureSauver, 2, touche(Qt::Key_Return), ResultatOuvertureSauver},
        {"Échap dans le champ", ModeOuvertureSauver, 2, touche(Qt::Key_Escape), ResultatOuvertureAnnuler},
        {"double clic", ModeOuvertureCharger, 2,
         [](TOuverture& o) { QTest::mouseDClick(&o.Liste(), Qt::LeftButton, {}, QPoint(20, 17 + 5)); },
         ResultatOuvertureCharger},
        {"libellé Annuler", ModeOuvertureCharger, 1, libelle(ResultatOuvertureAnnuler),
         ResultatOuvertureAnnuler},
        {"libellé Sauver", ModeOuvertureSauver, 1, libelle(ResultatOuvertureSauver), ResultatOuvertureSauver},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TOuverture o(Parchemin());
        EmplacementChoisi = c.emplacement;
        // o.Montrer blocks until the window closes, so the gesture runs from TRepondeur once the
        // modal window is shown.
        TRepondeur repondeur;
        int32_t choisi = 0;
        repondeur.Ajouter([&](QWidget*) {
            // Records the slot the window opened on before the gesture changes anything.
            choisi = o.Emplacement();
            c.geste(o);
        });
        EXPECT_EQ(o.Montrer(c.mode), c.resultat);
        // La fenêtre s'ouvre sur l'emplacement retenu.
        EXPECT_EQ(choisi, c.emplacement);
    }
}
