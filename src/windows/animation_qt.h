#pragma once
// Une petite animation : une bande d'images de même largeur, côte à côte, montrées
// l'une après l'autre, chacune pendant son délai. Le fuchsia de la bande est transparent.
//
//   auto* a = new TAnimationImages(fenetre);
//   a->ChargerRessource("PATIENTER", 9, {500, 500, 500, 500, 500, 500, 500, 500, 1500});
//   a->DefinirAnimate(true);
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TAnimationImages : public QWidget {
public:
    explicit TAnimationImages(QWidget* parent = nullptr);

    void ChargerRessource(const QString& nomRessource, int32_t nbImages, const std::vector<int32_t>& delais);

    bool Animate() const { return FAnimate; }
    void DefinirAnimate(bool animer);
    int32_t FrameIndex() const { return FFrameIndex; }
    void DefinirFrameIndex(int32_t index);
    int32_t Count() const { return FNbImages; }
    double Facteur() const { return FFacteur; }
    void DefinirFacteur(double facteur);
    // Délai de l'image : 100 ms sans délais, le dernier délai au-delà de la liste.
    int32_t Delai(int32_t index) const;

    std::function<void()> OnFrameChanged;
    std::function<void()> OnStart;
    std::function<void()> OnStop;
    // Les tours complets déjà montrés (compte tenu par la fenêtre qui l'emploie).
    int32_t Tag = 0;

    // Le tic de la minuterie, appelable directement (tests).
    void Tic();
    QTimer& Minuterie() { return FTimer; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage FBande;
    double FFacteur = 1.0;
    int32_t FNbImages = 0;
    int32_t FFrameIndex = 0;
    bool FAnimate = false;
    std::vector<int32_t> FDelais;
    QTimer FTimer;
    std::vector<QImage> FImages; // les images découpées une fois, fuchsia rendu transparent
};
