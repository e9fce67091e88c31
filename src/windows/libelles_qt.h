#pragma once
// Les libellés images des menus : chaque ligne de la table devient une, ou trois images
// superposées (normale, survolée, enfoncée) d'un texte rendu une fois dans la police
// calligraphique avec son ombre colorée, sur fond transparent. La fenêtre qui les porte
// répond à leurs clics, à la souris comme au clavier, et les lecteurs d'écran les lisent.
//
//   class TMenuParchemin : public QDialog, public IProprietaireLibelles { … };
//   CreerLibelles(TProprietaireLibelle::MenuParchemin, this);
//   new TClavierLibelles(this);   // Tab, flèches, Entrée et Espace parmi ses libellés
//   void TMenuParchemin::ActiverLibelle(TLabels& l) { done(l.ActionPage); }
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/controles.h" // LivretVisible
#include "windows/libelles.h"

class TLabels;

// Une fenêtre qui porte des libellés : ce que fait le clic de l'un d'eux.
class IProprietaireLibelles {
public:
    virtual ~IProprietaireLibelles() = default;
    virtual void ActiverLibelle(TLabels& libelle) = 0;
};

class TLabels : public QLabel {
public:
    explicit TLabels(QWidget* proprietaire);
    ~TLabels() override;

    int32_t Etat = 0; // 0 repos, 1 survolé, 2 enfoncé (les images d'un libellé s'accordent)
    int32_t Numero = 0;
    int32_t ActionPage = 0;
    QString Caption;
    QString Role;
    bool GestionClic = false;
    int32_t NoImage = 1; // 1 normale, 2 survolée, 3 enfoncée
    int32_t Page = 0;    // marque de page : changement de page et rôles
    int32_t Ligne = 0;   // numéro de la ligne de la table (1..113)

    // L'image n (1..3) du même libellé, ou nulle.
    TLabels* ImageDuLibelle(int32_t n) const;
    // Ce que fait un clic : rien pour un libellé non cliquable, sinon la fenêtre décide.
    void ActiverLibelle();
    // Étapes du survol, appelables aussi par la fenêtre (souris sur son fond).
    void Entrer();
    void Quitter();
    // Entrée ou Espace sur le libellé allumé : ce que fait un clic, sons compris.
    void ActiverParClavier();

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void DefinirEtat(int32_t etat);
    bool FBoutonEnfonce = false;
};

// Toutes les images de libellés de toutes les fenêtres, dans l'ordre de création ; une
// image détruite laisse une place vide (les numéros ne bougent pas).
extern std::vector<TLabels*> ListeLabels;

// Le libellé survolé : son image survolée, et s'il l'est encore.
struct TLibelleSurvole {
    TLabels* Image = nullptr;
    bool Actif = false;
};
extern TLibelleSurvole LibelleSurvole;

// Ce que le texte emprunte au programme : port des réglages, version, date du programme.
TInfosProgramme InfosProgramme();
// La police des libellés : celle des réglages, grasse, à la taille en points donnée.
QFont PoliceLibelle(int32_t taille, TStyleLibelle style);
// Une image de libellé : texte et ombre décalée de d pixels (à droite et en haut), fond transparent.
// echelle : pixels de l'écran par pixel logique ; l'image garde sa taille logique.
QImage ImageLibelle(const QString& texte, const QFont& police, QColor couleur, int32_t decalage,
                    qreal echelle = 1.0);

// Crée les images d'une ligne sur la fenêtre propriétaire ; rend la première.
TLabels* CreerLibelle(const TListeLabel& ligne, QWidget* proprietaire, const TInfosProgramme& infos);
// Toutes les lignes d'une fenêtre, dans l'ordre de la table.
void CreerLibelles(TProprietaireLibelle proprietaire, QWidget* fenetre);

// Les libellés de cette page qui ont un rôle : visibles exactement quand leur rôle est dans la liste.
void AfficherRoles(int32_t page, const QStringList& roles);
// Montre seulement les libellés de la page (les autres libellés du menu sont cachés) ;
// les rôles restent à régler par AfficherRoles.
void AfficherLibellesPage(QWidget* fenetre, int32_t page);
// Le survol en cours est quitté (la souris passe sur le fond de la fenêtre, un champ…).
void QuitterLibelleSurvole();
// Les images d'une ligne de la table (numéro 1..113) créées sur cette fenêtre, ou vide.
std::vector<TLabels*> ImagesLigne(QWidget* fenetre, int32_t numeroLigne);
// Le nom que les lecteurs d'écran donnent à une page : son titre et ses intertitres (libellés
// non cliquables, sans rôle, de 20 points ou plus), de haut en bas, après « Alvane ».
QString TitrePage(QWidget* fenetre, int32_t page);

// Le clavier parmi ce qui se clique dans une fenêtre : libellés, images cliquables et champs,
// dans l'ordre de lecture (de haut en bas, puis de gauche à droite sur une même ligne).
// - Tab et Maj+Tab, et les flèches hors d'un champ, allument l'élément suivant ou précédent
//   (en boucle) comme le survol de la souris l'allume ; un champ reçoit le focus.
// - Entrée ou Espace active l'élément allumé, comme un clic.
// - Jamais caché ni grisé, jamais deux allumés : la souris et le clavier se mêlent, le
//   dernier servi se voit, et le clavier repart de l'élément allumé en dernier.
// Un champ garde ses touches (lettres, flèches, Entrée) ; seul Tab le quitte. Échap reste
// à la fenêtre. Une fenêtre sans flèches verticales les laisse à elle (la liste des parties).
class TClavierLibelles : public QObject {
public:
    explicit TClavierLibelles(QWidget* fenetre, bool flechesVerticales = true);
    ~TClavierLibelles() override;

    // Les éléments du tour, visibles et actifs, dans l'ordre de lecture.
    std::vector<QWidget*> Elements() const;
    // L'élément allumé (libellé ou image survolé) de la fenêtre, ou nul.
    QWidget* Allume() const;
    // Allume l'élément à pas (+1 suivant, −1 précédent) de celui d'où part le clavier.
    void Avancer(int pas);
    // Entrée ou Espace : vrai quand un élément allumé a été activé.
    bool Activer();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Allumer(QWidget* element);
    void EteindreImages(const QWidget* sauf);
    bool Traiter(QKeyEvent* e);
    QWidget* FFenetre;
    bool FVerticales;
    QPointer<QWidget> FDernier; // le dernier élément où le clavier est passé
};
