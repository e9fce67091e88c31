// alvane-outils capture : dessine la fenêtre du plateau sans écran, à quelques moments
// choisis d'une manche, et l'enregistre en PNG pour juger l'aspect sans lancer le jeu.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPixmap>
#include <cstdlib>
#include <iostream>

#include "commandes.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/ressources.h"
#include "shell/hasard.h"

namespace {

// Donne les tics à la main : l'image ne dépend pas de la vitesse de la machine.
void Tics(TFiche& f, int n) {
    for (int i = 0; i < n && f.Horloge().Tag > 0; ++i) {
        f.Controleur().HorlogeTimer();
        f.DXTimerTimer();
    }
}

void Coup(TFiche& f, int32_t colonne) {
    f.Controleur().ChangerColonne(colonne);
    f.Controleur().Jouer();
    Tics(f, 100);
}

// Largeur des images écrites ; 0 : la taille de la fenêtre. Les images de l'aide sont réduites.
int LargeurImages = 0;

bool Enregistrer(TFiche& f, const QDir& dossier, const QString& nom) {
    const QString chemin = dossier.filePath(nom);
    QPixmap image = f.grab();
    if (LargeurImages > 0) image = image.scaledToWidth(LargeurImages, Qt::SmoothTransformation);
    if (!image.save(chemin, "PNG")) {
        std::cerr << "Impossible d'écrire " << chemin.toStdString() << "\n";
        return false;
    }
    std::cout << chemin.toStdString() << "\n";
    return true;
}

int Capture(const std::vector<std::string>& arguments) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    static int argc = 1;
    static char nomProgramme[] = "alvane-outils";
    static char* argv[] = {nomProgramme, nullptr};
    QApplication application(argc, argv);
    if (RessourceExiste(QStringLiteral("POLICE")))
        QFontDatabase::addApplicationFontFromData(RessourceBrute(QStringLiteral("POLICE")));
    const QDir dossier(QString::fromStdString(arguments.empty() ? "." : arguments[0]));
    LargeurImages = arguments.size() > 1 ? std::atoi(arguments[1].c_str()) : 0;
    if (!dossier.exists() && !QDir().mkpath(dossier.path())) {
        std::cerr << "Dossier impossible à créer : " << dossier.path().toStdString() << "\n";
        return 1;
    }

    SonCoupe = Vrai;
    SemerHasard(1);
    ReinitialiserPartie();
    Joueurs[Jaune] = {Jaune, DeviceSouris, 0, "Anne"};
    Joueurs[Rouge] = {Rouge, DeviceSouris, 2, "Bruno"};
    Trait = Jaune;
    TFiche fiche;
    fiche.show();
    TControleurPartie& c = fiche.Controleur();
    c.NouveauJeu(false); // le premier joueur est tiré avec la graine fixée plus haut
    c.Initialiser(false);
    fiche.Rafraichir();
    // 1. L'annonce du premier joueur sur le plateau vide.
    bool ok = Enregistrer(fiche, dossier, QStringLiteral("plateau_annonce.png"));
    while (fiche.Horloge().Tag < 0)
        c.HorlogeTimer();
    c.ChangerColonne(4);
    fiche.Rafraichir();
    ok = Enregistrer(fiche, dossier, QStringLiteral("plateau_vide.png")) && ok;
    // 2. Un pion à mi-chute, derrière la façade.
    for (int32_t colonne : {4, 3, 4, 3, 5, 2})
        Coup(fiche, colonne);
    c.ChangerColonne(4);
    c.Jouer();
    Tics(fiche, 12);
    ok = Enregistrer(fiche, dossier, QStringLiteral("plateau_chute.png")) && ok;
    // 3. Le premier joueur aligne la colonne 4 : la ligne clignote.
    Tics(fiche, 100);
    Coup(fiche, 2);
    Coup(fiche, 4);
    fiche.DXTimerTimer();
    ok = Enregistrer(fiche, dossier, QStringLiteral("plateau_gain_1.png")) && ok;
    fiche.DXTimerTimer();
    ok = Enregistrer(fiche, dossier, QStringLiteral("plateau_gain_2.png")) && ok;
    for (const QString& manquante : fiche.ImagesManquantes())
        std::cerr << "Image absente des ressources : " << manquante.toStdString() << "\n";
    fiche.close();
    return ok ? 0 : 1;
}

TEnregistrementCommande
    enregistrement("capture",
                   "capture [DOSSIER [LARGEUR]] : images PNG de la fenêtre du plateau (annonce, "
                   "plateau vide, pion qui tombe, manche gagnée), réduites à LARGEUR "
                   "pixels si elle est donnée (src/resources/aide/images 512 : l'aide)",
                   Capture);

} // namespace
