// alvane-outils menus : dessine sans écran les pages du menu principal et les petites
// fenêtres (informations dans ses six modes, menu du jeu, livret) posées sur le menu, et
// les enregistre en PNG pour juger l'aspect comme un joueur le verrait.
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "commandes.h"
#include "hors_ecran.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/ressources.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "shell/programme_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/petites_fenetres_qt.h"

namespace {

// La petite fenêtre posée au centre du fond, découpée par sa forme.
QPixmap Composer(const QPixmap& fond, QWidget& fenetre) {
    // Painting onto a copy leaves fond untouched, so the same background can be reused for every
    // small window captured in Menus.
    QPixmap image = fond;
    const QPixmap petite = fenetre.grab();
    // The window is centred on the background. For example, an 800 × 600 background and a 300 ×
    // 200 window give a corner at (250, 200).
    const QPoint coin((fond.width() - petite.width()) / 2, (fond.height() - petite.height()) / 2);
    QPainter peintre(&image);
    // The mask is in the window's own coordinates, so it is shifted by the corner before use. With
    // an empty mask no clip is set and the whole grabbed rectangle is drawn.
    if (!fenetre.mask().isEmpty()) peintre.setClipRegion(fenetre.mask().translated(coin));
    peintre.drawPixmap(coin, petite);
    return image;
}

int Menus(const std::vector<std::string>& arguments) {
    TApplicationOutil application;
    QDir dossier;
    // Returns 1 before any program state is built when the image folder cannot be prepared.
    if (!PreparerDossierImages(arguments, dossier)) return 1;
    // Un dossier du programme neuf, avec les joueurs fournis, sans son.
    TProgrammeTemporaire programme;
    InstallerJoueursFournis(DossierProgramme());
    // A fixed seed, given before the program object is created.
    SemerHasard(4);

    TOptionsProgramme options;
    options.SansSon = true;
    TProgramme jeu(options);
    TMenuGeneral& menu = jeu.Menu();
    TMenuParchemin& parchemin = jeu.Parchemin();
    TInformations& informations = jeu.Informations();
    TLivret& livret = jeu.Livret();
    menu.show();

    bool ok = true;
    // The flag stays set for the whole page loop, including the two name edits, and is cleared
    // before the small windows are shown.
    ChangementInterne = Vrai;
    for (int32_t page : {PageAccueil, PageModeJeu, PageDeuxJoueurs, PageVirtuel, PageOrdinateur}) {
        menu.AfficherPage(page);
        if (page == PageDeuxJoueurs) {
            menu.NomJoueur1().setText(QStringLiteral("Anne"));
            menu.NomJoueur2().setText(QStringLiteral("Bruno"));
        }
        // EnregistrerPng is evaluated before ok, so one failed save does not skip the later ones.
        // ok turns false for good after any failure. Each file is named after the page's number.
        ok = EnregistrerPng(menu.grab(), dossier, QStringLiteral("menu_page_%1.png").arg(page)) && ok;
    }
    ChangementInterne = Faux;

    // All the small windows are composed over one grab of the game-mode page, taken once here.
    menu.AfficherPage(PageModeJeu);
    const QPixmap fond = menu.grab();
    informations.DefinirTitre(QStringLiteral("Impossible d'ouvrir la partie enregistrée."));
    informations.PartieChoisie = [] { return QStringLiteral("3. Revanche"); };
    // The loop runs from the first mode to the last one inclusive, which relies on the mode
    // constants being consecutive integers.
    for (int32_t mode = ModeInfoChargement; mode <= ModeInfoSuppressionPartie; ++mode) {
        informations.Tag = mode;
        informations.show();
        ok = EnregistrerPng(Composer(fond, informations), dossier,
                         QStringLiteral("informations_%1.png").arg(mode)) &&
             ok;
        // Closes the window before the next mode sets Tag and shows it again.
        informations.done(0);
    }
    // Three cases give parchemin_jeu, parchemin_fin and parchemin_jeu_reseau.
    for (const auto& [fin, reseau] : {std::pair{false, 0}, std::pair{true, 0}, std::pair{false, 1}}) {
        Match.FinDeManche = fin ? Vrai : Faux;
        Match.Reseau = static_cast<uint8_t>(reseau);
        parchemin.Preparer();
        ok =
            EnregistrerPng(
                Composer(fond, parchemin), dossier,
                QStringLiteral("parchemin_%1%2.png").arg(fin ? "fin" : "jeu").arg(reseau ? "_reseau" : "")) &&
            ok;
    }
    // The loop leaves Match.Reseau at 1. It is put back before the booklet is drawn and before
    // returning.
    Match.Reseau = HorsReseau;
    ok = EnregistrerPng(Composer(fond, livret), dossier, QStringLiteral("livret.png")) && ok;
    return ok ? 0 : 1;
}

TEnregistrementCommande
    enregistrement("menus",
                   "menus [DOSSIER] : images PNG des pages du menu principal et des petites "
                   "fenêtres (informations, menu du jeu, livret)",
                   Menus);

} // namespace
