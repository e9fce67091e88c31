// alvane-outils pages-reseau : dessine sans écran les pages du jeu en réseau dans chacun de
// leurs états, la ligne de reprise, et le plateau d'un match en réseau avec ses panneaux de
// messages vu de l'hôte et de l'invité ; les enregistre en PNG.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>

#include "commandes.h"
#include "hors_ecran.h"
#include "game/chat_qt.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "shell/programme_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/pages_reseau_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/regles_menu.h"

namespace {

int PagesReseau(const std::vector<std::string>& arguments) {
    TApplicationOutil application;
    QDir dossier;
    if (!PreparerDossierImages(arguments, dossier)) return 1;
    TProgrammeTemporaire programme;
    SemerHasard(4);

    TOptionsProgramme options;
    options.SansSon = true;
    // The local addresses come from a fixed list of "address=label" strings, so the pages show the
    // same addresses on any machine.
    options.AdressesLocales = [] {
        return std::vector<std::string>{"192.168.1.20=Carte Ethernet", "10.0.0.5=Carte sans fil"};
    };
    TProgramme jeu(options);
    TMenuGeneral& menu = jeu.Menu();
    TFiche& fiche = jeu.Fiche();
    TPagesReseau& pages = jeu.PagesReseau();
    menu.show();
    // A reference into the pages. The names and the code text are set before any network page is
    // shown, so every capture displays them.
    TGestionReseau& r = pages.Reseau();
    r.NomClient = "Bruno";
    r.NomServeur = "Anne";
    r.TexteIP = "KXPW";

    bool ok = true;
    // Every capture grabs the whole menu, not the pages object. ok is combined after the save, so
    // a failure never stops later captures.
    auto capture = [&](const QString& nom) { ok = EnregistrerPng(menu.grab(), dossier, nom) && ok; };
    menu.AfficherPage(PageReseau);
    capture(QStringLiteral("reseau_5.png"));
    for (int32_t page : {PageCreationLocale, PageCreationInternet}) {
        for (int32_t etat : {EtatHoteRepos, EtatHoteAttente, EtatHoteSalue}) {
            menu.AfficherPage(page);
            // ImageHote is only set on reaching the greeted state and is not reset afterwards.
            if (etat == EtatHoteSalue) r.ImageHote = 1;
            // The state is applied after AfficherPage, then PageReseauModifiee is called, before
            // the timer ticks and the capture.
            pages.AfficherEtatReseau(page, etat);
            pages.PageReseauModifiee();
            // The comma operator runs both timer calls in order under the single if.
            if (etat == EtatHoteAttente) pages.PatienceTimer(), pages.PatienceTimer(); // la ligne d'attente allumée
            capture(QStringLiteral("reseau_%1_etat%2.png").arg(page).arg(etat));
        }
    }
    for (int32_t page : {PageRejointLocale, PageRejointInternet}) {
        for (int32_t etat : {EtatInviteRepos, EtatInviteConnexion, EtatInviteSalue}) {
            menu.AfficherPage(page);
            pages.AfficherEtatReseau(page, etat);
            pages.PageReseauModifiee();
            // At rest, the join field gets a dotted address on the local page and a short code on
            // the internet page.
            if (etat == EtatInviteRepos) pages.NoIP().setText(page == PageRejointLocale ? QStringLiteral("192.168.1.2") : QStringLiteral("kxpw"));
            if (etat == EtatInviteConnexion) pages.PatienceTimer(), pages.PatienceTimer();
            capture(QStringLiteral("reseau_%1_etat%2.png").arg(page).arg(etat));
        }
    }
    // A saved-game record with only its name and player slots 1 and 2 filled. It is handed to the
    // pages to draw the resume line.
    TFichierPartie reprise;
    reprise.NomPartie = "Revanche du dimanche";
    reprise.NomJoueur[1] = "Anne";
    reprise.NomJoueur[2] = "Bruno";
    pages.DefinirReprise(reprise);
    capture(QStringLiteral("reseau_5_reprise.png"));

    // Le plateau d'un match en réseau, vu de chaque côté.
    for (int32_t cote : {1, 2}) {
        // Each side starts from a reset game. cote is 1 then 2 and goes both into Match.Reseau and
        // into the chat's start.
        ReinitialiserPartie();
        Match.Joueurs[Jaune].Nom = "Anne";
        Match.Joueurs[Rouge].Nom = "Bruno";
        Match.Trait = Jaune;
        Match.Reseau = static_cast<uint8_t>(cote);
        Match.ContreMachine = Faux;
        // The controller is set up with NouveauJeu then Initialiser before the moves are replayed,
        // so the board holds the replayed position.
        fiche.Controleur().NouveauJeu(false);
        fiche.Controleur().Initialiser(false);
        fiche.Controleur().RejouerCoups("4453");
        pages.Chat().Demarrer(cote, Jaune);
        fiche.show();
        pages.Chat().LeMessage().setText(QStringLiteral("Bien joué !"));
        // The Return key is delivered synchronously with sendEvent after setText, so the text goes
        // through the same path as a message typed by the player.
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&pages.Chat().LeMessage(), &entree);
        pages.Chat().AjouterMessageAdversaire("Bonjour ! On fait une revanche après celle-ci ?");
        pages.Chat().AjouterMessageAdversaire("Attention à la colonne 5…");
        // New text is left in the field after sending, so the capture also shows an unsent
        // message.
        pages.Chat().LeMessage().setText(QStringLiteral("D'accord"));
        // Refreshed after all the chat changes and just before the grab.
        fiche.Rafraichir();
        ok = EnregistrerPng(fiche.grab(), dossier, QStringLiteral("plateau_reseau_%1.png").arg(cote)) && ok;
        // Hidden so the second side is shown afresh after its own reset.
        fiche.hide();
    }
    Match.Reseau = HorsReseau;
    return ok ? 0 : 1;
}

TEnregistrementCommande enregistrement("pages-reseau",
                                       "pages-reseau [DOSSIER] : images PNG des pages du jeu en réseau dans chaque "
                                       "état et du plateau d'un match en réseau avec ses messages",
                                       PagesReseau);

} // namespace
