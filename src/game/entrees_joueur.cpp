#include "game/entrees_joueur.h"

#include "game/partie.h"

namespace {

// Colonne libre la plus proche dans le sens donné (sa case du haut est vide), ou 0.
int32_t ColonneLibreVers(int32_t depart, int32_t pas) {
    for (int32_t c = depart + pas; c >= 1 && c <= NbColonnes; c += pas)
        if (Match.Plateau[c][NbLignes] == Vide) return c;
    return 0;
}

} // namespace

int32_t ColonneSousX(int32_t x) {
    // Bornes des colonnes sur la surface, cases de 91 pixels à partir de 21.
    static constexpr int32_t Bornes[6] = {112, 203, 293, 384, 474, 565};
    for (int32_t i = 0; i < 6; ++i)
        if (x <= Bornes[i]) return i + 1;
    return 7;
}

void AppliquerEntrees(TControleurPartie& controleur, IMinuterie& horloge, IMinuterie& touches,
                      const TEtatEntrees& etat, const std::function<void()>& ouvrirMenu) {
    const int32_t device = Match.Joueurs[Match.Trait].Device;
    if (device != DeviceClavier && device != DeviceJoystick) return;
    const bool manette = device == DeviceJoystick;
    // Le bouton 2 seul ouvre le menu, sauf pendant une chute.
    if (manette && etat.Manette == EtatsDe(TDXInputState::isButton2) && horloge.Tag == 0) {
        if (ouvrirMenu) ouvrirMenu();
        return;
    }
    // Jouer, hors de la garde de 400 ms qui suit chaque atterrissage.
    const bool jouer = manette ? etat.Manette == EtatsDe(TDXInputState::isButton1)
                               : etat.Clavier == EtatsDe(TDXInputState::isDown);
    if (horloge.Tag == 0 && touches.Tag == 0 && jouer) {
        controleur.Jouer();
        return;
    }
    const bool droite =
        manette ? etat.ManetteX > etat.DeadZoneX : etat.Clavier == EtatsDe(TDXInputState::isRight);
    const bool gauche =
        manette ? etat.ManetteX < -etat.DeadZoneX : etat.Clavier == EtatsDe(TDXInputState::isLeft);
    if (touches.Tag != 0 || !touches.Actif()) {
        // Bouger ; ChangerColonne relance HorlogeTouches, d'où un pas toutes les 200 ms.
        const int32_t colonne = Match.Pions[Match.NumeroPion].Colonne;
        int32_t cible = 0;
        if (colonne < NbColonnes && droite)
            cible = ColonneLibreVers(colonne, 1);
        else if (colonne > 1 && gauche)
            cible = ColonneLibreVers(colonne, -1);
        if (cible != 0) {
            touches.Tag = 0;
            touches.DefinirActif(false);
            controleur.ChangerColonne(cible);
        }
        return;
    }
    // Plus de direction tenue, le prochain appui bouge tout de suite.
    const bool tenue = manette ? (etat.ManetteX > etat.DeadZoneX || etat.ManetteX < -etat.DeadZoneX)
                               : (Contient(etat.Clavier, TDXInputState::isLeft) ||
                                  Contient(etat.Clavier, TDXInputState::isRight));
    if (!tenue) touches.DefinirActif(false);
}

bool ToucheJoueurSouris(TControleurPartie& controleur, const IMinuterie& horloge, TToucheSouris touche,
                        bool repetee) {
    const bool seul = Match.ContreMachine != 0 || Match.Reseau != HorsReseau;
    if (!seul || Match.Joueurs[Match.Trait].Device != DeviceSouris || Match.FinDeManche) return false;
    if (touche == TToucheSouris::Lacher) {
        if (!repetee) controleur.ClicGauchePlateau();
        return true;
    }
    // Comme la souris : rien pendant l'annonce ni pendant la chute.
    if (horloge.Tag != 0) return true;
    const int32_t colonne = Match.Pions[Match.NumeroPion].Colonne;
    if (const int32_t cible = ColonneLibreVers(colonne, touche == TToucheSouris::Droite ? 1 : -1))
        controleur.ChangerColonne(cible);
    return true;
}
