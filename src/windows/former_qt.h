#pragma once
// La création d'un joueur virtuel (TFormer) : nom, caractère tiré d'un modèle ou des
// curseurs, visage, sexe, nombre de parties de création ; « Former » joue les parties
// (la fenêtre reste vivante, « Annuler » arrête tout sans rien écrire) puis écrit l'archive.
//
//   TFormer former(this, &archive);
//   former.NombreJoueurs = 20;
//   if (former.exec() == QDialog::Accepted) ...   // un joueur a été créé
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <cstdint>

#include "players/archive.h"
#include "windows/controles_joueurs_qt.h"

class TChoixVisage;
class TSocleBouton;

class TFormer : public QDialog {
public:
    // archive : le composant d'archives de la fenêtre de gestion (nul : celui de la fenêtre).
    explicit TFormer(QWidget* parent = nullptr, TBackupFile* archive = nullptr);

    // Les joueurs déjà là : le nouveau porte le numéro suivant.
    int32_t NombreJoueurs = 0;
    bool EnCours() const { return FEnCours; }

    // Ce que les tests et la capture touchent.
    QLineEdit& Nom() { return *FBloc.Nom; }
    QComboBox& Modele() { return *FModele; }
    TBlocCaractere& Bloc() { return FBloc; }
    QSlider& NbParties() { return *FNbParties; }
    QSlider& NbRenforcement() { return *FNbRenforcement; }
    // Les parties de création et de renforcement des deux curseurs.
    int32_t PartiesCreation() const;
    int32_t PartiesRenforcement() const;
    void DefinirPartiesCreation(int32_t n);
    void DefinirPartiesRenforcement(int32_t r);
    QLabel& LibNbParties() { return *FLibNbParties; }
    QLabel& LibRenforcement() { return *FLibRenforcement; }
    QLabel& Caractere() { return *FCaractere; }
    QLabel& Infos() { return *FInfos; }
    QLabel& NoJoueur() { return *FNoJoueur; }
    QProgressBar& Gauge() { return *FGauge; }
    TSocleBouton& Formation() { return *FFormation; }
    TSocleBouton& Fermer() { return *FFermer; }
    const QImage& VisageCompose() const { return FVisageCompose; }
    // Le choix du visage (créé au premier « ... », gardé ensuite).
    TChoixVisage* ChoixVisage();
    // Un visage choisi (portrait nu) ou un visage personnalisé lu de ce fichier.
    void AppliquerVisage(const QImage& portrait, const QString& fichier = {});
    // « Former » ou « Annuler ».
    void Former();
    void reject() override;

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void Initialiser();
    void ModeleChoisi(int index);
    void CurseurBouge();
    void RafraichirLibelles();
    void NomModifie(const QString& texte);
    void NomChange();
    void ChoisirVisage();
    void ActiverSaisie(bool actif);

    TBackupFile FArchivePropre;
    TBackupFile* FArchive;
    TBlocCaractere FBloc;
    QLabel* FNoJoueur = nullptr;
    QComboBox* FModele = nullptr;
    QLabel* FLibNbParties = nullptr;
    QSlider* FNbParties = nullptr;
    QLabel* FLibRenforcement = nullptr;
    QSlider* FNbRenforcement = nullptr;
    QLabel* FCaractere = nullptr;
    QLabel* FInfos = nullptr;
    QProgressBar* FGauge = nullptr;
    TSocleBouton* FFormation = nullptr;
    TSocleBouton* FFermer = nullptr;
    TChoixVisage* FChoixVisage = nullptr;
    QImage FVisageCompose;
    bool FReglageAutomatique = false;
    bool FEnCours = false;
};
