// Le menu principal et les petites fenêtres sous la plate-forme sans écran, dans un dossier
// du programme à eux : pages, Échap, noms, couleurs, joueurs virtuels, fenêtre
// d'informations, menu du jeu, et des matchs entiers lancés depuis le menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <set>

#include "attente.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/controles.h"
#include "kit/ressources.h"
#include "kit/son.h"
#include "network/noms.h"
#include "opponents/personnage.h"
#include "players/joueur.h"
#include "players/listes.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/exterieur.h"
#include "shell/hasard.h"
#include "shell/ini.h"
#include "shell/programme_qt.h"
#include "windows/menu_general_qt.h"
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

void Cliquer(QWidget* fenetre, int32_t ligne) {
    const auto images = ImagesLigne(fenetre, ligne);
    ASSERT_FALSE(images.empty()) << ligne;
    images.front()->ActiverLibelle();
}

// Colonnes visibles et leurs abscisses, ligne par ligne.
std::vector<std::pair<int32_t, int>> LignesVisibles(QWidget* fenetre, int32_t premiere, int32_t derniere) {
    std::vector<std::pair<int32_t, int>> v;
    for (int32_t ligne = premiere; ligne <= derniere; ++ligne) {
        const auto images = ImagesLigne(fenetre, ligne);
        if (!images.empty() && images.front()->isVisibleTo(fenetre))
            v.emplace_back(ligne, images.front()->x());
    }
    return v;
}

class Menus : public ::testing::Test {
protected:
    // joueurs : nombre de joueurs fournis copiés dans "Joueurs" (−1 : aucun dossier).
    void Creer(int joueurs = 20, bool son = false, bool garderIni = false) {
        ReinitialiserPartie();
        SemerHasard(5);
        EcranEnCours = PageAccueil;
        JoueursVirtuels.clear();
        JoueurVirtuelCourant = 0;
        Parametres = TParametres{};
        DefinirDossierProgramme(FDossier.path().toStdString());
        if (joueurs >= 0 && !garderIni) {
            InstallerJoueurs(DossierProgramme(), RessourceBrute(QStringLiteral("JOUEURS")));
            QDir dossier(QString::fromStdString(CheminJoueurs()));
            const QStringList kvj = dossier.entryList({QStringLiteral("*.kvj")}, QDir::Files, QDir::Name);
            for (int i = joueurs; i < kvj.size(); ++i)
                dossier.remove(kvj[i]);
        }
        TOptionsProgramme options;
        options.SansSon = !son && !garderIni;
        programme = std::make_unique<TProgramme>(options);
        menu = &programme->Menu();
        fiche = &programme->Fiche();
        parchemin = &programme->Parchemin();
        informations = &programme->Informations();
        livret = &programme->Livret();
        // Une animation de chargement rapide : deux tours en quelques dizaines de millisecondes.
        informations->ImageGIF().ChargerRessource(QStringLiteral("PATIENTER"), NbImagesPatienter, {2});
        menu->show();
    }

    void TearDown() override {
        if (fiche) fiche->close();
        programme.reset();
        SonCoupe = 0;
    }

    std::string Ini(const std::string& cle) {
        return TFichierIni(CheminIni()).LireChaine("Paramètres", cle, "?");
    }

    QTemporaryDir FDossier;
    std::unique_ptr<TProgramme> programme;
    TMenuGeneral* menu = nullptr;
    TFiche* fiche = nullptr;
    TMenuParchemin* parchemin = nullptr;
    TInformations* informations = nullptr;
    TLivret* livret = nullptr;
};

// Fait tomber un pion dans la colonne et attend qu'il soit posé.
void Coup(TFiche& f, int32_t colonne) {
    ASSERT_TRUE(Attendre([&] { return f.Horloge().Tag == 0 && !Match.FinDeManche; }, 5000));
    const int32_t n = Match.NumeroPion;
    f.Controleur().ChangerColonne(colonne);
    f.Controleur().Jouer();
    ASSERT_TRUE(Attendre([&] { return Match.NumeroPion > n || Match.FinDeManche; }, 5000));
}

// Passe l'annonce du joueur qui commence sans attendre ses tics.
void FinirAnnonce(TFiche& f) {
    while (f.Horloge().Tag < 0)
        f.Controleur().HorlogeTimer();
}

} // namespace

TEST_F(Menus, PagesEtEchap) {
    Creer();
    EXPECT_EQ(menu->size(), QSize(1024, 768));
    EXPECT_EQ(EcranEnCours, PageAccueil);
    EXPECT_TRUE(menu->LigneVisible(2));
    EXPECT_FALSE(menu->LigneVisible(6));
    EXPECT_TRUE(menu->Tableau().isVisible());
    EXPECT_TRUE(menu->InterrupteurSon().isVisible());

    Cliquer(menu, 2); // « Nouvelle partie »
    EXPECT_EQ(EcranEnCours, PageModeJeu);
    EXPECT_TRUE(menu->LigneVisible(7));
    EXPECT_FALSE(menu->LigneVisible(44));
    EXPECT_FALSE(menu->LigneVisible(2));

    struct TCas {
        int32_t Page;
        int32_t Attendue;
    };
    for (const TCas c : {TCas{PageDeuxJoueurs, PageModeJeu}, TCas{PageVirtuel, PageModeJeu},
                         TCas{PageOrdinateur, PageModeJeu}, TCas{PageModeJeu, PageAccueil}}) {
        SCOPED_TRACE(c.Page);
        ChangementInterne = Vrai;
        menu->AfficherPage(c.Page);
        ChangementInterne = Faux;
        // Échap arrive au contrôle qui a le focus : champ de nom, curseur ou fenêtre.
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : menu;
        QTest::keyClick(cible, Qt::Key_Escape);
        EXPECT_EQ(EcranEnCours, c.Attendue);
    }
    EXPECT_TRUE(menu->Difficulte().isHidden() || !menu->Difficulte().isVisibleTo(menu));

    // Échap sur l'accueil : le livret, les réglages, la fin.
    bool livretVu = false;
    SurModal<TLivret>([&](TLivret& l) {
        livretVu = true;
        QTest::keyClick(&l, Qt::Key_Space);
    });
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(livretVu);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Ini("Son"), "0");
}

TEST_F(Menus, SansJoueurVirtuelLeChoixEstGrise) {
    Creer(0);
    menu->AfficherPage(PageModeJeu);
    EXPECT_FALSE(menu->LigneVisible(7));
    EXPECT_TRUE(menu->LigneVisible(44));
}

TEST_F(Menus, UnSeulJoueurVirtuelSansFleches) {
    Creer(1);
    menu->AfficherPage(PageModeJeu);
    EXPECT_TRUE(menu->LigneVisible(7));
    menu->AfficherPage(PageVirtuel);
    EXPECT_FALSE(menu->FlechePrecedent().isVisible());
    EXPECT_FALSE(menu->FlecheSuivant().isVisible());
    EXPECT_EQ(menu->NomVisage().text(), QString::fromStdString(JoueursVirtuels[0].NomJoueur));
    EXPECT_EQ(JoueurVirtuelCourant, 1);
    EXPECT_FALSE(menu->Visage().pixmap().isNull());
}

TEST_F(Menus, FlechesEtTirageDuChoixDeLAdversaire) {
    Creer();
    ASSERT_EQ(JoueursVirtuels.size(), 20u);
    menu->AfficherPage(PageVirtuel);
    EXPECT_TRUE(menu->FlechePrecedent().isVisible());
    EXPECT_TRUE(menu->FlecheSuivant().isVisible());
    menu->AfficherVisage(20);
    menu->FlecheSuivant().Cliquer();
    EXPECT_EQ(JoueurVirtuelCourant, 1);
    menu->FlechePrecedent().Cliquer();
    EXPECT_EQ(JoueurVirtuelCourant, 20);
    EXPECT_EQ(menu->NomVisage().text(), QString::fromStdString(JoueursVirtuels[19].NomJoueur));
    // Chaque visite tire un adversaire au hasard, pas le dernier choisi.
    std::set<int32_t> tires;
    for (int i = 0; i < 10; ++i) {
        menu->AfficherPage(PageModeJeu);
        menu->AfficherPage(PageVirtuel);
        tires.insert(JoueurVirtuelCourant);
    }
    EXPECT_GT(tires.size(), 1u);
}

TEST_F(Menus, NomsTapesSurLaPageDesDeuxJoueurs) {
    Creer();
    ChangementInterne = Vrai;
    menu->AfficherPage(PageDeuxJoueurs);
    ChangementInterne = Faux;
    EXPECT_FALSE(menu->LigneVisible(29));
    QLineEdit& n1 = menu->NomJoueur1();
    QLineEdit& n2 = menu->NomJoueur2();
    // Chaque frappe s'entend, la première lettre mise en capitale et le chiffre retiré aussi.
    int touches = 0;
    SonControles = [&](const QString& nom) { touches += nom == QStringLiteral("TOUCHE"); };
    QTest::keyClicks(&n1, "vous");
    EXPECT_EQ(n1.text(), QStringLiteral("Vous"));
    EXPECT_EQ(touches, 4);
    // Un chiffre disparaît sitôt tapé, le curseur reste où il était.
    n1.setCursorPosition(2);
    QTest::keyClicks(&n1, "7");
    EXPECT_EQ(n1.text(), QStringLiteral("Vous"));
    EXPECT_EQ(n1.cursorPosition(), 2);
    EXPECT_EQ(touches, 5);
    SonControles = [](const QString& nom) { JouerSon(nom); };

    struct TCas {
        const char* Premier;
        const char* Second;
        bool Jouer;
    };
    const TCas cas[] = {{"Vous", "Moi", false},
                        {"Moi", "Vous", true},
                        {"Anne", "Anne", false},
                        {"Anne", "Bruno", true},
                        {"Anne", "", false}};
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Premier) + "/" + c.Second);
        n1.setText(QString::fromUtf8(c.Premier));
        n2.setText(QString::fromUtf8(c.Second));
        EXPECT_EQ(menu->LigneVisible(29), c.Jouer);
    }
    // Chaque retour sur la page repart de deux noms vides, sans « Jouer ».
    n2.setText(QStringLiteral("Bruno"));
    ASSERT_TRUE(menu->LigneVisible(29));
    menu->AfficherPage(PageModeJeu);
    menu->AfficherPage(PageDeuxJoueurs);
    EXPECT_TRUE(n1.text().isEmpty());
    EXPECT_TRUE(n2.text().isEmpty());
    EXPECT_FALSE(menu->LigneVisible(29));
}

// Le menu mesure les noms dans la police de ses champs : un nom trop large perd ses dernières lettres.
TEST_F(Menus, UnNomTropLargeSeCoupeALaLargeurDuMenu) {
    Creer();
    ASSERT_TRUE(MesureNomMenu);
    const QFontMetrics mesure(menu->NomJoueur1().font());
    EXPECT_EQ(MesureNomMenu("Anne"), mesure.horizontalAdvance(QStringLiteral("Anne")));
    EXPECT_EQ(NettoyerNom("anne"), "Anne");
    // Quinze lettres parmi les plus larges des polices du système dépassent la place.
    std::string large;
    for (int i = 0; i < 15; ++i)
        large += "Ꙫ";
    if (MesureNomMenu(large) <= LargeurNomJoueur) GTEST_SKIP() << "pas de lettre assez large ici";
    const std::string coupe = NettoyerNom(large);
    EXPECT_LT(coupe.size(), large.size());
    EXPECT_FALSE(coupe.empty());
    EXPECT_LE(MesureNomMenu(coupe), LargeurNomJoueur);
}

TEST_F(Menus, LaPageDeLOrdinateurReprendLaDifficulteDuReglage) {
    Creer();
    Parametres.Difficulte = 1;
    for (int visite = 0; visite < 2; ++visite) {
        SCOPED_TRACE(visite);
        menu->AfficherPage(PageOrdinateur);
        EXPECT_EQ(menu->Difficulte().Value(), 1);
        menu->Commande(CmdDifficile);
        EXPECT_EQ(menu->Difficulte().Value(), 3);
        menu->AfficherPage(PageModeJeu);
    }
}

TEST_F(Menus, CouleursDesDeuxJoueursEchangeesEtEnregistrees) {
    Creer();
    menu->AfficherPage(PageDeuxJoueurs);
    TImageMouse& c1 = menu->ImageCouleur(1);
    TImageMouse& c2 = menu->ImageCouleur(2);
    EXPECT_EQ(c1.NoImage, 0);
    EXPECT_EQ(c2.NoImage, 1);
    const QColor fond1 = menu->NomJoueur1().palette().color(QPalette::Base);
    const QColor fond2 = menu->NomJoueur2().palette().color(QPalette::Base);
    c1.Cliquer();
    EXPECT_EQ(c1.NoImage, 1);
    EXPECT_EQ(c2.NoImage, 0);
    EXPECT_EQ(menu->NomJoueur1().palette().color(QPalette::Base), fond2);
    EXPECT_EQ(menu->NomJoueur2().palette().color(QPalette::Base), fond1);
    menu->ImageDevice(1).Cliquer();
    menu->ImageDevice(1).Cliquer();
    menu->CouleurOrdinateur().Cliquer();
    menu->SauverFichierIni();
    EXPECT_EQ(Ini("Couleur joueur 1"), "2");
    EXPECT_EQ(Ini("Device joueur 1"), "4");
    EXPECT_EQ(Ini("Couleur joueur contre ordinateur"), "2");
}

TEST_F(Menus, ReglagesRetrouvesAuDemarrageSuivant) {
    Creer();
    menu->AfficherPage(PageOrdinateur);
    menu->Commande(CmdDifficile);
    menu->CouleurOrdinateur().Cliquer();
    menu->CouleurVirtuel().Cliquer();
    menu->ImageDevice(2).Cliquer();
    menu->AfficherVisage(7);
    const double date = JoueursVirtuels[6].Date;
    menu->SauverFichierIni();
    TearDown();
    Creer(20, false, true);
    EXPECT_EQ(menu->Difficulte().Value(), 3);
    EXPECT_EQ(menu->CouleurOrdinateur().NoImage, 1);
    EXPECT_EQ(menu->CouleurVirtuel().NoImage, 1);
    EXPECT_EQ(menu->ImageDevice(2).NoImage, 2);
    EXPECT_EQ(menu->ImageDevice(1).NoImage, 0);
    EXPECT_EQ(JoueurVirtuelCourant, 7);
    EXPECT_EQ(JoueursVirtuels[6].Date, date);
    EXPECT_EQ(SonCoupe, Vrai);
}

TEST_F(Menus, InterrupteurDuSon) {
    Creer();
    EXPECT_EQ(SonCoupe, Vrai);
    menu->InterrupteurSon().Cliquer();
    EXPECT_EQ(SonCoupe, Faux);
    EXPECT_EQ(Ini("Son"), "1");
    menu->InterrupteurSon().Cliquer();
    EXPECT_EQ(Ini("Son"), "0");
}

// Le lien du site : ouvert par le système quand il le peut, sinon la fenêtre d'informations le dit.
TEST_F(Menus, LienWebSansNavigateur) {
    Creer();
    for (bool ouvert : {true, false}) {
        SCOPED_TRACE(ouvert);
        QUrl demandee;
        menu->OuvrirAdresseWeb = [&](const QUrl& a) {
            demandee = a;
            return ouvert;
        };
        QString titre;
        if (!ouvert)
            SurModal<TInformations>([&](TInformations& f) {
                titre = f.Titre().text();
                QTest::keyClick(&f, Qt::Key_Escape);
            });
        menu->Commande(CmdLienWeb);
        EXPECT_EQ(demandee.toString(), QString::fromLatin1(AdresseSiteAuteur));
        if (ouvert)
            EXPECT_FALSE(informations->isVisible());
        else
            EXPECT_TRUE(titre.contains(QStringLiteral("navigateur")) && titre.contains(demandee.host()))
                << titre.toStdString();
    }
}

// Au retour du programme, ses fenêtres ouvertes repassent devant, la fenêtre d'informations en dernier.
TEST_F(Menus, FenetresReleveesAuRetourDuProgramme) {
    Creer();
    QWidget navigateur;
    menu->DefinirNavigateur(&navigateur);
    EXPECT_TRUE(menu->FenetresARelever().empty());
    fiche->show();
    navigateur.show();
    informations->show();
    EXPECT_EQ(menu->FenetresARelever(),
              (std::vector<QWidget*>{fiche, &navigateur, informations}));
    parchemin->show();
    EXPECT_EQ(menu->FenetresARelever(),
              (std::vector<QWidget*>{fiche, parchemin, &navigateur, informations}));
    parchemin->hide();
    informations->hide();
    menu->DefinirNavigateur(nullptr);
}

TEST_F(Menus, ModesDeLaFenetreDInformations) {
    Creer();
    struct TCas {
        int32_t Mode;
        std::vector<std::pair<int32_t, int>> Lignes;
        const char* Debut;
    };
    JoueurVirtuelCourant = 1;
    informations->PartieChoisie = [] { return QStringLiteral("3. Revanche"); };
    informations->DefinirTitre(QStringLiteral("Partie enregistrée."));
    const TCas cas[] = {
        {ModeInfoEnregistrerPartie, {{112, 60}, {113, 135}, {115, 210}}, "Enregistrer la partie ?"},
        {ModeInfoMemoireJoueur, {{112, 60}, {113, 135}, {115, 210}}, "Sauvegarder la mémoire"},
        {ModeInfoMessage, {{114, 150}}, "Partie enregistrée."},
        {ModeInfoSuppressionPartie, {{112, 118}, {113, 201}}, "Supprimer la partie\n\"3. Revanche\" ?"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Mode);
        std::vector<std::pair<int32_t, int>> lignes;
        QString titre;
        SurModal<TInformations>([&](TInformations& f) {
            lignes = LignesVisibles(&f, 111, 115);
            titre = f.Titre().text();
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        EXPECT_EQ(informations->Montrer(c.Mode), CmdAnnuler);
        EXPECT_EQ(lignes, c.Lignes);
        EXPECT_TRUE(titre.startsWith(QString::fromUtf8(c.Debut))) << titre.toStdString();
        EXPECT_EQ(informations->Tag, 0);
    }
    // « OK » du message rend CmdOK, Échap CmdAnnuler.
    SurModal<TInformations>([](TInformations& f) { Cliquer(&f, LigneCommande(PageInformations, CmdOK)); });
    EXPECT_EQ(informations->Montrer(ModeInfoMessage), CmdOK);
    SurModal<TInformations>([](TInformations& f) { Cliquer(&f, LigneCommande(PageInformations, CmdNon)); });
    EXPECT_EQ(informations->Montrer(ModeInfoSuppressionPartie), CmdNon);
}

TEST_F(Menus, ChargementDUnJoueurVirtuel) {
    Creer();
    menu->AfficherVisage(3);
    int images = 0;
    informations->ImageGIF().OnStart = [&] { images = 0; };
    auto avant = informations->ImageGIF().OnFrameChanged;
    informations->ImageGIF().OnFrameChanged = [&, avant] {
        ++images;
        avant();
    };
    EXPECT_EQ(informations->Montrer(ModeInfoChargement), CmdJouer);
    EXPECT_EQ(Personnage.Nom, JoueursVirtuels[2].NomJoueur);
    // Deux tours complets, même pour un chargement presque immédiat.
    EXPECT_EQ(images, 2 * NbImagesPatienter);
    EXPECT_EQ(informations->ImageGIF().FrameIndex(), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(CheminTemporaire())) &&
                 !QDir(QString::fromStdString(CheminTemporaire())).isEmpty());

    // Échap avant le début : rien n'est chargé, la fenêtre se ferme d'elle-même.
    SurModal<TInformations>([](TInformations& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    EXPECT_EQ(informations->Montrer(ModeInfoChargement), ResultatChargementRate);
    EXPECT_EQ(NombreEtats(), 0);

    // Pendant un match contre un joueur virtuel, le chargement ne s'annule pas.
    Match.MatchVirtuelEnCours = Vrai;
    std::vector<std::pair<int32_t, int>> lignes{{0, 0}};
    SurModal<TInformations>([&](TInformations& f) {
        lignes = LignesVisibles(&f, 111, 115);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(informations->Montrer(ModeInfoChargement), CmdJouer);
    EXPECT_TRUE(lignes.empty());
    Match.MatchVirtuelEnCours = Faux;
}

TEST_F(Menus, MenuDuJeuSelonLEtatDuMatch) {
    Creer();
    struct TCas {
        bool Fin;
        uint8_t Reseau;
        std::vector<int32_t> Lignes; // lignes visibles de haut en bas
    };
    const TCas cas[] = {
        {false, 0, {100, 103, 104, 105, 106}},
        {true, 0, {101, 103, 104, 105, 106}},
        {false, 1, {100, 104, 102, 106}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Lignes.front());
        Match.FinDeManche = c.Fin ? Vrai : Faux;
        Match.Reseau = c.Reseau;
        std::vector<std::pair<int, int32_t>> parHaut;
        SurModal<TMenuParchemin>([&](TMenuParchemin& f) {
            for (int32_t ligne = 100; ligne <= 107; ++ligne) {
                const auto images = ImagesLigne(&f, ligne);
                if (images.front()->isVisibleTo(&f)) parHaut.emplace_back(images.front()->y(), ligne);
            }
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        EXPECT_EQ(parchemin->Montrer(), CmdReprendre);
        std::sort(parHaut.begin(), parHaut.end());
        std::vector<int32_t> lignes;
        for (const auto& [haut, ligne] : parHaut)
            lignes.push_back(ligne);
        EXPECT_EQ(lignes, c.Lignes);
    }
    Match.Reseau = HorsReseau;
    Match.FinDeManche = Faux;
}

TEST_F(Menus, EchapPendantUneChuteGeleLePion) {
    Creer();
    menu->MontrerFicheModale = [this] { fiche->show(); };
    ChangementInterne = Vrai;
    menu->AfficherPage(PageDeuxJoueurs);
    ChangementInterne = Faux;
    menu->NomJoueur1().setText(QStringLiteral("Anne"));
    menu->NomJoueur2().setText(QStringLiteral("Bruno"));
    menu->Commande(CmdJouer);
    ASSERT_TRUE(fiche->isVisible());
    FinirAnnonce(*fiche);
    fiche->Controleur().ChangerColonne(4);
    fiche->Controleur().Jouer();
    const int32_t n = Match.NumeroPion;
    ASSERT_TRUE(Attendre([&] { return Match.Pions[n].Y > 150; }, 5000));

    int32_t yGele = -1, yApres = -2;
    SurModal<TMenuParchemin>([&](TMenuParchemin& f) {
        yGele = Match.Pions[n].Y;
        QTest::qWait(200);
        yApres = Match.Pions[n].Y;
        QTest::keyClick(&f, Qt::Key_Escape); // « Reprendre »
    });
    QTest::keyClick(&fiche->DXDraw(), Qt::Key_Escape);
    EXPECT_EQ(yGele, yApres);
    EXPECT_LT(yGele, YPionPose(1));
    // Reprise : le pion finit sa chute.
    EXPECT_TRUE(Attendre([&] { return Match.NumeroPion == n + 1; }, 5000));
    EXPECT_EQ(Match.Pions[n].Y, YPionPose(1));
    EXPECT_EQ(Match.Plateau[4][1], Match.Trait == Jaune ? Rouge : Jaune);
}

TEST_F(Menus, MatchADeuxDuMenuJusquAuLivret) {
    Creer();
    ChangementInterne = Vrai;
    menu->AfficherPage(PageDeuxJoueurs);
    ChangementInterne = Faux;
    QTest::keyClicks(&menu->NomJoueur1(), "anne");
    QTest::keyClicks(&menu->NomJoueur2(), "bruno");
    ASSERT_TRUE(menu->LigneVisible(29));

    std::vector<std::string> etapes;
    SurModal<TFiche>([&](TFiche& f) {
        etapes.push_back("plateau");
        EXPECT_EQ(f.Controleur().Affichage().NomGauche, "Anne");
        EXPECT_EQ(f.Controleur().Affichage().NomDroite, "Bruno");
        FinirAnnonce(f);
        // Celui qui commence aligne quatre pions dans la colonne 1, l'autre joue en 2.
        for (int i = 0; i < 3; ++i) {
            Coup(f, 1);
            Coup(f, 2);
        }
        Coup(f, 1);
        EXPECT_EQ(Match.FinDeManche, Vrai);
        EXPECT_GT(Match.Joueurs[1].Points + Match.Joueurs[2].Points, 0);
        SurModal<TMenuParchemin>([&](TMenuParchemin& p) {
            etapes.push_back("menu");
            Cliquer(&p, LigneCommande(PageParchemin, CmdQuitter));
        });
        SurModal<TInformations>([&](TInformations& i) {
            etapes.push_back("question " + std::to_string(i.Tag));
            Cliquer(&i, LigneCommande(PageInformations, CmdNon)); // sans enregistrer
        });
        SurModal<TLivret>([&](TLivret& l) {
            etapes.push_back("livret");
            QTest::mouseClick(&l, Qt::LeftButton);
        });
        QTest::keyClick(&f.DXDraw(), Qt::Key_Escape);
    });
    Cliquer(menu, 29); // « Jouer »
    EXPECT_EQ(etapes, (std::vector<std::string>{"plateau", "menu", "question 2", "livret"}));
    EXPECT_FALSE(fiche->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Ini("Couleur joueur 1"), "1");
}

TEST_F(Menus, ContreLOrdinateurPuisRetourAuMenu) {
    Creer();
    menu->AfficherPage(PageOrdinateur);
    Cliquer(menu, 35); // « Facile »
    EXPECT_EQ(menu->Difficulte().Value(), 1);
    bool machineAJoue = false;
    SurModal<TFiche>([&](TFiche& f) {
        EXPECT_EQ(f.Controleur().Difficulte, 1);
        FinirAnnonce(f);
        // La personne joue si elle a la main ; la machine répond d'elle-même.
        if (!Match.TourMachine) Coup(f, 4);
        machineAJoue = Attendre([] { return Match.NumeroPion >= 2 && !Match.TourMachine && Match.Reflexion == 0; }, 10000);
        SurModal<TMenuParchemin>(
            [](TMenuParchemin& p) { Cliquer(&p, LigneCommande(PageParchemin, CmdRetourMenu)); });
        SurModal<TInformations>(
            [](TInformations& i) { Cliquer(&i, LigneCommande(PageInformations, CmdNon)); });
        QTest::keyClick(&f.DXDraw(), Qt::Key_Escape);
    });
    Cliquer(menu, 36); // « Jouer »
    EXPECT_TRUE(machineAJoue);
    EXPECT_FALSE(fiche->isVisible());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(EcranEnCours, PageOrdinateur);
}

TEST_F(Menus, ContreUnJoueurVirtuel) {
    Creer();
    menu->AfficherPage(PageVirtuel);
    const int32_t choisi = JoueurVirtuelCourant;
    ASSERT_GE(choisi, 1);
    bool vu = false;
    SurModal<TFiche>([&](TFiche& f) {
        vu = true;
        EXPECT_EQ(f.Controleur().Affichage().NomDroite,
                  JoueursVirtuels[static_cast<size_t>(choisi - 1)].NomJoueur);
        EXPECT_EQ(Match.MatchVirtuelEnCours, Vrai);
        EXPECT_EQ(Personnage.Nom, JoueursVirtuels[static_cast<size_t>(choisi - 1)].NomJoueur);
        SurModal<TMenuParchemin>(
            [](TMenuParchemin& p) { Cliquer(&p, LigneCommande(PageParchemin, CmdRetourMenu)); });
        QTest::keyClick(&f.DXDraw(), Qt::Key_Escape);
    });
    Cliquer(menu, 31);
    EXPECT_TRUE(vu);
    // Après le match, la mémoire du joueur est vidée.
    EXPECT_EQ(Match.MatchVirtuelEnCours, Faux);
    EXPECT_EQ(NombreEtats(), 0);
}

TEST_F(Menus, LibelleParuSousLaSourisImmobile) {
    // Les mouvements passent par la plate-forme, comme ceux d'une vraie souris (Qt choisit l'image
    // sous elle et lui dit l'entrée) ; la pression va à l'image du dessus, comme le ferait la souris.
    Creer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseRelease(menu, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const auto cliquerSurPlace = [&](QPoint p) {
        QWidget* cible = menu->childAt(p);
        ASSERT_NE(cible, nullptr);
        const QPoint local = cible->mapFrom(menu, p);
        QTest::mousePress(cible, Qt::LeftButton, Qt::NoModifier, local);
        QTest::mouseRelease(cible, Qt::LeftButton, Qt::NoModifier, local);
        QCoreApplication::processEvents();
    };
    const auto etat = [&](int32_t ligne) { return ImagesLigne(menu, ligne).front()->Etat; };
    // « Précédent » de la page du réseau : celui de la page du mode de jeu paraît au même endroit.
    menu->AfficherPage(PageReseau);
    const QPoint p = ImagesLigne(menu, 15).front()->geometry().center();
    QTest::mouseMove(menu, QPoint(5, 5));
    QTest::mouseMove(menu, p);
    ASSERT_EQ(etat(15), 1);
    cliquerSurPlace(p);
    ASSERT_EQ(EcranEnCours, PageModeJeu);
    QTest::mouseMove(menu, p + QPoint(3, 0));
    EXPECT_EQ(etat(10), 1);
    // Puis « Quitter » de l'accueil à la même place, cliqué sans mouvement : le livret vient.
    cliquerSurPlace(p + QPoint(3, 0));
    ASSERT_EQ(EcranEnCours, PageAccueil);
    bool livretVu = false;
    SurModal<TLivret>([&](TLivret& l) {
        livretVu = true;
        l.done(0);
    });
    cliquerSurPlace(p + QPoint(3, 0));
    EXPECT_TRUE(livretVu);
}

// La touche Windows (Meta, comme Qt la rend sous X11) ou Menu réduit tout le programme, depuis le
// menu principal comme depuis une petite fenêtre ouverte devant lui.
TEST_F(Menus, LaToucheSystemeReduitToutLeProgramme) {
    Creer();
    QWidget autre;
    autre.show();
    for (const Qt::Key touche : {Qt::Key_Meta, Qt::Key_Super_L, Qt::Key_Menu}) {
        SCOPED_TRACE(touche);
        menu->showNormal();
        autre.showNormal();
        QTest::keyClick(menu, touche);
        EXPECT_TRUE(menu->isMinimized());
        EXPECT_TRUE(autre.isMinimized());
    }
    menu->showNormal();
    autre.showNormal();
    bool reduits = false;
    SurModal<TInformations>([&](TInformations& f) {
        QTest::keyClick(&f, Qt::Key_Meta);
        reduits = f.isMinimized() && menu->isMinimized();
        f.done(0);
    });
    informations->Montrer(ModeInfoMessage);
    EXPECT_TRUE(reduits);
}

TEST_F(Menus, RetourDuProgrammeReduitSansRouvrirLesFenetres) {
    Creer();
    // Les cinq secondes du livret continuent, sans repartir de zéro.
    int restant = -1;
    SurModal<TLivret>([&](TLivret& l) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.Horloge().remainingTime() < 4000; }, 3000));
        l.showMinimized();
        l.showNormal();
        restant = l.Horloge().remainingTime();
        l.done(0);
    });
    livret->Montrer();
    EXPECT_GE(restant, 0);
    EXPECT_LT(restant, 4500);

    // Un joueur virtuel chargé, l'animation encore en cours : le retour ne relance pas le
    // chargement (sa minuterie de départ reste arrêtée) et la fenêtre finit sur un chargement réussi.
    informations->ImageGIF().ChargerRessource(QStringLiteral("PATIENTER"), NbImagesPatienter, {200});
    menu->AfficherVisage(3);
    bool reduitApresChargement = false;
    bool relance = true;
    SurModal<TInformations>([&](TInformations& f) {
        EXPECT_TRUE(QTest::qWaitFor([] { return EtatChargement == ChargementReussi; }, 10000));
        reduitApresChargement = f.isVisible() && EtatChargement == ChargementReussi;
        f.showMinimized();
        f.showNormal();
        relance = f.Horloge().isActive() || EtatChargement != ChargementReussi;
    });
    EXPECT_EQ(informations->Montrer(ModeInfoChargement), CmdJouer);
    EXPECT_TRUE(reduitApresChargement);
    EXPECT_FALSE(relance);
}

TEST_F(Menus, SecondeInstancePendantUnMatchReduit) {
    Creer();
    menu->AfficherPage(PageOrdinateur);
    // La question de l'enregistrement ne vient que si la machine a déjà joué : « Non » si elle
    // vient. La sonde meurt avec le test, sans attendre une question qui ne viendra pas.
    QTimer question;
    QObject::connect(&question, &QTimer::timeout, [] {
        auto* i = dynamic_cast<TInformations*>(QApplication::activeModalWidget());
        if (i && i->isVisible()) Cliquer(i, LigneCommande(PageInformations, CmdNon));
    });
    question.start(5);
    bool ramene = false;
    SurModal<TFiche>([&](TFiche& f) {
        // Le plateau réduit (le menu aussi) ; une seconde instance demande à voir le programme.
        f.showMinimized();
        menu->showMinimized();
        programme->RamenerFenetres();
        ramene = !f.isMinimized() && !menu->isMinimized() && QTest::qWaitForWindowActive(&f);
        SurModal<TMenuParchemin>(
            [](TMenuParchemin& p) { Cliquer(&p, LigneCommande(PageParchemin, CmdRetourMenu)); });
        QTest::keyClick(&f.DXDraw(), Qt::Key_Escape);
    });
    Cliquer(menu, 36); // « Jouer »
    EXPECT_TRUE(ramene);
}

// « Annuler le coup » (sous « Quitter ») ne paraît que quand un coup peut être repris : un pion posé
// en local ; ni sans pion, ni en réseau. Choisi, il reprend le pion.
TEST_F(Menus, AnnulerLeCoupSeulementQuandUnCoupSeReprend) {
    Creer();
    const int32_t ligne = LigneCommande(PageParchemin, CmdAnnulerCoup);
    struct TCas {
        const char* Nom;
        int32_t Pions;
        uint8_t Reseau;
        bool Visible;
    };
    const TCas cas[] = {{"un pion posé", 1, HorsReseau, true},
                        {"aucun pion", 0, HorsReseau, false},
                        {"en réseau", 1, PosteHote, false}};
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Match.FinDeManche = Faux;
        Match.Reseau = c.Reseau;
        Match.NumeroPion = c.Pions + 1;
        Match.Pions[1] = TPion{};
        if (c.Pions > 0) {
            Match.Pions[1].Colonne = 4;
            Match.Pions[1].Ligne = 1;
        }
        bool visible = !c.Visible;
        int haut = 0;
        SurModal<TMenuParchemin>([&](TMenuParchemin& f) {
            visible = ImagesLigne(&f, ligne).front()->isVisibleTo(&f);
            haut = ImagesLigne(&f, ligne).front()->y();
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        EXPECT_EQ(parchemin->Montrer(), CmdReprendre);
        EXPECT_EQ(visible, c.Visible);
        if (c.Visible) {
            EXPECT_EQ(haut, 465);
        }
    }
    Match.Reseau = HorsReseau;
}
