// Deux joueurs sur un même ordinateur : l'un à la souris, l'autre au clavier, leurs noms
// tapés avec une espace ; une manche jusqu'au bout (chaque premier appui d'un tour, bref,
// bouge le pion), puis la partie enregistrée depuis le parchemin, où les noms se relisent.
// Ensuite les touches du plateau : Entrée lance la manche suivante sans jouer, ce qui se tape
// dans l'aide ne touche pas au pion, et la touche Windows réduit tout le programme.
#include <QFile>
#include <algorithm>
#include <set>
#include <utility>

#include "scenario.h"

// Après Qt : Xlib définit des macros (KeyPress, None…) qui gêneraient ses en-têtes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace std::chrono_literals;

namespace {

// Une connexion de plus au serveur X de l'écran, pour ce que le montage ne lit pas : qui
// reçoit le clavier, et les demandes de réduction que les fenêtres adressent au bureau.
class TObservateurX {
public:
    explicit TObservateurX(const TEcranX& ecran) : FConnexion(XOpenDisplay(ecran.Nom().toLocal8Bit().constData())) {
        if (!FConnexion) return;
        FChangementEtat = XInternAtom(FConnexion, "WM_CHANGE_STATE", False);
        // Une fenêtre se réduit en écrivant à la racine (pour qui écoute sa structure) ; sans
        // gestionnaire de fenêtres, personne ne la réduit, mais la demande se lit.
        XSelectInput(FConnexion, DefaultRootWindow(FConnexion), StructureNotifyMask);
        XSync(FConnexion, False);
    }
    ~TObservateurX() {
        if (FConnexion) XCloseDisplay(FConnexion);
    }
    TObservateurX(const TObservateurX&) = delete;
    TObservateurX& operator=(const TObservateurX&) = delete;

    bool Pret() const { return FConnexion != nullptr; }

    // Le clavier va à cette fenêtre : le focus X sur elle ou une de ses filles ou, focus sur la
    // racine, le pointeur sur elle.
    bool ClavierVers(const TFenetreX& fenetre) const {
        Window focus = 0;
        int retour = 0;
        XGetInputFocus(FConnexion, &focus, &retour);
        const Window racine = DefaultRootWindow(FConnexion);
        if (focus == PointerRoot || focus == racine) {
            Window r = 0, enfant = 0;
            int x = 0, y = 0, xf = 0, yf = 0;
            unsigned int masque = 0;
            XQueryPointer(FConnexion, racine, &r, &enfant, &x, &y, &xf, &yf, &masque);
            return enfant == fenetre.Id;
        }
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

    // Les fenêtres qui ont demandé à être réduites depuis l'ouverture de la connexion.
    const std::set<unsigned long>& Reduites() {
        while (XPending(FConnexion) > 0) {
            XEvent e;
            XNextEvent(FConnexion, &e);
            if (e.type == ClientMessage && e.xclient.message_type == FChangementEtat &&
                e.xclient.data.l[0] == IconicState)
                FReduites.insert(e.xclient.window);
        }
        return FReduites;
    }

private:
    Display* FConnexion = nullptr;
    Atom FChangementEtat = 0;
    std::set<unsigned long> FReduites;
};

// Centre d'un champ de nom de la page des deux joueurs (x 790, y 390 ou 490, sur 220 × ~26).
QPoint ChampNom(const TFenetreX& menu, int joueur) {
    return menu.Cadre.topLeft() + QPoint(790, (joueur == 1 ? 390 : 490) + 12);
}

// L'image du périphérique d'un joueur, à gauche de son ellipse.
QPoint ImageDevice(const TFenetreX& menu, int joueur) {
    return menu.Cadre.topLeft() + QPoint(608, (joueur == 1 ? 390 : 490) + 11);
}

// Couleur (1 jaune, 2 rouge) et colonne du pion qui attend au-dessus du plateau, s'il est
// visible (il clignote) ; {0, 0} sinon.
std::pair<int, int> PionEnAttente(const QImage& capture, const TFenetreX& plateau) {
    for (int c = 1; c <= 7; ++c)
        if (const int couleur = CouleurCase(capture, plateau, c, 7); couleur == 1 || couleur == 2) return {couleur, c};
    return {0, 0};
}

} // namespace

TEST_F(Scenario, DeuxJoueurs) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    TObservateurX x(Ecran());
    ASSERT_TRUE(x.Pret());

    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::DeuxJoueurs));
    ASSERT_FALSE(HasFailure());
    // Les noms, tapés lettre à lettre : l'espace entre deux mots doit rester.
    Ecran().Cliquer(ChampNom(menu, 1));
    Ecran().Taper(QStringLiteral("jean paul"));
    EXPECT_FALSE(LibelleVu(Ecran(), menu, Ligne::JouerDeuxJoueurs));
    Ecran().Cliquer(ChampNom(menu, 2));
    Ecran().Taper(QStringLiteral("marie claire"));
    // Le second joueur prend le clavier (souris → clavier).
    Ecran().Cliquer(ImageDevice(menu, 2));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::JouerDeuxJoueurs));
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());

    // Le pion rouge (le clavier) qui attend en colonne `colonne`, vu.
    const auto rougeEn = [&](int colonne) {
        return Attendre([&] { return PionEnAttente(Ecran().Capture(), plateau) == std::pair(2, colonne); }, 5s);
    };
    // Le clavier pousse son pion de deux colonnes à droite de là où il l'attend, jusqu'au bord, puis
    // le lâche ; chaque appui est bref (90 ms) et se voit avant le suivant.
    const auto jouerClavier = [&](int depart) {
        for (int colonne = depart; colonne < std::min(depart + 2, 7); ++colonne) {
            Ecran().Touche("Right", 90ms);
            VERIFIER(rougeEn(colonne + 1));
        }
        Ecran().Touche("Return");
    };

    // Le joueur à la souris joue toujours la colonne 1 ; celui au clavier part de là où il attend
    // (au-dessus de la souris, puis de son coup d'avant). La souris aligne quatre pions en colonne 1.
    // On ne joue qu'une fois vu le pion de qui a la main (l'annonce de la manche passée) : une
    // machine chargée ne fait rien sauter.
    // Le pion rouge paraît quand le jaune atterrit : son premier appui vient peu après, à 350,
    // 420 ou 490 ms, pendant la garde de 400 ms qui suit l'atterrissage ou juste après elle (un
    // appui bref à ce moment-là se perdait).
    const std::chrono::milliseconds delais[] = {350ms, 420ms, 490ms};
    int tour = 0;
    TGrille grille = GrilleStable(plateau);
    const auto fin = std::chrono::steady_clock::now() + 45s;
    while (!MancheFinie(grille) && std::chrono::steady_clock::now() < fin) {
        std::pair<int, int> attente;
        if (!Attendre([&] { return (attente = PionEnAttente(Ecran().Capture(), plateau)).first != 0; }, 5s)) {
            grille = GrilleStable(plateau);
            continue;
        }
        if (attente.first == 1) {
            CliquerColonne(plateau, 1);
            std::pair<int, int> rouge;
            if (Attendre([&] { return (rouge = PionEnAttente(Ecran().Capture(), plateau)).first == 2; }, 3s)) {
                Pause(delais[tour++ % 3]);
                jouerClavier(rouge.second);
            }
        } else {
            jouerClavier(attente.second);
        }
        grille = GrilleStable(plateau);
    }
    VERIFIER(MancheFinie(grille));
    EXPECT_GE(tour, 2);
    // La ligne gagnante clignote : les quatre pions de la colonne 1.
    VERIFIER(Attendre([&] {
        const TGrille g = LireGrille(Ecran().Capture(), plateau);
        return g[0][0] == 3 && g[0][1] == 3 && g[0][2] == 3 && g[0][3] == 3;
    }, 5s));
    // Le clavier a joué à droite, jamais en colonne 1.
    EXPECT_GE(CompterPions(grille), 7);

    // Enregistrée depuis le parchemin : le champ du nom a le focus, Entrée sauve.
    Ecran().Touche("Escape");
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::Enregistrer));
    VERIFIER(Ecran().AttendreFenetre(EstOuverture, 10s).has_value());
    Ecran().Taper(QStringLiteral("revanche"));
    Ecran().Touche("Return");
    const QString partie = alvane.Chemin(QStringLiteral("Parties/Alvane1.kv"));
    VERIFIER(Attendre([&] { return QFile::exists(partie); }, 10s));
    QFile f(partie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenu = f.readAll();
    EXPECT_TRUE(contenu.contains("Nom=Jean Paul")) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains("Nom=Marie Claire")) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains("Nom=Revanche")) << contenu.toStdString();

    // De retour au plateau, la manche finie : Entrée lance la suivante, que le perdant (le
    // clavier) commence en colonne 4. La touche est dépensée à lancer la manche : elle ne lâche
    // pas ce premier pion, et le premier appui bref sur la flèche, aussitôt, le bouge.
    VERIFIER(Attendre([&] {
        return !Ecran().AttendreFenetre(EstOuverture, 0ms) && !Ecran().AttendreFenetre(EstParchemin, 0ms);
    }, 10s));
    Ecran().Deplacer(CentreCase(plateau, 4, 3));
    VERIFIER(Attendre([&] { return x.ClavierVers(plateau); }, 10s));
    Ecran().Touche("Return");
    VERIFIER(rougeEn(4));
    Ecran().Touche("Right", 90ms);
    VERIFIER(rougeEn(5));
    VERIFIER(CompterPions(GrilleStable(plateau)) == 0);

    // L'aide ouverte par-dessus le plateau (F1) : les flèches, Espace et Entrée qu'on y tape pour
    // la lire ne bougent ni ne lâchent le pion du clavier ; Échap la referme, et le clavier
    // reprend le pion là où il l'avait laissé.
    const auto estAide = [](const TFenetreX& f) { return f.Titre.startsWith(QStringLiteral("Aide d'Alvane")); };
    for (int essai = 0; essai < 3 && !Ecran().AttendreFenetre(estAide, 0ms); ++essai) {
        Ecran().Touche("F1");
        Attendre([&] { return Ecran().AttendreFenetre(estAide, 0ms).has_value(); }, 5s);
    }
    const auto aide = Ecran().AttendreFenetre(estAide, 5s);
    VERIFIER(aide.has_value());
    VERIFIER(Attendre([&] { return x.ClavierVers(*aide); }, 10s));
    for (const char* touche : {"Right", "Down", "space", "Left", "Right", "Return"})
        Ecran().Touche(touche);
    Ecran().Touche("Escape");
    VERIFIER(Attendre([&] { return !Ecran().AttendreFenetre(estAide, 0ms).has_value(); }, 10s));
    VERIFIER(CompterPions(GrilleStable(plateau)) == 0);
    VERIFIER(Attendre([&] { return x.ClavierVers(plateau); }, 10s));
    Ecran().Touche("Right", 90ms);
    VERIFIER(rougeEn(6));
    VERIFIER(CompterPions(GrilleStable(plateau)) == 0);

    // La touche Windows sur le plateau réduit tout le programme : le plateau et le menu figé dessous.
    Ecran().Touche("Super_L");
    VERIFIER(Attendre([&] {
        const std::set<unsigned long>& reduites = x.Reduites();
        return reduites.count(plateau.Id) == 1 && reduites.count(menu.Id) == 1;
    }, 10s));
}
