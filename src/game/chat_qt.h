#pragma once
// Les messages d'un match en réseau, sur la fenêtre du plateau : un panneau de chaque côté
// du plateau (les messages de la case gauche à gauche, ceux de la case droite à droite),
// leurs cadres blancs et la ligne de saisie sous le panneau du joueur local. Cachés dans
// tout autre mode ; cachés aussi dès que le plateau se ferme.
//
//   TPanneauxChat chat(fiche);
//   chat.OnEnvoyer = [&](const std::string& t) { reseau.EnvoyerMessage(t); };
//   chat.Demarrer(Reseau, couleurGauche);
//   chat.AjouterMessageAdversaire("Bonjour !");
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "game/partie.h"

class TFiche;
class TTransMemo;

// Un cadre blanc, contour seul (coins arrondis ou droits), qui laisse passer la souris.
class TCadreChat : public QWidget {
public:
    TCadreChat(QWidget* parent, bool arrondi);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool FArrondi;
};

class TPanneauxChat : public QObject {
public:
    // Le message le plus long que la ligne de saisie accepte.
    static constexpr int LongueurMessageMax = 300;

    explicit TPanneauxChat(TFiche& fiche);

    // Début d'un match : les panneaux vidés et cachés avec leurs cadres.
    void Vider();
    // Le match en réseau commence : reseau 1 (hôte, à gauche) ou 2 ; couleurGauche, la
    // couleur de la case gauche. La saisie va sous le panneau local ; tout se montre.
    void Demarrer(int32_t reseau, int32_t couleurGauche);
    void Cacher();
    // Le message reçu de l'adversaire, dans son panneau, et "SELECTION2".
    void AjouterMessageAdversaire(const std::string& texte);

    // Le texte à envoyer à l'adversaire (Entrée dans une ligne non vide).
    std::function<void(const std::string& texte)> OnEnvoyer;

    // Ce que les tests et la capture regardent.
    TTransMemo& ChatGauche() { return *FGauche; }
    TTransMemo& ChatDroite() { return *FDroite; }
    QLineEdit& LeMessage() { return *FMessage; }
    QWidget& CadreGauche() { return *FCadreGauche; }
    QWidget& CadreDroite() { return *FCadreDroite; }
    QWidget& CadreMessage() { return *FCadreMessage; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void LeMessageKeyPress();
    void LeMessageChange();
    void Ajouter(TTransMemo& panneau, const QString& texte);
    TTransMemo& PanneauLocal();
    TTransMemo& PanneauAdversaire();

    TFiche& FFiche;
    TTransMemo* FGauche = nullptr;
    TTransMemo* FDroite = nullptr;
    QLineEdit* FMessage = nullptr;
    TCadreChat* FCadreGauche = nullptr;
    TCadreChat* FCadreDroite = nullptr;
    TCadreChat* FCadreMessage = nullptr;
    int32_t FReseau = PosteHote;
    bool FSilence = false; // la ligne est vidée par le programme : pas de "TOUCHE"
};
