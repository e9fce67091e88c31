#pragma once
// Le programme en marche : les fenêtres, créées dans leur ordre, et toutes les connexions
// entre elles, à un seul endroit. main, les tests, les commandes d'outils et les mesures
// construisent ce même objet ; seules les coutures de TOptionsProgramme les distinguent.
//
//   TProgramme programme;                   // lit les joueurs et les réglages, crée les fenêtres
//   programme.RelierInstance(instance);     // une seconde instance ramène le programme
//   return programme.Executer();            // le menu, puis la boucle d'événements
//
// Les boucles et leurs propriétaires :
//   - la boucle principale (QApplication::exec, lancée par Executer) tourne tant que le menu
//     principal est ouvert ; l'attente d'un adversaire en réseau, le pointeur animé et le
//     livret y vivent ;
//   - chaque match (local, chargé ou en réseau) tourne dans une boucle imbriquée de
//     TMenuGeneral::FicheModale (remplaçable par TMenuGeneral::MontrerFicheModale) jusqu'à la
//     fermeture du plateau ; les messages du réseau arrivent pendant ce temps ;
//   - le menu du jeu (TMenuParchemin), la fenêtre d'informations, le navigateur des parties
//     (TOuverture), la gestion des joueurs virtuels (TGerer) et les boîtes de message
//     (remplaçables par OnBoiteMessage) sont des dialogues modaux : chacun sa boucle exec() ;
//   - les longs calculs (recherche, entraînement, chargement des joueurs) n'ont pas de boucle :
//     ils laissent passer les événements par TraiterEvenementEnAttente, branché dans main.
// Chaque fenêtre appartient à TProgramme ; aucune ne détruit une autre. Toutes les connexions
// entre fenêtres sont posées dans Brancher (programme_qt.cpp).
#include <QImage>

#include "game/statistiques.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMenuGeneral;
class TFiche;
class TMenuParchemin;
class TOuverture;
class TInformations;
class TLivret;
class TPartiesEcran;
class TPagesReseau;
class TGerer;
class TInstanceUnique;
class TFenetreStatistiques;

// Ce que les tests et les outils changent au programme ; par défaut, le programme du joueur.
struct TOptionsProgramme {
    // Les réglages du dossier du programme réduits à « Son=0 » avant que le menu les lise.
    bool SansSon = false;
    // Les adresses de cet ordinateur ("adresse=description") et l'adresse de repli
    // (vides : celles des cartes réseau).
    std::function<std::vector<std::string>()> AdressesLocales;
    std::function<std::string()> AdresseRepli;
    // Le chargement d'un joueur virtuel avant une partie chargée (vide : la fenêtre
    // d'informations, qui patiente pendant la lecture).
    std::function<bool()> ChargerJoueurVirtuel;
    // Le programme du joueur : seul le menu est créé d'abord ; les autres fenêtres, leurs connexions
    // et ApresPremiereImage suivent la première image du menu (ou le premier accès à l'une d'elles).
    bool FenetresApresPremiereImage = false;
    std::function<void()> ApresPremiereImage;
};

class TProgramme {
public:
    explicit TProgramme(const TOptionsProgramme& options = {});
    // Le plateau s'arrête d'abord, puis les fenêtres disparaissent dans l'ordre inverse de leur création.
    ~TProgramme();
    TProgramme(const TProgramme&) = delete;
    TProgramme& operator=(const TProgramme&) = delete;

    // Une seconde instance lancée ramène le programme devant (RamenerFenetres).
    void RelierInstance(TInstanceUnique& instance);
    // Montre le menu et tourne jusqu'à sa fermeture ; rend le code de sortie.
    int Executer();
    // Les fenêtres ouvertes rendues (même réduites) et ramenées devant, chacune à sa place : le
    // menu, puis le plateau, ses petites fenêtres et la fenêtre modale ouverte, active.
    void RamenerFenetres();

    TMenuGeneral& Menu() { return *FMenu; }
    TFiche& Fiche() { return (Completer(), *FFiche); }
    TMenuParchemin& Parchemin() { return (Completer(), *FParchemin); }
    TOuverture& Ouverture() { return (Completer(), *FOuverture); }
    TInformations& Informations() { return (Completer(), *FInformations); }
    TLivret& Livret() { return (Completer(), *FLivret); }
    TPartiesEcran& Parties() { return (Completer(), *FParties); }
    TPagesReseau& PagesReseau() { return (Completer(), *FPagesReseau); }
    TStatistiques& Statistiques() { return (Completer(), *FStatistiques); }

private:
    // Premier temps : ce que la première image du menu montre (réglages, joueurs, le menu).
    void CreerMenu(const TOptionsProgramme& options);
    // Second temps : les autres fenêtres, qu'aucune image du menu ne montre avant un clic.
    void CreerFenetres();
    // Toutes les connexions entre les fenêtres, une fois chacune créée.
    void Brancher(const TOptionsProgramme& options);
    // Les autres fenêtres et leurs connexions, une seule fois (voir FenetresApresPremiereImage).
    void Completer();

    TOptionsProgramme FOptions;

    // Dans l'ordre de création : la destruction suit l'ordre inverse.
    std::unique_ptr<TMenuGeneral> FMenu;
    std::unique_ptr<TFiche> FFiche;
    QImage FImageParchemin; // le parchemin du plateau, partagé par le menu du jeu et le navigateur
    std::unique_ptr<TMenuParchemin> FParchemin;
    std::unique_ptr<TOuverture> FOuverture;
    std::unique_ptr<TInformations> FInformations;
    std::unique_ptr<TLivret> FLivret;
    std::unique_ptr<TPartiesEcran> FParties;
    std::unique_ptr<TPagesReseau> FPagesReseau;
    // La gestion des joueurs virtuels, créée au premier usage et gardée.
    std::unique_ptr<TGerer> FGerer;
    // Les statistiques : le fichier, ce que la dernière manche comptée a remplacé (qu'un coup
    // repris rétablit), et leur fenêtre, créée au premier usage.
    std::unique_ptr<TStatistiques> FStatistiques;
    std::optional<TStatistiques::TAvant> FAvantCompte;
    std::unique_ptr<TFenetreStatistiques> FFenetreStatistiques;
};
