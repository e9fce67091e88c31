#include "windows/libelles_qt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cmath>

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
