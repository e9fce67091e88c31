#pragma once
// Liste de textes dessinée par elle-même sur une image de fond : numéros, sélection
// colorée, défilement par à-coups (Up et Down disent s'il reste des lignes cachées).
//
//   auto* liste = new TBoxList(fenetre);
//   liste->DefinirItems({"Partie 1", "Partie 2"});
//   liste->OnChange = [=] { flecheBas->setVisible(liste->Down()); };
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TCustomBoxList : public QWidget {
public:
    explicit TCustomBoxList(QWidget* parent = nullptr);

    void MoveUp();
    void MoveDown();
    void ScrollUp();
    void ScrollDown();
    // Retour en haut, sans sélection.
    void Display();
    // Haut de l'élément index (0 : haut du premier ; i : bas du i-ème plus l'espacement).
    int32_t GetPos(int32_t index) const;
    void SetPos(int32_t index, int32_t valeur);

    int32_t Margin() const { return FMargin; }
    void DefinirMargin(int32_t m);
    int32_t TopPos() const { return FTopPos; }
    void DefinirTopPos(int32_t t);
    bool Up() const { return FUp; }
    bool Down() const { return FDown; }
    int32_t CurentItem() const { return FCurentItem; }
    void DefinirCurentItem(int32_t i);
    const QImage& Image() const { return FBitMap; }
    // Le fond (son bas, de la hauteur de la zone) ; une image des ressources s'y pose dans sa
    // version fine sur un écran dense.
    void DefinirImage(const QImage& image);
    int32_t Spacing() const { return FSpacing; }
    void DefinirSpacing(int32_t s);
    bool Numbers() const { return FNumbers; }
    void DefinirNumbers(bool n);
    QColor Selection() const { return FSelection; }
    void DefinirSelection(const QColor& c);
    QColor Background() const { return FBackground; }
    void DefinirBackground(const QColor& c);
    const QStringList& Items() const { return FItems; }
    void DefinirItems(const QStringList& items);
    bool SelTransparent() const { return FSelTransparent; }
    void DefinirSelTransparent(bool t);
    Qt::Alignment AlignItems() const { return FAlignment; }
    void DefinirAlignItems(Qt::Alignment a);
    bool MultiSelect() const { return FMultiSelect; }
    void DefinirMultiSelect(bool m) { FMultiSelect = m; }
    bool WordWrap() const { return FWordWrap; }
    void DefinirWordWrap(bool w);
    int32_t Top() const { return FTop; }

    QColor Color;
    // Après chaque dessin (pas seulement après un changement de sélection).
    std::function<void()> OnChange;
    // Pression, y ramené à la zone de dessin.
    std::function<void(QMouseEvent*, QPoint)> OnMouseDown;

    // Dessine tout de suite (hors écran) et demande l'affichage.
    void Rafraichir();
    // Le dernier dessin, tel qu'il est copié sur le contrôle.
    const QImage& Dessin() const { return FDessin; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Dessiner();
    void MontrerSelection();

    QImage FBitMap;
    // Le même fond dans sa version fine (VersionEcran), cherché au premier dessin dense.
    QImage FBitMapFin;
    bool FBitMapFinCherche = false;
    bool FNumbers = true;
    bool FSelTransparent = false;
    bool FWordWrap = false;
    bool FDown = false;
    bool FUp = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    int32_t FTop = 0;
    int32_t FMargin = 0;
    int32_t FTopPos = 0;
    int32_t FScroll = 0;
    int32_t FCurentItem = 0;
    int32_t FSpacing = 0;
    QColor FSelection = Qt::blue;
    QColor FBackground = Qt::white;
    QStringList FItems;
    bool FMultiSelect = false;
    std::vector<int32_t> FPos;
    QImage FDessin;
};

class TBoxList : public TCustomBoxList {
public:
    using TCustomBoxList::TCustomBoxList;
};
