// Le jeu en réseau à l'écran, sans écran : les pages du réseau dans chacun de leurs états,
// leurs champs, l'adresse de cet ordinateur, le champ du relais, les
// panneaux de messages du plateau, l'export du script du relais, et un match entier entre
// ce menu et un « alvane-outils reseau » par TCP sur la boucle locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>

#include "attente.h"
#include "network/joueur_outil.h"
#include "network/identite_qt.h"
#include "game/chat_qt.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/boite_message.h"
#include "kit/controles.h"
#include "kit/ressources.h"
#include "network/adresse_relais.h"
#include "network/relais_factice.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "shell/ini.h"
#include "shell/programme_qt.h"
#include "windows/libelles_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/pages_reseau_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/regles_menu.h"

namespace {

// --- Le menu et les pages ---

class PagesReseau : public ::testing::Test {
protected:
    // Every test starts from the same global state: game and match reset, random source seeded
    // with 7, start page and virtual players cleared, settings back to defaults, so leftovers from
    // one test cannot change another's outcome.
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(7);
        EcranEnCours = PageAccueil;
        JoueursVirtuels.clear();
        JoueurVirtuelCourant = 0;
        Parametres = TParametres{};
        // Points the programme folder at the fixture's temporary folder, which is removed together
        // with the fixture.
        DefinirDossierProgramme(FDossier.path().toStdString());
        TOptionsProgramme options;
        options.SansSon = true;
        // The lambda reads the Adresses member on every call, so a test that reassigns Adresses
        // sees the new list the next time the page is shown; an empty list yields the fallback
        // 10.1.2.3.
        options.AdressesLocales = [this] { return Adresses; };
        options.AdresseRepli = [] { return std::string("10.1.2.3"); };
        programme = std::make_unique<TProgramme>(options);
        // Raw pointers to windows owned by programme; they are valid only until TearDown resets
        // it.
        menu = &programme->Menu();
        fiche = &programme->Fiche();
        informations = &programme->Informations();
        pages = &programme->PagesReseau();
        menu->show();
    }

    void TearDown() override {
        // The message-box hook is cleared so that a hook set by one test, such as RetenirMessage,
        // does not answer another test's boxes.
        OnBoiteMessage = nullptr;
        if (fiche) fiche->close();
        // Destroying the programme here removes every window before the fixture's members go;
        // Match is a global, so its network side is set back to HorsReseau by hand.
        programme.reset();
        Match.Reseau = HorsReseau;
    }

    bool LigneVisible(int32_t ligne) { return menu->LigneVisible(ligne); }
    // Simulates a click on a menu line by activating the first image of that line; the ASSERT ends
    // only this helper, not the calling test.
    void Cliquer(int32_t ligne) {
        const auto images = ImagesLigne(menu, ligne);
        ASSERT_FALSE(images.empty()) << ligne;
        images.front()->ActiverLibelle();
    }
    // Les rôles visibles parmi les libellés de la page qui en ont un.
    std::set<std::string> RolesVisibles(int32_t page) {
        std::set<std::string> r;
        // Labels on another parent or without a role are skipped, and isVisibleTo judges
        // visibility relative to the menu, so the set holds just the roles shown on that page.
        for (TLabels* l : ListeLabels)
            if (l && l->Page == page && !l->Role.isEmpty() && l->parentWidget() == menu &&
                l->isVisibleTo(menu))
                r.insert(l->Role.toStdString());
        return r;
    }

    // One network card by default, written as address=card name; tests replace this list to give
    // several cards or none.
    std::vector<std::string> Adresses{"192.168.1.20=Carte Ethernet"};
    QTemporaryDir FDossier;
    std::unique_ptr<TProgramme> programme;
    TMenuGeneral* menu = nullptr;
    TFiche* fiche = nullptr;
    TInformations* informations = nullptr;
    TPagesReseau* pages = nullptr;
};

TEST_F(PagesReseau, ChaqueEtatMontreSesLibellesEtSesChamps) {
    // For each network page and state, a row gives the visible roles, the visibility of seven
    // shared controls in field order, and whether the waiting timer runs; the rule EtatPageAffiche
    // must yield the same roles as the widgets.
    struct TCas {
        int32_t Page, Etat;
        std::set<std::string> Roles;
        bool IP, NomClient, CouleurHote, NoIP, NomServeur, CouleurClient, Adresse, Patience;
    };
    // clang-format off
    const TCas cas[] = {
        {PageCreationLocale, EtatHoteRepos, {"LANCER", "PRECEDENT", "ADRESSE"}, true, false, false, false, false, false, false, false},
        {PageCreationLocale, EtatHoteAttente, {"STOPPER", "ADRESSE", "ATTENTE"}, true, false, false, false, false, false, false, true},
        {PageCreationLocale, EtatHoteSalue, {"JOUER", "PRECEDENT", "CONNECTE"}, false, true, true, false, false, false, false, false},
        {PageCreationInternet, EtatHoteRepos, {"LANCER", "PRECEDENT", "INFO", "SERVEUR"}, false, false, false, false, false, false, true, false},
        {PageCreationInternet, EtatHoteAttente, {"STOPPER", "CODE", "ATTENTE"}, true, false, false, false, false, false, false, true},
        {PageCreationInternet, EtatHoteSalue, {"JOUER", "PRECEDENT", "CONNECTE"}, false, true, true, false, false, false, false, false},
        {PageRejointLocale, EtatInviteRepos, {"PRECEDENT", "ADRESSE"}, false, false, false, true, false, false, false, false},
        {PageRejointLocale, EtatInviteConnexion, {"PRECEDENT", "ATTENTE"}, false, false, false, false, false, false, false, true},
        {PageRejointLocale, EtatInviteSalue, {"PRECEDENT", "PATIENTER", "CONNECTE", "PIONS"}, false, false, false, false, true, true, false, true},
        {PageRejointInternet, EtatInviteRepos, {"PRECEDENT", "LISTE", "SERVEUR", "GRISE"}, false, false, false, true, false, false, true, false},
        {PageRejointInternet, EtatInviteConnexion, {"PRECEDENT", "ATTENTE"}, false, false, false, false, false, false, false, true},
        {PageRejointInternet, EtatInviteSalue, {"PRECEDENT", "PATIENTER", "CONNECTE", "PIONS"}, false, false, false, false, true, true, false, true},
    };
    // clang-format on
    for (const TCas& c : cas) {
        SCOPED_TRACE(testing::Message() << "page " << c.Page << " état " << c.Etat);
        menu->AfficherPage(c.Page);
        pages->AfficherEtatReseau(c.Page, c.Etat);
        EXPECT_EQ(pages->EtatPageReseau, c.Etat);
        EXPECT_EQ(RolesVisibles(c.Page), c.Roles);
        EXPECT_EQ(pages->IP().isVisible(), c.IP);
        EXPECT_EQ(pages->NomClient().isVisible(), c.NomClient);
        EXPECT_EQ(pages->CouleurHote().isVisible(), c.CouleurHote);
        EXPECT_EQ(pages->NoIP().isVisible(), c.NoIP);
        EXPECT_EQ(pages->NomServeur().isVisible(), c.NomServeur);
        EXPECT_EQ(pages->CouleurClient().isVisible(), c.CouleurClient);
        EXPECT_EQ(pages->AdresseServeur().isVisible(), c.Adresse);
        EXPECT_EQ(pages->Patience().isActive(), c.Patience);
        const TEtatPageAffiche a = EtatPageAffiche(c.Page, c.Etat);
        EXPECT_EQ(std::set<std::string>(a.Roles.begin(), a.Roles.end()), c.Roles);
    }
    // Les champs partagés suivent la page : largeur, longueur et place du code sur la page qui
    // rejoint une partie sur Internet.
    menu->AfficherPage(PageRejointInternet);
    // On the Internet join page the code field is 110 wide and holds 4 characters, and the relay
    // address field is centred at y 375.
    EXPECT_EQ(pages->NoIP().width(), 110);
    EXPECT_EQ(pages->NoIP().maxLength(), 4);
    EXPECT_EQ(pages->AdresseServeur().geometry().center().y(), 375);
    menu->AfficherPage(PageRejointLocale);
    EXPECT_EQ(pages->NoIP().width(), 220);
    EXPECT_EQ(pages->NoIP().maxLength(), 15);
    EXPECT_EQ(pages->NoIP().x(), 790 - 110);
    // Une page qui n'est pas montrée ne change rien, pas même l'état retenu.
    pages->AfficherEtatReseau(PageCreationLocale, EtatHoteAttente);
    // The page on screen is PageRejointLocale, so the call for PageCreationLocale is ignored and
    // the stored state remains the local join page's resting state.
    EXPECT_EQ(pages->EtatPageReseau, EtatInviteRepos);
    EXPECT_FALSE(pages->Patience().isActive());
    // Hors des pages du réseau, aucun de leurs contrôles ne reste.
    menu->AfficherPage(PageModeJeu);
    // These four controls are shared by the network pages and must all be hidden on the mode page.
    for (QWidget* w : {static_cast<QWidget*>(&pages->NoIP()), static_cast<QWidget*>(&pages->IP()),
                       static_cast<QWidget*>(&pages->AdresseServeur()), static_cast<QWidget*>(&pages->InfoReprise())})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(PagesReseau, LaLigneDAttenteClignote) {
    menu->AfficherPage(PageCreationLocale);
    pages->AfficherEtatReseau(PageCreationLocale, EtatHoteAttente);
    // The waiting line starts lit and each timer tick flips it, so three ticks give off, on, off.
    EXPECT_TRUE(LigneVisible(57));
    pages->PatienceTimer(); // une seconde après : éteinte
    EXPECT_FALSE(LigneVisible(57));
    pages->PatienceTimer();
    EXPECT_TRUE(LigneVisible(57));
    pages->PatienceTimer();
    EXPECT_FALSE(LigneVisible(57));
}

TEST_F(PagesReseau, LeCodeTapePourRejoindreSurInternet) {
    menu->AfficherPage(PageRejointInternet);
    QLineEdit& code = pages->NoIP();
    code.setFocus();
    QTest::keyClicks(&code, "a1b-c");
    // Lower-case letters are upper-cased and the digit and hyphen are dropped, leaving ABC; one
    // menu line appears only once four characters are typed, and the other only while fewer are.
    EXPECT_EQ(code.text(), "ABC");
    EXPECT_FALSE(LigneVisible(26));
    EXPECT_TRUE(LigneVisible(82));
    // Entrée sur un code incomplet : rien.
    QTest::keyClick(&code, Qt::Key_Return);
    EXPECT_EQ(pages->EtatPageReseau, EtatInviteRepos);
    QTest::keyClicks(&code, "d");
    EXPECT_EQ(code.text(), "ABCD");
    EXPECT_TRUE(LigneVisible(26));
    EXPECT_FALSE(LigneVisible(82));
    QTest::keyClick(&code, Qt::Key_Backspace);
    EXPECT_FALSE(LigneVisible(26));
    EXPECT_TRUE(LigneVisible(82));
}

TEST_F(PagesReseau, LAdresseTapeePourRejoindreEnReseauLocal) {
    menu->AfficherPage(PageRejointLocale);
    QLineEdit& ip = pages->NoIP();
    QTest::keyClicks(&ip, "300..1");
    // The field refuses the 0 that would make 300 and the second dot in a row, keeping 30.1; the
    // contact line appears only once the address is complete, and Return before that leaves the
    // page at rest.
    EXPECT_EQ(ip.text(), "30.1");
    ip.clear();
    QTest::keyClicks(&ip, "192.168.1.");
    EXPECT_FALSE(LigneVisible(20));
    QTest::keyClick(&ip, Qt::Key_Return);
    EXPECT_EQ(pages->EtatPageReseau, EtatInviteRepos);
    QTest::keyClicks(&ip, "1");
    EXPECT_TRUE(LigneVisible(20));
}

TEST_F(PagesReseau, AdresseDeCetOrdinateur) {
    // Une seule carte : son adresse, sa bulle, pas de main, et le clic ne fait rien.
    menu->AfficherPage(PageCreationLocale);
    // The address and its tooltip come from the single entry of Adresses, split at the equals
    // sign.
    EXPECT_EQ(pages->IP().text(), "192.168.1.20");
    EXPECT_EQ(pages->IP().toolTip(), "Carte réseau : Carte Ethernet");
    EXPECT_NE(pages->IP().cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&pages->IP(), Qt::LeftButton);
    EXPECT_EQ(pages->IP().text(), "192.168.1.20");
    // Deux cartes : la main, et chaque clic passe à la suivante.
    Adresses = {"192.168.1.20=Carte Ethernet", "10.0.0.5=Carte sans fil"};
    menu->AfficherPage(PageReseau);
    // Leaving for PageReseau and coming back makes the page pick up the new Adresses.
    menu->AfficherPage(PageCreationLocale);
    EXPECT_EQ(pages->IP().cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&pages->IP(), Qt::LeftButton);
    EXPECT_EQ(pages->IP().text(), "10.0.0.5");
    // The tooltip then carries the card's position, (2/2) for the second of two.
    EXPECT_NE(pages->IP().toolTip().indexOf("(2/2)"), -1);
    // L'adresse choisie reste quand la page revient, même si l'ordre des cartes change.
    Adresses = {"10.0.0.5=Carte sans fil", "192.168.1.20=Carte Ethernet"};
    menu->AfficherPage(PageReseau);
    menu->AfficherPage(PageCreationLocale);
    // The chosen address is kept by value, so it survives the cards swapping places.
    EXPECT_EQ(pages->IP().text(), "10.0.0.5");
    // Aucune carte : l'adresse de repli, sans bulle.
    Adresses.clear();
    menu->AfficherPage(PageReseau);
    menu->AfficherPage(PageCreationLocale);
    EXPECT_EQ(pages->IP().text(), "10.1.2.3");
    EXPECT_TRUE(pages->IP().toolTip().isEmpty());
}

TEST_F(PagesReseau, AdresseDuRelaisValidee) {
    menu->AfficherPage(PageCreationInternet);
    QLineEdit& champ = pages->AdresseServeur();
    ASSERT_TRUE(champ.isVisible());
    EXPECT_EQ(champ.text().toStdString(), AdresseRelaisParDefaut);
    // Entrée : normalisée, enregistrée, tout sélectionné.
    champ.setText("  relais.exemple.org/alvane ");
    QTest::keyClick(&champ, Qt::Key_Return);
    EXPECT_EQ(champ.text(), "https://relais.exemple.org/alvane/");
    EXPECT_EQ(Parametres.Internet, "https://relais.exemple.org/alvane/");
    // The address is also saved in the settings file; the default "?" would come back if the key
    // were missing.
    EXPECT_EQ(TFichierIni(CheminIni()).LireChaine("Paramètres", "Adresse Internet", "?"),
              "https://relais.exemple.org/alvane/");
    EXPECT_TRUE(champ.hasSelectedText());
    // Tapée puis laissée par le clic d'un libellé : validée avant que le libellé n'agisse.
    champ.setText("http://127.0.0.1:8080/relais.php");
    // Clicking Précédent moves focus off the field, and the address must already be saved when the
    // page changes; its own scheme and file name are kept, with no slash added.
    Cliquer(25); // « Précédent »
    EXPECT_EQ(EcranEnCours, PageReseau);
    EXPECT_EQ(Parametres.Internet, "http://127.0.0.1:8080/relais.php");
    // Vide : l'adresse d'origine.
    menu->AfficherPage(PageRejointInternet);
    ASSERT_TRUE(champ.isVisible());
    champ.clear();
    // An empty field, validated here with the keypad Enter key, falls back to
    // AdresseRelaisParDefaut.
    QTest::keyClick(&champ, Qt::Key_Enter);
    EXPECT_EQ(Parametres.Internet, AdresseRelaisParDefaut);
}

TEST_F(PagesReseau, LigneDeReprise) {
    TFichierPartie partie;
    partie.NomPartie = "Revanche";
    // Setting a resume switches to PageReseau and shows the game's name, and the creation page
    // keeps showing it.
    pages->DefinirReprise(partie);
    EXPECT_EQ(EcranEnCours, PageReseau);
    EXPECT_TRUE(pages->InfoReprise().isVisible());
    EXPECT_EQ(pages->InfoReprise().text(), "Reprise de la partie « Revanche »");
    menu->AfficherPage(PageCreationInternet);
    EXPECT_TRUE(pages->InfoReprise().isVisible());
    // Rejoindre n'en a que faire : la reprise est abandonnée.
    menu->AfficherPage(PageRejointLocale);
    // Joining a game drops the pending resume, so the line hides and RepriseEnAttente is cleared.
    EXPECT_FALSE(pages->InfoReprise().isVisible());
    EXPECT_FALSE(pages->Reseau().RepriseEnAttente);
}

// --- Les panneaux de messages ---

TEST_F(PagesReseau, PanneauxDeMessagesDeChaqueCote) {
    std::vector<std::string> envoyes;
    // Sent text is collected through OnEnvoyer so it goes to no network.
    pages->Chat().OnEnvoyer = [&](const std::string& t) { envoyes.push_back(t); };
    for (int32_t cote : {1, 2}) {
        SCOPED_TRACE(cote);
        envoyes.clear();
        Match.Reseau = static_cast<uint8_t>(cote);
        fiche->show();
        TPanneauxChat& chat = pages->Chat();
        chat.Demarrer(cote, Rouge);
        QLineEdit& ligne = chat.LeMessage();
        // Side 1 types into the left panel and side 2 into the right; the line sits 2 pixels right
        // of the local panel, its frame 1 pixel left of it and 5 wider, while the left frame never
        // moves.
        QWidget& local = cote == 1 ? static_cast<QWidget&>(chat.ChatGauche()) : chat.ChatDroite();
        EXPECT_TRUE(ligne.isVisible());
        EXPECT_EQ(ligne.geometry(), QRect(local.x() + 2, 703, 153, 19));
        EXPECT_EQ(chat.CadreMessage().geometry(), QRect(local.x() - 1, 700, 158, 25));
        EXPECT_EQ(chat.CadreGauche().geometry(), QRect(1, 201, 168, 495));
        EXPECT_EQ(ligne.maxLength(), 300);
        // Entrée dans une ligne vide : rien.
        QTest::keyClick(&ligne, Qt::Key_Return);
        EXPECT_TRUE(envoyes.empty());
        QTest::keyClicks(&ligne, "Salut <b>toi</b>");
        QTest::keyClick(&ligne, Qt::Key_Return);
        ASSERT_EQ(envoyes.size(), 1u);
        // The text goes out exactly as typed, and the panels show the tags as plain characters,
        // not as markup.
        EXPECT_EQ(envoyes[0], "Salut <b>toi</b>");
        EXPECT_TRUE(ligne.text().isEmpty());
        chat.AjouterMessageAdversaire("Bonjour");
        TTransMemo& gauche = chat.ChatGauche();
        TTransMemo& droite = chat.ChatDroite();
        const QString attenduGauche = cote == 1 ? "Salut <b>toi</b>\n" : "Bonjour\n";
        const QString attenduDroite = cote == 1 ? "Bonjour\n" : "Salut <b>toi</b>\n";
        EXPECT_EQ(gauche.toPlainText(), attenduGauche);
        EXPECT_EQ(droite.toPlainText(), attenduDroite);
        // Le panneau de gauche a la couleur de la case gauche.
        EXPECT_EQ(gauche.palette().color(QPalette::Text), QColor(216, 60, 2));
        // Hiding the board hides the message line and the panels with it.
        fiche->hide();
        EXPECT_FALSE(ligne.isVisible());
        EXPECT_FALSE(gauche.isVisible());
    }
}

TEST_F(PagesReseau, ToucheDansLaLigneDeMessage) {
    Match.Reseau = PosteHote;
    fiche->Controleur().NouveauJeu(false);
    fiche->Controleur().Initialiser(false);
    fiche->show();
    pages->Chat().Demarrer(1, Jaune);
    int menus = 0;
    fiche->OnMenu = [&] { ++menus; };
    QLineEdit& ligne = pages->Chat().LeMessage();
    // En réseau, la manche suivante commence par une proposition à l'adversaire.
    int propositions = 0;
    // The real handler is kept and replaced by a counter, then restored before Escape is tried.
    const auto proposer = fiche->Controleur().ProposerNouvellePartie;
    fiche->Controleur().ProposerNouvellePartie = [&] { ++propositions; };
    // Fin de manche : taper un message ne lance pas la manche suivante.
    Match.FinDeManche = Vrai;
    QTest::keyClicks(&ligne, "gg");
    EXPECT_EQ(Match.FinDeManche, Vrai);
    EXPECT_EQ(ligne.text(), "gg");
    // Ni Maj seule (avant une majuscule), ni une touche dont la ligne ne fait rien.
    QTest::keyClick(&ligne, Qt::Key_Shift);
    QTest::keyClick(&ligne, Qt::Key_Up);
    QTest::keyClick(&ligne, Qt::Key_F5);
    EXPECT_EQ(propositions, 0);
    EXPECT_EQ(ligne.text(), "gg");
    fiche->Controleur().ProposerNouvellePartie = proposer;
    // Échap ouvre le menu du jeu.
    QTest::keyClick(&ligne, Qt::Key_Escape);
    EXPECT_EQ(menus, 1);
    // Match is global, so the end-of-round flag is put back for the tests that follow.
    Match.FinDeManche = Faux;
}

// --- L'export du script du relais ---

QString DernierMessage;
// Installed as the message-box hook: it keeps the longest label text of the box, taken as the
// message body, and answers OK.
int32_t RetenirMessage(QDialog& boite) {
    DernierMessage.clear();
    for (QLabel* l : boite.findChildren<QLabel*>())
        if (l->text().size() > DernierMessage.size()) DernierMessage = l->text();
    return ResultatOK;
}

TEST_F(PagesReseau, ExportDuScriptDuRelais) {
    OnBoiteMessage = RetenirMessage;
    QTemporaryDir cible;
    const QString chemin = cible.filePath("index.php");
    pages->ChoisirFichierScript = [&] { return chemin; };
    QFile ancien(chemin);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write(QByteArray(100000, 'x')); // un fichier plus long, remplacé en entier
    ancien.close();
    menu->AfficherPage(PageCreationInternet);
    // The exported file must equal the RELAIS resource byte for byte, which also shows that the
    // longer old file was truncated.
    Cliquer(28);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), RessourceBrute("RELAIS"));
    // The message uses CRLF line ends and shows the path with native separators.
    EXPECT_TRUE(DernierMessage.startsWith("Le script du relais est enregistré :\r\n" +
                                          QDir::toNativeSeparators(QFileInfo(chemin).absoluteFilePath()) +
                                          "\r\n\r\nDéposez-le"))
        << DernierMessage.toStdString();
    // Un dossier où l'on ne peut pas écrire : le message français, rien d'écrit.
    pages->ChoisirFichierScript = [&] { return cible.filePath("absent/index.php"); };
    pages->ExporterScriptRelais();
    EXPECT_EQ(DernierMessage, "Le script du relais n'a pas pu être enregistré :\r\nLe dossier n'existe pas.");
    // Annulé : rien.
    DernierMessage.clear();
    // An empty path from the chooser means cancelled, and no box appears.
    pages->ChoisirFichierScript = [] { return QString(); };
    pages->ExporterScriptRelais();
    EXPECT_TRUE(DernierMessage.isEmpty());
}

// --- Champs : double clic, entrée par Tab ---

TEST_F(PagesReseau, LeDoubleClicSelectionneToutLeChamp) {
    Match.Reseau = PosteHote;
    // The chat line is visible only with the board shown and a side started.
    fiche->show();
    pages->Chat().Demarrer(1, Rouge);
    struct TCas {
        int32_t Page;
        QLineEdit* Champ;
        const char* Texte;
    };
    const TCas cas[] = {
        {6, &pages->NoIP(), "192.168.1."},
        {14, &pages->AdresseServeur(), "http://127.0.0.1:8080/relais.php"},
        {0, &pages->Chat().LeMessage(), "Salut toi"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Champ->objectName().toStdString());
        // Page 0 marks the chat line, which lives on the board and needs no menu page.
        if (c.Page) menu->AfficherPage(c.Page);
        c.Champ->setText(QString::fromUtf8(c.Texte));
        ASSERT_TRUE(c.Champ->isVisible());
        QTest::mouseDClick(c.Champ, Qt::LeftButton, {}, c.Champ->rect().center());
        // Pending events are processed so that a selection made after the click event itself is
        // counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.Champ->selectedText(), QString::fromUtf8(c.Texte));
    }
}

TEST_F(PagesReseau, TabDansLAdresseDuRelaisNeSelectionneRien) {
    menu->AfficherPage(PageRejointInternet);
    // setFocus gives focus only to an active window; a QLineEdit normally selects all its text
    // when focus arrives by Tab or Backtab, which this field must not do.
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    QLineEdit& champ = pages->AdresseServeur();
    for (Qt::FocusReason raison : {Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        SCOPED_TRACE(raison);
        // Focus goes to another field first so each setFocus is a real change of focus.
        pages->NoIP().setFocus();
        champ.setFocus(raison);
        ASSERT_TRUE(champ.hasFocus());
        EXPECT_FALSE(champ.hasSelectedText());
    }
}

// --- Par TCP sur la boucle locale ---

int PortLibre() {
    QTcpServer essai;
    // Listening on port 0 lets the system pick a free port, which is read and then released for
    // the test to use.
    essai.listen(QHostAddress::LocalHost, 0);
    const int port = essai.serverPort();
    essai.close();
    return port;
}

TEST_F(PagesReseau, LePionDeLHoteSonneUneFoisEtSeulementQuandIlChange) {
    QStringList sons;
    struct TEcoute {
        // The destructor puts the real sound player back however the test ends, including on an
        // ASSERT return.
        ~TEcoute() { SonControles = [](const QString& nom) { JouerSon(nom); }; }
    } ecoute;
    SonControles = [&](const QString& nom) { sons << nom; };
    Parametres.Port = PortLibre();
    menu->AfficherPage(PageCreationLocale);
    Cliquer(16); // « Lancer le serveur »
    ASSERT_EQ(pages->EtatPageReseau, EtatHoteAttente);
    QTcpSocket invite;
    invite.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(Parametres.Port));
    ASSERT_TRUE(Attendre([&] { return invite.state() == QAbstractSocket::ConnectedState; }, 5000));
    // A raw socket plays the guest; the greeting BONJOUR, a tab and the name moves the host to its
    // greeted state.
    invite.write("BONJOUR\tBruno\n");
    ASSERT_TRUE(Attendre([&] { return pages->EtatPageReseau == EtatHoteSalue; }, 5000));
    sons.clear();
    QTest::mouseClick(&pages->CouleurHote(), Qt::LeftButton);
    EXPECT_EQ(pages->CouleurHote().NoImage, 1);
    // The click turns the host's piece to image 1 and plays SELECTION exactly once.
    EXPECT_EQ(sons, QStringList{"SELECTION"});
    // Le match lancé, le changement est refusé : ni couleur ni son.
    Cliquer(18); // « Jouer »
    sons.clear();
    QTest::mouseClick(&pages->CouleurHote(), Qt::LeftButton);
    EXPECT_EQ(pages->CouleurHote().NoImage, 1);
    EXPECT_TRUE(sons.isEmpty()) << sons.join(' ').toStdString();
}

TEST_F(PagesReseau, UnHoteMuetDuReseauLocalEstAbandonneApresVingtSecondes) {
    QTcpServer muet; // accepte et ne dit rien
    ASSERT_TRUE(muet.listen(QHostAddress::LocalHost, 0));
    Parametres.Port = muet.serverPort();
    int64_t horloge = 0;
    // The network clock is replaced by a counter the test moves by hand, so the wait passes
    // without real time.
    pages->Reseau().Maintenant = [&] { return horloge; };
    menu->AfficherPage(PageRejointLocale);
    QTest::keyClicks(&pages->NoIP(), "127.0.0.1");
    Cliquer(20); // « Contacter le serveur »
    ASSERT_EQ(pages->EtatPageReseau, EtatInviteConnexion);
    ASSERT_TRUE(Attendre([&] { return muet.hasPendingConnections(); }, 5000));
    // One unit short of DelaiReponseHote the guest keeps waiting; at exactly DelaiReponseHote the
    // next tick gives up, back to rest with no game channel.
    horloge = DelaiReponseHote - 1;
    pages->PatienceTimer();
    EXPECT_EQ(pages->EtatPageReseau, EtatInviteConnexion);
    horloge = DelaiReponseHote;
    pages->PatienceTimer();
    EXPECT_EQ(pages->EtatPageReseau, EtatInviteRepos);
    EXPECT_EQ(pages->Reseau().CanalJeu(), nullptr);
    // The real clock comes back before TearDown.
    pages->Reseau().Maintenant = nullptr;
}

// --- Par un relais Internet de fortune sur la boucle locale ---

// Un serveur HTTP simple : chaque requête entière reçoit Repondre(corps), puis la connexion
// se ferme ; sans Repondre, il garde la connexion sans jamais répondre. Ce qui ne commence
// pas comme une requête HTTP (une poignée de main TLS) reçoit un « 400 », comme d'un vrai
// serveur qui ne parle pas HTTPS.
class TRelaisBrut : public QObject {
public:
    // Listens on a system-chosen port; each accepted connection is counted and has its data read
    // through Lire.
    TRelaisBrut() {
        FServeur.listen(QHostAddress::LocalHost, 0);
        connect(&FServeur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = FServeur.nextPendingConnection()) {
                ++Connexions;
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Lire(*s); });
            }
        });
    }
    std::string Adresse(const char* schema) const {
        return std::string(schema) + "://127.0.0.1:" + std::to_string(FServeur.serverPort()) + "/";
    }
    // Builds the reply body from the request body; when it is empty, requests get no answer and
    // the connection stays open.
    std::function<std::string(const std::string& corps)> Repondre;
    int Connexions = 0;
    std::vector<std::string> Corps;

private:
    void Lire(QTcpSocket& s) {
        // Bytes are buffered in a property of the socket, because a request can arrive over
        // several readyRead signals and each connection needs its own buffer.
        QByteArray tampon = s.property("tampon").toByteArray() + s.readAll();
        s.setProperty("tampon", tampon);
        if (tampon.isEmpty()) return;
        // An HTTP request starts with an upper-case method, so any other first byte gets a 400 and
        // a close.
        if (tampon[0] < 'A' || tampon[0] > 'Z') {
            s.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s.disconnectFromHost();
            return;
        }
        const qsizetype fin = tampon.indexOf("\r\n\r\n");
        // Nothing happens until the blank line that ends the headers has arrived.
        if (fin < 0) return;
        const QByteArray entetes = tampon.left(fin).toLower();
        const qsizetype champ = entetes.indexOf("content-length:");
        // Headers are lower-cased so the search ignores case; 15 is the length of
        // "content-length:", and a missing header means an empty body.
        const int longueur =
            champ < 0 ? 0
                      : entetes.mid(champ + 15, entetes.indexOf('\r', champ) - champ - 15).trimmed().toInt();
        // Waits for the whole body: with headers ending at offset 100 and a length of 20, the
        // buffer needs 100 + 4 + 20 = 124 bytes.
        if (tampon.size() < fin + 4 + longueur) return;
        Corps.push_back(tampon.mid(fin + 4, longueur).toStdString());
        // The buffer is emptied once a request is complete, and the body stays recorded even when
        // no reply follows.
        s.setProperty("tampon", QByteArray());
        if (!Repondre) return;
        const QByteArray reponse = QByteArray::fromStdString(Repondre(Corps.back()));
        // The reply states its exact length and Connection: close, and the socket is closed after
        // writing.
        s.write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n"
                "Content-Length: " +
                QByteArray::number(reponse.size()) + "\r\n\r\n" + reponse);
        s.disconnectFromHost();
    }

    QTcpServer FServeur;
};

// « Créer la partie » avec l'adresse du relais tapée dans son champ.
void CreerPartieInternet(TMenuGeneral& menu, TPagesReseau& pages, const std::string& adresse) {
    menu.AfficherPage(PageCreationInternet);
    pages.AdresseServeur().setText(QString::fromStdString(adresse));
    const auto images = ImagesLigne(&menu, 22); // « Créer la partie »
    ASSERT_FALSE(images.empty());
    // The creating label is activated directly, not by Return in the field.
    images.front()->ActiverLibelle();
}

TEST_F(PagesReseau, UnRelaisMuetLaisseVoirLaLigneDAttenteDesLePremierEssai) {
    TRelaisBrut muet;
    CreerPartieInternet(*menu, *pages, muet.Adresse("http"));
    // Right after the click the channel exists and the page already has its waiting look, before
    // the relay has answered.
    ASSERT_NE(pages->Reseau().CanalJeu(), nullptr);
    EXPECT_EQ(RolesVisibles(PageCreationInternet), (std::set<std::string>{"PRECEDENT", "ATTENTE"}));
    EXPECT_TRUE(LigneVisible(75)); // « En attente d'un adversaire... »
    // La demande est arrivée au relais, qui ne répond pas : la ligne reste.
    ASSERT_TRUE(Attendre([&] { return muet.Corps.size() == 1; }, 5000));
    // The single request the relay received decodes to the action creer.
    EXPECT_EQ(DecoderCorps(muet.Corps[0])["action"], "creer");
    EXPECT_EQ(RolesVisibles(PageCreationInternet), (std::set<std::string>{"PRECEDENT", "ATTENTE"}));
    EXPECT_TRUE(pages->IP().isHidden());
    Cliquer(25); // « Précédent »
    // Going back closes the channel.
    EXPECT_EQ(pages->Reseau().CanalJeu(), nullptr);
}

// Une réponse à « creer » sans code utilisable, ou une adresse sans liaison possible : la page
// revient au repos et le message dit ce qui ne va pas.
TEST_F(PagesReseau, CreationSurUnRelaisQuiNeDonnePasDePartie) {
    std::vector<QString> messages;
    QTimer repondeur;
    // A 5 ms timer answers the information window whenever it is shown, recording message titles
    // and pressing OK, so the test is never left waiting on it.
    QObject::connect(&repondeur, &QTimer::timeout, [&] {
        if (!informations->isVisible()) return;
        if (informations->Tag == ModeInfoMessage) messages.push_back(informations->Titre().text());
        informations->done(CmdOK);
    });
    repondeur.start(5);
    TRelaisBrut relais;
    // A port freed by PortLibre, with nothing listening, gives the closed-port cases.
    const std::string ferme = "127.0.0.1:" + std::to_string(PortLibre()) + "/";
    const struct {
        const char* Nom;
        std::string Adresse;
        std::string Reponse;
        std::string Message;
    } cas[] = {
        {"« OK » seul", relais.Adresse("http"), "OK\n", TexteErreurServeurInternet},
        {"code hors de l'alphabet du relais", relais.Adresse("http"), "OK\tA1?\xC3\xA9\tjeton\n",
         TexteErreurServeurInternet},
        {"https sur un serveur HTTP simple", relais.Adresse("https"), "", TexteServeurInjoignableHttps},
        {"https sur un port fermé", "https://" + ferme, "", TexteServeurInjoignableHttps},
        {"http sur un port fermé", "http://" + ferme, "", TexteServeurInjoignable},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        messages.clear();
        // Each case sets its own reply and creates the game again from the resting page.
        relais.Repondre = [&](const std::string&) { return c.Reponse; };
        CreerPartieInternet(*menu, *pages, c.Adresse);
        ASSERT_TRUE(Attendre([&] { return !messages.empty(); }, 10000));
        EXPECT_EQ(messages, std::vector<QString>{QString::fromStdString(c.Message)});
        // Every failure returns the page to rest, with no channel and the resting roles.
        EXPECT_EQ(pages->EtatPageReseau, EtatHoteRepos);
        EXPECT_EQ(pages->Reseau().CanalJeu(), nullptr);
        EXPECT_EQ(RolesVisibles(PageCreationInternet),
                  (std::set<std::string>{"LANCER", "PRECEDENT", "INFO", "SERVEUR"}));
        EXPECT_TRUE(pages->IP().isHidden());
    }
}

// --- Un match entier par TCP sur la boucle locale ---

#ifdef ALVANE_OUTILS

TEST_F(PagesReseau, MatchParTCPAvecMessagesEtDeconnexions) {
    // Built only when ALVANE_OUTILS is defined; the tool it names plays the guest over TCP on the
    // loopback address.
    Parametres.Port = PortLibre();
    // La fenêtre d'informations répond seule : « OK » aux messages, « Non » à l'enregistrement.
    std::vector<int32_t> modes;
    QTimer repondeur;
    QObject::connect(&repondeur, &QTimer::timeout, [&] {
        if (!informations->isVisible()) return;
        modes.push_back(informations->Tag);
        // Tag 2 is answered Non and every other tag OK, and each tag shown is recorded.
        informations->done(informations->Tag == 2 ? CmdNon : CmdOK);
    });
    repondeur.start(5);

    menu->AfficherPage(PageCreationLocale);
    Cliquer(16); // « Lancer le serveur »
    ASSERT_EQ(pages->EtatPageReseau, EtatHoteAttente);
    QElapsedTimer chrono;
    chrono.start();
    TJoueurOutil invite(chrono);
    // The guest is the tool's network client named Bruno on the host's port; its output is
    // searched with Trouver and Compter, and Ecrire sends it commands.
    invite.Lancer(ALVANE_OUTILS, {"reseau", "client", "127.0.0.1", "Bruno", "--port", std::to_string(Parametres.Port)});
    ASSERT_TRUE(Attendre([&] { return pages->EtatPageReseau == EtatHoteSalue; }, 15000)) << invite.Tout();
    EXPECT_EQ(pages->NomClient().text(), "Bruno");
    EXPECT_TRUE(LigneVisible(18)); // « Jouer »
    // L'hôte prend les rouges : l'invité reçoit les jaunes.
    QTest::mouseClick(&pages->CouleurHote(), Qt::LeftButton);
    EXPECT_EQ(pages->CouleurHote().NoImage, 1);
    // The guest prints couleur 0 once the host's colour choice has reached it.
    ASSERT_TRUE(Attendre([&] { return invite.Trouver("couleur 0") >= 0; }, 5000)) << invite.Tout();

    bool plateauVu = false;
    // The whole match runs inside this callback while the board is shown; the host must be on the
    // left, with red and its own name.
    menu->MontrerFicheModale = [&] {
        plateauVu = true;
        fiche->show();
        // L'hôte est à gauche, avec sa couleur ; ses messages aussi.
        EXPECT_EQ(Match.Reseau, PosteHote);
        EXPECT_EQ(Match.Joueurs[Rouge].Nom, NomJoueurLocal());
        EXPECT_EQ(Match.Joueurs[Jaune].Nom, "Bruno");
        TPanneauxChat& chat = pages->Chat();
        EXPECT_TRUE(chat.LeMessage().isVisible());
        EXPECT_EQ(chat.LeMessage().x(), 9);
        EXPECT_EQ(chat.ChatGauche().palette().color(QPalette::Text), QColor(216, 60, 2));
        // Le plateau de l'invité ouvert : un message arrivé avant serait laissé de côté.
        ASSERT_TRUE(Attendre([&] { return invite.Trouver("partie") >= 0; }, 5000)) << invite.Tout();
        // A tab and a percent sign check the encoding: the guest prints the tab as \t.
        chat.LeMessage().setText("Salut\tà 100%");
        QTest::keyClick(&chat.LeMessage(), Qt::Key_Return);
        EXPECT_TRUE(Attendre([&] { return invite.Trouver("message Salut\\tà 100%") >= 0; }, 5000)) << invite.Tout();
        EXPECT_EQ(chat.ChatGauche().toPlainText(), "Salut\tà 100%\n");
        invite.Ecrire("message Bonjour");
        EXPECT_TRUE(Attendre([&] { return chat.ChatDroite().toPlainText() == "Bonjour\n"; }, 5000));
        // Un coup de chaque côté.
        for (int k = 0; k < 2; ++k) {
            const int32_t n = Match.NumeroPion;
            // The side to move plays: locally column 4 once the clock runs with tag 0, remotely
            // coup 3 sent by the guest; each move must raise NumeroPion.
            if (fiche->Controleur().TourLocal()) {
                ASSERT_TRUE(Attendre([&] { return fiche->Horloge().Actif() && fiche->Horloge().Tag == 0; }, 10000));
                fiche->Controleur().ChangerColonne(4);
                fiche->Controleur().Jouer();
            } else {
                ASSERT_TRUE(Attendre([&] { return invite.Trouver("partie") >= 0; }, 5000));
                invite.Ecrire("coup 3");
            }
            ASSERT_TRUE(Attendre([&] { return Match.NumeroPion > n; }, 10000)) << invite.Tout();
        }
        // The guest must report exactly one piece in column 3, whatever its colour.
        ASSERT_TRUE(Attendre([&] { return invite.Compter("pion 1 3") + invite.Compter("pion 2 3") == 1; }, 10000))
            << invite.Tout();
        // L'invité s'en va : le plateau se ferme.
        invite.Ecrire("deconnexion");
        EXPECT_TRUE(Attendre([&] { return !fiche->isVisible(); }, 10000));
    };
    Cliquer(18); // « Jouer »
    ASSERT_TRUE(Attendre([&] { return plateauVu && !fiche->isVisible(); }, 30000)) << invite.Tout();
    // Le message, puis l'offre d'enregistrer : une manche était entamée.
    ASSERT_TRUE(Attendre([&] { return modes.size() >= 2; }, 5000)) << modes.size() << " " << Match.NumeroPion << invite.Tout();
    EXPECT_EQ(modes, (std::vector<int32_t>{5, 2}));
    // Le serveur du réseau local attend un autre adversaire.
    EXPECT_EQ(pages->EtatPageReseau, EtatHoteAttente);
    // Closes the guest's input and waits up to 5000 for the tool to end.
    invite.FermerEntree();
    invite.Termine(5000);

    // Un second invité qui part aussitôt le match commencé : pas d'offre d'enregistrer.
    modes.clear();
    plateauVu = false;
    TJoueurOutil second(chrono);
    second.Lancer(ALVANE_OUTILS, {"reseau", "client", "127.0.0.1", "Claire", "--port", std::to_string(Parametres.Port)});
    ASSERT_TRUE(Attendre([&] { return pages->EtatPageReseau == EtatHoteSalue; }, 15000)) << second.Tout();
    EXPECT_EQ(pages->NomClient().text(), "Claire");
    // The second guest disconnects as soon as its board opens.
    menu->MontrerFicheModale = [&] {
        plateauVu = true;
        fiche->show();
        ASSERT_TRUE(Attendre([&] { return second.Trouver("partie") >= 0; }, 5000));
        second.Ecrire("deconnexion");
        EXPECT_TRUE(Attendre([&] { return !fiche->isVisible(); }, 10000));
    };
    Cliquer(18);
    ASSERT_TRUE(Attendre([&] { return plateauVu && !fiche->isVisible(); }, 30000)) << second.Tout();
    ASSERT_TRUE(Attendre([&] { return !modes.empty(); }, 5000));
    // A short wait gives a late second window time to appear, so an unwanted save offer would show
    // up in modes.
    QTest::qWait(200);
    EXPECT_EQ(modes, (std::vector<int32_t>{5}));
    second.FermerEntree();
    second.Termine(5000);
}
#endif

} // namespace
