// alvane-outils capture-parties : dessine sans écran le navigateur des parties enregistrées
// (chargement et sauvegarde) et la carte d'une partie, sur le fond du menu, en PNG.
#include <QDir>
#include <QPainter>

#include "commandes.h"
#include "hors_ecran.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/boxlist.h"
#include "kit/controles.h"
#include "kit/ressources.h"
#include "players/listes.h"
#include "savedgames/ouverture_qt.h"
#include "shell/dossiers.h"
#include "shell/ini.h"
#include "windows/menu_general_qt.h"

namespace {

// Quelques emplacements : deux joueurs, l'ordinateur, un joueur virtuel présent et un absent.
void EcrireParties() {
    QDir().mkpath(QString::fromStdString(CheminParties()));
    const char* textes[] = {
        "[Partie]\r\nNom=Revanche\r\nDate=46004,5854\r\nNombre de Joueurs=2\r\nPremier Joueur=2\r\n"
        "JoueurAGauche=1\r\nPartie=44556321\r\n[Jaune]\r\nGain=3\r\nNom=Anne\r\nDevice=1\r\n"
        "[Rouge]\r\nGain=1\r\nNom=Bruno\r\nDevice=2\r\n",
        "[Partie]\r\nNom=Contre Lui\r\nDate=46010,25\r\nNombre de Joueurs=1\r\nPremier Joueur=1\r\n"
        "Couleur du Joueur Machine=2\r\nAffrontement=1\r\nDifficulte=3\r\nPartie=4433\r\n"
        "[Jaune]\r\nGain=0\r\n[Rouge]\r\nGain=1\r\n",
        nullptr,
        "[Partie]\r\nNom=Contre Zoé\r\nDate=46012,8\r\nNombre de Joueurs=1\r\nPremier Joueur=1\r\n"
        "Couleur du Joueur Machine=1\r\nAffrontement=2\r\nPartie=4343217\r\n"
        "[Jaune]\r\nGain=2\r\nNom=Zoé\r\nID=38229,75\r\n[Rouge]\r\nGain=0\r\n",
        "[Partie]\r\nNom=Partie De Max\r\nDate=46013,1\r\nNombre de Joueurs=1\r\nPremier Joueur=2\r\n"
        "Couleur du Joueur Machine=2\r\nAffrontement=2\r\nPartie=1\r\n"
        "[Jaune]\r\nGain=1\r\n[Rouge]\r\nGain=5\r\nNom=Max\r\nID=30000\r\n",
    };
    int32_t n = 1;
    for (const char* t : textes) {
        if (t) {
            TFichierIni ini;
            ini.Charger(t);
            ini.Enregistrer(CheminPartie(n));
        }
        ++n;
    }
    JoueursVirtuels = {{"/j/Zoé.kvj", "Zoé", "", 38229.75}};
}

// La fenêtre telle qu'on la voit : sa forme posée sur le fond du menu.
QImage Vue(QWidget& w) {
    QImage image(w.size() + QSize(40, 40), QImage::Format_RGB32);
    QPainter p(&image);
    p.drawTiledPixmap(image.rect(), QPixmap::fromImage(ImageRessource(QStringLiteral("FOND"))));
    p.translate(20, 20);
    if (!w.mask().isEmpty()) p.setClipRegion(w.mask());
    p.drawPixmap(0, 0, w.grab());
    return image;
}

int CaptureParties(const std::vector<std::string>& arguments) {
    TApplicationOutil application;
    QDir dossier;
    if (!PreparerDossierImages(arguments, dossier)) return 1;
    TProgrammeTemporaire programme;
    EcrireParties();
    SonCoupe = Vrai;

    TFiche fiche;
    TOuverture ouverture(fiche.Images().Items.Find(QStringLiteral("Parchemin")).Picture());
    bool ok = true;
    // 1. Chargement, sur la partie à deux.
    ouverture.Tag = ModeOuvertureCharger;
    ouverture.show();
    ouverture.Choisir(1);
    ok = EnregistrerPng(Vue(ouverture), dossier, QStringLiteral("parties_charger.png")) && ok;
    // 2. Une partie contre un joueur virtuel disparu : ni « Jouer » ni double clic.
    ouverture.Choisir(5);
    ok = EnregistrerPng(Vue(ouverture), dossier, QStringLiteral("parties_absent.png")) && ok;
    ouverture.hide();
    // 3. Sauvegarde, un emplacement vide choisi après un nom tapé.
    ouverture.Tag = ModeOuvertureSauver;
    ouverture.show();
    ouverture.ChampNom().setText(QStringLiteral("Ma revanche"));
    ouverture.Choisir(3);
    ok = EnregistrerPng(Vue(ouverture), dossier, QStringLiteral("parties_sauver.png")) && ok;
    // 4. Les cartes.
    for (int32_t n : {1, 2, 4, 5}) {
        ouverture.Choisir(n);
        ouverture.Carte().ActivateHint({}, QString::fromStdString(ouverture.Parties().Element(n)),
                                       ouverture.Parties().Description(n));
        QImage carte = ouverture.Carte().Dessin();
        QImage vue(carte.size(), QImage::Format_RGB32);
        vue.fill(Qt::darkGray);
        QPainter p(&vue);
        p.setClipRegion(ouverture.Carte().mask());
        p.drawImage(0, 0, carte);
        p.end();
        ok = EnregistrerPng(vue, dossier, QStringLiteral("parties_carte_%1.png").arg(n)) && ok;
    }
    ouverture.hide();
    // 5. Ce que voit le joueur : le menu principal, le navigateur centré dessus et la carte de
    // la partie sous le pointeur, à sa place sur le menu.
    {
        TMenuGeneral menu;
        menu.show();
        ouverture.Tag = ModeOuvertureCharger;
        ouverture.show();
        ouverture.Choisir(4);
        ouverture.MontrerBulle(QPoint(30, 3 * HauteurElementListe + 5));
        QImage ecran = menu.grab().toImage();
        QPainter p(&ecran);
        const QPoint coin((menu.width() - ouverture.width()) / 2, (menu.height() - ouverture.height()) / 2);
        p.setClipRegion(ouverture.mask().translated(coin));
        p.drawPixmap(coin, ouverture.grab());
        p.setClipRegion(ouverture.Carte().mask().translated(640, 60));
        p.drawImage(QPoint(640, 60), ouverture.Carte().Dessin());
        p.end();
        ok = EnregistrerPng(ecran, dossier, QStringLiteral("parties_ecran.png")) && ok;
        ouverture.hide();
    }
    return ok ? 0 : 1;
}

TEnregistrementCommande enregistrement("capture-parties",
                                       "capture-parties [DOSSIER] : images PNG du navigateur des parties "
                                       "enregistrées (chargement, sauvegarde, cartes)",
                                       CaptureParties);

} // namespace
