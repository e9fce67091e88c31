// L'aide : le fichier compilé porté par le programme, la fenêtre qui le lit, et F1
// quand le fichier manque.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "kit/ressources.h"
#include "shell/dossiers.h"
#include "shell/sujets_aide.h"
#include "windows/aide_qt.h"

namespace {

// Points the program folder at a fresh temporary directory for each test and restores the previous
// folder afterwards; TearDown closes the help window first, so no window outlives its folder.
class Aide : public ::testing::Test {
protected:
    void SetUp() override {
        FDossierAvant = DossierProgramme();
        // A failure here ends SetUp before the folder is changed, and TearDown still restores the
        // folder saved just above.
        ASSERT_TRUE(FDossier.isValid());
        DefinirDossierProgramme(FDossier.path().toStdString());
    }
    void TearDown() override {
        FermerAide();
        DefinirDossierProgramme(FDossierAvant);
    }
    QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
    // Comme au premier démarrage : le fichier d'aide porté par le programme, à côté de lui.
    void EcrireAide() const {
        // The bytes come from the resource named AIDE, so every test reads the same compiled help
        // file.
        Ecrire(Chemin(QStringLiteral("Alvane.chm")), RessourceBrute(QStringLiteral("AIDE")));
    }
    static void Ecrire(const QString& chemin, const QByteArray& octets) {
        // Parent folders are created so that paths such as Documentation/Aide/Alvane.chm can be
        // written; an ASSERT inside this void helper ends only the helper, not the test.
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // Only the path of the shown URL is compared, so a fragment such as "donnees" does not affect
    // the result.
    static QString Page() { return FenetreAide()->Navigateur()->source().path(); }

    QTemporaryDir FDossier;
    std::string FDossierAvant;
};

// Les images de la page montrée, telles que le navigateur les a chargées.
std::vector<QImage> ImagesMontrees(TNavigateurAide* navigateur) {
    // Walks every text fragment of the shown document and keeps those formatted as images. Each
    // image is fetched from the document's resources by its name resolved against the page URL, so
    // the result holds what was actually loaded; a missing resource gives a null QImage.
    std::vector<QImage> images;
    QTextDocument* document = navigateur->document();
    for (QTextBlock bloc = document->begin(); bloc.isValid(); bloc = bloc.next())
        for (auto i = bloc.begin(); !i.atEnd(); ++i) {
            const QTextCharFormat format = i.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl nom(format.toImageFormat().name());
            images.push_back(
                document->resource(QTextDocument::ImageResource, navigateur->source().resolved(nom))
                    .value<QImage>());
        }
    return images;
}

} // namespace

TEST_F(Aide, LaRessourceEstUnFichierAideCompletQueChmlibLit) {
    // The resource must exist before it is written out and opened with the CHM reader.
    ASSERT_TRUE(RessourceExiste(QStringLiteral("AIDE")));
    EcrireAide();

    TFichierChm fichier(Chemin(QStringLiteral("Alvane.chm")));
    ASSERT_TRUE(fichier.Ouvert());
    const QStringList objets = fichier.Objets();
    // Every topic that F1 can open must be an object at the root path, be readable, and contain an
    // h1 heading.
    for (const char* sujet : SujetsAide) {
        SCOPED_TRACE(sujet);
        EXPECT_TRUE(objets.contains(QStringLiteral("/") + QLatin1String(sujet)));
        const auto page = fichier.Lire(QStringLiteral("/") + QLatin1String(sujet));
        ASSERT_TRUE(page.has_value());
        EXPECT_TRUE(page->contains("<h1>"));
    }
    // The table of contents, the index and the stylesheet must also be present.
    EXPECT_TRUE(fichier.Existe(QStringLiteral("/Alvane.hhc")));
    EXPECT_TRUE(fichier.Existe(QStringLiteral("/Alvane.hhk")));
    EXPECT_TRUE(fichier.Existe(QStringLiteral("/aide.css")));
    int images = 0;
    // Each PNG object must decode to an image, and at least three are expected.
    for (const QString& objet : objets)
        if (objet.endsWith(QLatin1String(".png"))) {
            SCOPED_TRACE(objet.toStdString());
            EXPECT_FALSE(QImage::fromData(*fichier.Lire(objet)).isNull());
            ++images;
        }
    EXPECT_GE(images, 3);
    // Reading an object that is not there gives no value rather than empty bytes.
    EXPECT_FALSE(fichier.Lire(QStringLiteral("/absent.htm")).has_value());
}

TEST_F(Aide, LeSujetSAfficheAvecSesImagesSaFeuilleDeStyleEtSonTitre) {
    EcrireAide();
    AfficherAide("regles.htm");
    TFenetreAide* fenetre = FenetreAide();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(Page(), QStringLiteral("/regles.htm"));
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Aide d'Alvane - Les règles du jeu"));
    // Grabbing the window forces a full layout, so the images are loaded before they are
    // inspected.
    fenetre->grab(); // mise en page complète, images comprises

    const std::vector<QImage> images = ImagesMontrees(fenetre->Navigateur());
    // regles.htm shows two images, each 512 by 384.
    ASSERT_EQ(images.size(), 2u);
    for (const QImage& image : images) {
        EXPECT_EQ(image.width(), 512);
        EXPECT_EQ(image.height(), 384);
    }
    // La feuille de style du fichier est appliquée : les titres prennent sa couleur.
    const QTextDocument* document = fenetre->Navigateur()->document();
    // The heading block is found through the offset of its text, and the colour of its first
    // fragment must come from the file's stylesheet.
    const QTextBlock titre =
        document->findBlock(document->toPlainText().indexOf(QStringLiteral("Les règles du jeu")));
    EXPECT_EQ(titre.begin().fragment().charFormat().foreground().color(), QColor(0x7a, 0x2e, 0x0e));
    // Rien d'autre que le fichier d'aide n'est lu, même par une adresse de fichier local.
    EXPECT_FALSE(fenetre->Navigateur()
                     ->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(Chemin("Alvane.chm")))
                     .isValid());
}

TEST_F(Aide, UnLienCliqueMeneASaPageEtPrecedentYRevient) {
    EcrireAide();
    AfficherAide("index.htm");
    TNavigateurAide* navigateur = FenetreAide()->Navigateur();
    FenetreAide()->grab();
    const QTextCursor lien = navigateur->document()->find(QStringLiteral("Contre l'ordinateur"));
    ASSERT_FALSE(lien.isNull());
    ASSERT_TRUE(lien.charFormat().isAnchor());
    // The cursor is placed three characters inside the link so that the click lands on the anchor
    // text rather than its edge; calling ensureCursorVisible around setTextCursor scrolls it into
    // view before cursorRect is taken in viewport coordinates.
    QTextCursor milieu(lien);
    milieu.setPosition(lien.selectionStart() + 3);
    navigateur->ensureCursorVisible();
    navigateur->setTextCursor(milieu);
    navigateur->ensureCursorVisible();
    const QPoint point = navigateur->cursorRect(milieu).center();
    // A real click in the viewport must follow the link, which adds a history entry that
    // backward() then undoes.
    QTest::mouseClick(navigateur->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(Page(), QStringLiteral("/ordinateur.htm"));
    EXPECT_TRUE(navigateur->isBackwardAvailable());
    navigateur->backward();
    EXPECT_EQ(Page(), QStringLiteral("/index.htm"));
}

TEST_F(Aide, LeSommaireEtLIndexMenentAuxPages) {
    EcrireAide();
    AfficherAide("index.htm");
    TFenetreAide* fenetre = FenetreAide();

    // The entry is searched at every tree level and must be found once, under the network chapter.
    const auto trouves = fenetre->Sommaire()->findItems(QStringLiteral("Installer votre propre relais"),
                                                        Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(trouves.size(), 1);
    EXPECT_EQ(trouves[0]->parent()->text(0), QStringLiteral("Jeu en réseau"));
    // Emitting the signal directly exercises the handler connected to it without a mouse click.
    emit fenetre->Sommaire()->itemClicked(trouves[0], 0);
    EXPECT_EQ(Page(), QStringLiteral("/relais.htm"));

    // Le sommaire suit la page montrée, même ouverte d'ailleurs.
    AfficherAide("ouvrir.htm");
    ASSERT_NE(fenetre->Sommaire()->currentItem(), nullptr);
    EXPECT_EQ(fenetre->Sommaire()->currentItem()->text(0), QStringLiteral("Reprendre une partie"));

    // Typing filters the index list as keys arrive, leaving one visible entry for "ngin"; Return
    // opens that entry's target, a page anchor checked through the URL fragment.
    QTest::keyClicks(fenetre->RechercheIndex(), QStringLiteral("ngin"));
    int visibles = 0;
    for (int i = 0; i < fenetre->Index()->count(); ++i)
        visibles += fenetre->Index()->item(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(visibles, 1);
    QTest::keyClick(fenetre->RechercheIndex(), Qt::Key_Return);
    EXPECT_EQ(Page(), QStringLiteral("/relais.htm"));
    EXPECT_EQ(fenetre->Navigateur()->source().fragment(), QStringLiteral("donnees"));
}

TEST_F(Aide, UneSeuleFenetreQuiChangeDeSujetEtRevientApresFermeture) {
    EcrireAide();
    AfficherAide("ordinateur.htm");
    TFenetreAide* premiere = FenetreAide();
    AfficherAide("reseau.htm");
    // A second call reuses the same window and only changes its page.
    EXPECT_EQ(FenetreAide(), premiere);
    EXPECT_EQ(Page(), QStringLiteral("/reseau.htm"));
    // Closing only hides the window, and the next call shows the same object again; after
    // FermerAide no window is returned, and a second FermerAide with no window is harmless.
    premiere->close();
    EXPECT_FALSE(premiere->isVisible());
    AfficherAide("ouvrir.htm");
    EXPECT_EQ(FenetreAide(), premiere);
    EXPECT_TRUE(premiere->isVisible());
    // Un sujet que le fichier ne porte pas montre l'accueil de l'aide.
    AfficherAide("absent.htm");
    EXPECT_EQ(Page(), QStringLiteral("/index.htm"));
    FermerAide();
    EXPECT_EQ(FenetreAide(), nullptr);
    FermerAide();
}

TEST_F(Aide, LaCopieDeSecoursSertQuandLeFichierDuDossierManque) {
    // Only the backup copy exists at this point, so the window must read it.
    Ecrire(Chemin(QStringLiteral("Documentation/Aide/Alvane.chm")), RessourceBrute(QStringLiteral("AIDE")));
    AfficherAide("virtuel.htm");
    ASSERT_NE(FenetreAide(), nullptr);
    EXPECT_EQ(FenetreAide()->Fichier().Chemin(), Chemin(QStringLiteral("Documentation/Aide/Alvane.chm")));
    EXPECT_EQ(Page(), QStringLiteral("/virtuel.htm"));
    // Le fichier du dossier, une fois écrit, reprend la main.
    EcrireAide();
    AfficherAide("virtuel.htm");
    ASSERT_NE(FenetreAide(), nullptr);
    EXPECT_EQ(FenetreAide()->Fichier().Chemin(), Chemin(QStringLiteral("Alvane.chm")));
}

TEST_F(Aide, SansFichierLisibleRienNeSAffiche) {
    struct TCas {
        const char* Nom;
        bool Present;
        QByteArray Contenu;
    };
    // Missing, empty, non-CHM and header-only files must all leave no window.
    const QByteArray aide = RessourceBrute(QStringLiteral("AIDE"));
    const TCas cas[] = {
        {"aucun fichier", false, {}},
        {"fichier vide", true, {}},
        {"texte quelconque", true, QByteArray("ceci n'est pas une aide compilée")},
        {"en-tête seul", true, aide.left(64)},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The file is removed before each case so that content from the previous case cannot carry
        // over.
        QFile::remove(Chemin(QStringLiteral("Alvane.chm")));
        if (c.Present) Ecrire(Chemin(QStringLiteral("Alvane.chm")), c.Contenu);
        AfficherAide("index.htm");
        EXPECT_EQ(FenetreAide(), nullptr);
    }
}

TEST_F(Aide, UnFichierTronqueNeFaitPasTomberLeJeu) {
    // Un fichier coupé en route s'ouvre parfois : la fenêtre montre ce qui se lit, sans plus.
    const QByteArray aide = RessourceBrute(QStringLiteral("AIDE"));
    // Copies cut to a quarter, to half, and to all but the last 100 bytes may or may not open.
    // When a window does appear, it must be visible and paint. FermerAide between cases forces the
    // file to be reopened.
    for (const qsizetype taille : {aide.size() / 4, aide.size() / 2, aide.size() - 100}) {
        SCOPED_TRACE(taille);
        FermerAide();
        Ecrire(Chemin(QStringLiteral("Alvane.chm")), aide.left(taille));
        AfficherAide("regles.htm");
        if (TFenetreAide* fenetre = FenetreAide()) {
            EXPECT_TRUE(fenetre->isVisible());
            EXPECT_FALSE(fenetre->grab().isNull());
        }
    }
    // Le fichier entier revenu, l'aide s'ouvre de nouveau à la page demandée.
    FermerAide();
    // With the full file back, the window again opens at the requested page.
    Ecrire(Chemin(QStringLiteral("Alvane.chm")), aide);
    AfficherAide("regles.htm");
    ASSERT_NE(FenetreAide(), nullptr);
    EXPECT_EQ(Page(), QStringLiteral("/regles.htm"));
}

TEST_F(Aide, LaFenetreResteUtilisableDevantUneFenetreModale) {
    EcrireAide();
    QDialog modale;
    bool vu = false;
    // The timer fires inside the dialog's event loop, so the help opens while the modal dialog is
    // active; the help window must be shown and made transient for the dialog, so it sits over it.
    QTimer::singleShot(0, &modale, [&] {
        AfficherAide("commandes.htm");
        TFenetreAide* fenetre = FenetreAide();
        vu = fenetre && fenetre->isVisible() && fenetre->windowHandle() &&
             fenetre->windowHandle()->transientParent() == modale.windowHandle();
        // Accepting the dialog ends exec(), after which the help window must still be open.
        modale.accept();
    });
    modale.exec();
    EXPECT_TRUE(vu);
    // La fenêtre modale fermée, l'aide reste ouverte.
    ASSERT_NE(FenetreAide(), nullptr);
    EXPECT_TRUE(FenetreAide()->isVisible());
}
