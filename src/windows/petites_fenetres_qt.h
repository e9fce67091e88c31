#pragma once
// Les petites fenêtres sans bord, chacune de la forme de son image et centrée sur la
// plus grande fenêtre visible du programme quand elle se montre :
// - TInformations : le petit parchemin qui charge ou enregistre un joueur virtuel pendant
//   qu'une animation tourne, pose les questions oui/non et montre les messages ;
// - TMenuParchemin : le menu du jeu ouvert depuis le plateau ;
// - TLivret : l'image montrée cinq secondes à la fin du programme.
// Chacune est montrée de façon modale et rend son résultat (une commande).
//
//   informations.Tag = 5; informations.DefinirTitre("Partie enregistrée.");
//   int32_t r = informations.exec();   // CmdOK, ou CmdAnnuler sur Échap
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <string>

#include "players/archive.h"
#include "players/listes.h"
#include "windows/animation_qt.h"
#include "windows/libelles_qt.h"

// Le fond d'une petite fenêtre : son image, peinte telle quelle (tournée par `tourner`), dans sa
// version fine sur un écran dense quand c'est une image des ressources.
class TFenetreImage : public QDialog {
public:
    TFenetreImage(const QImage& image, const QColor& cle, QWidget* parent, const QTransform& tourner = {});
    const QImage& Image() const { return FImage; }

protected:
    void showEvent(QShowEvent*) override;
    // F1 et les touches système communes aux petites fenêtres ; vrai quand la touche est prise.
    bool ToucheCommune(QKeyEvent* e);
    // La forme de l'image (une fois, à la fin de la création).
    void Former();

private:
    QImage FImage;
    QColor FCle;
    QLabel* FImageControle = nullptr;
};

class TInformations : public TFenetreImage, public IProprietaireLibelles {
public:
    explicit TInformations(QWidget* parent = nullptr);

    // Le mode (ModeInfoChargement … ModeInfoSuppressionPartie), à régler avant de montrer la
    // fenêtre ; 0 une fois fermée.
    int32_t Tag = 0;
    // Titre du message (ModeInfoMessage), et ce que nomment la mémoire du joueur
    // (ModeInfoMemoireJoueur) et la suppression d'une partie (ModeInfoSuppressionPartie).
    void DefinirTitre(const QString& titre) { FTitreDonne = titre; }
    // Le joueur virtuel à charger (ModeInfoChargement) ou à enregistrer (ModeInfoMiseAJourJoueur).
    std::function<const TJoueurVirtuel*()> JoueurCourant;
    // L'élément choisi dans la liste des parties enregistrées (ModeInfoSuppressionPartie).
    std::function<QString()> PartieChoisie;

    // Montre la fenêtre dans ce mode et rend son résultat.
    int32_t Montrer(int32_t mode);

    void ActiverLibelle(TLabels& libelle) override;
    TAnimationImages& ImageGIF() { return *FImageGIF; }
    QLabel& Titre() { return *FTitre; }
    QTimer& Horloge() { return FHorloge; }
    TBackupFile& Backup() { return FBackup; }

    void done(int resultat) override;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    // Ce que fait l'ouverture dans le mode demandé : libellés, titre, animation et départ du travail.
    void Ouvrir();
    void HorlogeTimer();
    void ImageChangee();
    void AnimationArretee();
    void Annuler();

    QLabel* FTitre = nullptr;
    TAnimationImages* FImageGIF = nullptr;
    QTimer FHorloge;
    QTimer FZone;
    QString FTitreDonne;
    TBackupFile FBackup;
    bool FTravail = false; // chargement ou enregistrement en cours : la fenêtre ne se ferme pas
    bool FAnnule = false;  // « Annuler » ou Échap pendant ce chargement
};

class TMenuParchemin : public TFenetreImage, public IProprietaireLibelles {
public:
    // image : le parchemin de la fenêtre du plateau.
    explicit TMenuParchemin(const QImage& image, QWidget* parent = nullptr);
    // Montre le menu selon l'état du match et rend la commande choisie.
    int32_t Montrer();
    // Les libellés de l'état du match, sans montrer la fenêtre.
    void Preparer();
    // Un coup peut être repris dans le match en cours (« Annuler le coup » se montre).
    std::function<bool()> AnnulationPossible;
    void ActiverLibelle(TLabels& libelle) override;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QTimer FZone;
};

class TLivret : public TFenetreImage {
public:
    explicit TLivret(QWidget* parent = nullptr);
    ~TLivret() override;
    QTimer& Horloge() { return FHorloge; }
    int32_t Montrer() { return exec(); }
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QTimer FHorloge;
    bool FCurseurCache = false;
};
