#pragma once
// Le navigateur des parties enregistrées : une fenêtre de la forme du parchemin du plateau
// couché, qui sert à enregistrer le match en cours (mode ModeOuvertureSauver) et à charger
// une partie (mode ModeOuvertureCharger). La liste des huit emplacements, l'aperçu du
// plateau choisi, la carte de la partie sous le pointeur, le champ du nom et la corbeille.
// L'appelant lit le résultat puis enregistre ou charge l'emplacement choisi.
//
//   TOuverture ouverture(fiche.Images().Items.Find("Parchemin").Picture());
//   if (ouverture.Montrer(ModeOuvertureCharger) == ResultatOuvertureCharger)
//       ChargerPartie(ouverture.Emplacement(), ouverture.Choix(), controleur, fenetres);
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "savedgames/ouverture.h"
#include "windows/petites_fenetres_qt.h"

class TBoxList;
class TImageMouse;
class TTransEdit;

// La carte d'une partie : une bulle en ellipse, aux couleurs des bulles du programme, avec
// le nom, la date, le mode et les points de chaque couleur à côté de son petit pion.
class THint : public QWidget {
public:
    explicit THint(QWidget* parent = nullptr);

    // Carte (plus de 3 lignes de description) montrée à sa place sur le menu principal, sans
    // prendre le focus ; sinon la bulle ordinaire avec le texte, au point donné.
    void ActivateHint(const QPoint& pointeur, const QString& nom, const std::vector<std::string>& lignes);
    void Cacher();
    bool ModeCarte() const { return FCarte; }
    const std::vector<std::string>& Lignes() const { return FLignes; }
    // La carte telle qu'elle se dessine (tests, captures).
    QImage Dessin();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Peindre(QPainter& p);
    bool FCarte = false;
    QString FNom;
    std::vector<std::string> FLignes;
    QTimer FCacher;
};

class TOuverture : public TFenetreImage, public IProprietaireLibelles {
public:
    // parchemin : l'image du parchemin de la fenêtre du plateau, debout ; la fenêtre la couche.
    explicit TOuverture(const QImage& parchemin, QWidget* parent = nullptr);
    ~TOuverture() override;

    // ModeOuvertureCharger ou ModeOuvertureSauver, à régler avant de montrer la fenêtre.
    int32_t Tag = ModeOuvertureCharger;
    // Montre la fenêtre dans ce mode et rend son résultat (Resultat…).
    int32_t Montrer(int32_t mode);

    void LireParties();
    void MettreAJour();

    // L'emplacement choisi (1..8), sa partie et le nom tapé, nettoyé.
    int32_t Emplacement() const;
    const TFichierPartie& Choix() const { return FChoix; }
    std::string NomTape() const;
    const TListeParties& Parties() const { return FParties; }

    // La question avant la corbeille (vrai pour « Oui ») ; sans elle, la partie part sans question.
    std::function<bool()> OnConfirmerSuppression;

    void ActiverLibelle(TLabels& libelle) override;
    void done(int resultat) override;
    void reject() override;

    // Ce que les tests et les captures regardent.
    TBoxList& Liste() { return *FListe; }
    QLabel& Apercu() { return *FApercu; }
    QLabel& Titre() { return *FTitre; }
    QLabel& LegendeNom() { return *FLegendeNom; }
    TTransEdit& ChampNom() { return *FNom; }
    TImageMouse& Corbeille() { return *FCorbeille; }
    THint& Carte() { return *FCarte; }
    bool BulleActive() const { return FBulleActive; }
    // Libellés visibles d'une commande (ResultatOuvertureCharger, …).
    bool CommandeVisible(int32_t action);
    // Choisit un emplacement comme un clic sur la liste.
    void Choisir(int32_t numero);
    // La carte de l'élément sous ce point de la liste, comme après la pause de la bulle.
    void MontrerBulle(QPoint pointListe);

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void CreerControles();
    void ListeChange();
    void DessinerApercu(const TTableau& plateau);
    void MontrerCommandes(int32_t action, bool visible);
    void NomChange();
    void Aide();
    bool ToucheNom(QKeyEvent* e);

    TListeParties FParties;
    TFichierPartie FChoix;
    int32_t FDernierMontre = 0; // l'élément dont l'aperçu est à jour, 0 : aucun
    bool FBulleActive = true;
    bool FChangementNom = false;

    QLabel* FTitre = nullptr;
    QLabel* FLegendeNom = nullptr;
    TTransEdit* FNom = nullptr;
    TBoxList* FListe = nullptr;
    QLabel* FApercu = nullptr;
    TImageMouse* FCorbeille = nullptr;
    THint* FCarte = nullptr;
    QImage FImageApercu;
    QPixmap FPetitJaune;
    QPixmap FPetitRouge;
    std::vector<QPixmap> FCorbeilles;
};
