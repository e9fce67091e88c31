#pragma once
// Les pages du jeu en réseau du menu principal (5 : le choix ; 13 : créer sur le réseau
// local ; 6 : le rejoindre ; 14 : créer sur Internet ; 15 : rejoindre par un code), leurs
// champs, textes et pions, l'état de chaque page que la partie en réseau pilote, la
// minuterie Patience, la ligne de reprise et l'export du script du relais. Elles font
// aussi jouer le plateau en réseau : ouverture, coups et messages de l'adversaire, fermeture,
// offre d'enregistrement.
//
//   TPagesReseau pages(menu, fiche);           // crée leurs contrôles sur le menu
//   menu.OnPageAffichee = [&](int32_t page) { pages.PageAffichee(page); };   // (TProgramme)
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/reseau.h"

class TMenuGeneral;
class TFiche;
class TImageMouse;
class TEllipse;
class TChampAdresse;
class TPanneauxChat;
class TQTimerFiche;
class TFicheReseauEcran;
struct TFichierPartie;

// Ce que montre l'état d'une page, sans écran : rôles visibles, contrôles et minuterie.
struct TEtatPageAffiche {
    std::vector<std::string> Roles;
    bool IP = false;
    bool NomClient = false;
    bool CouleurHote = false;
    bool NoIP = false;
    bool NomServeur = false;
    bool CouleurClient = false;
    bool AdresseServeur = false;
    bool Patience = false;
};
TEtatPageAffiche EtatPageAffiche(int32_t page, int32_t etat);

// Les textes de l'export du script du relais.
inline const QString TexteRelaisAbsent = QStringLiteral("Le script PHP du relais n'est pas intégré à cette version du jeu.");
inline const QString TitreExportRelais = QStringLiteral("Enregistrer le script PHP du relais");
QString TexteRelaisEnregistre(const QString& chemin);
QString TexteRelaisRate(const QString& erreur);
// Écrit les octets tels quels ; faux avec le message de l'erreur, en français.
bool EcrireFichierExact(const QString& chemin, const QByteArray& octets, QString& erreur);

class TPagesReseau : public QObject, public IMenuReseau {
public:
    TPagesReseau(TMenuGeneral& menu, TFiche& fiche);
    ~TPagesReseau() override;

    TGestionReseau& Reseau() { return *FReseau; }
    TPanneauxChat& Chat() { return *FChat; }

    // Ce que la partie en réseau demande au menu.
    void AfficherEtatReseau(int32_t page, int32_t etat) override;
    void PageReseauModifiee() override;
    void MontrerRoles(int32_t page, const std::vector<std::string>& roles) override;
    void AfficherMessage(const std::string& texte) override;
    void AfficherMessageDiffere(const std::string& texte) override;
    void JouerSon(const std::string& nom) override;
    void DemanderSauvegarde() override;

    // Les contrôles des pages.
    void AfficherAdresseIP();
    void IPClick();
    void MontrerAdresseServeur(bool montrer, int32_t centreY);
    void AdresseServeurExit();
    void AdresseServeurKeyPress();
    void AfficherInfoReprise();
    void NoIPChange();
    void NoIPKeyPress();
    void PatienceTimer();
    void ExporterScriptRelais();
    // Une partie en réseau chargée dans le navigateur : elle attend sur la page du réseau.
    void DefinirReprise(const TFichierPartie& fichier);

    // Ce que le menu principal leur demande (branché par TProgramme) : la page qui va être
    // montrée (la reprise oubliée hors du réseau, les contrôles partagés placés), la page
    // montrée, une commande des libellés, le champ du relais validé avant l'action d'un
    // libellé, l'enregistrement proposé après le message différé et après « Déconnexion ».
    void ChangementPage(int32_t page);
    void PageAffichee(int32_t page);
    void Commande(int32_t commande);
    void AvantLibelle();
    void ApresMessageDiffere();
    void SauvegardeDifferee();
    void EtatApresDeconnexion();

    int32_t EtatPageReseau = 0;
    // Remplaçables par les tests : les adresses de cet ordinateur ("adresse=description"),
    // l'adresse de repli, et le fichier choisi pour le script (vide : annulé).
    std::function<std::vector<std::string>()> ListerAdresses;
    std::function<std::string()> AdresseRepli;
    std::function<QString()> ChoisirFichierScript;

    // Ce que les tests et la capture regardent.
    QLabel& IP() { return *FIP; }
    QLabel& NomClient() { return *FNomClient; }
    QLabel& NomServeur() { return *FNomServeur; }
    QLabel& InfoReprise() { return *FInfoReprise; }
    QLineEdit& NoIP() { return *FNoIP; }
    QLineEdit& AdresseServeur();
    TImageMouse& CouleurHote() { return *FCouleurHote; }
    TImageMouse& CouleurClient() { return *FCouleurClient; }
    QTimer& Patience() { return FPatience; }
    int32_t TagPatience() const;
    bool FicheOuverte() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void CreerControles();
    // L'invité au repos (EtatInviteRepos) : le focus au champ qu'il remplit, l'adresse du relais
    // sur la page Internet quand elle se modifie, sinon l'adresse de l'hôte ou le code.
    void DonnerFocusChampInvite();
    void PlacerCouleurClient();
    void MontrerAttente(bool visible);

    TMenuGeneral& FMenu;
    TFiche& FFiche;
    QTimer FPatience;
    std::unique_ptr<TQTimerFiche> FAdPatience;
    TPanneauxChat* FChat = nullptr;
    std::unique_ptr<TFicheReseauEcran> FFicheReseau;
    std::unique_ptr<TGestionReseau> FReseau;

    QLabel* FIP = nullptr;
    QLabel* FNomClient = nullptr;
    QLabel* FNomServeur = nullptr;
    QLabel* FInfoReprise = nullptr;
    QLineEdit* FNoIP = nullptr;
    TEllipse* FEllipseNoIP = nullptr;
    TChampAdresse* FAdresseServeur = nullptr;
    TEllipse* FEllipseAdresse = nullptr;
    TImageMouse* FCouleurHote = nullptr;
    TImageMouse* FCouleurClient = nullptr;
    std::vector<std::string> FAdressesLocales;
    int32_t FNoAdresse = 0;
};
