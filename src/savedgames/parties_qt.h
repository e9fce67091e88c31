#pragma once
// Les parties enregistrées branchées aux fenêtres du programme : « Chargement d'une partie »
// du menu principal, « Enregistrer » et « Ouvrir » du menu du jeu (et le « Oui » de la
// question d'enregistrement), le chargement d'une partie qui remet le plateau où il en
// était, contre un joueur virtuel après son chargement par la fenêtre d'informations.
//
//   TPartiesEcran parties(menu, fiche, ouverture, informations);
//   menu.OnChargementPartie = [&] { parties.ChargementDepuisMenu(); };   // (TProgramme)
#include <QString>
#include <cstdint>
#include <functional>

#include "savedgames/fichier_partie.h"

class TMenuGeneral;
class TFiche;
class TOuverture;
class TInformations;

class TPartiesEcran : public IFenetresPartie {
public:
    TPartiesEcran(TMenuGeneral& menu, TFiche& fiche, TOuverture& ouverture, TInformations& informations);

    // Le navigateur en chargement depuis le menu principal ; la partie choisie est chargée et
    // jouée jusqu'à la fermeture du plateau. Vrai quand une partie a été chargée.
    bool ChargementDepuisMenu();
    // Depuis le menu du jeu. Sauvegarde : rend ResultatOuvertureSauver seulement quand la partie
    // est écrite (un échec est dit et laisse l'ancien emplacement). Chargement : rend
    // ResultatOuvertureCharger quand une partie a été choisie.
    int32_t Ouverture(int32_t mode);
    // Charge la partie choisie dans le navigateur ; vrai quand elle est en place.
    bool ChargerPartieChoisie();

    // Les fenêtres que le chargement fait agir.
    bool FicheVisible() const override;
    void MontrerFiche() override;
    void FermerFiche() override;
    void RafraichirFiche() override;
    bool ChargerJoueurVirtuel() override;
    void DefinirReprise(const TFichierPartie& fichier) override;

    // Remplaçables : le chargement du joueur virtuel (par défaut la fenêtre d'informations) et
    // la reprise d'une partie en réseau (par défaut la page du jeu en réseau, qui attend qu'un
    // match soit créé).
    std::function<bool()> OnChargerJoueurVirtuel;
    std::function<void(const TFichierPartie& fichier)> OnRepriseReseau;

private:
    TMenuGeneral& FMenu;
    TFiche& FFiche;
    TOuverture& FOuverture;
    TInformations& FInformations;
    bool FDepuisMenu = false; // le plateau se montre de façon modale depuis le menu principal
};
