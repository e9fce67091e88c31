#pragma once
// La fenêtre du plateau : 1024 × 768 sans bord, le plateau et ses 42 pions dessinés
// image par image, les cases des deux joueurs, le message de tour, le niveau, le
// visage du joueur virtuel et l'interrupteur du son. Elle réalise la vue du
// contrôleur de partie et ses quatre minuteries, et lui passe la souris, le clavier
// et la manette.
//
//   TFiche fiche;
//   fiche.Controleur().NouveauJeu(false);
//   fiche.Controleur().Initialiser(false);
//   fiche.Rafraichir();
//   fiche.show();
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "game/controleur.h"
#include "game/entrees_joueur.h"
#include "kit/dessin.h"
#include "kit/entrees.h"
#include "kit/minuterie.h"
#include "kit/son.h"

// Dernière valeur du compteur d'affichage du pointeur (montré quand ≥ 0) et
// visibilité voulue pendant que le menu du jeu est ouvert.
extern int32_t CompteurCurseur;
extern int32_t CurseurDiffere;

// Un pion : un lutin image avec sa marque, sa ligne et sa colonne.
class TMonoSprite : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    int32_t Tag = 0;
    int32_t Ligne = 0;
    int32_t Colonne = 0;
};

// Les minuteries de la fenêtre vues du contrôleur.
class TMinuterieFiche : public IMinuterie {
public:
    explicit TMinuterieFiche(TMinuterie& m) : FM(m) {}
    void DefinirActif(bool actif) override { FM.DefinirEnabled(actif); }
    bool Actif() const override { return FM.Enabled(); }
    void DefinirIntervalle(int32_t ms) override {
        FM.DefinirInterval(static_cast<uint32_t>(std::max(0, ms)));
    }
    int32_t Intervalle() const override { return static_cast<int32_t>(FM.Interval()); }
    void Redemarrer() override {
        FM.DefinirEnabled(false);
        FM.DefinirEnabled(true);
    }

private:
    TMinuterie& FM;
};

// Le contrôleur qui touche à la minuterie d'images la sort aussi du repos (voir TFiche::Reveiller).
class TDXTimerFiche : public IMinuterie {
public:
    explicit TDXTimerFiche(TDXTimer& t) : FT(t) {}
    void DefinirActif(bool actif) override {
        FT.Minuterie().Resume();
        FT.DefinirEnabled(actif);
    }
    bool Actif() const override { return FT.Enabled(); }
    void DefinirIntervalle(int32_t ms) override {
        FT.Minuterie().Resume();
        FT.DefinirInterval(static_cast<uint32_t>(std::max(0, ms)));
    }
    int32_t Intervalle() const override { return static_cast<int32_t>(FT.Interval()); }
    void Redemarrer() override {
        FT.Minuterie().Resume();
        FT.DefinirEnabled(false);
        FT.DefinirEnabled(true);
    }

private:
    TDXTimer& FT;
};

class TQTimerFiche : public IMinuterie {
public:
    explicit TQTimerFiche(QTimer& t) : FT(t) {}
    void DefinirActif(bool actif) override {
        if (!actif)
            FT.stop();
        else if (!FT.isActive())
            FT.start();
    }
    bool Actif() const override { return FT.isActive(); }
    void DefinirIntervalle(int32_t ms) override { FT.setInterval(ms); }
    int32_t Intervalle() const override { return FT.interval(); }
    void Redemarrer() override { FT.start(); }

private:
    QTimer& FT;
};

class TFiche : public QWidget, public IVueFiche {
public:
    explicit TFiche(QWidget* parent = nullptr);
    ~TFiche() override;

    TControleurPartie& Controleur() { return *FControleur; }

    // Vue du contrôleur.
    void AffichageModifie() override;
    void JouerSon(const std::string& nom) override;
    void ArreterSon(const std::string& nom) override;
    void MontrerCurseur(bool montrer) override;
    int32_t ColonneSouris() override;
    void PlacerCurseurAuCentre() override;
    void Rafraichir() override;
    void RafraichirIconesSon() override;
    void OuvrirMenuParchemin() override;

    // Abscisse du pointeur sur la surface du plateau.
    int32_t SourisX() const;
    // Prend la place et la taille de la zone client de la fenêtre principale.
    void PlacerSurMenu(const QWidget& menu);
    // Un clic sur la fenêtre hors du plateau (noms, images, panneaux et ligne de la discussion) :
    // le gauche lance la manche suivante d'une manche finie, le droit ouvre le menu du jeu.
    void ClicAilleurs(Qt::MouseButton bouton);
    // Le visage du joueur virtuel choisi (montré contre un joueur virtuel seulement).
    void DefinirVisage(const QImage& visage);

    // Pendant le menu du jeu : Horloge et HorlogeSimulation gelées sans changer leur état actif,
    // puis reprises où elles en étaient.
    void SuspendreHorloges();
    void ReprendreHorloges();
    // Arrête Horloge, HorlogeSimulation, HorlogeTouches, et DXTimer avec dxTimer.
    void DesactiverHorloges(bool dxTimer);
    // Le pointeur pendant le menu : retenu puis montré, et remis ensuite à l'état retenu.
    void RetenirCurseur();
    void RestaurerCurseur();

    // Le menu du jeu ; tant qu'il n'existe pas, la demande ferme la fenêtre.
    std::function<void()> OnMenu;
    // F1 : l'aide de l'écran en cours.
    std::function<void()> OnAide;
    // Le pointeur vient d'être montré ou caché : la fenêtre principale redessine le sien.
    std::function<void()> OnRafraichirCurseur;
    // Le son vient d'être coupé ou remis (le menu principal enregistre le réglage).
    std::function<void()> OnSonBascule;
    // Lecture des entrées ; remplaçable par les tests (sinon TDXInput).
    std::function<TEtatEntrees()> LireEtatEntrees;

    // Ce que les tests et la capture regardent.
    TDXDraw& DXDraw() { return *FDXDraw; }
    TDXImageList& Images() { return FImages; }
    TDXWaveList& Sons() { return FSons; }
    TSpriteEngine& Moteur() { return FMoteur.Engine; }
    TMonoSprite& Pion(int32_t n) { return *FPions[static_cast<size_t>(n)]; }
    IMinuterie& Horloge() { return *FAdHorloge; }
    IMinuterie& HorlogeSimulation() { return *FAdSimulation; }
    IMinuterie& DXTimer() { return *FAdDXTimer; }
    IMinuterie& HorlogeTouches() { return *FAdTouches; }
    QLabel& Etiquette(const char* nom);
    const QStringList& ImagesManquantes() const { return FImagesManquantes; }
    // Une image du plateau sans la part du contrôleur (les pions tels qu'ils sont).
    void DessinerImage();
    // Les tics, appelables directement (tests, capture).
    void DXTimerTimer();

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    // Tab et Maj+Tab sont des touches comme les autres : elles ne déplacent pas le focus.
    bool focusNextPrevChild(bool) override { return false; }
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void CreerControles();
    void ChargerImages();
    void ChargerSons();
    void CreerLutins();
    void SynchroniserPions();
    // Le tampon montre encore les pions tels qu'ils sont.
    bool ImageAJour() const;
    // Ce que les pions changés depuis la dernière image couvrent dans le tampon ; vide quand
    // l'image entière est à refaire.
    QRect ZonePionsChanges();
    // Plus d'images au repos (PeutVeiller), rendues à leur rythme par Reveiller.
    bool PeutVeiller() const;
    void Reveiller();
    void LireEntrees();
    void TraiterTouche(QKeyEvent* e);
    void BasculerSon();
    QLabel* NouvelleEtiquette(const char* nom, int pixels, bool gras);

    QImage FFond;
    QPixmap FFondFenetre;
    TDXDraw* FDXDraw = nullptr;
    TDXImageList FImages;
    TDXWaveList FSons;
    TDXSpriteEngine FMoteur;
    std::array<TMonoSprite*, 43> FPions{};
    // Les pions de la dernière image dessinée, et la clé du tampon juste après elle.
    std::array<TPion, 43> FPionsDessines{};
    qint64 FCleTampon = 0;
    QStringList FImagesManquantes;

    QLabel* FImage1 = nullptr;
    QLabel* FImage2 = nullptr;
    QLabel* FLabel1 = nullptr;
    QLabel* FLabel2 = nullptr;
    QLabel* FPoints1 = nullptr;
    QLabel* FPoints2 = nullptr;
    QLabel* FLabel3 = nullptr;
    QLabel* FNiveau = nullptr;
    QLabel* FVisage = nullptr;
    QLabel* FIconeSon = nullptr;
    bool FSurvolSon = false;

    TMinuterie FHorloge;
    TMinuterie FHorlogeSimulation;
    TDXTimer FDXTimer;
    QTimer FHorlogeTouches;
    std::unique_ptr<TMinuterieFiche> FAdHorloge;
    std::unique_ptr<TMinuterieFiche> FAdSimulation;
    std::unique_ptr<TDXTimerFiche> FAdDXTimer;
    std::unique_ptr<TQTimerFiche> FAdTouches;
    TDXInput FEntrees;
    std::unique_ptr<TControleurPartie> FControleur;
    bool FMenuOuvert = false;
    bool FCurseurDiffere = true; // le pointeur était montré à l'ouverture du menu du jeu
    bool FAffichee = false; // montrée depuis son ouverture (une réduction ne compte pas)
};
