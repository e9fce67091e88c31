#pragma once
// Le bouton du programme (TSocleBouton) : dessiné par lui-même, une teinte au choix,
// survol, pression, bouton par défaut, bascule (Down), icône à gauche ou à droite du
// texte. Ses icônes viennent d'une liste partagée de 20 × 20 (TListeIcones) remplie à la
// demande depuis les ressources "BOUTON_…".
//
//   auto* b = new TSocleBouton(fenetre);
//   b->setText("Supprimer");
//   IconeBouton(b, "Supprimer");       // ressource "BOUTON_SUPPRIMER"
//   b->DefinirTeinte(QColor(255, 200, 200));
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// mix(a, b, p) : chaque composante (a × (100 − p) + b × p) / 100, en entiers.
QColor MelangerCouleurs(const QColor& a, const QColor& b, int32_t p);

// Couleurs du fond et du bord d'un bouton dans un état donné.
struct TEtatBouton {
    bool Actif = true;
    bool Down = false;
    bool Enfonce = false; // la souris le tient enfoncé (ou Down)
    bool Survol = false;
    bool ParDefaut = false;
};
struct TCouleursBouton {
    QColor Fond;
    QColor Bord;
};
// parent : couleur du parent (mélange d'un bouton inactif) ; surbrillance : bord du
// bouton par défaut.
TCouleursBouton CouleursBouton(const TEtatBouton& etat, const std::optional<QColor>& teinte,
                               const QColor& parent, const QColor& surbrillance);

// La liste d'icônes 20 × 20 partagée par tous les boutons.
class TListeIcones {
public:
    static constexpr int32_t Cote = 20;
    // L'instance partagée, créée au premier usage.
    static TListeIcones& Partagee();
    // Indice du mot (sans égard à la casse), ou −1.
    int32_t IndexOf(const QString& mot) const;
    // Ajoute l'image sous le mot ; rend son indice.
    int32_t Ajouter(const QString& mot, const QImage& image);
    int32_t Count() const { return static_cast<int32_t>(FImages.size()); }
    // L'image i prête à dessiner : alpha prémultiplié ; grisée pour un contrôle inactif.
    QImage Image(int32_t i, bool actif) const;
    // Le grisé des icônes inactives : gris (30 R + 59 G + 11 B) / 100 à 70 %, alpha à 60 %.
    static QImage Griser(const QImage& image);

private:
    struct TIcone {
        QString Mot;
        QImage Normale; // ARGB32 prémultiplié
        QImage Grisee;
    };
    std::vector<TIcone> FImages;
};

class TSocleBouton : public QPushButton {
public:
    explicit TSocleBouton(QWidget* parent = nullptr);

    std::optional<QColor> Teinte() const { return FTeinte; }
    void DefinirTeinte(const std::optional<QColor>& teinte);
    bool Bascule() const { return FBascule; }
    void DefinirBascule(bool bascule) { FBascule = bascule; }
    bool Down() const { return FDown; }
    void DefinirDown(bool down);
    int32_t DecalageIcone() const { return FDecalageIcone; }
    void DefinirDecalageIcone(int32_t decalage);
    bool Survol() const { return FSurvol; }
    bool ParDefaut() const { return isDefault(); }

    // Liste d'icônes et indice (−1 : sans icône) ; l'icône à droite du texte quand IconeADroite.
    TListeIcones* Images = nullptr;
    int32_t ImageIndex = -1;
    bool IconeADroite = false;
    // Résultat rendu à la boîte de dialogue qui le contient quand il est cliqué (0 : aucun).
    int32_t ModalResult = 0;
    // Clic (après la bascule de Down).
    std::function<void()> OnClick;

    // L'état tel qu'il est dessiné (les tests et la planche le regardent).
    TEtatBouton EtatDessine() const;
    // Forcer l'aspect survolé ou enfoncé (planche des contrôles).
    void ForcerAspect(bool survol, bool enfonce);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;
    void nextCheckState() override {}

private:
    void Clic();

    std::optional<QColor> FTeinte;
    bool FSurvol = false;
    bool FBascule = false;
    bool FDown = false;
    int32_t FDecalageIcone = 0;
    bool FForceEnfonce = false;
};

// Donne une icône au bouton : le mot est cherché dans la liste partagée, puis dans les
// ressources "BOUTON_" + MOT ; sans image, le bouton reste sans icône.
void IconeBouton(TSocleBouton* bouton, const QString& mot);
