#pragma once
// Aides partagées des tests du noyau : une vue du plateau qui retient ce qu'on lui
// demande, le lancement d'une manche où la machine joue la première, et le rejeu d'une
// liste de coups sur la partie en cours.
#include <string>
#include <vector>

#include "game/controleur.h"
#include "game/partie.h"
#include "game/position.h"

// Vue du plateau sans fenêtre : sons joués (« +nom ») et arrêtés (« -nom »), pointeur,
// colonne sous la souris, menus ouverts.
class TVueFactice : public IVueFiche {
public:
    void JouerSon(const std::string& nom) override { Sons.push_back("+" + nom); }
    void ArreterSon(const std::string& nom) override { Sons.push_back("-" + nom); }
    void MontrerCurseur(bool montrer) override { CurseurVisible = montrer; }
    int32_t ColonneSouris() override { return ColonneSous; }
    void OuvrirMenuParchemin() override { ++MenusOuverts; }
    std::vector<std::string> Sons;
    bool CurseurVisible = true;
    int32_t ColonneSous = 4;
    int MenusOuverts = 0;
};

// La personne joue les jaunes à gauche, la machine (rouge, à droite) commence. ContreMachine,
// ModeSeul et les branchements du contrôleur sont à mettre avant.
inline void MancheMachineDAbord(TControleurPartie& c) {
    Match.Trait = Jaune;
    c.NouveauJeu(false);
    Match.Premier = Rouge;
    Match.Trait = Rouge;
    Match.TourMachine = Vrai;
    c.Initialiser(false);
}

// Rejoue la liste sur Plateau vidé, jaune d'abord ; met Trait et NumeroPion. Rend faux
// quand un coup est impossible.
inline bool PoserCoups(const std::string& coups) {
    Match.Plateau = {};
    const TRejeu rejeu = RejouerListe(coups, Jaune, Match.Plateau);
    Match.Trait = rejeu.Trait;
    Match.NumeroPion = static_cast<int32_t>(coups.size()) + 1;
    return rejeu.Entier;
}
