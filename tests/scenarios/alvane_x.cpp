#include "alvane_x.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "windows/libelles.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// La taille en pixels d'un libellé de tant de points (96 points par pouce).
int HauteurLibelle(int taille) {
    return taille * 96 / 72;
}

// Largeur de l'encre d'un libellé, mesurée dans la police du programme : deux libellés à la
// même place et de mêmes couleurs (« Précédent » et « Quitter ») se distinguent ainsi.
int LargeurEncre(int ligne) {
    static std::map<int, int> largeurs;
    if (const auto it = largeurs.find(ligne); it != largeurs.end()) return it->second;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nom[] = "scenarios";
        static char* argv[] = {nom, nullptr};
        new QGuiApplication(argc, argv);
        QFontDatabase::addApplicationFont(QStringLiteral(ALVANE_POLICE));
    }
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    QFont police(QStringLiteral("TeX Gyre Chorus"));
    police.setPixelSize(static_cast<int>(std::lround(l.Taille * 96.0 / 72.0)));
    police.setBold(true);
    police.setUnderline((l.Style & StyleSouligne) != 0);
    const QString texte = QString::fromStdString(TexteLibelle(l, TInfosProgramme{}));
    const int largeur = QFontMetrics(police).tightBoundingRect(texte.trimmed()).width();
    largeurs[ligne] = largeur;
    return largeur;
}

// La boîte des pixels de la couleur a la largeur du texte de cette ligne.
bool LargeurDuLibelle(int ligne, const QRect& boite) {
    const int attendue = LargeurEncre(ligne);
    return std::abs(boite.width() - attendue) <= std::max(8, attendue / 8);
}

} // namespace

TAlvaneX::TAlvaneX(TEcranX& ecran, const QString& nom) : FEcran(ecran) {
    FDossier = QStringLiteral(ALVANE_SCENARIOS) + QLatin1Char('/') + nom;
    QDir(FDossier).removeRecursively();
    QDir().mkpath(FDossier);
    QDir().mkpath(FDossier + QStringLiteral("/.tmp"));
    const QString programme = QStringLiteral(ALVANE_PROGRAMME);
    const QString copie = Chemin(QStringLiteral("Alvane"));
    // Un lien dur : le programme se croit dans ce dossier (il y écrit tout) sans copie lourde.
    if (link(programme.toLocal8Bit().constData(), copie.toLocal8Bit().constData()) != 0)
        QFile::copy(programme, copie);
}

TAlvaneX::~TAlvaneX() {
    for (const pid_t pid : FProcessus) {
        if (!Vivant(pid)) continue;
        kill(pid, SIGKILL);
        int statut = 0;
        waitpid(pid, &statut, 0);
    }
}

pid_t TAlvaneX::Lancer() {
    const QByteArray dossier = FDossier.toLocal8Bit();
    const QByteArray programme = Chemin(QStringLiteral("Alvane")).toLocal8Bit();
    const QByteArray journal = Chemin(QStringLiteral("journal.txt")).toLocal8Bit();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* ote : {"QT_QPA_PLATFORM=", "DISPLAY=", "TMPDIR=", "WAYLAND_DISPLAY=", "ASAN_OPTIONS="})
            if (v.rfind(ote, 0) == 0) goto suivant;
        for (const QString& ajout : Environnement)
            if (v.rfind(ajout.section(QLatin1Char('='), 0, 0).toStdString() + '=', 0) == 0) goto suivant;
        env.push_back(v);
    suivant:;
    }
    env.push_back("DISPLAY=" + FEcran.Nom().toStdString());
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // Les fuites de Qt et des polices à la sortie ne sont pas celles du programme.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    // Chaque scénario a ses fichiers temporaires (et ses sockets locales) à lui.
    env.push_back("TMPDIR=" + (FDossier + QStringLiteral("/.tmp")).toStdString());
    // Les ajouts remplacent aussi les valeurs posées ici ; un nom sans « = » retire la variable.
    for (const QString& ajout : Environnement) {
        const std::string nom = ajout.section(QLatin1Char('='), 0, 0).toStdString() + '=';
        std::erase_if(env, [&](const std::string& v) { return v.rfind(nom, 0) == 0; });
        if (ajout.contains(QLatin1Char('='))) env.push_back(ajout.toStdString());
    }
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dossier.constData()) != 0) _exit(126);
        const int sortie = open(journal.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (sortie >= 0) {
            dup2(sortie, 1);
            dup2(sortie, 2);
        }
        char* argv[] = {const_cast<char*>(programme.constData()), nullptr};
        execve(programme.constData(), argv, envp.data());
        _exit(127);
    }
    if (pid > 0) FProcessus.push_back(pid);
    return pid;
}

bool TAlvaneX::Vivant(pid_t pid) const {
    int statut = 0;
    const pid_t r = waitpid(pid, &statut, WNOHANG);
    if (r == 0) return true;
    if (r == pid) {
        // Le processus est récolté ici : son code est gardé pour AttendreFin.
        FCodes[pid] = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    }
    return false;
}

int TAlvaneX::AttendreFin(pid_t pid, std::chrono::milliseconds delai) {
    if (!Attendre([&] { return !Vivant(pid); }, delai)) return -1;
    const auto it = FCodes.find(pid);
    return it == FCodes.end() ? -1 : it->second;
}

std::optional<TFenetreX> TAlvaneX::AttendreGrandeFenetre(std::chrono::milliseconds delai) const {
    std::optional<TFenetreX> trouvee;
    Attendre(
        [&] {
            const auto fenetres = FEcran.Fenetres();
            for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it)
                if (it->Cadre.size() == QSize(1024, 768)) {
                    if (!ZonePeinte(FEcran.Capture(), it->Cadre)) return false;
                    trouvee = *it;
                    return true;
                }
            return false;
        },
        delai);
    return trouvee;
}

QString TAlvaneX::Sauver(const QString& etape) const {
    const QString chemin = Chemin(etape + QStringLiteral(".png"));
    FEcran.Sauver(chemin);
    return chemin;
}

QString TAlvaneX::Journal() const {
    QFile f(Chemin(QStringLiteral("journal.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QRect ZoneLibelle(int ligne, const TFenetreX& fenetre) {
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    const int hauteur = HauteurLibelle(l.Taille) * 3 / 2 + 6;
    // La largeur dépend de la police : la zone est large, la couleur exacte fait le tri.
    const int demi = std::max(60, static_cast<int>(std::strlen(l.Nom)) * HauteurLibelle(l.Taille) * 2 / 5);
    int gauche = 0, droite = 0;
    if (l.Hz == CentreFenetre) {
        gauche = fenetre.Cadre.width() / 2 - demi;
        droite = fenetre.Cadre.width() / 2 + demi;
    } else if (l.Hz == CentreMenu) {
        gauche = AbscisseCentreMenu - demi;
        droite = AbscisseCentreMenu + demi;
    } else {
        // Un libellé placé peut en avoir un autre à sa droite sur la même ligne : la zone
        // s'arrête à peu près où finit son texte (blancs compris).
        gauche = l.Hz;
        droite = l.Hz + std::max(40, (static_cast<int>(std::strlen(l.Nom)) + 2) * HauteurLibelle(l.Taille) * 11 / 20);
    }
    return QRect(QPoint(gauche, l.Vt), QPoint(droite, l.Vt + hauteur)).translated(fenetre.Cadre.topLeft()) &
           fenetre.Cadre;
}

bool LibelleVu(const TEcranX& ecran, const TFenetreX& fenetre, int ligne, int image) {
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    // Les pixels pleins des lettres ont la couleur exacte de l'image ; un texte de petite
    // taille en a moins.
    const int minimum = l.Taille >= 20 ? 25 : 6;
    const QImage capture = ecran.Capture();
    const QRect zone = ZoneLibelle(ligne, fenetre);
    const uint32_t couleur = l.Couleur[static_cast<size_t>(image - 1)];
    return CompterCouleur(capture, zone, couleur) >= minimum &&
           LargeurDuLibelle(ligne, BoiteCouleur(capture, zone, couleur));
}

std::optional<QPoint> CentreLibelle(const TEcranX& ecran, const TFenetreX& fenetre, int ligne) {
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    std::optional<QPoint> centre;
    Attendre(
        [&] {
            // Un libellé apparu sous la souris immobile se montre déjà survolé.
            for (const int image : {1, 2})
                if (LibelleVu(ecran, fenetre, ligne, image)) {
                    centre = BoiteCouleur(ecran.Capture(), ZoneLibelle(ligne, fenetre),
                                          l.Couleur[static_cast<size_t>(image - 1)])
                                 .center();
                    return true;
                }
            return false;
        },
        10s);
    return centre;
}

bool CliquerLibelle(TEcranX& ecran, const TFenetreX& fenetre, int ligne) {
    const auto centre = CentreLibelle(ecran, fenetre, ligne);
    if (!centre) return false;
    // La souris arrive d'ailleurs, comme une main : d'abord à côté, puis dessus.
    ecran.Deplacer(*centre + QPoint(0, 40));
    ecran.Deplacer(*centre);
    if (!Attendre([&] { return LibelleVu(ecran, fenetre, ligne, 2); }, 5s)) return false;
    ecran.Appuyer();
    ecran.Relacher();
    return true;
}

QPoint CentreCase(const TFenetreX& plateau, int colonne, int rangee) {
    // Surface du plateau en (172, 60) ; un pion posé en (91c − 61, 691 − 98r), 76 pixels de côté.
    return plateau.Cadre.topLeft() + QPoint(172 + 91 * colonne - 61 + 38, 60 + 691 - 98 * rangee + 38);
}

int CouleurCase(const QImage& image, const TFenetreX& plateau, int colonne, int rangee) {
    const QPoint c = CentreCase(plateau, colonne, rangee);
    int r = 0, v = 0, b = 0, n = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QRgb p = image.pixel(c + QPoint(dx, dy));
            r += qRed(p);
            v += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    r /= n;
    v /= n;
    b /= n;
    // Les pions gagnants clignotent entre deux images claires.
    if (r > 230 && v > 170 && b > 140) return 3;
    if (r > 160 && v > 130 && b < 90) return 1;
    if (r > 160 && v < 110 && b < 90) return 2;
    return 0;
}

TGrille LireGrille(const QImage& image, const TFenetreX& plateau) {
    TGrille g{};
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) g[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)] = CouleurCase(image, plateau, c, r);
    return g;
}

int CompterPions(const TGrille& g) {
    int n = 0;
    for (const auto& colonne : g)
        for (const int v : colonne) n += v != 0;
    return n;
}

bool MancheFinie(const TGrille& g) {
    for (const auto& colonne : g)
        for (const int v : colonne)
            if (v == 3) return true;
    return CompterPions(g) == 42;
}

int HauteurColonneVue(const TGrille& g, int colonne) {
    int h = 0;
    while (h < 6 && g[static_cast<size_t>(colonne - 1)][static_cast<size_t>(h)] != 0) ++h;
    return h;
}
