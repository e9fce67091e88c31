#pragma once
// Le suivi d'une longue opération par une fenêtre : tant qu'il existe, les comptes rendus
// (Progression) vont à sa barre et à son libellé d'état, au plus toutes les quelques
// millisecondes ; pendant les parties d'entraînement, le libellé dit aussi le temps restant.
//
//   TSuiviProgression suivi(barre, infos);
//   suivi.Estimer(3000, 1000);
//   CreerJoueur(...);            // la barre avance, « Partie n° 12 sur 3000 – encore 3 s »
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <cstdint>
#include <string>

#include "players/gestion.h"

class TSuiviProgression {
public:
    // Intervalle minimal entre deux mises à jour de la barre et du libellé.
    static constexpr qint64 IntervalleAffichage = 40; // millisecondes

    TSuiviProgression(QProgressBar* barre, QLabel* etat);
    ~TSuiviProgression();
    TSuiviProgression(const TSuiviProgression&) = delete;
    TSuiviProgression& operator=(const TSuiviProgression&) = delete;

    // Les parties que l'opération va jouer (la partie de renforcement, plus lente, en dernier).
    void Estimer(int32_t nbParties, int32_t nbRenforcement);
    void Signaler(int32_t fait, int32_t total, const std::string& texte);

private:
    void Afficher(int32_t fait, int32_t total, const QString& texte);

    QProgressBar* FBarre;
    QLabel* FEtat;
    QElapsedTimer FDepuisDebut;
    QElapsedTimer FDepuisAffichage;
    TEstimationTemps FEstimation;
    bool FEstimer = false;
    bool FPremierePartie = true;
    std::string FDernierTexte;
};

// Le texte d'un libellé coupé d'une ellipse à la fin s'il dépasse sa largeur.
void TexteCoupe(QLabel* etiquette, const QString& texte);
