// Deux copies du programme qui jouent l'une contre l'autre, chacune sur son écran : par TCP
// sur 127.0.0.1 (création, connexion, couleurs, une manche à la souris des deux côtés, la
// discussion, la manche suivante, la déconnexion par le menu du jeu et l'offre
// d'enregistrer), la reprise d'une partie en réseau enregistrée, et une partie par le vrai
// script du relais servi par « php -S ».
#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "scenario.h"
#include "serveur_php.h"

using namespace std::chrono_literals;

namespace {

// Les lignes de la table des libellés propres aux pages du réseau.
namespace LigneReseau {
constexpr int PrecedentModeReseau = 15, StopperServeur = 17, PrecedentCreationLocale = 19, PrecedentRejoindre = 21;
constexpr int ConnecteHote = 58, ConnecteInvite = 65, ConnecteHoteInternet = 76, ConnecteInviteInternet = 85;
constexpr int AnnulerPartie = 23, GriseRejoindre = 82;
} // namespace LigneReseau

// Les réglages posés avant le lancement, en Windows-1252 comme le programme les écrit.
void EcrireReglages(const TAlvaneX& alvane, const QByteArray& cles) {
    QFile f(alvane.Chemin(QStringLiteral("Alvane.ini")));
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray("[Param\xE8tres]\r\n") + cles);
}

QByteArray LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pixels jaunes et rouges d'un pion du menu (images PIONJAUNE et PIONROUGE) : 1 jaune,
// 2 rouge, 0 aucun pion vu dans la zone.
int CouleurPionMenu(const QImage& image, QRect zone) {
    zone &= image.rect();
    int jaunes = 0, rouges = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) < 150 || qBlue(p) > 80) continue;
            if (qGreen(p) > 120)
                ++jaunes;
            else if (qGreen(p) < 100)
                ++rouges;
        }
    if (jaunes >= 40 && jaunes > 2 * rouges) return 1;
    if (rouges >= 40 && rouges > 2 * jaunes) return 2;
    return 0;
}

// Pixels proches d'une couleur (le texte lissé n'a pas partout sa couleur exacte).
int CompterProche(const QImage& image, QRect zone, QRgb couleur, int ecart = 24) {
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(couleur)) <= ecart &&
                std::abs(qGreen(p) - qGreen(couleur)) <= ecart &&
                std::abs(qBlue(p) - qBlue(couleur)) <= ecart)
                ++n;
        }
    return n;
}

// Les couleurs du texte de la discussion, celles des cases du plateau.
const QRgb TexteJaune = qRgb(216, 175, 2);
const QRgb TexteRouge = qRgb(216, 60, 2);
// Les panneaux de la discussion et la ligne de saisie, dans le plateau.
const QRect PanneauGauche(7, 225, 156, 463);
const QRect PanneauDroit(861, 225, 156, 463);
constexpr int HautSaisie = 703;

// Les pions vus, sans la différence entre un pion gagnant allumé et un pion éteint.
using TOccupation = std::array<std::array<bool, 6>, 7>;
TOccupation Occupation(const TGrille& g) {
    TOccupation o{};
    for (size_t c = 0; c < 7; ++c)
        for (size_t r = 0; r < 6; ++r)
            o[c][r] = g[c][r] != 0;
    return o;
}

// Un libellé apparu sous la souris (« Jouer » à la place de « Lancer le serveur », « Non »
// là où était « OK ») est déjà allumé : la souris s'en écarte d'abord, comme une main qui y
// revient, puis clique.
bool CliquerSur(TEcranX& ecran, const TFenetreX& fenetre, int ligne) {
    if (LibelleVu(ecran, fenetre, ligne, 2)) ecran.Deplacer(fenetre.Cadre.topLeft() + QPoint(8, 8));
    return CliquerLibelle(ecran, fenetre, ligne);
}

// Un poste de jeu : son écran, sa copie du programme, son menu et son plateau.
struct TPoste {
    explicit TPoste(const char* nom) : Nom(nom) {}
    const char* Nom;
    TEcranX* Ecran = nullptr;
    TAlvaneX* Alvane = nullptr;
    TFenetreX Menu;
    TFenetreX Plateau;

    QImage Capture() const { return Ecran->Capture(); }
    TGrille Grille() const { return LireGrille(Capture(), Plateau); }
    int Pions() const { return CompterPions(Grille()); }
    bool Cliquer(int ligne) const { return CliquerSur(*Ecran, Menu, ligne); }
    // Le libellé se voit, éteint ou allumé sous la souris.
    bool Vu(int ligne) const {
        return LibelleVu(*Ecran, Menu, ligne, 1) || LibelleVu(*Ecran, Menu, ligne, 2);
    }
    bool Attendu(int ligne, std::chrono::milliseconds delai = 15s) const {
        return Attendre([&] { return Vu(ligne); }, delai);
    }
    // Le plateau : la fenêtre 1024×768 qui n'est pas le menu, peinte. Une fenêtre tout juste
    // montrée laisse voir le menu d'en dessous tant qu'elle n'a rien peint : le plateau d'un
    // match en réseau se reconnaît aux cadres blancs de ses deux panneaux de discussion.
    bool AttendrePlateau() {
        std::optional<TFenetreX> plateau;
        const bool vu = Attendre(
            [&] {
                plateau = Ecran->AttendreFenetre(
                    [&](const TFenetreX& f) { return f.Cadre.size() == QSize(1024, 768) && f.Id != Menu.Id; },
                    0ms);
                if (!plateau) return false;
                const QImage image = Capture();
                const QPoint o = plateau->Cadre.topLeft();
                return CompterCouleur(image, QRect(o + QPoint(0, 300), QSize(3, 300)), 0xFFFFFF) >= 250 &&
                       CompterCouleur(image, QRect(o + QPoint(854, 300), QSize(3, 300)), 0xFFFFFF) >= 250;
            },
            30s);
        if (vu) Plateau = *plateau;
        return vu;
    }
    bool PlateauFerme() const {
        return Attendre(
            [&] {
                for (const TFenetreX& f : Ecran->Fenetres())
                    if (f.Id == Plateau.Id) return false;
                return true;
            },
            15s);
    }
    // Comme une main : au-dessus de la colonne, puis un clic.
    void CliquerColonne(int colonne) const {
        const QPoint p = Plateau.Cadre.topLeft() + QPoint(172 + 91 * colonne - 61 + 38, 60 + 200);
        Ecran->Deplacer(p + QPoint(colonne < 7 ? 20 : -20, 0));
        Ecran->Deplacer(p);
        Ecran->Appuyer();
        Ecran->Relacher();
    }
    // Le champ de l'adresse ou du code (rejoindre en réseau local : en haut 410 ; sur Internet :
    // en haut 508).
    void CliquerChampNoIP(int haut) const { Ecran->Cliquer(Menu.Cadre.topLeft() + QPoint(790, haut + 12)); }
    // La couleur du pion de l'hôte (page qui crée une partie du réseau local) ou de l'invité (à
    // droite de « Vous jouez avec les pions », pages qui rejoignent une partie).
    int CouleurHote(int haut = 598) const {
        return CouleurPionMenu(Capture(), QRect(Menu.Cadre.topLeft() + QPoint(866, haut - 4), QSize(30, 30)));
    }
    int CouleurInvite(int haut = 505) const {
        return CouleurPionMenu(Capture(),
                               QRect(Menu.Cadre.topLeft() + QPoint(800, haut - 4), QSize(224, 36)));
    }
    // Une fenêtre de ce genre sur l'écran du poste.
    std::optional<TFenetreX> Fenetre(bool (*genre)(const TFenetreX&)) const {
        return Ecran->AttendreFenetre(genre, 15s);
    }
};

// Le menu de ce programme lancé, peint jusqu'à son titre.
bool MenuPret(TPoste& p) {
    const auto menu = p.Alvane->AttendreGrandeFenetre();
    if (!menu) return false;
    p.Menu = *menu;
    return CentreLibelle(*p.Ecran, p.Menu, 40).has_value();
}

// Les deux postes d'une partie en réseau et ce qu'ils font ensemble ; chaque étape dit si
// elle a réussi et, sinon, laisse les deux écrans dans les dossiers des programmes.
class TPartieReseau {
public:
    TPoste Hote{"hôte"};
    TPoste Invite{"invité"};
    // Les colonnes jouées dans l'ordre, comme la liste des coups d'une partie enregistrée.
    std::string Coups;

    bool Echec(const char* quoi, int ligne) {
        QString captures;
        for (const TPoste* p : {&Hote, &Invite}) {
            if (!p->Alvane) continue;
            captures +=
                p->Alvane->Sauver(QStringLiteral("echec-%1").arg(ligne)) + QStringLiteral(" (fenêtres :");
            for (const TFenetreX& f : p->Ecran->Fenetres())
                captures += QStringLiteral(" %1 %2×%3+%4+%5")
                                .arg(f.Id)
                                .arg(f.Cadre.width())
                                .arg(f.Cadre.height())
                                .arg(f.Cadre.x())
                                .arg(f.Cadre.y());
            captures += QStringLiteral(") ");
        }
        ADD_FAILURE_AT(__FILE__, ligne) << "échec : " << quoi << " ; écrans : " << captures.toStdString();
        return false;
    }

    // L'hôte a lancé son serveur, l'invité tape l'adresse et le contacte : ils se saluent.
    bool ConnecterTCP(bool dejaSurLaPage = false);
    // Chacun joue à la souris sur son écran, l'hôte dans sa colonne, l'invité dans la sienne,
    // jusqu'à tant de pions sur le plateau ou la fin de la manche ; les deux plateaux
    // montrent chaque pion.
    bool Jouer(int colonneHote, int colonneInvite, int pions, std::chrono::milliseconds attenteDistante = 5s);
    // Le même plateau des deux côtés.
    bool MemesPlateaux(std::chrono::milliseconds delai = 10s) {
        TGrille h, i;
        return Attendre(
            [&] {
                h = Hote.Grille();
                i = Invite.Grille();
                return Occupation(h) == Occupation(i);
            },
            delai);
    }
    // Échap, puis « Déconnexion » sur le parchemin de ce poste.
    bool Deconnecter(TPoste& p) {
        p.Ecran->Touche("Escape");
        const auto parchemin = p.Fenetre(EstParchemin);
        if (!parchemin) return Echec("le parchemin du jeu ne s'est pas ouvert", __LINE__);
        if (!CliquerSur(*p.Ecran, *parchemin, Ligne::Deconnexion))
            return Echec("« Déconnexion » absente", __LINE__);
        return true;
    }
    // Après la déconnexion : le message du départ de l'adversaire (s'il est attendu), puis
    // « Enregistrer la partie ? » ; « Oui » enregistre sous ce nom, « Non » laisse tout.
    bool RepondreOffre(TPoste& p, bool messageDepart, const QString& nom) {
        auto info = p.Fenetre(EstInformations);
        if (!info) return Echec("pas de fenêtre d'informations après la déconnexion", __LINE__);
        if (messageDepart) {
            // « Votre adversaire s'est déconnecté. » n'a que « OK ».
            if (!Attendre([&] { return LibelleVu(*p.Ecran, *info, Ligne::OK); }, 10s) ||
                LibelleVu(*p.Ecran, *info, Ligne::Oui))
                return Echec("le départ de l'adversaire n'est pas annoncé", __LINE__);
            if (!CliquerSur(*p.Ecran, *info, Ligne::OK)) return Echec("« OK » du message", __LINE__);
            info = p.Fenetre(EstInformations);
            if (!info) return Echec("pas d'offre d'enregistrer après le message", __LINE__);
        }
        if (!Attendre([&] { return LibelleVu(*p.Ecran, *info, Ligne::Oui); }, 10s))
            return Echec("l'offre d'enregistrer la partie n'est pas venue", __LINE__);
        if (nom.isEmpty()) {
            if (!CliquerSur(*p.Ecran, *info, Ligne::Non)) return Echec("« Non » de l'offre", __LINE__);
            return true;
        }
        if (!CliquerSur(*p.Ecran, *info, Ligne::Oui)) return Echec("« Oui » de l'offre", __LINE__);
        if (!p.Fenetre(EstOuverture)) return Echec("le navigateur des parties ne s'est pas ouvert", __LINE__);
        // Le champ du nom a le focus ; Entrée sauve dans la case choisie (la première).
        p.Ecran->Taper(nom);
        p.Ecran->Touche("Return");
        const QString fichier = p.Alvane->Chemin(QStringLiteral("Parties/Alvane1.kv"));
        if (!Attendre([&] { return LireFichier(fichier).contains("Nom=" + nom.toUtf8()); }, 10s))
            return Echec("la partie n'est pas enregistrée", __LINE__);
        return true;
    }
};

bool TPartieReseau::ConnecterTCP(bool dejaSurLaPage) {
    if (!dejaSurLaPage) {
        if (!Invite.Cliquer(Ligne::NouvellePartie) || !Invite.Cliquer(Ligne::Reseau) ||
            !Invite.Cliquer(Ligne::RejoindreLocal))
            return Echec("l'invité n'arrive pas à « Rejoindre une partie »", __LINE__);
    }
    if (!Hote.Cliquer(Ligne::LancerServeur)) return Echec("« Lancer le serveur »", __LINE__);
    // Le serveur écoute : « Stopper le serveur » remplace « Lancer le serveur ».
    if (!Attendre([&] { return Hote.Vu(LigneReseau::StopperServeur); }, 10s))
        return Echec("le serveur ne s'est pas lancé", __LINE__);

    // L'adresse tapée chiffre à chiffre : « Contacter le serveur » vient avec le quatrième nombre.
    Invite.CliquerChampNoIP(410);
    Invite.Ecran->Taper(QStringLiteral("127.0.0."));
    Pause(300ms);
    if (Invite.Vu(Ligne::Contacter)) return Echec("« Contacter » avant l'adresse complète", __LINE__);
    Invite.Ecran->Taper(QStringLiteral("1"));
    if (!Invite.Attendu(Ligne::Contacter, 5s))
        return Echec("« Contacter » absent, adresse complète", __LINE__);
    if (!Invite.Cliquer(Ligne::Contacter)) return Echec("clic sur « Contacter le serveur »", __LINE__);

    // Salués : « Vous êtes connecté avec » des deux côtés, « Jouer » chez l'hôte ; l'hôte
    // jaune, l'invité rouge.
    if (!Hote.Attendu(LigneReseau::ConnecteHote) || !Hote.Attendu(Ligne::JouerServeur))
        return Echec("l'hôte ne voit pas l'invité", __LINE__);
    if (!Invite.Attendu(LigneReseau::ConnecteInvite)) return Echec("l'invité ne voit pas l'hôte", __LINE__);
    if (!Attendre([&] { return Hote.CouleurHote() == 1 && Invite.CouleurInvite() == 2; }, 5s))
        return Echec("couleurs de départ (hôte jaune, invité rouge)", __LINE__);
    return true;
}

bool TPartieReseau::Jouer(int colonneHote, int colonneInvite, int pions,
                          std::chrono::milliseconds attenteDistante) {
    const auto fin = std::chrono::steady_clock::now() + 50s;
    // Qui a le trait au premier pion ? Celui dont le clic fait tomber un pion.
    int trait = 0; // 0 inconnu, 1 l'hôte, 2 l'invité
    for (;;) {
        const TGrille g = Hote.Grille();
        const int n = CompterPions(g);
        if (n >= pions || MancheFinie(g)) return true;
        if (std::chrono::steady_clock::now() > fin) return Echec("la manche ne finit pas", __LINE__);
        bool joue = false;
        for (const int cote : {1, 2}) {
            if (trait != 0 && cote != trait) continue;
            TPoste& p = cote == 1 ? Hote : Invite;
            const int colonne = cote == 1 ? colonneHote : colonneInvite;
            p.CliquerColonne(colonne);
            if (Attendre([&] { return p.Pions() > n; }, trait == 0 ? 1500ms : 3s)) {
                joue = true;
                trait = 3 - cote;
                Coups += static_cast<char>('0' + colonne);
                break;
            }
        }
        if (!joue) continue; // un clic tombé pendant la fin d'une chute : on recommence
        // Le pion arrive chez l'autre, posé au même endroit.
        if (!Attendre([&] { return Hote.Pions() == n + 1 && Invite.Pions() == n + 1; }, attenteDistante))
            return Echec("un pion joué n'est pas arrivé chez l'autre", __LINE__);
        // Fin de la chute des deux côtés avant le coup suivant.
        if (!MemesPlateaux()) return Echec("les deux plateaux diffèrent", __LINE__);
        Pause(350ms);
    }
}

} // namespace

// Par TCP : l'hôte crée la partie du réseau local, l'invité la rejoint par son adresse ; les
// couleurs s'échangent, une manche se joue des deux côtés jusqu'au bout, on se parle, la
// manche suivante commence, puis l'invité se déconnecte et chacun enregistre la partie.
TEST_F(Scenario, ReseauTCP) {
    const int port = PortLibre();
    ASSERT_GT(port, 0);
    TEcranX& second = AutreEcran();
    ASSERT_TRUE(second.Pret());
    TPartieReseau m;
    m.Hote.Ecran = &Ecran();
    m.Hote.Alvane = &Programme(QStringLiteral("-hote"));
    m.Invite.Ecran = &second;
    m.Invite.Alvane = &Programme(QStringLiteral("-invite"), second);
    for (TPoste* p : {&m.Hote, &m.Invite})
        EcrireReglages(*p->Alvane, "Port=" + QByteArray::number(port) + "\r\n");
    // Les deux démarrent ensemble.
    m.Hote.Alvane->Lancer();
    m.Invite.Alvane->Lancer();
    ASSERT_TRUE(MenuPret(m.Hote) || m.Echec("menu de l'hôte", __LINE__));
    ASSERT_TRUE(MenuPret(m.Invite) || m.Echec("menu de l'invité", __LINE__));

    ASSERT_TRUE((m.Hote.Cliquer(Ligne::NouvellePartie) && m.Hote.Cliquer(Ligne::Reseau) &&
                 m.Hote.Cliquer(Ligne::CreerLocal)) ||
                m.Echec("l'hôte n'arrive pas à « Créer une partie »", __LINE__));
    ASSERT_TRUE(m.ConnecterTCP());

    // L'hôte clique son pion : il prend le rouge, l'invité reçoit le jaune.
    m.Hote.Ecran->Cliquer(m.Hote.Menu.Cadre.topLeft() + QPoint(881, 609));
    ASSERT_TRUE(Attendre([&] { return m.Hote.CouleurHote() == 2 && m.Invite.CouleurInvite() == 1; }, 5s) ||
                m.Echec("l'échange des couleurs", __LINE__));

    // « Jouer » : le plateau s'ouvre des deux côtés.
    ASSERT_TRUE(m.Hote.Cliquer(Ligne::JouerServeur) || m.Echec("« Jouer »", __LINE__));
    ASSERT_TRUE(m.Hote.AttendrePlateau() || m.Echec("plateau de l'hôte", __LINE__));
    ASSERT_TRUE(m.Invite.AttendrePlateau() || m.Echec("plateau de l'invité", __LINE__));

    // Une manche : l'hôte (rouge) toujours en colonne 1, l'invité (jaune) en colonne 2 ; celui
    // qui commence aligne quatre pions dans sa colonne.
    ASSERT_TRUE(m.Jouer(1, 2, 42));
    const TGrille finHote = m.Hote.Grille();
    ASSERT_TRUE(MancheFinie(finHote) || m.Echec("la manche n'est pas finie", __LINE__));
    ASSERT_TRUE(Attendre([&] { return MancheFinie(m.Invite.Grille()); }, 5s) ||
                m.Echec("la fin de manche chez l'invité", __LINE__));
    ASSERT_TRUE(m.MemesPlateaux() || m.Echec("plateaux différents à la fin", __LINE__));
    EXPECT_EQ(CompterPions(finHote), 7);
    // Les pions de l'hôte sont rouges, ceux de l'invité jaunes, sur les deux plateaux.
    for (const TPoste* p : {&m.Hote, &m.Invite}) {
        const TGrille g = p->Grille();
        for (size_t r = 0; r < 3; ++r) {
            EXPECT_TRUE(g[0][r] == 2 || g[0][r] == 3) << p->Nom << " colonne 1, rangée " << r + 1;
            EXPECT_TRUE(g[1][r] == 1 || g[1][r] == 3) << p->Nom << " colonne 2, rangée " << r + 1;
        }
    }

    // La discussion, la manche finie : l'hôte écrit (à gauche chez les deux), l'invité répond
    // (à droite). Le clic de l'hôte sur sa ligne de saisie agit comme sur la fenêtre : la manche
    // suivante commence, vide, des deux côtés ; écrire n'y joue rien.
    const QImage avantHote = m.Hote.Capture(), avantInvite = m.Invite.Capture();
    const QRect gaucheInvite = PanneauGauche.translated(m.Invite.Plateau.Cadre.topLeft());
    const QRect droitHote = PanneauDroit.translated(m.Hote.Plateau.Cadre.topLeft());
    const int rougeAvant = CompterProche(avantInvite, gaucheInvite, TexteRouge);
    const int jauneAvant = CompterProche(avantHote, droitHote, TexteJaune);
    const QPoint saisieHote = m.Hote.Plateau.Cadre.topLeft() + QPoint(PanneauGauche.left() + 2 + 76, HautSaisie + 9);
    m.Hote.Ecran->Cliquer(saisieHote);
    ASSERT_TRUE(Attendre([&] { return m.Hote.Pions() == 0 && m.Invite.Pions() == 0; }, 10s) ||
                m.Echec("le clic sur la ligne de saisie ne lance pas la manche suivante", __LINE__));
    m.Hote.Ecran->Taper(QStringLiteral("merci"));
    Pause(300ms);
    EXPECT_EQ(m.Hote.Pions(), 0) << "des lettres tapées dans la discussion";
    // Une majuscule : la touche Maj seule ne doit pas non plus aller au plateau.
    m.Hote.Ecran->Taper(QStringLiteral(", Une autre ?"));
    Pause(300ms);
    EXPECT_EQ(m.Hote.Pions(), 0) << "une majuscule tapée dans la discussion";
    m.Hote.Ecran->Touche("Return");
    ASSERT_TRUE(
        Attendre(
            [&] { return CompterProche(m.Invite.Capture(), gaucheInvite, TexteRouge) > rougeAvant + 30; },
            10s) ||
        m.Echec("le message de l'hôte n'est pas arrivé", __LINE__));
    m.Invite.Ecran->Cliquer(m.Invite.Plateau.Cadre.topLeft() +
                            QPoint(PanneauDroit.left() + 2 + 76, HautSaisie + 9));
    m.Invite.Ecran->Taper(QStringLiteral("Volontiers"));
    m.Invite.Ecran->Touche("Return");
    ASSERT_TRUE(
        Attendre([&] { return CompterProche(m.Hote.Capture(), droitHote, TexteJaune) > jauneAvant + 30; },
                 10s) ||
        m.Echec("le message de l'invité n'est pas arrivé", __LINE__));
    // Chacun voit aussi son propre message, de son côté.
    EXPECT_GT(
        CompterProche(m.Hote.Capture(), PanneauGauche.translated(m.Hote.Plateau.Cadre.topLeft()), TexteRouge),
        CompterProche(avantHote, PanneauGauche.translated(m.Hote.Plateau.Cadre.topLeft()), TexteRouge) + 30);
    EXPECT_GT(
        CompterProche(m.Invite.Capture(), PanneauDroit.translated(m.Invite.Plateau.Cadre.topLeft()),
                      TexteJaune),
        CompterProche(avantInvite, PanneauDroit.translated(m.Invite.Plateau.Cadre.topLeft()), TexteJaune) +
            30);
    EXPECT_EQ(m.Hote.Pions(), 0);
    EXPECT_EQ(m.Invite.Pions(), 0);

    // Le clic droit sur la ligne de saisie ouvre le menu du jeu, comme sur la fenêtre ;
    // « Reprendre » y revient. Puis trois pions de la nouvelle manche.
    m.Hote.Ecran->Cliquer(saisieHote, 3);
    const auto parchemin = m.Hote.Fenetre(EstParchemin);
    ASSERT_TRUE(parchemin.has_value() || m.Echec("le clic droit sur la ligne n'ouvre pas le menu", __LINE__));
    ASSERT_TRUE(CliquerSur(*m.Hote.Ecran, *parchemin, Ligne::Reprendre) || m.Echec("« Reprendre »", __LINE__));
    ASSERT_TRUE(Attendre([&] { return !m.Hote.Ecran->AttendreFenetre(EstParchemin, 0ms).has_value(); }, 10s) ||
                m.Echec("le menu du jeu reste ouvert", __LINE__));
    m.Coups.clear();
    ASSERT_TRUE(m.Jouer(4, 5, 3));
    const TGrille enCours = m.Hote.Grille();
    ASSERT_EQ(CompterPions(enCours), 3);

    // L'invité se déconnecte par le menu du jeu : les deux plateaux se ferment ; l'invité se
    // voit offrir l'enregistrement ; l'hôte apprend le départ, puis se le voit offrir aussi.
    ASSERT_TRUE(m.Deconnecter(m.Invite));
    ASSERT_TRUE(m.Invite.PlateauFerme() || m.Echec("le plateau de l'invité reste ouvert", __LINE__));
    ASSERT_TRUE(m.Hote.PlateauFerme() || m.Echec("le plateau de l'hôte reste ouvert", __LINE__));
    ASSERT_TRUE(m.RepondreOffre(m.Invite, false, QStringLiteral("Revanche")));
    ASSERT_TRUE(m.RepondreOffre(m.Hote, true, QStringLiteral("Revanche")));
    for (const TPoste* p : {&m.Hote, &m.Invite}) {
        const QByteArray partie = LireFichier(p->Alvane->Chemin(QStringLiteral("Parties/Alvane1.kv")));
        EXPECT_TRUE(partie.contains("Reseau=1")) << p->Nom << "\n" << partie.toStdString();
        EXPECT_TRUE(partie.contains("Partie=" + QByteArray::fromStdString(m.Coups) + "\r\n"))
            << p->Nom << " coups " << m.Coups << "\n"
            << partie.toStdString();
        // La manche gagnée par quatre pions alignés : quatre points à l'un, aucun à l'autre.
        EXPECT_TRUE(partie.contains("Gain=4\r\n") && partie.contains("Gain=0\r\n")) << p->Nom << "\n"
                                                                                    << partie.toStdString();
    }
    // L'hôte écoute toujours ; l'invité peut taper une autre adresse.
    EXPECT_TRUE(m.Hote.Attendu(LigneReseau::StopperServeur, 5s));
    EXPECT_TRUE(m.Invite.Attendu(LigneReseau::PrecedentRejoindre, 5s));
}

// La reprise : une partie en réseau de trois pions, l'hôte se déconnecte et l'enregistre ;
// il la recharge, recrée la partie, l'invité revient : chacun retrouve sa couleur par son nom
// et les deux plateaux montrent les pions enregistrés, puis la partie continue.
TEST_F(Scenario, ReseauReprise) {
    const int port = PortLibre();
    ASSERT_GT(port, 0);
    TEcranX& second = AutreEcran();
    ASSERT_TRUE(second.Pret());
    TPartieReseau m;
    m.Hote.Ecran = &Ecran();
    m.Hote.Alvane = &Programme(QStringLiteral("-hote"));
    m.Invite.Ecran = &second;
    m.Invite.Alvane = &Programme(QStringLiteral("-invite"), second);
    for (TPoste* p : {&m.Hote, &m.Invite})
        EcrireReglages(*p->Alvane, "Port=" + QByteArray::number(port) + "\r\n");
    m.Hote.Alvane->Lancer();
    m.Invite.Alvane->Lancer();
    ASSERT_TRUE(MenuPret(m.Hote) || m.Echec("menu de l'hôte", __LINE__));
    ASSERT_TRUE(MenuPret(m.Invite) || m.Echec("menu de l'invité", __LINE__));

    ASSERT_TRUE((m.Hote.Cliquer(Ligne::NouvellePartie) && m.Hote.Cliquer(Ligne::Reseau) &&
                 m.Hote.Cliquer(Ligne::CreerLocal)) ||
                m.Echec("l'hôte n'arrive pas à « Créer une partie »", __LINE__));
    ASSERT_TRUE(m.ConnecterTCP());
    ASSERT_TRUE(m.Hote.Cliquer(Ligne::JouerServeur) || m.Echec("« Jouer »", __LINE__));
    ASSERT_TRUE((m.Hote.AttendrePlateau() && m.Invite.AttendrePlateau()) || m.Echec("plateaux", __LINE__));
    ASSERT_TRUE(m.Jouer(3, 5, 3));
    const TGrille enregistree = m.Hote.Grille();
    ASSERT_TRUE(CompterPions(enregistree) == 3 || m.Echec("trois pions", __LINE__));

    // L'hôte se déconnecte et enregistre ; l'invité apprend son départ et refuse l'offre.
    ASSERT_TRUE(m.Deconnecter(m.Hote));
    ASSERT_TRUE((m.Hote.PlateauFerme() && m.Invite.PlateauFerme()) ||
                m.Echec("plateaux restés ouverts", __LINE__));
    ASSERT_TRUE(m.RepondreOffre(m.Hote, false, QStringLiteral("Reprise")));
    ASSERT_TRUE(m.RepondreOffre(m.Invite, true, QString()));
    EXPECT_FALSE(QFile::exists(m.Invite.Alvane->Chemin(QStringLiteral("Parties/Alvane1.kv"))));
    const QByteArray partie = LireFichier(m.Hote.Alvane->Chemin(QStringLiteral("Parties/Alvane1.kv")));
    EXPECT_TRUE(partie.contains("Partie=" + QByteArray::fromStdString(m.Coups) + "\r\n"))
        << partie.toStdString();

    // L'hôte revient à l'accueil et charge la partie : le menu l'attend sur la page du réseau.
    ASSERT_TRUE((m.Hote.Cliquer(LigneReseau::PrecedentCreationLocale) &&
                 m.Hote.Cliquer(LigneReseau::PrecedentModeReseau) && m.Hote.Cliquer(Ligne::PrecedentModeJeu) &&
                 m.Hote.Cliquer(Ligne::Chargement)) ||
                m.Echec("l'hôte n'arrive pas au chargement", __LINE__));
    const auto navigateur = m.Hote.Fenetre(EstOuverture);
    ASSERT_TRUE(navigateur.has_value() || m.Echec("le navigateur ne s'ouvre pas", __LINE__));
    ASSERT_TRUE(CliquerSur(*m.Hote.Ecran, *navigateur, Ligne::JouerOuverture) ||
                m.Echec("« Jouer » du navigateur", __LINE__));
    // « Reprise de la partie « Reprise » », en rouge clair sous le titre.
    const auto repriseVue = [&] {
        return CompterCouleur(m.Hote.Capture(),
                              QRect(m.Hote.Menu.Cadre.topLeft() + QPoint(560, 195), QSize(460, 40)),
                              0xFF6060) > 30;
    };
    ASSERT_TRUE((m.Hote.Attendu(Ligne::CreerLocal) && Attendre(repriseVue, 5s)) ||
                m.Echec("la ligne de reprise sur la page du réseau", __LINE__));
    ASSERT_TRUE(m.Hote.Cliquer(Ligne::CreerLocal) || m.Echec("« Créer une partie »", __LINE__));
    ASSERT_TRUE(Attendre(repriseVue, 5s) || m.Echec("la ligne de reprise sur la page de création", __LINE__));

    // L'invité attend sur sa page : il retape l'adresse et recontacte.
    ASSERT_TRUE(m.ConnecterTCP(true));
    ASSERT_TRUE(m.Hote.Cliquer(Ligne::JouerServeur) || m.Echec("« Jouer » de la reprise", __LINE__));
    ASSERT_TRUE((m.Hote.AttendrePlateau() && m.Invite.AttendrePlateau()) ||
                m.Echec("plateaux de la reprise", __LINE__));
    ASSERT_TRUE(
        Attendre([&] { return m.Hote.Grille() == enregistree && m.Invite.Grille() == enregistree; }, 10s) ||
        m.Echec("les pions enregistrés ne sont pas revenus", __LINE__));
    // La partie continue d'où elle était : le trait est à qui l'avait.
    m.Coups.clear();
    ASSERT_TRUE(m.Jouer(3, 5, 5));
    EXPECT_EQ(CompterPions(m.Invite.Grille()), 5);
}

// Par le relais : le vrai script sous « php -S ». L'hôte tape l'adresse du relais, crée la
// partie et reçoit un code de quatre lettres ; l'invité (le relais dans ses réglages) tape le
// code ; quelques pions passent d'un plateau à l'autre, puis l'invité s'en va proprement et
// le relais oublie la partie.
TEST_F(Scenario, ReseauRelais) {
    TServeurPhp relais(ScriptRelaisSource());
    ASSERT_TRUE(relais.Pret()) << "php -S n'a pas démarré";
    const QByteArray adresse = QByteArray::fromStdString(relais.Adresse());
    TEcranX& second = AutreEcran();
    ASSERT_TRUE(second.Pret());
    TPartieReseau m;
    m.Hote.Ecran = &Ecran();
    m.Hote.Alvane = &Programme(QStringLiteral("-hote"));
    m.Invite.Ecran = &second;
    m.Invite.Alvane = &Programme(QStringLiteral("-invite"), second);
    EcrireReglages(*m.Invite.Alvane, "Adresse Internet=" + adresse + "\r\n");
    m.Hote.Alvane->Lancer();
    m.Invite.Alvane->Lancer();
    ASSERT_TRUE(MenuPret(m.Hote) || m.Echec("menu de l'hôte", __LINE__));
    ASSERT_TRUE(MenuPret(m.Invite) || m.Echec("menu de l'invité", __LINE__));

    // L'hôte remplace l'adresse d'origine du relais par celle du script local.
    ASSERT_TRUE((m.Hote.Cliquer(Ligne::NouvellePartie) && m.Hote.Cliquer(Ligne::Reseau) &&
                 m.Hote.Cliquer(Ligne::CreerInternet)) ||
                m.Echec("l'hôte n'arrive pas à « Créer une partie » sur Internet", __LINE__));
    ASSERT_TRUE(m.Hote.Attendu(Ligne::CreerLaPartie) || m.Echec("« Créer la partie »", __LINE__));
    m.Hote.Ecran->Cliquer(m.Hote.Menu.Cadre.topLeft() + QPoint(790, 510));
    m.Hote.Ecran->Touche("Home");
    m.Hote.Ecran->ToucheEnfoncee("Shift_L", true);
    m.Hote.Ecran->Touche("End");
    m.Hote.Ecran->ToucheEnfoncee("Shift_L", false);
    m.Hote.Ecran->Taper(QString::fromLatin1(adresse));
    // Le clic sur « Créer la partie » valide d'abord l'adresse, qui part dans les réglages.
    ASSERT_TRUE(m.Hote.Cliquer(Ligne::CreerLaPartie) || m.Echec("clic sur « Créer la partie »", __LINE__));
    EXPECT_TRUE(Attendre(
        [&] {
            return LireFichier(m.Hote.Alvane->Chemin(QStringLiteral("Alvane.ini")))
                .contains("Adresse Internet=" + adresse);
        },
        5s));

    // Le code de la partie, tel que le relais le garde (il ne le liste à personne), et montré
    // sur la page.
    std::string code;
    ASSERT_TRUE(Attendre(
                    [&] {
                        const auto codes = relais.CodesParties();
                        if (codes.empty()) return false;
                        code = codes.front();
                        return true;
                    },
                    15s) ||
                m.Echec("le relais n'a pas de partie en attente", __LINE__));
    const QRect zoneCode(m.Hote.Menu.Cadre.topLeft() + QPoint(790 - 125, 395), QSize(250, 40));
    ASSERT_TRUE(Attendre([&] { return CompterCouleur(m.Hote.Capture(), zoneCode, 0xFFFF00) > 30; }, 10s) ||
                m.Echec("le code n'est pas affiché", __LINE__));
    EXPECT_TRUE(m.Hote.Attendu(LigneReseau::AnnulerPartie, 5s));

    // L'invité tape le code en minuscules : « Rejoindre la partie » vient avec la quatrième lettre.
    ASSERT_TRUE((m.Invite.Cliquer(Ligne::NouvellePartie) && m.Invite.Cliquer(Ligne::Reseau) &&
                 m.Invite.Cliquer(Ligne::RejoindreInternet)) ||
                m.Echec("l'invité n'arrive pas à « Rejoindre une partie » sur Internet", __LINE__));
    m.Invite.CliquerChampNoIP(508);
    m.Invite.Ecran->Taper(QString::fromStdString(code).toLower());
    ASSERT_TRUE(m.Invite.Attendu(Ligne::RejoindreLaPartie, 5s) ||
                m.Echec("« Rejoindre la partie » absente", __LINE__));
    ASSERT_TRUE(m.Invite.Cliquer(Ligne::RejoindreLaPartie) ||
                m.Echec("clic sur « Rejoindre la partie »", __LINE__));

    // Salués par le relais : l'hôte jaune, l'invité rouge, « Jouer » chez l'hôte.
    ASSERT_TRUE((m.Hote.Attendu(LigneReseau::ConnecteHoteInternet) && m.Hote.Attendu(Ligne::JouerInternet)) ||
                m.Echec("l'hôte ne voit pas l'invité", __LINE__));
    ASSERT_TRUE(m.Invite.Attendu(LigneReseau::ConnecteInviteInternet) ||
                m.Echec("l'invité ne voit pas l'hôte", __LINE__));
    ASSERT_TRUE(Attendre([&] { return m.Hote.CouleurHote(628) == 1 && m.Invite.CouleurInvite() == 2; }, 5s) ||
                m.Echec("couleurs de départ", __LINE__));
    ASSERT_TRUE(m.Hote.Cliquer(Ligne::JouerInternet) || m.Echec("« Jouer »", __LINE__));
    ASSERT_TRUE((m.Hote.AttendrePlateau() && m.Invite.AttendrePlateau()) || m.Echec("plateaux", __LINE__));

    // Quatre pions, chacun vu sur les deux plateaux : l'hôte en colonne 6, l'invité en 2.
    ASSERT_TRUE(m.Jouer(6, 2, 4, 10s));
    const TGrille g = m.Hote.Grille();
    ASSERT_EQ(CompterPions(g), 4);
    EXPECT_EQ(g, m.Invite.Grille());
    EXPECT_EQ(HauteurColonneVue(g, 6), 2);
    EXPECT_EQ(HauteurColonneVue(g, 2), 2);
    EXPECT_EQ(g[5][0], 1); // l'hôte joue les jaunes
    EXPECT_EQ(g[1][0], 2);

    // L'invité s'en va par le menu du jeu et n'enregistre rien ; l'hôte apprend son départ.
    ASSERT_TRUE(m.Deconnecter(m.Invite));
    ASSERT_TRUE((m.Invite.PlateauFerme() && m.Hote.PlateauFerme()) ||
                m.Echec("plateaux restés ouverts", __LINE__));
    ASSERT_TRUE(m.RepondreOffre(m.Invite, false, QString()));
    ASSERT_TRUE(m.RepondreOffre(m.Hote, true, QString()));
    // Chacun revient à son début de page ; les deux partis, le relais efface la partie.
    EXPECT_TRUE(m.Hote.Attendu(Ligne::CreerLaPartie, 5s));
    EXPECT_TRUE(m.Invite.Attendu(LigneReseau::GriseRejoindre, 5s));
    EXPECT_TRUE(Attendre([&] { return relais.CodesParties().empty(); }, 10s)) << "la partie reste sur le relais";
}
