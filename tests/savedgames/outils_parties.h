#pragma once
// Ce que partagent les tests des parties à l'écran : un dossier du programme à soi (avec sa
// corbeille), des emplacements écrits à la main et un répondeur qui joue l'utilisateur
// devant les fenêtres modales.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "savedgames/fichier_partie.h"
#include "shell/dossiers.h"
#include "shell/ini.h"

// Le dossier du programme et la corbeille du bureau, dans un dossier temporaire.
class TDossierEssai {
public:
    TDossierEssai() {
        DefinirDossierProgramme(FDossier.path().toStdString() + "/");
        QDir().mkpath(QString::fromStdString(CheminParties()));
        qputenv("XDG_DATA_HOME", (FDossier.path() + QStringLiteral("/donnees")).toLocal8Bit());
        QDir().mkpath(FDossier.path() + QStringLiteral("/donnees"));
    }
    QString Corbeille() const { return FDossier.path() + QStringLiteral("/donnees/Trash/files"); }

private:
    QTemporaryDir FDossier;
};

inline void EcrireEmplacement(int32_t numero, const std::string& texte) {
    TFichierIni ini;
    ini.Charger(texte);
    ini.Enregistrer(CheminPartie(numero));
}

inline const std::string PartieADeux =
    "[Partie]\r\nNom=Revanche\r\nDate=46004,5854\r\nNombre de Joueurs=2\r\n"
    "Premier Joueur=2\r\nJoueurAGauche=1\r\nPartie=44556321\r\n"
    "[Jaune]\r\nGain=3\r\nNom=Anne\r\nDevice=1\r\n"
    "[Rouge]\r\nGain=1\r\nNom=Bruno\r\nDevice=2\r\n";
inline const std::string PartieOrdinateur =
    "[Partie]\r\nNom=Contre Lui\r\nDate=46010,25\r\nNombre de Joueurs=1\r\nPremier Joueur=1\r\n"
    "Couleur du Joueur Machine=2\r\nAffrontement=1\r\nDifficulte=3\r\nPartie=4433\r\n"
    "[Jaune]\r\nGain=0\r\n[Rouge]\r\nGain=2\r\n";
inline const std::string PartieVirtuel =
    "[Partie]\r\nNom=Contre Zoé\r\nDate=46012,8\r\nNombre de Joueurs=1\r\nPremier Joueur=2\r\n"
    "Couleur du Joueur Machine=1\r\nAffrontement=2\r\nPartie=4343\r\n"
    "[Jaune]\r\nGain=2\r\nNom=Zoé\r\nID=38229,75\r\n[Rouge]\r\nGain=1\r\n";
inline const double DateZoe = 38229.75;

// Joue l'utilisateur : à chaque fenêtre modale qui se montre, l'action suivante de la file.
class TRepondeur : public QObject {
public:
    using TAction = std::function<void(QWidget* fenetre)>;
    TRepondeur() {
        QObject::connect(&FSonde, &QTimer::timeout, [this] { Sonder(); });
        FSonde.start(5);
        qApp->installEventFilter(this);
    }
    ~TRepondeur() override { qApp->removeEventFilter(this); }
    // Une fenêtre déjà servie qui se remontre attend une nouvelle action.
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::Show && objet == FTraitee) FTraitee = nullptr;
        return false;
    }
    void Ajouter(TAction action) { FActions.push_back(std::move(action)); }
    size_t Restantes() const { return FActions.size(); }

private:
    void Sonder() {
        QWidget* w = QApplication::activeModalWidget();
        if (FTraitee && !FTraitee->isVisible()) FTraitee = nullptr;
        if (!w || !w->isVisible() || w == FTraitee || FActions.empty()) return;
        FTraitee = w;
        TAction action = std::move(FActions.front());
        FActions.pop_front();
        action(w);
    }
    QTimer FSonde;
    std::deque<TAction> FActions;
    QWidget* FTraitee = nullptr;
};
