#pragma once
// Les actions du menu du jeu : ce que fait la fenêtre du plateau du choix fait dans le
// parchemin (reprendre, manche suivante, enregistrer, ouvrir, retour au menu, quitter,
// déconnexion, annuler le coup), avec les deux questions posées avant de quitter un match. En local, le
// match est gelé pendant que le menu est ouvert et reprend exactement où il en était.
//
//   TFenetresMenuJeu& f = ...;   // la fenêtre du plateau et les petites fenêtres
//   ExecuterMenuJeu(controleur, f);
#include <cstdint>

#include "game/controleur.h"

// Ce que les actions font faire aux fenêtres ; la fenêtre du plateau le réalise, les tests le simulent.
class IFenetresMenuJeu {
public:
    virtual ~IFenetresMenuJeu() = default;
    // Le parchemin, modal : rend la commande choisie (Échap : « Reprendre »).
    virtual int32_t MontrerParchemin() = 0;
    // La fenêtre d'informations dans un mode : rend son résultat.
    virtual int32_t Informations(int32_t mode) = 0;
    // Le navigateur des parties : mode ModeOuvertureSauver (rend ResultatOuvertureSauver quand une
    // partie a été enregistrée) ou ModeOuvertureCharger (rend ResultatOuvertureCharger quand une
    // partie a été choisie). Sans navigateur : 0.
    virtual int32_t Ouverture(int32_t mode) = 0;
    // Charge la partie choisie dans le navigateur ; vrai quand elle est en place.
    virtual bool ChargerPartieChoisie() = 0;

    // Minuteries du plateau : Horloge et HorlogeSimulation gelées (leur état actif reste) ou reprises.
    virtual void SuspendreHorloges() = 0;
    virtual void ReprendreHorloges() = 0;
    // Arrête Horloge, HorlogeSimulation et HorlogeTouches ; et DXTimer avec dxTimer.
    virtual void DesactiverHorloges(bool dxTimer) = 0;
    virtual void ArreterSon(const char* nom) = 0;
    // Pointeur : retenir s'il est montré, puis le montrer pour le menu ; le remettre à l'état
    // retenu (que le contrôleur a pu changer pendant que le menu était ouvert).
    virtual void RetenirCurseur() = 0;
    virtual void RestaurerCurseur() = 0;
    virtual void FermerFiche() = 0;
    // "FERMER" joué jusqu'au bout, réglages écrits, livret montré, fin du programme.
    virtual void TerminerProgramme() = 0;
    // Après chaque menu : la fenêtre redessinée, le pointeur du menu principal rafraîchi.
    virtual void ApresMenu() = 0;
    virtual void ViderMemoireJoueur() = 0;
    // Réseau : fermer le canal, et proposer l'enregistrement après un message différé vide.
    virtual void FermerCanal() {}
    virtual void ProposerSauvegardeDifferee() {}
    virtual void EtatReseauApresDeconnexion() {}
};

// Ouvre le menu et exécute le choix (appelé par la fenêtre du plateau).
void ExecuterMenuJeu(TControleurPartie& controleur, IFenetresMenuJeu& fenetres);
