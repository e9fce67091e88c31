#include "game/fiche_qt.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

#include "game/entrees_joueur.h"
#include "game/partie.h"
#include "kit/erreurs.h"
#include "kit/controles.h"
#include "kit/evenements.h"
#include "kit/fenetres_formees.h"
#include "kit/police.h"
#include "kit/ressources.h"
#include "opponents/adversaires.h"
#include "opponents/personnage.h"
#include "shell/parametres.h"
#include "windows/visage_qt.h"

int32_t CompteurCurseur = 0;
int32_t CurseurDiffere = 0;

namespace {

constexpr int LargeurFiche = 1024;
constexpr int HauteurFiche = 768;
constexpr QRect PlaceDXDraw(172, 60, 680, 685);
constexpr int32_t IntervalleTouches = 200;
constexpr int32_t IntervalleImages = 50;
constexpr int32_t IntervalleSimulation = 150;
constexpr int32_t CentreNiveau = 935;

const QColor CouleurNiveau(255, 128, 0);
// Le rouge des joueurs, lissé sur les traits fins de la police, ne se lisait qu'à 4,2 contre 1
// sur le halo noir. Multiplié par 13/12 (même teinte, même saturation), il passe 4,5 contre 1 une
// fois rendu ; le jaune les dépasse déjà de loin.
const QColor RougeTexte(234, 65, 2);
const QColor Blanc(255, 255, 255);
const QString BulleSon = QStringLiteral("Couper / remettre le son");

// Les touches qui jouent aussi pour une personne seule à la souris.
std::optional<TToucheSouris> ToucheSouris(int touche) {
    switch (touche) {
    case Qt::Key_Left:
        return TToucheSouris::Gauche;
    case Qt::Key_Right:
        return TToucheSouris::Droite;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return TToucheSouris::Lacher;
    default:
        return std::nullopt;
    }
}

struct TImagePlateau {
    const char* Nom;
    const char* Ressource;
    int Largeur, Hauteur;
    bool Transparent;
    QColor Cle;
};

// L'ordre fixe les positions : celle d'une image de pion est la marque qui la choisit.
const TImagePlateau ImagesPlateau[] = {
    {"Motif", "JEUMOTIF", 91, 98, true, Blanc},
    {"Jaune", "JEUJAUNE", 76, 76, true, Blanc},
    {"Rouge", "JEUROUGE", 76, 76, true, Blanc},
    {"Jaune1", "JEUJAUNE1", 76, 76, true, Blanc},
    {"Rouge1", "JEUROUGE1", 76, 76, true, Blanc},
    {"Jaune2", "JEUJAUNE2", 76, 76, true, Blanc},
    {"Rouge2", "JEUROUGE2", 76, 76, true, Blanc},
    {"Gauche", "JEUGAUCHE", 24, 600, false, Blanc},
    {"Droite", "JEUDROITE", 24, 600, false, Blanc},
    {"Haut", "JEUHAUT", 632, 11, false, Blanc},
    {"Bas", "JEUBAS", 632, 11, false, Blanc},
    {"Parchemin", "JEUPARCHEMIN", 331, 537, false, QColor(0, 255, 0)},
};

struct TSonPlateau {
    const char* Nom;
    const char* Ressource;
    bool Boucle;
};

const TSonPlateau SonsPlateau[] = {
    {"Gagné", "JEUGAGNE", false},        {"Clic", "JEUCLIC", false},
    {"Arret", "JEUARRET", false},        {"Descente1", "JEUDESCENTE1", true},
    {"Descente2", "JEUDESCENTE2", true}, {"Descente3", "JEUDESCENTE3", true},
};

// Hauteur d'une étiquette de texte : une ligne et la place du halo dessous.
int HauteurEtiquette(int taille) {
    return QFontMetrics(PolicePortee(taille, true)).height() + MargeHalo;
}

// Le nom d'un joueur entier dans sa case : un nom trop large prend une taille plus petite de la même police.
void AfficherNom(QLabel* label, const QString& nom) {
    QFont police = PolicePortee(16, true);
    const int place = label->width() - 2 * MargeHalo;
    while (police.pixelSize() > 8 && QFontMetrics(police).horizontalAdvance(nom) > place)
        police.setPixelSize(police.pixelSize() - 1);
    label->setFont(police);
    label->setText(nom);
}

// La couleur des textes d'un joueur sur le plateau : son nom, son score, l'annonce de son tour.
QColor CouleurTexte(int32_t couleur) {
    return couleur == Rouge ? RougeTexte : CouleurJoueur(couleur);
}

void Colorer(QLabel* label, const QColor& couleur) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, couleur);
    label->setPalette(p);
}

} // namespace

TFiche::TFiche(QWidget* parent) : QWidget(parent) {
    TEtatTouches::Instance();
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(LargeurFiche, HauteurFiche);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Alvane"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    FFond = ImageRessource(QStringLiteral("FOND")).convertToFormat(QImage::Format_RGB32);
    // Sur un écran dense, le cuir autour du plateau prend le fond fin, comme le plateau lui-même :
    // agrandi, il serait flou et ferait une couture au bord du plateau.
    FFondFenetre = QPixmap::fromImage(ImageRessourceEcran(QStringLiteral("FOND"), devicePixelRatioF()));
    CreerControles();
    ChargerImages();
    ChargerSons();
    CreerLutins();

    FAdHorloge = std::make_unique<TMinuterieFiche>(FHorloge);
    FAdSimulation = std::make_unique<TMinuterieFiche>(FHorlogeSimulation);
    FAdDXTimer = std::make_unique<TDXTimerFiche>(FDXTimer);
    FAdTouches = std::make_unique<TQTimerFiche>(FHorlogeTouches);
    FControleur =
        std::make_unique<TControleurPartie>(*this, *FAdHorloge, *FAdSimulation, *FAdDXTimer, *FAdTouches);
    FControleur->LireEntrees = [this] { LireEntrees(); };
    // Le clavier du plateau : ce qui se tape dans l'aide ou une autre fenêtre ne touche pas au pion.
    FEntrees.Fenetre = this;
    BrancherAdversaires(*FControleur);

    FHorlogeTouches.setInterval(IntervalleTouches);
    FDXTimer.DefinirInterval(IntervalleImages);
    FHorlogeSimulation.DefinirInterval(IntervalleSimulation);
    FHorloge.OnTimer = [this] {
        FControleur->HorlogeTimer();
        Reveiller();
    };
    FHorlogeSimulation.OnTimer = [this] {
        FControleur->HorlogeSimulationTimer();
        Reveiller();
    };
    FDXTimer.OnTimer = [this](int32_t) { DXTimerTimer(); };
    connect(&FHorlogeTouches, &QTimer::timeout, this, [this] {
        FControleur->HorlogeTouchesTimer();
        Reveiller();
    });
}

TFiche::~TFiche() {
    // Les minuteries s'arrêtent avant que les pions et le contrôleur disparaissent.
    FHorloge.DefinirEnabled(false);
    FHorlogeSimulation.DefinirEnabled(false);
    FDXTimer.DefinirEnabled(false);
    FHorlogeTouches.stop();
}

QLabel* TFiche::NouvelleEtiquette(const char* nom, int pixels, bool gras) {
    auto* label = new TEtiquetteHalo(this);
    label->setObjectName(QString::fromLatin1(nom));
    label->setFont(PolicePortee(pixels, gras));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Un clic sur une étiquette est un clic sur la fenêtre.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void TFiche::CreerControles() {
    FDXDraw = new TDXDraw(this);
    FDXDraw->setObjectName(QStringLiteral("DXDraw"));
    FDXDraw->setGeometry(PlaceDXDraw);
    FDXDraw->DefinirFond(FFond.isNull() ? nullptr : &FFond, PlaceDXDraw.x(), PlaceDXDraw.y());
    FDXDraw->OnMouseDown = [this](QMouseEvent* e, QPoint) {
        if (e->button() == Qt::LeftButton)
            FControleur->ClicGauchePlateau();
        else if (e->button() == Qt::RightButton)
            FControleur->DemanderMenu();
        Reveiller();
    };
    FDXDraw->OnMouseMove = [this](QMouseEvent*, QPoint p) {
        // Pendant l'annonce et la chute, la souris ne déplace pas le pion suivant.
        if (Horloge().Tag != 0) return;
        if (Match.Joueurs[Match.Trait].Device == DeviceSouris) FControleur->ChangerColonne(ColonneSousX(p.x()));
        Reveiller();
    };
    FDXDraw->OnKeyDown = [this](QKeyEvent* e) { TraiterTouche(e); };

    FImage1 = NouvelleEtiquette("Image1", 16, false);
    FImage1->setGeometry(48, 65, 76, 76);
    FImage2 = NouvelleEtiquette("Image2", 16, false);
    FImage2->setGeometry(900, 65, 76, 76);
    const int hauteurNom = HauteurEtiquette(16);
    FLabel1 = NouvelleEtiquette("Label1", 16, true);
    FLabel1->setGeometry(0, 25, 172, hauteurNom);
    FLabel2 = NouvelleEtiquette("Label2", 16, true);
    FLabel2->setGeometry(852, 25, 172, hauteurNom);
    const int hauteurPoints = HauteurEtiquette(35);
    FPoints1 = NouvelleEtiquette("Points1", 35, true);
    FPoints1->setGeometry(0, 151, 172, hauteurPoints);
    FPoints2 = NouvelleEtiquette("Points2", 35, true);
    FPoints2->setGeometry(852, 151, 172, hauteurPoints);
    FLabel3 = NouvelleEtiquette("Label3", 24, true);
    FLabel3->setGeometry(0, 25, LargeurFiche, HauteurEtiquette(24));
    FLabel3->hide();
    FNiveau = NouvelleEtiquette("Niveau", 16, true);
    Colorer(FNiveau, CouleurNiveau);
    FNiveau->hide();
    FVisage = NouvelleEtiquette("Visage", 16, false);
    FVisage->move(865, 305);
    FVisage->hide();

    FIconeSon = new QLabel(this);
    FIconeSon->setObjectName(QStringLiteral("IconeSon"));
    FIconeSon->setGeometry(978, 722, 44, 44);
    FIconeSon->setToolTip(BulleSon);
    FIconeSon->installEventFilter(this);
    RafraichirIconesSon();
}

void TFiche::ChargerImages() {
    for (const TImagePlateau& i : ImagesPlateau) {
        const QString nom = QString::fromUtf8(i.Nom);
        try {
            FImages.Items.AjouterRessource(nom, QString::fromLatin1(i.Ressource), i.Transparent, i.Cle);
        } catch (const EErreurRessource&) {
            // Image absente : une image vide à sa place garde aux suivantes leur position.
            FImagesManquantes << QString::fromLatin1(i.Ressource);
            FImages.Items.AjouterImage(nom, QImage(), i.Transparent, i.Cle);
        }
    }
}

void TFiche::ChargerSons() {
    for (const TSonPlateau& s : SonsPlateau) {
        try {
            FSons.Items.AjouterRessource(QString::fromUtf8(s.Nom), QString::fromLatin1(s.Ressource));
        } catch (const EErreurRessource&) {
            // Son absent : l'élément reste, muet.
        }
        if (TWaveCollectionItem* item = FSons.Items.Chercher(QString::fromUtf8(s.Nom)))
            item->DefinirLooped(s.Boucle);
    }
}

void TFiche::CreerLutins() {
    FMoteur.DXDraw = FDXDraw;
    TSpriteEngine& moteur = FMoteur.Engine;
    auto lutin = [&](const char* image, double x, double y) {
        auto& s = moteur.Creer<TImageSprite>();
        s.DefinirImage(&FImages.Items.Find(QString::fromLatin1(image)));
        s.X = x;
        s.Y = y;
        s.Z = 5;
    };
    // Le cadre.
    lutin("Gauche", 0, 85);
    lutin("Haut", 24, 85);
    lutin("Droite", 656, 85);
    lutin("Bas", 24, 674);
    // Les 42 cases ; leurs trous blancs laissent voir les pions derrière.
    for (int i = 1; i <= NbColonnes; ++i)
        for (int j = 1; j <= NbLignes; ++j)
            lutin("Motif", (i - 1) * 91 + 21, (j - 1) * 98 + 93);
    // Les pions, moins profonds, donc dessinés sous la façade du plateau.
    for (int n = 1; n <= NbPions; ++n) {
        auto& pion = moteur.Creer<TMonoSprite>();
        pion.Z = 1;
        pion.Visible = false;
        pion.DefinirImage(&FImages.Items.GetItem(n % 2 == 1 ? Jaune : Rouge));
        FPions[static_cast<size_t>(n)] = &pion;
    }
}

QLabel& TFiche::Etiquette(const char* nom) {
    return *findChild<QLabel*>(QString::fromLatin1(nom));
}

void TFiche::SynchroniserPions() {
    for (int n = 1; n <= NbPions; ++n) {
        const TPion& p = Match.Pions[static_cast<size_t>(n)];
        TMonoSprite& s = *FPions[static_cast<size_t>(n)];
        s.X = p.X;
        s.Y = p.Y;
        s.Z = p.Profondeur;
        s.Visible = p.Visible;
        s.Tag = p.Tag;
        s.Ligne = p.Ligne;
        s.Colonne = p.Colonne;
        if (p.Image >= 1 && p.Image <= 6) s.DefinirImage(&FImages.Items.GetItem(p.Image));
    }
}

QRect TFiche::ZonePionsChanges() {
    // Sur un tampon que rien d'autre n'a touché, seules comptent les places (avant et après) des
    // pions changés ; une image inconnue demande l'image entière.
    if (FDXDraw->Buffer().cacheKey() != FCleTampon) return {};
    const auto place = [this](const TPion& p, QRect& zone) {
        if (!p.Visible) return true;
        if (p.Image < 1 || p.Image > 6) return false;
        const TPictureCollectionItem& image = FImages.Items.GetItem(p.Image);
        zone |= QRect(p.X, p.Y, image.Width(), image.Height());
        return true;
    };
    QRect zone;
    for (int n = 1; n <= NbPions; ++n) {
        const TPion& a = Match.Pions[static_cast<size_t>(n)];
        const TPion& b = FPionsDessines[static_cast<size_t>(n)];
        if (a.X == b.X && a.Y == b.Y && a.Profondeur == b.Profondeur && a.Visible == b.Visible && a.Image == b.Image)
            continue;
        if (!place(a, zone) || !place(b, zone)) return {};
    }
    return zone & FDXDraw->Buffer().rect();
}

void TFiche::DessinerImage() {
    if (!FDXDraw->CanDraw()) return;
    // Un pion qui clignote ou suit la souris : seule sa place est refaite et présentée, à l'identique
    // de l'image entière (même fond, mêmes lutins dans le même ordre, coupés à la zone).
    const QRect zone = ZonePionsChanges();
    if (zone.isEmpty())
        FDXDraw->Surface().Fill(Qt::black);
    else
        FDXDraw->Surface().Fill(Qt::black, zone);
    // Les lutins suivent les fiches des pions, puis l'image est présentée.
    SynchroniserPions();
    FMoteur.Draw();
    FDXDraw->Surface().Canvas().Release();
    if (zone.isEmpty())
        FDXDraw->Flip();
    else
        FDXDraw->Flip(zone);
    // Ce que montre désormais le tampon ; toute autre écriture dans ses pixels change sa clé.
    for (int n = 1; n <= NbPions; ++n)
        FPionsDessines[static_cast<size_t>(n)] = Match.Pions[static_cast<size_t>(n)];
    FCleTampon = FDXDraw->Buffer().cacheKey();
}

bool TFiche::ImageAJour() const {
    if (FDXDraw->Buffer().cacheKey() != FCleTampon) return false;
    for (int n = 1; n <= NbPions; ++n) {
        const TPion& a = Match.Pions[static_cast<size_t>(n)];
        const TPion& b = FPionsDessines[static_cast<size_t>(n)];
        if (a.X != b.X || a.Y != b.Y || a.Profondeur != b.Profondeur || a.Visible != b.Visible ||
            a.Image != b.Image)
            return false;
    }
    return true;
}

void TFiche::DXTimerTimer() {
    if (!FDXDraw->CanDraw()) return;
    // Coup de la machine, clignotement du gain ou lecture des entrées.
    FControleur->DXTimerTimer();
    // Rien n'a bougé depuis l'image présentée (un joueur réfléchit) : elle est encore juste,
    // la refaire ne coûterait que du processeur.
    if (!ImageAJour()) {
        DessinerImage();
        return;
    }
    // Au repos, plus aucun tic d'image : ce qui peut faire bouger un pion (minuteries du contrôleur,
    // souris, touches, réglage de cette minuterie) les relance par Reveiller.
    if (PeutVeiller())
        FDXTimer.Minuterie().Suspend();
    else
        Reveiller();
}

bool TFiche::PeutVeiller() const {
    // Rien ne doit venir des images elles-mêmes : ni clignotement du gain, ni coup de la machine
    // à lancer, ni chute, ni clavier ou manette à lire.
    const bool entreesLues = LireEtatEntrees || Match.Joueurs[Match.Trait].Device == DeviceClavier ||
                             Match.Joueurs[Match.Trait].Device == DeviceJoystick;
    return FAdDXTimer->Tag == 0 && Match.Reflexion == 0 && FAdHorloge->Tag <= 0 && !entreesLues;
}

void TFiche::Reveiller() {
    if (!FDXTimer.Minuterie().Suspendue()) return;
    // Ce qui vient de changer se montre tout de suite ; les tics ne reprennent que si les images
    // ont de nouveau du travail (un clignotement du pion en attente n'en demande pas d'autre).
    if (FDXTimer.Enabled() && !ImageAJour()) DessinerImage();
    if (!PeutVeiller()) FDXTimer.Minuterie().Resume();
}

void TFiche::Rafraichir() {
    DessinerImage();
}

void TFiche::LireEntrees() {
    // Menu du jeu ouvert : ce qui se tape dans le parchemin ou le navigateur ne touche pas au pion.
    if (FMenuOuvert) return;
    TEtatEntrees etat;
    if (LireEtatEntrees) {
        etat = LireEtatEntrees();
    } else {
        const int32_t device = Match.Joueurs[Match.Trait].Device;
        // La souris ne lit rien : inutile d'interroger le système à chaque image.
        if (device != DeviceClavier && device != DeviceJoystick) return;
        FEntrees.Update();
        etat.Clavier = FEntrees.Keyboard.States;
        etat.Manette = FEntrees.Joystick.States;
        etat.ManetteX = FEntrees.Joystick.X;
        etat.DeadZoneX = FEntrees.Joystick.DeadZoneX;
    }
    AppliquerEntrees(*FControleur, Horloge(), HorlogeTouches(), etat, [this] { OuvrirMenuParchemin(); });
}

void TFiche::AffichageModifie() {
    const TAffichageFiche& a = FControleur->Affichage();
    AfficherNom(FLabel1, QString::fromStdString(a.NomGauche));
    AfficherNom(FLabel2, QString::fromStdString(a.NomDroite));
    Colorer(FLabel1, CouleurTexte(a.CouleurGauche));
    Colorer(FPoints1, CouleurTexte(a.CouleurGauche));
    Colorer(FLabel2, CouleurTexte(a.CouleurDroite));
    Colorer(FPoints2, CouleurTexte(a.CouleurDroite));
    FPoints1->setText(QString::fromStdString(a.ScoreGauche));
    FPoints2->setText(QString::fromStdString(a.ScoreDroite));
    // L'image de gauche montre la couleur de la case de gauche.
    const auto imagePion = [this](int32_t couleur) {
        const TPictureCollectionItem& pion = FImages.Items.GetItem(couleur == Rouge ? Rouge : Jaune);
        return QPixmap::fromImage(pion.ImageADessiner(DensiteImages(devicePixelRatioF())));
    };
    FImage1->setPixmap(imagePion(a.CouleurGauche));
    FImage2->setPixmap(imagePion(a.CouleurDroite));
    FLabel3->setText(QString::fromStdString(a.Message));
    Colorer(FLabel3, CouleurTexte(a.CouleurMessage));
    FLabel3->setVisible(a.MessageVisible);
    // Les retours chariot du texte du niveau sont des sauts de ligne.
    FNiveau->setText(QString::fromStdString(a.Niveau).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    FNiveau->adjustSize();
    FNiveau->resize(FNiveau->width() + 2 * MargeHalo, FNiveau->height() + MargeHalo); // place du halo
    FNiveau->move(CentreNiveau - FNiveau->width() / 2, 365);
    FNiveau->setVisible(a.NiveauVisible);
    FVisage->setVisible(a.VisageVisible && FVisage->pixmap().width() > 0);
}

void TFiche::PlacerSurMenu(const QWidget& menu) {
    setFixedSize(menu.size());
    move(menu.mapToGlobal(QPoint(0, 0)));
}

void TFiche::DefinirVisage(const QImage& visage) {
    // Image transparente : la couleur du coin inférieur gauche laisse voir le fond ; fine sur un
    // écran dense.
    const QPixmap image = VisageMontre(visage, devicePixelRatioF());
    FVisage->setPixmap(image);
    FVisage->adjustSize();
    FVisage->setVisible(FControleur->Affichage().VisageVisible && !visage.isNull());
}

void TFiche::SuspendreHorloges() {
    if (FHorlogeSimulation.Enabled()) FHorlogeSimulation.Suspend();
    if (FHorloge.Enabled()) FHorloge.Suspend();
}

void TFiche::ReprendreHorloges() {
    // Toujours levé : une minuterie arrêtée entre-temps ne doit pas rester gelée pour la suite.
    FHorlogeSimulation.Resume();
    FHorloge.Resume();
}

void TFiche::DesactiverHorloges(bool dxTimer) {
    FHorlogeSimulation.DefinirEnabled(false);
    FHorloge.DefinirEnabled(false);
    FHorlogeTouches.stop();
    if (dxTimer) FDXTimer.DefinirEnabled(false);
}

void TFiche::RetenirCurseur() {
    FCurseurDiffere = CompteurCurseur >= 0;
    const bool ouvert = FMenuOuvert;
    FMenuOuvert = false;
    MontrerCurseur(true);
    FMenuOuvert = ouvert;
}

void TFiche::RestaurerCurseur() {
    const bool ouvert = FMenuOuvert;
    FMenuOuvert = false;
    MontrerCurseur(FCurseurDiffere);
    FMenuOuvert = ouvert;
}

void TFiche::JouerSon(const std::string& nom) {
    if (SonCoupe) return;
    if (TWaveCollectionItem* item = FSons.Items.Chercher(QString::fromStdString(nom))) item->Play(false);
}

void TFiche::ArreterSon(const std::string& nom) {
    // Arrêter ne dépend pas de l'interrupteur : un son en boucle lancé avant de couper le son
    // tournerait sinon sans fin.
    if (TWaveCollectionItem* item = FSons.Items.Chercher(QString::fromStdString(nom))) item->Stop();
}

void TFiche::MontrerCurseur(bool montrer) {
    // Pendant le menu du jeu, le pointeur reste comme le menu l'a mis ; le souhait sera appliqué
    // à sa fermeture.
    if (FMenuOuvert) {
        FCurseurDiffere = montrer;
        return;
    }
    // Le pointeur ne change qu'au passage du compteur par zéro.
    if (montrer == (CompteurCurseur >= 0)) return;
    CompteurCurseur += montrer ? 1 : -1;
    if (CompteurCurseur >= 0) {
        unsetCursor();
        FDXDraw->unsetCursor();
    } else {
        setCursor(Qt::BlankCursor);
        FDXDraw->setCursor(Qt::BlankCursor);
    }
    if (OnRafraichirCurseur) OnRafraichirCurseur();
}

int32_t TFiche::SourisX() const {
    const QPoint p = FDXDraw->mapFromGlobal(QCursor::pos());
    return static_cast<int32_t>(p.x() / FDXDraw->Facteur());
}

int32_t TFiche::ColonneSouris() {
    return ColonneSousX(SourisX());
}

void TFiche::PlacerCurseurAuCentre() {
    const QPoint ici = FDXDraw->mapFromGlobal(QCursor::pos());
    QCursor::setPos(FDXDraw->mapToGlobal(QPoint(static_cast<int>(338 * FDXDraw->Facteur()), ici.y())));
}

void TFiche::RafraichirIconesSon() {
    QString nom = SonCoupe ? QStringLiteral("SON_COUPE") : QStringLiteral("SON_ACTIF");
    if (FSurvolSon) nom += QStringLiteral("_SURVOL");
    FIconeSon->setPixmap(QPixmap::fromImage(ImageRessourceEcran(nom, devicePixelRatioF())));
}

void TFiche::BasculerSon() {
    SonCoupe = SonCoupe ? Faux : Vrai;
    // Couper le son le coupe aussi pour ce qui joue déjà (une descente en boucle).
    if (SonCoupe)
        for (const TSonPlateau& s : SonsPlateau)
            if (TWaveCollectionItem* item = FSons.Items.Chercher(QString::fromUtf8(s.Nom))) item->Stop();
    RafraichirIconesSon();
    if (OnSonBascule) OnSonBascule();
    ::JouerSon(QStringLiteral("TOUCHE"));
}

bool TFiche::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == FIconeSon) {
        switch (evenement->type()) {
        case QEvent::Enter:
            FSurvolSon = true;
            RafraichirIconesSon();
            break;
        case QEvent::Leave:
            FSurvolSon = false;
            RafraichirIconesSon();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
                BasculerSon();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void TFiche::OuvrirMenuParchemin() {
    try {
        if (!OnMenu) {
            close(); // sans menu du jeu, la demande de menu referme le plateau
            return;
        }
        FMenuOuvert = true;
        OnMenu();
    } catch (const std::exception& e) {
        SignalerErreur(e);
    }
    FMenuOuvert = false;
    // Les touches enfoncées pendant le menu (Entrée qui valide un nom, par exemple) sont oubliées :
    // elles ne comptent plus tant qu'elles ne sont pas relâchées puis appuyées à nouveau.
    TEtatTouches::Instance().Oublier();
}

void TFiche::showEvent(QShowEvent*) {
    // Revenir d'une réduction montre aussi la fenêtre : le pointeur ne doit pas sauter au centre.
    if (FAffichee) return;
    FAffichee = true;
    activateWindow();
    setFocus();
    FDXTimer.Minuterie().Resume(); // hors du repos d'un match précédent
    FDXTimer.DefinirEnabled(true);
    PlacerCurseurAuCentre();
}

void TFiche::closeEvent(QCloseEvent* e) {
    // Pas de fermeture au milieu d'une recherche : elle tourne sur la pile de ce fil.
    if (Match.Reflexion == 2) {
        e->ignore();
        return;
    }
    FHorloge.DefinirEnabled(false);
    FHorlogeSimulation.DefinirEnabled(false);
    FDXTimer.DefinirEnabled(false);
    FHorlogeTouches.stop();
    for (const TSonPlateau& s : SonsPlateau)
        if (TWaveCollectionItem* item = FSons.Items.Chercher(QString::fromUtf8(s.Nom))) item->Stop();
    // Le pointeur revient à la fermeture, même quand c'est le menu du jeu qui la demande.
    FMenuOuvert = false;
    MontrerCurseur(true);
    FAffichee = false;
    e->accept();
}

void TFiche::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (FFondFenetre.isNull()) {
        peintre.fillRect(rect(), Qt::black);
        return;
    }
    // Passée sur un écran d'une autre densité, la fenêtre reprend le fond qui lui va.
    if (FFondFenetre.devicePixelRatio() != DensiteImages(devicePixelRatioF()))
        FFondFenetre = QPixmap::fromImage(ImageRessourceEcran(QStringLiteral("FOND"), devicePixelRatioF()));
    // La mosaïque part du coin de la fenêtre ; le plateau la continue de son côté.
    peintre.drawTiledPixmap(rect(), FFondFenetre);
}

void TFiche::TraiterTouche(QKeyEvent* e) {
    Reveiller();
    if (ToucheSysteme(e->key())) {
        // Le bureau traite lui-même sa touche système ; un Échap envoyé ici ouvrirait notre menu.
        // Tout le programme se réduit : le menu principal, figé sous le plateau, ne reste pas seul.
        ReduireApplication();
        return;
    }
    if (const auto touche = ToucheSouris(e->key());
        touche && ToucheJoueurSouris(*FControleur, Horloge(), *touche, e->isAutoRepeat()))
        return;
    switch (e->key()) {
    case Qt::Key_F1:
        if (OnAide) OnAide();
        break;
    case Qt::Key_Escape:
        FControleur->DemanderMenu();
        break;
    case Qt::Key_Backspace:
        FControleur->AnnulerCoup();
        break;
    case Qt::Key_Control:
        // Ctrl seule n'est que le début de Ctrl+Z : elle ne lance pas la manche suivante.
        break;
    case Qt::Key_Z:
        if (e->modifiers() & Qt::ControlModifier) {
            FControleur->AnnulerCoup();
            break;
        }
        [[fallthrough]];
    default:
        // La touche qui lance la manche suivante y est dépensée : Entrée ou Espace encore enfoncée
        // à la première image ne lâche pas le premier pion.
        if (Match.FinDeManche) TEtatTouches::Instance().Consommer(*e);
        FControleur->ToucheNouvellePartie();
        break;
    }
}

void TFiche::keyPressEvent(QKeyEvent* e) {
    TraiterTouche(e);
}

void TFiche::mousePressEvent(QMouseEvent* e) {
    ClicAilleurs(e->button());
}

void TFiche::ClicAilleurs(Qt::MouseButton bouton) {
    if (bouton == Qt::LeftButton)
        FControleur->ClicGaucheAilleurs();
    else if (bouton == Qt::RightButton)
        FControleur->DemanderMenu();
}
