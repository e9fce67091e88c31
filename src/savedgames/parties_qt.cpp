/*
 * Connects the saved-game browser to the game's windows. It opens the browser in load or save
 * mode, then writes or loads the chosen slot. It also provides the window callbacks that loading
 * drives through IFenetresPartie. The constructor gives the information window and the browser
 * their callbacks for naming and confirming a deletion. FDepuisMenu is true only during a load
 * started from the main menu.
 */
#include "savedgames/parties_qt.h"

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "savedgames/ouverture_qt.h"
#include "windows/menu_general_qt.h"
#include "windows/petites_fenetres_qt.h"
#include "windows/regles_menu.h"

TPartiesEcran::TPartiesEcran(TMenuGeneral& menu, TFiche& fiche, TOuverture& ouverture,
                             TInformations& informations)
    : FMenu(menu), FFiche(fiche), FOuverture(ouverture), FInformations(informations) {
    // Les crochets du menu vers ces parties sont branchés par leur propriétaire (TProgramme).
    // La corbeille demande d'abord, en nommant la partie choisie.
    FInformations.PartieChoisie = [this] {
        return QString::fromStdString(FOuverture.Parties().Element(FOuverture.Emplacement()));
    };
    // Deletion goes ahead only when the information window's answer is CmdOui; any other command
    // keeps the game.
    FOuverture.OnConfirmerSuppression = [this] {
        return FInformations.Montrer(ModeInfoSuppressionPartie) == CmdOui;
    };
}

bool TPartiesEcran::ChargementDepuisMenu() {
    if (FOuverture.Montrer(ModeOuvertureCharger) != ResultatOuvertureCharger) return false;
    // Set only around the load so that MontrerFiche, called back during ChargerPartie, shows the
    // board through the menu; reset afterwards so loads from the game menu show it directly.
    FDepuisMenu = true;
    const bool charge = ChargerPartieChoisie();
    FDepuisMenu = false;
    return charge;
}

int32_t TPartiesEcran::Ouverture(int32_t mode) {
    const int32_t resultat = FOuverture.Montrer(mode);
    // Only a confirmed save needs writing; a load, or a cancel in either mode, returns the
    // browser's result unchanged.
    if (mode != ModeOuvertureSauver || resultat != ResultatOuvertureSauver) return resultat;
    if (!EnregistrerPartie(FOuverture.Emplacement(), FOuverture.NomTape(), FFiche.Controleur())) {
        // L'ancien emplacement reste entier ; la partie n'est pas comptée comme enregistrée.
        FMenu.AfficherMessage(QString::fromStdString(MessageSauvegardeRatee));
        return ResultatOuvertureAnnuler;
    }
    return resultat;
}

bool TPartiesEcran::ChargerPartieChoisie() {
    const TFichierPartie fichier = FOuverture.Choix();
    const int32_t numero = FOuverture.Emplacement();
    if (!PartieChargeable(fichier)) return false;
    // Le visage du joueur virtuel de la partie devient celui du menu (et du plateau).
    if (fichier.NbJoueursHumains == 1 && fichier.TypeAffrontement == 2)
        FMenu.AfficherVisage(fichier.NoJoueurVirtuel);
    return ChargerPartie(numero, fichier, FFiche.Controleur(), *this);
}

bool TPartiesEcran::FicheVisible() const {
    return FFiche.isVisible();
}

void TPartiesEcran::MontrerFiche() {
    if (FDepuisMenu)
        FMenu.MontrerFiche();
    else
        FFiche.show();
}

void TPartiesEcran::FermerFiche() {
    FFiche.DesactiverHorloges(true);
    FFiche.close();
}

void TPartiesEcran::RafraichirFiche() {
    if (!FFiche.isVisible()) FFiche.DXDraw().Surface().Fill(Qt::black);
    FFiche.Rafraichir();
    FFiche.update();
}

bool TPartiesEcran::ChargerJoueurVirtuel() {
    // The replaceable hook wins; otherwise only CmdJouer from the information window counts as
    // loaded.
    if (OnChargerJoueurVirtuel) return OnChargerJoueurVirtuel();
    return FInformations.Montrer(ModeInfoChargement) == CmdJouer;
}

void TPartiesEcran::DefinirReprise(const TFichierPartie& fichier) {
    if (OnRepriseReseau) {
        OnRepriseReseau(fichier);
        return;
    }
    // Without a hook, the main menu opens its network page.
    FMenu.AfficherPage(PageReseau);
}
