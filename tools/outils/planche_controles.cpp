// alvane-outils libelles FICHIER.png : tous les libellés des menus, chacun dans ses trois
// états (normal, survolé, enfoncé), sur le fond du menu, pour juger leur rendu.
// alvane-outils controles DOSSIER : les contrôles du programme dans leurs états (bouton
// normal, survolé, enfoncé, inactif, teinté, basculé, par défaut ; curseur ; liste ;
// champs transparents ; ellipse) et quelques boîtes de message, en PNG.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <iostream>

#include "commandes.h"
#include "hors_ecran.h"
#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "kit/boxlist.h"
#include "kit/controles.h"
#include "kit/ressources.h"
#include "kit/son.h"
#include "windows/libelles_qt.h"

namespace {

// Les contrôles se dessinent son coupé : un clic simulé ne joue rien.
struct TApplicationHorsEcran {
    // Application is constructed before this body runs. The sound is therefore cut right after the
    // application exists and before any control is made.
    TApplicationHorsEcran() { SonCoupe = -1; }
    TApplicationOutil Application;
};

// Le fond du menu posé en mosaïque.
void Fond(QPainter& p, const QRect& zone) {
    // The resource is loaded on each call. When it is missing, the zone is filled with a plain
    // colour instead.
    const QImage fond = ImageRessource(QStringLiteral("FOND"));
    if (fond.isNull()) {
        p.fillRect(zone, QColor(20, 30, 60));
        return;
    }
    // Tiles start at the zone's top-left corner. The last row and column may go past the edge,
    // where the target image's bounds cut them off.
    for (int y = zone.top(); y < zone.bottom(); y += fond.height())
        for (int x = zone.left(); x < zone.right(); x += fond.width())
            p.drawImage(QPoint(x, y), fond);
}

int PlancheLibelles(const std::vector<std::string>& arguments) {
    // Exactly one argument is accepted, else usage is printed and 2 is returned.
    if (arguments.size() != 1) {
        std::cerr << "Usage : alvane-outils libelles FICHIER.png\n";
        return 2;
    }
    TApplicationHorsEcran application;
    // Read once and passed to TexteLibelle for each label.
    const TInfosProgramme infos = InfosProgramme();
    struct TCase {
        int32_t Numero;
        std::vector<QImage> Images;
    };
    std::vector<TCase> cases;
    // Labels are numbered from 1, while ListeLibelles is indexed from 0, hence n - 1.
    for (int32_t n = 1; n <= NombreLibelles; ++n) {
        const TListeLabel& ligne = ListeLibelles[static_cast<size_t>(n - 1)];
        const QString texte = QString::fromStdString(TexteLibelle(ligne, infos));
        const QFont police = PoliceLibelle(ligne.Taille, ligne.Style);
        TCase c{n, {}};
        // Image i of a label uses colour i of that label, so Couleur must have at least
        // NombreImages entries.
        for (int32_t i = 0; i < NombreImages(ligne); ++i)
            c.Images.push_back(ImageLibelle(texte, police,
                                            QColor::fromRgb(ligne.Couleur[static_cast<size_t>(i)]),
                                            DecalageOmbre(ligne.Taille)));
        cases.push_back(std::move(c));
    }
    // Deux colonnes : numéro, puis les images côte à côte.
    const int largeurColonne = 1100, marge = 12;
    // Each row is as tall as the tallest image of its label, plus 6 pixels of gap.
    std::vector<int> hauteurs;
    for (const TCase& c : cases) {
        int h = 0;
        for (const QImage& i : c.Images)
            h = std::max(h, i.height());
        hauteurs.push_back(h + 6);
    }
    // The first column gets the extra label when the count is odd. For example, 7 labels put 4 on
    // the left and 3 on the right.
    const size_t moitie = (cases.size() + 1) / 2;
    int hauteurA = 0, hauteurB = 0;
    for (size_t i = 0; i < cases.size(); ++i)
        (i < moitie ? hauteurA : hauteurB) += hauteurs[i];
    // Two columns of 1100 pixels. The height is the taller column plus a margin at top and bottom.
    QImage planche(2 * largeurColonne, std::max(hauteurA, hauteurB) + 2 * marge, QImage::Format_RGB32);
    QPainter p(&planche);
    // The tiled background covers the whole image, since a new Format_RGB32 image starts with
    // undefined pixels.
    Fond(p, planche.rect());
    QFont petite(QStringLiteral("Sans"));
    petite.setPixelSize(11);
    p.setFont(petite);
    int y = marge;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Back to the top when the second column begins.
        if (i == moitie) y = marge;
        const int x0 = (i < moitie ? 0 : largeurColonne) + marge;
        p.setPen(QColor(200, 200, 200));
        p.drawText(QPoint(x0, y + 14), QString::number(cases[i].Numero));
        // The number gets 34 pixels. The label images follow left to right, 16 pixels apart.
        int x = x0 + 34;
        for (const QImage& image : cases[i].Images) {
            p.drawImage(QPoint(x, y), image);
            x += image.width() + 16;
        }
        y += hauteurs[i];
    }
    p.end();
    if (!planche.save(QString::fromStdString(arguments[0]))) {
        std::cerr << "Impossible d'écrire " << arguments[0] << "\n";
        return 1;
    }
    std::cout << NombreLibelles << " libellés sur " << arguments[0] << "\n";
    return 0;
}

// Installs a hook that shows the dialog, processes pending events so it is laid out and painted,
// grabs it and answers ResultatOK. If the hook is never called, a null image is returned.
QImage CaptureBoite(const QString& texte, TTypeMessage type, TBoutonsMessage boutons) {
    QImage image;
    // The lambda holds image by reference. It must not outlive this call, which is why the hook is
    // cleared right after BoiteMessage returns.
    OnBoiteMessage = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        image = d.grab().toImage();
        return ResultatOK;
    };
    BoiteMessage(texte, type, boutons);
    OnBoiteMessage = nullptr;
    return image;
}

int PlancheControles(const std::vector<std::string>& arguments) {
    TApplicationHorsEcran application;
    QDir dossier;
    if (!PreparerDossierImages(arguments, dossier)) return 1;
    bool ok = true;
    // Every save is attempted. ok only records whether any of them failed.
    const auto enregistrer = [&](const QImage& image, const QString& nom) {
        ok = EnregistrerPng(image, dossier, nom) && ok;
    };

    // 1. Les boutons : une ligne par teinte, une colonne par état.
    {
        // The page lives on the stack. The controls created with new take it as parent, so Qt
        // deletes them when the block ends.
        QWidget page;
        page.resize(980, 330);
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        page.setPalette(pal);
        // One column per state. mots names each button's icon, while legendes gives its text,
        // where & marks a mnemonic letter.
        const char* etats[] = {"Normal", "Survolé", "Enfoncé", "Inactif", "Down", "Défaut"};
        const std::optional<QColor> teintes[] = {std::nullopt, QColor(255, 214, 214), QColor(205, 240, 205),
                                                 QColor(255, 235, 170)};
        const char* mots[] = {"OK", "Annuler", "Supprimer", "Nouveau"};
        const char* legendes[] = {"OK", "Annuler", "Supprimer", "&Nouveau"};
        for (int e = 0; e < 6; ++e) {
            auto* titre = new QLabel(QString::fromUtf8(etats[e]), &page);
            titre->setGeometry(20 + e * 160, 8, 150, 20);
            titre->setAlignment(Qt::AlignCenter);
        }
        for (int t = 0; t < 4; ++t)
            for (int e = 0; e < 6; ++e) {
                auto* b = new TSocleBouton(&page);
                // Grid position. For example, t = 3 and e = 5 give (820, 186).
                b->setGeometry(20 + e * 160, 36 + t * 50, 140, 34);
                b->setText(QString::fromUtf8(legendes[t]));
                IconeBouton(b, QString::fromUtf8(mots[t]));
                // The first tint is nullopt, so the first row shows the untinted buttons.
                b->DefinirTeinte(teintes[t]);
                // Columns 1 and 2 force the hovered and pressed looks without any mouse, matching
                // their titles.
                if (e == 1) b->ForcerAspect(true, false);
                if (e == 2) b->ForcerAspect(true, true);
                if (e == 3) b->setEnabled(false);
                if (e == 4) b->DefinirDown(true);
                if (e == 5) b->setDefault(true);
            }
        // Sans texte, icône seule, icône à droite, texte sur deux lignes.
        const char* autres[] = {"FlecheGauche", "FlecheDroite", "Revenir", "Ouvrir", "Quitter"};
        // The first two buttons are 40 pixels wide with an icon only. The other three are 100 wide
        // with text, and the fourth puts its icon on the right.
        for (int i = 0; i < 5; ++i) {
            auto* b = new TSocleBouton(&page);
            b->setGeometry(20 + i * 110, 250, i < 2 ? 40 : 100, 34);
            IconeBouton(b, QString::fromUtf8(autres[i]));
            if (i >= 2) b->setText(QString::fromUtf8(autres[i]));
            if (i == 3) b->IconeADroite = true;
        }
        auto* long_ = new TSocleBouton(&page);
        long_->setGeometry(580, 240, 160, 50);
        long_->setText(QString::fromUtf8("Valider les modifications du joueur"));
        IconeBouton(long_, QStringLiteral("OK"));
        auto* bascule = new TSocleBouton(&page);
        bascule->setGeometry(760, 250, 100, 34);
        bascule->setText(QStringLiteral("Bascule"));
        bascule->DefinirBascule(true);
        // The click comes after DefinirBascule, so the capture shows the toggled state.
        bascule->click();
        page.show();
        // Pending events are processed so layout and painting happen before the grab.
        QApplication::processEvents();
        enregistrer(page.grab().toImage(), QStringLiteral("boutons.png"));
    }

    // 2. Curseurs, liste, champs, ellipse, images à survol, sur le fond du menu.
    {
        QWidget page;
        page.resize(900, 300);
        QPalette pal = page.palette();
        // A brush made from an image tiles it, so the page background repeats the menu background.
        pal.setBrush(QPalette::Window, QBrush(ImageRessource(QStringLiteral("FOND"))));
        page.setPalette(pal);
        page.setAutoFillBackground(true);
        // Three cursors with values 1 to 3, at x = 20, 70 and 120. Only the second gets a dark
        // colour.
        for (int v = 1; v <= 3; ++v) {
            auto* c = new TCurseurDifficulte(&page);
            c->move(20 + (v - 1) * 50, 20);
            c->DefinirValue(v);
            if (v == 2) c->Color = QColor(40, 24, 16);
        }
        auto* seul = new TCurseurDifficulte(&page);
        seul->move(170, 20);
        seul->DefinirMaxValue(1);
        const QImage fondListe = ImageRessource(QStringLiteral("LISTEFOND"));
        auto* liste = new TBoxList(&page);
        // The list is sized to its background image, so the image fills it exactly.
        liste->setGeometry(230, 20, fondListe.width(), fondListe.height());
        QPalette pl = liste->palette();
        pl.setColor(QPalette::WindowText, QColor(255, 235, 190));
        liste->setPalette(pl);
        liste->Color = QColor(40, 24, 16);
        liste->DefinirImage(fondListe);
        liste->DefinirMargin(8);
        liste->DefinirTopPos(6);
        liste->DefinirSelection(QColor(255, 255, 200));
        liste->DefinirBackground(QColor(120, 60, 20));
        liste->DefinirItems({QStringLiteral("Partie d'Anne"), QStringLiteral("Bruno contre l'ordinateur"),
                             QStringLiteral("Réseau : Claire"), QStringLiteral("Denis"),
                             QStringLiteral("Émile"), QStringLiteral("Françoise"), QStringLiteral("Gaston"),
                             QStringLiteral("Hélène")});
        liste->MoveDown();
        liste->MoveDown();
        auto* champ = new TTransEdit(&page);
        champ->setGeometry(480, 40, 200, 28);
        // If this font family is not installed, Qt falls back to another font.
        QFont police(QStringLiteral("TeX Gyre Chorus"));
        police.setPixelSize(22);
        police.setBold(true);
        champ->setFont(police);
        QPalette pc = champ->palette();
        pc.setColor(QPalette::Text, QColor(255, 255, 170));
        champ->setPalette(pc);
        champ->DefinirTransparent(true);
        champ->DefinirAlignText(Qt::AlignHCenter);
        champ->setText(QStringLiteral("Anne"));
        auto* ellipse = new TEllipse(&page);
        ellipse->Pen = QPen(QColor(255, 255, 0), 2);
        ellipse->Brush = QBrush(QColor(0, 0, 60, 120));
        AjusterEllipse(ellipse, champ, 18, 6);
        // lower() puts the ellipse under its siblings, so the field it surrounds is drawn over it.
        ellipse->lower();
        auto* memo = new TTransMemo(&page);
        memo->setGeometry(480, 130, 300, 90);
        QPalette pm = memo->palette();
        pm.setColor(QPalette::Text, QColor(255, 255, 255));
        memo->setPalette(pm);
        memo->DefinirTransparent(true);
        memo->setPlainText(QString::fromUtf8("Anne : bonne partie !\nBruno : merci, à toi de jouer."));
        auto* adresse = new TChampAdresse(&page);
        adresse->setGeometry(480, 240, 300, 26);
        adresse->setText(QStringLiteral("https://relais.brenmar.fr/alvane/relais/"));
        auto* son = new TImageMouse(&page, 2);
        son->move(820, 20);
        son->Actualiser();
        son->adjustSize();
        auto* sonSurvol = new TImageMouse(&page, 2);
        sonSurvol->move(820, 80);
        sonSurvol->EstSurvole = true;
        sonSurvol->Actualiser();
        sonSurvol->adjustSize();
        // Les images à survol : appareil (1), flèche (5) normale / survolée / enfoncée, corbeille (4).
        static std::vector<QPixmap> appareils, fleches, corbeille;
        for (const char* n :
             {"SOURIS", "SOURIS_SURVOL", "CLAVIER", "CLAVIER_SURVOL", "MANETTE", "MANETTE_SURVOL"})
            appareils.push_back(QPixmap::fromImage(ImageRessource(QString::fromLatin1(n))));
        for (const char* n : {"FLECHEGAUCHE", "FLECHEGAUCHE_SURVOL", "FLECHEGAUCHE_ENFONCEE"})
            fleches.push_back(QPixmap::fromImage(ImageRessource(QString::fromLatin1(n))));
        for (const char* n : {"CORBEILLE", "CORBEILLE_SURVOL"})
            corbeille.push_back(QPixmap::fromImage(ImageRessource(QString::fromLatin1(n))));
        int x = 20;
        for (int i = 0; i < 6; ++i) {
            auto* im = new TImageMouse(&page, 1);
            im->Images = &appareils;
            // i / 2 * 2 gives the even index of each pair: 0, 0, 2, 2, 4, 4. EstSurvole alternates
            // 0 and 1, so each device appears normal and then hovered.
            im->NoImage = i / 2 * 2;
            im->EstSurvole = i % 2;
            im->Actualiser();
            im->adjustSize();
            im->move(x, 210);
            // One shared x runs across all three groups, so the eleven images sit in one row at y
            // = 210, 8 pixels apart.
            x += im->width() + 8;
        }
        for (int i = 0; i < 3; ++i) {
            auto* im = new TImageMouse(&page, 5);
            im->Images = &fleches;
            im->NoImage = 0;
            if (i == 1) im->EstSurvole = true;
            im->Actualiser();
            // setPixmap comes after Actualiser, so the pressed image is the one left on the third
            // arrow.
            if (i == 2) im->setPixmap(fleches[2]);
            im->adjustSize();
            im->move(x, 210);
            x += im->width() + 8;
        }
        for (int i = 0; i < 2; ++i) {
            auto* im = new TImageMouse(&page, 4);
            im->Images = &corbeille;
            im->EstSurvole = i == 1;
            im->Actualiser();
            im->adjustSize();
            im->move(x, 210);
            x += im->width() + 8;
        }
        page.show();
        QApplication::processEvents();
        enregistrer(page.grab().toImage(), QStringLiteral("controles.png"));
    }

    // 3. Boîtes de message.
    enregistrer(CaptureBoite(QString::fromUtf8("Valider les modifications pour le joueur en cours ?"),
                             TTypeMessage::Confirmation, BoutonsOuiNonAnnuler),
                QStringLiteral("message_confirmation.png"));
    // An error box with a single OK button.
    enregistrer(
        CaptureBoite(QString::fromUtf8("Le script PHP du relais n'est pas intégré à cette version du jeu."),
                     TTypeMessage::Erreur, BoutonOK),
        QStringLiteral("message_erreur.png"));
    // An information box with only the help button, and a text long enough to wrap.
    enregistrer(CaptureBoite(QString::fromUtf8(
                                 "Un texte plus long, qui doit passer à la ligne avant quatre cent vingt "
                                 "pixels, et montrer l'esperluette de « Pierre & Marie » telle quelle."),
                             TTypeMessage::Information, BoutonAide),
                QStringLiteral("message_information.png"));
    // Button flags are combined with |. The box has no icon type.
    enregistrer(CaptureBoite(QStringLiteral("Court."), TTypeMessage::Aucun,
                             BoutonAbandonner | BoutonReessayer | BoutonIgnorer),
                QStringLiteral("message_sans_icone.png"));
    return ok ? 0 : 1;
}

// Two commands are registered from this file. They share the offscreen application and the
// background helper.
TEnregistrementCommande libelles("libelles",
                                 "libelles FICHIER.png : tous les libellés des menus dans leurs trois états",
                                 PlancheLibelles);
TEnregistrementCommande
    controles("controles",
              "controles [DOSSIER] : images PNG des contrôles du programme et de la boîte de message",
              PlancheControles);

} // namespace
