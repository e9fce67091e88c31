/*
 * Runs the menu's network pages, where a player creates or joins a game on the local network or
 * through an Internet relay. TPagesReseau creates its yellow texts, pawn images and two input
 * fields once on the menu window. On each page change or state change it shows them again as
 * EtatPageAffiche decides from the page and the connection state. TGestionReseau holds the
 * connection logic; it calls back into these pages to show roles, messages and names, and into
 * TFicheReseauEcran to open, feed and close the modal board. One timer, FPatience, used through
 * FAdPatience, blinks the waiting labels and also opens the board outside the channel's event when
 * its tag is TagOuverture.
 */
#include "windows/pages_reseau_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QToolTip>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "game/chat_qt.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/boite_message.h"
#include "kit/controles.h"
#include "kit/police.h"
#include "kit/ressources.h"
#include "kit/selection_champ.h"
#include "kit/son.h"
#include "network/adresse_relais.h"
#include "network/canal_tcp_qt.h"
#include "network/identite.h"
#include "network/identite_qt.h"
#include "savedgames/fichier_partie.h"
#include "shell/parametres.h"
#include "windows/libelles_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/regles_menu.h"
#include "windows/saisie_reseau.h"

namespace {

// Layout in menu-window pixels: CentreColonne is the horizontal centre of the column these
// controls share, and the Haut values are top edges. For example, a yellow text starts at x = 790
// - 250/2 = 665.
constexpr int CentreColonne = 790;
constexpr int LargeurTexte = 250;
constexpr int HautIP = 395;
constexpr int HautNomClient = 460;
constexpr int HautNomServeur = 420;
constexpr int HautInfoReprise = 198;
constexpr int HautCouleurHoteLocal = 598;
constexpr int HautCouleurHoteInternet = 628;
// LargeurAdresseServeur is the relay field's width in pixels, while LongueurAdresseServeur is its
// maximum number of characters.
constexpr int LargeurAdresseServeur = 280;
constexpr int LongueurAdresseServeur = 250;
constexpr int CentreAdresseServeurCreation = 510;
constexpr int CentreAdresseServeurRejoint = 375;

// Lignes de la table des libellés que les pages touchent elles-mêmes.
constexpr int32_t LigneContacter = 20;
constexpr int32_t LigneRejoindre = 26;
constexpr int32_t LigneRejoindreGrise = 82;
constexpr int32_t LignePionsLocal = 66;
constexpr int32_t LignePionsInternet = 86;

// The background of both input fields and of the ellipses drawn around them.
const QColor CouleurFondChamp(0xA6, 0xCA, 0xF0);
const QColor CouleurInfoReprise(0xFF, 0x60, 0x60);
const QString BulleAdresseServeur = QStringLiteral(
    "Adresse du script PHP qui relie les joueurs sur Internet.\r\n"
    "Entrée pour valider ; laisser vide pour revenir à l'adresse d'origine.");

// Built once, on the first call, from the yellow and red pawn resources at the screen's pixel
// ratio. Index 0 is yellow and 1 is red, which are the NoImage values the pawn widgets use. Both
// pawns keep a pointer to this vector, and the function-local static keeps it alive for them.
const std::vector<QPixmap>& ImagesPions() {
    static const std::vector<QPixmap> images = [] {
        std::vector<QPixmap> v;
        for (const char* nom : {"PIONJAUNE", "PIONROUGE"})
            v.push_back(
                QPixmap::fromImage(ImageRessourceEcran(QString::fromLatin1(nom), qApp->devicePixelRatio())));
        return v;
    }();
    return images;
}

// Les textes jaunes de la colonne : l'adresse ou le code, les noms des deux joueurs.
QLabel* TexteJaune(QWidget* parent, const char* nom, int haut) {
    const QFont police = PoliceReglages(27, true);
    auto* l = CreerEtiquette(parent, QString::fromLatin1(nom), police, Qt::yellow, Qt::AlignCenter, false);
    // The height is the font's line height plus 6 pixels. The text stays hidden until a state
    // shows it.
    l->setGeometry(CentreColonne - LargeurTexte / 2, haut, LargeurTexte, QFontMetrics(police).height() + 6);
    l->hide();
    return l;
}

// Converts between Qt string lists and the std::string vectors that TGestionReseau and
// TEtatPageAffiche work with.
std::vector<std::string> VersChaines(const QStringList& l) {
    std::vector<std::string> v;
    for (const QString& s : l)
        v.push_back(s.toStdString());
    return v;
}

QStringList VersListe(const std::vector<std::string>& v) {
    QStringList l;
    for (const std::string& s : v)
        l << QString::fromStdString(s);
    return l;
}

// Returns true only when the line has images and its first image would be visible in the window.
// The first image stands for the whole line.
bool PremiereImageVisible(QWidget* fenetre, int32_t ligne) {
    const auto images = ImagesLigne(fenetre, ligne);
    return !images.empty() && images.front()->isVisibleTo(fenetre);
}

// Shows or hides every image of one label line together.
void MontrerLigne(QWidget* fenetre, int32_t ligne, bool visible) {
    for (TLabels* l : ImagesLigne(fenetre, ligne))
        l->setVisible(visible);
}

// Turns the errno left by the C file calls into a French message. Related codes share one text,
// and any other code shows its number, so 5 gives "Erreur d'écriture (code 5).".
QString MessageErreurFichier(int numero) {
    switch (numero) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Accès refusé.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Le dossier n'existe pas.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Il n'y a plus assez de place sur le disque.");
    case EROFS:
        return QStringLiteral("Le disque est protégé en écriture.");
    case EISDIR:
        return QStringLiteral("Ce nom est celui d'un dossier.");
    case ENAMETOOLONG:
        return QStringLiteral("Le nom du fichier est trop long.");
    default:
        return QStringLiteral("Erreur d'écriture (code %1).").arg(numero);
    }
}

// Le pion de l'hôte : son clic va droit à ChangerCouleur, qui joue le son lui-même et
// seulement quand le changement est accepté (celui du pion s'y ajoutait, même refusé).
class TPionHote final : public TImageMouse {
public:
    using TImageMouse::TImageMouse;

protected:
    // Other buttons are ignored, and the click fires only when the button is released inside the
    // pawn, so dragging off it cancels the click. The base class release handler is not called.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        if (rect().contains(e->position().toPoint()) && OnClic) OnClic(*this);
    }
};

} // namespace

// --- Ce que montre chaque état ---

TEtatPageAffiche EtatPageAffiche(int32_t page, int32_t etat) {
    // A state not listed here returns the structure with only its default values.
    TEtatPageAffiche a;
    // The Internet pages differ from the local ones only in some roles and in the relay-address
    // field.
    const bool internet = page == PageCreationInternet || page == PageRejointInternet;
    switch (etat) {
    case EtatHoteRepos:
        // A host at rest on the Internet page gets the info and server roles, while a local host
        // gets its address role instead.
        a.Roles = internet ? VersChaines({Roles::Lancer, Roles::Precedent, Roles::Info, Roles::Serveur})
                           : VersChaines({Roles::Lancer, Roles::Precedent, Roles::Adresse});
        a.IP = !internet;
        a.AdresseServeur = internet;
        break;
    case EtatHoteAttente:
        // While waiting, the Internet host shows the game code where the local host shows its
        // address. Patience makes the Attente role blink.
        a.Roles = VersChaines({Roles::Stopper, internet ? Roles::Code : Roles::Adresse, Roles::Attente});
        a.IP = true;
        a.Patience = true;
        break;
    case EtatHoteSalue:
        a.Roles = VersChaines({Roles::Jouer, Roles::Precedent, Roles::Connecte});
        // Once a guest has greeted the host, the host sees the guest's name and its own pawn, and
        // Jouer can start the match.
        a.CouleurHote = true;
        a.NomClient = true;
        break;
    case EtatInviteRepos:
        a.Roles = internet ? VersChaines({Roles::Precedent, Roles::Liste, Roles::Serveur, Roles::Grise})
                           : VersChaines({Roles::Precedent, Roles::Adresse});
        // A guest at rest types into NoIP: an IP address on the local page, or a code on the
        // Internet page.
        a.NoIP = true;
        a.AdresseServeur = internet;
        break;
    case EtatInviteConnexion:
        a.Roles = VersChaines({Roles::Precedent, Roles::Attente});
        a.Patience = true;
        break;
    case EtatInviteSalue:
        // A greeted guest waits for the host to start, so Patience stays on. It sees the server's
        // name and the colour the host chose for it.
        a.Roles = VersChaines({Roles::Precedent, Roles::Patienter, Roles::Connecte, Roles::Pions});
        a.CouleurClient = true;
        a.NomServeur = true;
        a.Patience = true;
        break;
    default:
        break;
    }
    return a;
}

QString TexteRelaisEnregistre(const QString& chemin) {
    // Lines are separated by CRLF, as in the other message texts.
    return QStringLiteral("Le script du relais est enregistré :\r\n") + chemin +
           QStringLiteral("\r\n\r\nDéposez-le dans un dossier de votre site (PHP 7 ou plus récent, sans base de "
                          "données) où il peut écrire, puis saisissez l'adresse de ce dossier dans « Adresse du "
                          "serveur Internet ».\r\nLes deux joueurs doivent utiliser la même adresse.");
}

QString TexteRelaisRate(const QString& erreur) {
    return QStringLiteral("Le script du relais n'a pas pu être enregistré :\r\n") + erreur;
}

// Writes with C stdio so that a failure leaves an errno, which MessageErreurFichier turns into
// text. Returns false and fills erreur on failure. After a short write the file may be left partly
// written.
bool EcrireFichierExact(const QString& chemin, const QByteArray& octets, QString& erreur) {
    const QByteArray nom = QFile::encodeName(chemin);
    // errno is cleared first so that an older value cannot be reported as this failure.
    errno = 0;
    std::FILE* f = std::fopen(nom.constData(), "wb");
    if (!f) {
        erreur = MessageErreurFichier(errno);
        return false;
    }
    const size_t ecrits = std::fwrite(octets.constData(), 1, static_cast<size_t>(octets.size()), f);
    // errno is captured right after fwrite, before fclose can change it. If fwrite set no errno,
    // the code from fclose is used instead. A short write and a failed close both count as
    // failure.
    const int numero = errno;
    const bool ferme = std::fclose(f) == 0;
    if (ecrits != static_cast<size_t>(octets.size()) || !ferme) {
        erreur = MessageErreurFichier(numero ? numero : errno);
        return false;
    }
    return true;
}

// --- Le plateau d'un match en réseau ---

class TFicheReseauEcran : public IFicheReseau {
public:
    // Links TGestionReseau to the board window and its chat panels. It holds references only;
    // TPagesReseau creates and owns it.
    TFicheReseauEcran(TMenuGeneral& menu, TFiche& fiche, TPanneauxChat& chat)
        : FMenu(menu), FFiche(fiche), FChat(chat) {}

    // FOuverte is true only while OuvrirFiche is inside the modal MontrerFiche call.
    bool FicheOuverte() const override { return FOuverte && FFiche.isVisible(); }

    void OuvrirFiche(bool reprise, const std::string& coups) override {
        // La case gauche est celle de l'hôte : sa couleur est dans Trait avant la nouvelle partie.
        const int32_t couleurGauche = Match.Trait == Rouge ? Rouge : Jaune;
        TControleurPartie& c = FFiche.Controleur();
        c.NouveauJeu(false);
        c.Initialiser(false);
        // On a resume, the moves are replayed after Initialiser so that the board reaches the
        // saved position.
        if (reprise) c.RejouerCoups(coups);
        // The chat is given the local player's role and the host's colour for the left panel.
        FChat.Demarrer(Match.Reseau, couleurGauche);
        FFiche.DXDraw().Surface().Fill(Qt::black);
        FFiche.Rafraichir();
        FOuverte = true;
        // Le plateau tourne de façon modale ; le réseau continue d'arriver pendant ce temps.
        FMenu.MontrerFiche();
        // MontrerFiche returns only when the board closes; the chat is then hidden and the menu
        // takes the focus back if it can.
        FOuverte = false;
        FChat.Cacher();
        if (FMenu.isVisible() && FMenu.isEnabled()) FMenu.activateWindow();
        FMenu.update();
    }

    void FermerFiche() override {
        // Le menu du jeu ouvert par-dessus se ferme d'abord, sans autre choix.
        if (TMenuParchemin* p = FMenu.Parchemin(); p && p->isVisible()) p->done(CmdReprendre);
        // The board's clocks are turned off before the window closes.
        FFiche.DesactiverHorloges(true);
        FFiche.close();
    }

    void JouerCoupDistant(int32_t colonne) override { FFiche.Controleur().JouerCoupDistant(colonne); }
    void AjouterMessageAdversaire(const std::string& texte) override { FChat.AjouterMessageAdversaire(texte); }
    void NouvellePartieReseau() override { FFiche.Controleur().NouvellePartieReseau(); }

private:
    TMenuGeneral& FMenu;
    TFiche& FFiche;
    TPanneauxChat& FChat;
    bool FOuverte = false;
};

// --- Les pages ---

TPagesReseau::TPagesReseau(TMenuGeneral& menu, TFiche& fiche) : QObject(&menu), FMenu(menu), FFiche(fiche) {
    FPatience.setInterval(IntervallePatience);
    // The adapter lets TGestionReseau start, stop, tag and retime the shared timer without
    // touching the QTimer itself.
    FAdPatience = std::make_unique<TQTimerFiche>(FPatience);
    QObject::connect(&FPatience, &QTimer::timeout, this, [this] { PatienceTimer(); });

    FChat = new TPanneauxChat(fiche);
    FFicheReseau = std::make_unique<TFicheReseauEcran>(menu, fiche, *FChat);
    FReseau = std::make_unique<TGestionReseau>(*this, *FFicheReseau, *FAdPatience, FabriqueCanauxQt());
    // Port and relay address start from the saved settings; Commande reads them again before each
    // connection.
    FReseau->Port = Parametres.Port;
    FReseau->AdresseRelais = Parametres.Internet;
    FReseau->NomJoueurLocal = [] { return ::NomJoueurLocal(); };
    // A monotonic clock in milliseconds, so changes to the wall clock do not affect
    // TGestionReseau's timing.
    FReseau->Maintenant = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // These are replaceable hooks; AfficherAdresseIP checks that they are set before calling them.
    ListerAdresses = [] { return ::ListerAdressesLocales(); };
    AdresseRepli = [] { return ::PremiereAdresseLocale(); };

    // Les messages tapés sous le plateau partent à l'adversaire. Les crochets du menu et du
    // plateau vers ces pages sont branchés par leur propriétaire (TProgramme).
    FChat->OnEnvoyer = [this](const std::string& texte) { FReseau->EnvoyerMessage(texte); };

    CreerControles();
}

TPagesReseau::~TPagesReseau() {
    // The timer stops first, so that no tick can reach FReseau after FReseau is reset.
    FPatience.stop();
    FReseau.reset();
    // Le canal libéré part par la file d'appels : il doit partir maintenant, pendant que
    // l'application existe encore (détruit par elle, il posterait sa propre destruction
    // dans une file qu'elle tient verrouillée).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Any deferred deletions posted while releasing the channel are also carried out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QLineEdit& TPagesReseau::AdresseServeur() { return *FAdresseServeur; }

// Before a label acts, any relay address being typed is committed, so the action uses it.
void TPagesReseau::AvantLibelle() {
    if (FAdresseServeur->isVisible()) AdresseServeurExit();
}

void TPagesReseau::ApresMessageDiffere() {
    // Runs after a deferred message has been shown; the save offer appears only if
    // SauvegardeDifferee raised the flag.
    if (FReseau->OffreSauvegarde) FReseau->ProposerSauvegarde();
}

void TPagesReseau::SauvegardeDifferee() {
    FReseau->OffreSauvegarde = true;
    // An empty deferred message places the save offer after whatever the menu is already about to
    // show.
    FMenu.AfficherMessageDiffere(QString());
}

void TPagesReseau::EtatApresDeconnexion() {
    // Returns the page to its resting state for the side this computer played.
    AfficherEtatReseau(FReseau->PageReseau, Match.Reseau == PosteHote ? EtatHoteRepos : EtatInviteRepos);
}

int32_t TPagesReseau::TagPatience() const { return FAdPatience->Tag; }

bool TPagesReseau::FicheOuverte() const { return FFicheReseau->FicheOuverte(); }

// Creates each network control once. All of them start hidden, and the page and state code shows
// them later.
void TPagesReseau::CreerControles() {
    QWidget* m = &FMenu;
    FIP = TexteJaune(m, "IP", HautIP);
    FIP->installEventFilter(this);
    FNomClient = TexteJaune(m, "NomClient", HautNomClient);
    FNomClient->setAttribute(Qt::WA_TransparentForMouseEvents);
    FNomServeur = TexteJaune(m, "NomServeur", HautNomServeur);
    FNomServeur->setAttribute(Qt::WA_TransparentForMouseEvents);

    FCouleurHote = new TPionHote(m, 3);
    FCouleurHote->setObjectName(QStringLiteral("CouleurHote"));
    FCouleurHote->Images = &ImagesPions();
    FCouleurHote->setGeometry(870, HautCouleurHoteLocal, 22, 22);
    FCouleurHote->Actualiser();
    // A click on the host's pawn asks TGestionReseau to swap the colours.
    FCouleurHote->OnClic = [this](TImageMouse&) { FReseau->ChangerCouleur(); };
    FCouleurHote->setAccessibleName(QStringLiteral("Votre couleur"));
    FCouleurClient = new TImageMouse(m, 3);
    FCouleurClient->setObjectName(QStringLiteral("CouleurClient"));
    FCouleurClient->Images = &ImagesPions();
    // The guest's pawn starts red, the opposite of the host's yellow.
    FCouleurClient->NoImage = 1;
    FCouleurClient->resize(22, 22);
    FCouleurClient->Actualiser();
    // Le pion de l'invité se montre seulement : l'hôte choisit les couleurs.
    FCouleurClient->setAttribute(Qt::WA_TransparentForMouseEvents);
    FCouleurClient->setAccessibleName(QStringLiteral("Votre couleur"));

    FEllipseNoIP = new TEllipse(m);
    FNoIP = new QLineEdit(m);
    FNoIP->setObjectName(QStringLiteral("NoIP"));
    FNoIP->setFont(PoliceReglages(TaillePolice(14), true));
    FNoIP->setAlignment(Qt::AlignCenter);
    FNoIP->setFrame(false);
    FNoIP->setContextMenuPolicy(Qt::NoContextMenu);
    FNoIP->setMaxLength(LongueurAdresseIP);
    ColorerChampEllipse(FNoIP, FEllipseNoIP, CouleurFondChamp);
    FNoIP->installEventFilter(this);
    // Each edit goes through NoIPChange, which filters the text and updates the action label.
    QObject::connect(FNoIP, &QLineEdit::textChanged, this, [this] { NoIPChange(); });

    FEllipseAdresse = new TEllipse(m);
    FEllipseAdresse->setObjectName(QStringLiteral("EllipseAdresseServeur"));
    FAdresseServeur = new TChampAdresse(m);
    FAdresseServeur->setObjectName(QStringLiteral("AdresseServeur"));
    FAdresseServeur->setAccessibleName(QStringLiteral("Adresse du serveur Internet"));
    FAdresseServeur->setFont(PoliceReglages(TaillePolice(11), true));
    FAdresseServeur->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FAdresseServeur->setFrame(false);
    FAdresseServeur->setContextMenuPolicy(Qt::NoContextMenu);
    FAdresseServeur->setMaxLength(LongueurAdresseServeur);
    FAdresseServeur->setToolTip(BulleAdresseServeur);
    FAdresseServeur->setText(QString::fromStdString(Parametres.Internet));
    FAdresseServeur->resize(LargeurAdresseServeur, FAdresseServeur->sizeHint().height());
    ColorerChampEllipse(FAdresseServeur, FEllipseAdresse, CouleurFondChamp);
    FAdresseServeur->installEventFilter(this);
    FAdresseServeur->hide();
    FEllipseAdresse->hide();
    // Tab leaves the relay field for the address or code field.
    QWidget::setTabOrder(FAdresseServeur, FNoIP);

    FInfoReprise = new QLabel(m);
    FInfoReprise->setObjectName(QStringLiteral("InfoReprise"));
    FInfoReprise->setFont(PoliceReglages(TaillePolice(15), true));
    QPalette p = FInfoReprise->palette();
    p.setColor(QPalette::WindowText, CouleurInfoReprise);
    FInfoReprise->setPalette(p);
    FInfoReprise->setAttribute(Qt::WA_TransparentForMouseEvents);
    FInfoReprise->hide();

    // Hors des pages du réseau, ils restent cachés ; chaque page du réseau les prend à son tour.
    for (QWidget* w : {static_cast<QWidget*>(FIP), static_cast<QWidget*>(FNomClient),
                       static_cast<QWidget*>(FNomServeur), static_cast<QWidget*>(FCouleurHote),
                       static_cast<QWidget*>(FCouleurClient), static_cast<QWidget*>(FNoIP),
                       static_cast<QWidget*>(FEllipseNoIP)}) {
        // Every control is first marked for the local creation page. ChangementPage then moves
        // each one to whichever page is being entered.
        FMenu.MarquerControle(w, PageCreationLocale);
        w->hide();
    }
    FMenu.MarquerControle(FNoIP, PageRejointLocale);
    FMenu.MarquerControle(FEllipseNoIP, PageRejointLocale);
    FMenu.MarquerControle(FNomServeur, PageRejointLocale);
    FMenu.MarquerControle(FCouleurClient, PageRejointLocale);
    // Comme les autres champs de la fenêtre : un double clic sélectionne tout le texte.
    ActiverSelectionChamp(m);
}

void TPagesReseau::ChangementPage(int32_t page) {
    // Une reprise ne sert qu'en créant une partie : ailleurs elle est abandonnée.
    if (page != ::PageReseau && page != PageCreationLocale && page != PageCreationInternet &&
        FReseau->RepriseEnAttente)
        FReseau->AnnulerReprise();
    // The relay field is hidden on every page change, and its text is committed if it was shown.
    // AfficherEtatReseau shows it again where the state calls for it.
    MontrerAdresseServeur(false, 0);
    if (page == PageCreationLocale || page == PageCreationInternet) {
        for (QWidget* w : {static_cast<QWidget*>(FIP), static_cast<QWidget*>(FNomClient),
                           static_cast<QWidget*>(FCouleurHote)})
            FMenu.MarquerControle(w, page);
        // The host's pawn sits 30 pixels lower on the Internet page (y 628) than on the local one
        // (y 598).
        FCouleurHote->move(870, page == PageCreationLocale ? HautCouleurHoteLocal : HautCouleurHoteInternet);
    } else if (page == PageRejointLocale || page == PageRejointInternet) {
        for (QWidget* w : {static_cast<QWidget*>(FNoIP), static_cast<QWidget*>(FEllipseNoIP),
                           static_cast<QWidget*>(FNomServeur), static_cast<QWidget*>(FCouleurClient)})
            FMenu.MarquerControle(w, page);
        const bool code = page == PageRejointInternet;
        FNoIP->setAccessibleName(code ? QStringLiteral("Code de la partie")
                                      : QStringLiteral("Adresse IP du serveur"));
        // Signals are blocked while clearing, so that NoIPChange does not run and play the key
        // sound.
        FNoIP->blockSignals(true);
        FNoIP->clear();
        FNoIP->blockSignals(false);
        FNoIP->setMaxLength(code ? static_cast<int>(LongueurCodePartie) : LongueurAdresseIP);
        // A code gets a 110-pixel field at y 504, and an address a 220-pixel field at y 410. Both
        // are centred on the column: for a code, 790 - 55 = 735.
        const int largeur = code ? 110 : 220;
        FNoIP->setGeometry(CentreColonne - largeur / 2, code ? 504 : 410, largeur, FNoIP->sizeHint().height());
        AjusterEllipse(FEllipseNoIP, FNoIP, 30, 10);
        // Le code descend un peu dans son ellipse.
        if (code) FNoIP->move(FNoIP->x(), FNoIP->y() + 4);
        PlacerCouleurClient();
    }
}

void TPagesReseau::PlacerCouleurClient() {
    // The page comes from the field's "page" property; ChangementPage has just marked that page.
    const int32_t page = FNoIP->property("page").toInt();
    const auto images = ImagesLigne(&FMenu, page == PageRejointInternet ? LignePionsInternet : LignePionsLocal);
    if (images.empty()) return;
    // Les blancs de fin du libellé ne sont pas dessinés : son image s'arrête au dernier mot,
    // et le pion se pose juste après lui.
    const QRect r = images.front()->geometry();
    // The pawn sits 6 pixels to the right of the label line's first image and 2 pixels below its
    // top.
    FCouleurClient->move(r.right() + 6, r.top() + 2);
}

void TPagesReseau::PageAffichee(int32_t page) {
    switch (page) {
    case ::PageReseau:
        // The network root page has no waiting state, so the timer stops there.
        FAdPatience->DefinirActif(false);
        break;
    case PageRejointLocale:
    case PageRejointInternet:
        AfficherEtatReseau(page, EtatInviteRepos);
        break;
    case PageCreationLocale:
    case PageCreationInternet:
        AfficherEtatReseau(page, EtatHoteRepos);
        break;
    default:
        break;
    }
    // The resume line is recomputed on every page, because its visibility depends on the page.
    AfficherInfoReprise();
}

void TPagesReseau::Commande(int32_t commande) {
    switch (commande) {
    case CmdLancerServeur:
        // The settings are read again just before connecting, so changes made in the settings
        // since startup take effect.
        FReseau->Port = Parametres.Port;
        FReseau->LancerServeur();
        break;
    case CmdStopperServeur:
        FReseau->FermerCanal();
        // The local creation page returns to rest; AfficherEtatReseau ignores this if that page is
        // not on screen.
        AfficherEtatReseau(PageCreationLocale, EtatHoteRepos);
        break;
    case CmdContacterServeur:
        FReseau->Port = Parametres.Port;
        FReseau->ContacterServeur(FNoIP->text().toStdString());
        break;
    case CmdCreerPartieInternet:
        FReseau->AdresseRelais = Parametres.Internet;
        FReseau->CreerPartieInternet();
        break;
    case CmdAnnulerPartieInternet:
        FReseau->FermerCanal();
        AfficherEtatReseau(PageCreationInternet, EtatHoteRepos);
        break;
    case CmdRejoindrePartieInternet:
        FReseau->AdresseRelais = Parametres.Internet;
        FReseau->RejoindrePartieInternet(FNoIP->text().toStdString());
        break;
    case CmdJouer:
        FReseau->DemarrerPartieReseau();
        break;
    case CmdScriptRelais:
        ExporterScriptRelais();
        break;
    default:
        break;
    }
}

// --- L'état d'une page ---

void TPagesReseau::AfficherEtatReseau(int32_t page, int32_t etat) {
    // Only the page on screen is drawn; a call for any other page is dropped, and EtatPageReseau
    // keeps its value.
    if (page != EcranEnCours) return;
    EtatPageReseau = etat;
    // The relay field appears only at rest: centred at y 375 on the Internet join page, and at y
    // 510 on the Internet creation page.
    if (page == PageRejointInternet)
        MontrerAdresseServeur(etat == EtatInviteRepos, CentreAdresseServeurRejoint);
    else
        MontrerAdresseServeur(page == PageCreationInternet && etat == EtatHoteRepos, CentreAdresseServeurCreation);

    const TEtatPageAffiche a = EtatPageAffiche(page, etat);
    AfficherRoles(page, VersListe(a.Roles));
    switch (etat) {
    case EtatHoteRepos:
    case EtatHoteAttente:
        // At rest or while waiting, the host's pawn goes back to yellow and stays hidden until a
        // guest greets.
        FCouleurHote->NoImage = 0;
        FCouleurHote->Actualiser();
        FCouleurHote->hide();
        FNomClient->hide();
        FIP->setVisible(a.IP);
        // Local addresses are listed again each time the local creation page returns to rest.
        if (etat == EtatHoteRepos && page == PageCreationLocale) AfficherAdresseIP();
        // On the Internet page the yellow text shows TexteIP from TGestionReseau in place of a
        // local address.
        if (page == PageCreationInternet) FIP->setText(QString::fromStdString(FReseau->TexteIP));
        break;
    case EtatHoteSalue:
        // During a resume, the pawn keeps the colour that PageReseauModifiee copied from the saved
        // game.
        if (!FReseau->RepriseEnAttente) {
            FCouleurHote->NoImage = 0;
            FCouleurHote->Actualiser();
        }
        FCouleurHote->show();
        FNomClient->show();
        FIP->hide();
        break;
    case EtatInviteRepos:
        FNoIP->blockSignals(true);
        FNoIP->clear();
        FNoIP->blockSignals(false);
        FEllipseNoIP->show();
        FNoIP->show();
        // Focus is given only after the field is visible again, because a hidden field cannot take
        // it.
        DonnerFocusChampInvite();
        FCouleurClient->NoImage = 1;
        FCouleurClient->Actualiser();
        FCouleurClient->hide();
        FNomServeur->hide();
        break;
    case EtatInviteConnexion:
    case EtatInviteSalue:
        FNoIP->hide();
        FEllipseNoIP->hide();
        if (etat == EtatInviteConnexion) {
            // A new connection attempt shows the guest's pawn as red again, until the host's
            // choice arrives.
            FCouleurClient->NoImage = 1;
            FCouleurClient->Actualiser();
        }
        FCouleurClient->setVisible(etat == EtatInviteSalue);
        FNomServeur->setVisible(etat == EtatInviteSalue);
        break;
    default:
        break;
    }
    // Patience : arrêtée, ou repartie de zéro pour l'attente et son clignotement.
    FAdPatience->DefinirActif(false);
    FAdPatience->Tag = 0;
    FAdPatience->DefinirIntervalle(IntervallePatience);
    if (a.Patience) FAdPatience->DefinirActif(true);
}

void TPagesReseau::DonnerFocusChampInvite() {
    // Nothing is focused while the menu is hidden or the board is shown. On the Internet join page
    // the relay field comes first, with its cursor at the start.
    if (!FMenu.isVisible() || FFiche.isVisible()) return;
    if (EcranEnCours == PageRejointInternet && FAdresseServeur->isVisible() && FAdresseServeur->isEnabled()) {
        FAdresseServeur->setFocus();
        FAdresseServeur->setCursorPosition(0);
        FAdresseServeur->deselect();
    } else if (FNoIP->isVisible() && FNoIP->isEnabled()) {
        FNoIP->setFocus();
    }
}

// Called by TGestionReseau after its data changes: it copies the names, the code and the pawn
// colours, and redraws a pawn only if its image changed.
void TPagesReseau::PageReseauModifiee() {
    FNomClient->setText(QString::fromStdString(FReseau->NomClient));
    FNomServeur->setText(QString::fromStdString(FReseau->NomServeur));
    if (EcranEnCours == PageCreationInternet) FIP->setText(QString::fromStdString(FReseau->TexteIP));
    if (FCouleurHote->NoImage != FReseau->ImageHote) {
        FCouleurHote->NoImage = FReseau->ImageHote;
        FCouleurHote->Actualiser();
    }
    if (FCouleurClient->NoImage != FReseau->ImageInvite) {
        FCouleurClient->NoImage = FReseau->ImageInvite;
        FCouleurClient->Actualiser();
    }
    AfficherInfoReprise();
}

void TPagesReseau::MontrerRoles(int32_t page, const std::vector<std::string>& roles) {
    // Roles sent for a page that is not on screen are ignored.
    if (page == EcranEnCours) AfficherRoles(page, VersListe(roles));
}

void TPagesReseau::AfficherMessage(const std::string& texte) {
    FMenu.AfficherMessage(QString::fromStdString(texte));
}

void TPagesReseau::AfficherMessageDiffere(const std::string& texte) {
    FMenu.AfficherMessageDiffere(QString::fromStdString(texte));
}

void TPagesReseau::JouerSon(const std::string& nom) {
    // The sound goes through the optional SonControles hook; if no hook is set, no sound plays.
    if (SonControles) SonControles(QString::fromStdString(nom));
}

void TPagesReseau::DemanderSauvegarde() {
    // Without an information box, nothing is asked. Saving starts only when the player answers
    // CmdOui.
    if (!FMenu.Informations()) return;
    if (FMenu.Informations()->Montrer(ModeInfoEnregistrerPartie) != CmdOui) return;
    if (FMenu.OnOuverture) FMenu.OnOuverture(CmdEnregistrer);
}

void TPagesReseau::DefinirReprise(const TFichierPartie& fichier) {
    FReseau->DefinirReprise(fichier);
    // Showing the root page also shows the resume line that DefinirReprise has just made pending.
    FMenu.AfficherPage(::PageReseau);
}

// --- L'adresse de cet ordinateur ---

void TPagesReseau::AfficherAdresseIP() {
    // The address chosen before is kept across the new listing by matching AdresseEntree, and
    // index 0 is used if it is gone. For example, with B chosen from [A, B], the new list [C, B,
    // A] gives index 1.
    std::string retenue;
    if (FNoAdresse >= 0 && FNoAdresse < static_cast<int32_t>(FAdressesLocales.size()))
        retenue = AdresseEntree(FAdressesLocales[static_cast<size_t>(FNoAdresse)]);
    FAdressesLocales = ListerAdresses ? ListerAdresses() : std::vector<std::string>{};
    FNoAdresse = 0;
    for (size_t n = 0; n < FAdressesLocales.size(); ++n)
        if (!retenue.empty() && AdresseEntree(FAdressesLocales[n]) == retenue) FNoAdresse = static_cast<int32_t>(n);
    if (FAdressesLocales.empty()) {
        FIP->setText(QString::fromStdString(AdresseRepli ? AdresseRepli() : std::string("127.0.0.1")));
        FIP->setToolTip(QString());
        FIP->unsetCursor();
        return;
    }
    FIP->setText(QString::fromStdString(AdresseEntree(FAdressesLocales[static_cast<size_t>(FNoAdresse)])));
    FIP->setToolTip(QString::fromStdString(BulleAdresseIP(FAdressesLocales, static_cast<size_t>(FNoAdresse))));
    // The hand cursor signals that a click moves to the next address, which needs at least two.
    if (FAdressesLocales.size() >= 2)
        FIP->setCursor(Qt::PointingHandCursor);
    else
        FIP->unsetCursor();
}

void TPagesReseau::IPClick() {
    const size_t n = FAdressesLocales.size();
    if (n < 2) return;
    // Moves to the next address and wraps around: with 3 addresses, index 2 goes to 0.
    FNoAdresse = static_cast<int32_t>((static_cast<size_t>(FNoAdresse) + 1) % n);
    FIP->setText(QString::fromStdString(AdresseEntree(FAdressesLocales[static_cast<size_t>(FNoAdresse)])));
    // The open tooltip is closed so that it does not keep showing the previous address.
    QToolTip::hideText();
    FIP->setToolTip(QString::fromStdString(BulleAdresseIP(FAdressesLocales, static_cast<size_t>(FNoAdresse))));
    ::JouerSon(QStringLiteral("TOUCHE"));
}

// --- Le champ de l'adresse du relais ---

void TPagesReseau::MontrerAdresseServeur(bool montrer, int32_t centreY) {
    if (!montrer) {
        // Hiding the field first commits its text, so the typed text is not lost.
        if (FAdresseServeur->isVisible()) AdresseServeurExit();
        FAdresseServeur->hide();
        FEllipseAdresse->hide();
        return;
    }
    const int h = FAdresseServeur->height();
    // The field is centred on the column horizontally and on centreY vertically.
    FAdresseServeur->move(CentreColonne - FAdresseServeur->width() / 2, centreY - h / 2);
    AjusterEllipse(FEllipseAdresse, FAdresseServeur, 70, 12);
    FEllipseAdresse->show();
    FAdresseServeur->show();
    // The ellipse is raised before the field, so the field is drawn above it and both are above
    // the rest of the menu.
    FEllipseAdresse->raise();
    FAdresseServeur->raise();
    FAdresseServeur->setCursorPosition(0);
    FAdresseServeur->deselect();
}

void TPagesReseau::AdresseServeurExit() {
    // The text is normalised first. The field is rewritten only when normalising changed it, and
    // the cursor then goes back to the start.
    const std::string a = NormaliserAdresseRelais(FAdresseServeur->text().toStdString());
    const QString texte = QString::fromStdString(a);
    if (FAdresseServeur->text() != texte) {
        FAdresseServeur->setText(texte);
        FAdresseServeur->setCursorPosition(0);
    }
    // The settings are saved to the ini file only when the address really changed, so leaving the
    // field without editing writes nothing.
    if (a != Parametres.Internet) {
        Parametres.Internet = a;
        FReseau->AdresseRelais = a;
        FMenu.SauverFichierIni();
    }
}

void TPagesReseau::AdresseServeurKeyPress() {
    AdresseServeurExit();
    // After Enter, the committed text stays fully selected, ready to be replaced.
    FAdresseServeur->selectAll();
    ::JouerSon(QStringLiteral("CLIC"));
}

// --- Le champ de l'adresse ou du code ---

void TPagesReseau::NoIPChange() {
    // Filters what was typed and updates the matching action label. Both label lines show only
    // while the guest is at rest, so no action appears during a connection.
    const QString avant = FNoIP->text();
    QString garde;
    if (EcranEnCours == PageRejointInternet) {
        const std::string code = FiltrerCodePartie(avant.toStdString());
        garde = QString::fromStdString(code);
        const bool complet = CodePartieComplet(code);
        // On the Internet page, Rejoindre appears once the code is complete; until then its greyed
        // copy is shown instead.
        MontrerLigne(&FMenu, LigneRejoindre, complet && EtatPageReseau == EtatInviteRepos);
        MontrerLigne(&FMenu, LigneRejoindreGrise, !complet && EtatPageReseau == EtatInviteRepos);
    } else if (EcranEnCours == PageRejointLocale) {
        const std::string adresse = FiltrerAdresseIP(avant.toStdString());
        garde = QString::fromStdString(adresse);
        // On the local page, Contacter appears as soon as an address has been started.
        MontrerLigne(&FMenu, LigneContacter, AdresseIPCommencee(adresse) && EtatPageReseau == EtatInviteRepos);
    } else {
        // On any other page the text is left as it is, and no sound plays.
        return;
    }
    // ChangementInterne marks a change made by the program, which should make no key sound.
    if (!ChangementInterne) ::JouerSon(QStringLiteral("TOUCHE"));
    RemplacerTexteChamp(FNoIP, garde);
}

void TPagesReseau::NoIPKeyPress() {
    // Enter acts like clicking the first visible, clickable Contacter or Rejoindre line of the
    // page on screen. The greyed line is not tried, so Enter does nothing while a code is
    // incomplete.
    for (int32_t ligne : {LigneContacter, LigneRejoindre}) {
        const auto images = ImagesLigne(&FMenu, ligne);
        if (images.empty() || images.front()->Page != EcranEnCours) continue;
        if (!PremiereImageVisible(&FMenu, ligne) || !images.front()->GestionClic) continue;
        ::JouerSon(QStringLiteral("CLIC"));
        images.front()->ActiverLibelle();
        return;
    }
}

// --- La minuterie d'attente ---

void TPagesReseau::MontrerAttente(bool visible) {
    for (TLabels* l : ListeLabels)
        if (l && l->Page == EcranEnCours && l->Role == QLatin1String(Roles::Attente)) l->setVisible(visible);
}

void TPagesReseau::PatienceTimer() {
    // The TagOuverture tick belongs to TGestionReseau alone and does not blink anything.
    if (FAdPatience->Tag == TagOuverture) {
        // Le plateau s'ouvre ici, hors de l'événement du canal ; il tourne de façon modale.
        FReseau->PatienceTimer();
        return;
    }
    // A connecting guest also hands each tick to TGestionReseau, then blinks like the waiting
    // host.
    if (EtatPageReseau == EtatInviteConnexion) FReseau->PatienceTimer();
    if (EtatPageReseau == EtatHoteAttente || EtatPageReseau == EtatInviteConnexion)
        MontrerAttente(FAdPatience->Tag == 1);
    // Tag alternates between 0 and 1, so Attente is hidden on one tick and shown on the next.
    FAdPatience->Tag = FAdPatience->Tag == 0 ? 1 : 0;
}

// --- La ligne de reprise ---

void TPagesReseau::AfficherInfoReprise() {
    // The label is resized to its text and centred on the column at y 198.
    FInfoReprise->setText(QString::fromStdString(FReseau->TexteReprise()));
    FInfoReprise->adjustSize();
    FInfoReprise->move(CentreColonne - FInfoReprise->width() / 2, HautInfoReprise);
    // The line shows only while a resume is pending, and only on the root page or a creation page,
    // where a resume can be used.
    const bool visible = FReseau->RepriseEnAttente && (EcranEnCours == ::PageReseau ||
                                                       EcranEnCours == PageCreationLocale ||
                                                       EcranEnCours == PageCreationInternet);
    FInfoReprise->setVisible(visible);
    if (visible) FInfoReprise->raise();
}

// --- L'export du script du relais ---

void TPagesReseau::ExporterScriptRelais() {
    // A missing RELAIS resource ends the export with an error box. ChoisirFichierScript, when set,
    // takes the place of the dialog. An empty path means cancel, and nothing is written.
    const QString ressource = QStringLiteral("RELAIS");
    if (!RessourceExiste(ressource)) {
        BoiteMessage(TexteRelaisAbsent, TTypeMessage::Erreur, BoutonOK);
        FMenu.update();
        return;
    }
    QString chemin;
    if (ChoisirFichierScript) {
        chemin = ChoisirFichierScript();
    } else {
        QFileDialog dialogue(&FMenu, TitreExportRelais);
        dialogue.setAcceptMode(QFileDialog::AcceptSave);
        dialogue.setFileMode(QFileDialog::AnyFile);
        dialogue.setNameFilter(QStringLiteral("Script PHP (*.php)"));
        dialogue.setDefaultSuffix(QStringLiteral("php"));
        // Dans les documents de l'utilisateur (son dossier personnel quand il n'en a pas).
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Starts in the user's documents folder if it exists, otherwise in the home folder, with
        // index.php as the suggested name.
        dialogue.setDirectory(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
        dialogue.selectFile(QStringLiteral("index.php"));
        // Overwriting an existing file asks the player to confirm first.
        dialogue.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty())
            chemin = dialogue.selectedFiles().front();
    }
    if (!chemin.isEmpty()) {
        QString erreur;
        // The resource bytes are written unchanged; the message gives the absolute path with
        // native separators.
        if (EcrireFichierExact(chemin, RessourceBrute(ressource), erreur))
            BoiteMessage(TexteRelaisEnregistre(QDir::toNativeSeparators(QFileInfo(chemin).absoluteFilePath())),
                         TTypeMessage::Information, BoutonOK);
        else
            BoiteMessage(TexteRelaisRate(erreur), TTypeMessage::Erreur, BoutonOK);
    }
    // Repaints the menu after the dialogs and message boxes close.
    FMenu.update();
}

// --- Les événements des champs et de l'adresse ---

bool TPagesReseau::eventFilter(QObject* objet, QEvent* evenement) {
    // A left press on the IP text cycles the address and is consumed. Other events on it reach the
    // base filter.
    if (objet == FIP && evenement->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
        IPClick();
        return true;
    }
    if (objet == FAdresseServeur) {
        if (evenement->type() == QEvent::FocusIn) {
            // Entré par Tab, le champ sélectionnerait tout : une adresse longue se perdrait à
            // la première frappe. Il reçoit une entrée ordinaire à la place.
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            // Focus that arrives by Tab or a shortcut is sent again as an ordinary focus-in, and
            // the original event is swallowed.
            if (raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
                raison == Qt::ShortcutFocusReason) {
                QFocusEvent ordinaire(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(objet, &ordinaire);
                return true;
            }
        } else if (evenement->type() == QEvent::FocusOut) {
            // Losing focus commits the address; the event itself still goes on.
            AdresseServeurExit();
        } else if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                AdresseServeurKeyPress();
                return true;
            }
            if (touche == Qt::Key_Escape) {
                // Échap revient à la page précédente, comme ailleurs dans le menu.
                QCoreApplication::sendEvent(&FMenu, evenement);
                return true;
            }
        } else if (evenement->type() == QEvent::Enter) {
            // When the mouse enters the field, QuitterLibelleSurvole is called.
            QuitterLibelleSurvole();
        }
    }
    if (objet == FNoIP) {
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                NoIPKeyPress();
                return true;
            }
            if (touche == Qt::Key_Escape) {
                // As with the relay field, Escape goes to the menu, so it leaves the page.
                QCoreApplication::sendEvent(&FMenu, evenement);
                return true;
            }
        } else if (evenement->type() == QEvent::Enter) {
            QuitterLibelleSurvole();
        }
    }
    // Any event not handled above goes through the normal processing.
    return QObject::eventFilter(objet, evenement);
}
