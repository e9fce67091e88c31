/*
 * Shows one virtual player at a time, lets the user edit and save it, create or delete players,
 * and run a long training or reset-to-base operation on it. On each non-spontaneous show,
 * LireJoueurs rebuilds the list of ranks and the controls that depend on it, then LireJoueur loads
 * the displayed player's sheet and face into the editing block. Any edit turns on the Valider
 * button, which is the only marker of pending changes: ModificationsTraitees asks about them
 * before navigating, creating, running an operation or closing. FChargement silences that marker
 * while a player is being loaded. The creation dialog is built once and shares this dialog's
 * archive.
 */
#include "windows/gerer_qt.h"

#include <QCloseEvent>
#include <QDir>
#include <QShowEvent>
#include <algorithm>

#include "game/partie.h"
#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "kit/controles.h"
#include "kit/selection_champ.h"
#include "network/noms.h"
#include "players/gestion.h"
#include "shell/dossiers.h"
#include "windows/choix_visage_qt.h"
#include "windows/former_qt.h"
#include "windows/progression_qt.h"
#include "windows/visage_qt.h"

namespace {

// Disposition : la ligne du numéro, le groupe des propriétés, sous lui celui de
// l'entraînement, et à droite la colonne des quatre boutons.
constexpr int Marge = 10;
constexpr int LargeurGroupe = 472, HauteurGroupe = 404;
constexpr int YGroupe = 46;
constexpr int HauteurEntrainement = 110;
constexpr int LargeurBoutons = 124, HauteurBouton = 30;
// The window is 10 + 472 + 14 + 124 + 10 = 630 pixels wide.
constexpr int Largeur = Marge + LargeurGroupe + 14 + LargeurBoutons + Marge;
// The training group starts 5 pixels under the properties group: 46 + 404 + 5 = 455.
constexpr int YEntrainement = YGroupe + HauteurGroupe + 5;
// The height is 455 + 110 + 10 = 575.
constexpr int Hauteur = YEntrainement + HauteurEntrainement + Marge;
constexpr int YBoutonEntrainer = 26;

} // namespace

TGerer::TGerer(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(TitreGestion));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(PoliceJoueurs());
    setFixedSize(Largeur, Hauteur);
    // Both folders are created before the archive or any loading step uses them.
    QDir().mkpath(QString::fromStdString(CheminJoueurs()));
    QDir().mkpath(QString::fromStdString(CheminTemporaire()));
    FArchive.OnRestoreFile = SelectionMembres(TFenetreJoueurs::Gestion, CheminTemporaire());
    QFont gras = font();
    gras.setBold(true);

    // La ligne du numéro, entre ses deux flèches.
    FPrec = CreerBouton(this, {}, QStringLiteral("FlecheGauche"), {Marge, 10, 40, 28});
    FPrec->setToolTip(QStringLiteral("Joueur précédent"));
    // The right arrow ends flush with the group: x = 10 + 472 - 40 = 442.
    FSuiv = CreerBouton(this, {}, QStringLiteral("FlecheDroite"), {Marge + LargeurGroupe - 40, 10, 40, 28});
    FSuiv->setToolTip(QStringLiteral("Joueur suivant"));
    // The number label fills the gap between the arrows: x = 60, width 472 - 100 = 372.
    FNoJoueur = CreerLibelle(this, {}, {Marge + 50, 10, LargeurGroupe - 100, 28});
    FNoJoueur->setAlignment(Qt::AlignCenter);
    QFont titre = gras;
    titre.setPointSize(gras.pointSize() + 2);
    FNoJoueur->setFont(titre);

    // This label covers exactly the properties group's rectangle; LireJoueurs shows one or the
    // other, never both.
    FAucun = CreerLibelle(this, QString::fromStdString(TexteAucunJoueur),
                          {Marge, YGroupe, LargeurGroupe, HauteurGroupe});
    FAucun->setAlignment(Qt::AlignCenter);
    FAucun->setFont(titre);
    FGroupe = new QGroupBox(QStringLiteral("Propriétés"), this);
    FGroupe->setGeometry(Marge, YGroupe, LargeurGroupe, HauteurGroupe);

    // The right column is 472 - 204 - 14 = 254 pixels wide.
    const int xDroite = 204, largeurDroite = LargeurGroupe - xDroite - 14;
    FBloc.Creer(FGroupe, {14, 26}, {xDroite, 26}, largeurDroite, BulleNiveauGestion);
    // The three labels sit below four 56-pixel steps from 26, at y = 258, 282 and 304.
    FLibNiveauActuel = CreerLibelle(FGroupe, {}, {xDroite, 26 + 4 * 56 + 8, largeurDroite, 20});
    FLibNiveauActuel->setFont(gras);
    FNbParties = CreerLibelle(FGroupe, {}, {xDroite, 26 + 4 * 56 + 32, largeurDroite, 20});
    FNbEtats = CreerLibelle(FGroupe, {}, {xDroite, 26 + 4 * 56 + 54, largeurDroite, 20});
    FCaractere = CreerLibelle(FGroupe, {}, {14, 350, LargeurGroupe - 28, 46});
    FCaractere->setWordWrap(true);
    FCaractere->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italique = font();
    italique.setItalic(true);
    FCaractere->setFont(italique);

    // Le groupe de l'entraînement.
    FGroupeEntrainement = new QGroupBox(QStringLiteral("Entraînement"), this);
    FGroupeEntrainement->setGeometry(Marge, YEntrainement, LargeurGroupe, HauteurEntrainement);
    CreerLibelle(FGroupeEntrainement, QStringLiteral("Parties à jouer :"),
                 {14, YBoutonEntrainer + 5, 100, 20});
    FChoixParties = new QComboBox(FGroupeEntrainement);
    for (const std::string& element : ChoixPartiesEntrainement)
        FChoixParties->addItem(QString::fromStdString(element));
    FChoixParties->setCurrentIndex(ChoixPartiesParDefaut);
    FChoixParties->setGeometry(116, YBoutonEntrainer + 2, 80, 26);
    FChoixParties->setToolTip(TexteQt(BulleChoixParties));
    FEntrainer = CreerBouton(FGroupeEntrainement, QStringLiteral("Entraîner"), QStringLiteral("OK"),
                             {206, YBoutonEntrainer, 108, HauteurBouton});
    FEntrainer->setToolTip(TexteQt(BulleEntrainer));
    FNiveauBase = CreerBouton(FGroupeEntrainement, QStringLiteral("Niveau de base"),
                              QStringLiteral("Revenir"), {320, YBoutonEntrainer, 138, HauteurBouton});
    FNiveauBase->setToolTip(TexteQt(BulleNiveauBase));
    FBarre = new QProgressBar(FGroupeEntrainement);
    FBarre->setGeometry(14, 66, LargeurGroupe - 28, 14);
    FBarre->setTextVisible(false);
    // The bar stays hidden until Operation shows it for the length of a run.
    FBarre->hide();
    FInfos = CreerLibelle(FGroupeEntrainement, {}, {14, 84, LargeurGroupe - 28, 20});

    // La colonne des boutons, régulière du haut des propriétés au niveau de « Entraîner ».
    const int xBoutons = Largeur - Marge - LargeurBoutons;
    const int yHaut = YGroupe + 8, yBas = YEntrainement + YBoutonEntrainer;
    // Spreads the four buttons evenly from yHaut = 54 to yBas = 455 + 26 = 481: i = 0..3 gives 54,
    // 196, 338 and 481, so the last one lines up with « Entraîner ».
    auto yBouton = [&](int i) { return yHaut + (yBas - yHaut) * i / 3; };
    FFormation = CreerBouton(this, QStringLiteral("Nouveau"), QStringLiteral("Nouveau"),
                             {xBoutons, yBouton(0), LargeurBoutons, HauteurBouton});
    FSupprimer = CreerBouton(this, QStringLiteral("Supprimer"), QStringLiteral("Supprimer"),
                             {xBoutons, yBouton(1), LargeurBoutons, HauteurBouton});
    FValider = CreerBouton(this, QStringLiteral("Valider"), QStringLiteral("OK"),
                           {xBoutons, yBouton(2), LargeurBoutons, HauteurBouton});
    FValider->setDefault(true);
    FQuitter = CreerBouton(this, QStringLiteral("Sortir"), QStringLiteral("Quitter"),
                           {xBoutons, yBouton(3), LargeurBoutons, HauteurBouton});

    // A null portrait yields the default face, which is shown until a player is loaded.
    FVisageCompose = ComposerVisage(nullptr);
    FBloc.Visage->setPixmap(PixmapVisage(FVisageCompose, FBloc.Visage->size(), devicePixelRatioF()));

    // Every change in the character block refreshes the labels and, outside loading, enables
    // Valider.
    FBloc.SurChangement([this] { CaractereModifie(); });
    connect(FBloc.Nom, &QLineEdit::textEdited, this, [this](const QString& t) { NomModifie(t); });
    FBloc.Changer->OnClick = [this] { ChoisirVisage(); };
    FPrec->OnClick = [this] { Precedent(); };
    FSuiv->OnClick = [this] { Suivant(); };
    FFormation->OnClick = [this] { Nouveau(); };
    FSupprimer->OnClick = [this] { Supprimer(); };
    FValider->OnClick = [this] { Valider(); };
    // « Sortir » goes through reject so it gets the same guards as Escape and the close box.
    FQuitter->OnClick = [this] { reject(); };
    FEntrainer->OnClick = [this] { Entrainer(); };
    FNiveauBase->OnClick = [this] { NiveauBase(); };
    ActiverSelectionChamp(this);
}

TFormer* TGerer::Former() {
    // Created on first use with this dialog as parent, so Qt deletes it with the dialog; it
    // receives this dialog's archive, so a created player is written to the same archive this
    // dialog reads.
    if (!FFormer) FFormer = new TFormer(this, &FArchive);
    return FFormer;
}

void TGerer::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as un-minimizing; only a show
    // requested by the program reloads the list.
    if (e->spontaneous()) return;
    QDir().mkpath(QString::fromStdString(CheminTemporaire()));
    // Starts on the first player; the reset of FInfos drops any status left from an earlier
    // session.
    FAffiche = 1;
    FInfos->clear();
    LireJoueurs();
    if (!FRangs.empty()) LireJoueur(1);
}

void TGerer::LireJoueurs() {
    // The scope operator calls the free function, not this member.
    FRangs = ::LireJoueurs(FArchive);
    const bool avec = !FRangs.empty();
    FGroupe->setVisible(avec);
    FAucun->setVisible(!avec);
    for (QWidget* w : std::initializer_list<QWidget*>{FNoJoueur, FPrec, FSuiv})
        w->setVisible(avec);
    FSupprimer->setEnabled(avec);
    // A freshly read list has no pending edits.
    FValider->setEnabled(false);
    // « Nouveau » stays off once the list holds NbJoueursMaximum players.
    FFormation->setEnabled(FRangs.size() < NbJoueursMaximum);
    FEntrainer->setEnabled(avec);
    FNiveauBase->setEnabled(avec);
    FChoixParties->setEnabled(avec);
    if (!avec) FInfos->clear();
}

void TGerer::LireJoueur(int32_t nb) {
    if (FRangs.empty()) return;
    // Out-of-range numbers are pulled back in: with 5 players, 0 shows player 1 and 7 shows player
    // 5.
    nb = std::clamp(nb, 1, static_cast<int32_t>(FRangs.size()));
    // L'état de la dernière opération ne vaut que pour son joueur.
    if (nb != FAffiche) FInfos->clear();
    FAffiche = nb;
    FNoJoueur->setText(QString::fromStdString(LibelleNumeroJoueur(nb)));
    // The arrows are useful only with two players or more.
    FPrec->setEnabled(FRangs.size() >= 2);
    FSuiv->setEnabled(FRangs.size() >= 2);
    FSupprimer->setEnabled(true);
    const auto fiche = LireJoueurAffiche(FArchive, FRangs[static_cast<size_t>(nb - 1)].NomFichier);
    // When the sheet cannot be read, the previous name, sliders and face stay on screen.
    if (fiche) {
        FFiche = *fiche;
        // Filling the fields fires the block's change callback; FChargement keeps those callbacks
        // from enabling Valider.
        FChargement = true;
        FBloc.Nom->setText(QString::fromStdString(FFiche.Nom));
        FBloc.Ecrire(FFiche.Caractere);
        RafraichirLibelles();
        FNbParties->setText(QString::fromStdString(
            LibellePartiesJouees(FFiche.NbFormation, FFiche.Caractere.NbPartiesHumains)));
        FNbEtats->setText(QString::fromStdString(LibellePositionsRetenues(FFiche.NbEtats)));
        // The face is read from the temporary folder, capped at TailleJoueurMaximale * 4 bytes; a
        // missing file or undecodable bytes fall back to the default face.
        const auto octets =
            LireFichierEntier(CheminTemporaire() + NomFichierVisage, TailleJoueurMaximale * 4);
        const QImage visage = octets ? VisageDesOctets(*octets) : QImage();
        FVisageCompose =
            visage.isNull() ? ComposerVisage(nullptr) : visage.convertToFormat(QImage::Format_RGB888);
        FBloc.Visage->setPixmap(PixmapVisage(FVisageCompose, FBloc.Visage->size(), devicePixelRatioF()));
        // A loaded face counts as unchanged, so Valider does not rewrite it unless the user picks
        // another.
        FVisageChange = false;
        FChargement = false;
    }
    FValider->setEnabled(false);
}

TCaractere TGerer::CaractereDesCurseurs() const {
    int32_t plafond, concentration, style, fantaisie;
    bool feminin;
    FBloc.Lire(plafond, concentration, style, fantaisie, feminin);
    // Only the slider values and the sex replace fields of the loaded character; every other field
    // is kept from FFiche.
    return CaractereEdite(FFiche.Caractere, plafond, concentration, style, fantaisie, feminin);
}

void TGerer::RafraichirLibelles() {
    const TCaractere c = CaractereDesCurseurs();
    FBloc.LibNiveau->setText(QString::fromStdString(LibelleNiveauMaximal(c.Plafond)));
    FBloc.LibConcentration->setText(QString::fromStdString(LibelleConcentration(c.Concentration)));
    FBloc.LibStyle->setText(QString::fromStdString(LibelleCurseurStyle(c.Style)));
    FBloc.LibFantaisie->setText(QString::fromStdString(LibelleFantaisie(c.Fantaisie)));
    // The current level is computed from the loaded sheet together with the edited character, not
    // the saved one.
    FLibNiveauActuel->setText(QString::fromStdString(LibelleNiveauActuel(NiveauAffiche(FFiche, c))));
    FCaractere->setText(QString::fromStdString(DescriptionCaractere(c)));
}

void TGerer::CaractereModifie() {
    RafraichirLibelles();
    if (!FChargement) FValider->setEnabled(true);
}

void TGerer::NomModifie(const QString& texte) {
    // The name is capitalized as it is typed, and Valider is enabled only while the result is a
    // valid player name.
    const QString capitalise = QString::fromStdString(Capitaliser(texte.toStdString()));
    RemplacerTexteChamp(FBloc.Nom, capitalise);
    if (!FChargement) FValider->setEnabled(NomJoueurValide(capitalise.toStdString()));
}

void TGerer::ChoisirVisage() {
    // Reuses the face chooser owned by the creation dialog, creating that dialog first if needed.
    TChoixVisage* choix = Former()->ChoixVisage();
    const int resultat = choix->exec();
    // Cancelling, or confirming with no image, leaves the face as it was.
    if (resultat == QDialog::Rejected || choix->Bitmap.isNull()) return;
    AppliquerVisage(choix->Bitmap);
}

void TGerer::AppliquerVisage(const QImage& portrait) {
    // A null portrait composes the default face.
    FVisageCompose = ComposerVisage(portrait.isNull() ? nullptr : &portrait);
    FBloc.Visage->setPixmap(PixmapVisage(FVisageCompose, FBloc.Visage->size(), devicePixelRatioF()));
    FVisageChange = true;
    FValider->setEnabled(true);
}

bool TGerer::ModificationsTraitees() {
    // A disabled Valider means nothing is pending, so the caller may go on without asking.
    if (!FValider->isEnabled()) return true;
    const int32_t reponse =
        BoiteMessage(TexteQt(QuestionValiderModifications), TTypeMessage::Confirmation, BoutonsOuiNonAnnuler);
    // Cancel stops the caller; Yes saves first; No drops the edits. In both latter cases the
    // caller continues with Valider off.
    if (reponse == ResultatAnnuler) return false;
    if (reponse == ResultatOui) Valider();
    FValider->setEnabled(false);
    return true;
}

void TGerer::Valider() {
    if (FRangs.empty()) return;
    // Valider is turned off first, so an invalid name returns with it still off.
    FValider->setEnabled(false);
    const std::string nom = FBloc.Nom->text().toStdString();
    if (!NomJoueurValide(nom)) return;
    TRangJoueur& rang = FRangs[static_cast<size_t>(FAffiche - 1)];
    // Prendre le nom d'un autre joueur remplacerait son archive : l'utilisateur le dit.
    const bool remplace = NomDejaPris(nom, rang.NomFichier);
    if (remplace && BoiteMessage(TexteQt(QuestionRemplacerJoueur), TTypeMessage::Confirmation,
                                 BoutonsOuiNon) != ResultatOui) {
        // After refusing the replacement, Valider is re-enabled so the user can change the name
        // and try again.
        FValider->setEnabled(true);
        return;
    }
    const TCaractere caractere = CaractereDesCurseurs();
    const auto chemin = ValiderJoueur(FArchive, rang.NomFichier, nom, caractere,
                                      FVisageChange ? OctetsBmp(FVisageCompose) : "");
    if (!chemin) return; // sans message : le joueur reste tel qu'il était
    FFiche.Caractere = caractere;
    FFiche.Nom = nom;
    // Saving can return a different file path, for example after a rename, so the rank is updated
    // with it.
    rang.NomFichier = *chemin;
    FVisageChange = false;
    if (remplace) {
        // L'autre joueur a disparu de la liste : le joueur affiché s'y retrouve par son ID.
        const double id = rang.Date;
        LireJoueurs();
        const auto i =
            std::find_if(FRangs.begin(), FRangs.end(), [id](const TRangJoueur& r) { return r.Date == id; });
        // If the player is not found again, the first player is shown.
        LireJoueur(i == FRangs.end() ? 1 : static_cast<int32_t>(i - FRangs.begin()) + 1);
    }
}

void TGerer::Precedent() {
    if (FRangs.size() < 2 || !ModificationsTraitees()) return;
    LireJoueur(JoueurVoisin(FAffiche, -1, static_cast<int32_t>(FRangs.size())));
}

void TGerer::Suivant() {
    if (FRangs.size() < 2 || !ModificationsTraitees()) return;
    LireJoueur(JoueurVoisin(FAffiche, 1, static_cast<int32_t>(FRangs.size())));
}

void TGerer::Nouveau() {
    if (FRangs.size() >= NbJoueursMaximum || !ModificationsTraitees()) return;
    TFormer* former = Former();
    // Tells the creation dialog how many players exist, so it can number the new one.
    former->NombreJoueurs = static_cast<int32_t>(FRangs.size());
    const bool cree = former->exec() == QDialog::Accepted;
    // The list is reread whether or not a player was created, since the creation dialog writes to
    // the shared archive.
    LireJoueurs();
    if (cree && !FRangs.empty()) {
        // After a creation the last rank is shown, taken to be the new player.
        FAffiche = static_cast<int32_t>(FRangs.size());
        FValider->setEnabled(false);
    }
    // LireJoueur clamps FAffiche, so a shorter list is still safe to show.
    if (!FRangs.empty()) LireJoueur(FAffiche);
}

void TGerer::Supprimer() {
    if (FRangs.empty()) return;
    if (BoiteMessage(TexteQt(QuestionSupprimerJoueur), TTypeMessage::Confirmation, BoutonsOuiNon) !=
        ResultatOui)
        return;
    // Deleting one player frees a slot, so « Nouveau » is allowed again.
    FFormation->setEnabled(true);
    SupprimerJoueur(FRangs[static_cast<size_t>(FAffiche - 1)].NomFichier);
    FInfos->clear();
    LireJoueurs();
    // Keeps the same position, or moves to the new last player if the deleted one was last.
    if (!FRangs.empty()) LireJoueur(std::min(FAffiche, static_cast<int32_t>(FRangs.size())));
}

void TGerer::Entrainer() {
    // While an operation runs this button reads « Annuler »: it raises the global cancel flag and
    // returns instead of starting a second run.
    if (FEnCours) {
        Annulation = Vrai;
        // Pendant la lecture de la mémoire, c'est elle qu'on arrête.
        if (EtatChargement == ChargementEnCours) EtatChargement = ChargementAucun;
        return;
    }
    Operation(TModeOperation::Entrainement);
}

void TGerer::NiveauBase() {
    if (FEnCours || FRangs.empty()) return;
    if (BoiteMessage(TexteQt(QuestionNiveauBase), TTypeMessage::Confirmation, BoutonsOuiNon) != ResultatOui)
        return;
    Operation(TModeOperation::NiveauBase);
}

void TGerer::Operation(TModeOperation mode) {
    // Pending edits are settled before the run; choosing Cancel in that question aborts the
    // operation.
    if (FRangs.empty() || !ModificationsTraitees()) return;
    FEnCours = true;
    // The flag is cleared so that a cancellation left over from an earlier run does not stop this
    // one at once.
    Annulation = Faux;
    ActiverControles(false);
    FBarre->setValue(0);
    FBarre->show();
    TexteCoupe(FInfos, QString::fromStdString(TexteLectureMemoire));
    // The combo text is read once; it sets the number of games and is reused in the final status
    // message.
    const std::string element = FChoixParties->currentText().toStdString();
    TResultatOperation resultat;
    {
        // The block ends the progress tracker's lifetime before the bar is hidden and the controls
        // come back.
        TSuiviProgression suivi(FBarre, FInfos);
        // The call runs synchronously; the callback forwards each estimate to the tracker.
        resultat = ExecuterOperation(FArchive, FRangs[static_cast<size_t>(FAffiche - 1)].NomFichier, mode,
                                     PartiesChoisies(element),
                                     [&suivi](int32_t n, int32_t r) { suivi.Estimer(n, r); });
    }
    FEnCours = false;
    FBarre->hide();
    ActiverControles(true);
    // An unreadable memory is reported in a message box and the status line is left empty; any
    // other outcome is summarized in the status line.
    if (resultat.Issue == TIssueOperation::MemoireIllisible) {
        FInfos->clear();
        BoiteMessage(TexteQt(TexteMemoireIllisible), TTypeMessage::Erreur, BoutonOK);
    } else {
        TexteCoupe(FInfos, QString::fromStdString(StatutOperation(resultat, mode, element)));
    }
    // The cancel flag is cleared again so it does not leak into the next action.
    Annulation = Faux;
    // Reloading the player shows the counts and level the operation changed.
    LireJoueur(FAffiche);
}

void TGerer::ActiverControles(bool actif) {
    // When re-enabled, the arrows and « Nouveau » still obey their player-count conditions.
    FPrec->setEnabled(actif && FRangs.size() >= 2);
    FSuiv->setEnabled(actif && FRangs.size() >= 2);
    FFormation->setEnabled(actif && FRangs.size() < NbJoueursMaximum);
    for (QWidget* w : std::initializer_list<QWidget*>{FSupprimer, FQuitter, FChoixParties, FNiveauBase})
        w->setEnabled(actif);
    FBloc.ActiverSaisie(actif);
    // The training button swaps between « Entraîner » and « Annuler » to match the running state.
    if (actif)
        ChangerBouton(FEntrainer, QStringLiteral("Entraîner"), QStringLiteral("OK"));
    else
        ChangerBouton(FEntrainer, QStringLiteral("Annuler"), QStringLiteral("Annuler"));
}

void TGerer::reject() {
    // Échap pendant une opération l'arrête ; la fenêtre ne se ferme qu'une fois tout fini.
    if (FEnCours) {
        Entrainer();
        return;
    }
    // While the archive's Tag is non-zero, or the user cancels the question about edits, the
    // dialog stays open.
    if (FArchive.Tag != 0 || !ModificationsTraitees()) return;
    // Closing removes the temporary folder that holds the displayed player's extracted files.
    SupprimerDossier(CheminTemporaire());
    QDialog::reject();
}

void TGerer::closeEvent(QCloseEvent* e) {
    // The close box is ignored under the same conditions that keep reject from closing.
    if (FEnCours || FArchive.Tag != 0) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e); // passe par reject() : la question des modifications
}
