#include "shell/demarrage_qt.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLocalSocket>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QToolTip>
#include <QTranslator>
#include <SDL.h>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include "kit/police.h"
#include "kit/ressources.h"
#include "shell/fichiers.h"
#include "shell/hasard.h"

namespace {

const QByteArray DemandeMontrer = "MONTRER\n";
constexpr int AttenteConnexion = 1000; // ms : l'autre instance répond depuis sa boucle d'événements

} // namespace

bool PairDuMemeUtilisateur(qintptr descripteur) {
    ucred pair{};
    socklen_t taille = sizeof pair;
    if (getsockopt(static_cast<int>(descripteur), SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return false;
    return pair.uid == getuid();
}

QString NomServeurInstance(const std::string& dossierProgramme) {
    // Le chemin entier ferait un nom trop long pour un socket : son empreinte suffit.
    const QByteArray empreinte =
        QCryptographicHash::hash(QByteArray::fromStdString(dossierProgramme), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return NomVerrouInstance + QLatin1Char('.') + QString::fromLatin1(empreinte);
}

TInstanceUnique::TInstanceUnique(const std::string& dossierProgramme) : FDossier(dossierProgramme) {}

TInstanceUnique::~TInstanceUnique() {
    if (FServeur) FServeur->close();
    if (FVerrou) FVerrou->unlock();
}

bool TInstanceUnique::Prendre() {
    FVerrou = std::make_unique<QLockFile>(QString::fromStdString(FDossier) + FichierVerrouInstance);
    // Jamais périmé par l'âge : seule la mort du processus qui le tient libère le verrou.
    FVerrou->setStaleLockTime(0);
    if (!FVerrou->tryLock(0)) {
        if (FVerrou->error() == QLockFile::LockFailedError) {
            QLocalSocket socket;
            socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
            socket.connectToServer(NomServeurInstance(FDossier));
            if (socket.waitForConnected(AttenteConnexion)) {
                socket.write(DemandeMontrer);
                socket.waitForBytesWritten(AttenteConnexion);
                socket.disconnectFromServer();
            }
            FVerrou.reset();
            return false;
        }
        // Dossier protégé ou autre échec : on continue comme la seule instance.
        FVerrou.reset();
    }
    FServeur = std::make_unique<QLocalServer>();
    // Un nom abstrait, hors de tout dossier : un socket nommé par un chemin dans le dossier
    // temporaire ne tient plus quand ce chemin est long, et l'autre instance n'appellerait
    // jamais celle-ci ; aucun fichier non plus, donc rien à retirer après une instance tuée.
    FServeur->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (FServeur->listen(NomServeurInstance(FDossier))) {
        QObject::connect(FServeur.get(), &QLocalServer::newConnection, FServeur.get(), [this] {
            while (QLocalSocket* s = FServeur->nextPendingConnection()) {
                // Un nom abstrait n'a pas les droits d'un fichier : tout compte de la machine peut
                // s'y connecter ; seul le même utilisateur est écouté.
                if (!PairDuMemeUtilisateur(s->socketDescriptor())) {
                    s->abort();
                    s->deleteLater();
                    continue;
                }
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                    // Une seule demande existe : se montrer ; le reste est ignoré.
                    if (s->readAll().startsWith(DemandeMontrer.trimmed()) && OnMontrer) OnMontrer();
                });
            }
        });
    }
    return true;
}

bool NomEntreeSur(const QByteArray& nom) {
    if (nom.isEmpty() || nom == "." || nom == "..") return false;
    return !nom.contains('/') && !nom.contains('\\') && !nom.contains("..") && !nom.contains('\0');
}

int ExtraireZip(const QByteArray& octets, const QString& dossier, qint64 tailleMaximale) {
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t* source =
        zip_source_buffer_create(octets.constData(), static_cast<zip_uint64_t>(octets.size()), 0, &erreur);
    if (!source) {
        zip_error_fini(&erreur);
        return -1;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &erreur);
    zip_error_fini(&erreur);
    if (!archive) {
        zip_source_free(source);
        return -1;
    }
    if (!QDir().mkpath(dossier)) {
        zip_close(archive);
        return -1;
    }
    const zip_int64_t nombre = zip_get_num_entries(archive, 0);
    int ecrits = 0;
    qint64 total = 0;
    QByteArray tampon(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < nombre && i < EntreesExtractionMaximales; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const QByteArray nom(st.name);
        if (!NomEntreeSur(nom)) continue;
        zip_file_t* entree = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entree) continue;
        QFile fichier(dossier + QLatin1Char('/') + QString::fromUtf8(nom));
        bool ok = fichier.open(QIODevice::WriteOnly | QIODevice::Truncate);
        bool tropGrand = false;
        while (ok) {
            const zip_int64_t lu = zip_fread(entree, tampon.data(), static_cast<zip_uint64_t>(tampon.size()));
            if (lu < 0) ok = false;
            if (lu <= 0) break;
            // La taille annoncée peut mentir : on compte ce qui sort vraiment.
            total += lu;
            if (total > tailleMaximale) {
                tropGrand = true;
                break;
            }
            ok = fichier.write(tampon.constData(), lu) == lu;
        }
        zip_fclose(entree);
        fichier.close();
        if (!ok || tropGrand) {
            fichier.remove(); // pas de joueur tronqué dans le dossier
            if (tropGrand) break;
            continue;
        }
        ++ecrits;
    }
    zip_close(archive);
    return ecrits;
}

void InstallerJoueursFournis(const std::string& dossierProgramme) {
    if (!RessourceExiste(QStringLiteral("JOUEURS"))) return;
    const QString dossier = QString::fromStdString(dossierProgramme) + QStringLiteral("Joueurs");
    if (QFileInfo::exists(dossier)) return; // les joueurs de l'utilisateur ne sont jamais remplacés
    InstallerJoueurs(dossierProgramme, RessourceBrute(QStringLiteral("JOUEURS")));
}

void InstallerJoueurs(const std::string& dossierProgramme, const QByteArray& zip) {
    const QString dossier = QString::fromStdString(dossierProgramme) + QStringLiteral("Joueurs");
    if (QFileInfo::exists(dossier)) return;
    // Une erreur laisse le dossier à moitié rempli : les joueurs extraits restent utilisables.
    ExtraireZip(zip, dossier);
}

void InstallerAide(const std::string& dossierProgramme) {
    if (!RessourceExiste(QStringLiteral("AIDE"))) return;
    InstallerFichierAide(dossierProgramme, RessourceBrute(QStringLiteral("AIDE")));
}

void InstallerFichierAide(const std::string& dossierProgramme, const QByteArray& octets) {
    const std::string chemin = dossierProgramme + "Alvane.chm";
    // L'aide du dossier est celle que porte le programme : abîmée, elle s'ouvrirait vide, et
    // celle d'une version passée ne dirait pas ce programme. Identique, elle n'est pas réécrite ;
    // la taille, lue sans ouvrir le fichier, écarte la plupart des différences.
    const QFileInfo presente(QString::fromStdString(chemin));
    const auto taille = static_cast<size_t>(octets.size());
    if (presente.isFile() && presente.size() == octets.size())
        if (const auto lue = LireFichierEntier(chemin, taille);
            lue && std::string_view(*lue) == std::string_view(octets.constData(), taille))
            return;
    // Un échec laisse l'ancienne aide entière, ou aucune : sans aide, F1 ne fait rien.
    EcrireFichierAtomique(chemin, std::string_view(octets.constData(), taille));
}

void SupprimerProvisoiresAbandonnes(const std::string& dossierProgramme) {
    for (const char* sousDossier : {"", "Joueurs/", "Parties/"})
        SupprimerFichiersProvisoires(dossierProgramme + sousDossier);
}

void EnregistrerPolicePrivee() { ChargerPolicePortee(); }

namespace {

constexpr int PauseBulle = 200;
constexpr int DureeBulle = 4000;
const QColor CouleurBulle(0, 230, 115);

class TStyleBulles : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return PauseBulle;
        if (hint == SH_ToolTip_FallAsleepDelay) return PauseBulle;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};

// La bulle reste quatre secondes, quelle que soit la longueur du texte.
class TFiltreBulles : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return false;
        auto* w = qobject_cast<QWidget*>(objet);
        if (!w || w->toolTip().isEmpty()) return false;
        const auto* aide = static_cast<QHelpEvent*>(e);
        QToolTip::showText(aide->globalPos(), w->toolTip(), w, {}, DureeBulle);
        return true;
    }
};

} // namespace

bool InstallerTraductionsQt() {
    // Le jeu ne parle que français : dates et nombres de Qt aussi, quelle que soit la langue du système.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* traducteur = new QTranslator(qApp);
    if (traducteur->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        traducteur->load(QStringLiteral(":/QTBASE_FR"))) {
        QCoreApplication::installTranslator(traducteur);
        return true;
    }
    delete traducteur;
    return false;
}

void ReglerApplication() {
    QApplication::setStyle(new TStyleBulles);
    qApp->installEventFilter(new TFiltreBulles(qApp));
    QPalette bulle = QToolTip::palette();
    bulle.setColor(QPalette::ToolTipBase, CouleurBulle);
    bulle.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(bulle);
    // Sans nom d'affichage : Qt l'ajouterait au titre de chaque fenêtre qui ne finit pas par
    // lui (« Aide d'Alvane - … — Alvane »), et chaque fenêtre a déjà le titre qu'il lui faut.
    QApplication::setApplicationName(QStringLiteral("Alvane"));
    // L'entrée du bureau installée et l'icône : le bureau range les fenêtres du jeu sous elles.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.brenmar.alvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ICONE")));
    SemerHasardHorloge();
}

namespace {

int TubeSignaux[2] = {-1, -1};
volatile std::sig_atomic_t SignalRecu = 0;

void SurSignal(int) {
    SignalRecu = 1;
    const char octet = 1;
    // Seul write est sûr ici ; un tube plein a déjà un réveil en attente.
    [[maybe_unused]] const ssize_t n = ::write(TubeSignaux[1], &octet, 1);
}

} // namespace

void InstallerSignauxArret() {
    // Sans cela, dès qu'un son a joué, SDL avale SIGTERM et le jeu continue.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (TubeSignaux[0] >= 0) return;
    if (::pipe2(TubeSignaux, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notificateur = new QSocketNotifier(TubeSignaux[0], QSocketNotifier::Read, qApp);
    QObject::connect(notificateur, &QSocketNotifier::activated, qApp, [] {
        char octets[16];
        while (::read(TubeSignaux[0], octets, sizeof octets) > 0) {
        }
        // Toutes les boucles en cours (fenêtres modales comprises) se terminent.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = SurSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool ArretDemande() {
    return SignalRecu != 0;
}
