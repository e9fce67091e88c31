#pragma once
// Petit kit de dessin 2-D du plateau : une surface à double tampon (TDXDraw),
// des images nommées chargées depuis les ressources (TPictureCollection) et des
// lutins dessinés par profondeur (TSpriteEngine). Une image se construit en
// remplissant le tampon, en y dessinant les lutins visibles, puis en le
// présentant d'une seule copie : rien ne clignote. Sur un écran dense (deux pixels de l'écran
// ou plus par pixel logique), le tampon a deux pixels par pixel logique et les images y sont
// posées dans leur version deux fois plus fine : tout se place toujours en pixels logiques.
//
//   surface.Surface().Fill(Qt::black);
//   moteur.Draw();
//   surface.Surface().Canvas().Release();
//   surface.Flip();
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TDXDraw;

// Erreur d'un nom d'image ou de son inconnu : une faute de programmation.
class EErreurRessource : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Le pinceau du tampon : ouvert à la demande, refermé par Release avant la présentation
// (Qt refuse de copier une image sur laquelle un QPainter est encore actif).
class TDXCanvas {
public:
    explicit TDXCanvas(TDXDraw& proprietaire) : FProprietaire(proprietaire) {}
    QPainter& Peintre();
    void Release();
    bool Actif() const { return FPeintre != nullptr; }
    // Pixels du tampon par pixel logique : 1, ou 2 sur un écran dense.
    int Densite() const;

private:
    TDXDraw& FProprietaire;
    std::unique_ptr<QPainter> FPeintre;
};

class TDXSurface {
public:
    explicit TDXSurface(TDXDraw& proprietaire) : FOwner(proprietaire), FCanvas(proprietaire) {}
    // Prépare le tampon d'une nouvelle image : le fond en mosaïque, ou la couleur sans fond.
    void Fill(const QColor& couleur);
    // Le même fond dans la zone seulement (pixels du tampon), et le pinceau du canevas limité à
    // elle jusqu'à Release : la suite de l'image ne se redessine que là.
    void Fill(const QColor& couleur, const QRect& zone);
    TDXCanvas& Canvas() { return FCanvas; }

private:
    TDXDraw& FOwner;
    TDXCanvas FCanvas;
};

class TDXDraw : public QWidget {
public:
    explicit TDXDraw(QWidget* parent = nullptr);
    ~TDXDraw() override;

    bool CanDraw() const;
    void Flip();
    // Ne présente que la zone du tampon donnée (celle d'un Fill limité).
    void Flip(const QRect& zone);
    // Fond en mosaïque (non possédé) ; x, y : place de ce contrôle dans la zone qu'il recouvre.
    void DefinirFond(const QImage* fond, int32_t x, int32_t y);

    double Facteur() const { return FFacteur; }
    void DefinirFacteur(double facteur);
    // Le tampon ; sur un écran dense, de rapport de pixels 2 (Densite) et deux fois plus grand
    // dans chaque sens que sa taille logique.
    QImage& Buffer() { return FBuffer; }
    int Densite() const { return FDensite; }
    TDXSurface& Surface() { return FSurface; }
    const QImage* Fond() const { return FFond; }
    int32_t FondX() const { return FFondX; }
    int32_t FondY() const { return FFondY; }
    QColor Color = Qt::black;

    // Coordonnées en pixels du tampon.
    std::function<void(QMouseEvent*, QPoint)> OnMouseDown, OnMouseMove, OnMouseUp;
    std::function<void(QKeyEvent*)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    friend class TDXSurface;
    void RedimensionnerTampon();
    // Le tampon à la taille du contrôle ; vrai s'il a fallu le refaire (il est alors à remplir).
    bool AjusterTampon();
    void PreparerMosaique();
    void Presenter(QPainter& peintre);
    QPoint VersTampon(const QPointF& p) const;

    QImage FBuffer;
    TDXSurface FSurface;
    double FFacteur = 1.0;
    int FDensite = 1;
    const QImage* FFond = nullptr;
    // Le même fond dans sa version deux fois plus fine, cherchée au premier tampon dense (nulle
    // sans elle : un fond qui ne vient pas des ressources s'agrandit tel quel).
    QImage FFondDense;
    bool FFondDenseCherche = false;
    int32_t FFondX = 0;
    int32_t FFondY = 0;
    // Le fond déjà posé en mosaïque à la taille du tampon : Fill n'est plus qu'une copie.
    QImage FMosaique;
};

// Taille du tampon pour un contrôle et un facteur : chaque côté arrondi au plus proche, au moins 1.
QSize TailleTampon(QSize controle, double facteur);
// Premier coin de la mosaïque : les carreaux continuent ceux de la fenêtre autour.
QPoint OrigineMosaique(QSize carreau, int32_t fondX, int32_t fondY);

class TPictureCollectionItem {
public:
    const QString& Name() const { return FName; }
    const QImage& Picture() const { return FPicture; }
    bool Transparent() const { return FTransparent; }
    QColor TransparentColor() const { return FTransparentColor; }
    int32_t Width() const { return FPicture.width(); }
    int32_t Height() const { return FPicture.height(); }
    // L'image telle qu'elle se dessine : la couleur clé déjà transparente.
    const QImage& ImageADessiner() const { return FADessiner; }
    // La même pour un tampon de cette densité : à 2, la version deux fois plus fine de la
    // ressource quand elle existe (décodée au premier besoin), de rapport de pixels 2.
    const QImage& ImageADessiner(int densite) const;
    // Copie à sa taille ; transparente, les pixels exactement de la couleur clé sont laissés.
    // Sur un tampon dense, la version deux fois plus fine, à la même place logique.
    void Draw(TDXCanvas& canvas, int32_t x, int32_t y) const;

private:
    friend class TPictureCollection;
    QString FName;
    QString FNomRessource; // vide pour une image ajoutée déjà décodée
    QImage FPicture;   // 32 bits par pixel
    QImage FADessiner; // la même, la couleur clé rendue transparente une fois pour toutes
    bool FTransparent = false;
    QColor FTransparentColor;
    mutable QImage FADessinerDense;
    mutable bool FDenseCherchee = false;
};

class TPictureCollection {
public:
    // Charge la ressource bitmap ; lève EErreurRessource quand elle manque (rien n'est ajouté).
    TPictureCollectionItem& AjouterRessource(const QString& nom, const QString& nomRessource,
                                             bool transparent, QColor couleurTransparente);
    // Ajoute une image déjà décodée (la même conversion que AjouterRessource).
    TPictureCollectionItem& AjouterImage(const QString& nom, const QImage& image, bool transparent,
                                         QColor couleurTransparente);
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Position du premier nom égal sans égard à la casse, ou −1.
    int32_t IndexOf(const QString& nom) const;
    // Lève EErreurRessource « Image « %s » introuvable ».
    TPictureCollectionItem& Find(const QString& nom);
    // Lève std::out_of_range hors de 0..Count − 1.
    TPictureCollectionItem& GetItem(int32_t index);

private:
    std::vector<std::unique_ptr<TPictureCollectionItem>> FItems;
};

class TDXImageList {
public:
    TPictureCollection Items;
};

class TSpriteEngine;

class TSprite {
public:
    explicit TSprite(TSpriteEngine& engine);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    virtual void DoDraw(TDXCanvas& /*canvas*/) {}
    int32_t Ordre() const { return FOrdre; }

    double X = 0;
    double Y = 0;
    int32_t Z = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = true;

protected:
    TSpriteEngine& FEngine;

private:
    int32_t FOrdre = 0;
};

class TImageSprite : public TSprite {
public:
    using TSprite::TSprite;
    // Rien n'est dessiné sans image.
    void DoDraw(TDXCanvas& canvas) override;
    void DefinirImage(const TPictureCollectionItem* image);
    const TPictureCollectionItem* Image() const { return FImage; }

private:
    const TPictureCollectionItem* FImage = nullptr;
};

// Le moteur possède ses lutins : un lutin créé avec lui s'y inscrit, et le moteur
// les détruit tous avec lui.
class TSpriteEngine {
public:
    TSpriteEngine() = default;
    ~TSpriteEngine();
    TSpriteEngine(const TSpriteEngine&) = delete;
    TSpriteEngine& operator=(const TSpriteEngine&) = delete;

    template <class T, class... A> T& Creer(A&&... args) { return *new T(*this, std::forward<A>(args)...); }
    void Draw(TDXCanvas& canvas);
    // Les lutins dans l'ordre du dessin : Z croissant, puis ordre de création.
    std::vector<TSprite*> OrdreDessin() const;
    const std::vector<TSprite*>& Sprites() const { return FSprites; }

private:
    friend class TSprite;
    std::vector<TSprite*> FSprites;
    int32_t FCompteur = 0;
    bool FDestruction = false;
};

class TDXSpriteEngine {
public:
    explicit TDXSpriteEngine(TDXDraw* dxDraw = nullptr) : DXDraw(dxDraw) {}
    // Dessine dans le tampon de DXDraw quand il peut dessiner, sinon rien.
    void Draw();
    TSpriteEngine Engine;
    TDXDraw* DXDraw;
};
