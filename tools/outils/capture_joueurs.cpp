// alvane-outils capture-joueurs : dessine sans écran les fenêtres des joueurs virtuels
// (gestion, gestion pendant un entraînement, création, choix du visage) et les enregistre
// en PNG, sur les joueurs fournis installés dans un dossier de programme temporaire.
#include <QDir>
#include <QTimer>

#include "commandes.h"
#include "hors_ecran.h"
#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "kit/evenements.h"
#include "opponents/personnage.h"
#include "shell/demarrage_qt.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "windows/choix_visage_qt.h"
#include "windows/former_qt.h"
#include "windows/gerer_qt.h"

namespace {

bool Enregistrer(QWidget& w, const QDir& dossier, const QString& nom) {
    return EnregistrerPng(w.grab(), dossier, nom);
}

int CaptureJoueurs(const std::vector<std::string>& arguments) {
    TApplicationOutil application;
    ReglerApplication();
    SemerHasard(3);
    QDir dossier;
    if (!PreparerDossierImages(arguments, dossier)) return 1;
    TProgrammeTemporaire programme;
    InstallerJoueursFournis(DossierProgramme());
    TraiterEvenementEnAttente = TraiterEvenementsLimite;

    bool ok = true;
    TGerer gerer;
    // La gestion montre Suzanne (17e joueur, entraînée), puis la même pendant un entraînement.
    QTimer::singleShot(0, &gerer, [&] {
        for (int i = 0; i < 16; ++i)
            gerer.Suivant();
        ok = Enregistrer(gerer, dossier, QStringLiteral("gestion.png")) && ok;
        gerer.ChoixParties().setCurrentIndex(3);
        bool prise = false;
        QTimer* instantane = new QTimer(&gerer);
        instantane->setInterval(1200);
        QObject::connect(instantane, &QTimer::timeout, &gerer, [&] {
            if (!prise && gerer.EnCours() && gerer.BarreEntrainement().value() > 0) {
                prise = true;
                ok = Enregistrer(gerer, dossier, QStringLiteral("gestion_entrainement.png")) && ok;
                gerer.BoutonEntrainer().click(); // « Annuler »
            }
        });
        instantane->start();
        gerer.BoutonEntrainer().click();
        instantane->stop();
        ok = Enregistrer(gerer, dossier, QStringLiteral("gestion_annule.png")) && ok;
        // La création, un visage choisi et un modèle.
        TFormer* former = gerer.Former();
        QTimer::singleShot(0, former, [&, former] {
            former->Nom().setText(QStringLiteral("Gaston"));
            former->Modele().setCurrentIndex(2);
            former->AppliquerVisage(former->ChoixVisage()->Visages.at(7));
            ok = Enregistrer(*former, dossier, QStringLiteral("creation.png")) && ok;
            TChoixVisage* choix = former->ChoixVisage();
            QTimer::singleShot(0, choix, [&, choix] {
                choix->ChoisirCase(7);
                ok = Enregistrer(*choix, dossier, QStringLiteral("choix_visage.png")) && ok;
                choix->reject();
            });
            choix->exec();
            // Pendant la création : la barre, l'état et le temps restant, puis Échap.
            QTimer::singleShot(1200, former, [&, former] {
                ok = Enregistrer(*former, dossier, QStringLiteral("creation_en_cours.png")) && ok;
                former->reject();
            });
            former->Formation().click();
            ok = Enregistrer(*former, dossier, QStringLiteral("creation_annulee.png")) && ok;
            former->reject();
        });
        former->exec();
        // Sans joueur.
        QDir(QString::fromStdString(CheminJoueurs())).removeRecursively();
        QDir().mkpath(QString::fromStdString(CheminJoueurs()));
        gerer.LireJoueurs();
        ok = Enregistrer(gerer, dossier, QStringLiteral("gestion_vide.png")) && ok;
        gerer.reject();
    });
    gerer.exec();
    return ok ? 0 : 1;
}

TEnregistrementCommande
    enregistrement("capture-joueurs",
                   "capture-joueurs [DOSSIER] : images PNG des fenêtres des joueurs virtuels "
                   "(gestion, entraînement, création, choix du visage)",
                   CaptureJoueurs);

} // namespace
