#include "shell/programme_qt.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <algorithm>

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
#include "windows/statistiques_qt.h"
#include "network/identite_qt.h"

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
    // Les pages du réseau partent d'abord, pointeur remis à zéro avant leur destruction : elles
    // vident encore la file d'appels, et les crochets qui passent par FPagesReseau se taisent.
    FGerer.reset();
    FFenetreStatistiques.reset();
    FPagesReseau.reset();
    FParties.reset();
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
    // Le menu mène au plateau, au menu du jeu, aux informations et au livret ; le plateau
    // rend la main au menu (menu du jeu, F1, pointeur, son).
    FMenu->DefinirFenetres(FFiche.get(), FParchemin.get(), FInformations.get(), FLivret.get());
    FFiche->OnMenu = [this] { FMenu->MenuJeu(); };
    FFiche->OnAide = [this] { FMenu->Aide(); };
    FFiche->OnRafraichirCurseur = [this] { FMenu->AppliquerCurseur(); };
    FFiche->OnSonBascule = [this] { FMenu->SonBasculeSurPlateau(); };
    FParchemin->AnnulationPossible = [this] {
        return FFiche->Controleur().EtatAnnulation() == TAnnulationCoup::Possible;
    };
    // La fenêtre d'informations parle du joueur virtuel choisi sur la page du menu.
    FInformations->JoueurCourant = [] { return JoueurVirtuelChoisi(); };

    // Les parties enregistrées : le navigateur depuis le menu principal (« Chargement d'une
    // partie ») et depuis le menu du jeu (« Enregistrer », « Ouvrir »).
    FParties = std::make_unique<TPartiesEcran>(*FMenu, *FFiche, *FOuverture, *FInformations);
    if (options.ChargerJoueurVirtuel) FParties->OnChargerJoueurVirtuel = options.ChargerJoueurVirtuel;
    FMenu->OnChargementPartie = [this] { FParties->ChargementDepuisMenu(); };
    FMenu->OnOuverture = [this](int32_t mode) { return FParties->Ouverture(mode); };
    FMenu->OnChargerPartieChoisie = [this] { return FParties->ChargerPartieChoisie(); };
    FMenu->DefinirNavigateur(FOuverture.get());
    FMenu->OuvertureVisible = [this] { return FOuverture->isVisible(); };
    FMenu->OuvertureEnregistre = [this] { return FOuverture->Tag == ModeOuvertureSauver; };

    // Les pages du réseau. Le menu et le plateau leur parlent par FPagesReseau (vide pendant
    // leur destruction) ; une partie en réseau chargée dans le navigateur attend sur leur page.
    FPagesReseau = std::make_unique<TPagesReseau>(*FMenu, *FFiche);
    if (options.AdressesLocales) FPagesReseau->ListerAdresses = options.AdressesLocales;
    if (options.AdresseRepli) FPagesReseau->AdresseRepli = options.AdresseRepli;
    FMenu->OnFermerCanal = [this] {
        if (FPagesReseau) FPagesReseau->Reseau().FermerCanal();
    };
    FMenu->OnPageReseau = [this](int32_t page) {
        if (FPagesReseau) FPagesReseau->ChangementPage(page);
    };
    FMenu->OnPageAffichee = [this](int32_t page) {
        if (FPagesReseau) FPagesReseau->PageAffichee(page);
    };
    FMenu->OnCommandeReseau = [this](int32_t commande) {
        if (FPagesReseau) FPagesReseau->Commande(commande);
    };
    FMenu->OnAvantLibelle = [this] {
        if (FPagesReseau) FPagesReseau->AvantLibelle();
    };
    FMenu->OnApresMessageDiffere = [this] {
        if (FPagesReseau) FPagesReseau->ApresMessageDiffere();
    };
    FMenu->OnSauvegardeDiffereeReseau = [this] {
        if (FPagesReseau) FPagesReseau->SauvegardeDifferee();
    };
    FMenu->OnEtatApresDeconnexion = [this] {
        if (FPagesReseau) FPagesReseau->EtatApresDeconnexion();
    };
    TControleurPartie& controleur = FFiche->Controleur();
    controleur.EnvoyerCoup = [this](int32_t colonne) {
        if (FPagesReseau) FPagesReseau->Reseau().EnvoyerCoup(colonne);
    };
    controleur.ProposerNouvellePartie = [this] {
        if (FPagesReseau) FPagesReseau->Reseau().ProposerNouvellePartie();
    };
    FParties->OnRepriseReseau = [this](const TFichierPartie& f) { FPagesReseau->DefinirReprise(f); };

    // La gestion des joueurs virtuels, créée au premier usage et gardée.
    FMenu->OnGestionJoueurs = [this] {
        if (!FGerer) FGerer = std::make_unique<TGerer>(FMenu.get());
        FGerer->exec();
    };
    FMenu->GestionVisible = [this] { return FGerer && FGerer->isVisible(); };

    // Les statistiques : chaque manche finie est comptée, une fin de manche défaite par un coup
    // repris est décomptée ; un fichier abîmé mis de côté est dit par un message.
    FStatistiques = std::make_unique<TStatistiques>(CheminStatistiques(), DateDuJour);
    FStatistiques->OnAbime = [this](const TFichierAbime& abime) {
        FMenu->AfficherMessageDiffere(QString::fromStdString(MessageStatistiquesAbimees(abime)));
    };
    controleur.OnFinManche = [this, &controleur](int32_t gagnant) {
        FAvantCompte = FStatistiques->Compter(IssuesManche(Match, gagnant, controleur.Affichage().CouleurGauche,
                                                           controleur.CouleurLocale(), controleur.Difficulte,
                                                           NomJoueurLocal()));
    };
    controleur.OnFinMancheAnnulee = [this] {
        if (FAvantCompte) FStatistiques->Retablir(*FAvantCompte);
        FAvantCompte.reset();
    };
    FMenu->OnStatistiques = [this] {
        if (!FFenetreStatistiques) FFenetreStatistiques = std::make_unique<TFenetreStatistiques>(*FStatistiques, FMenu.get());
        FFenetreStatistiques->exec();
    };
    // Un fichier abîmé se voit dès le démarrage plutôt qu'à la fin de la première manche.
    FStatistiques->Lignes();
}

void TProgramme::RelierInstance(TInstanceUnique& instance) {
    instance.OnMontrer = [this] { RamenerFenetres(); };
}

void TProgramme::RamenerFenetres() {
    // Le menu d'abord, puis par-dessus, dans leur ordre, les fenêtres ouvertes devant lui (le
    // plateau d'un match, ses petites fenêtres) et la fenêtre modale qui attend une réponse :
    // ramené seul, le menu cacherait le plateau qui le bloque.
    std::vector<QWidget*> fenetres{FMenu.get()};
    for (QWidget* w : FMenu->FenetresARelever())
        fenetres.push_back(w);
    QWidget* modale = QApplication::activeModalWidget();
    if (modale && std::find(fenetres.begin(), fenetres.end(), modale) == fenetres.end())
        fenetres.push_back(modale);
    for (QWidget* w : fenetres) {
        if (w->isMinimized()) w->showNormal();
        w->raise();
    }
    fenetres.back()->activateWindow();
}

int TProgramme::Executer() {
    FMenu->show();
    return QApplication::exec();
}
