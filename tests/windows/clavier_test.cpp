// Les menus au clavier seul et ce qu'en lisent les lecteurs d'écran, sous la plate-forme sans
// écran, avec le vrai programme dans un dossier à lui : Tab, Maj+Tab et les flèches parmi ce
// qui se clique, Entrée et Espace, Échap, les champs qui gardent leurs touches, la souris et
// le clavier mêlés ; le menu du jeu, les questions, le navigateur ; le plateau d'une personne
// seule à la souris, joué au clavier.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "attente.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "game/plateau.h"
#include "kit/accessibilite.h"
#include "kit/boxlist.h"
#include "kit/controles.h"
#include "kit/ressources.h"
#include "kit/son.h"
#include "players/listes.h"
#include "savedgames/ouverture_qt.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "shell/programme_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/pages_reseau_qt.h"
#include "windows/petites_fenetres_qt.h"

namespace {

// Agit sur la prochaine fenêtre modale de ce type, dès qu'elle est montrée.
template <typename T> void SurModal(std::function<void(T&)> action) {
    auto* sonde = new QTimer;
    sonde->setInterval(5);
    QObject::connect(sonde, &QTimer::timeout, [sonde, action] {
        auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) return;
        sonde->stop();
        sonde->deleteLater();
        action(*w);
    });
    sonde->start();
}

// Une touche comme le clavier la donne : au contrôle qui a le focus dans la fenêtre, puis la
// boucle tourne (une action de libellé vient au tour suivant).
void Touche(QWidget* fenetre, Qt::Key touche, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* cible = fenetre->focusWidget() ? fenetre->focusWidget() : fenetre;
    QTest::keyClick(cible, touche, mods);
    QCoreApplication::processEvents();
}

// Ce qui est allumé dans une fenêtre, par son nom : le texte d'un libellé, le nom d'un contrôle.
QString Nom(const QWidget* w) {
    if (!w) return {};
    if (const auto* l = dynamic_cast<const TLabels*>(w)) return l->Caption.trimmed();
    return w->objectName();
}

// Libellés et images allumés dans la fenêtre : jamais plus d'un.
QStringList Allumes(QWidget* fenetre) {
    QStringList allumes;
    for (TLabels* l : ListeLabels)
        if (l && l->parentWidget() == fenetre && l->NoImage == 1 && l->Etat != 0) allumes << Nom(l);
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        if (auto* i = dynamic_cast<TImageMouse*>(w); i && i->EstSurvole) allumes << Nom(i);
    return allumes;
}

QString Allume(QWidget* fenetre) {
    const QStringList a = Allumes(fenetre);
    EXPECT_LE(a.size(), 1) << a.join(QStringLiteral(", ")).toStdString();
    return a.value(0);
}

// Le tour complet des éléments, appui après appui, depuis rien d'allumé, jusqu'au retour au premier.
QStringList Tour(QWidget* fenetre, Qt::Key touche, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QStringList noms;
    for (int i = 0; i < 40; ++i) {
        Touche(fenetre, touche, mods);
        QWidget* focus = fenetre->focusWidget();
        const QString nom =
            focus && focus != fenetre && !dynamic_cast<TLabels*>(focus) && !dynamic_cast<TImageMouse*>(focus)
                ? focus->objectName()
                : Allume(fenetre);
        if (!noms.isEmpty() && nom == noms.front()) break;
        noms << nom;
    }
    return noms;
}

TLabels* Libelle(QWidget* fenetre, const QString& texte) {
    for (TLabels* l : ListeLabels)
        if (l && l->parentWidget() == fenetre && l->NoImage == 1 && l->Caption.trimmed() == texte) return l;
    return nullptr;
}

class Clavier : public ::testing::Test {
protected:
    void Creer(int joueurs = 20) {
        ReinitialiserPartie();
        SemerHasard(5);
        EcranEnCours = PageAccueil;
        JoueursVirtuels.clear();
        JoueurVirtuelCourant = 0;
        Parametres = TParametres{};
        DefinirDossierProgramme(FDossier.path().toStdString());
        InstallerJoueurs(DossierProgramme(), RessourceBrute(QStringLiteral("JOUEURS")));
        QDir dossier(QString::fromStdString(CheminJoueurs()));
        const QStringList kvj = dossier.entryList({QStringLiteral("*.kvj")}, QDir::Files, QDir::Name);
        for (int i = joueurs; i < kvj.size(); ++i)
            dossier.remove(kvj[i]);
        TOptionsProgramme options;
        options.SansSon = true;
        programme = std::make_unique<TProgramme>(options);
        menu = &programme->Menu();
        fiche = &programme->Fiche();
        parchemin = &programme->Parchemin();
        informations = &programme->Informations();
        SonControles = [this](const QString& nom) { Sons << nom; };
        menu->show();
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    }

    void TearDown() override {
        if (fiche) fiche->close();
        programme.reset();
        SonControles = [](const QString& nom) { JouerSon(nom); };
        LibelleSurvole = {};
    }

    void Page(int32_t page) {
        ChangementInterne = Vrai;
        menu->AfficherPage(page);
        ChangementInterne = Faux;
    }

    QTemporaryDir FDossier;
    std::unique_ptr<TProgramme> programme;
    TMenuGeneral* menu = nullptr;
    TFiche* fiche = nullptr;
    TMenuParchemin* parchemin = nullptr;
    TInformations* informations = nullptr;
    QStringList Sons;
};

} // namespace

TEST_F(Clavier, TabEtFlechesSuiventLOrdreDeLectureEnBoucle) {
    Creer();
    // L'accueil, de haut en bas ; l'interrupteur du son, en bas à droite, ferme la marche.
    const QStringList accueil = Tour(menu, Qt::Key_Tab);
    ASSERT_GE(accueil.size(), 6);
    // D'abord le lien du site, sous le titre.
    ASSERT_TRUE(Libelle(menu, accueil.front()));
    EXPECT_EQ(Libelle(menu, accueil.front())->ActionPage, CmdLienWeb);
    const QStringList attendus = {
        QStringLiteral("Nouvelle partie"), QStringLiteral("Chargement d'une partie"),
        QStringLiteral("Joueurs virtuels"), QStringLiteral("Quitter"), QStringLiteral("Son")};
    int precedent = 0;
    for (const QString& nom : attendus) {
        const int i = static_cast<int>(accueil.indexOf(nom));
        EXPECT_GT(i, precedent) << nom.toStdString() << " dans "
                                << accueil.join(QStringLiteral(" | ")).toStdString();
        precedent = i;
    }
    EXPECT_EQ(accueil.back(), QStringLiteral("Son"));
    // Une page neuve, rien d'allumé : la flèche vers le haut (ou Maj+Tab) part du dernier, vers
    // le bas du premier ; les deux sens parcourent le même tour.
    const auto pageNeuve = [this] {
        Page(PageAccueil);
        Page(PageModeJeu);
    };
    pageNeuve();
    EXPECT_TRUE(Allumes(menu).isEmpty());
    Touche(menu, Qt::Key_Up);
    EXPECT_EQ(Allume(menu), QStringLiteral("Son"));
    Touche(menu, Qt::Key_Down);
    EXPECT_EQ(Allume(menu), QStringLiteral("Contre l'ordinateur"));
    pageNeuve();
    const QStringList bas = Tour(menu, Qt::Key_Down);
    pageNeuve();
    QStringList haut = Tour(menu, Qt::Key_Tab, Qt::ShiftModifier);
    std::reverse(haut.begin(), haut.end());
    EXPECT_EQ(bas, haut);
    EXPECT_EQ(bas,
              (QStringList{QStringLiteral("Contre l'ordinateur"), QStringLiteral("Contre un joueur virtuel"),
                           QStringLiteral("Deux joueurs"), QStringLiteral("Jeu en réseau"),
                           QStringLiteral("Précédent"), QStringLiteral("Son")}));
    // Gauche et droite font de même.
    pageNeuve();
    Touche(menu, Qt::Key_Right);
    Touche(menu, Qt::Key_Right);
    EXPECT_EQ(Allume(menu), QStringLiteral("Contre un joueur virtuel"));
    Touche(menu, Qt::Key_Left);
    EXPECT_EQ(Allume(menu), QStringLiteral("Contre l'ordinateur"));
}

TEST_F(Clavier, CacheEtGriseNeSontJamaisAllumes) {
    Creer(0);
    // Sans joueur virtuel, le choix grisé n'est pas dans le tour.
    Page(PageModeJeu);
    EXPECT_EQ(
        Tour(menu, Qt::Key_Down),
        (QStringList{QStringLiteral("Contre l'ordinateur"), QStringLiteral("Deux joueurs"),
                     QStringLiteral("Jeu en réseau"), QStringLiteral("Précédent"), QStringLiteral("Son")}));
    // Les deux joueurs : appareil, nom et couleur de chacun, ligne par ligne ; « Jouer » caché
    // tant que les noms ne le permettent pas, puis à sa place.
    Page(PageDeuxJoueurs);
    ASSERT_TRUE(menu->NomJoueur1().hasFocus());
    const QStringList sansJouer = Tour(menu, Qt::Key_Tab);
    EXPECT_EQ(sansJouer, (QStringList{QStringLiteral("Couleur1"), QStringLiteral("Device2"),
                                      QStringLiteral("NomJoueur2"), QStringLiteral("Couleur2"),
                                      QStringLiteral("Précédent"), QStringLiteral("Son"),
                                      QStringLiteral("Device1"), QStringLiteral("NomJoueur1")}));
    menu->NomJoueur1().setText(QStringLiteral("Anne"));
    menu->NomJoueur2().setText(QStringLiteral("Bruno"));
    menu->NomJoueur1().setFocus();
    const QStringList avecJouer = Tour(menu, Qt::Key_Tab);
    EXPECT_EQ(avecJouer.indexOf(QStringLiteral("Jouer")), avecJouer.indexOf(QStringLiteral("Couleur2")) + 1);
    // Un libellé allumé qui disparaît (la page change) n'est plus allumé ni suivi.
    Touche(menu, Qt::Key_Escape);
    EXPECT_EQ(EcranEnCours, PageModeJeu);
    EXPECT_TRUE(Allumes(menu).isEmpty());
    Touche(menu, Qt::Key_Tab);
    EXPECT_EQ(Allume(menu), QStringLiteral("Contre l'ordinateur"));
}

TEST_F(Clavier, EntreeEtEspaceCommeUnClicEchapGardeSonSens) {
    Creer();
    // « Nouvelle partie » au clavier : le « CLIC » de la pression, puis la page.
    Touche(menu, Qt::Key_Tab);
    Touche(menu, Qt::Key_Tab);
    ASSERT_EQ(Allume(menu), QStringLiteral("Nouvelle partie"));
    Touche(menu, Qt::Key_Return);
    EXPECT_EQ(EcranEnCours, PageModeJeu);
    EXPECT_EQ(Sons, QStringList{QStringLiteral("CLIC")});
    Touche(menu, Qt::Key_Down);
    Touche(menu, Qt::Key_Space);
    EXPECT_EQ(EcranEnCours, PageOrdinateur);

    // Le curseur de la difficulté a le focus et garde ses flèches ; Tab le quitte.
    ASSERT_TRUE(menu->Difficulte().hasFocus());
    menu->Difficulte().DefinirValue(3);
    Touche(menu, Qt::Key_Down);
    EXPECT_EQ(menu->Difficulte().Value(), 2);
    EXPECT_TRUE(Allumes(menu).isEmpty());
    Touche(menu, Qt::Key_Tab);
    EXPECT_EQ(Allume(menu), QStringLiteral("Intermédiaire"));
    EXPECT_FALSE(menu->Difficulte().hasFocus());
    // Les niveaux agissent sans « CLIC », comme à la pression de la souris.
    Sons.clear();
    Touche(menu, Qt::Key_Down);
    Touche(menu, Qt::Key_Space);
    EXPECT_EQ(menu->Difficulte().Value(), 1);
    EXPECT_TRUE(Sons.isEmpty());
    // Le pion de couleur se retourne, avec son « SELECTION » ; une touche tenue ne répète rien.
    const int32_t couleur = menu->CouleurOrdinateur().NoImage;
    Touche(menu, Qt::Key_Down);
    Touche(menu, Qt::Key_Down);
    ASSERT_EQ(Allume(menu), QStringLiteral("CouleurOrdinateur"));
    Touche(menu, Qt::Key_Return);
    EXPECT_EQ(menu->CouleurOrdinateur().NoImage, 1 - couleur);
    EXPECT_EQ(Sons, QStringList{QStringLiteral("SELECTION")});
    QKeyEvent tenue(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(menu->focusWidget(), &tenue);
    EXPECT_EQ(menu->CouleurOrdinateur().NoImage, 1 - couleur);
    // Échap garde son sens (la page d'avant), un élément allumé ou non.
    Touche(menu, Qt::Key_Escape);
    EXPECT_EQ(EcranEnCours, PageModeJeu);
}

TEST_F(Clavier, LaSourisEtLeClavierSeMelentSansDeuxAllumes) {
    Creer();
    const auto bouger = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    Touche(menu, Qt::Key_Tab);
    Touche(menu, Qt::Key_Tab);
    ASSERT_EQ(Allume(menu), QStringLiteral("Nouvelle partie"));
    // La souris passe sur « Quitter » : il s'allume seul, et le clavier repart de lui.
    bouger(Libelle(menu, QStringLiteral("Quitter")));
    EXPECT_EQ(Allume(menu), QStringLiteral("Quitter"));
    Touche(menu, Qt::Key_Down);
    EXPECT_EQ(Allume(menu), QStringLiteral("Son"));
    // La souris sur un libellé éteint l'image allumée au clavier.
    bouger(Libelle(menu, QStringLiteral("Chargement d'une partie")));
    EXPECT_EQ(Allume(menu), QStringLiteral("Chargement d'une partie"));
    Touche(menu, Qt::Key_Up);
    EXPECT_EQ(Allume(menu), QStringLiteral("Nouvelle partie"));
    // La souris quitte tout (le fond de la fenêtre) : le clavier repart du dernier allumé.
    bouger(menu);
    EXPECT_TRUE(Allumes(menu).isEmpty());
    Touche(menu, Qt::Key_Down);
    EXPECT_EQ(Allume(menu), QStringLiteral("Chargement d'une partie"));
}

TEST_F(Clavier, UnChampGardeSesTouchesTabLeQuitte) {
    Creer();
    Page(PageDeuxJoueurs);
    QLineEdit& n1 = menu->NomJoueur1();
    ASSERT_TRUE(n1.hasFocus());
    QTest::keyClicks(&n1, "anne");
    EXPECT_EQ(n1.text(), QStringLiteral("Anne"));
    Touche(menu, Qt::Key_Left);
    Touche(menu, Qt::Key_Up);
    EXPECT_EQ(n1.cursorPosition(), 3);
    EXPECT_TRUE(n1.hasFocus());
    EXPECT_TRUE(Allumes(menu).isEmpty());
    // Tab va au pion de couleur du premier joueur, Maj+Tab revient dans le champ, texte gardé.
    Touche(menu, Qt::Key_Tab);
    EXPECT_EQ(Allume(menu), QStringLiteral("Couleur1"));
    EXPECT_FALSE(n1.hasFocus());
    Touche(menu, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(n1.hasFocus());
    EXPECT_TRUE(Allumes(menu).isEmpty());
    EXPECT_EQ(n1.text(), QStringLiteral("Anne"));
    // Entrée y garde son sens : le champ suivant.
    Touche(menu, Qt::Key_Return);
    EXPECT_TRUE(menu->NomJoueur2().hasFocus());
    QTest::keyClicks(&menu->NomJoueur2(), "bruno");
    EXPECT_EQ(menu->NomJoueur2().text(), QStringLiteral("Bruno"));
    // L'appareil de jeu change au clavier : souris, clavier, manette.
    Touche(menu, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Allume(menu), QStringLiteral("Device2"));
    const int32_t appareil = menu->ImageDevice(2).NoImage;
    Touche(menu, Qt::Key_Space);
    EXPECT_EQ(menu->ImageDevice(2).NoImage, (appareil + 2) % 6);
}

TEST_F(Clavier, LesPagesDuReseauGardentLeursChamps) {
    Creer();
    TPagesReseau& reseau = programme->PagesReseau();
    Page(PageReseau);
    // « Rejoindre une partie » sur Internet : le quatrième choix de la page.
    for (int i = 0; i < 4; ++i)
        Touche(menu, Qt::Key_Down);
    ASSERT_TRUE(LibelleSurvole.Actif);
    EXPECT_EQ(LibelleSurvole.Image->ActionPage, PageRejointInternet);
    Touche(menu, Qt::Key_Return);
    ASSERT_EQ(EcranEnCours, PageRejointInternet);
    // L'adresse du relais a le focus et garde ses flèches ; Tab passe au code, qui se tape.
    QLineEdit& relais = reseau.AdresseServeur();
    ASSERT_EQ(menu->focusWidget(), &relais);
    relais.setCursorPosition(0);
    Touche(menu, Qt::Key_Right);
    EXPECT_EQ(relais.cursorPosition(), 1);
    EXPECT_TRUE(Allumes(menu).isEmpty());
    Touche(menu, Qt::Key_Tab);
    ASSERT_EQ(menu->focusWidget(), &reseau.NoIP());
    QTest::keyClicks(&reseau.NoIP(), "abcd");
    EXPECT_EQ(reseau.NoIP().text(), QStringLiteral("ABCD"));
    // Le code complet montre « Rejoindre la partie », qui entre dans le tour à sa place.
    Touche(menu, Qt::Key_Tab);
    EXPECT_EQ(Allume(menu), QStringLiteral("Rejoindre la partie"));
    Touche(menu, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(menu->focusWidget(), &reseau.NoIP());
    EXPECT_EQ(reseau.NoIP().text(), QStringLiteral("ABCD"));
    // Échap, depuis le champ comme ailleurs : la page d'avant.
    Touche(menu, Qt::Key_Escape);
    EXPECT_EQ(EcranEnCours, PageReseau);
}

TEST_F(Clavier, MenuDuJeuEtQuestions) {
    Creer();
    Match.FinDeManche = Faux;
    Match.Reseau = HorsReseau;
    QString premierEnHaut;
    SurModal<TMenuParchemin>([&](TMenuParchemin& p) {
        Touche(&p, Qt::Key_Up);
        premierEnHaut = Allume(&p);
        Touche(&p, Qt::Key_Escape);
    });
    EXPECT_EQ(parchemin->Montrer(), CmdReprendre);
    QStringList tour;
    SurModal<TMenuParchemin>([&](TMenuParchemin& p) {
        tour = Tour(&p, Qt::Key_Down);
        // Sur « Enregistrer », Entrée choisit.
        while (Allume(&p) != QStringLiteral("Enregistrer"))
            Touche(&p, Qt::Key_Down);
        Touche(&p, Qt::Key_Return);
    });
    EXPECT_EQ(parchemin->Montrer(), CmdEnregistrer);
    EXPECT_EQ(premierEnHaut, QStringLiteral("Quitter"));
    // Le match local : ni « Nouvelle partie » ni « Déconnexion », cachés.
    EXPECT_EQ(tour.front(), QStringLiteral("Reprendre"));
    EXPECT_EQ(tour.back(), QStringLiteral("Quitter"));
    EXPECT_FALSE(tour.contains(QStringLiteral("Déconnexion")));
    EXPECT_FALSE(tour.contains(QStringLiteral("Nouvelle partie")));
    for (const char* nom : {"Ouvrir", "Enregistrer", "Retour au menu"})
        EXPECT_TRUE(tour.contains(QString::fromUtf8(nom))) << nom;
    // Rouvert, rien n'est allumé d'avance ; Échap reprend.
    QStringList allumesALOuverture{QStringLiteral("?")};
    SurModal<TMenuParchemin>([&](TMenuParchemin& p) {
        allumesALOuverture = Allumes(&p);
        Touche(&p, Qt::Key_Down);
        Touche(&p, Qt::Key_Escape);
    });
    EXPECT_EQ(parchemin->Montrer(), CmdReprendre);
    EXPECT_TRUE(allumesALOuverture.isEmpty());

    // La question : gauche et droite parmi « Oui », « Non », « Annuler ».
    QStringList question;
    SurModal<TInformations>([&](TInformations& f) {
        question = Tour(&f, Qt::Key_Right);
        while (Allume(&f) != QStringLiteral("Non"))
            Touche(&f, Qt::Key_Right);
        Touche(&f, Qt::Key_Space);
    });
    EXPECT_EQ(informations->Montrer(ModeInfoEnregistrerPartie), CmdNon);
    EXPECT_EQ(question,
              (QStringList{QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Annuler")}));
    // Le message : Entrée sans rien d'allumé ne ferme rien ; Échap rend toujours « Annuler ».
    bool ouvertApresEntree = false;
    SurModal<TInformations>([&](TInformations& f) {
        Touche(&f, Qt::Key_Return);
        ouvertApresEntree = f.isVisible();
        Touche(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(informations->Montrer(ModeInfoMessage), CmdAnnuler);
    EXPECT_TRUE(ouvertApresEntree);
    SurModal<TInformations>([&](TInformations& f) {
        Touche(&f, Qt::Key_Tab);
        Touche(&f, Qt::Key_Return);
    });
    EXPECT_EQ(informations->Montrer(ModeInfoMessage), CmdOK);
}

TEST_F(Clavier, LeNavigateurLaisseLesFlechesVerticalesALaListe) {
    Creer();
    TOuverture& ouverture = programme->Ouverture();
    // Chargement : la liste a le focus, haut et bas y choisissent ; Tab et droite vont aux commandes.
    int32_t apresBas = 0, apresDroite = 0;
    QString allumeApresTab;
    SurModal<TOuverture>([&](TOuverture& o) {
        EXPECT_EQ(o.focusWidget(), &o.Liste());
        const int32_t avant = o.Emplacement();
        Touche(&o, Qt::Key_Down);
        apresBas = o.Emplacement() - avant;
        Touche(&o, Qt::Key_Tab);
        allumeApresTab = Allume(&o);
        Touche(&o, Qt::Key_Down);
        apresDroite = o.Emplacement() - avant;
        Touche(&o, Qt::Key_Return);
    });
    EXPECT_EQ(ouverture.Montrer(ModeOuvertureCharger), ResultatOuvertureAnnuler);
    EXPECT_EQ(apresBas, 1);
    EXPECT_EQ(allumeApresTab, QStringLiteral("Annuler")); // emplacements vides : pas de « Jouer »
    EXPECT_EQ(apresDroite, 2);

    // Enregistrement : le nom se tape, Tab passe à la liste puis à « Sauver », Entrée enregistre.
    QString nomTape;
    QStringList tour;
    SurModal<TOuverture>([&](TOuverture& o) {
        EXPECT_EQ(o.focusWidget(), &o.ChampNom());
        QTest::keyClicks(&o.ChampNom(), "revanche");
        Touche(&o, Qt::Key_Left);
        EXPECT_EQ(o.focusWidget(), &o.ChampNom());
        nomTape = o.ChampNom().text();
        Touche(&o, Qt::Key_Tab);
        EXPECT_EQ(o.focusWidget(), &o.Liste());
        Touche(&o, Qt::Key_Right);
        tour << Allume(&o);
        Touche(&o, Qt::Key_Right);
        tour << Allume(&o);
        Touche(&o, Qt::Key_Left);
        Touche(&o, Qt::Key_Return);
    });
    EXPECT_EQ(ouverture.Montrer(ModeOuvertureSauver), ResultatOuvertureSauver);
    EXPECT_EQ(nomTape, QStringLiteral("Revanche"));
    EXPECT_EQ(tour, (QStringList{QStringLiteral("Sauver"), QStringLiteral("Annuler")}));
}

TEST_F(Clavier, UnePersonneSeuleALaSourisJoueAussiAuClavier) {
    Creer();
    menu->MontrerFicheModale = [this] { fiche->show(); };
    Page(PageOrdinateur);
    menu->Commande(CmdJouer);
    ASSERT_TRUE(fiche->isVisible());
    while (fiche->Horloge().Tag < 0)
        fiche->Controleur().HorlogeTimer();
    // La machine a peut-être commencé : on attend la main.
    ASSERT_TRUE(Attendre(
        [&] { return !Match.TourMachine && Match.Reflexion == 0 && fiche->Horloge().Tag == 0; }, 10000));
    const int32_t moi = Match.Trait;
    QWidget* plateau = &fiche->DXDraw();
    const auto colonne = [] { return Match.Pions[Match.NumeroPion].Colonne; };
    fiche->Controleur().ChangerColonne(1);
    QTest::keyClick(plateau, Qt::Key_Right);
    QTest::keyClick(plateau, Qt::Key_Right);
    EXPECT_EQ(colonne(), 3);
    QTest::keyClick(plateau, Qt::Key_Left);
    EXPECT_EQ(colonne(), 2);
    // Entrée tenue (répétée) ne lâche rien ; un appui lâche le pion dans la colonne.
    QKeyEvent tenue(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(plateau, &tenue);
    EXPECT_EQ(fiche->Horloge().Tag, 0);
    const int32_t n = Match.NumeroPion;
    const int32_t rangee = HauteurColonne(2, Match.Plateau);
    QTest::keyClick(plateau, Qt::Key_Space);
    ASSERT_TRUE(Attendre([&] { return Match.NumeroPion > n; }, 5000));
    EXPECT_EQ(Match.Plateau[2][static_cast<size_t>(rangee)], moi);
    fiche->close();

    // À deux devant l'écran, chacun à la souris : les flèches ne bougent rien.
    Page(PageDeuxJoueurs);
    menu->NomJoueur1().setText(QStringLiteral("Anne"));
    menu->NomJoueur2().setText(QStringLiteral("Bruno"));
    ASSERT_EQ(menu->ImageDevice(1).NoImage, 0);
    ASSERT_EQ(menu->ImageDevice(2).NoImage, 0);
    menu->Commande(CmdJouer);
    ASSERT_TRUE(fiche->isVisible());
    while (fiche->Horloge().Tag < 0)
        fiche->Controleur().HorlogeTimer();
    fiche->Controleur().ChangerColonne(1);
    QTest::keyClick(plateau, Qt::Key_Right);
    QTest::keyClick(plateau, Qt::Key_Return);
    EXPECT_EQ(colonne(), 1);
    EXPECT_EQ(fiche->Horloge().Tag, 0);
}

// ---- Lecteurs d'écran ----
// (Sans écran, Qt n'envoie pas d'événements d'accessibilité : l'arbre, les noms, les rôles et les
// états se lisent ici ; l'annonce du focus se vérifie sur le bus AT-SPI, sous un vrai X.)

namespace {

QAccessibleInterface* Lu(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

} // namespace

TEST_F(Clavier, LecteurDEcranNomsRolesEtFocus) {
    Creer();
    // La fenêtre se nomme par sa page ; ses libellés se lisent une fois, pas trois.
    Page(PageOrdinateur);
    QAccessibleInterface* fenetre = Lu(menu);
    ASSERT_TRUE(fenetre);
    EXPECT_EQ(fenetre->role(), QAccessible::Window);
    EXPECT_EQ(fenetre->text(QAccessible::Name),
              QStringLiteral("Alvane - Nouvelle partie - Contre l'ordinateur - Niveau de jeu"));
    int jouer = 0;
    for (int i = 0; i < fenetre->childCount(); ++i) {
        QAccessibleInterface* enfant = fenetre->child(i);
        ASSERT_TRUE(enfant);
        EXPECT_EQ(fenetre->indexOfChild(enfant), i);
        if (const auto* l = dynamic_cast<TLabels*>(enfant->object())) {
            EXPECT_EQ(l->NoImage, 1);
            jouer += l->Caption.trimmed() == QStringLiteral("Jouer") && l->isVisible();
        }
    }
    EXPECT_EQ(jouer, 1);
    TLabels* facile = Libelle(menu, QStringLiteral("Facile"));
    EXPECT_EQ(Lu(facile)->role(), QAccessible::Button);
    EXPECT_EQ(Lu(facile)->text(QAccessible::Name), QStringLiteral("Facile"));
    EXPECT_EQ(Lu(facile)->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(Lu(Libelle(menu, QStringLiteral("Niveau de jeu")))->role(), QAccessible::StaticText);
    // Le curseur, une glissière nommée, avec sa valeur.
    QAccessibleInterface* curseur = Lu(&menu->Difficulte());
    EXPECT_EQ(curseur->role(), QAccessible::Slider);
    EXPECT_EQ(curseur->text(QAccessible::Name), QStringLiteral("Niveau de jeu"));
    menu->Difficulte().DefinirValue(1);
    EXPECT_EQ(curseur->valueInterface()->currentValue().toInt(), 1);
    // Allumé au clavier (Tab depuis le curseur), le libellé a le focus : le lecteur l'annonce.
    Touche(menu, Qt::Key_Tab);
    ASSERT_EQ(Allume(menu), QStringLiteral("Intermédiaire"));
    TLabels* intermediaire = Libelle(menu, QStringLiteral("Intermédiaire"));
    EXPECT_TRUE(intermediaire->hasFocus());
    EXPECT_TRUE(Lu(intermediaire)->state().focused);
    EXPECT_EQ(Lu(menu)->focusChild(), Lu(intermediaire));
    EXPECT_TRUE(Lu(intermediaire)->state().hotTracked);
    // L'action du lecteur vaut un clic.
    Lu(intermediaire)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->Difficulte().Value(), 2);
    // Les images disent ce qu'elles montrent ; l'interrupteur du son est une case à cocher.
    EXPECT_EQ(Lu(&menu->CouleurOrdinateur())->text(QAccessible::Name),
              menu->CouleurOrdinateur().NoImage == 0 ? QStringLiteral("Votre couleur : jaune")
                                                     : QStringLiteral("Votre couleur : rouge"));
    QAccessibleInterface* son = Lu(&menu->InterrupteurSon());
    EXPECT_EQ(son->role(), QAccessible::CheckBox);
    EXPECT_EQ(son->text(QAccessible::Name), QStringLiteral("Son"));
    EXPECT_EQ(son->state().checked, SonCoupe == 0);
    Page(PageDeuxJoueurs);
    QAccessibleInterface* appareil = Lu(&menu->ImageDevice(1));
    EXPECT_EQ(appareil->role(), QAccessible::Button);
    EXPECT_EQ(appareil->text(QAccessible::Name),
              QStringLiteral("Appareil de jeu du premier joueur : souris"));
    menu->ImageDevice(1).Cliquer();
    EXPECT_EQ(appareil->text(QAccessible::Name),
              QStringLiteral("Appareil de jeu du premier joueur : clavier"));
    EXPECT_EQ(Lu(&menu->NomJoueur1())->text(QAccessible::Name), QStringLiteral("Premier joueur"));
    EXPECT_EQ(Lu(&menu->NomJoueur2())->role(), QAccessible::EditableText);

    // Le menu du jeu, la question et le navigateur : des dialogues nommés.
    QString nomParchemin, nomQuestion, nomOuverture, valeurListe;
    QAccessible::Role roleParchemin = QAccessible::NoRole, roleListe = QAccessible::NoRole;
    SurModal<TMenuParchemin>([&](TMenuParchemin& p) {
        roleParchemin = Lu(&p)->role();
        nomParchemin = Lu(&p)->text(QAccessible::Name);
        Touche(&p, Qt::Key_Escape);
    });
    parchemin->Montrer();
    EXPECT_EQ(roleParchemin, QAccessible::Dialog);
    EXPECT_EQ(nomParchemin, QStringLiteral("Menu de la partie"));
    SurModal<TInformations>([&](TInformations& f) {
        nomQuestion = Lu(&f)->text(QAccessible::Name);
        Touche(&f, Qt::Key_Escape);
    });
    informations->Montrer(ModeInfoEnregistrerPartie);
    EXPECT_EQ(nomQuestion, QStringLiteral("Enregistrer la partie ?"));
    SurModal<TOuverture>([&](TOuverture& o) {
        nomOuverture = Lu(&o)->text(QAccessible::Name);
        roleListe = Lu(&o.Liste())->role();
        Touche(&o, Qt::Key_Down);
        valeurListe = Lu(&o.Liste())->text(QAccessible::Name);
        Touche(&o, Qt::Key_Escape);
    });
    programme->Ouverture().Montrer(ModeOuvertureCharger);
    EXPECT_EQ(nomOuverture, QStringLiteral("Chargement d'une partie"));
    EXPECT_EQ(roleListe, QAccessible::List);
    EXPECT_EQ(valeurListe, QStringLiteral("Parties enregistrées : 2. Sans Nom"));
}
