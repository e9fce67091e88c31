// Les joueurs virtuels de bout en bout : une manche contre l'un d'eux depuis le menu (son
// chargement, son visage et son nom sur le plateau, ce qu'il a appris sauvé en partant), et
// la fenêtre de gestion (création, entraînement annulé, nouveau nom, suppression). Les
// fichiers des joueurs sont lus comme le programme les lit : chaque archive ouverte dans un
// dossier à part.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "players/archive.h"
#include "players/joueur.h"
#include "scenario.h"
#include "windows/libelles.h"

using namespace std::chrono_literals;

namespace {

// Lignes de la table des libellés propres à ces scénarios.

// Un joueur tel que son archive le garde.
struct TJoueurFichier {
    QString Chemin;
    QByteArray Octets; // l'archive entière
    QDateTime Date;    // sa dernière écriture
    TFicheJoueur Fiche;
    double ID = 0;
    QImage Visage; // 145 × 180, rouge pur autour de l'ovale
};

std::optional<TJoueurFichier> LireJoueurFichier(const QString& kvj, const QString& travail) {
    QDir(travail).removeRecursively();
    QDir().mkpath(travail);
    TJoueurFichier j;
    j.Chemin = kvj;
    QFile f(kvj);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    j.Octets = f.readAll();
    j.Date = QFileInfo(kvj).fileTime(QFileDevice::FileModificationTime);
    TBackupFile archive;
    if (!archive.Restore(kvj.toStdString(), travail.toStdString() + "/")) return std::nullopt;
    const QString fiche = travail + QLatin1Char('/') + QString::fromStdString(NomFichierJoueur);
    j.Fiche = LireFicheJoueur(fiche.toStdString());
    QFile texte(fiche);
    if (!texte.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lignes = texte.readAll().split('\n');
    if (lignes.size() < 2) return std::nullopt;
    j.ID = lignes[1].trimmed().toDouble();
    j.Visage = QImage(travail + QLatin1Char('/') + QString::fromStdString(NomFichierVisage))
                   .convertToFormat(QImage::Format_RGB32);
    QDir(travail).removeRecursively();
    if (j.Visage.isNull()) return std::nullopt;
    return j;
}

// Les joueurs du dossier, dans l'ordre de leur création (celui des listes du programme).
std::vector<TJoueurFichier> LireDossierJoueurs(const QString& dossier, const QString& travail) {
    std::vector<TJoueurFichier> joueurs;
    for (const QString& nom : QDir(dossier).entryList({QStringLiteral("*.kvj")}, QDir::Files))
        if (auto j = LireJoueurFichier(dossier + QLatin1Char('/') + nom, travail)) joueurs.push_back(*j);
    std::sort(joueurs.begin(), joueurs.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
    return joueurs;
}

int Nommer(const std::vector<TJoueurFichier>& joueurs, const std::string& nom) {
    for (size_t i = 0; i < joueurs.size(); ++i)
        if (joueurs[i].Fiche.Nom == nom) return static_cast<int>(i);
    return -1;
}

// Part des pixels du visage (hors rouge, transparent à l'écran) retrouvés tels quels à l'écran,
// le coin du visage en ce point (ou à deux pixels près).
double Ressemblance(const QImage& capture, QPoint coin, const QImage& visage) {
    double meilleure = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int vus = 0, egaux = 0;
            for (int y = 0; y < visage.height(); y += 2) {
                const int ye = coin.y() + dy + y;
                if (ye < 0 || ye >= capture.height()) continue;
                const auto* source = reinterpret_cast<const QRgb*>(visage.constScanLine(y));
                const auto* ecran = reinterpret_cast<const QRgb*>(capture.constScanLine(ye));
                for (int x = 0; x < visage.width(); x += 2) {
                    const int xe = coin.x() + dx + x;
                    if ((source[x] & 0xFFFFFF) == 0xFF0000 || xe < 0 || xe >= capture.width()) continue;
                    ++vus;
                    egaux += (source[x] & 0xFFFFFF) == (ecran[xe] & 0xFFFFFF);
                }
            }
            if (vus > 0) meilleure = std::max(meilleure, double(egaux) / vus);
            if (meilleure > 0.98) return meilleure;
        }
    return meilleure;
}

// Le joueur dont le visage se voit à cet endroit, ou −1.
int VisageVu(const QImage& capture, QPoint coin, const std::vector<TJoueurFichier>& joueurs) {
    for (size_t i = 0; i < joueurs.size(); ++i)
        if (Ressemblance(capture, coin, joueurs[i].Visage) > 0.95) return static_cast<int>(i);
    return -1;
}

// Les libellés de question (« Oui », « Non ») sont trop proches pour la zone large d'un
// libellé aligné à gauche : sa boîte de couleur est cherchée sur 70 pixels seulement.
bool CliquerQuestion(TEcranX& ecran, const TFenetreX& fenetre, int ligne) {
    const TListeLabel& l = ListeLibelles[static_cast<size_t>(ligne - 1)];
    QRect zone = ZoneLibelle(ligne, fenetre);
    zone.setWidth(70);
    QPoint centre;
    if (!Attendre(
            [&] {
                const QRect boite = BoiteCouleur(ecran.Capture(), zone, l.Couleur[0]);
                centre = boite.center();
                return boite.width() > 10;
            },
            10s))
        return false;
    ecran.Deplacer(centre + QPoint(0, 30));
    ecran.Deplacer(centre);
    if (!Attendre([&] { return CompterCouleur(ecran.Capture(), zone, l.Couleur[1]) >= 6; }, 5s)) return false;
    ecran.Appuyer();
    ecran.Relacher();
    return true;
}

// Hauteur du titre vert de la fenêtre d'informations : une ligne ou deux.
int HauteurTitre(const QImage& capture, const TFenetreX& informations) {
    return BoiteCouleur(capture, informations.Cadre.adjusted(0, 0, 0, -80), 0x00FF00).height();
}

bool Existe(const TEcranX& ecran, unsigned long id) {
    for (const TFenetreX& f : ecran.Fenetres())
        if (f.Id == id) return true;
    return false;
}

std::function<bool(const TFenetreX&)> Titree(const char* debut) {
    const QString titre = QString::fromUtf8(debut);
    return [titre](const TFenetreX& f) { return f.Titre.startsWith(titre); };
}

} // namespace

// Nouvelle partie → contre un joueur virtuel : le joueur choisi aux flèches, chargé par la
// fenêtre d'informations, montré sur le plateau ; une manche ; le retour au menu sauve ce
// qu'il a appris dans son archive, et seulement la sienne.
TEST_F(Scenario, ContreJoueurVirtuel) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const QString travail = alvane.Chemin(QStringLiteral(".lecture"));
    const std::vector<TJoueurFichier> joueurs =
        LireDossierJoueurs(alvane.Chemin(QStringLiteral("Joueurs")), travail);
    ASSERT_EQ(joueurs.size(), 20u);

    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::ContreVirtuel));
    // Page du joueur virtuel : son visage, haut 380, centré sur x = 790.
    const QPoint coinMenu = menu.Cadre.topLeft() + QPoint(790 - 145 / 2, 380);
    int vu = -1;
    VERIFIER(Attendre([&] { return (vu = VisageVu(Ecran().Capture(), coinMenu, joueurs)) >= 0; }, 10s));
    // Les flèches parcourent la liste dans l'ordre de création, jusqu'à Tom : fort,
    // il finit vite la manche, et il n'a encore rien appris.
    const int cible = Nommer(joueurs, "Tom");
    ASSERT_GE(cible, 0);
    ASSERT_EQ(joueurs[static_cast<size_t>(cible)].Fiche.NbEtats, 0);
    for (int n = 0; vu != cible && n < 10; ++n) {
        // Par le plus court : « suivant » en (885, 460), « précédent » en (675, 460).
        const int avant = vu;
        const int pas = (cible - vu + 20) % 20 <= 10 ? 1 : -1;
        Ecran().Cliquer(menu.Cadre.topLeft() + QPoint(pas > 0 ? 885 + 11 : 675 + 11, 460 + 11));
        VERIFIER(Attendre(
            [&] {
                vu = VisageVu(Ecran().Capture(), coinMenu, joueurs);
                return vu >= 0 && vu != avant;
            },
            5s));
        EXPECT_EQ(vu, (avant + pas + 20) % 20);
    }
    VERIFIER(vu == cible);
    const TJoueurFichier& adversaire = joueurs[static_cast<size_t>(cible)];

    // « Jouer » : la fenêtre d'informations charge le joueur, son animation tourne, « Annuler »
    // s'offre.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::JouerVirtuel));
    const auto chargement = Ecran().AttendreFenetre(EstInformations, 10s);
    VERIFIER(chargement.has_value());
    EXPECT_TRUE(menu.Cadre.contains(chargement->Cadre));
    VERIFIER(Attendre([&] { return HauteurTitre(Ecran().Capture(), *chargement) > 8; }, 5s));
    EXPECT_TRUE(LibelleVu(Ecran(), *chargement, Ligne::AnnulerChargement));
    const QRect animation(chargement->Cadre.topLeft() + QPoint(130, 80), QSize(100, 100));
    const QImage image = Ecran().Capture().copy(animation);
    VERIFIER(ZonePeinte(image, image.rect()));
    VERIFIER(Attendre([&] { return Ecran().Capture().copy(animation) != image; }, 3s));

    // Le plateau, une fois le joueur chargé : son visage à droite, son nom au-dessus de son
    // score, dans sa couleur (l'autre que celle de la personne, à gauche).
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(Existe(Ecran(), chargement->Id));
    VERIFIER(Attendre(
        [&] {
            return Ressemblance(Ecran().Capture(), plateau.Cadre.topLeft() + QPoint(865, 305),
                                adversaire.Visage) > 0.95;
        },
        5s));
    {
        const QImage capture = Ecran().Capture();
        const QRect nomGauche(plateau.Cadre.topLeft() + QPoint(0, 25), QSize(172, 26));
        const QRect nomDroite(plateau.Cadre.topLeft() + QPoint(852, 25), QSize(172, 26));
        // Les noms du plateau : le jaune des joueurs, et leur rouge éclairci pour se lire sur le halo.
        constexpr uint32_t Jaune = 0xD8AF02, Rouge = 0xEA4102;
        const bool personneJaune = CompterCouleur(capture, nomGauche, Jaune) > 10;
        EXPECT_NE(personneJaune, CompterCouleur(capture, nomGauche, Rouge) > 10);
        EXPECT_GT(CompterCouleur(capture, nomDroite, personneJaune ? Rouge : Jaune), 10);
        EXPECT_EQ(CompterCouleur(capture, nomDroite, personneJaune ? Jaune : Rouge), 0);
    }

    const TGrille grille = JouerJusquAuBout(plateau, {1, 2, 3, 4, 5, 6, 7});
    VERIFIER(MancheFinie(grille));

    // Échap → « Retour au menu » : d'abord « Enregistrer la partie ? » (une ligne) → Non,
    // puis la mémoire du joueur (deux lignes, son nom) → Oui, et la mise à jour.
    Ecran().Touche("Escape");
    const auto parchemin = Ecran().AttendreFenetre(EstParchemin, 10s);
    VERIFIER(parchemin.has_value());
    VERIFIER(CliquerLibelle(Ecran(), *parchemin, Ligne::RetourMenu));
    VERIFIER(Attendre([&] { return !Existe(Ecran(), parchemin->Id); }, 5s));
    auto question = Ecran().AttendreFenetre(EstInformations, 10s);
    VERIFIER(question.has_value());
    VERIFIER(Attendre([&] { return LibelleVu(Ecran(), *question, Ligne::Non); }, 5s));
    const int uneLigne = HauteurTitre(Ecran().Capture(), *question);
    VERIFIER(CliquerQuestion(Ecran(), *question, Ligne::Non));
    // La même fenêtre revient pour la seconde question : le titre change de hauteur.
    int deuxLignes = 0;
    VERIFIER(Attendre(
        [&] {
            question = Ecran().AttendreFenetre(EstInformations, 0ms);
            if (!question || !LibelleVu(Ecran(), *question, Ligne::Oui)) return false;
            deuxLignes = HauteurTitre(Ecran().Capture(), *question);
            return deuxLignes > uneLigne * 3 / 2;
        },
        10s));
    VERIFIER(CliquerQuestion(Ecran(), *question, Ligne::Oui));
    VERIFIER(Attendre([&] { return !Existe(Ecran(), plateau.Id); }, 20s));
    EXPECT_FALSE(Ecran().AttendreFenetre(EstInformations, 0ms).has_value());

    // Son archive est réécrite : une partie de plus contre une personne, des positions apprises.
    const auto apres = LireJoueurFichier(adversaire.Chemin, travail);
    VERIFIER(apres.has_value());
    EXPECT_NE(apres->Date, adversaire.Date);
    EXPECT_NE(apres->Octets, adversaire.Octets);
    EXPECT_EQ(apres->Fiche.Nom, adversaire.Fiche.Nom);
    EXPECT_EQ(apres->ID, adversaire.ID);
    EXPECT_EQ(apres->Fiche.NbFormation, adversaire.Fiche.NbFormation + 1);
    EXPECT_EQ(apres->Fiche.Caractere.NbPartiesHumains, adversaire.Fiche.Caractere.NbPartiesHumains + 1);
    EXPECT_GT(apres->Fiche.NbEtats, 0);
    EXPECT_GT(Ressemblance(apres->Visage, {}, adversaire.Visage), 0.99);
    // Les autres n'ont pas bougé, et le dossier de travail est parti.
    for (const TJoueurFichier& j : joueurs) {
        if (j.Chemin == adversaire.Chemin) continue;
        QFile f(j.Chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == j.Octets) << j.Chemin.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(alvane.Chemin(QStringLiteral("Temporaire"))));
    // Le menu est revenu, toujours sur la page du joueur virtuel (la souris hors des libellés).
    Ecran().Deplacer(menu.Cadre.topLeft() + QPoint(20, 20));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::JouerVirtuel).has_value());
}

// « Joueurs virtuels » : la fenêtre de gestion. Un joueur créé (sa progression à l'écran),
// un entraînement lancé puis annulé (l'archive intacte), un nouveau nom (l'archive suit),
// la suppression (l'archive part, la liste montre le dernier restant).
TEST_F(Scenario, GestionJoueursVirtuels) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const QString dossier = alvane.Chemin(QStringLiteral("Joueurs"));
    const QString travail = alvane.Chemin(QStringLiteral(".lecture"));
    const std::vector<TJoueurFichier> fournis = LireDossierJoueurs(dossier, travail);
    ASSERT_EQ(fournis.size(), 20u);
    const auto archives = [&] { return QDir(dossier).entryList({QStringLiteral("*.kvj")}, QDir::Files); };
    const auto chemin = [&](const char* nom) {
        return dossier + QLatin1Char('/') + QLatin1String(nom) + QStringLiteral(".kvj");
    };

    // La fenêtre s'ouvre sur le plus ancien joueur : son visage dans le cadre de gauche.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::JoueursVirtuels));
    const auto gestion = Ecran().AttendreFenetre(Titree("Gestion des joueurs virtuels"), 10s);
    VERIFIER(gestion.has_value());
    const QPoint g = gestion->Cadre.topLeft();
    // Le visage : groupe des propriétés en (10, 46), cadre en (14, 110), l'image centrée dedans.
    const QPoint coinVisage = g + QPoint(10 + 14 + (170 - 145) / 2, 46 + 110 + (201 - 180) / 2);
    VERIFIER(Attendre(
        [&] { return Ressemblance(Ecran().Capture(), coinVisage, fournis.front().Visage) > 0.95; }, 10s));

    // « Nouveau » : un nom tapé, le moins de parties possible (curseur au début, Origine) et
    // aucune de renforcement ; « Former », et la barre avance pendant la création.
    Ecran().Cliquer(g + QPoint(558, 69));
    const auto creation = Ecran().AttendreFenetre(Titree("Création d'un joueur virtuel"), 10s);
    VERIFIER(creation.has_value());
    const QPoint c = creation->Cadre.topLeft();
    Ecran().Cliquer(c + QPoint(100, 78)); // le champ du nom
    VERIFIER(AttendreClavier(*creation));
    Ecran().Taper(QStringLiteral("robin"));
    Ecran().Cliquer(c + QPoint(214, 313));
    Ecran().Touche("Home");
    Ecran().Cliquer(c + QPoint(214, 369));
    Ecran().Touche("Home");
    Ecran().Cliquer(c + QPoint(355, 495)); // « Former »
    const QRect jauge(c + QPoint(15, 418), QSize(530, 16));
    int partielles = 0;
    Attendre(
        [&] {
            if (!Existe(Ecran(), creation->Id)) return true;
            const int r = PixelsDeProgression(Ecran().Capture(), jauge);
            partielles += r > 0 && r < jauge.width() * 12;
            return false;
        },
        60s);
    VERIFIER(!Existe(Ecran(), creation->Id));
    EXPECT_GT(partielles, 0);
    EXPECT_EQ(archives().size(), 21);
    const auto robin = LireJoueurFichier(chemin("Robin"), travail);
    VERIFIER(robin.has_value());
    EXPECT_EQ(robin->Fiche.NbFormation, 500);
    EXPECT_EQ(robin->Fiche.NbRenforcement, 0);
    EXPECT_GT(robin->Fiche.NbEtats, 0);
    EXPECT_GT(robin->ID, fournis.back().ID);
    // La fenêtre montre le nouveau venu, le dernier de la liste.
    VERIFIER(
        Attendre([&] { return Ressemblance(Ecran().Capture(), coinVisage, robin->Visage) > 0.95; }, 10s));

    // « 10 000 » parties dans la liste, « Entraîner » : la barre avance ; « Annuler » l'arrête
    // et l'archive reste ce qu'elle était.
    VERIFIER(LancerEntrainement(g));
    const QRect barre(g + QPoint(24, 521), QSize(444, 14));
    int avant = 0;
    VERIFIER(Attendre([&] { return (avant = PixelsDeProgression(Ecran().Capture(), barre)) > 0; }, 20s));
    VERIFIER(Attendre([&] { return PixelsDeProgression(Ecran().Capture(), barre) > avant; }, 20s));
    Ecran().Cliquer(g + QPoint(270, 496)); // le même bouton, devenu « Annuler »
    VERIFIER(Attendre([&] { return PixelsDeProgression(Ecran().Capture(), barre) == 0; }, 20s));
    {
        const auto apres = LireJoueurFichier(chemin("Robin"), travail);
        VERIFIER(apres.has_value());
        EXPECT_EQ(apres->Octets, robin->Octets);
        EXPECT_EQ(apres->Date, robin->Date);
    }

    // Un nouveau nom : le double clic prend tout le champ ; « Valider » déplace l'archive.
    Ecran().DoubleCliquer(g + QPoint(10 + 14 + 85, 46 + 46 + 12));
    Ecran().Taper(QStringLiteral("robert"));
    Ecran().Cliquer(g + QPoint(558, 353)); // « Valider »
    VERIFIER(Attendre(
        [&] { return QFileInfo::exists(chemin("Robert")) && !QFileInfo::exists(chemin("Robin")); }, 10s));
    EXPECT_EQ(archives().size(), 21);
    {
        const auto robert = LireJoueurFichier(chemin("Robert"), travail);
        VERIFIER(robert.has_value());
        EXPECT_EQ(robert->Fiche.Nom, "Robert");
        EXPECT_EQ(robert->ID, robin->ID);
        EXPECT_EQ(robert->Fiche.NbFormation, robin->Fiche.NbFormation);
        EXPECT_EQ(robert->Fiche.NbEtats, robin->Fiche.NbEtats);
    }

    // « Supprimer » → « Oui » : l'archive part ; la fenêtre montre le dernier des restants.
    Ecran().Cliquer(g + QPoint(558, 211));
    const auto boite = Ecran().AttendreFenetre(
        [&](const TFenetreX& f) {
            return f.Titre == QStringLiteral("Alvane") && f.Id != menu.Id && f.Cadre.width() >= 300;
        },
        10s);
    VERIFIER(boite.has_value());
    // Peinte : le panneau des boutons, gris clair, en bas.
    const QRect panneau(boite->Cadre.bottomLeft() - QPoint(0, 53), QSize(boite->Cadre.width(), 54));
    VERIFIER(Attendre(
        [&] { return CompterCouleur(Ecran().Capture(), panneau, 0xF0F0F0) > panneau.width() * 20; }, 5s));
    // Deux boutons de 110 espacés de 10, centrés, au bas de la boîte : « Oui » à gauche.
    Ecran().Cliquer(boite->Cadre.topLeft() +
                    QPoint(boite->Cadre.width() / 2 - 60, boite->Cadre.height() - 27));
    VERIFIER(Attendre([&] { return !QFileInfo::exists(chemin("Robert")); }, 10s));
    QStringList noms;
    for (const TJoueurFichier& j : fournis)
        noms << QFileInfo(j.Chemin).fileName();
    noms.sort();
    EXPECT_EQ(archives(), noms);
    VERIFIER(Attendre(
        [&] { return Ressemblance(Ecran().Capture(), coinVisage, fournis.back().Visage) > 0.95; }, 10s));
    // Vingt joueurs : « suivant » passe du vingtième au premier.
    Ecran().Cliquer(g + QPoint(10 + 472 - 20, 10 + 14));
    VERIFIER(Attendre(
        [&] { return Ressemblance(Ecran().Capture(), coinVisage, fournis.front().Visage) > 0.95; }, 10s));

    // « Sortir » : la fenêtre se ferme et emporte son dossier de travail.
    Ecran().Cliquer(g + QPoint(558, 496));
    VERIFIER(Attendre([&] { return !Existe(Ecran(), gestion->Id); }, 10s));
    // Le menu relit alors ses joueurs par le même dossier, qu'il supprime à la fin.
    EXPECT_TRUE(
        Attendre([&] { return !QFileInfo::exists(alvane.Chemin(QStringLiteral("Temporaire"))); }, 10s));
    // Le menu, revenu, a ses libellés (la souris hors d'eux : « Sortir » est au-dessus de l'un).
    Ecran().Deplacer(menu.Cadre.topLeft() + QPoint(20, 20));
    VERIFIER(CentreLibelle(Ecran(), menu, Ligne::JoueursVirtuels).has_value());
}
