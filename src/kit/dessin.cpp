#include "kit/dessin.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cstring>

#include "kit/ressources.h"
#include "shell/hasard.h"

// --- Surface --------------------------------------------------------------------------------

QSize TailleTampon(QSize controle, double facteur) {
    if (facteur <= 0) facteur = 1.0;
    const auto cote = [facteur](int n) {
        return static_cast<int>(std::max<int64_t>(1, Arrondir(n / facteur)));
    };
    return {cote(controle.width()), cote(controle.height())};
}

QPoint OrigineMosaique(QSize carreau, int32_t fondX, int32_t fondY) {
    // Le reste d'une division C++ garde le signe : on le ramène dans 0..taille − 1.
    const auto reste = [](int32_t a, int32_t b) { return ((a % b) + b) % b; };
    return {-reste(fondX, carreau.width()), -reste(fondY, carreau.height())};
}

QPainter& TDXCanvas::Peintre() {
    if (!FPeintre) FPeintre = std::make_unique<QPainter>(&FProprietaire.Buffer());
    return *FPeintre;
}

void TDXCanvas::Release() {
    FPeintre.reset();
}

int TDXCanvas::Densite() const {
    return FProprietaire.Densite();
}

void TDXSurface::Fill(const QColor& couleur) {
    FCanvas.Release();
    FOwner.AjusterTampon();
    QImage& tampon = FOwner.FBuffer;
    if (tampon.isNull()) return;
    const QImage& mosaique = FOwner.FMosaique;
    if (mosaique.isNull() || mosaique.size() != tampon.size() || mosaique.format() != tampon.format()) {
        tampon.fill(couleur);
        return;
    }
    // Même taille et même format : une copie brute du fond déjà posé.
    std::memcpy(tampon.bits(), mosaique.constBits(), static_cast<size_t>(tampon.sizeInBytes()));
}

void TDXSurface::Fill(const QColor& couleur, const QRect& zone) {
    FCanvas.Release();
    // Un tampon neuf n'a rien hors de la zone : l'image entière est à refaire.
    if (FOwner.AjusterTampon()) {
        Fill(couleur);
        return;
    }
    if (FOwner.FBuffer.isNull()) return;
    QPainter& peintre = FCanvas.Peintre();
    peintre.setClipRect(zone);
    const QImage& mosaique = FOwner.FMosaique;
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    if (mosaique.isNull() || mosaique.size() != FOwner.FBuffer.size() || mosaique.format() != FOwner.FBuffer.format())
        peintre.fillRect(zone, couleur);
    else {
        // La zone source en pixels de la mosaïque ; le peintre la pose en pixels logiques.
        const int d = FOwner.FDensite;
        peintre.drawImage(zone.topLeft(), mosaique, QRect(zone.topLeft() * d, zone.size() * d));
    }
    peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TDXDraw::TDXDraw(QWidget* parent) : QWidget(parent), FSurface(*this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    RedimensionnerTampon();
}

TDXDraw::~TDXDraw() {
    FSurface.Canvas().Release();
}

bool TDXDraw::CanDraw() const {
    // Le tampon se dessine même fenêtre cachée : l'appelant prépare l'image avant de montrer
    // le plateau, sans quoi la dernière image du match précédent apparaîtrait un instant.
    return !FBuffer.isNull() && FBuffer.width() >= 1 && FBuffer.height() >= 1;
}

void TDXDraw::Flip() {
    FSurface.Canvas().Release();
    if (isVisible()) update();
}

void TDXDraw::Flip(const QRect& zone) {
    FSurface.Canvas().Release();
    if (!isVisible()) return;
    // La zone en pixels du contrôle, arrondie vers l'extérieur (le lissage d'un facteur déborde d'un pixel).
    const QRectF exacte(zone.x() / FFacteur, zone.y() / FFacteur, zone.width() / FFacteur, zone.height() / FFacteur);
    update(exacte.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TDXDraw::DefinirFond(const QImage* fond, int32_t x, int32_t y) {
    FFond = fond;
    FFondDense = QImage();
    FFondDenseCherche = false;
    FFondX = x;
    FFondY = y;
    PreparerMosaique();
    if (!FBuffer.isNull()) FSurface.Fill(Color);
}

void TDXDraw::DefinirFacteur(double facteur) {
    FFacteur = facteur <= 0 ? 1.0 : facteur;
    RedimensionnerTampon();
}

bool TDXDraw::AjusterTampon() {
    // Un contrôle caché ne reçoit son changement de taille qu'en se montrant : le tampon suit la
    // taille dès qu'une image s'y prépare, sans quoi la première se dessinerait à l'ancienne taille.
    // Sur un écran dense, deux pixels du tampon par pixel logique : les bords restent fins.
    const int densite = DensiteImages(devicePixelRatioF());
    const QSize taille = TailleTampon(size(), FFacteur);
    if (FBuffer.size() == taille * densite && FDensite == densite) return false;
    FSurface.Canvas().Release();
    FDensite = densite;
    FBuffer = QImage(taille * densite, QImage::Format_RGB32);
    FBuffer.setDevicePixelRatio(densite);
    PreparerMosaique();
    return true;
}

void TDXDraw::RedimensionnerTampon() {
    // Même taille (le changement déjà suivi avant de se montrer) : le tampon garde son image.
    if (!AjusterTampon()) return;
    if (FFond) FSurface.Fill(Color);
}

void TDXDraw::PreparerMosaique() {
    if (!FFond || FFond->isNull() || FBuffer.isNull()) {
        FMosaique = QImage();
        return;
    }
    FMosaique = QImage(FBuffer.size(), FBuffer.format());
    FMosaique.setDevicePixelRatio(FDensite);
    QPainter peintre(&FMosaique);
    if (FDensite >= 2 && !FFondDenseCherche) {
        // Décodé seulement pour un écran dense : ailleurs, il ne ferait que retarder le démarrage.
        FFondDenseCherche = true;
        FFondDense = ImageRessourceEcran(NomRessourceImage(*FFond), FDensite);
        if (FFondDense.devicePixelRatio() < 2) FFondDense = QImage();
    }
    // Les carreaux se posent en pixels logiques : le fond fin a la taille logique du fond.
    const QImage& fond = FDensite >= 2 && !FFondDense.isNull() ? FFondDense : *FFond;
    if (fond.devicePixelRatio() < FDensite) peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize carreau = FFond->deviceIndependentSize().toSize();
    const QSize logique = FBuffer.size() / FDensite;
    const QPoint origine = OrigineMosaique(carreau, FFondX, FFondY);
    for (int y = origine.y(); y < logique.height(); y += carreau.height())
        for (int x = origine.x(); x < logique.width(); x += carreau.width())
            peintre.drawImage(x, y, fond);
}

void TDXDraw::Presenter(QPainter& peintre) {
    // Un tampon à la taille logique du contrôle se copie pixel pour pixel, dense ou non.
    if (FBuffer.size() == size() * FDensite) {
        peintre.drawImage(0, 0, FBuffer);
    } else {
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        peintre.drawImage(rect(), FBuffer);
    }
}

void TDXDraw::paintEvent(QPaintEvent*) {
    FSurface.Canvas().Release();
    QPainter peintre(this);
    Presenter(peintre);
}

void TDXDraw::resizeEvent(QResizeEvent*) {
    RedimensionnerTampon();
}

QPoint TDXDraw::VersTampon(const QPointF& p) const {
    return {static_cast<int>(Arrondir(p.x() / FFacteur)), static_cast<int>(Arrondir(p.y() / FFacteur))};
}

void TDXDraw::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown)
        OnMouseDown(e, VersTampon(e->position()));
    else
        QWidget::mousePressEvent(e);
}

void TDXDraw::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove)
        OnMouseMove(e, VersTampon(e->position()));
    else
        QWidget::mouseMoveEvent(e);
}

void TDXDraw::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp)
        OnMouseUp(e, VersTampon(e->position()));
    else
        QWidget::mouseReleaseEvent(e);
}

void TDXDraw::keyPressEvent(QKeyEvent* e) {
    if (OnKeyDown)
        OnKeyDown(e);
    else
        QWidget::keyPressEvent(e);
}

// --- Images ---------------------------------------------------------------------------------

namespace {

// L'image en 32 bits par pixel telle qu'elle se dessine. Clé de couleur exacte : les pixels de
// la couleur clé deviennent entièrement transparents, les autres restent opaques, donc copiés
// tels quels.
QImage AvecCleTransparente(const QImage& image, bool transparent, QColor couleurTransparente) {
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    if (!transparent || opaque.isNull()) return opaque;
    QImage cle = opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb cleRgb = couleurTransparente.rgb() & 0xFFFFFF;
    for (int y = 0; y < cle.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(cle.scanLine(y));
        for (int x = 0; x < cle.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == cleRgb) ligne[x] = 0;
    }
    return cle;
}

} // namespace

void TPictureCollectionItem::Draw(TDXCanvas& canvas, int32_t x, int32_t y) const {
    const QImage& image = ImageADessiner(canvas.Densite());
    if (image.isNull()) return;
    canvas.Peintre().drawImage(x, y, image);
}

const QImage& TPictureCollectionItem::ImageADessiner(int densite) const {
    if (densite < 2 || FNomRessource.isEmpty()) return FADessiner;
    if (!FDenseCherchee) {
        FDenseCherchee = true;
        const QImage dense = ImageRessourceEcran(FNomRessource, densite);
        if (dense.devicePixelRatio() == 2)
            FADessinerDense = AvecCleTransparente(dense, FTransparent, FTransparentColor);
    }
    return FADessinerDense.isNull() ? FADessiner : FADessinerDense;
}

TPictureCollectionItem& TPictureCollection::AjouterImage(const QString& nom, const QImage& image,
                                                         bool transparent, QColor couleurTransparente) {
    auto item = std::make_unique<TPictureCollectionItem>();
    item->FName = nom;
    item->FPicture = image.convertToFormat(QImage::Format_RGB32);
    item->FTransparent = transparent;
    item->FTransparentColor = couleurTransparente;
    item->FADessiner = AvecCleTransparente(item->FPicture, transparent, couleurTransparente);
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TPictureCollectionItem& TPictureCollection::AjouterRessource(const QString& nom, const QString& nomRessource,
                                                             bool transparent, QColor couleurTransparente) {
    const QImage image = ImageRessource(nomRessource);
    if (image.isNull())
        throw EErreurRessource(QStringLiteral("Image « %1 » introuvable").arg(nomRessource).toStdString());
    TPictureCollectionItem& item = AjouterImage(nom, image, transparent, couleurTransparente);
    item.FNomRessource = nomRessource;
    return item;
}

int32_t TPictureCollection::IndexOf(const QString& nom) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FName.compare(nom, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(i);
    return -1;
}

TPictureCollectionItem& TPictureCollection::Find(const QString& nom) {
    const int32_t i = IndexOf(nom);
    if (i < 0) throw EErreurRessource(QStringLiteral("Image « %1 » introuvable").arg(nom).toStdString());
    return *FItems[static_cast<size_t>(i)];
}

TPictureCollectionItem& TPictureCollection::GetItem(int32_t index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("TPictureCollection::GetItem");
    return *FItems[static_cast<size_t>(index)];
}

// --- Lutins ---------------------------------------------------------------------------------

TSprite::TSprite(TSpriteEngine& engine) : FEngine(engine) {
    FOrdre = ++engine.FCompteur;
    engine.FSprites.push_back(this);
}

TSprite::~TSprite() {
    if (FEngine.FDestruction) return;
    auto& liste = FEngine.FSprites;
    liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
}

void TImageSprite::DefinirImage(const TPictureCollectionItem* image) {
    FImage = image;
    if (image) {
        Width = image->Width();
        Height = image->Height();
    }
}

void TImageSprite::DoDraw(TDXCanvas& canvas) {
    if (!FImage) return;
    FImage->Draw(canvas, static_cast<int32_t>(Arrondir(X)), static_cast<int32_t>(Arrondir(Y)));
}

TSpriteEngine::~TSpriteEngine() {
    FDestruction = true;
    for (TSprite* s : FSprites)
        delete s;
}

std::vector<TSprite*> TSpriteEngine::OrdreDessin() const {
    // La liste est déjà dans l'ordre de création : un tri stable par Z suffit.
    std::vector<TSprite*> ordre = FSprites;
    std::stable_sort(ordre.begin(), ordre.end(),
                     [](const TSprite* a, const TSprite* b) { return a->Z < b->Z; });
    return ordre;
}

void TSpriteEngine::Draw(TDXCanvas& canvas) {
    for (TSprite* s : OrdreDessin())
        if (s->Visible) s->DoDraw(canvas);
}

void TDXSpriteEngine::Draw() {
    if (!DXDraw || !DXDraw->CanDraw()) return;
    Engine.Draw(DXDraw->Surface().Canvas());
}
