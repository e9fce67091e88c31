/*
 * The dialog that creates a virtual player. The user names it, picks a face, sets the four
 * character sliders directly or through a preset model, and chooses the numbers of creation and
 * reinforcement games. Former calls CreerJoueur while a TSuiviProgression drives the gauge. During
 * that run, the Former button and Escape only set Annulation, and closing the window is refused.
 * FReglageAutomatique separates slider moves made by a preset from manual ones. Initialiser resets
 * every entry each time the dialog is shown non-spontaneously. The archive is either the caller's
 * or the dialog's own.
 */
#include "windows/former_qt.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QShowEvent>

#include "game/partie.h"
#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "kit/controles.h"
#include "kit/selection_champ.h"
#include "network/noms.h"
#include "players/gestion.h"
#include "savedgames/fichier_partie.h"
#include "windows/choix_visage_qt.h"
#include "windows/progression_qt.h"
#include "windows/visage_qt.h"

namespace {

constexpr int Largeur = 560, Hauteur = 524;
constexpr int XDroite = 210, LargeurDroite = 335;

} // namespace

TFormer::TFormer(QWidget* parent, TBackupFile* archive)
    : QDialog(parent), FArchive(archive ? archive : &FArchivePropre) {
    setWindowTitle(QString::fromStdString(TitreCreation));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(PoliceJoueurs());
    setFixedSize(Largeur, Hauteur);

    CreerLibelle(this, QStringLiteral("Joueur virtuel n°"), {15, 12, 110, 22});
    FNoJoueur = CreerLibelle(this, {}, {122, 12, 60, 22});
    QFont gras = font();
    gras.setBold(true);
    FNoJoueur->setFont(gras);

    FBloc.Creer(this, {15, 46}, {XDroite, 52}, LargeurDroite, BulleNiveauCreation);

    CreerLibelle(this, QStringLiteral("Caractère :"), {XDroite, 14, 80, 22});
    FModele = new QComboBox(this);
    for (const std::string& nom : NomsModeles)
        FModele->addItem(QString::fromStdString(nom));
    FModele->addItem(QString::fromStdString(NomModelePersonnalise));
    FModele->setGeometry(XDroite + 82, 12, 160, 26);
    FModele->setToolTip(TexteQt(BulleModele));

    // This sits just below the fourth slider pair, whose spacing is 56: 52 + 224 + 6 = 282.
    const int yParties = 52 + 4 * 56 + 6;
    FLibNbParties = CreerLibelle(this, {}, {XDroite, yParties, LargeurDroite, 18});
    // Une partie par flèche, un saut par page : tout nombre de parties se choisit au clavier.
    FNbParties = CreerCurseur(this, PartiesCreationMinimum, PartiesCreationMaximum,
                              {XDroite, yParties + 18, LargeurDroite, 26}, BulleNbParties);
    FNbParties->setPageStep(PasPartiesCreation);
    FNbParties->setTickInterval(2500);
    FLibRenforcement = CreerLibelle(this, {}, {XDroite, yParties + 56, LargeurDroite, 18});
    FNbRenforcement = CreerCurseur(this, 0, RenforcementMaximum, {XDroite, yParties + 74, LargeurDroite, 26},
                                   BulleRenforcement);
    FNbRenforcement->setPageStep(PasRenforcement);
    FNbRenforcement->setTickInterval(100);

    const int yBas = yParties + 112;
    // FCaractere and FInfos share the same spot; ActiverSaisie shows one or the other.
    FCaractere = CreerLibelle(this, {}, {15, yBas, Largeur - 30, 44});
    FCaractere->setWordWrap(true);
    FCaractere->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italique = font();
    italique.setItalic(true);
    FCaractere->setFont(italique);
    FInfos = CreerLibelle(this, {}, {15, yBas, Largeur - 30, 20});
    FInfos->hide();
    FGauge = new QProgressBar(this);
    FGauge->setGeometry(15, yBas + 24, Largeur - 30, 16);
    FGauge->setTextVisible(false);
    FGauge->hide();

    FFormation = CreerBouton(this, QStringLiteral("Former"), QStringLiteral("OK"),
                             {Largeur - 15 - 2 * 120 - 10, Hauteur - 44, 120, 30});
    FFormation->setDefault(true);
    FFermer = CreerBouton(this, QStringLiteral("Fermer"), QStringLiteral("Quitter"),
                          {Largeur - 15 - 120, Hauteur - 44, 120, 30});

    connect(FModele, &QComboBox::currentIndexChanged, this, [this](int i) { ModeleChoisi(i); });
    // Seul un curseur bougé à la main fait passer le modèle à « Personnalisé » ; le sexe ne change
    // que les libellés.
    for (QSlider* c :
         {FBloc.CurseurNiveau, FBloc.CurseurConcentration, FBloc.CurseurStyle, FBloc.CurseurFantaisie})
        connect(c, &QSlider::valueChanged, this, [this] { CurseurBouge(); });
    connect(FBloc.Femme, &QRadioButton::toggled, this, [this] { RafraichirLibelles(); });
    connect(FNbParties, &QSlider::valueChanged, this, [this] {
        // A new number of games re-caps reinforcement, and QSlider clamps its current value to the
        // new maximum.
        FNbRenforcement->setMaximum(MaximumRenforcement(PartiesCreation()));
        RafraichirLibelles();
    });
    connect(FNbRenforcement, &QSlider::valueChanged, this, [this] { RafraichirLibelles(); });
    // textEdited fires only when the user types, so name changes made in code do not re-enter
    // NomModifie; textChanged fires for both and keeps the Former button up to date.
    connect(FBloc.Nom, &QLineEdit::textEdited, this, [this](const QString& t) { NomModifie(t); });
    connect(FBloc.Nom, &QLineEdit::textChanged, this, [this] { NomChange(); });
    FBloc.Changer->OnClick = [this] { ChoisirVisage(); };
    FFormation->OnClick = [this] { Former(); };
    FFermer->OnClick = [this] { reject(); };
    ActiverSelectionChamp(this);
    // Runs once here and again at every non-spontaneous show.
    Initialiser();
}

int32_t TFormer::PartiesCreation() const {
    return FNbParties->value();
}
int32_t TFormer::PartiesRenforcement() const {
    return FNbRenforcement->value();
}
void TFormer::DefinirPartiesCreation(int32_t n) {
    FNbParties->setValue(n);
}
void TFormer::DefinirPartiesRenforcement(int32_t r) {
    FNbRenforcement->setValue(r);
}

void TFormer::Initialiser() {
    // The number shown is one more than NombreJoueurs as it stands when the dialog opens.
    FNoJoueur->setText(QString::number(NombreJoueurs + 1));
    // Les parties d'abord, et le maximum du renforcement qui les suit (1 000 pour 3 000 parties) :
    // un maximum laissé bas par la fois précédente rognerait le renforcement.
    DefinirPartiesCreation(PartiesCreationParDefaut);
    FNbRenforcement->setMaximum(MaximumRenforcement(PartiesCreation()));
    DefinirPartiesRenforcement(RenforcementParDefaut);
    // Signals are blocked so ModeleChoisi is not triggered by the index change; it is then called
    // explicitly, so the sliders take the preset even when the index was already the default.
    FModele->blockSignals(true);
    FModele->setCurrentIndex(ModeleCreationParDefaut);
    FModele->blockSignals(false);
    ModeleChoisi(ModeleCreationParDefaut);
    FBloc.Homme->setChecked(true);
    FEnCours = false;
    // Clears any cancel request left over from a previous run.
    Annulation = Faux;
    FBloc.Nom->clear();
    // A null portrait passes nullptr to ComposerVisage and resets the face.
    AppliquerVisage({});
    RafraichirLibelles();
    NomChange();
    FBloc.Nom->setFocus();
}

void TFormer::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Restoring after minimizing keeps the current entries.
    if (!e->spontaneous()) Initialiser();
}

void TFormer::ModeleChoisi(int index) {
    // Index NbModeles is the custom entry added after the presets.
    if (index < 0 || index >= NbModeles) return; // « Personnalisé » ne change rien
    // Set while the preset moves the sliders, so CurseurBouge does not switch the box to custom.
    FReglageAutomatique = true;
    const TCaractere c = CaractereModele(index);
    FBloc.CurseurNiveau->setValue(c.Plafond);
    FBloc.CurseurConcentration->setValue(c.Concentration);
    FBloc.CurseurStyle->setValue(c.Style);
    FBloc.CurseurFantaisie->setValue(c.Fantaisie);
    FReglageAutomatique = false;
    RafraichirLibelles();
}

void TFormer::CurseurBouge() {
    // A manual move switches the box to custom with signals blocked, so ModeleChoisi is not called
    // back.
    if (!FReglageAutomatique && FModele->currentIndex() != NbModeles) {
        FModele->blockSignals(true);
        FModele->setCurrentIndex(NbModeles);
        FModele->blockSignals(false);
    }
    RafraichirLibelles();
}

void TFormer::RafraichirLibelles() {
    int32_t plafond, concentration, style, fantaisie;
    bool feminin;
    FBloc.Lire(plafond, concentration, style, fantaisie, feminin);
    // The labels show the values as CaractereCreation derives them, not the raw slider values; the
    // level label also uses the derived starting level.
    const TCaractere c = CaractereCreation(plafond, concentration, style, fantaisie, feminin);
    FBloc.LibNiveau->setText(QString::fromStdString(LibelleNiveauMaximal(c.Plafond, c.NiveauDepart)));
    FBloc.LibConcentration->setText(QString::fromStdString(LibelleConcentration(c.Concentration)));
    FBloc.LibStyle->setText(QString::fromStdString(LibelleCurseurStyle(c.Style)));
    FBloc.LibFantaisie->setText(QString::fromStdString(LibelleFantaisie(c.Fantaisie)));
    FCaractere->setText(QString::fromStdString(DescriptionCaractere(c)));
    FLibNbParties->setText(QString::fromStdString(LibellePartiesCreation(PartiesCreation())));
    FLibRenforcement->setText(QString::fromStdString(LibelleRenforcement(PartiesRenforcement())));
}

void TFormer::NomModifie(const QString& texte) {
    // Les capitales à mesure de la frappe ; le curseur reste où il était.
    RemplacerTexteChamp(FBloc.Nom, QString::fromStdString(Capitaliser(texte.toStdString())));
}

void TFormer::NomChange() {
    // During a run the button serves as Annuler and stays enabled whatever the name.
    FFormation->setEnabled(FEnCours || NomJoueurValide(FBloc.Nom->text().toStdString()));
}

TChoixVisage* TFormer::ChoixVisage() {
    // Created once and kept as a child, so the chosen cell persists between openings.
    if (!FChoixVisage) FChoixVisage = new TChoixVisage(this);
    return FChoixVisage;
}

void TFormer::ChoisirVisage() {
    TChoixVisage* choix = ChoixVisage();
    const int resultat = choix->exec();
    // A rejected or empty choice keeps the current face.
    if (resultat == QDialog::Rejected || choix->Bitmap.isNull()) return;
    AppliquerVisage(choix->Bitmap,
                    resultat == TChoixVisage::ResultatPersonnalise ? choix->Fichier : QString());
}

void TFormer::AppliquerVisage(const QImage& portrait, const QString& fichier) {
    // The composed face is kept in FVisageCompose because Former saves it as BMP bytes.
    FVisageCompose = ComposerVisage(portrait.isNull() ? nullptr : &portrait);
    FBloc.Visage->setPixmap(PixmapVisage(FVisageCompose, FBloc.Visage->size(), devicePixelRatioF()));
    // Une image à soi donne son nom au joueur qui n'en a pas encore.
    if (!fichier.isEmpty() && FBloc.Nom->text().isEmpty()) {
        // A file "chat.noir.png" gives "chat.noir" before capitalisation; left(15) matches the
        // field's length limit.
        const std::string nom = Capitaliser(QFileInfo(fichier).completeBaseName().left(15).toStdString());
        FBloc.Nom->setText(QString::fromStdString(nom));
    }
}

void TFormer::ActiverSaisie(bool actif) {
    FBloc.ActiverSaisie(actif);
    for (QWidget* w : std::initializer_list<QWidget*>{FModele, FNbParties, FNbRenforcement})
        w->setEnabled(actif);
    FCaractere->setVisible(actif);
    FInfos->setVisible(!actif);
    // Fermer is disabled during a run, while the Former button stays enabled as the cancel button.
    FFermer->setEnabled(actif);
}

void TFormer::Former() {
    if (FEnCours) {
        // A second press during a run only sets the cancel flag and returns.
        Annulation = Vrai;
        return;
    }
    const std::string nom = FBloc.Nom->text().toStdString();
    if (!NomJoueurValide(nom)) return;
    // An existing name asks for confirmation first; declining leaves everything as it was.
    if (NomDejaPris(nom) && BoiteMessage(TexteQt(QuestionRemplacerJoueur), TTypeMessage::Confirmation,
                                         BoutonsOuiNon) != ResultatOui)
        return;
    int32_t plafond, concentration, style, fantaisie;
    bool feminin;
    FBloc.Lire(plafond, concentration, style, fantaisie, feminin);
    const TCaractere caractere = CaractereCreation(plafond, concentration, style, fantaisie, feminin);
    // Reinforcement is capped again: with 3 000 games capped at 1 000, a request for 1 500 becomes
    // 1 000.
    const int32_t n = PartiesCreation(), r = std::min(PartiesRenforcement(), MaximumRenforcement(n));

    // FEnCours is set before the interface switches, so reject, closeEvent and the button all see
    // the run.
    FEnCours = true;
    FGauge->setMaximum(n);
    FGauge->setValue(0);
    FGauge->show();
    ActiverSaisie(false);
    FInfos->clear();
    ChangerBouton(FFormation, QStringLiteral("Annuler"), QStringLiteral("Annuler"));
    TIssueCreation issue;
    {
        // The tracker lives only for the CreerJoueur call; the inner scope ends it before the
        // controls are restored.
        TSuiviProgression suivi(FGauge, FInfos);
        suivi.Estimer(n, r);
        issue = CreerJoueur(*FArchive, nom, DateHeureActuelle(), caractere, n, r, OctetsBmp(FVisageCompose));
    }
    ActiverSaisie(true);
    FInfos->clear();
    ChangerBouton(FFormation, QStringLiteral("Former"), QStringLiteral("OK"));
    FGauge->setValue(0);
    FGauge->hide();
    FEnCours = false;
    // Recomputes the button state now that FEnCours is false.
    NomChange();
    if (issue == TIssueCreation::Creee) {
        // Success closes with Accepted; any other outcome keeps the dialog open with the entries
        // intact.
        done(QDialog::Accepted);
        return;
    }
    // Cleared so the next run does not start already cancelled.
    Annulation = Faux;
    // Only a failure shows an error; other outcomes that are not success return silently.
    if (issue == TIssueCreation::Echec)
        BoiteMessage(TexteQt(TexteCreationImpossible), TTypeMessage::Erreur, BoutonOK);
    FBloc.Nom->setFocus();
}

void TFormer::reject() {
    // Fermer and Escape both reach this method; during a run they request cancellation instead of
    // closing.
    if (FEnCours) {
        Annulation = Vrai;
        return;
    }
    QDialog::reject();
}

void TFormer::closeEvent(QCloseEvent* e) {
    if (FEnCours) {
        // The title-bar close is refused during a run.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFormer::keyPressEvent(QKeyEvent* e) {
    // Escape goes through the overridden reject, so during a run it cancels rather than closes.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
