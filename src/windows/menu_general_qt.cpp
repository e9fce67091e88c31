#include "windows/menu_general_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "game/fiche_qt.h"
#include "game/menu_jeu.h"
#include "game/partie.h"
#include "kit/controles.h"
#include "kit/entrees.h"
#include "kit/fenetres_formees.h"
#include "kit/police.h"
#include "kit/ressources.h"
#include "kit/son.h"
#include "network/noms.h"
#include "opponents/personnage.h"
#include "players/listes.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/exterieur.h"
#include "shell/hasard.h"
#include "shell/sujets_aide.h"
#include "windows/aide_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/visage_qt.h"

namespace {

constexpr int LargeurMenu = 1024;
constexpr int HauteurMenu = 768;
constexpr int CentreColonne = 790;
constexpr int IntervalleCurseur = 150;
constexpr int DelaiMessage = 50;
constexpr int LargeurNom = 220;
constexpr int LongueurNomMaximale = 18;
constexpr int LargeurTexteVisage = 250;
constexpr int HautVisage = 380;
// Propriété des contrôles qui portent un numéro de page.
const char* const ProprietePage = "page";

const QColor CleTableau(0x71, 0xFF, 0x5B);

// Lignes de la table des libellés que le menu touche lui-même.
constexpr int32_t LigneJouerDeuxJoueurs = 29;
constexpr int32_t LigneQuitter = 5;
constexpr int32_t LigneChargement = 3;
constexpr std::array<int32_t, 3> LignesJouer = {29, 31, 36};

// Les listes d'images du menu : périphériques (0..5) et pions et flèches (0..8). Faites une fois
// pour toutes, fines quand l'écran est dense.
const std::vector<QPixmap>& ImageListe() {
    static const std::vector<QPixmap> images = [] {
        std::vector<QPixmap> v;
        for (const char* nom :
             {"SOURIS", "SOURIS_SURVOL", "CLAVIER", "CLAVIER_SURVOL", "MANETTE", "MANETTE_SURVOL"})
            v.push_back(
                QPixmap::fromImage(ImageRessourceEcran(QString::fromLatin1(nom), qApp->devicePixelRatio())));
        return v;
    }();
    return images;
}

const std::vector<QPixmap>& ImagePions() {
    static const std::vector<QPixmap> images = [] {
        std::vector<QPixmap> v;
        for (const char* nom :
             {"PIONJAUNE", "PIONROUGE", "FLECHEGAUCHE", "FLECHEGAUCHE_SURVOL", "FLECHEGAUCHE_ENFONCEE",
              "FLECHEDROITE", "FLECHEDROITE_SURVOL", "FLECHEDROITE_ENFONCEE", "PIONGRIS"})
            v.push_back(
                QPixmap::fromImage(ImageRessourceEcran(QString::fromLatin1(nom), qApp->devicePixelRatio())));
        return v;
    }();
    return images;
}

} // namespace

// Les actions du menu du jeu, réalisées par les fenêtres du programme.
class TActionsMenuJeu : public IFenetresMenuJeu {
public:
    explicit TActionsMenuJeu(TMenuGeneral& menu) : FMenu(menu) {}

    int32_t MontrerParchemin() override {
        if (!FMenu.Parchemin() || ArretDemande()) return CmdReprendre;
        return FMenu.Parchemin()->Montrer();
    }
    int32_t Informations(int32_t mode) override {
        if (!FMenu.Informations() || ArretDemande()) return CmdAnnuler;
        return FMenu.Informations()->Montrer(mode);
    }
    int32_t Ouverture(int32_t mode) override { return FMenu.OnOuverture ? FMenu.OnOuverture(mode) : 0; }
    bool ChargerPartieChoisie() override { return FMenu.OnChargerPartieChoisie && FMenu.OnChargerPartieChoisie(); }
    void SuspendreHorloges() override { FMenu.Fiche()->SuspendreHorloges(); }
    void ReprendreHorloges() override { FMenu.Fiche()->ReprendreHorloges(); }
    void DesactiverHorloges(bool dxTimer) override { FMenu.Fiche()->DesactiverHorloges(dxTimer); }
    void ArreterSon(const char* nom) override { FMenu.Fiche()->ArreterSon(nom); }
    void RetenirCurseur() override { FMenu.Fiche()->RetenirCurseur(); }
    void RestaurerCurseur() override { FMenu.Fiche()->RestaurerCurseur(); }
    void FermerFiche() override { FMenu.Fiche()->close(); }
    void TerminerProgramme() override { FMenu.TerminerProgramme(); }
    void ApresMenu() override {
        FMenu.Fiche()->update();
        FMenu.Fiche()->Rafraichir();
        // Le pointeur du menu avance de quatre pas, comme si quatre tics étaient passés.
        for (int i = 0; i < 4; ++i)
            FMenu.AppliquerCurseur();
    }
    void ViderMemoireJoueur() override { ViderMemoire(); }
    void FermerCanal() override {
        if (FMenu.OnFermerCanal) FMenu.OnFermerCanal();
    }
    void ProposerSauvegardeDifferee() override {
        if (FMenu.OnSauvegardeDiffereeReseau) FMenu.OnSauvegardeDiffereeReseau();
    }
    void EtatReseauApresDeconnexion() override {
        if (FMenu.OnEtatApresDeconnexion) FMenu.OnEtatApresDeconnexion();
    }

private:
    TMenuGeneral& FMenu;
};

TMenuGeneral::TMenuGeneral(QWidget* parent) : QWidget(parent) {
    OuvrirAdresseWeb = [](const QUrl& adresse) { return QDesktopServices::openUrl(adresse); };
    // Zone client fixe, dessin sans scintillement.
    setObjectName(QStringLiteral("TMenuGeneral"));
    // La taille d'abord : les libellés centrés se placent d'après elle.
    setFixedSize(LargeurMenu, HauteurMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    FenetrePrincipale = this;

    // Dossiers, joueurs virtuels, réglages.
    QDir().mkpath(QString::fromStdString(CheminParties()));
    QDir().mkpath(QString::fromStdString(CheminJoueurs()));
    OuvrirFichiersJoueurs();
    std::vector<double> dates;
    for (const TJoueurVirtuel& j : JoueursVirtuels)
        dates.push_back(j.Date);
    Parametres = ParametresFichierIni(CheminIni(), dates, [](const std::string& famille) {
        return QFontDatabase::hasFamily(QString::fromStdString(famille));
    });
    SonCoupe = Parametres.Son == 0 ? Vrai : Faux;

    // Le pointeur animé : 1, 2, 3, 2… Sous X, le serveur le fait défiler lui-même ; sinon la minuterie.
    // Sur un écran dense, les images fines : le pointeur garde sa taille logique.
    const char* fleches[3] = {"FLECHE1", "FLECHE2", "FLECHE3"};
    std::array<QPixmap, 3> images;
    for (size_t i = 0; i < images.size(); ++i)
        images[i] =
            QPixmap::fromImage(ImageRessourceEcran(QString::fromLatin1(fleches[i]), devicePixelRatioF()));
    const bool imagesCompletes = std::none_of(images.begin(), images.end(), [](const QPixmap& p) { return p.isNull(); });
    if (imagesCompletes)
        FPointeur = std::make_unique<TCurseurAnime>(std::vector<QPixmap>{images[0], images[1], images[2], images[1]},
                                                    QPoint(1, 1), IntervalleCurseur);
    for (size_t i = 0; i < FCurseurs.size(); ++i)
        FCurseurs[i] = images[i].isNull() ? QCursor(Qt::ArrowCursor) : QCursor(images[i], 1, 1);
    // La première image est celle que porte Qt : le pointeur animé se reconnaît à elle.
    if (FPointeur) FCurseurs[0] = FPointeur->Premiere();
    setCursor(FCurseurs[0]);
    FHorlogeCurseur.setInterval(IntervalleCurseur);
    QObject::connect(&FHorlogeCurseur, &QTimer::timeout, this, [this] {
        FImageCurseur = (FImageCurseur + 1) % 4;
        AppliquerCurseur();
    });
    if (!PointeurNatif()) FHorlogeCurseur.start();

    // Le fond et le plateau décoratif.
    FFond = ImageRessource(QStringLiteral("FOND")).convertToFormat(QImage::Format_RGB32);
    FFondTuile = QPixmap::fromImage(VersionEcran(FFond, devicePixelRatioF()));
    FTableau = new QLabel(this);
    FTableau->setObjectName(QStringLiteral("Tableau"));
    FTableau->setAttribute(Qt::WA_TransparentForMouseEvents);
    FTableau->setAccessibleName(QStringLiteral("Plateau"));
    DessinerPartieIntro();

    // Libellés, curseur de difficulté, champs, images.
    CreerLibelles(TProprietaireLibelle::MenuGeneral, this);
    CreerControles();

    // Le cadre de la fenêtre.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Alvane"));
    setFixedSize(LargeurMenu, HauteurMenu);
    Placer();

    FMessageDiffere.setInterval(DelaiMessage);
    FMessageDiffere.setSingleShot(true);
    QObject::connect(&FMessageDiffere, &QTimer::timeout, this, [this] {
        const QString message = FMessageEnAttente;
        FMessageEnAttente.clear();
        if (!message.isEmpty()) AfficherMessage(message);
        if (OnApresMessageDiffere) OnApresMessageDiffere();
    });

    // F1 partout, et le retour du programme au premier plan.
    qApp->installEventFilter(this);
    // Tab, flèches, Entrée et Espace parmi les libellés, images et champs de la page.
    new TClavierLibelles(this);

    // Le son d'ouverture attend la première image (ApresPremiereImage) : ouvrir la sortie audio
    // retarderait le menu.
    ChangementInterne = Vrai;
    AfficherPage(EcranEnCours);
    ChangementInterne = Faux;
}

TMenuGeneral::~TMenuGeneral() {
    MesureNomMenu = nullptr;
    qApp->removeEventFilter(this);
    if (FenetrePrincipale == this) FenetrePrincipale = nullptr;
}

void TMenuGeneral::Marquer(QWidget* w, int32_t page) {
    w->setProperty(ProprietePage, page);
    FControlesPages.push_back(w);
}

void TMenuGeneral::MarquerControle(QWidget* w, int32_t page) {
    if (std::find(FControlesPages.begin(), FControlesPages.end(), w) == FControlesPages.end())
        FControlesPages.push_back(w);
    w->setProperty(ProprietePage, page);
}

void TMenuGeneral::DessinerPartieIntro() {
    // Sur un écran dense, le tableau et ses pions fins, posés aux mêmes places logiques.
    const qreal rapport = devicePixelRatioF();
    QImage tableau =
        ImageRessourceEcran(QStringLiteral("TABLEAU"), rapport).convertToFormat(QImage::Format_RGB32);
    if (tableau.isNull()) return;
    const QPixmap jaune = ImageCleCouleur(ImageRessourceEcran(QStringLiteral("JAUNE"), rapport), CleTableau);
    const QPixmap rouge = ImageCleCouleur(ImageRessourceEcran(QStringLiteral("ROUGE"), rapport), CleTableau);
    QPixmap image = ImageCleCoin(tableau);
    {
        QPainter peintre(&image);
        for (const TPionIntro& p : PartieIntro())
            peintre.drawPixmap(XPionIntro(p.Colonne), YPionIntro(p.Ligne),
                               p.Couleur == Jaune ? jaune : rouge);
    }
    FTableau->setPixmap(image);
    const QSize taille = image.deviceIndependentSize().toSize();
    FTableau->setGeometry(30, HauteurMenu - 30 - taille.height(), taille.width(), taille.height());
}

void TMenuGeneral::CreerControles() {
    // Le curseur de difficulté remplit son panneau (page du niveau contre l'ordinateur, PageOrdinateur).
    FPanelDifficulte = new QWidget(this);
    FPanelDifficulte->setGeometry(730, 350, 33, 170);
    Marquer(FPanelDifficulte, PageOrdinateur);
    FDifficulte = new TCurseurDifficulte(FPanelDifficulte);
    FDifficulte->setObjectName(QStringLiteral("Difficulte"));
    FDifficulte->setGeometry(0, 0, 33, 170);
    FDifficulte->Color = Qt::black;
    FDifficulte->DefinirMinValue(1);
    FDifficulte->DefinirMaxValue(3);
    // La difficulté enregistrée se retrouve d'une session à l'autre.
    FDifficulte->DefinirValue(Parametres.Difficulte);
    FDifficulte->OnChange = [] {
        if (!ChangementInterne) JouerSon(QStringLiteral("SELECTION"));
    };
    FDifficulte->OnMouseMove = [](QMouseEvent*) { QuitterLibelleSurvole(); };
    FDifficulte->installEventFilter(this);
    FDifficulte->setAccessibleName(QStringLiteral("Niveau de jeu"));
    FDifficulte->setAccessibleDescription(QStringLiteral("1 : facile, 2 : intermédiaire, 3 : difficile"));

    // Les noms des deux joueurs (PageDeuxJoueurs), chacun dans son ellipse.
    const QFont policeNom = PoliceReglages(TaillePolice(14), true);
    for (int i = 0; i < 2; ++i) {
        auto* ellipse = new TEllipse(this);
        auto* champ = new QLineEdit(this);
        champ->setObjectName(i == 0 ? QStringLiteral("NomJoueur1") : QStringLiteral("NomJoueur2"));
        champ->setAccessibleName(i == 0 ? QStringLiteral("Premier joueur") : QStringLiteral("Second joueur"));
        champ->setFont(policeNom);
        champ->setAlignment(Qt::AlignCenter);
        champ->setFrame(false);
        champ->setMaxLength(LongueurNomMaximale);
        champ->setContextMenuPolicy(Qt::NoContextMenu);
        const int hauteur = champ->sizeHint().height();
        champ->setGeometry(CentreColonne - LargeurNom / 2, i == 0 ? 390 : 490, LargeurNom, hauteur);
        AjusterEllipse(ellipse, champ, 30, 10);
        Marquer(ellipse, PageDeuxJoueurs);
        Marquer(champ, PageDeuxJoueurs);
        champ->installEventFilter(this);
        QObject::connect(champ, &QLineEdit::textChanged, this, [this, champ] { NomChange(champ); });
        (i == 0 ? FNomJoueur1 : FNomJoueur2) = champ;
        (i == 0 ? FEllipse1 : FEllipse2) = ellipse;
    }
    // Un nom tapé ou reçu se coupe à la largeur que le menu peut montrer, mesurée dans sa police.
    MesureNomMenu = [policeNom](const std::string& texte) {
        return static_cast<int32_t>(QFontMetrics(policeNom).horizontalAdvance(QString::fromStdString(texte)));
    };
    // Double clic : tout le texte du champ.
    for (QLineEdit* champ : {FNomJoueur1, FNomJoueur2})
        champ->setProperty("selectionDoubleClic", true);

    const auto image = [this](const char* nom, int16_t style, int32_t page, QRect place,
                              const std::vector<QPixmap>* images, int32_t noImage) {
        auto* im = new TImageMouse(this, style);
        im->setObjectName(QString::fromLatin1(nom));
        im->Images = images;
        im->NoImage = noImage;
        im->setGeometry(place);
        im->Actualiser();
        if (page >= 0) Marquer(im, page);
        return im;
    };
    // Périphériques et couleurs de la page des deux joueurs, à côté de chaque ellipse.
    const int32_t devices[2] = {Parametres.Device1, Parametres.Device2};
    const int32_t couleur1 = Parametres.CouleurJoueur1;
    for (int i = 0; i < 2; ++i) {
        const QRect ellipse = (i == 0 ? FEllipse1 : FEllipse2)->geometry();
        FDevice[static_cast<size_t>(i)] =
            image(i == 0 ? "Device1" : "Device2", 1, PageDeuxJoueurs,
                  QRect(ellipse.left() - 60, ellipse.top() + 3, 36, 36), &ImageListe(), devices[i]);
        FDevice[static_cast<size_t>(i)]->OnClic = [this](TImageMouse& m) { DeviceClique(&m); };
        FDevice[static_cast<size_t>(i)]->setAccessibleName(
            i == 0 ? QStringLiteral("Appareil de jeu du premier joueur")
                   : QStringLiteral("Appareil de jeu du second joueur"));
        const int32_t couleur = i == 0 ? couleur1 : AutreCouleur(couleur1);
        FCouleur[static_cast<size_t>(i)] =
            image(i == 0 ? "Couleur1" : "Couleur2", 3, PageDeuxJoueurs,
                  QRect(ellipse.right() + 1 + 22, ellipse.top() + 10, 22, 22), &ImagePions(), couleur - 1);
        FCouleur[static_cast<size_t>(i)]->OnClic = [this](TImageMouse& m) { CouleurCliquee(&m); };
        FCouleur[static_cast<size_t>(i)]->setAccessibleName(i == 0
                                                                ? QStringLiteral("Couleur du premier joueur")
                                                                : QStringLiteral("Couleur du second joueur"));
    }
    ColorerChamps();

    FCouleurOrdinateur = image("CouleurOrdinateur", 3, PageOrdinateur, QRect(870, 598, 22, 22), &ImagePions(),
                               Parametres.CouleurJoueurOrdinateur - 1);
    FCouleurOrdinateur->OnClic = [this](TImageMouse& m) { CouleurCliquee(&m); };
    FCouleurVirtuel = image("CouleurVirtuel", 3, PageVirtuel, QRect(870, 598, 22, 22), &ImagePions(),
                            Parametres.CouleurJoueurVirtuel - 1);
    FCouleurVirtuel->OnClic = [this](TImageMouse& m) { CouleurCliquee(&m); };
    FPrecedent = image("Precedent", 5, PageVirtuel, QRect(675, 460, 22, 22), &ImagePions(), 2);
    FPrecedent->OnClic = [this](TImageMouse&) { Fleche(-1); };
    FSuivant = image("Suivant", 5, PageVirtuel, QRect(885, 460, 22, 22), &ImagePions(), 5);
    FSuivant->OnClic = [this](TImageMouse&) { Fleche(1); };
    for (TImageMouse* couleur : {FCouleurOrdinateur, FCouleurVirtuel})
        couleur->setAccessibleName(QStringLiteral("Votre couleur"));
    FPrecedent->setAccessibleName(QStringLiteral("Joueur virtuel précédent"));
    FSuivant->setAccessibleName(QStringLiteral("Joueur virtuel suivant"));
    // L'interrupteur du son n'a pas de page : il reste sur toutes.
    FSon = image("Son", 2, -1, QRect(978, 722, 44, 44), nullptr, 0);
    FSon->setToolTip(QStringLiteral("Couper / remettre le son"));
    FSon->OnClic = [this](TImageMouse&) { BasculerSon(); };
    FSon->setAccessibleName(QStringLiteral("Son"));

    // Le joueur virtuel choisi (page du choix de l'adversaire, PageVirtuel) : son nom et son visage.
    const QFont policeVisage = PoliceReglages(27, true);
    FNomVisage =
        CreerEtiquette(this, QStringLiteral("NomVisage"), policeVisage, Qt::yellow, Qt::AlignCenter, true);
    const int hauteurVisage = QFontMetrics(policeVisage).height() + 6;
    FNomVisage->setGeometry(CentreColonne - LargeurTexteVisage / 2, 320, LargeurTexteVisage, hauteurVisage);
    Marquer(FNomVisage, PageVirtuel);
    FVisage = new QLabel(this);
    FVisage->setObjectName(QStringLiteral("Visage"));
    FVisage->setAttribute(Qt::WA_TransparentForMouseEvents);
    FVisage->setAccessibleName(QStringLiteral("Visage du joueur virtuel"));
    FVisage->move(CentreColonne, HautVisage);
    Marquer(FVisage, PageVirtuel);
}

void TMenuGeneral::Placer() {
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect zone = ecran->availableGeometry();
    const QRect cadre = frameGeometry();
    const int hauteurCadre = std::max(cadre.height(), HauteurMenu);
    const int largeurCadre = std::max(cadre.width(), LargeurMenu);
    move(zone.left() + (zone.width() - largeurCadre) / 2,
         HautFenetreCentree(zone.top(), zone.height(), hauteurCadre));
}

void TMenuGeneral::DefinirFenetres(TFiche* fiche, TMenuParchemin* parchemin, TInformations* informations,
                                   TLivret* livret) {
    FFiche = fiche;
    FParchemin = parchemin;
    FInformations = informations;
    FLivret = livret;
    FActions = std::make_unique<TActionsMenuJeu>(*this);
    AppliquerCurseur();
}

void TMenuGeneral::MenuJeu() { ExecuterMenuJeu(FFiche->Controleur(), *FActions); }

void TMenuGeneral::SonBasculeSurPlateau() {
    RafraichirSon();
    SauverFichierIni();
}

// ---- Pages ----

void TMenuGeneral::AfficherPage(int32_t nb) {
    // Le réseau (canal, reprise, contrôles partagés) est l'affaire de ses pages.
    if (OnFermerCanal) OnFermerCanal();
    if (OnPageReseau) OnPageReseau(nb);
    // Le libellé survolé est quitté avant que la page change, pas après : celui de la nouvelle
    // page qui paraît sous la souris reçoit alors son entrée et s'allume aussitôt.
    QuitterLibelleSurvole();
    // Le lecteur d'écran annonce la page par le nom de la fenêtre, nommée avant que le focus ne
    // quitte un libellé de l'ancienne page pour elle.
    setAccessibleName(TitrePage(this, nb));
    // Chaque contrôle porteur d'une page se montre exactement sur la sienne.
    AfficherLibellesPage(this, nb);
    for (QWidget* w : FControlesPages) {
        const int32_t page = w->property(ProprietePage).toInt();
        if (page >= 0) w->setVisible(page == nb);
    }
    FTableau->setVisible(true);

    // Ce que chaque page règle en arrivant.
    switch (nb) {
    case PageModeJeu:
        AfficherRoles(PageModeJeu, {QString::fromLatin1(JoueursVirtuels.empty() ? Roles::SansVirtuel
                                                                                : Roles::AvecVirtuel)});
        break;
    case PageDeuxJoueurs: {
        // Chaque visite repart de noms vides ; vider les champs n'est pas une frappe (ni son ni nettoyage).
        const int32_t interne = ChangementInterne;
        ChangementInterne = Vrai;
        FNomJoueur1->clear();
        FNomJoueur2->clear();
        ChangementInterne = interne;
        for (TLabels* l : ImagesLigne(this, LigneJouerDeuxJoueurs))
            l->setVisible(false);
        FNomJoueur1->setFocus();
        break;
    }
    case PageVirtuel: {
        const int32_t n = static_cast<int32_t>(JoueursVirtuels.size());
        // Un adversaire tiré au hasard à chaque visite : on découvre les autres joueurs.
        if (n > 0) AfficherVisage(Random(n) + 1);
        FPrecedent->setVisible(n >= 2);
        FSuivant->setVisible(n >= 2);
        FVisage->setVisible(n > 0);
        FNomVisage->setVisible(n > 0);
        break;
    }
    case PageOrdinateur: {
        // Le curseur reprend le réglage à chaque visite, sans le son d'un choix.
        const int32_t interne = ChangementInterne;
        ChangementInterne = Vrai;
        FDifficulte->DefinirValue(Parametres.Difficulte);
        ChangementInterne = interne;
        FDifficulte->setFocus();
        break;
    }
    default:
        setFocus();
        break;
    }
    EcranEnCours = nb;
    if (OnPageAffichee) OnPageAffichee(nb);
}

bool TMenuGeneral::LigneVisible(int32_t ligne) {
    for (TLabels* l : ImagesLigne(this, ligne))
        if (l->isVisibleTo(this)) return true;
    return false;
}

void TMenuGeneral::AfficherVisage(int32_t nb) {
    if (JoueursVirtuels.empty()) return;
    nb = std::clamp(nb, 1, static_cast<int32_t>(JoueursVirtuels.size()));
    const TJoueurVirtuel& j = JoueursVirtuels[static_cast<size_t>(nb - 1)];
    FNomVisage->setText(QString::fromStdString(j.NomJoueur));
    JoueurVirtuelCourant = nb;
    QImage visage;
    visage.loadFromData(reinterpret_cast<const uchar*>(j.Visage.data()), static_cast<int>(j.Visage.size()));
    const QPixmap image = VisageMontre(visage, devicePixelRatioF());
    const QSize taille = image.deviceIndependentSize().toSize();
    FVisage->setPixmap(image);
    FVisage->resize(taille);
    FVisage->move(CentreColonne - taille.width() / 2, HautVisage);
    if (FFiche) FFiche->DefinirVisage(visage);
}

void TMenuGeneral::Fleche(int32_t pas) {
    const int32_t n = static_cast<int32_t>(JoueursVirtuels.size());
    if (n == 0) return;
    const int32_t courant = std::clamp(JoueurVirtuelCourant, 1, n);
    AfficherVisage((courant - 1 + pas + n) % n + 1);
}

void TMenuGeneral::OuvrirFichiersJoueurs() {
    JoueursVirtuels = LireJoueursVirtuels(FBackup, [](const std::string& octets) {
        QImage visage;
        return visage.loadFromData(reinterpret_cast<const uchar*>(octets.data()),
                                   static_cast<int>(octets.size()));
    });
    if (JoueurVirtuelCourant > static_cast<int32_t>(JoueursVirtuels.size()))
        JoueurVirtuelCourant = JoueursVirtuels.empty() ? 0 : 1;
}

// ---- Contrôles de la page des deux joueurs ----

void TMenuGeneral::ColorerChamps() {
    const bool premierRouge = FCouleur[0]->NoImage == 1;
    ColorerChampEllipse(FNomJoueur1, FEllipse1, premierRouge ? CouleurJoueurRouge : CouleurJoueurJaune);
    ColorerChampEllipse(FNomJoueur2, FEllipse2, premierRouge ? CouleurJoueurJaune : CouleurJoueurRouge);
}

void TMenuGeneral::NomChange(QLineEdit* champ) {
    // Étape 1 : le nom se nettoie pendant la frappe, le curseur restant où il était.
    if (!ChangementInterne) {
        if (const auto corrige = NomCorrige(champ->text().toStdString()))
            RemplacerTexteChamp(champ, QString::fromStdString(*corrige), true);
        // Étape 2 : chaque frappe s'entend, même celle que le nettoyage a corrigée ou retirée.
        if (SonControles) SonControles(QStringLiteral("TOUCHE"));
    }
    const bool permis =
        JouerDeuxJoueursPermis(FNomJoueur1->text().toStdString(), FNomJoueur2->text().toStdString());
    for (TLabels* l : ImagesLigne(this, LigneJouerDeuxJoueurs))
        l->setVisible(permis && EcranEnCours == PageDeuxJoueurs);
}

void TMenuGeneral::DeviceClique(TImageMouse*) {
    // Le style de l'image a déjà avancé l'appareil et joué "SELECTION".
}

void TMenuGeneral::CouleurCliquee(TImageMouse* image) {
    image->NoImage = 1 - image->NoImage;
    image->Actualiser();
    if (image == FCouleur[0] || image == FCouleur[1]) {
        // Les deux joueurs ont toujours des couleurs différentes ; leurs champs les suivent.
        TImageMouse* autre = image == FCouleur[0] ? FCouleur[1] : FCouleur[0];
        autre->NoImage = 1 - image->NoImage;
        autre->Actualiser();
        ColorerChamps();
    }
}

void TMenuGeneral::BasculerSon() {
    SonCoupe = SonCoupe ? Faux : Vrai;
    RafraichirSon();
    SauverFichierIni();
    // Entendu seulement quand le son vient d'être remis.
    JouerSon(QStringLiteral("TOUCHE"));
}

void TMenuGeneral::RafraichirSon() {
    FSon->Actualiser();
    if (FFiche) FFiche->RafraichirIconesSon();
}

// ---- Libellés et commandes ----

void TMenuGeneral::ActiverLibelle(TLabels& libelle) {
    if (OnAvantLibelle) OnAvantLibelle();
    if (libelle.ActionPage >= 0)
        AfficherPage(libelle.ActionPage);
    else
        Commande(libelle.ActionPage);
}

void TMenuGeneral::Commande(int32_t commande) {
    switch (commande) {
    case CmdQuitter:
        JouerSon(QStringLiteral("FERMER"), true);
        close();
        break;
    case CmdChargement:
        for (TLabels* l : ImagesLigne(this, LigneChargement))
            l->Quitter();
        if (OnChargementPartie) OnChargementPartie();
        Match.MatchVirtuelEnCours = Faux;
        break;
    case CmdFacile:
        FDifficulte->DefinirValue(1);
        break;
    case CmdIntermediaire:
        FDifficulte->DefinirValue(2);
        break;
    case CmdDifficile:
        FDifficulte->DefinirValue(3);
        break;
    case CmdJouer:
        Jouer();
        break;
    case CmdJoueursVirtuels: {
        const int32_t retenu = JoueurVirtuelCourant;
        if (OnGestionJoueurs) OnGestionJoueurs();
        OuvrirFichiersJoueurs();
        if (!JoueursVirtuels.empty())
            AfficherVisage(std::clamp(retenu, 1, static_cast<int32_t>(JoueursVirtuels.size())));
        update();
        break;
    }
    case CmdStatistiques:
        if (OnStatistiques) OnStatistiques();
        break;
    case CmdLienWeb: {
        const QUrl adresse(QString::fromLatin1(AdresseSiteAuteur));
        // Sans navigateur, le clic ne ferait rien : on dit pourquoi et où aller.
        if (OuvrirAdresseWeb && !OuvrirAdresseWeb(adresse))
            AfficherMessage(QStringLiteral("Aucun navigateur n'a pu ouvrir le site %1")
                                .arg(adresse.host() + adresse.path()));
        break;
    }
    default:
        if (OnCommandeReseau) OnCommandeReseau(commande);
        break;
    }
}

void TMenuGeneral::Jouer() {
    if (!FFiche) return;
    switch (EcranEnCours) {
    case PageOrdinateur: {
        TChoixMatch choix;
        choix.Genre = TGenreMatch::ContreOrdinateur;
        choix.Couleur = FCouleurOrdinateur->NoImage + 1;
        choix.Difficulte = FDifficulte->Value();
        LancerMatch(choix);
        break;
    }
    case PageDeuxJoueurs: {
        TChoixMatch choix;
        choix.Genre = TGenreMatch::DeuxJoueurs;
        choix.Couleur = FCouleur[0]->NoImage + 1;
        choix.Devices = {DeviceDeImage(FDevice[0]->NoImage), DeviceDeImage(FDevice[1]->NoImage)};
        choix.Noms = {FNomJoueur1->text().toStdString(), FNomJoueur2->text().toStdString()};
        LancerMatch(choix);
        break;
    }
    case PageVirtuel: {
        for (int32_t ligne : LignesJouer)
            for (TLabels* l : ImagesLigne(this, ligne))
                l->Quitter();
        QuitterLibelleSurvole();
        const int32_t r = FInformations ? FInformations->Montrer(ModeInfoChargement) : ResultatChargementRate;
        if (r == CmdJouer && !ArretDemande()) {
            TChoixMatch choix;
            choix.Genre = TGenreMatch::ContreJoueurVirtuel;
            choix.Couleur = FCouleurVirtuel->NoImage + 1;
            if (const TJoueurVirtuel* j = JoueurVirtuelChoisi()) choix.NomVirtuel = j->NomJoueur;
            LancerMatch(choix);
        }
        // Chargé ou non, la mémoire du joueur ne sert plus.
        ViderMemoire();
        Match.MatchVirtuelEnCours = Faux;
        break;
    }
    default:
        if (OnCommandeReseau) OnCommandeReseau(CmdJouer);
        break;
    }
}

void TMenuGeneral::LancerMatch(const TChoixMatch& choix) {
    if (const std::optional<int32_t> difficulte = PreparerMatchLocal(choix))
        FFiche->Controleur().Difficulte = *difficulte;
    FFiche->Controleur().NouveauJeu(false);
    FFiche->Controleur().Initialiser(false);
    FFiche->DXDraw().Surface().Fill(Qt::black);
    FFiche->Rafraichir();
    MontrerFiche();
}

void TMenuGeneral::MontrerFiche() {
    if (MontrerFicheModale)
        MontrerFicheModale();
    else
        FicheModale();
    // La fenêtre du plateau refermée : le pointeur et les deux interrupteurs du son reviennent.
    AppliquerCurseur();
    RafraichirSon();
}

void TMenuGeneral::FicheModale() {
    if (ArretDemande()) return;
    FFiche->PlacerSurMenu(*this);
    FFiche->setWindowModality(Qt::ApplicationModal);
    QEventLoop boucle;
    struct TFinFiche : QObject {
        QEventLoop* Boucle;
        QWidget* Fiche;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide && !Fiche->isVisible()) Boucle->quit();
            return false;
        }
    } fin;
    fin.Boucle = &boucle;
    fin.Fiche = FFiche;
    FFiche->installEventFilter(&fin);
    FFiche->show();
    FFiche->raise();
    FFiche->activateWindow();
    if (FFiche->isVisible()) boucle.exec();
    FFiche->removeEventFilter(&fin);
    // Le pointeur du menu, laissé tel quel sous le plateau, reprend l'image en cours.
    AppliquerCurseur();
    activateWindow();
}

// ---- Messages ----

void TMenuGeneral::AfficherMessage(const QString& message) {
    if (!FInformations || FInformations->isVisible() || ArretDemande()) return;
    FInformations->DefinirTitre(message);
    FInformations->Montrer(ModeInfoMessage);
    update();
}

void TMenuGeneral::AfficherMessageDiffere(const QString& message) {
    // Une demande vide (seulement pour la suite, l'offre d'enregistrer) n'efface pas un
    // message encore en attente : le départ de l'adversaire arrive parfois deux fois.
    if (!message.isEmpty() || !FMessageDiffere.isActive()) FMessageEnAttente = message;
    FMessageDiffere.start();
}

// ---- Réglages ----

TReglagesAffiches TMenuGeneral::ReglagesAffiches() const {
    TReglagesAffiches r;
    r.Difficulte = FDifficulte->Value();
    r.CouleurJoueurOrdinateur = FCouleurOrdinateur->NoImage + 1;
    r.CouleurJoueurVirtuel = FCouleurVirtuel->NoImage + 1;
    if (const TJoueurVirtuel* j = JoueurVirtuelChoisi()) r.DateJoueurVirtuel = j->Date;
    r.Device1 = FDevice[0]->NoImage;
    r.Device2 = FDevice[1]->NoImage;
    r.CouleurJoueur1 = FCouleur[0]->NoImage + 1;
    r.Son = !SonCoupe;
    r.Police = Parametres.Police;
    r.PoliceFenetre = PoliceParDefaut;
    r.Port = Parametres.Port;
    r.Internet = Parametres.Internet;
    return r;
}

void TMenuGeneral::SauverFichierIni() {
    // Un dossier protégé laisse les réglages non écrits, sans le dire.
    ::SauverFichierIni(CheminIni(), ReglagesAffiches());
}

// ---- Pointeur, aide, touches ----

bool TMenuGeneral::PointeurNatif() const { return FPointeur && FPointeur->Natif(); }

void TMenuGeneral::AppliquerCurseur() {
    static constexpr int32_t Ordre[4] = {0, 1, 2, 1};
    const QCursor& c = FCurseurs[static_cast<size_t>(Ordre[FImageCurseur % 4])];
    // Animé par le serveur, le pointeur se pose une fois pour toutes, fenêtres cachées comprises.
    // Animé ici, seules les fenêtres montrées le prennent : le plateau montré couvre toute la zone
    // du menu, son pointeur n'y paraît pas, et chaque changement serait une requête pour rien.
    const bool natif = PointeurNatif();
    const bool ficheVisible = FFiche && FFiche->isVisible();
    if (!ficheVisible || natif) setCursor(c);
    for (QWidget* w : {static_cast<QWidget*>(FInformations), static_cast<QWidget*>(FParchemin)})
        if (w && (natif || w->isVisible())) w->setCursor(c);
    // Sur le plateau, seulement quand le pointeur y est montré ; la surface de dessin, sans pointeur
    // à elle alors (TFiche::MontrerCurseur), prend celui de la fenêtre.
    if (FFiche && (ficheVisible || natif) && CompteurCurseur >= 0) FFiche->setCursor(c);
}

void TMenuGeneral::Aide() {
    const bool gestion = GestionVisible && GestionVisible();
    const bool ouverture = OuvertureVisible && OuvertureVisible();
    const bool enregistre = OuvertureEnregistre && OuvertureEnregistre();
    AfficherAide(SujetAide(TEcranAide{gestion, ouverture, enregistre, EcranEnCours}));
}

bool TMenuGeneral::TraiterTouche(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: {
        const int32_t page = PageEchap(EcranEnCours);
        if (page == PageQuitter) {
            JouerSon(QStringLiteral("FERMER"));
            close();
        } else if (page != EcranEnCours) {
            JouerSon(QStringLiteral("CLIC"));
            AfficherPage(page);
        }
        return true;
    }
    default:
        if (!ToucheSysteme(e->key())) return false;
        ReduireApplication();
        return true;
    }
}

void TMenuGeneral::keyPressEvent(QKeyEvent* e) {
    if (!TraiterTouche(e)) QWidget::keyPressEvent(e);
}

bool TMenuGeneral::eventFilter(QObject* objet, QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evenement);
        // F1, où que soit le focus dans le programme.
        if (e->key() == Qt::Key_F1) {
            Aide();
            return true;
        }
        if (objet == FNomJoueur1 || objet == FNomJoueur2 || objet == FDifficulte) {
            if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && objet != FDifficulte) {
                focusNextChild();
                return true;
            }
            return TraiterTouche(e);
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (auto* champ = qobject_cast<QLineEdit*>(objet);
            champ && champ->property("selectionDoubleClic").toBool()) {
            champ->selectAll();
            return true;
        }
        break;
    case QEvent::Enter:
        if (objet == FNomJoueur1 || objet == FNomJoueur2) QuitterLibelleSurvole();
        break;
    case QEvent::ApplicationStateChange:
        // Le programme revient : ses fenêtres ouvertes repassent devant, la fenêtre d'informations en
        // dernier.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            for (QWidget* w : FenetresARelever())
                w->raise();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objet, evenement);
}

std::vector<QWidget*> TMenuGeneral::FenetresARelever() const {
    std::vector<QWidget*> fenetres;
    for (QWidget* w : {static_cast<QWidget*>(FFiche), static_cast<QWidget*>(FParchemin), FNavigateur,
                       static_cast<QWidget*>(FInformations)})
        if (w && w->isVisible()) fenetres.push_back(w);
    return fenetres;
}

void TMenuGeneral::mouseMoveEvent(QMouseEvent* e) {
    QuitterLibelleSurvole();
    QWidget::mouseMoveEvent(e);
}

void TMenuGeneral::paintEvent(QPaintEvent* e) {
    QPainter peintre(this);
    // Passé sur un écran d'une autre densité, le menu reprend le fond qui lui va.
    if (!FFondTuile.isNull() && FFondTuile.devicePixelRatio() != DensiteImages(devicePixelRatioF()))
        FFondTuile = QPixmap::fromImage(VersionEcran(FFond, devicePixelRatioF()));
    if (FFondTuile.isNull())
        peintre.fillRect(e->rect(), Qt::black);
    else
        peintre.drawTiledPixmap(rect(), FFondTuile);
    if (FAttentePremiereImage && isVisible()) {
        FAttentePremiereImage = false;
        // Au tour de boucle suivant : l'image peinte est déjà partie vers l'écran.
        QTimer::singleShot(0, this, [this] { ApresPremiereImage(); });
    }
}

void TMenuGeneral::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!FPremiereFois) return;
    FPremiereFois = false;
    AfficherVisage(Parametres.NumeroVirtuel);
    // Les réglages s'écrivent après la première image : le menu n'attend pas le disque.
    FAttentePremiereImage = true;
}

void TMenuGeneral::ApresPremiereImage() {
    JouerSon(QStringLiteral("OUVRIR"));
    if (OnPremiereImage) OnPremiereImage();
    // Les réglages en dernier : quand « Alvane.ini » paraît, tout ce qu'écrit le démarrage
    // (l'aide comprise) est écrit.
    if (!FFini) SauverFichierIni();
}

void TMenuGeneral::TerminerProgramme() {
    JouerSon(QStringLiteral("FERMER"), true);
    SauverFichierIni();
    if (FLivret && !ArretDemande()) FLivret->Montrer();
    FFini = true;
    if (FFiche) FFiche->close();
    // La dernière fenêtre fermée termine la boucle d'événements du programme.
    close();
}

void TMenuGeneral::closeEvent(QCloseEvent* e) {
    if (FFini || ArretDemande()) {
        e->accept();
        return;
    }
    for (TLabels* l : ImagesLigne(this, LigneQuitter))
        l->Quitter();
    if (OnFermerCanal) OnFermerCanal();
    FermerAide();
    SauverFichierIni();
    if (FLivret) FLivret->Montrer();
    FFini = true;
    e->accept();
}
