#pragma once
// La gestion des joueurs virtuels (TGerer) : un joueur à la fois, ses propriétés à
// modifier (nom, visage, sexe, caractère), « Valider » qui refait son archive, « Nouveau »
// (la fenêtre de création), « Supprimer », et l'entraînement ou le retour au niveau de base,
// longs, pendant lesquels la fenêtre reste vivante et « Annuler » arrête tout.
//
//   TGerer gerer(&menu);
//   gerer.exec();               // puis le menu relit ses joueurs
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <cstdint>
#include <vector>

#include "players/archive.h"
#include "players/joueur.h"
#include "players/listes.h"
#include "windows/controles_joueurs_qt.h"

class TFormer;
class TSocleBouton;
enum class TModeOperation;

class TGerer : public QDialog {
public:
    explicit TGerer(QWidget* parent = nullptr);

    // Le parcours du dossier des joueurs, puis les contrôles qui en dépendent.
    void LireJoueurs();
    // Montre le joueur nb (1..) : ses fichiers de travail extraits, ses propriétés lues.
    void LireJoueur(int32_t nb);
    void Valider();
    void Precedent();
    void Suivant();
    void Nouveau();
    void Supprimer();
    void Entrainer();
    void NiveauBase();
    // Les modifications en attente : la question, puis vrai quand l'action peut continuer.
    bool ModificationsTraitees();

    bool EnCours() const { return FEnCours; }
    const std::vector<TRangJoueur>& Rangs() const { return FRangs; }
    int32_t JoueurAffiche() const { return FAffiche; }
    const TFicheJoueur& FicheAffichee() const { return FFiche; }
    TBackupFile& Backup() { return FArchive; }
    TFormer* Former();

    // Ce que les tests et la capture touchent.
    TBlocCaractere& Bloc() { return FBloc; }
    QGroupBox& GroupBox1() { return *FGroupe; }
    QLabel& NoJoueur() { return *FNoJoueur; }
    QLabel& AucunJoueur() { return *FAucun; }
    QLabel& LibNiveauActuel() { return *FLibNiveauActuel; }
    QLabel& NbParties() { return *FNbParties; }
    QLabel& NbEtats() { return *FNbEtats; }
    QLabel& Caractere() { return *FCaractere; }
    QComboBox& ChoixParties() { return *FChoixParties; }
    QProgressBar& BarreEntrainement() { return *FBarre; }
    QLabel& InfosEntrainement() { return *FInfos; }
    TSocleBouton& JoueurPrec() { return *FPrec; }
    TSocleBouton& JoueurSuiv() { return *FSuiv; }
    TSocleBouton& Formation() { return *FFormation; }
    TSocleBouton& BoutonSupprimer() { return *FSupprimer; }
    TSocleBouton& BoutonValider() { return *FValider; }
    TSocleBouton& Quitter() { return *FQuitter; }
    TSocleBouton& BoutonEntrainer() { return *FEntrainer; }
    TSocleBouton& BoutonNiveauBase() { return *FNiveauBase; }
    // Un visage choisi (portrait nu), comme par « ... ».
    void AppliquerVisage(const QImage& portrait);

    void reject() override;

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    void Operation(TModeOperation mode);
    void ActiverControles(bool actif);
    void RafraichirLibelles();
    void CaractereModifie();
    void NomModifie(const QString& texte);
    void ChoisirVisage();
    TCaractere CaractereDesCurseurs() const;

    TBackupFile FArchive;
    std::vector<TRangJoueur> FRangs;
    int32_t FAffiche = 0;
    TFicheJoueur FFiche;
    bool FChargement = false;
    bool FEnCours = false;
    QImage FVisageCompose;
    bool FVisageChange = false;

    TBlocCaractere FBloc;
    QLabel* FNoJoueur = nullptr;
    TSocleBouton* FPrec = nullptr;
    TSocleBouton* FSuiv = nullptr;
    QGroupBox* FGroupe = nullptr;
    QLabel* FAucun = nullptr;
    QLabel* FLibNiveauActuel = nullptr;
    QLabel* FNbParties = nullptr;
    QLabel* FNbEtats = nullptr;
    QLabel* FCaractere = nullptr;
    TSocleBouton* FFormation = nullptr;
    TSocleBouton* FSupprimer = nullptr;
    TSocleBouton* FValider = nullptr;
    TSocleBouton* FQuitter = nullptr;
    QGroupBox* FGroupeEntrainement = nullptr;
    QComboBox* FChoixParties = nullptr;
    TSocleBouton* FEntrainer = nullptr;
    TSocleBouton* FNiveauBase = nullptr;
    QProgressBar* FBarre = nullptr;
    QLabel* FInfos = nullptr;
    TFormer* FFormer = nullptr;
};
