#pragma once
// Les contrôles communs aux fenêtres des joueurs virtuels (gestion et création) : le nom,
// le visage avec son bouton « ... », le sexe et les quatre curseurs du caractère, avec
// leurs libellés, posés de la même façon dans les deux fenêtres.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QString>
#include <functional>
#include <string>

#include "opponents/personnage.h"

class TSocleBouton;

QFont PoliceJoueurs();
QLabel* CreerLibelle(QWidget* parent, const QString& texte, QRect geometrie);
QSlider* CreerCurseur(QWidget* parent, int minimum, int maximum, QRect geometrie, const std::string& bulle);
TSocleBouton* CreerBouton(QWidget* parent, const QString& texte, const QString& icone, QRect geometrie);
// Le texte et l'icône d'un bouton qui change de rôle (« Entraîner » / « Annuler »…).
void ChangerBouton(TSocleBouton* bouton, const QString& texte, const QString& icone);

// Le bloc du caractère : à gauche le nom, le visage et le sexe, à droite les quatre curseurs.
struct TBlocCaractere {
    QLineEdit* Nom = nullptr;
    TSocleBouton* Changer = nullptr;
    QLabel* Visage = nullptr;
    QRadioButton* Homme = nullptr;
    QRadioButton* Femme = nullptr;
    QLabel* LibNiveau = nullptr;
    QSlider* CurseurNiveau = nullptr;
    QLabel* LibConcentration = nullptr;
    QSlider* CurseurConcentration = nullptr;
    QLabel* LibStyle = nullptr;
    QSlider* CurseurStyle = nullptr;
    QLabel* LibFantaisie = nullptr;
    QSlider* CurseurFantaisie = nullptr;

    // gauche : coin du libellé du nom ; droite : coin du premier libellé de curseur.
    void Creer(QWidget* parent, QPoint gauche, QPoint droite, int largeurCurseurs,
               const std::string& bulleNiveau);
    // Les curseurs et le sexe tels quels (le reste du caractère vient de l'appelant).
    void Lire(int32_t& plafond, int32_t& concentration, int32_t& style, int32_t& fantaisie,
              bool& feminin) const;
    void Ecrire(const TCaractere& caractere);
    void ActiverSaisie(bool actif);
    // Appelé à chaque changement d'un curseur ou du sexe.
    void SurChangement(const std::function<void()>& action);
};
