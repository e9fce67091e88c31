/*
 * Plays a strip of equal-width frames laid side by side. ChargerRessource cuts the strip once into
 * one image per frame and makes fuchsia pixels transparent. A repeating QTimer then calls Tic,
 * which steps the frame index and resets its own interval to that frame's delay. paintEvent draws
 * the current frame centred and scaled by the factor. The frame count, index and delays are shared
 * by all methods, so neither Tic nor DefinirFrameIndex can move the index until a strip with
 * frames has been loaded.
 */
#include "windows/animation_qt.h"

#include <QPainter>
#include <cmath>

#include "kit/ressources.h"
#include "shell/hasard.h"

namespace {

// Any pixel of this colour, whatever its alpha, becomes fully transparent when the strip is cut.
const QRgb Fuchsia = qRgb(255, 0, 255);
constexpr int32_t DelaiParDefaut = 100;

} // namespace

TAnimationImages::TAnimationImages(QWidget* parent) : QWidget(parent) {
    resize(100, 100);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FTimer.setSingleShot(false);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tic(); });
}

void TAnimationImages::ChargerRessource(const QString& nomRessource, int32_t nbImages,
                                        const std::vector<int32_t>& delais) {
    // Sur un écran dense, la bande fine : chaque image garde sa taille logique.
    FBande = ImageRessourceEcran(nomRessource, devicePixelRatioF()).convertToFormat(QImage::Format_ARGB32);
    // A strip that fails to load counts as zero frames, and a negative count is clamped to zero.
    FNbImages = FBande.isNull() ? 0 : std::max(0, nbImages);
    FDelais = delais;
    FImages.clear();
    if (FNbImages > 0) {
        // Découpées une fois : une image par tic ne coûte alors qu'une copie à l'écran.
        const int largeur = FBande.width() / FNbImages;
        for (int32_t i = 0; i < FNbImages; ++i) {
            // Integer division drops leftover columns: a 100-pixel strip of 3 frames gives
            // 33-pixel frames, and the last column is ignored.
            QImage image = FBande.copy(i * largeur, 0, largeur, FBande.height());
            for (int y = 0; y < image.height(); ++y) {
                // This cast is valid because the strip was converted to ARGB32, so each scan line
                // is a row of QRgb; the 24-bit mask compares colour only.
                auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((ligne[x] & 0xFFFFFF) == (Fuchsia & 0xFFFFFF)) ligne[x] = 0;
            }
            FImages.push_back(image);
        }
    }
    // Restart at frame 0 so the index never points past a new, possibly shorter, frame list.
    FFrameIndex = 0;
    update();
}

int32_t TAnimationImages::Delai(int32_t index) const {
    if (FDelais.empty()) return DelaiParDefaut;
    // With delays {500, 1500}, index 1 gives 1500 and index 5 also gives 1500; a negative index
    // falls through to the last delay as well.
    if (index >= 0 && static_cast<size_t>(index) < FDelais.size()) return FDelais[static_cast<size_t>(index)];
    return FDelais.back();
}

void TAnimationImages::DefinirAnimate(bool animer) {
    FAnimate = animer;
    if (animer) {
        FTimer.setInterval(Delai(FFrameIndex));
        FTimer.start();
        if (OnStart) OnStart();
    } else {
        FTimer.stop();
        if (OnStop) OnStop();
        update();
    }
}

void TAnimationImages::DefinirFrameIndex(int32_t index) {
    // The current index and out-of-range indexes are ignored, so OnFrameChanged fires only on a
    // real change.
    if (index == FFrameIndex || index < 0 || index >= FNbImages) return;
    FFrameIndex = index;
    FTimer.setInterval(Delai(index));
    if (OnFrameChanged) OnFrameChanged();
    update();
}

void TAnimationImages::DefinirFacteur(double facteur) {
    FFacteur = facteur;
    update();
}

void TAnimationImages::Tic() {
    if (!isVisible() || FNbImages <= 1 || !window()) return;
    // The index wraps around: with 9 frames, frame 8 is followed by frame 0.
    FFrameIndex = (FFrameIndex + 1) % FNbImages;
    FTimer.setInterval(Delai(FFrameIndex));
    if (OnFrameChanged) OnFrameChanged();
    // When called directly while not animating, Tic still advances the index and notifies, but
    // does not repaint.
    if (FAnimate) update();
}

void TAnimationImages::paintEvent(QPaintEvent*) {
    if (FNbImages <= 0 || FFrameIndex >= static_cast<int32_t>(FImages.size())) return;
    const QImage& image = FImages[static_cast<size_t>(FFrameIndex)];
    QPainter peintre(this);
    QSize taille = image.deviceIndependentSize().toSize();
    if (FFacteur != 1.0) {
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        // At factor 1.5, a 40×30 frame is drawn 60×45 after rounding by Arrondir.
        taille = QSize(static_cast<int>(Arrondir(taille.width() * FFacteur)),
                       static_cast<int>(Arrondir(taille.height() * FFacteur)));
    }
    // A frame larger than the widget gets negative offsets and is cropped evenly on both sides.
    const QRect cible(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
    peintre.drawImage(cible, image);
}
