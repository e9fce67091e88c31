#include "savedgames/ouverture_qt.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>
#include <QTransform>

#include "kit/boxlist.h"
#include "kit/entrees.h"
#include "kit/controles.h"
#include "kit/fenetres_formees.h"
#include "kit/police.h"
#include "kit/ressources.h"
#include "kit/selection_champ.h"
#include "kit/son.h"
#include "windows/aide_qt.h"

namespace {

const QColor CleParchemin(0, 255, 0);
const QColor ClePetitsPions(113, 255, 91);
const QColor CouleurTitre(0, 255, 255);
const QColor CouleurLegende(0, 255, 0);
const QColor CouleurElements(216, 175, 2);
const QColor CouleurSelection(255, 255, 0);
const QColor CouleurCarte(0, 80, 170);
const QColor CouleurAbsent(255, 0, 0);
const QColor CouleurBulle(0, 230, 115); // celle des bulles du programme

constexpr int HautTitre = 40;
const QPoint PlaceApercu(250, 95);
const QRect PlaceListe(80, 95, 160, 136);
const QRect PlaceCorbeille(462, 165, 26, 34);
constexpr int TaillePoliceTitre = 19;
constexpr int TaillePoliceListe = 13;
constexpr int TaillePoliceCarte = 14;
// La carte, sur la zone client du menu principal.
const QPoint PlaceCarte(640, 60);
const QSize TailleCarte(380, 165);
constexpr int HautEllipseCarte = 15;
constexpr int DureeBulle = 4000;

// L'image de la ressource dont la couleur clé laisse voir le fond ; fine sur un écran dense.
QPixmap ImageTransparente(const QString& nom, const QColor& cle, qreal rapportPixels) {
    return ImageCleCouleur(ImageRessourceEcran(nom, rapportPixels), cle);
}

QFont PoliceFenetre(int pixels, bool souligne = false) {
    QFont f = PoliceReglages(pixels, true);
    f.setUnderline(souligne);
    return f;
}

void Colorer(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

QString Texte(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// ---- Carte ----

THint::THint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Carte"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(TailleCarte);
    FCacher.setSingleShot(true);
    FCacher.setInterval(DureeBulle);
    QObject::connect(&FCacher, &QTimer::timeout, this, [this] { Cacher(); });
}

void THint::ActivateHint(const QPoint& pointeur, const QString& nom, const std::vector<std::string>& lignes) {
    FNom = nom;
    FLignes = lignes;
    FCarte = ::ModeCarte(lignes.size());
    if (!FCarte) {
        // La bulle ordinaire : le texte de la description, sans contour.
        hide();
        QStringList texte;
        for (const std::string& l : lignes)
            if (!l.empty()) texte << Texte(l);
        if (!texte.isEmpty()) QToolTip::showText(pointeur, texte.join(QLatin1Char('\n')));
        return;
    }
    QToolTip::hideText();
    QPalette p = palette();
    p.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    setPalette(p);
    setAutoFillBackground(true);
    resize(TailleCarte);
    const QWidget* menu = FenetrePrincipale;
    move(menu ? menu->mapToGlobal(PlaceCarte) : pointeur);
    // Une ellipse sous une bande de 15 pixels : la carte flotte sous le haut de la liste.
    setMask(QRegion(0, HautEllipseCarte, width(), height() - HautEllipseCarte, QRegion::Ellipse));
    show();
    raise();
    update();
    FCacher.start();
}

void THint::Cacher() {
    FCacher.stop();
    hide();
}

QImage THint::Dessin() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter p(&image);
    Peindre(p);
    return image;
}

void THint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    Peindre(p);
}

void THint::Peindre(QPainter& p) {
    if (!FCarte || FLignes.size() < 5) return;
    static const QPixmap jaune =
        ImageTransparente(QStringLiteral("PETITJAUNE"), ClePetitsPions, qApp->devicePixelRatio());
    static const QPixmap rouge =
        ImageTransparente(QStringLiteral("PETITROUGE"), ClePetitsPions, qApp->devicePixelRatio());
    p.drawPixmap(90, 95, jaune);
    p.drawPixmap(90, 125, rouge);
    QFont police = PoliceFenetre(TaillePoliceCarte);
    const int largeur = width();
    // Une ligne centrée dont le haut est à y (décalée de dx).
    const auto centree = [&](const QString& texte, int y, int dx) {
        p.setFont(police);
        const QFontMetrics m(police);
        p.drawText(QPoint((largeur - m.horizontalAdvance(texte)) / 2 + dx, y + m.ascent()), texte);
    };
    p.setPen(CouleurCarte);
    police.setUnderline(true);
    centree(FNom, 25, 0);
    police.setUnderline(false);
    centree(Texte(FLignes[1]), 47, 0);
    const bool absent = LigneAbsent(FLignes[2]);
    if (absent) p.setPen(CouleurAbsent);
    centree(Texte(FLignes[2]), 70, absent ? -3 : 0);
    p.setPen(CouleurCarte);
    p.setFont(police);
    const int ascent = QFontMetrics(police).ascent();
    p.drawText(QPoint(120, 98 + ascent), Texte(FLignes[3]));
    p.drawText(QPoint(120, 128 + ascent), Texte(FLignes[4]));
}

// ---- Navigateur ----

TOuverture::TOuverture(const QImage& parchemin, QWidget* parent)
    : TFenetreImage(parchemin, CleParchemin, parent, QTransform().rotate(-90)) {
    setObjectName(QStringLiteral("TOuverture"));
    CreerControles();
    CreerLibelles(TProprietaireLibelle::Ouverture, this);
    // Tab et les flèches horizontales parmi les commandes ; les verticales restent à la liste.
    new TClavierLibelles(this, false);
    Former();
}

TOuverture::~TOuverture() = default;

void TOuverture::CreerControles() {
    FTitre = CreerEtiquette(this, QStringLiteral("Titre"), PoliceFenetre(TaillePoliceTitre, true), CouleurTitre,
                            Qt::AlignHCenter | Qt::AlignTop, true);
    FTitre->setGeometry(0, HautTitre, width(), QFontMetrics(FTitre->font()).height() + 4);

    // L'aperçu, puis au-dessus la légende et le champ du nom sur le reste de sa largeur.
    // Sur un écran dense, l'aperçu et ses petits pions fins, aux mêmes places logiques.
    const qreal rapport = devicePixelRatioF();
    FImageApercu =
        ImageRessourceEcran(QStringLiteral("APERCU"), rapport).convertToFormat(QImage::Format_RGB32);
    FPetitJaune = ImageTransparente(QStringLiteral("PETITJAUNE"), ClePetitsPions, rapport);
    FPetitRouge = ImageTransparente(QStringLiteral("PETITROUGE"), ClePetitsPions, rapport);
    FApercu = new QLabel(this);
    FApercu->setObjectName(QStringLiteral("Apercu"));
    FApercu->setGeometry(QRect(PlaceApercu, FImageApercu.isNull()
                                                ? QSize(211, 190)
                                                : FImageApercu.deviceIndependentSize().toSize()));
    FApercu->setAttribute(Qt::WA_TransparentForMouseEvents);
    FApercu->setAccessibleName(QStringLiteral("Aperçu du plateau"));

    FLegendeNom = new QLabel(Texte(LegendeNomPartie), this);
    FLegendeNom->setObjectName(QStringLiteral("LegendeNom"));
    FLegendeNom->setFont(PoliceFenetre(TaillePoliceListe));
    Colorer(FLegendeNom, QPalette::WindowText, CouleurLegende);
    FLegendeNom->adjustSize();
    FNom = new TTransEdit(this);
    FNom->setObjectName(QStringLiteral("Nom"));
    FNom->setAccessibleName(QStringLiteral("Nom de la partie"));
    FNom->setFont(PoliceFenetre(TaillePoliceListe));
    FNom->setFrame(false);
    FNom->setMaxLength(static_cast<int>(LongueurNomPartie));
    FNom->setContextMenuPolicy(Qt::NoContextMenu);
    FNom->DefinirTransparent(true);
    Colorer(FNom, QPalette::Text, CouleurSelection);
    const int hauteurNom = FNom->sizeHint().height();
    const int hautNom = PlaceApercu.y() - hauteurNom - 2;
    FLegendeNom->move(PlaceApercu.x(), hautNom + (hauteurNom - FLegendeNom->height()) / 2);
    const int gaucheNom = FLegendeNom->geometry().right() + 6;
    FNom->setGeometry(gaucheNom, hautNom, FApercu->geometry().right() + 1 - gaucheNom, hauteurNom);
    FNom->installEventFilter(this);
    QObject::connect(FNom, &QLineEdit::textChanged, this, [this] { NomChange(); });

    FListe = new TBoxList(this);
    FListe->setObjectName(QStringLiteral("Liste"));
    FListe->setAccessibleName(QStringLiteral("Parties enregistrées"));
    // Atteinte par Tab pour choisir au clavier ; un clic la laisse sans focus (le nom tapé le garde).
    FListe->setFocusPolicy(Qt::TabFocus);
    FListe->setGeometry(PlaceListe);
    // Huit lignes de 17 pixels remplissent la liste : une police calligraphique plus haute
    // que prévu perd un pixel de taille jusqu'à tenir, l'espacement comble le reste.
    QFont policeListe = PoliceFenetre(TaillePoliceListe);
    const auto hauteurLigne = [](const QFont& police) {
        // Mesurée comme la liste mesure ses éléments.
        return QFontMetrics(police)
            .boundingRect(PlaceListe, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          QStringLiteral("8. Sans Nom"))
            .height();
    };
    while (hauteurLigne(policeListe) > HauteurElementListe && policeListe.pixelSize() > 8)
        policeListe.setPixelSize(policeListe.pixelSize() - 1);
    FListe->setFont(policeListe);
    FListe->DefinirSpacing(HauteurElementListe - hauteurLigne(policeListe));
    FListe->DefinirImage(ImageRessource(QStringLiteral("LISTEFOND")));
    Colorer(FListe, QPalette::WindowText, CouleurElements);
    FListe->DefinirSelection(CouleurSelection);
    FListe->DefinirSelTransparent(true);
    FListe->DefinirMargin(6);
    FListe->setMouseTracking(true);
    FListe->installEventFilter(this);
    FListe->OnChange = [this] { ListeChange(); };
    FListe->OnMouseDown = [this](QMouseEvent*, QPoint) {
        // Un clic sur la liste remet sa bulle.
        FBulleActive = BulleListe(FParties.Description(FListe->CurentItem()).size());
    };

    for (const char* nom : {"CORBEILLE", "CORBEILLE_SURVOL"})
        FCorbeilles.push_back(QPixmap::fromImage(ImageRessourceEcran(QString::fromLatin1(nom), rapport)));
    FCorbeille = new TImageMouse(this, 4);
    FCorbeille->setObjectName(QStringLiteral("Corbeille"));
    FCorbeille->setAccessibleName(QStringLiteral("Supprimer la partie"));
    FCorbeille->Images = &FCorbeilles;
    FCorbeille->setGeometry(PlaceCorbeille);
    FCorbeille->Actualiser();
    FCorbeille->OnConfirmer = [this] {
        FCarte->Cacher();
        FListe->Rafraichir();
        return !OnConfirmerSuppression || OnConfirmerSuppression();
    };
    FCorbeille->CheminASupprimer = [this] { return Texte(CheminPartie(Emplacement())); };
    FCorbeille->OnSupprime = [this] { MettreAJour(); };
    FCorbeille->hide();

    FCarte = new THint(this);
    // Un double clic dans le nom le sélectionne en entier : un autre nom se tape par-dessus.
    ActiverSelectionChamp(this);
}

int32_t TOuverture::Montrer(int32_t mode) {
    Tag = mode;
    return exec();
}

void TOuverture::showEvent(QShowEvent* e) {
    // Au retour du programme réduit, la fenêtre reparaît telle qu'elle était : le choix et le
    // nom tapé restent.
    if (e->spontaneous()) {
        TFenetreImage::showEvent(e);
        return;
    }
    // La liste oublie ce qu'elle montrait : le prochain dessin refait l'aperçu.
    FDernierMontre = 0;
    FBulleActive = true;
    const int32_t retenu =
        EmplacementChoisi >= 1 && EmplacementChoisi <= NbEmplacements ? EmplacementChoisi : 1;
    TFenetreImage::showEvent(e);
    MettreAJour();
    FListe->DefinirCurentItem(retenu);
    QuitterLibelleSurvole();
    if (Tag == ModeOuvertureSauver) {
        FNom->setFocus();
        FNom->selectAll();
    } else {
        // La liste a le focus : le lecteur d'écran lit la partie choisie.
        FListe->setFocus();
    }
}

void TOuverture::LireParties() {
    FParties.Lire([](int32_t n) { return LireFichierPartie(n); });
}

void TOuverture::MettreAJour() {
    LireParties();
    const bool sauver = Tag == ModeOuvertureSauver;
    FTitre->setText(Texte(sauver ? TitreOuvertureSauver : TitreOuvertureCharger));
    setAccessibleName(FTitre->text());
    FLegendeNom->setVisible(sauver);
    FNom->setVisible(sauver);
    MontrerCommandes(ResultatOuvertureCharger, !sauver);
    MontrerCommandes(ResultatOuvertureSauver, sauver);
    // La liste change peut-être sous la sélection : l'aperçu et les commandes sont refaits.
    FDernierMontre = 0;
    QStringList elements;
    for (const std::string& e : FParties.Elements())
        elements << Texte(e);
    FListe->DefinirItems(elements);
}

void TOuverture::MontrerCommandes(int32_t action, bool visible) {
    for (TLabels* l : ImagesLigne(this, LigneCommande(PageOuverture, action)))
        l->setVisible(visible);
}

bool TOuverture::CommandeVisible(int32_t action) {
    for (TLabels* l : ImagesLigne(this, LigneCommande(PageOuverture, action)))
        if (l->isVisibleTo(this)) return true;
    return false;
}

int32_t TOuverture::Emplacement() const {
    return FListe ? FListe->CurentItem() : 0;
}

std::string TOuverture::NomTape() const {
    return NomPartieFinal(FNom->text().toStdString());
}

void TOuverture::ListeChange() {
    // Rien à refaire tant que l'élément montré ne change pas.
    const int32_t n = FListe->CurentItem();
    if (n == FDernierMontre) return;
    FDernierMontre = n;
    FChoix = FParties.Fichier(n);
    // La carte ne s'affiche que si la description a de quoi la remplir.
    FBulleActive = BulleListe(FParties.Description(n).size());
    if (!FBulleActive) FCarte->Cacher();
    // Le nom de la partie choisie remplace le nom tapé ; un emplacement vide le laisse.
    const QString element = Texte(FParties.Element(n));
    const bool partie = n >= 1 && element != Texte(NomPartieVide);
    FCorbeille->setVisible(partie);
    if (partie) {
        FCorbeille->EstSurvole = false;
        FCorbeille->Actualiser();
        FChangementNom = true;
        FNom->setText(element);
        FChangementNom = false;
        FNom->selectAll();
    }
    // L'aperçu du plateau de l'emplacement.
    DessinerApercu(FParties.Apercu(n));
    // Ce que dit la carte, pour le lecteur d'écran : la date, le mode et les points.
    QStringList carte;
    for (const std::string& ligne : FParties.Description(n))
        if (!ligne.empty()) carte << Texte(ligne);
    FListe->setAccessibleDescription(carte.join(QStringLiteral(", ")));
    // Le nom lu de la liste dit l'élément choisi : il vient de changer.
    QAccessibleEvent lu(FListe, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&lu);
    // Les commandes offertes selon le mode de la fenêtre et l'emplacement choisi.
    if (Tag == ModeOuvertureCharger)
        MontrerCommandes(ResultatOuvertureCharger, PartieChargeable(FChoix));
    else
        MontrerCommandes(ResultatOuvertureSauver, SauvegardePermise(FNom->text().toStdString()));
}

void TOuverture::DessinerApercu(const TTableau& plateau) {
    // Une image neuve à chaque fois : l'étiquette ne garde pas l'ancienne pour la même.
    QImage image = FImageApercu.copy();
    if (!image.isNull()) {
        QPainter p(&image);
        for (int32_t c = 1; c <= NbColonnes; ++c)
            for (int32_t l = 1; l <= NbLignes; ++l) {
                const int32_t couleur = plateau[static_cast<size_t>(c)][static_cast<size_t>(l)];
                if (couleur == Jaune || couleur == Rouge)
                    p.drawPixmap(XPetitPion(c), YPetitPion(l), couleur == Jaune ? FPetitJaune : FPetitRouge);
            }
    }
    FApercu->setPixmap(QPixmap::fromImage(image));
    FApercu->update();
}

void TOuverture::NomChange() {
    if (FChangementNom) return;
    const QString texte = FNom->text();
    // Le nom se nettoie pendant la frappe, le curseur restant où il était.
    if (const auto corrige = NomPartiePendantFrappe(texte.toStdString())) RemplacerTexteChamp(FNom, Texte(*corrige));
    if (Tag == ModeOuvertureSauver)
        MontrerCommandes(ResultatOuvertureSauver, SauvegardePermise(FNom->text().toStdString()));
}

void TOuverture::Choisir(int32_t numero) {
    if (numero < 1 || numero > NbEmplacements) return;
    FListe->DefinirCurentItem(numero);
    FBulleActive = BulleListe(FParties.Description(numero).size());
    FListe->Rafraichir();
}

void TOuverture::MontrerBulle(QPoint pointListe) {
    const int32_t n = FListe->CurentItem();
    // Seulement sur l'élément choisi, et seulement quand sa bulle est permise.
    if (!FBulleActive || !isVisible() || n < 1 || n > NbEmplacements ||
        ElementSousPointeur(pointListe.y()) != n) {
        FCarte->Cacher();
        return;
    }
    FCarte->ActivateHint(FListe->mapToGlobal(pointListe), Texte(FParties.Element(n)),
                         FParties.Description(n));
}

void TOuverture::ActiverLibelle(TLabels& libelle) {
    done(libelle.ActionPage);
}

void TOuverture::Aide() {
    AfficherAide(Tag == ModeOuvertureSauver ? AideSauver : AideCharger);
}

bool TOuverture::ToucheNom(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (CommandeVisible(ResultatOuvertureSauver)) done(ResultatOuvertureSauver);
        return true;
    case Qt::Key_Escape:
        done(ResultatOuvertureAnnuler);
        return true;
    case Qt::Key_Up:
        FListe->MoveUp();
        return true;
    case Qt::Key_Down:
        FListe->MoveDown();
        return true;
    default:
        if (!e->text().isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
            JouerSon(Texte(SonTouche));
        return false;
    }
}

void TOuverture::keyPressEvent(QKeyEvent* e) {
    if (ToucheSysteme(e->key())) {
        // Comme Échap, puis tout le programme se réduit.
        done(ResultatOuvertureAnnuler);
        ToucheCommune(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        done(ResultatOuvertureAnnuler);
        return;
    case Qt::Key_F1:
        Aide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Tag == ModeOuvertureCharger && CommandeVisible(ResultatOuvertureCharger))
            done(ResultatOuvertureCharger);
        else if (Tag == ModeOuvertureSauver && CommandeVisible(ResultatOuvertureSauver))
            done(ResultatOuvertureSauver);
        return;
    case Qt::Key_Up:
        FListe->MoveUp();
        return;
    case Qt::Key_Down:
        FListe->MoveDown();
        return;
    default:
        break;
    }
}

bool TOuverture::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == FNom && evenement->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evenement);
        if (e->key() == Qt::Key_F1 || ToucheSysteme(e->key())) {
            keyPressEvent(e);
            return true;
        }
        return ToucheNom(e);
    }
    if (objet == FListe) {
        switch (evenement->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton &&
                CommandeVisible(ResultatOuvertureCharger))
                done(ResultatOuvertureCharger);
            return true;
        case QEvent::MouseMove:
            QuitterLibelleSurvole();
            // La carte ne reste que sur l'élément choisi.
            if (FCarte->isVisible() &&
                ElementSousPointeur(static_cast<QMouseEvent*>(evenement)->position().toPoint().y()) !=
                    FListe->CurentItem())
                FCarte->Cacher();
            break;
        case QEvent::ToolTip:
            MontrerBulle(static_cast<QHelpEvent*>(evenement)->pos());
            return true;
        case QEvent::Leave:
            FCarte->Cacher();
            break;
        default:
            break;
        }
    }
    return TFenetreImage::eventFilter(objet, evenement);
}

void TOuverture::closeEvent(QCloseEvent* e) {
    e->ignore();
    done(ResultatOuvertureAnnuler);
}

void TOuverture::reject() {
    done(ResultatOuvertureAnnuler);
}

void TOuverture::done(int resultat) {
    FCarte->Cacher();
    // Le pointeur n'est plus retenu dans une fenêtre.
    releaseMouse();
    QuitterLibelleSurvole();
    TFenetreImage::done(resultat);
}
