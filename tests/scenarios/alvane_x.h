// Le vrai programme, copié dans un dossier à lui, lancé sur un écran X de scénario ; et ce
// qu'un scénario lit de ses fenêtres (places des libellés de la table, cases du plateau).
//
//   TEcranX ecran;
//   TAlvaneX alvane(ecran, "demarrage");      // dossier neuf : seulement le programme
//   alvane.Lancer();
//   TFenetreX menu = *alvane.AttendreMenu();
//   CliquerLibelle(ecran, menu, LigneNouvellePartie);
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <sys/types.h>

#include "ecran_x.h"

class TAlvaneX {
public:
    // Le dossier du programme est vidé puis reçoit une copie (lien dur) du programme.
    TAlvaneX(TEcranX& ecran, const QString& nom);
    ~TAlvaneX();
    TAlvaneX(const TAlvaneX&) = delete;
    TAlvaneX& operator=(const TAlvaneX&) = delete;

    QString Dossier() const { return FDossier; }
    QString Chemin(const QString& relatif) const { return FDossier + QLatin1Char('/') + relatif; }

    // Variables d'environnement de plus (« NOM=valeur »), qui remplacent celles héritées ou
    // posées par le lancement sous le même nom, pour les instances lancées ensuite ; « NOM »
    // seul retire la variable.
    QStringList Environnement;
    // Lance une instance (plusieurs peuvent tourner : chacune a son processus).
    pid_t Lancer();
    // La première instance lancée.
    pid_t Premier() const { return FProcessus.empty() ? -1 : FProcessus.front(); }
    // Attend la fin de ce processus ; son code de sortie, ou −1 s'il tourne encore au bout du délai.
    int AttendreFin(pid_t pid, std::chrono::milliseconds delai = std::chrono::seconds(20));
    bool Vivant(pid_t pid) const;
    // La fenêtre 1024×768 peinte la plus haute (menu ou plateau).
    // (Un premier démarrage sous les sanitiseurs, machine chargée, peut dépasser la demi-minute.)
    std::optional<TFenetreX> AttendreGrandeFenetre(std::chrono::milliseconds delai = std::chrono::seconds(60)) const;
    // Capture sauvée dans le dossier du programme, sous un nom qui dit l'étape.
    QString Sauver(const QString& etape) const;
    // La sortie d'erreur de toutes les instances lancées.
    QString Journal() const;

private:
    TEcranX& FEcran;
    QString FDossier;
    std::vector<pid_t> FProcessus;
    mutable std::map<pid_t, int> FCodes;
};

// Zone de l'écran où chercher une ligne de la table des libellés dans cette fenêtre.
QRect ZoneLibelle(int ligne, const TFenetreX& fenetre);
// Le libellé se voit dans la couleur de cette image (1 normale, 2 survolée, 3 enfoncée).
bool LibelleVu(const TEcranX& ecran, const TFenetreX& fenetre, int ligne, int image = 1);
// Le centre du libellé vu à l'écran, normal ou survolé, attendu au plus 10 s.
std::optional<QPoint> CentreLibelle(const TEcranX& ecran, const TFenetreX& fenetre, int ligne);
// La souris va sur le libellé, attend qu'il s'allume, et clique. Faux si l'un manque.
bool CliquerLibelle(TEcranX& ecran, const TFenetreX& fenetre, int ligne);

// Le plateau : centre d'une case (colonne 1..7, rangée 1..6 depuis le bas) sur l'écran.
QPoint CentreCase(const TFenetreX& plateau, int colonne, int rangee);
// Couleur d'une case lue sur la capture : 0 vide, 1 jaune, 2 rouge, 3 pion gagnant allumé.
int CouleurCase(const QImage& image, const TFenetreX& plateau, int colonne, int rangee);
// Les 42 cases vues, [colonne − 1][rangée − 1].
using TGrille = std::array<std::array<int, 6>, 7>;
TGrille LireGrille(const QImage& image, const TFenetreX& plateau);
int CompterPions(const TGrille& g);
// Des pions gagnants clignotent, ou le plateau est plein.
bool MancheFinie(const TGrille& g);
int HauteurColonneVue(const TGrille& g, int colonne);
