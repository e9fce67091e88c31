#pragma once
// Le pointeur animé de l'application, animé par le serveur X lui-même quand il y en a un,
// comme un curseur animé du système : le programme ne se réveille pas pour lui et, au repos,
// il ne coûte rien.
//
// Qt ne connaît des fenêtres qui le portent que sa première image (setCursor(Premiere())) ;
// à chaque occasion où Qt repose un pointeur (entrée, sortie, pointeur changé, fenêtre montrée
// ou cachée), la version animée est reposée sur ces fenêtres, sauf quand le contrôle sous la
// souris a son propre pointeur (champ de texte, lien) ou qu'un pointeur d'application le
// remplace partout. Sans serveur X (Wayland, hors écran), Natif() est faux et c'est au
// propriétaire de faire défiler les images.
//
//   TCurseurAnime pointeur(images, QPoint(1, 1), 150);
//   fenetre->setCursor(pointeur.Premiere());
#include <QCursor>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <vector>

class TCurseurAnime : public QObject {
public:
    // images : la suite, reprise en boucle (fines sur un écran dense) ; pointChaud : en pixels
    // logiques ; intervalle : millisecondes de chaque image.
    TCurseurAnime(const std::vector<QPixmap>& images, QPoint pointChaud, int intervalle);
    ~TCurseurAnime() override;
    TCurseurAnime(const TCurseurAnime&) = delete;
    TCurseurAnime& operator=(const TCurseurAnime&) = delete;

    bool Natif() const { return FAnime != 0; }
    const QCursor& Premiere() const { return FPremiere; }
    // Repose la version animée sur les fenêtres qui portent la première image.
    void Reposer();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    bool Porte(const QWidget* fenetre) const;
    void PrevoirRepos();

    QCursor FPremiere;
    unsigned long FAnime = 0; // le curseur du serveur X, 0 sans X
    bool FReposPrevu = false;
};
