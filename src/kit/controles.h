#pragma once
// Les petits contrôles du programme : le curseur vertical de la difficulté, l'image
// cliquable à survol (cinq comportements), les champs et mémos transparents, le champ
// de l'adresse du relais et l'ellipse ajustée autour d'un champ.
//
//   auto* curseur = new TCurseurDifficulte(page);
//   curseur->OnChange = [=] { Parametres.Difficulte = curseur->Value(); };
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

// Le livret est montré : les survols des contrôles et des libellés ne changent rien.
extern std::function<bool()> LivretVisible;
// Les sons des contrôles et des libellés (JouerSon ; les tests l'écoutent).
extern std::function<void(const QString&)> SonControles;

// Curseur vertical à crans : le maximum en haut, à 10 pixels du bord.
class TCurseurDifficulte : public QWidget {
public:
    explicit TCurseurDifficulte(QWidget* parent = nullptr);

    int32_t MinValue() const { return FMin; }
    int32_t MaxValue() const { return FMax; }
    int32_t Value() const { return FValeur; }
    void DefinirMinValue(int32_t v);
    void DefinirMaxValue(int32_t v);
    // Gardée dans min..max ; repeint et prévient OnChange seulement quand elle change.
    void DefinirValue(int32_t v);

    // Ordonnée du cran d'une valeur, et valeur d'une ordonnée.
    int32_t PositionValeur(int32_t v) const;
    int32_t ValeurPosition(int32_t y) const;

    QColor Color;
    std::function<void()> OnChange;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QKeyEvent*)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    int32_t FMin = 1;
    int32_t FMax = 3;
    int32_t FValeur = 1;
};

// Image cliquable. Styles : 1 appareil d'un joueur, 2 interrupteur du son, 3 pion de
// couleur, 4 corbeille des parties enregistrées, 5 flèche.
class TImageMouse : public QLabel {
public:
    explicit TImageMouse(QWidget* parent = nullptr, int16_t style = 1);

    int32_t NoImage = 0;
    bool EstSurvole = false;
    int16_t Style = 1;
    // Les images des styles 1, 3, 4 et 5 (non possédées) : la liste de la fenêtre.
    const std::vector<QPixmap>* Images = nullptr;

    // Ce que la fenêtre fait du clic (après le changement d'image et le son du style).
    std::function<void(TImageMouse&)> OnClic;
    // Corbeille : la confirmation (vrai pour « Oui »), le fichier à supprimer, et la
    // suite quand il a été mis à la corbeille.
    std::function<bool()> OnConfirmer;
    std::function<QString()> CheminASupprimer;
    std::function<void()> OnSupprime;

    // L'image qui correspond à l'état (survol, enfoncé, son coupé…).
    void Actualiser();
    // Un clic du bouton gauche, comme s'il venait de la souris.
    void Cliquer();

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // Un pion de couleur (style 3) n'a pas d'image survolée : allumé au clavier, un anneau l'entoure.
    void paintEvent(QPaintEvent*) override;

private:
    void MontrerImage(int32_t index);
    void SupprimerPartie();
    bool FEnfonce = false;
};

// Met le fichier à la corbeille (sans confirmation) ; faux quand il n'existe pas ou ne peut y aller.
bool MettreALaCorbeille(const QString& chemin);

// Champ d'une ligne qui peut laisser voir ce qui est derrière lui.
class TTransEdit : public QLineEdit {
public:
    explicit TTransEdit(QWidget* parent = nullptr);
    bool Transparent() const { return FTransparent; }
    void DefinirTransparent(bool transparent);
    Qt::Alignment AlignText() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void DefinirAlignText(Qt::Alignment alignement);

private:
    bool FTransparent = false;
};

// Mémo qui peut laisser voir ce qui est derrière lui.
class TTransMemo : public QTextEdit {
public:
    explicit TTransMemo(QWidget* parent = nullptr);
    bool Transparent() const { return FTransparent; }
    void DefinirTransparent(bool transparent);
    Qt::Alignment AlignText() const { return FAlignText; }
    void DefinirAlignText(Qt::Alignment alignement);

private:
    bool FTransparent = false;
    Qt::Alignment FAlignText = Qt::AlignLeft;
};

// Le champ de l'adresse du relais : un champ ordinaire, reconnu à son type.
class TChampAdresse : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

// Une ellipse (contour et fond) dessinée dans son rectangle.
class TEllipse : public QWidget {
public:
    explicit TEllipse(QWidget* parent = nullptr);
    QPen Pen;
    QBrush Brush;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Rectangle de l'ellipse autour d'un champ : elle contient ses coins et se centre sur le
// milieu de ses capitales ; mx, my : marges horizontale et verticale ; hautTexte : haut
// de la ligne de texte dans le champ.
QRect RectangleEllipse(const QRect& champ, const QFont& police, int32_t mx, int32_t my,
                       int32_t hautTexte = 0);
void AjusterEllipse(QWidget* ellipse, const QWidget* champ, int32_t mx, int32_t my);

// Le champ prend `texte`, son contenu nettoyé pendant la frappe, sans relancer ses
// signaux ; le curseur reste où il était, reculé de ce qui a été retiré si `reculer`.
// Rien quand le champ porte déjà ce texte.
void RemplacerTexteChamp(QLineEdit* champ, const QString& texte, bool reculer = false);

// Le texte bleu des champs posés sur une ellipse.
inline const QColor CouleurTexteChamp(0x14, 0x14, 0xFF);
// Le champ et son ellipse (un TEllipse, ou rien) prennent le fond `fond` ; le texte est bleu.
void ColorerChampEllipse(QLineEdit* champ, QWidget* ellipse, const QColor& fond);

// Les couleurs des deux joueurs dans les textes et les champs, tirées de leurs pions.
inline const QColor CouleurJoueurJaune(216, 175, 2);
inline const QColor CouleurJoueurRouge(216, 60, 2);
// Celle du joueur de cette couleur de pion (Rouge ; Jaune pour toute autre).
QColor CouleurJoueur(int32_t couleur);

// Une étiquette de texte nommée, dans sa police et sa couleur. `traversable` : la souris
// passe au travers, vers ce qui est dessous (un titre posé sur une image cliquable).
QLabel* CreerEtiquette(QWidget* parent, const QString& nom, const QFont& police, const QColor& couleur,
                       Qt::Alignment alignement, bool traversable);
