#pragma once
// La fenêtre des statistiques, ouverte depuis l'accueil : une ligne par personne et par
// adversaire (gagnées, nulles, perdues, meilleure série), la plus récemment jouée en haut, et
// l'effacement d'une ligne ou de toutes après une question.
//
//   TFenetreStatistiques fenetre(statistiques, &menu);
//   fenetre.exec();
#include <QDialog>
#include <QLabel>
#include <QTreeWidget>
#include <vector>

#include "game/statistiques.h"

class TSocleBouton;

inline const QString TitreStatistiques = QStringLiteral("Statistiques");
inline const QString TexteAucuneStatistique = QStringLiteral("Aucune manche comptée pour l'instant.");

class TFenetreStatistiques : public QDialog {
public:
    TFenetreStatistiques(TStatistiques& statistiques, QWidget* parent = nullptr);

    // Relit le fichier et remplit la liste.
    void Actualiser();
    // La question posée, puis la ligne choisie, ou toutes, effacées.
    void EffacerLigne();
    void EffacerTout();

    QTreeWidget& Liste() { return *FListe; }
    QLabel& Aucune() { return *FAucune; }
    TSocleBouton& BoutonEffacer() { return *FEffacer; }
    TSocleBouton& BoutonEffacerTout() { return *FEffacerTout; }
    TSocleBouton& BoutonSortir() { return *FSortir; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void SelectionChangee();

    TStatistiques& FStatistiques;
    std::vector<TLigneStatistiques> FLignes; // dans l'ordre de la liste
    QTreeWidget* FListe = nullptr;
    QLabel* FAucune = nullptr;
    TSocleBouton* FEffacer = nullptr;
    TSocleBouton* FEffacerTout = nullptr;
    TSocleBouton* FSortir = nullptr;
};
