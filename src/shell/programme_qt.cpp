#include "shell/programme_qt.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include "game/fiche_qt.h"
#include "savedgames/ouverture_qt.h"
#include "savedgames/parties_qt.h"
#include "shell/demarrage_qt.h"
#include "players/listes.h"
#include "shell/parametres.h"
#include "windows/gerer_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/pages_reseau_qt.h"
#include "windows/petites_fenetres_qt.h"

TProgramme::TProgramme(const TOptionsProgramme& options) : FOptions(options) {
    CreerMenu(options);
    if (!options.FenetresApresPremiereImage) {
        Completer();
        return;
    }
    // Le menu paraît d'abord : rien de ce qu'il ne montre pas encore ne le retarde. Ce qui suit
    // sa première image passe avant tout clic (même tour de boucle que l'image envoyée).
    FMenu->OnPremiereImage = [this] {
        Completer();
        if (FOptions.ApresPremiereImage) FOptions.ApresPremiereImage();
    };
}

void TProgramme::Completer() {
    if (FFiche) return;
    CreerFenetres();
    Brancher(FOptions);
    // Le visage choisi à la montée du menu va aussi au plateau, créé après elle.
    if (FMenu->isVisible()) FMenu->AfficherVisage(JoueurVirtuelCourant);
}

TProgramme::~TProgramme() {
    // Un signal d'arrêt pendant un match : plus aucun tic du plateau sur des fenêtres qui s'en vont.
    if (FFiche) FFiche->DesactiverHorloges(true);
}

void TProgramme::CreerMenu(const TOptionsProgramme& options) {
    if (options.SansSon) {
        QFile ini(QString::fromStdString(CheminIni()));
        if (ini.open(QIODevice::WriteOnly)) ini.write("[Paramètres]\r\nSon=0\r\n");
    }
    // Le menu lit les joueurs virtuels et les réglages : les autres fenêtres en dépendent.
    FMenu = std::make_unique<TMenuGeneral>();
}

void TProgramme::CreerFenetres() {
    FFiche = std::make_unique<TFiche>();
    FImageParchemin = FFiche->Images().Items.Find(QStringLiteral("Parchemin")).Picture();
    FParchemin = std::make_unique<TMenuParchemin>(FImageParchemin);
    FOuverture = std::make_unique<TOuverture>(FImageParchemin);
    FInformations = std::make_unique<TInformations>();
    FLivret = std::make_unique<TLivret>();
}

void TProgramme::Brancher(const TOptionsProgramme& options) {
    // Le menu mène au plateau, au menu du jeu, aux informations et au livret.
    FMenu->DefinirFenetres(FFiche.get(), FParchemin.get(), FInformations.get(), FLivret.get());
    // Les parties enregistrées : le navigateur depuis le menu principal et le menu du jeu.
    FParties = std::make_unique<TPartiesEcran>(*FMenu, *FFiche, *FOuverture, *FInformations);
    if (options.ChargerJoueurVirtuel) FParties->OnChargerJoueurVirtuel = options.ChargerJoueurVirtuel;
    // Les pages du réseau, et la reprise d'une partie en réseau choisie dans le navigateur.
    FPagesReseau = std::make_unique<TPagesReseau>(*FMenu, *FFiche);
    if (options.AdressesLocales) FPagesReseau->ListerAdresses = options.AdressesLocales;
    if (options.AdresseRepli) FPagesReseau->AdresseRepli = options.AdresseRepli;
    FParties->OnRepriseReseau = [this](const TFichierPartie& f) { FPagesReseau->DefinirReprise(f); };
    // La gestion des joueurs virtuels.
    FMenu->OnGestionJoueurs = [this] {
        if (!FGerer) FGerer = std::make_unique<TGerer>(FMenu.get());
        FGerer->exec();
    };
    FMenu->GestionVisible = [this] { return FGerer && FGerer->isVisible(); };
}

void TProgramme::RelierInstance(TInstanceUnique& instance) {
    instance.OnMontrer = [this] { RamenerMenu(); };
}

void TProgramme::RamenerMenu() {
    if (FMenu->isMinimized()) FMenu->showNormal();
    FMenu->raise();
    FMenu->activateWindow();
}

int TProgramme::Executer() {
    FMenu->show();
    return QApplication::exec();
}
