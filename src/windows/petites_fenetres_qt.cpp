#include "windows/petites_fenetres_qt.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "game/partie.h"
#include "kit/controles.h"
#include "kit/entrees.h"
#include "kit/fenetres_formees.h"
#include "kit/police.h"
#include "kit/ressources.h"
#include "opponents/personnage.h"
#include "players/joueur.h"
#include "players/listes.h"
#include "windows/regles_menu.h"

namespace {

const QColor CleInformations(255, 255, 255);
const QColor CleParchemin(0, 255, 0);
const QColor CleLivret(0x85, 0xFF, 0xEC);
const QColor CouleurTitre(0, 255, 0);
constexpr int LargeurTitre = 273;
constexpr int GaucheTitre = 45;
constexpr int DelaiDepart = 100;
constexpr int DureeLivret = 5000;

// Les images d'un libellé de la table, déplacées ensemble.
void PlacerLigne(QWidget* fenetre, int32_t ligne, std::optional<int> x, std::optional<int> haut,
                 bool visible) {
    for (TLabels* l : ImagesLigne(fenetre, ligne)) {
        l->move(x.value_or(l->x()), haut.value_or(l->y()));
        l->setVisible(visible);
    }
}


} // namespace

// ---- Fond commun ----

TFenetreImage::TFenetreImage(const QImage& image, const QColor& cle, QWidget* parent,
                             const QTransform& tourner)
    : QDialog(parent), FImage(image.transformed(tourner).convertToFormat(QImage::Format_RGB32)), FCle(cle) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    // La taille logique de l'image, à toutes les densités de l'écran.
    setFixedSize(FImage.isNull() ? QSize(100, 100) : FImage.deviceIndependentSize().toSize());
    setWindowTitle(QStringLiteral("Alvane"));
    FImageControle = new QLabel(this);
    FImageControle->setObjectName(QStringLiteral("Image"));
    FImageControle->setAccessibleName(QStringLiteral("Parchemin"));
    // Sur un écran dense, la version fine de la même ressource, tournée de même.
    const QImage fine = VersionEcran(image, devicePixelRatioF());
    QImage montree = FImage;
    if (fine.devicePixelRatio() >= 2) {
        montree = fine.transformed(tourner).convertToFormat(QImage::Format_RGB32);
        montree.setDevicePixelRatio(fine.devicePixelRatio());
    }
    FImageControle->setPixmap(QPixmap::fromImage(montree));
    FImageControle->setGeometry(0, 0, width(), height());
}

void TFenetreImage::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Au retour du programme réduit, la fenêtre reparaît où elle était.
    if (!e->spontaneous()) CentrerFenetre(this);
}

void TFenetreImage::Former() {
    RegionDepuisImage(this, FImageControle, FCle, 0);
}

bool TFenetreImage::ToucheCommune(QKeyEvent* e) {
    // La touche système réduit tout le programme.
    if (!ToucheSysteme(e->key())) return false;
    ReduireApplication();
    return true;
}

// ---- Fenêtre d'informations ----

TInformations::TInformations(QWidget* parent)
    : TFenetreImage(ImageRessource(QStringLiteral("PETITPARCHEMIN")), CleInformations, parent) {
    FImageGIF = new TAnimationImages(this);
    FImageGIF->setGeometry(130, 80, 100, 100);
    FImageGIF->ChargerRessource(QStringLiteral("PATIENTER"), NbImagesPatienter,
                                std::vector<int32_t>(DelaisPatienter.begin(), DelaisPatienter.end()));
    FImageGIF->OnFrameChanged = [this] { ImageChangee(); };
    FImageGIF->OnStop = [this] { AnimationArretee(); };
    FImageGIF->hide();

    FTitre = CreerEtiquette(this, QStringLiteral("Titre"), PoliceReglages(16, true), CouleurTitre,
                            Qt::AlignHCenter | Qt::AlignTop, true);
    FTitre->setWordWrap(true);
    FTitre->setGeometry(GaucheTitre, 40, LargeurTitre, 60);

    FHorloge.setInterval(DelaiDepart);
    FHorloge.setSingleShot(true);
    QObject::connect(&FHorloge, &QTimer::timeout, this, [this] { HorlogeTimer(); });
    FZone.setInterval(100);

    CreerLibelles(TProprietaireLibelle::Informations, this);
    new TClavierLibelles(this);
    FImageGIF->setAccessibleName(QStringLiteral("Patientez"));
    Former();
}

int32_t TInformations::Montrer(int32_t mode) {
    Tag = mode;
    FAnnule = false;
    // La mémoire du joueur précédent est vidée avant que la fenêtre n'accepte des touches.
    if (mode == ModeInfoChargement) ViderMemoire();
    return exec();
}

void TInformations::showEvent(QShowEvent* e) {
    // Le programme qui revient de l'état réduit remontre la fenêtre sans la rouvrir : un
    // chargement commencé continue, il ne repart pas de zéro.
    if (!e->spontaneous()) Ouvrir();
    TFenetreImage::showEvent(e);
}

void TInformations::Ouvrir() {
    const int32_t mode = Tag;
    const TModeInformations m = ModeInformations(mode, Match.MatchVirtuelEnCours != 0);
    const TPlageLibelles lignes = PlageLibelles(TProprietaireLibelle::Informations);
    for (int32_t ligne = lignes.Premier; ligne <= lignes.Dernier; ++ligne)
        PlacerLigne(this, ligne, std::nullopt, std::nullopt, false);
    for (const TLibelleMode& l : m.Libelles)
        PlacerLigne(this, LigneCommande(PageInformations, l.Action), l.X, std::nullopt, true);
    QuitterLibelleSurvole();

    const TJoueurVirtuel* joueur = JoueurCourant ? JoueurCourant() : JoueurVirtuelChoisi();
    const std::string nomJoueur = joueur ? joueur->NomJoueur : std::string();
    const QString partie = PartieChoisie ? PartieChoisie() : QString();
    FTitre->setText(QString::fromStdString(
        TitreInformations(mode, FTitreDonne.toStdString(), nomJoueur, partie.toStdString())));
    const int hauteur = FTitre->heightForWidth(LargeurTitre);
    FTitre->setGeometry(GaucheTitre, m.HautTitre, LargeurTitre, std::max(hauteur, 20));
    // La fenêtre se lit par sa question ou son message.
    setAccessibleName(FTitre->text().simplified());

    FImageGIF->setVisible(m.Animation);
    if (m.Animation) {
        FHorloge.start();
        FImageGIF->DefinirFrameIndex(0);
        EtatChargement = ChargementAucun;
        FImageGIF->Tag = 0;
    }
}

void TInformations::HorlogeTimer() {
    FHorloge.stop();
    FImageGIF->DefinirAnimate(true);
    const TJoueurVirtuel* joueur = JoueurCourant ? JoueurCourant() : JoueurVirtuelChoisi();
    FTravail = true;
    if (Tag == ModeInfoChargement) {
        if (FAnnule)
            EtatChargement = ChargementAucun;
        else if (joueur)
            ChargerJoueurVirtuel(FBackup, joueur->NomFichier);
        else
            EtatChargement = ChargementAucun;
        FTravail = false;
    } else if (Tag == ModeInfoMiseAJourJoueur) {
        // Un échec laisse l'ancienne archive en place ; rien n'est dit ici.
        if (joueur) EnregistrerJoueurVirtuel(FBackup, *joueur);
        FTravail = false;
        FImageGIF->DefinirAnimate(false);
        done(CmdOui);
        return;
    }
    FTravail = false;
}

void TInformations::ImageChangee() {
    // Remettre l'image 0 avant de montrer la fenêtre n'arrête rien : l'animation ne tourne pas.
    if (Tag != ModeInfoChargement || !FImageGIF->Animate()) return;
    const TDecisionImage d =
        ::ImageChangee(FImageGIF->FrameIndex(), FImageGIF->Count(), FImageGIF->Tag, EtatChargement);
    FImageGIF->Tag = d.Tours;
    if (d.Arreter) FImageGIF->DefinirAnimate(false);
}

void TInformations::AnimationArretee() {
    if (Tag != ModeInfoChargement) return;
    FHorloge.stop();
    done(EtatChargement == ChargementReussi ? CmdJouer : ResultatChargementRate);
}

void TInformations::Annuler() {
    if (Match.MatchVirtuelEnCours) return;
    EtatChargement = ChargementAucun;
    FAnnule = true;
    FHorloge.stop();
    // Un chargement pas encore commencé ne commencera pas ; l'animation, lancée tout de même,
    // ferme la fenêtre à l'image suivante (sans elle, la fenêtre attendrait pour toujours).
    if (!FImageGIF->Animate()) FImageGIF->DefinirAnimate(true);
}

void TInformations::ActiverLibelle(TLabels& libelle) {
    switch (Tag) {
    case ModeInfoChargement:
        Annuler();
        break;
    case ModeInfoEnregistrerPartie:
    case ModeInfoMemoireJoueur:
    case ModeInfoMessage:
    case ModeInfoSuppressionPartie:
        done(libelle.ActionPage);
        break;
    default:
        break;
    }
}

void TInformations::keyPressEvent(QKeyEvent* e) {
    if (ToucheCommune(e)) return;
    if (e->key() != Qt::Key_Escape) return;
    if (Tag == ModeInfoChargement) {
        Annuler();
        return;
    }
    if (const auto r = ModeInformations(Tag, Match.MatchVirtuelEnCours != 0).ResultatEchap) done(*r);
}

void TInformations::closeEvent(QCloseEvent* e) {
    // Un chargement ou un enregistrement ne s'interrompt pas par la fermeture de la fenêtre.
    e->ignore();
    if (Tag != ModeInfoChargement && Tag != ModeInfoMiseAJourJoueur) done(CmdAnnuler);
}

void TInformations::done(int resultat) {
    Tag = 0;
    FImageGIF->DefinirAnimate(false);
    FHorloge.stop();
    FZone.stop();
    QuitterLibelleSurvole();
    TFenetreImage::done(resultat);
}

// ---- Menu du jeu ----

TMenuParchemin::TMenuParchemin(const QImage& image, QWidget* parent)
    : TFenetreImage(image, CleParchemin, parent) {
    FZone.setInterval(100);
    CreerLibelles(TProprietaireLibelle::MenuParchemin, this);
    new TClavierLibelles(this);
    setAccessibleName(QStringLiteral("Menu de la partie"));
    Former();
}

int32_t TMenuParchemin::Montrer() {
    Preparer();
    const int r = exec();
    FZone.stop();
    return r;
}

void TMenuParchemin::Preparer() {
    for (const TLibelleParchemin& l : LibellesParchemin(Match.FinDeManche != 0, Match.Reseau != HorsReseau))
        PlacerLigne(this, LigneCommande(PageParchemin, l.Action), std::nullopt, l.Haut, l.Visible);
    // « Annuler le coup » n'est offert que quand un coup peut être repris (jamais en réseau).
    const bool annulation = Match.Reseau == HorsReseau && AnnulationPossible && AnnulationPossible();
    PlacerLigne(this, LigneCommande(PageParchemin, CmdAnnulerCoup), std::nullopt, std::nullopt, annulation);
    QuitterLibelleSurvole();
}

void TMenuParchemin::showEvent(QShowEvent* e) {
    TFenetreImage::showEvent(e);
}

void TMenuParchemin::ActiverLibelle(TLabels& libelle) {
    done(libelle.ActionPage);
}

void TMenuParchemin::keyPressEvent(QKeyEvent* e) {
    if (ToucheCommune(e)) return;
    if (e->key() == Qt::Key_Escape) done(CmdReprendre);
}

// ---- Livret ----

TLivret::TLivret(QWidget* parent)
    : TFenetreImage(ImageRessource(QStringLiteral("LIVRET")), CleLivret, parent) {
    if (auto* image = findChild<QLabel*>(QStringLiteral("Image")))
        image->setAccessibleName(QStringLiteral("Livret"));
    FHorloge.setInterval(DureeLivret);
    FHorloge.setSingleShot(true);
    QObject::connect(&FHorloge, &QTimer::timeout, this, [this] { done(0); });
    Former();
    LivretVisible = [this] { return isVisible(); };
}

TLivret::~TLivret() {
    // Les libellés et les images ne doivent plus interroger un livret disparu.
    LivretVisible = nullptr;
}

void TLivret::showEvent(QShowEvent* e) {
    TFenetreImage::showEvent(e);
    // Le retour du programme réduit ne rend pas au livret ses cinq secondes.
    if (e->spontaneous()) return;
    FHorloge.start();
    if (!FCurseurCache) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
        FCurseurCache = true;
    }
}

void TLivret::keyPressEvent(QKeyEvent*) {
    done(0);
}

void TLivret::mousePressEvent(QMouseEvent*) {
    done(0);
}

void TLivret::done(int resultat) {
    FHorloge.stop();
    if (FCurseurCache) {
        QApplication::restoreOverrideCursor();
        FCurseurCache = false;
    }
    TFenetreImage::done(resultat);
}
