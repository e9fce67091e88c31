/* premiere-image : lance un programme et mesure, en regardant le serveur X et non ce que le
 * programme écrit, le temps de son exec jusqu'à la première image peinte de sa fenêtre.
 *
 *   premiere-image [-l LARGEUR] [-h HAUTEUR] [-c COULEURS] [-t DELAI_MS] -- programme [args…]
 *
 * Écrit « millisecondes pid » sur la sortie (−1 quand aucune image n'est venue dans le délai),
 * puis attend la fin du programme, que l'appelant arrête par ce pid ; rend alors 0, ou 1
 * après un délai dépassé.
 *
 * Une fenêtre de premier niveau (fille de la racine, sans override-redirect) d'au moins
 * LARGEUR × HAUTEUR est « peinte » quand quelques lignes et colonnes de ses pixels montrent au
 * moins COULEURS couleurs différentes : une fenêtre tout juste posée n'en montre qu'une (le fond
 * de la racine, noir sous « Xvfb -br », ou la couleur de fond de la fenêtre). Le guetteur se
 * branche sur la racine avant de lancer le programme, attend les MapNotify sans rien interroger,
 * puis ne regarde les pixels (XGetImage de quelques bandes d'un pixel) que des fenêtres posées,
 * toutes les 0,5 ms, jusqu'à la première peinte. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_FENETRES 64
#define BANDES 5

static double MaintenantMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

/* Une fenêtre disparue entre deux questions n'est pas une faute. */
static int IgnorerErreur(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* Ajoute les couleurs de l'image au tableau (sans doublon) ; rend leur nombre, plafonné à max. */
static int Compter(XImage* image, unsigned long* vues, int nb, int max) {
    for (int y = 0; y < image->height && nb < max; ++y)
        for (int x = 0; x < image->width && nb < max; ++x) {
            const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFFul;
            int connu = 0;
            for (int i = 0; i < nb && !connu; ++i) connu = vues[i] == p;
            if (!connu) vues[nb++] = p;
        }
    return nb;
}

static int Peinte(Display* d, Window w, int largeur, int hauteur, int couleurs) {
    unsigned long vues[256];
    int nb = 0;
    if (couleurs > 256) couleurs = 256;
    for (int i = 1; i <= BANDES && nb < couleurs; ++i) {
        /* Une ligne et une colonne entières à chaque cinquième de la fenêtre. */
        XImage* ligne = XGetImage(d, w, 0, hauteur * i / (BANDES + 1), (unsigned)largeur, 1, AllPlanes, ZPixmap);
        if (ligne) {
            nb = Compter(ligne, vues, nb, couleurs);
            XDestroyImage(ligne);
        }
        XImage* colonne = XGetImage(d, w, largeur * i / (BANDES + 1), 0, 1, (unsigned)hauteur, AllPlanes, ZPixmap);
        if (colonne) {
            nb = Compter(colonne, vues, nb, couleurs);
            XDestroyImage(colonne);
        }
    }
    return nb >= couleurs;
}

int main(int argc, char** argv) {
    int largeurMin = 300, hauteurMin = 200, couleurs = 8, delai = 60000, opt;
    while ((opt = getopt(argc, argv, "l:h:c:t:")) != -1) {
        switch (opt) {
        case 'l': largeurMin = atoi(optarg); break;
        case 'h': hauteurMin = atoi(optarg); break;
        case 'c': couleurs = atoi(optarg); break;
        case 't': delai = atoi(optarg); break;
        default:
            fprintf(stderr, "usage : %s [-l largeur] [-h hauteur] [-c couleurs] [-t délai_ms] -- programme [args…]\n", argv[0]);
            return 2;
        }
    }
    if (optind >= argc) {
        fprintf(stderr, "%s : programme manquant\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "%s : pas d'écran X\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnorerErreur);
    const Window racine = DefaultRootWindow(d);
    XSelectInput(d, racine, SubstructureNotifyMask);
    XSync(d, False);

    const double debut = MaintenantMs();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(d));
        /* La sortie du guetteur ne porte que sa mesure : celle du programme va sur l'erreur. */
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[optind], argv + optind);
        perror(argv[optind]);
        _exit(127);
    }

    Window fenetres[MAX_FENETRES];
    int largeurs[MAX_FENETRES], hauteurs[MAX_FENETRES];
    int nb = 0;
    for (;;) {
        const double ecoule = MaintenantMs() - debut;
        if (ecoule > delai) {
            fprintf(stderr, "aucune image peinte en %d ms\n", delai);
            printf("-1 %d\n", (int)pid);
            fflush(stdout);
            XCloseDisplay(d);
            waitpid(pid, NULL, 0);
            return 1;
        }
        /* Rien de posé : on dort dans le serveur jusqu'au prochain événement (ou une seconde). */
        if (nb == 0 && XPending(d) == 0) {
            fd_set lecture;
            FD_ZERO(&lecture);
            FD_SET(ConnectionNumber(d), &lecture);
            struct timeval attente = {1, 0};
            select(ConnectionNumber(d) + 1, &lecture, NULL, NULL, &attente);
        }
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == racine && !e.xmap.override_redirect) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width >= largeurMin && a.height >= hauteurMin &&
                    nb < MAX_FENETRES) {
                    fenetres[nb] = e.xmap.window;
                    largeurs[nb] = a.width;
                    hauteurs[nb] = a.height;
                    ++nb;
                }
            } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
                const Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
                for (int i = 0; i < nb; ++i)
                    if (fenetres[i] == w) {
                        fenetres[i] = fenetres[nb - 1];
                        largeurs[i] = largeurs[nb - 1];
                        hauteurs[i] = hauteurs[nb - 1];
                        --nb;
                        break;
                    }
            } else if (e.type == ConfigureNotify) {
                for (int i = 0; i < nb; ++i)
                    if (fenetres[i] == e.xconfigure.window) {
                        largeurs[i] = e.xconfigure.width;
                        hauteurs[i] = e.xconfigure.height;
                    }
            }
        }
        for (int i = 0; i < nb; ++i)
            if (Peinte(d, fenetres[i], largeurs[i], hauteurs[i], couleurs)) {
                printf("%.0f %d\n", MaintenantMs() - debut, (int)pid);
                fflush(stdout);
                XCloseDisplay(d);
                waitpid(pid, NULL, 0);
                return 0;
            }
        if (nb > 0) {
            const struct timespec pause = {0, 500000};
            nanosleep(&pause, NULL);
        }
    }
}
