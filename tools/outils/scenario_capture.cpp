#include "scenario_capture.h"

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "shell/hasard.h"

namespace {

// Donne les tics à la main : l'image ne dépend pas de la vitesse de la machine. La chute
// s'arrête quand le pion se pose : l'horloge coupée, un tic de plus le ferait encore
// descendre (son compteur reste celui de la chute).
void Tics(TFiche& f, int n) {
    for (int i = 0; i < n && f.Horloge().Tag > 0 && f.Horloge().Actif(); ++i) {
        f.Controleur().HorlogeTimer();
        f.DXTimerTimer();
    }
}

void Coup(TFiche& f, int32_t colonne) {
    f.Controleur().ChangerColonne(colonne);
    f.Controleur().Jouer();
    Tics(f, 100);
}

} // namespace

void PreparerScenarioCapture() {
    SonCoupe = Vrai;
    SemerHasard(1);
    ReinitialiserPartie();
    Match.Joueurs[Jaune] = {Jaune, DeviceSouris, 0, "Anne"};
    Match.Joueurs[Rouge] = {Rouge, DeviceSouris, 2, "Bruno"};
    Match.Trait = Jaune;
}

bool JouerScenarioCapture(TFiche& fiche, const std::function<bool(const QString&)>& photo) {
    TControleurPartie& c = fiche.Controleur();
    c.NouveauJeu(false); // le premier joueur est tiré avec la graine fixée avant
    c.Initialiser(false);
    fiche.Rafraichir();
    // 1. L'annonce du premier joueur sur le plateau vide.
    bool ok = photo(QStringLiteral("plateau_annonce.png"));
    while (fiche.Horloge().Tag < 0)
        c.HorlogeTimer();
    c.ChangerColonne(4);
    fiche.Rafraichir();
    ok = photo(QStringLiteral("plateau_vide.png")) && ok;
    // 2. Un pion à mi-chute, derrière la façade.
    for (int32_t colonne : {4, 3, 4, 3, 5, 2})
        Coup(fiche, colonne);
    c.ChangerColonne(4);
    c.Jouer();
    Tics(fiche, 12);
    ok = photo(QStringLiteral("plateau_chute.png")) && ok;
    // 3. Le premier joueur aligne la colonne 4 : la ligne clignote.
    Tics(fiche, 100);
    Coup(fiche, 2);
    Coup(fiche, 4);
    fiche.DXTimerTimer();
    ok = photo(QStringLiteral("plateau_gain_1.png")) && ok;
    fiche.DXTimerTimer();
    ok = photo(QStringLiteral("plateau_gain_2.png")) && ok;
    return ok;
}
