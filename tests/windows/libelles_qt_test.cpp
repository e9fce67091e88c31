#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include "kit/controles.h"
#include "shell/parametres.h"
#include "windows/libelles_qt.h"

namespace {

// Une fenêtre qui porte des libellés et note leurs clics.
class TFenetreTemoin : public QWidget, public IProprietaireLibelles {
public:
    explicit TFenetreTemoin(QSize taille) {
        setFixedSize(taille);
        setMouseTracking(true);
    }
    void ActiverLibelle(TLabels& l) override { Actions.push_back(l.ActionPage); }
    std::vector<int32_t> Actions;

protected:
    // Comme les fenêtres du programme : la souris sur le fond quitte le survol.
    void mouseMoveEvent(QMouseEvent*) override { QuitterLibelleSurvole(); }
};

class Libelles : public ::testing::Test {
protected:
    void SetUp() override {
        SonControles = [this](const QString& nom) { Sons << nom; };
        LivretVisible = nullptr;
        Fenetre = std::make_unique<TFenetreTemoin>(QSize(1024, 768));
        CreerLibelles(TProprietaireLibelle::MenuGeneral, Fenetre.get());
    }
    void TearDown() override {
        Fenetre.reset();
        SonControles = nullptr;
        LivretVisible = nullptr;
    }
    TLabels* Image(int32_t ligne, int32_t n) {
        const auto images = ImagesLigne(Fenetre.get(), ligne);
        return n <= static_cast<int32_t>(images.size()) ? images[static_cast<size_t>(n - 1)] : nullptr;
    }
    // L'image vue (la plus haute) au milieu du libellé.
    QWidget* Dessus(int32_t ligne) {
        const TLabels* l = Image(ligne, 1);
        return Fenetre->childAt(l->geometry().center());
    }
    static void Entrer(QWidget* w) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &e);
    }
    static void Sortir(QWidget* w) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Bouger(QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Bouton(QWidget* w, QEvent::Type type, Qt::MouseButton b = Qt::LeftButton, QPoint p = {3, 3}) {
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        // Le clic d'un libellé vient au tour de boucle qui suit le relâchement.
        if (type == QEvent::MouseButtonRelease) QCoreApplication::processEvents();
    }
    int32_t Etats(int32_t ligne) {
        // Les images d'un libellé s'accordent toujours sur l'état.
        int32_t etat = Image(ligne, 1)->Etat;
        for (TLabels* l : ImagesLigne(Fenetre.get(), ligne))
            EXPECT_EQ(etat, l->Etat);
        return etat;
    }

    std::unique_ptr<TFenetreTemoin> Fenetre;
    QStringList Sons;
};

} // namespace

TEST_F(Libelles, CreationDesImagesSuperposees) {
    int32_t attendues = 0;
    const TPlageLibelles menu = PlageLibelles(TProprietaireLibelle::MenuGeneral);
    for (int32_t n = menu.Premier; n <= menu.Dernier; ++n)
        attendues += NombreImages(ListeLibelles[static_cast<size_t>(n - 1)]);
    int32_t creees = 0;
    for (TLabels* l : ListeLabels)
        if (l && l->parentWidget() == Fenetre.get()) ++creees;
    EXPECT_EQ(attendues, creees);

    for (int32_t n : {2, 7, 33, 44}) {
        const auto images = ImagesLigne(Fenetre.get(), n);
        const TListeLabel& ligne = ListeLibelles[static_cast<size_t>(n - 1)];
        ASSERT_EQ(static_cast<size_t>(NombreImages(ligne)), images.size()) << n;
        for (size_t i = 0; i < images.size(); ++i) {
            // Même place, numéros consécutifs, image i ; la première au-dessus.
            EXPECT_EQ(images[0]->geometry(), images[i]->geometry());
            EXPECT_EQ(images[0]->Numero + static_cast<int32_t>(i), images[i]->Numero);
            EXPECT_EQ(static_cast<int32_t>(i) + 1, images[i]->NoImage);
            EXPECT_EQ(ligne.Page, images[i]->Page);
            EXPECT_EQ(ligne.Vt, images[i]->y());
        }
        // Seule la page du libellé est montrée, et de deux libellés au même endroit, celui du rôle voulu.
        AfficherLibellesPage(Fenetre.get(), ligne.Page);
        AfficherRoles(PageModeJeu, {QString::fromUtf8(n == 44 ? Roles::SansVirtuel : Roles::AvecVirtuel)});
        EXPECT_EQ(images[0], Dessus(n)) << n;
    }
    // Centrés dans la fenêtre, sur x = 790, ou à leur place.
    const TLabels* titre = Image(40, 1);
    EXPECT_EQ(512 - titre->width() / 2, titre->x());
    const TLabels* quitter = Image(5, 1);
    EXPECT_EQ(790 - quitter->width() / 2, quitter->x());
    EXPECT_EQ(780, Image(33, 1)->x());
    // Fond transparent, texte opaque, ombre décalée : l'image n'est pas vide.
    const QImage image = Image(2, 1)->pixmap().toImage();
    EXPECT_EQ(0, qAlpha(image.pixel(0, image.height() - 1)));
    bool encre = false;
    for (int y = 0; y < image.height() && !encre; ++y)
        for (int x = 0; x < image.width() && !encre; ++x)
            encre = qAlpha(image.pixel(x, y)) == 255;
    EXPECT_TRUE(encre);
}

TEST_F(Libelles, LePortDesReglagesDansLaLigne56) {
    EXPECT_TRUE(Image(56, 1)->Caption.contains(QStringLiteral("(port 4881)")));
    const int32_t port = Parametres.Port;
    Parametres.Port = 6000;
    TFenetreTemoin autre(QSize(1024, 768));
    CreerLibelles(TProprietaireLibelle::MenuGeneral, &autre);
    Parametres.Port = port;
    EXPECT_TRUE(ImagesLigne(&autre, 56).front()->Caption.contains(QStringLiteral("(port 6000)")));
    // Les libellés déjà faits ne changent pas.
    EXPECT_TRUE(Image(56, 1)->Caption.contains(QStringLiteral("(port 4881)")));
}

TEST_F(Libelles, SurvolPressionRelachement) {
    AfficherLibellesPage(Fenetre.get(), 0);
    Entrer(Image(2, 1));
    EXPECT_EQ(1, Etats(2));
    EXPECT_TRUE(LibelleSurvole.Actif);
    EXPECT_EQ(Image(2, 2), LibelleSurvole.Image);
    EXPECT_EQ(Image(2, 2), Dessus(2));

    Bouton(Image(2, 2), QEvent::MouseButtonPress);
    EXPECT_EQ(2, Etats(2));
    EXPECT_EQ(Image(2, 3), Dessus(2));
    EXPECT_EQ(QStringList{QStringLiteral("CLIC")}, Sons);
    EXPECT_TRUE(Fenetre->Actions.empty()); // le clic vient au relâchement

    Bouton(Image(2, 2), QEvent::MouseButtonRelease);
    EXPECT_EQ(0, Etats(2));
    EXPECT_EQ(Image(2, 1), Dessus(2));
    EXPECT_EQ(std::vector<int32_t>{1}, Fenetre->Actions);

    // Relâché hors du libellé : il revient au repos, sans clic.
    Entrer(Image(3, 1));
    Bouton(Image(3, 2), QEvent::MouseButtonPress);
    Bouton(Image(3, 2), QEvent::MouseButtonRelease, Qt::LeftButton, {-50, -50});
    EXPECT_EQ(0, Etats(3));
    EXPECT_EQ(std::vector<int32_t>{1}, Fenetre->Actions);

    // Sortie du survol.
    Entrer(Image(4, 1));
    Sortir(Image(4, 2));
    EXPECT_EQ(0, Etats(4));
    EXPECT_FALSE(LibelleSurvole.Actif);
    EXPECT_EQ(Image(4, 1), Dessus(4));
}

TEST_F(Libelles, SonsEtActionsALaPression) {
    struct TCas {
        int32_t Ligne;
        bool Clic;              // « CLIC » à la pression
        bool ActionALaPression; // le curseur de difficulté bouge avant le relâchement
    };
    const TCas cas[] = {
        {33, false, true}, {34, false, true}, {35, false, true}, {5, false, false}, {29, true, false}};
    for (const TCas& c : cas) {
        Sons.clear();
        Fenetre->Actions.clear();
        Entrer(Image(c.Ligne, 1));
        Bouton(Image(c.Ligne, 2), QEvent::MouseButtonPress);
        EXPECT_EQ(c.Clic, Sons.contains(QStringLiteral("CLIC"))) << c.Ligne;
        EXPECT_EQ(c.ActionALaPression, !Fenetre->Actions.empty()) << c.Ligne;
        Bouton(Image(c.Ligne, 2), QEvent::MouseButtonRelease);
        EXPECT_EQ(ListeLibelles[static_cast<size_t>(c.Ligne - 1)].ActionPage, Fenetre->Actions.back())
            << c.Ligne;
    }
}

TEST_F(Libelles, CeQuiNeChangeRien) {
    // Non cliquable : une image, jamais de survol ni de son.
    Entrer(Image(40, 1));
    Bouton(Image(40, 1), QEvent::MouseButtonPress);
    Bouton(Image(40, 1), QEvent::MouseButtonRelease);
    EXPECT_EQ(0, Etats(40));
    EXPECT_FALSE(LibelleSurvole.Actif);
    EXPECT_TRUE(Sons.isEmpty());
    EXPECT_TRUE(Fenetre->Actions.empty());

    // Bouton droit : ignoré.
    Entrer(Image(2, 1));
    Bouton(Image(2, 2), QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(1, Etats(2));
    Sortir(Image(2, 2));

    // Livret montré : aucun survol.
    LivretVisible = [] { return true; };
    Entrer(Image(3, 1));
    EXPECT_EQ(0, Etats(3));
    Bouger(Image(3, 1));
    EXPECT_EQ(0, Etats(3));
    EXPECT_TRUE(Sons.isEmpty());
}

TEST_F(Libelles, JamaisDeuxLibellesSurvoles) {
    Entrer(Image(2, 1));
    // La souris file sur le libellé suivant sans que la sortie du premier soit vue.
    Bouger(Image(3, 1));
    EXPECT_EQ(0, Etats(2));
    EXPECT_EQ(1, Etats(3));
    EXPECT_EQ(Image(3, 2), LibelleSurvole.Image);
    // Retour au fond de la fenêtre.
    QuitterLibelleSurvole();
    EXPECT_EQ(0, Etats(3));
    EXPECT_FALSE(LibelleSurvole.Actif);
}

TEST_F(Libelles, UnLibelleSansEntreeRepondAuMouvementEtALaPression) {
    // Un libellé paru sous une souris immobile : Qt ne lui a peut-être dit aucune entrée.
    AfficherLibellesPage(Fenetre.get(), 0);
    ASSERT_FALSE(LibelleSurvole.Actif);
    Bouger(Image(2, 1));
    EXPECT_EQ(1, Etats(2));
    EXPECT_EQ(Image(2, 2), LibelleSurvole.Image);
    EXPECT_EQ(Image(2, 2), Dessus(2));
    QuitterLibelleSurvole();

    // Cliqué sans aucun mouvement, sur l'image de repos : enfoncé, puis le clic au relâchement.
    Bouton(Image(3, 1), QEvent::MouseButtonPress);
    EXPECT_EQ(2, Etats(3));
    EXPECT_EQ(Image(3, 3), Dessus(3));
    EXPECT_EQ(QStringList{QStringLiteral("CLIC")}, Sons);
    Bouton(Image(3, 1), QEvent::MouseButtonRelease);
    EXPECT_EQ(0, Etats(3));
    EXPECT_EQ(std::vector<int32_t>{ListeLibelles[2].ActionPage}, Fenetre->Actions);

    // Un libellé resté allumé (sa sortie perdue) s'éteint quand un autre s'allume ou est enfoncé.
    Entrer(Image(2, 1));
    Entrer(Image(4, 1));
    EXPECT_EQ(0, Etats(2));
    EXPECT_EQ(1, Etats(4));
    Bouton(Image(5, 1), QEvent::MouseButtonPress);
    EXPECT_EQ(0, Etats(4));
    EXPECT_EQ(2, Etats(5));
    Bouton(Image(5, 1), QEvent::MouseButtonRelease);
    EXPECT_EQ(0, Etats(5));
}

TEST_F(Libelles, RolesDUnePage) {
    const auto visible = [&](int32_t ligne) { return !Image(ligne, 1)->isHidden(); };
    AfficherRoles(PageCreationLocale, {QStringLiteral("LANCER"), QStringLiteral("PRECEDENT"), QStringLiteral("ADRESSE")});
    EXPECT_TRUE(visible(16));
    EXPECT_FALSE(visible(17));
    EXPECT_FALSE(visible(18));
    EXPECT_FALSE(visible(38));
    EXPECT_TRUE(visible(19));
    EXPECT_TRUE(visible(54));
    EXPECT_FALSE(visible(57));
    for (TLabels* l : ImagesLigne(Fenetre.get(), 17))
        EXPECT_TRUE(l->isHidden());

    AfficherRoles(PageCreationLocale, {QStringLiteral("JOUERGRIS")});
    EXPECT_TRUE(visible(38));
    EXPECT_FALSE(visible(16));
    EXPECT_TRUE(visible(51)); // sans rôle : pas touché
    // Les autres pages ne bougent pas, même avec le même rôle.
    EXPECT_TRUE(visible(22));
}

TEST_F(Libelles, AvecLaVraieSouris) {
    // Par le système de fenêtres : c'est l'image du dessus qui reçoit la souris.
    AfficherLibellesPage(Fenetre.get(), 0);
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get()));
    // QTest se souvient des boutons d'un essai précédent du même processus (un double clic y
    // laisse le bouton noté enfoncé) : la souris repart relâchée, hors des libellés.
    QTest::mouseRelease(Fenetre.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const QPoint dessus = Image(2, 1)->geometry().center();
    const QPoint ailleurs(5, 5);
    QTest::mouseMove(Fenetre.get(), ailleurs);
    QTest::mouseMove(Fenetre.get(), dessus);
    EXPECT_EQ(1, Etats(2));
    QTest::mouseMove(Fenetre.get(), dessus + QPoint(1, 0));
    EXPECT_EQ(1, Etats(2));
    // Qt donne la pression au widget qu'on lui nomme : celui du dessus, comme le ferait la souris.
    QWidget* cible = Fenetre->childAt(dessus);
    EXPECT_EQ(Image(2, 2), cible);
    QTest::mousePress(cible, Qt::LeftButton, Qt::NoModifier, cible->mapFrom(Fenetre.get(), dessus));
    EXPECT_EQ(2, Etats(2));
    QTest::mouseRelease(cible, Qt::LeftButton, Qt::NoModifier, cible->mapFrom(Fenetre.get(), dessus));
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<int32_t>{1}, Fenetre->Actions);
    EXPECT_NE(2, Etats(2));
    // Revenu au repos, survolé de nouveau, puis quitté d'un seul mouvement.
    QTest::mouseMove(Fenetre.get(), dessus);
    EXPECT_EQ(1, Etats(2));
    QTest::mouseMove(Fenetre.get(), ailleurs);
    QCoreApplication::processEvents();
    EXPECT_EQ(0, Etats(2));
    EXPECT_FALSE(LibelleSurvole.Actif);
    // Survolé, parcouru, puis quitté.
    for (QPoint p : {dessus, dessus + QPoint(2, 0), dessus + QPoint(4, 0)})
        QTest::mouseMove(Fenetre.get(), p);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, Etats(2));
    QTest::mouseMove(Fenetre.get(), ailleurs);
    QCoreApplication::processEvents();
    EXPECT_EQ(0, Etats(2));
}
