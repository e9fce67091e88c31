/*
 * Reads a compiled CHM help file through chmlib and shows it in one Qt window with a contents
 * tree, a filterable keyword index and a text browser. AfficherAide finds the file's path, opens
 * it as a TFichierChm and builds a TFenetreAide. The window parses the .hhc and .hhk sitemaps with
 * LirePlan to fill its tree and list. The browser's loadResource pulls every page, image and style
 * sheet from the same file, which the window and the browser share through a shared_ptr. Only one
 * window exists, kept in a function-static QPointer that FermerAide empties by deleting the
 * window.
 */
#include "windows/aide_qt.h"

#include <chm_lib.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <vector>

#include "shell/dossiers.h"
#include "shell/sujets_aide.h"

namespace {

// Every address built by AdresseAide carries this scheme. loadResource reads only these addresses,
// and OuvrirLien uses the scheme to tell pages inside the file from external links.
const QString SchemaAide = QStringLiteral("chm");
const QString TitreAide = QStringLiteral("Aide d'Alvane");
// The Home button opens this page, and AfficherSujet falls back to it when the file lacks the
// requested subject.
const QString PageAccueil = QStringLiteral("index.htm");
// Noms que le projet d'aide donne à son sommaire et à son index.
const QString FichierSommaire = QStringLiteral("/Alvane.hhc");
const QString FichierIndex = QStringLiteral("/Alvane.hhk");
// Item data role holding each entry's Local path, read back by OuvrirEntree and PageChangee.
constexpr int RoleLocal = Qt::UserRole;

// The QPointer turns null by itself once the window is deleted, so AfficherAide knows when it must
// build a new one.
QPointer<TFenetreAide>& Fenetre() {
    static QPointer<TFenetreAide> fenetre;
    return fenetre;
}

// Callback for chm_enumerate: contexte is the QStringList passed by Objets, and returning CONTINUE
// lets every matching object be listed.
int EnumererObjet(chmFile*, chmUnitInfo* info, void* contexte) {
    static_cast<QStringList*>(contexte)->append(QString::fromUtf8(info->path));
    return CHM_ENUMERATOR_CONTINUE;
}

// Une entrée du sommaire ou de l'index, avec sa profondeur dans les listes imbriquées.
struct TEntreeAide {
    QString Nom;
    QString Local;
    // Zero for the outermost list; RemplirSommaire uses it to pick each tree item's parent.
    int Niveau = 0;
};

// "&amp;" is replaced last so an escaped entity is decoded once: "&amp;lt;" gives "&lt;", not "<".
QString DecoderEntites(QString texte) {
    texte.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    texte.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    texte.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    texte.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    texte.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return texte;
}

// Lit un plan de site HTML (sommaire .hhc ou index .hhk) : des <object type="text/sitemap">
// portant les paramètres Name et Local, dans des <ul> imbriquées.
std::vector<TEntreeAide> LirePlan(const QString& texte) {
    // Capture 1 is the slash of a closing tag, 2 the tag name, 3 the raw attributes;
    // case-insensitive so <UL> or <OBJECT> match too.
    static const QRegularExpression balise(QStringLiteral(R"(<(/?)(ul|object|param)\b([^>]*)>)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only double-quoted attribute values are picked up.
    static const QRegularExpression attribut(QStringLiteral(R"re((\w+)\s*=\s*"([^"]*)")re"));
    std::vector<TEntreeAide> entrees;
    int niveau = 0;
    std::optional<TEntreeAide> enCours;
    for (auto i = balise.globalMatch(texte); i.hasNext();) {
        const auto trouve = i.next();
        const bool fin = !trouve.captured(1).isEmpty();
        const QString nom = trouve.captured(2).toLower();
        QString nomParam, valeur, type;
        for (auto a = attribut.globalMatch(trouve.captured(3)); a.hasNext();) {
            const auto attr = a.next();
            const QString cle = attr.captured(1).toLower();
            // Name and type values are lowered for comparison; only the value keeps its case.
            if (cle == QLatin1String("name")) nomParam = attr.captured(2).toLower();
            if (cle == QLatin1String("value")) valeur = DecoderEntites(attr.captured(2));
            if (cle == QLatin1String("type")) type = attr.captured(2).toLower();
        }
        if (nom == QLatin1String("ul")) {
            // A stray </ul> cannot push the depth below zero.
            niveau = fin ? std::max(0, niveau - 1) : niveau + 1;
        } else if (nom == QLatin1String("object")) {
            if (!fin && type == QLatin1String("text/sitemap")) {
                // The top list already sits inside one <ul>, so an object inside <ul><ul> gets
                // Niveau 1.
                enCours = TEntreeAide{{}, {}, std::max(0, niveau - 1)};
            } else if (fin && enCours) {
                // Entries without a Name are dropped; an empty Local is kept, for a chapter
                // without its own page.
                if (!enCours->Nom.isEmpty()) entrees.push_back(*enCours);
                enCours.reset();
            }
        } else if (enCours) {
            // The first Name and Local of an object win; repeated params do not overwrite them.
            if (nomParam == QLatin1String("name") && enCours->Nom.isEmpty()) enCours->Nom = valeur;
            if (nomParam == QLatin1String("local") && enCours->Local.isEmpty()) enCours->Local = valeur;
        }
    }
    return entrees;
}

// "regles.htm#points" → "/regles.htm" : la page d'une entrée, pour la comparer à la page montrée.
QString PageDe(const QString& local) {
    // Drops the fragment and adds the leading slash. Lowering the case makes the comparison in
    // PageChangee ignore case, e.g. "Regles.htm#a" and "/regles.htm" match.
    QString page = local.section(QLatin1Char('#'), 0, 0);
    if (!page.startsWith(QLatin1Char('/'))) page.prepend(QLatin1Char('/'));
    return page.toLower();
}

} // namespace

// ---------------------------------------------------------------------------------------
// TFichierChm

TFichierChm::TFichierChm(const QString& chemin) : FChemin(chemin) {
    // FChm stays null when opening fails, which Ouvert reports; encodeName converts the path to
    // the filesystem's local encoding.
    FChm = chm_open(QFile::encodeName(chemin).constData());
}

TFichierChm::~TFichierChm() {
    if (FChm) chm_close(FChm);
}

bool TFichierChm::Existe(const QString& objet) const {
    if (!FChm) return false;
    chmUnitInfo info;
    // Object paths are passed to chmlib as UTF-8, with the leading slash AdresseAide adds.
    return chm_resolve_object(FChm, objet.toUtf8().constData(), &info) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> TFichierChm::Lire(const QString& objet) const {
    if (!FChm) return std::nullopt;
    chmUnitInfo info;
    if (chm_resolve_object(FChm, objet.toUtf8().constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Une longueur annoncée démesurée vient d'un fichier abîmé : on ne la croit pas.
    constexpr LONGUINT64 TailleMaximale = 64u * 1024 * 1024;
    // The 64 MiB ceiling also keeps the qsizetype cast below within range.
    if (info.length > TailleMaximale) return std::nullopt;
    // Left uninitialized because a read that does not fill every byte is rejected just after.
    QByteArray contenu(static_cast<qsizetype>(info.length), Qt::Uninitialized);
    const LONGINT64 lus = chm_retrieve_object(FChm, &info, reinterpret_cast<unsigned char*>(contenu.data()),
                                              0, static_cast<LONGINT64>(info.length));
    // A failed or short read gives nothing rather than a truncated page.
    if (lus < 0 || static_cast<LONGUINT64>(lus) != info.length) return std::nullopt;
    return contenu;
}

QStringList TFichierChm::Objets() const {
    QStringList objets;
    // NORMAL and FILES restrict the listing to ordinary content files, leaving out the file's
    // internal objects and directories.
    if (FChm) chm_enumerate(FChm, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, EnumererObjet, &objets);
    return objets;
}

// ---------------------------------------------------------------------------------------
// TNavigateurAide

QUrl AdresseAide(const QString& sujet) {
    // QUrl keeps any fragment. "ordinateur.htm" becomes path "/ordinateur.htm", and
    // "regles.htm#points" becomes "chm:/regles.htm#points".
    QUrl adresse(sujet);
    adresse.setScheme(SchemaAide);
    if (!adresse.path().startsWith(QLatin1Char('/'))) adresse.setPath(QLatin1Char('/') + adresse.path());
    return adresse;
}

TNavigateurAide::TNavigateurAide(QWidget* parent) : QTextBrowser(parent) {}

QVariant TNavigateurAide::loadResource(int type, const QUrl& adresse) {
    // An empty QVariant means the resource is not loaded; relative links in a page arrive here
    // already resolved against its chm: address.
    if (adresse.scheme() != SchemaAide || !FFichier) return {};
    const std::optional<QByteArray> contenu = FFichier->Lire(adresse.path());
    if (!contenu) return {};
    switch (type) {
    case QTextDocument::HtmlResource: {
        // Uses the charset declared by a BOM or meta tag; when Qt has no decoder for it, the bytes
        // are read as UTF-8.
        QStringDecoder decodeur = QStringDecoder::decoderForHtml(*contenu);
        return decodeur.isValid() ? QString(decodeur(*contenu)) : QString::fromUtf8(*contenu);
    }
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(*contenu);
    case QTextDocument::ImageResource:
        return QImage::fromData(*contenu);
    default:
        return *contenu;
    }
}

// ---------------------------------------------------------------------------------------
// TFenetreAide

TFenetreAide::TFenetreAide(std::shared_ptr<TFichierChm> fichier, QWidget* parent)
    : QWidget(parent, Qt::Window), FFichier(std::move(fichier)) {
    setWindowTitle(TitreAide);
    // Closing only hides the window: it and its open file live on in Fenetre() until FermerAide
    // deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* barre = new QToolBar(this);
    barre->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barre->setIconSize(QSize(18, 18));
    QAction* precedent =
        barre->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Précédent"));
    QAction* suivant =
        barre->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Suivant"));
    QAction* accueil =
        barre->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Accueil"));
    precedent->setShortcut(QKeySequence::Back);
    suivant->setShortcut(QKeySequence::Forward);
    // Stay disabled until the browser's backwardAvailable and forwardAvailable signals enable
    // them.
    precedent->setEnabled(false);
    suivant->setEnabled(false);

    // These widgets get no parent here; the tab widget, layout and splitter take ownership.
    FSommaire = new QTreeWidget;
    FSommaire->setHeaderHidden(true);
    FSommaire->setColumnCount(1);
    FSommaire->setRootIsDecorated(true);

    auto* pageIndex = new QWidget;
    FRecherche = new QLineEdit;
    FRecherche->setPlaceholderText(QStringLiteral("Mot-clé à rechercher"));
    FRecherche->setClearButtonEnabled(true);
    FIndex = new QListWidget;
    auto* dispositionIndex = new QVBoxLayout(pageIndex);
    dispositionIndex->setContentsMargins(4, 4, 4, 4);
    dispositionIndex->addWidget(FRecherche);
    dispositionIndex->addWidget(FIndex);

    FOnglets = new QTabWidget;
    FOnglets->addTab(FSommaire, QStringLiteral("Sommaire"));
    FOnglets->addTab(pageIndex, QStringLiteral("Index"));

    FNavigateur = new TNavigateurAide;
    FNavigateur->DefinirFichier(FFichier);
    // The browser does not follow links itself; anchorClicked sends them to OuvrirLien, which
    // filters schemes.
    FNavigateur->setOpenLinks(false);
    FNavigateur->setFrameShape(QFrame::NoFrame);

    auto* separation = new QSplitter(Qt::Horizontal);
    separation->addWidget(FOnglets);
    separation->addWidget(FNavigateur);
    separation->setStretchFactor(0, 0);
    separation->setStretchFactor(1, 1);
    separation->setSizes({250, 670});

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(barre);
    disposition->addWidget(separation, 1);

    connect(precedent, &QAction::triggered, FNavigateur, &QTextBrowser::backward);
    connect(suivant, &QAction::triggered, FNavigateur, &QTextBrowser::forward);
    connect(accueil, &QAction::triggered, this, [this] { AfficherSujet(PageAccueil); });
    connect(FNavigateur, &QTextBrowser::backwardAvailable, precedent, &QAction::setEnabled);
    connect(FNavigateur, &QTextBrowser::forwardAvailable, suivant, &QAction::setEnabled);
    connect(FNavigateur, &QTextBrowser::anchorClicked, this, [this](const QUrl& a) { OuvrirLien(a); });
    // sourceChanged fires for every navigation (history, links, tree, index), so the title and
    // tree selection always follow the page.
    connect(FNavigateur, &QTextBrowser::sourceChanged, this, [this](const QUrl& a) { PageChangee(a); });
    // Both click and activation (Enter, double-click) open the entry.
    connect(FSommaire, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OuvrirEntree(item->data(0, RoleLocal).toString()); });
    connect(FSommaire, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OuvrirEntree(item->data(0, RoleLocal).toString()); });
    connect(FIndex, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OuvrirEntree(item->data(RoleLocal).toString()); });
    connect(FIndex, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OuvrirEntree(item->data(RoleLocal).toString()); });
    connect(FRecherche, &QLineEdit::textChanged, this, [this](const QString& t) { FiltrerIndex(t); });
    // Enter opens the index item FiltrerIndex made current, but only while it is visible.
    connect(FRecherche, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = FIndex->currentItem(); item && !item->isHidden())
            OuvrirEntree(item->data(RoleLocal).toString());
    });

    // Run after FFichier is stored, since both read the sitemaps from it.
    RemplirSommaire();
    RemplirIndex();

    resize(940, 680);
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        // Centres the window on the primary screen's available area.
        move(zone.center() - rect().center());
    }
}

void TFenetreAide::RemplirSommaire() {
    const std::optional<QByteArray> plan = FFichier->Lire(FichierSommaire);
    // Without a contents file the tree stays empty.
    if (!plan) return;
    std::vector<QTreeWidgetItem*> parents;
    for (const TEntreeAide& entree : LirePlan(QString::fromUtf8(*plan))) {
        // parents is the chain of open ancestors, cut to the entry's depth. Levels 0,1,1,0 give a
        // root, two children of it, then a second root. A jump from 0 to 2 attaches to the deepest
        // item present.
        parents.resize(std::min<size_t>(parents.size(), static_cast<size_t>(entree.Niveau)));
        auto* item = parents.empty() ? new QTreeWidgetItem(FSommaire) : new QTreeWidgetItem(parents.back());
        item->setText(0, entree.Nom);
        item->setData(0, RoleLocal, entree.Local);
        item->setToolTip(0, entree.Nom);
        parents.push_back(item);
    }
    // Les chapitres prennent l'icône d'un dossier, les pages celle d'un document.
    for (QTreeWidgetItemIterator i(FSommaire); *i; ++i)
        (*i)->setIcon(0,
                      style()->standardIcon((*i)->childCount() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    // The whole contents tree starts expanded.
    FSommaire->expandAll();
}

void TFenetreAide::RemplirIndex() {
    const std::optional<QByteArray> plan = FFichier->Lire(FichierIndex);
    if (!plan) return;
    for (const TEntreeAide& entree : LirePlan(QString::fromUtf8(*plan))) {
        auto* item = new QListWidgetItem(entree.Nom, FIndex);
        item->setData(RoleLocal, entree.Local);
    }
}

void TFenetreAide::FiltrerIndex(const QString& texte) {
    const QString cherche = texte.trimmed();
    QListWidgetItem* premier = nullptr;
    for (int i = 0; i < FIndex->count(); ++i) {
        QListWidgetItem* item = FIndex->item(i);
        // An empty search shows every keyword; matching ignores case and finds the text anywhere
        // in the keyword.
        const bool garde = cherche.isEmpty() || item->text().contains(cherche, Qt::CaseInsensitive);
        item->setHidden(!garde);
        // The first visible match becomes current only while filtering; clearing the search leaves
        // the current item as it is.
        if (garde && !premier && !cherche.isEmpty()) premier = item;
    }
    if (premier) FIndex->setCurrentItem(premier);
}

void TFenetreAide::OuvrirEntree(const QString& local) {
    // A chapter without a page of its own opens nothing.
    if (local.isEmpty()) return;
    FNavigateur->setSource(AdresseAide(local));
}

void TFenetreAide::OuvrirLien(const QUrl& lien) {
    // Relative links resolve against the page shown: "plan.htm" from "chm:/regles.htm" gives
    // "chm:/plan.htm".
    const QUrl adresse = lien.isRelative() ? FNavigateur->source().resolved(lien) : lien;
    if (adresse.scheme() == SchemaAide) {
        FNavigateur->setSource(adresse);
        return;
    }
    // Une adresse du web s'ouvre dans le navigateur du système ; aucune autre n'est suivie.
    static const QStringList externes = {QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("mailto")};
    // Other schemes, such as file:, are dropped without any message.
    if (externes.contains(adresse.scheme())) QDesktopServices::openUrl(adresse);
}

void TFenetreAide::PageChangee(const QUrl& adresse) {
    // documentTitle comes from the page's <title>; without one the window keeps the plain title.
    const QString titre = FNavigateur->documentTitle();
    setWindowTitle(titre.isEmpty() ? TitreAide : TitreAide + QStringLiteral(" - ") + titre);
    // Le sommaire suit la page montrée, quel que soit le chemin pris pour y arriver ; un
    // chapitre mène à sa première page, la page elle-même est préférée au chapitre.
    const QString page = PageDe(adresse.path());
    QTreeWidgetItem* trouve = nullptr;
    for (QTreeWidgetItemIterator i(FSommaire); *i; ++i)
        if (PageDe((*i)->data(0, RoleLocal).toString()) == page) trouve = *i;
    // The tree emits no signals while its selection follows the page.
    const QSignalBlocker bloque(FSommaire);
    // When no entry matches, the previous selection stays.
    if (trouve) FSommaire->setCurrentItem(trouve);
}

void TFenetreAide::AfficherSujet(const QString& sujet) {
    const QUrl adresse = AdresseAide(sujet);
    // Only the path is checked, so a fragment survives; an unknown subject falls back to the home
    // page.
    FNavigateur->setSource(FFichier->Existe(adresse.path()) ? adresse : AdresseAide(PageAccueil));
}

void TFenetreAide::keyPressEvent(QKeyEvent* e) {
    // Escape hides the window like the close button; it is not deleted.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// Points d'entrée

TFenetreAide* FenetreAide() {
    // Null before the first AfficherAide and after FermerAide.
    return Fenetre().data();
}

void AfficherAide(const std::string& sujet) {
    const QString chemin = QString::fromStdString(CheminFichierAide(DossierProgramme()));
    QPointer<TFenetreAide>& fenetre = Fenetre();
    // An empty path from CheminFichierAide ends the call without building a window.
    if (chemin.isEmpty()) return;
    // When a different help file is now found, the old window and file are dropped and rebuilt.
    if (fenetre && fenetre->Fichier().Chemin() != chemin) FermerAide();
    if (!fenetre) {
        auto fichier = std::make_shared<TFichierChm>(chemin);
        // A file that chmlib cannot open leaves no window behind.
        if (!fichier->Ouvert()) return;
        fenetre = new TFenetreAide(std::move(fichier));
        // La fenêtre se ferme avec le programme, même si personne ne le demande.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, fenetre, [] { FermerAide(); });
    }
    fenetre->AfficherSujet(QString::fromStdString(sujet));
    fenetre->showNormal();
    // Une fenêtre modale (le plateau, une question) bloque toutes les autres sauf celles
    // qui dépendent d'elle : l'aide en dépend le temps qu'elle est ouverte, pour rester
    // utilisable, sans lui appartenir (elle ne disparaît pas avec elle).
    QWidget* modale = QApplication::activeModalWidget();
    // Without a modal window, any earlier transient parent is cleared so the help no longer
    // depends on a closed dialog.
    if (modale && modale != fenetre && modale->windowHandle() && fenetre->windowHandle())
        fenetre->windowHandle()->setTransientParent(modale->windowHandle());
    else if (fenetre->windowHandle())
        fenetre->windowHandle()->setTransientParent(nullptr);
    fenetre->raise();
    // raise and activateWindow bring the existing window back in front on each call.
    fenetre->activateWindow();
}

void FermerAide() {
    QPointer<TFenetreAide>& fenetre = Fenetre();
    if (!fenetre) return;
    fenetre->close();
    // Deleting the window nulls the QPointer; the browser is its child and goes with it, so both
    // shared_ptr owners of the file are released and chm_close runs.
    delete fenetre.data();
}
