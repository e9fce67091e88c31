#pragma once
// Le menu principal : la fenêtre principale du programme, 1024 × 768, un fond en tuile,
// le plateau décoratif à gauche et, à droite, une colonne de libellés qui change de page.
// Il mène à chaque mode de jeu, lance le match de la page montrée dans la fenêtre du
// plateau, garde la liste des joueurs virtuels, les réglages, l'interrupteur du son, le
// pointeur animé, l'aide F1 et les messages différés.
//
//   TMenuGeneral menu;                      // lit les joueurs et les réglages
//   menu.DefinirFenetres(fiche, parchemin, informations, livret);
//   menu.show();
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/match_local.h"
#include "kit/curseur_anime.h"
#include "players/archive.h"
#include "shell/parametres.h"
#include "windows/libelles_qt.h"
#include "windows/regles_menu.h"

class TFiche;
class TMenuParchemin;
class TInformations;
class TLivret;
class TImageMouse;
class TCurseurDifficulte;
class TActionsMenuJeu;

class TMenuGeneral : public QWidget, public IProprietaireLibelles {
public:
    explicit TMenuGeneral(QWidget* parent = nullptr);
    ~TMenuGeneral() override;

    // Les fenêtres créées après le menu, dans l'ordre du démarrage (leurs crochets vers le menu
    // sont posés par TProgramme).
    void DefinirFenetres(TFiche* fiche, TMenuParchemin* parchemin, TInformations* informations,
                         TLivret* livret);

    void AfficherPage(int32_t nb);
    void AfficherVisage(int32_t nb);
    void OuvrirFichiersJoueurs();
    void AfficherMessage(const QString& message);
    void AfficherMessageDiffere(const QString& message);
    void SauverFichierIni();
    // Ce que les pages montrent, tel que les réglages l'écrivent.
    TReglagesAffiches ReglagesAffiches() const;
    void ActiverLibelle(TLabels& libelle) override;
    // Commande négative d'un libellé.
    void Commande(int32_t commande);
    // F1 : la page d'aide de ce qui est à l'écran.
    void Aide();
    // Le pointeur animé sur chaque fenêtre qui le montre.
    void AppliquerCurseur();
    // Vrai quand le serveur X anime le pointeur lui-même (la minuterie du pointeur ne tourne pas).
    bool PointeurNatif() const;
    // Le menu du jeu demandé sur le plateau ; rend la main quand il est refermé.
    void MenuJeu();
    // Le son basculé depuis le plateau : l'interrupteur du menu suit, les réglages sont écrits.
    void SonBasculeSurPlateau();
    // La fin du programme demandée depuis le plateau : "FERMER" jusqu'au bout, réglages, livret.
    void TerminerProgramme();

    // Ce que d'autres parties du programme branchent : le navigateur des parties (rend CmdJouer
    // quand une partie a été chargée), la gestion des joueurs virtuels, le réseau.
    std::function<void()> OnChargementPartie;
    // Le navigateur ouvert depuis le menu du jeu (mode CmdEnregistrer ou CmdOuvrir), et le
    // chargement de la partie qu'il a choisie (vrai quand elle est en place).
    std::function<int32_t(int32_t mode)> OnOuverture;
    std::function<bool()> OnChargerPartieChoisie;
    std::function<void()> OnGestionJoueurs;
    // « Statistiques » de l'accueil : la fenêtre des statistiques.
    std::function<void()> OnStatistiques;
    std::function<void()> OnFermerCanal;
    std::function<void(int32_t page)> OnPageReseau;
    std::function<void(int32_t commande)> OnCommandeReseau;
    // La page vient d'être montrée (EcranEnCours est à jour) : les pages du réseau prennent
    // leur état de départ, la ligne de reprise se montre ou se cache.
    std::function<void(int32_t page)> OnPageAffichee;
    // Avant l'action de tout libellé : le champ de l'adresse du relais est validé.
    std::function<void()> OnAvantLibelle;
    // Le message différé vient d'être montré (ou il était vide) : l'enregistrement proposé.
    std::function<void()> OnApresMessageDiffere;
    // « Déconnexion » du menu du jeu : l'enregistrement proposé après le message différé,
    // puis la page du réseau remise au repos.
    std::function<void()> OnSauvegardeDiffereeReseau;
    std::function<void()> OnEtatApresDeconnexion;
    // Le navigateur des parties, qui repasse devant avec les autres fenêtres au retour du programme.
    void DefinirNavigateur(QWidget* navigateur) { FNavigateur = navigateur; }
    // Les fenêtres ouvertes du programme dans l'ordre où elles repassent devant à son retour :
    // le plateau, le parchemin, le navigateur, la fenêtre d'informations en dernier.
    std::vector<QWidget*> FenetresARelever() const;
    // Ouvre une adresse web avec le programme du système ; faux quand aucun n'a pu l'ouvrir.
    std::function<bool(const QUrl&)> OuvrirAdresseWeb;
    // Un contrôle que le menu montre exactement sur cette page (changeable ensuite).
    void MarquerControle(QWidget* w, int32_t page);
    // Les fenêtres d'aide qui sauraient dire le sujet (gestion, navigateur).
    std::function<bool()> GestionVisible;
    std::function<bool()> OuvertureVisible;
    std::function<bool()> OuvertureEnregistre;

    // Ce que les tests et la capture regardent.
    QLineEdit& NomJoueur1() { return *FNomJoueur1; }
    QLineEdit& NomJoueur2() { return *FNomJoueur2; }
    QLabel& NomVisage() { return *FNomVisage; }
    QLabel& Visage() { return *FVisage; }
    QLabel& Tableau() { return *FTableau; }
    TImageMouse& ImageDevice(int32_t joueur) { return *FDevice[static_cast<size_t>(joueur - 1)]; }
    TImageMouse& ImageCouleur(int32_t joueur) { return *FCouleur[static_cast<size_t>(joueur - 1)]; }
    TImageMouse& CouleurOrdinateur() { return *FCouleurOrdinateur; }
    TImageMouse& CouleurVirtuel() { return *FCouleurVirtuel; }
    TImageMouse& FlechePrecedent() { return *FPrecedent; }
    TImageMouse& FlecheSuivant() { return *FSuivant; }
    TImageMouse& InterrupteurSon() { return *FSon; }
    TCurseurDifficulte& Difficulte() { return *FDifficulte; }
    QTimer& HorlogeCurseur() { return FHorlogeCurseur; }
    QTimer& MessageDiffere() { return FMessageDiffere; }
    TFiche* Fiche() const { return FFiche; }
    TInformations* Informations() const { return FInformations; }
    TLivret* Livret() const { return FLivret; }
    TMenuParchemin* Parchemin() const { return FParchemin; }
    TActionsMenuJeu* ActionsMenuJeu() const { return FActions.get(); }
    int32_t ImageCurseur() const { return FImageCurseur; }
    // Vrai quand le libellé de cette ligne de la table est visible.
    bool LigneVisible(int32_t ligne);
    // Juste après la première image peinte du menu montré : le travail du démarrage qui peut attendre.
    std::function<void()> OnPremiereImage;
    // Montre la fenêtre du plateau de façon modale jusqu'à sa fermeture (remplaçable par les tests).
    std::function<void()> MontrerFicheModale;
    // Le plateau déjà prêt (un match lancé, une partie chargée) montré jusqu'à sa fermeture.
    void MontrerFiche();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void CreerControles();
    void DessinerPartieIntro();
    void Placer();
    void Jouer();
    void LancerMatch(const TChoixMatch& choix);
    void FicheModale();
    void NomChange(QLineEdit* champ);
    void CouleurCliquee(TImageMouse* image);
    void DeviceClique(TImageMouse* image);
    void BasculerSon();
    void RafraichirSon();
    void Fleche(int32_t pas);
    void ColorerChamps();
    bool TraiterTouche(QKeyEvent* e);
    void Marquer(QWidget* w, int32_t page);
    // Ce qui suit la première image du menu : le son d'ouverture, les réglages écrits, OnPremiereImage.
    void ApresPremiereImage();

    QImage FFond;
    QPixmap FFondTuile;
    QLabel* FTableau = nullptr;
    QLineEdit* FNomJoueur1 = nullptr;
    QLineEdit* FNomJoueur2 = nullptr;
    QWidget* FEllipse1 = nullptr;
    QWidget* FEllipse2 = nullptr;
    QLabel* FNomVisage = nullptr;
    QLabel* FVisage = nullptr;
    QWidget* FPanelDifficulte = nullptr;
    TCurseurDifficulte* FDifficulte = nullptr;
    std::array<TImageMouse*, 2> FDevice{};
    std::array<TImageMouse*, 2> FCouleur{};
    TImageMouse* FCouleurOrdinateur = nullptr;
    TImageMouse* FCouleurVirtuel = nullptr;
    TImageMouse* FPrecedent = nullptr;
    TImageMouse* FSuivant = nullptr;
    TImageMouse* FSon = nullptr;
    std::vector<QWidget*> FControlesPages;

    QTimer FHorlogeCurseur;
    QTimer FMessageDiffere;
    QString FMessageEnAttente;
    std::array<QCursor, 3> FCurseurs;
    int32_t FImageCurseur = 0;
    // Sous X, le serveur anime le pointeur : FHorlogeCurseur ne tourne pas.
    std::unique_ptr<TCurseurAnime> FPointeur;
    TBackupFile FBackup;

    TFiche* FFiche = nullptr;
    TMenuParchemin* FParchemin = nullptr;
    TInformations* FInformations = nullptr;
    QWidget* FNavigateur = nullptr;
    TLivret* FLivret = nullptr;
    std::unique_ptr<TActionsMenuJeu> FActions;
    bool FFini = false; // le programme se termine : plus de livret ni de réglages à écrire
    bool FPremiereFois = true;
    bool FAttentePremiereImage = false; // montré, pas encore peint
};
