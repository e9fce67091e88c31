#include "windows/libelles_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "kit/boxlist.h"
#include "kit/police.h"
#include "shell/parametres.h"

std::vector<TLabels*> ListeLabels;
TLibelleSurvole LibelleSurvole;

namespace {

bool LivretMontre() {
    return LivretVisible && LivretVisible();
}

QColor CouleurRgb(uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Ce qui se clique d'une fenêtre : la première image d'un libellé cliquable, ou une image
// cliquable (un pion de couleur, un appareil, une flèche, l'interrupteur du son, la corbeille).
bool LibelleCliquable(const QWidget* w) {
    const auto* l = dynamic_cast<const TLabels*>(w);
    return l && l->GestionClic && l->NoImage == 1;
}

bool ImageCliquable(const QWidget* w) {
    return dynamic_cast<const TImageMouse*>(w) && !w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// Un champ, le curseur de la difficulté, la liste des parties : ce qui prend le focus par Tab.
bool Champ(const QWidget* w) {
    return !dynamic_cast<const TLabels*>(w) && !dynamic_cast<const TImageMouse*>(w) &&
           (w->focusPolicy() & Qt::TabFocus) != 0;
}

// Les images cliquables d'une fenêtre (sans Q_OBJECT, elles ne se trouvent pas par leur type Qt).
std::vector<TImageMouse*> Images(QWidget* fenetre) {
    std::vector<TImageMouse*> images;
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        if (auto* image = dynamic_cast<TImageMouse*>(w)) images.push_back(image);
    return images;
}

// La fenêtre de premier niveau qui porte ce contrôle (un libellé est l'enfant direct de la sienne).
QWidget* FenetreDe(const QWidget* w) {
    return w ? w->window() : nullptr;
}

// ---- Lecteurs d'écran ----

// Un libellé se lit comme un bouton (cliquable) ou un texte ; ses images survolée et enfoncée,
// posées sur la première, ne se lisent pas (la fenêtre les tait).
class TAccessibleLibelle : public QAccessibleWidget {
public:
    explicit TAccessibleLibelle(TLabels* l)
        : QAccessibleWidget(l, l->GestionClic ? QAccessible::Button : QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString nom = widget()->accessibleName();
            return nom.isEmpty() ? Libelle()->Caption.trimmed() : nom;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const TLabels* l = Libelle();
        if (l->GestionClic) {
            s.focusable = true;
            s.focused = l->hasFocus();
            s.hotTracked = l->Etat == 1;
            s.pressed = l->Etat == 2;
        }
        return s;
    }
    QStringList actionNames() const override {
        return Libelle()->GestionClic ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action != pressAction() || !Libelle()->GestionClic) return;
        QPointer<TLabels> l = Libelle();
        QTimer::singleShot(0, l, [l] {
            if (l && l->isVisible()) l->ActiverLibelle();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TLabels* Libelle() const { return static_cast<TLabels*>(widget()); }
};

// Une fenêtre qui porte des libellés : ses enfants, sans les images survolée et enfoncée.
class TAccessibleFenetreLibelles : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(Enfants().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> enfants = Enfants();
        if (index < 0 || index >= static_cast<int>(enfants.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(enfants[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* enfant) const override {
        if (!enfant) return -1;
        const std::vector<QWidget*> enfants = Enfants();
        const auto i = std::find(enfants.begin(), enfants.end(), enfant->object());
        return i == enfants.end() ? -1 : static_cast<int>(i - enfants.begin());
    }

private:
    std::vector<QWidget*> Enfants() const {
        std::vector<QWidget*> enfants;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            if (const auto* l = dynamic_cast<const TLabels*>(w); l && l->NoImage != 1) continue;
            enfants.push_back(w);
        }
        return enfants;
    }
};

QAccessibleInterface* FabriqueAccessible(const QString&, QObject* objet) {
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w) return nullptr;
    if (auto* l = dynamic_cast<TLabels*>(w)) return new TAccessibleLibelle(l);
    if (w->isWindow() && dynamic_cast<IProprietaireLibelles*>(w))
        return new TAccessibleFenetreLibelles(w, qobject_cast<QDialog*>(w) ? QAccessible::Dialog
                                                                           : QAccessible::Window);
    return nullptr;
}

void InstallerAccessibilite(QWidget* fenetre) {
    static const bool installee = [] {
        QAccessible::installFactory(FabriqueAccessible);
        return true;
    }();
    (void)installee;
    // Une petite fenêtre a pu être lue pendant sa construction, avant d'être porteuse de
    // libellés : sa lecture est refaite, cette fois avec ses enfants triés.
    if (!QAccessible::isActive() || !fenetre->isWindow()) return;
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(fenetre);
        i && !dynamic_cast<TAccessibleFenetreLibelles*>(i))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

} // namespace

TInfosProgramme InfosProgramme() {
    TInfosProgramme infos;
    infos.Port = Parametres.Port;
#ifdef ALVANE_VERSION
    const QStringList parties = QStringLiteral(ALVANE_VERSION).split(QLatin1Char('.'));
    bool okMajeure = false, okMineure = false;
    if (parties.size() >= 2) {
        infos.VersionMajeure = parties[0].toInt(&okMajeure);
        infos.VersionMineure = parties[1].toInt(&okMineure);
    }
    infos.VersionLisible = okMajeure && okMineure;
#endif
    QDate date = QDate::currentDate();
    const QFileInfo programme(QCoreApplication::applicationFilePath());
    if (programme.exists() && programme.lastModified().isValid()) date = programme.lastModified().date();
    infos.Mois = date.month();
    infos.Annee = date.year();
    return infos;
}

QFont PoliceLibelle(int32_t taille, TStyleLibelle style) {
    QFont police = PoliceReglages(TaillePolice(taille), true);
    police.setItalic((style & StyleItalique) != 0);
    police.setUnderline((style & StyleSouligne) != 0);
    police.setStrikeOut((style & StyleBarre) != 0);
    police.setStyleStrategy(QFont::PreferAntialias);
    return police;
}

QImage ImageLibelle(const QString& texte, const QFont& police, QColor couleur, int32_t decalage, qreal echelle) {
    const QFontMetrics mesures(police);
    // Une police calligraphique déborde de sa chasse (paraphes, italique) : l'image
    // s'élargit de ce qui dépasse, pour ne rien rogner.
    const QRect encre = mesures.boundingRect(texte);
    const int gauche = std::max(0, -encre.left());
    const int largeur = gauche + std::max(mesures.horizontalAdvance(texte), encre.right() + 1);
    const int hauteur = mesures.height();
    // Sur un écran dense, le texte se dessine à la densité de l'écran (net, pas agrandi) ;
    // la taille logique et la place restent celles de l'image à l'échelle 1.
    echelle = std::max<qreal>(1.0, echelle);
    QImage image(static_cast<int>(std::ceil((largeur + decalage) * echelle)),
                 static_cast<int>(std::ceil((hauteur + decalage) * echelle)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(echelle);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(police);
    const QRgb c = couleur.rgb();
    // L'ombre : la couleur assombrie, d pixels à droite et au-dessus du texte.
    p.setPen(CouleurRgb(CouleurOmbre(c & 0xFFFFFF)));
    p.drawText(QPointF(gauche + decalage, mesures.ascent()), texte);
    p.setPen(couleur);
    p.drawText(QPointF(gauche, decalage + mesures.ascent()), texte);
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------

TLabels::TLabels(QWidget* proprietaire) : QLabel(proprietaire) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

TLabels::~TLabels() {
    if (LibelleSurvole.Image == this) LibelleSurvole = {};
    for (auto& l : ListeLabels)
        if (l == this) l = nullptr;
    if (std::all_of(ListeLabels.begin(), ListeLabels.end(), [](TLabels* l) { return l == nullptr; }))
        ListeLabels.clear();
}

TLabels* TLabels::ImageDuLibelle(int32_t n) const {
    const int32_t i = Numero + (n - NoImage);
    if (n < 1 || n > (GestionClic ? 3 : 1) || i < 0 || i >= static_cast<int32_t>(ListeLabels.size()))
        return nullptr;
    return ListeLabels[static_cast<size_t>(i)];
}

void TLabels::DefinirEtat(int32_t etat) {
    for (int32_t n = 1; n <= (GestionClic ? 3 : 1); ++n)
        if (TLabels* image = ImageDuLibelle(n)) image->Etat = etat;
    if (TLabels* devant = ImageDuLibelle(etat + 1)) devant->raise();
}

void TLabels::Entrer() {
    if (!GestionClic || Etat != 0) return;
    // Jamais deux libellés survolés : l'ancien est quitté d'abord, même si Qt n'a pas dit que la
    // souris en était sortie.
    QuitterLibelleSurvole();
    LibelleSurvole = {ImageDuLibelle(2), true};
    DefinirEtat(1);
    // Le focus laissé par le clavier sur un autre libellé suit la souris : le lecteur d'écran lit
    // ce qui est allumé. Un champ où l'on tape garde le sien.
    TLabels* premiere = ImageDuLibelle(1);
    QWidget* focus = window()->focusWidget();
    if (premiere && focus && focus != premiere &&
        (dynamic_cast<TLabels*>(focus) || dynamic_cast<TImageMouse*>(focus)))
        premiere->setFocus(Qt::MouseFocusReason);
}

void TLabels::Quitter() {
    if (Etat != 1) return;
    if (LibelleSurvole.Image &&
        LibelleSurvole.Image->Numero - LibelleSurvole.Image->NoImage == Numero - NoImage)
        LibelleSurvole.Actif = false;
    DefinirEtat(0);
}

void QuitterLibelleSurvole() {
    if (LibelleSurvole.Actif && LibelleSurvole.Image) LibelleSurvole.Image->Quitter();
    LibelleSurvole.Actif = false;
}

void TLabels::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    if (LivretMontre() || NoImage != 1) return;
    Entrer();
}

void TLabels::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    if (LivretMontre()) return;
    if (NoImage == 2) {
        Quitter();
    } else if (NoImage == 1 && Etat == 1) {
        // L'image survolée vient d'être mise devant sous une souris immobile : Qt ne la
        // saura sous la souris qu'au mouvement suivant. Si ce mouvement sort déjà du
        // libellé, c'est cette image-ci qui est quittée ; le survol ne doit pas rester.
        QTimer::singleShot(0, this, [this] {
            const TLabels* survolee = ImageDuLibelle(2);
            if (Etat == 1 && !underMouse() && !(survolee && survolee->underMouse())) Quitter();
        });
    }
}

void TLabels::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    // Un mouvement sur un libellé n'est pas un mouvement sur le fond de la fenêtre : laissé
    // libre, Qt le passerait à la fenêtre, qui quitterait le survol dans le même mouvement.
    e->accept();
    if (LivretMontre() || NoImage != 1) return;
    // Qt ne dit l'entrée de la souris qu'à un libellé qu'elle atteint : un libellé qui paraît sous
    // une souris immobile (la page change sous elle) peut ne jamais la recevoir. Le mouvement
    // sur son image de repos l'allume donc, qu'un autre libellé ait été survolé ou non.
    if (GestionClic)
        Entrer();
    else
        QuitterLibelleSurvole();
}

void TLabels::mousePressEvent(QMouseEvent* e) {
    // Une pression sur un libellé cliquable est à lui, quelle que soit son image.
    e->setAccepted(GestionClic);
    if (e->button() != Qt::LeftButton || LivretMontre()) return;
    // Comme pour le mouvement, la pression vaut pour le libellé qu'elle touche, quelle que soit
    // l'image que Qt croit sous la souris : un libellé paru sous elle et cliqué sans aucun
    // mouvement est survolé puis enfoncé.
    Entrer();
    if (Etat != 1) return;
    FBoutonEnfonce = true;
    DefinirEtat(2);
    if (ActionPage == CmdFacile || ActionPage == CmdIntermediaire ||
        ActionPage == CmdDifficile)
        ActiverLibelle();
    else if (ActionPage != CmdQuitter)
        if (SonControles) SonControles(QStringLiteral("CLIC"));
}

void TLabels::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void TLabels::mouseReleaseEvent(QMouseEvent* e) {
    e->setAccepted(GestionClic);
    if (e->button() != Qt::LeftButton || !FBoutonEnfonce) return;
    FBoutonEnfonce = false;
    if (Etat == 2) DefinirEtat(0);
    // L'action vient au tour suivant de la boucle, une fois ce relâchement fini : elle change
    // souvent de page ou ferme la fenêtre, donc cache ce libellé ; caché pendant que Qt lui
    // livre encore le relâchement, il laisserait Qt croire la souris sur lui, et le libellé
    // qui prend sa place sous la souris ne recevrait plus les clics.
    if (rect().contains(e->position().toPoint()))
        QTimer::singleShot(0, this, [this] { ActiverLibelle(); });
}

void TLabels::ActiverParClavier() {
    if (!GestionClic) return;
    TLabels* premiere = ImageDuLibelle(1);
    if (!premiere) return;
    // Comme la pression de la souris : les niveaux agissent aussitôt et sans « CLIC », « Quitter »
    // joue son propre son.
    if (ActionPage == CmdFacile || ActionPage == CmdIntermediaire || ActionPage == CmdDifficile) {
        premiere->ActiverLibelle();
        return;
    }
    if (ActionPage != CmdQuitter && SonControles) SonControles(QStringLiteral("CLIC"));
    // L'action au tour de boucle suivant, comme au relâchement de la souris ; un libellé caché
    // entre-temps (deux appuis rapides, la fenêtre fermée par le premier) n'agit plus.
    QPointer<TLabels> l = premiere;
    QTimer::singleShot(0, premiere, [l] {
        if (l && l->isVisible()) l->ActiverLibelle();
    });
}

void TLabels::ActiverLibelle() {
    if (!GestionClic) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* proprietaire = dynamic_cast<IProprietaireLibelles*>(w)) {
            proprietaire->ActiverLibelle(*this);
            return;
        }
}

// ---------------------------------------------------------------------------------------

TLabels* CreerLibelle(const TListeLabel& ligne, QWidget* proprietaire, const TInfosProgramme& infos) {
    const QString texte = QString::fromStdString(TexteLibelle(ligne, infos));
    const int32_t d = DecalageOmbre(ligne.Taille);
    const QFont police = PoliceLibelle(ligne.Taille, ligne.Style);
    const int32_t numeroLigne = static_cast<int32_t>(&ligne - ListeLibelles.data()) + 1;
    const qreal echelle = proprietaire->devicePixelRatioF();
    TLabels* premiere = nullptr;
    for (int32_t i = 1; i <= NombreImages(ligne); ++i) {
        const QImage image =
            ImageLibelle(texte, police, CouleurRgb(ligne.Couleur[static_cast<size_t>(i - 1)]), d, echelle);
        auto* l = new TLabels(proprietaire);
        l->Page = ligne.Page;
        l->Ligne = numeroLigne >= 1 && numeroLigne <= NombreLibelles ? numeroLigne : 0;
        l->setPixmap(QPixmap::fromImage(image));
        const QSize taille = image.deviceIndependentSize().toSize();
        l->resize(taille);
        l->move(GaucheLibelle(ligne.Hz, proprietaire->width(), taille.width()), ligne.Vt);
        l->Caption = texte;
        l->GestionClic = ligne.Clic;
        l->ActionPage = ligne.ActionPage;
        l->Role = QString::fromUtf8(ligne.Role);
        l->NoImage = i;
        l->Numero = static_cast<int32_t>(ListeLabels.size());
        ListeLabels.push_back(l);
        l->setVisible(true);
        if (!premiere) premiere = l;
        premiere->raise();
    }
    return premiere;
}

void CreerLibelles(TProprietaireLibelle proprietaire, QWidget* fenetre) {
    InstallerAccessibilite(fenetre);
    const TInfosProgramme infos = InfosProgramme();
    const TPlageLibelles plage = PlageLibelles(proprietaire);
    for (int32_t n = plage.Premier; n <= plage.Dernier; ++n)
        CreerLibelle(ListeLibelles[static_cast<size_t>(n - 1)], fenetre, infos);
}

void AfficherRoles(int32_t page, const QStringList& roles) {
    for (TLabels* l : ListeLabels)
        if (l && l->Page == page && !l->Role.isEmpty()) l->setVisible(roles.contains(l->Role));
}

void AfficherLibellesPage(QWidget* fenetre, int32_t page) {
    for (TLabels* l : ListeLabels)
        if (l && l->parentWidget() == fenetre) l->setVisible(l->Page == page);
}

std::vector<TLabels*> ImagesLigne(QWidget* fenetre, int32_t numeroLigne) {
    std::vector<TLabels*> images;
    for (TLabels* l : ListeLabels)
        if (l && l->Ligne == numeroLigne && l->parentWidget() == fenetre) images.push_back(l);
    return images;
}

QString TitrePage(QWidget* fenetre, int32_t page) {
    std::vector<const TLabels*> titres;
    for (const TLabels* l : ListeLabels)
        if (l && l->parentWidget() == fenetre && l->Page == page && !l->GestionClic && l->Role.isEmpty() &&
            l->Ligne >= 1 && ListeLibelles[static_cast<size_t>(l->Ligne - 1)].Taille >= 20)
            titres.push_back(l);
    std::stable_sort(titres.begin(), titres.end(),
                     [](const TLabels* a, const TLabels* b) { return a->y() < b->y(); });
    QStringList morceaux{QStringLiteral("Alvane")};
    for (const TLabels* l : titres) {
        const QString texte = l->Caption.trimmed();
        if (!morceaux.contains(texte)) morceaux << texte;
    }
    return morceaux.join(QStringLiteral(" - "));
}

// ---------------------------------------------------------------------------------------

TClavierLibelles::TClavierLibelles(QWidget* fenetre, bool flechesVerticales)
    : QObject(fenetre), FFenetre(fenetre), FVerticales(flechesVerticales) {
    // Le filtre de toute l'application voit Tab avant le champ qui a le focus (un champ le
    // garderait pour lui) ; il ne retient que ce qui se passe dans sa fenêtre.
    qApp->installEventFilter(this);
}

TClavierLibelles::~TClavierLibelles() {
    qApp->removeEventFilter(this);
}

std::vector<QWidget*> TClavierLibelles::Elements() const {
    struct TPlace {
        QWidget* Element;
        QRect Rect;
    };
    std::vector<TPlace> places;
    for (QWidget* w : FFenetre->findChildren<QWidget*>()) {
        if (w->isWindow() || FenetreDe(w) != FFenetre || !w->isVisibleTo(FFenetre) || !w->isEnabled())
            continue;
        if (!LibelleCliquable(w) && !ImageCliquable(w) && !Champ(w)) continue;
        places.push_back({w, QRect(w->mapTo(FFenetre, QPoint(0, 0)), w->size())});
    }
    // L'ordre de lecture : par le milieu de chaque élément, de haut en bas ; ceux dont les milieux
    // sont à moins de 20 pixels forment une ligne, lue de gauche à droite.
    std::stable_sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return a.Rect.center().y() < b.Rect.center().y();
    });
    std::vector<QWidget*> elements;
    for (size_t debut = 0; debut < places.size();) {
        size_t fin = debut + 1;
        while (fin < places.size() && places[fin].Rect.center().y() - places[debut].Rect.center().y() < 20)
            ++fin;
        std::stable_sort(places.begin() + static_cast<std::ptrdiff_t>(debut),
                         places.begin() + static_cast<std::ptrdiff_t>(fin),
                         [](const TPlace& a, const TPlace& b) { return a.Rect.left() < b.Rect.left(); });
        for (size_t i = debut; i < fin; ++i)
            elements.push_back(places[i].Element);
        debut = fin;
    }
    return elements;
}

QWidget* TClavierLibelles::Allume() const {
    if (LibelleSurvole.Actif && LibelleSurvole.Image && FenetreDe(LibelleSurvole.Image) == FFenetre)
        return LibelleSurvole.Image->ImageDuLibelle(1);
    for (TImageMouse* image : Images(FFenetre))
        if (image->EstSurvole && image->isVisibleTo(FFenetre) && FenetreDe(image) == FFenetre) return image;
    return nullptr;
}

void TClavierLibelles::EteindreImages(const QWidget* sauf) {
    for (TImageMouse* image : Images(FFenetre))
        if (image != sauf && image->EstSurvole) {
            image->EstSurvole = false;
            image->Actualiser();
            image->update();
        }
}

void TClavierLibelles::Allumer(QWidget* element) {
    FDernier = element;
    EteindreImages(element);
    if (auto* l = dynamic_cast<TLabels*>(element)) {
        l->Entrer();
    } else {
        QuitterLibelleSurvole();
        if (auto* image = dynamic_cast<TImageMouse*>(element)) {
            image->EstSurvole = true;
            image->Actualiser();
            image->update();
        }
    }
    // Le focus de Qt suit : un champ quitté ne prend plus les touches, et le lecteur d'écran lit
    // l'élément allumé.
    element->setFocus(Qt::TabFocusReason);
    if (!element->hasFocus() && !Champ(element)) {
        QAccessibleEvent focus(element, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TClavierLibelles::Avancer(int pas) {
    const std::vector<QWidget*> elements = Elements();
    if (elements.empty()) return;
    // D'où part le clavier : le champ ou le libellé qui a le focus, sinon ce qui est allumé,
    // sinon le dernier élément allumé s'il est encore là.
    QWidget* depart = nullptr;
    QWidget* focus = FFenetre->focusWidget();
    const auto present = [&](QWidget* w) {
        return w && std::find(elements.begin(), elements.end(), w) != elements.end();
    };
    QWidget* allume = Allume();
    if (present(focus) && (Champ(focus) || !allume))
        depart = focus;
    else if (present(allume))
        depart = allume;
    else if (present(FDernier))
        depart = FDernier;
    const auto n = static_cast<int>(elements.size());
    int i = 0;
    if (!depart) {
        i = pas > 0 ? 0 : n - 1;
    } else {
        const int j =
            static_cast<int>(std::find(elements.begin(), elements.end(), depart) - elements.begin());
        i = ((j + pas) % n + n) % n;
    }
    Allumer(elements[static_cast<size_t>(i)]);
}

bool TClavierLibelles::Activer() {
    QWidget* allume = Allume();
    if (!allume) return false;
    FDernier = allume;
    if (auto* l = dynamic_cast<TLabels*>(allume)) {
        l->ActiverParClavier();
        return true;
    }
    if (auto* image = dynamic_cast<TImageMouse*>(allume)) {
        image->Cliquer();
        return true;
    }
    return false;
}

bool TClavierLibelles::Traiter(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    QWidget* focus = FFenetre->focusWidget();
    // Un champ (nom, adresse, code, curseur de la difficulté, liste) garde ses touches, sauf Tab.
    const bool dansChamp = focus && focus != FFenetre && Champ(focus);
    switch (e->key()) {
    case Qt::Key_Tab:
        Avancer(e->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        Avancer(-1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        // La liste des parties ne se sert que des flèches verticales.
        if (dansChamp && !dynamic_cast<TCustomBoxList*>(focus)) return false;
        Avancer(e->key() == Qt::Key_Right ? 1 : -1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (dansChamp || !FVerticales) return false;
        Avancer(e->key() == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Entrée et Espace d'un champ de texte sont à lui (aller au champ suivant, valider, taper).
        if (qobject_cast<QLineEdit*>(focus) || e->isAutoRepeat()) return false;
        return Activer();
    default:
        return false;
    }
}

bool TClavierLibelles::eventFilter(QObject* objet, QEvent* evenement) {
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w || FenetreDe(w) != FFenetre) return false;
    switch (evenement->type()) {
    case QEvent::KeyPress:
        // La même touche remonte du contrôle à sa fenêtre : décidée une fois, sur le focus.
        return Traiter(static_cast<QKeyEvent*>(evenement));
    case QEvent::Show:
        // La fenêtre rouverte repart de zéro : rien d'allumé par le clavier, aucun focus laissé
        // sur un libellé de la fois précédente.
        if (w == FFenetre && !evenement->spontaneous()) {
            FDernier = nullptr;
            QWidget* focus = FFenetre->focusWidget();
            if (focus && !Champ(focus)) FFenetre->setFocus(Qt::OtherFocusReason);
        }
        return false;
    case QEvent::Hide:
        // Un élément caché (la page change) ne garde ni le focus ni sa lumière, et le clavier ne
        // repartira pas de lui : revenu sur sa page, on recommence au premier.
        if (w == FDernier) FDernier = nullptr;
        if (w != FFenetre && FFenetre->focusWidget() == w && !Champ(w))
            FFenetre->setFocus(Qt::OtherFocusReason);
        if (auto* image = dynamic_cast<TImageMouse*>(w); image && image->EstSurvole) {
            image->EstSurvole = false;
            image->Actualiser();
        }
        return false;
    case QEvent::Enter:
        // La souris sur une image l'allume : le libellé allumé au clavier s'éteint.
        if (ImageCliquable(w)) {
            QuitterLibelleSurvole();
            EteindreImages(w);
        }
        return false;
    case QEvent::MouseMove:
        // La souris reprend la main : une image allumée au clavier hors d'elle s'éteint.
        for (TImageMouse* image : Images(FFenetre))
            if (image->EstSurvole && !image->underMouse() && image != w) {
                image->EstSurvole = false;
                image->Actualiser();
                image->update();
            }
        return false;
    default:
        return false;
    }
}
