// Ce que partagent les scénarios : les lignes de la table des libellés qu'ils cliquent, et
// un montage qui donne à chaque scénario son écran et sa copie du programme, avec une
// capture de l'écran quand une vérification échoue.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "alvane_x.h"

// Lignes de la table des libellés (numérotées comme elle).
namespace Ligne {
constexpr int NouvellePartie = 2, Chargement = 3, JoueursVirtuels = 4, Quitter = 5;
constexpr int ContreOrdinateur = 6, ContreVirtuel = 7, DeuxJoueurs = 8, Reseau = 9, PrecedentModeJeu = 10;
constexpr int CreerLocal = 11, RejoindreLocal = 12, CreerInternet = 13, RejoindreInternet = 14;
constexpr int LancerServeur = 16, JouerServeur = 18, Contacter = 20;
constexpr int CreerLaPartie = 22, JouerInternet = 24, RejoindreLaPartie = 26;
constexpr int JouerDeuxJoueurs = 29, JouerVirtuel = 31, Facile = 35, JouerOrdinateur = 36, PrecedentOrdinateur = 37;
constexpr int Statistiques = 99;
constexpr int Reprendre = 100, NouvellePartieParchemin = 101, Deconnexion = 102, Ouvrir = 103,
              Enregistrer = 104, RetourMenu = 105, QuitterParchemin = 106, AnnulerCoup = 107;
constexpr int JouerOuverture = 108, SauverOuverture = 109, AnnulerOuverture = 110;
constexpr int AnnulerChargement = 111, Oui = 112, Non = 113, OK = 114;
} // namespace Ligne

// Pixels remplis d'une barre de progression (le bleu de sélection) dans la zone.
int PixelsDeProgression(const QImage& capture, QRect zone);

// Copie le journal, les captures et les réglages d'un programme dans « essais/echecs/NOM-DATE/ »,
// qu'aucun essai suivant ne vide ; le dossier de la copie.
QString GarderEchec(const TAlvaneX& alvane);

// Les petites fenêtres, reconnues à leur taille (celle de leur image).
bool EstParchemin(const TFenetreX& f);
bool EstOuverture(const TFenetreX& f);
bool EstInformations(const TFenetreX& f);
bool EstLivret(const TFenetreX& f);

class Scenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Une copie du programme de plus (pour le jeu en réseau), dans son dossier.
    TAlvaneX& Programme(const QString& suffixe = {});
    // La même, sur un autre écran (deux menus au même endroit d'un écran se cacheraient).
    TAlvaneX& Programme(const QString& suffixe, TEcranX& ecran);
    // Un écran X de plus, qui vit jusqu'à la fin du test (après les programmes qu'il montre).
    TEcranX& AutreEcran();
    // Lance le programme et attend son menu peint.
    TFenetreX DemarrerMenu(TAlvaneX& alvane);
    // De l'accueil, un match contre l'ordinateur au niveau facile ; le plateau peint.
    TFenetreX LancerContreOrdinateur(const TFenetreX& menu);
    // Dans la fenêtre de gestion des joueurs (coin g) : « 10 000 » parties choisies dans la
    // liste, puis « Entraîner ». Faux si la liste ne s'est pas ouverte et refermée.
    bool LancerEntrainement(QPoint g);
    // Le plateau : la fenêtre 1024×768 peinte qui n'est pas le menu.
    TFenetreX AttendrePlateau(const TFenetreX& menu);
    // La souris au-dessus de la colonne, sur le plateau, et un clic.
    void CliquerColonne(const TFenetreX& plateau, int colonne);
    // La grille une fois le plateau au repos (aucun pion en chute ni attendu de la machine).
    TGrille GrilleStable(const TFenetreX& plateau);
    // Joue à la souris la première colonne libre de l'ordre donné à chaque tour de la
    // personne, jusqu'à la fin de la manche ; la grille finale.
    TGrille JouerJusquAuBout(const TFenetreX& plateau, const std::vector<int>& ordre);
    // Le clavier va à cette fenêtre (une fenêtre qui vient de paraître ne l'a pas toujours
    // encore), attendu au plus 10 s : avant toute touche destinée à une fenêtre neuve.
    bool AttendreClavier(const TFenetreX& fenetre);
    // La plus haute fenêtre de ce genre, attendue.
    TFenetreX AttendreFenetre(bool (*genre)(const TFenetreX&), const char* quoi);

    std::unique_ptr<TEcranX> FEcran;
    std::vector<std::unique_ptr<TAlvaneX>> FProgrammes;
    std::vector<std::unique_ptr<TEcranX>> FAutresEcrans;
    TEcranX& Ecran() { return *FEcran; }
};

// Une vérification qui, en échouant, sauve l'écran et le journal du programme.
#define VERIFIER(condition)                                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            const QString capture = FProgrammes.empty() ? QString()                                \
                                                        : FProgrammes.front()->Sauver(             \
                                                              QStringLiteral("echec-%1").arg(__LINE__)); \
            FAIL() << "échec : " #condition " ; écran : " << capture.toStdString();                \
        }                                                                                          \
    } while (0)
