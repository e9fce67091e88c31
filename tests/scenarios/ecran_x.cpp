/*
 * Starts a private Xvfb server, connects to it through Xlib and drives it like a person would:
 * synthetic pointer, button and key events through XTest, full-screen captures turned into QImage,
 * and a list of visible top-level windows. The constructor does all the setup, and any failure
 * leaves the connection null. Every method that needs the server then returns early or returns an
 * empty result, so callers check Pret() first. FSouris is the pointer position as this code last
 * set it, not as queried from the server, and keyboard-focus checks rely on it. The free helpers
 * poll conditions and count exact colours in a capture.
 */
#include "ecran_x.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Xvfb écrit son numéro d'écran sur le descripteur donné dès qu'il accepte les clients.
int LireNumeroEcran(int fd, std::chrono::milliseconds delai) {
    std::string lu;
    const auto fin = std::chrono::steady_clock::now() + delai;
    // Non-blocking, so an empty pipe makes read return -1 and the loop sleeps 10 ms instead of
    // hanging. For example, "1\n" yields 1, and n == 0 means Xvfb closed the pipe (it exited),
    // giving -1.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < fin) {
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n == 1) {
            if (c == '\n') return lu.empty() ? -1 : std::stoi(lu);
            lu += c;
        } else if (n == 0) {
            return -1;
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    return -1;
}

QString TitreFenetre(Display* d, Window w) {
    const Atom nomNet = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long nb = 0, reste = 0;
    unsigned char* donnees = nullptr;
    // Asks for _NET_WM_NAME as UTF-8 first. If it is absent or empty, falls back to WM_NAME in the
    // local encoding, and returns an empty string when neither exists.
    if (XGetWindowProperty(d, w, nomNet, 0, 1024, False, utf8, &type, &format, &nb, &reste, &donnees) ==
            Success &&
        donnees) {
        const QString titre = QString::fromUtf8(reinterpret_cast<char*>(donnees), static_cast<int>(nb));
        XFree(donnees);
        if (!titre.isEmpty()) return titre;
    }
    char* nom = nullptr;
    if (XFetchName(d, w, &nom) && nom) {
        const QString titre = QString::fromLocal8Bit(nom);
        XFree(nom);
        return titre;
    }
    return {};
}

int IgnorerErreurX(Display*, XErrorEvent*) {
    // Une fenêtre peut disparaître entre la liste et sa lecture : ce n'est pas une faute.
    return 0;
}

} // namespace

void Pause(std::chrono::milliseconds duree) {
    std::this_thread::sleep_for(duree);
}

// The condition is tested before the deadline, so even a zero delay evaluates it once.
bool Attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= fin) return false;
        std::this_thread::sleep_for(50ms);
    }
}

TEcranX::TEcranX(int largeur, int hauteur) {
    int tube[2];
    // Any early return leaves FConnexion null, so Pret() is false.
    if (pipe(tube) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(tube[0]);
        const int nul = open("/dev/null", O_RDWR);
        dup2(nul, 1);
        dup2(nul, 2);
        const std::string fd = std::to_string(tube[1]);
        const std::string ecran = std::to_string(largeur) + "x" + std::to_string(hauteur) + "x24";
        // -displayfd makes Xvfb choose a free display number and write it into the pipe. For
        // example, 2560×2048 gives "2560x2048x24". If exec fails, the child exits with 127.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", ecran.c_str(), "-nolisten", "tcp",
               "-noreset", "+extension", "XTEST", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end so that read sees end-of-file if Xvfb dies before announcing
    // itself.
    close(tube[1]);
    if (pid < 0) {
        close(tube[0]);
        return;
    }
    // Set as soon as fork succeeds, so the destructor still stops Xvfb when the connection later
    // fails.
    FPid = pid;
    const int numero = LireNumeroEcran(tube[0], 15s);
    close(tube[0]);
    if (numero < 0) return;
    FNom = QStringLiteral(":%1").arg(numero);
    // Installed before any request, so X errors from windows that vanish mid-query do not reach
    // Xlib's default handler, which would end the test process.
    XSetErrorHandler(IgnorerErreurX);
    FConnexion = XOpenDisplay(FNom.toLocal8Bit().constData());
    if (!FConnexion) return;
    int evenement = 0, erreur = 0, majeure = 0, mineure = 0;
    if (!XTestQueryExtension(FConnexion, &evenement, &erreur, &majeure, &mineure)) {
        XCloseDisplay(FConnexion);
        FConnexion = nullptr;
        return;
    }
    // La souris part du coin : rien n'est survolé au démarrage d'un programme.
    FSouris = QPoint(1, 1);
    // Sync right away so the pointer is in the corner before any program starts.
    XTestFakeMotionEvent(FConnexion, -1, FSouris.x(), FSouris.y(), 0);
    Vider();
}

TEcranX::~TEcranX() {
    if (FConnexion) XCloseDisplay(FConnexion);
    // SIGTERM first, polled up to 100 × 20 ms = 2 s. Then SIGKILL and a blocking waitpid, so the
    // child is always reaped.
    if (FPid > 0) {
        kill(static_cast<pid_t>(FPid), SIGTERM);
        int statut = 0;
        for (int i = 0; i < 100 && waitpid(static_cast<pid_t>(FPid), &statut, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(20ms);
        if (waitpid(static_cast<pid_t>(FPid), &statut, WNOHANG) == 0) {
            kill(static_cast<pid_t>(FPid), SIGKILL);
            waitpid(static_cast<pid_t>(FPid), &statut, 0);
        }
    }
}

void TEcranX::Vider() const {
    if (FConnexion) XSync(FConnexion, False);
}

std::vector<TFenetreX> TEcranX::Fenetres() const {
    std::vector<TFenetreX> fenetres;
    if (!FConnexion) return fenetres;
    Window racine = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned int nb = 0;
    // Only direct children of the root are listed. XQueryTree returns them in stacking order,
    // bottom first, which gives the order of the vector.
    if (!XQueryTree(FConnexion, DefaultRootWindow(FConnexion), &racine, &parent, &enfants, &nb)) return fenetres;
    for (unsigned int i = 0; i < nb; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(FConnexion, enfants[i], &a) || a.map_state != IsViewable) continue;
        if (a.c_class == InputOnly) continue;
        TFenetreX f;
        f.Id = enfants[i];
        f.Cadre = QRect(a.x, a.y, a.width, a.height);
        f.Titre = TitreFenetre(FConnexion, enfants[i]);
        fenetres.push_back(f);
    }
    if (enfants) XFree(enfants);
    return fenetres;
}

std::optional<TFenetreX> TEcranX::AttendreFenetre(const std::function<bool(const TFenetreX&)>& critere,
                                                  std::chrono::milliseconds delai) const {
    std::optional<TFenetreX> trouvee;
    Attendre(
        [&] {
            const auto fenetres = Fenetres();
            // Walks from the end, so the topmost matching window wins.
            for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it)
                if (critere(*it)) {
                    trouvee = *it;
                    return true;
                }
            return false;
        },
        delai);
    return trouvee;
}

bool TEcranX::ClavierDans(const TFenetreX& fenetre) const {
    if (!FConnexion) return false;
    Window focus = 0;
    int retour = 0;
    XGetInputFocus(FConnexion, &focus, &retour);
    const Window racine = DefaultRootWindow(FConnexion);
    // Without an explicit focus window the keyboard follows the pointer, judged from the recorded
    // FSouris.
    if (focus == PointerRoot || focus == racine) return fenetre.Cadre.contains(FSouris);
    // Le focus est souvent sur une fille (la fenêtre de Qt, son cadre) : on remonte jusqu'à la racine.
    for (Window w = focus; w != 0 && w != racine;) {
        if (w == fenetre.Id) return true;
        Window r = 0, parent = 0;
        Window* enfants = nullptr;
        unsigned int nb = 0;
        if (!XQueryTree(FConnexion, w, &r, &parent, &enfants, &nb)) return false;
        if (enfants) XFree(enfants);
        w = parent;
    }
    return false;
}

QImage TEcranX::Pointeur() const {
    if (!FConnexion) return {};
    XFixesCursorImage* c = XFixesGetCursorImage(FConnexion);
    if (!c) return {};
    // Les pixels viennent en long (64 bits ici), un ARGB prémultiplié par élément.
    QImage image(c->width, c->height, QImage::Format_ARGB32_Premultiplied);
    // Copied element by element because each pixel is a long, not a 32-bit value.
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            image.setPixel(x, y, static_cast<QRgb>(c->pixels[y * c->width + x]));
    XFree(c);
    return image;
}

QImage TEcranX::Capture() const {
    if (!FConnexion) return {};
    const Window racine = DefaultRootWindow(FConnexion);
    XWindowAttributes a{};
    // The root window's size is the screen size, so the image covers the whole screen.
    XGetWindowAttributes(FConnexion, racine, &a);
    XImage* x = XGetImage(FConnexion, racine, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!x) return {};
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        // At 32 bits per pixel each row is copied whole, using bytes_per_line since rows may be
        // padded. The top byte is forced opaque for Format_RGB32. Other depths go through
        // XGetPixel one pixel at a time.
        if (x->bits_per_pixel == 32) {
            std::memcpy(ligne, x->data + static_cast<ptrdiff_t>(y) * x->bytes_per_line,
                        static_cast<size_t>(a.width) * 4);
            for (int i = 0; i < a.width; ++i) ligne[i] |= 0xFF000000u;
        } else {
            for (int i = 0; i < a.width; ++i) ligne[i] = 0xFF000000u | XGetPixel(x, i, y);
        }
    }
    XDestroyImage(x);
    return image;
}

void TEcranX::Sauver(const QString& chemin) const {
    Capture().save(chemin, "PNG");
}

void TEcranX::Deplacer(QPoint cible) {
    if (!FConnexion) return;
    const QPoint depart = FSouris;
    // Steps of about 12 pixels along the longer axis, with at least one step. From (1,1) to
    // (601,301) that makes 600 / 12 = 50 steps.
    const int pas = std::max(1, std::max(std::abs(cible.x() - depart.x()), std::abs(cible.y() - depart.y())) / 12);
    for (int i = 1; i <= pas; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target.
        const QPoint p = depart + (cible - depart) * i / pas;
        XTestFakeMotionEvent(FConnexion, -1, p.x(), p.y(), 0);
        Vider();
        std::this_thread::sleep_for(4ms);
    }
    FSouris = cible;
    std::this_thread::sleep_for(30ms);
}

void TEcranX::Appuyer(int bouton) {
    if (!FConnexion) return;
    // The sync and pause let the program handle the press before a following release arrives.
    XTestFakeButtonEvent(FConnexion, static_cast<unsigned>(bouton), True, 0);
    Vider();
    std::this_thread::sleep_for(40ms);
}

void TEcranX::Relacher(int bouton) {
    if (!FConnexion) return;
    XTestFakeButtonEvent(FConnexion, static_cast<unsigned>(bouton), False, 0);
    Vider();
    std::this_thread::sleep_for(40ms);
}

void TEcranX::Cliquer(QPoint cible, int bouton) {
    Deplacer(cible);
    Appuyer(bouton);
    Relacher(bouton);
}

void TEcranX::DoubleCliquer(QPoint cible) {
    Deplacer(cible);
    for (int i = 0; i < 2; ++i) {
        // Two press and release pairs 20 ms apart, close enough together to count as a double
        // click.
        XTestFakeButtonEvent(FConnexion, 1, True, 0);
        Vider();
        std::this_thread::sleep_for(20ms);
        XTestFakeButtonEvent(FConnexion, 1, False, 0);
        Vider();
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(60ms);
}

void TEcranX::ToucheEnfoncee(const char* nom, bool enfoncee) {
    if (!FConnexion) return;
    // An unknown name or a keysym with no keycode in the current map does nothing at all.
    const KeySym symbole = XStringToKeysym(nom);
    const KeyCode code = XKeysymToKeycode(FConnexion, symbole);
    if (code == 0) return;
    XTestFakeKeyEvent(FConnexion, code, enfoncee ? True : False, 0);
    Vider();
}

void TEcranX::Touche(const char* nom, std::chrono::milliseconds tenue) {
    ToucheEnfoncee(nom, true);
    std::this_thread::sleep_for(tenue);
    ToucheEnfoncee(nom, false);
    std::this_thread::sleep_for(40ms);
}

void TEcranX::Taper(const QString& texte) {
    if (!FConnexion) return;
    for (const QChar c : texte) {
        // For Latin-1 characters the keysym equals the code point, except space, which is
        // XK_space. Characters with no keycode are skipped.
        const KeySym symbole = c == QLatin1Char(' ') ? XK_space : static_cast<KeySym>(c.unicode());
        const KeyCode code = XKeysymToKeycode(FConnexion, symbole);
        if (code == 0) continue;
        // If the key's unshifted keysym is not the wanted one, Shift is held around it. For
        // example, 'A' shares its keycode with 'a', whose level-0 keysym differs.
        const bool maj = XkbKeycodeToKeysym(FConnexion, code, 0, 0) != symbole;
        const KeyCode shift = XKeysymToKeycode(FConnexion, XK_Shift_L);
        if (maj) XTestFakeKeyEvent(FConnexion, shift, True, 0);
        XTestFakeKeyEvent(FConnexion, code, True, 0);
        XTestFakeKeyEvent(FConnexion, code, False, 0);
        if (maj) XTestFakeKeyEvent(FConnexion, shift, False, 0);
        Vider();
        std::this_thread::sleep_for(35ms);
    }
}

int CompterCouleur(const QImage& image, QRect zone, uint32_t rgb) {
    // The zone is clipped to the image, and an empty intersection gives 0. Only the low 24 bits
    // are compared, so alpha is ignored.
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = zone.left(); x <= zone.right(); ++x)
            if ((ligne[x] & 0xFFFFFFu) == rgb) ++n;
    }
    return n;
}

QRect BoiteCouleur(const QImage& image, QRect zone, uint32_t rgb) {
    zone &= image.rect();
    QRect boite;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = zone.left(); x <= zone.right(); ++x)
            if ((ligne[x] & 0xFFFFFFu) == rgb) boite |= QRect(x, y, 1, 1);
    }
    return boite;
}

bool ZonePeinte(const QImage& image, QRect zone) {
    zone &= image.rect();
    if (zone.isEmpty()) return false;
    // Samples every third pixel in both directions against the top-left pixel, so a difference
    // lying only between samples goes unseen.
    const QRgb premier = image.pixel(zone.topLeft());
    for (int y = zone.top(); y <= zone.bottom(); y += 3)
        for (int x = zone.left(); x <= zone.right(); x += 3)
            if (image.pixel(x, y) != premier) return true;
    return false;
}
