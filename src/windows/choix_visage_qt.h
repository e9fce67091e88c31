#pragma once
// Le choix d'un visage (TChoixVisage) : une grille de 5 × 4 cases où les vingt visages de
// la bande du programme sont réduits avec lissage, et à droite « Sélectionner »,
// « Personnalisé » (une image quelconque, BMP, PNG ou JPEG, du dossier des images de
// l'utilisateur) et « Annuler ».
//
//   TChoixVisage choix(this);
//   const int r = choix.exec();
//   if (r != QDialog::Rejected && !choix.Bitmap.isNull()) composer(choix.Bitmap);
#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TSocleBouton;

class TChoixVisage : public QDialog {
public:
    static constexpr int32_t Colonnes = 5;
    static constexpr int32_t Lignes = 4;
    static constexpr int32_t LargeurCase = 116;
    static constexpr int32_t HauteurCase = 144;
    static constexpr int32_t Trait = 5;
    // Résultat de la fenêtre fermée par « Personnalisé », image lue ou non.
    static constexpr int ResultatPersonnalise = 2;

    explicit TChoixVisage(QWidget* parent = nullptr);

    std::vector<QImage> Visages;
    // Le visage choisi (nul : aucun).
    QImage Bitmap;
    // Le fichier d'un visage personnalisé (pour le nom du joueur), vide sinon.
    QString Fichier;
    int32_t CaseChoisie() const { return FCase; }
    // Choisit la case 0..19 (−1 : aucune) comme un clic.
    void ChoisirCase(int32_t numero);
    // Le dialogue d'ouverture ; remplaçable (tests) : rend le fichier choisi ou vide.
    std::function<QString()> OnChoisirFichier;

    TSocleBouton& BoutonSelectionner() { return *FSelectionner; }
    TSocleBouton& BoutonPersonnalise() { return *FPersonnalise; }
    TSocleBouton& BoutonAnnuler() { return *FAnnuler; }
    QWidget& Grille() { return *FGrille; }

    // Un fichier image chargé comme un visage personnalisé ; nul quand il ne se lit pas.
    static QImage ChargerPersonnalise(const QString& fichier);

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    friend class TGrilleVisages;
    void Selectionner();
    void Personnalise();

    int32_t FCase = -1;
    QWidget* FGrille = nullptr;
    TSocleBouton* FSelectionner = nullptr;
    TSocleBouton* FPersonnalise = nullptr;
    TSocleBouton* FAnnuler = nullptr;
};
