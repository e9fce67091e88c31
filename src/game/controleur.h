#pragma once
// Le contrôleur de partie : il donne la main, reçoit les coups (souris, clavier,
// manette, ordinateur, joueur virtuel, adversaire distant) par une seule entrée,
// anime la chute, applique l'arbitre à l'atterrissage et compte les points.
// Il ne connaît ni fenêtre ni horloge réelle : la vue et les quatre minuteries
// sont des interfaces, que la fenêtre du plateau réalise et que les tests simulent.
//
//   TControleurPartie c(vue, horloge, simulation, dxtimer, touches);
//   c.NouveauJeu(false); c.Initialiser(false);
//   ... c.HorlogeTimer() à chaque tic de l'horloge ...
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/partie.h"

// Minuterie vue du contrôleur ; son compteur (Tag) lui appartient.
class IMinuterie {
public:
    virtual ~IMinuterie() = default;
    virtual void DefinirActif(bool actif) = 0;
    virtual bool Actif() const = 0;
    virtual void DefinirIntervalle(int32_t millisecondes) = 0;
    virtual int32_t Intervalle() const = 0;
    // Repart d'une période entière.
    virtual void Redemarrer() = 0;
    int32_t Tag = 0;
};

// Textes et couleurs des cases de joueurs, du message de tour, du niveau et du visage.
struct TAffichageFiche {
    std::string NomGauche, NomDroite;
    int32_t CouleurGauche = Jaune; // Points1.Tag
    int32_t CouleurDroite = Rouge; // Points2.Tag
    std::string ScoreGauche = "0", ScoreDroite = "0";
    std::string Message; // Label3
    int32_t CouleurMessage = Jaune;
    bool MessageVisible = false;
    std::string Niveau;
    bool NiveauVisible = false;
    bool VisageVisible = false;
};

// Ce que la fenêtre du plateau offre au contrôleur.
class IVueFiche {
public:
    virtual ~IVueFiche() = default;
    // Les textes de TAffichageFiche ont changé.
    virtual void AffichageModifie() {}
    virtual void JouerSon(const std::string& /*nom*/) {}
    virtual void ArreterSon(const std::string& /*nom*/) {}
    virtual void MontrerCurseur(bool /*montrer*/) {}
    // Colonne 1..7 sous le pointeur de la souris.
    virtual int32_t ColonneSouris() { return 4; }
    virtual void PlacerCurseurAuCentre() {}
    // Efface, dessine et présente la surface du plateau.
    virtual void Rafraichir() {}
    virtual void RafraichirIconesSon() {}
    virtual void ViderDiscussions() {}
    virtual void OuvrirMenuParchemin() {}
};

// Noms des sons du plateau.
inline const std::string SonGagne = "Gagné";
inline const std::string SonClic = "Clic";
inline const std::string SonArret = "Arret";
inline const std::string SonsDescente[3] = {"Descente1", "Descente2", "Descente3"};

// Textes du plateau.
inline const std::string TexteVous = "Vous";
inline const std::string TexteMoi = "Moi";
inline const std::string TexteNiveau = "Niveau du jeu :";
inline const std::string TextesDifficulte[4] = {"", "Facile", "Intermédiaire", "Difficile"};
inline const std::string TexteJaunesPrennent = " Les JAUNES prennent la main. ";
inline const std::string TexteRougesPrennent = " Les ROUGES prennent la main. ";
inline const std::string TexteRepriseJaunes = " Reprise : les JAUNES ont la main. ";
inline const std::string TexteRepriseRouges = " Reprise : les ROUGES ont la main. ";
// Dit une fois par manche, au premier coup repris contre un joueur virtuel (suivi de son nom).
inline const std::string TexteMancheSansLecon = " Coup repris : cette manche n'apprendra rien à ";

// Ce qui empêche de reprendre un coup (Possible quand rien ne l'empêche).
enum class TAnnulationCoup {
    Possible,
    EnReseau,      // l'adversaire a vu le coup : il ne se reprend pas
    PendantChute,  // un pion tombe
    PendantCalcul, // la machine calcule son coup
    AucunCoup,     // aucun pion de la personne dans la manche
    MancheApprise, // la manche finie a déjà instruit le joueur virtuel
};

// Position d'un pion sur la surface du plateau.
constexpr int32_t XPion(int32_t colonne) { return 91 * colonne - 61; }
constexpr int32_t YPionAuDessus = 5;
constexpr int32_t YPionPose(int32_t ligne) { return 691 - 98 * ligne; }
constexpr int32_t PasChute = 14;

class TControleurPartie {
public:
    TControleurPartie(IVueFiche& vue, IMinuterie& horloge, IMinuterie& horlogeSimulation, IMinuterie& dxTimer,
                      IMinuterie& horlogeTouches);

    void NouveauJeu(bool partieEnregistree);
    void Initialiser(bool partieEnregistree);
    void LancementHorloges(int32_t nombrePionsAffiches);
    // Rejoue une liste de coups sur la manche qui commence ; rend le nombre de pions posés.
    int32_t RejouerCoups(const std::string& coups);
    void NouvellePartie();
    void LancerNouvellePartie();
    void NouvellePartieReseau();
    void ChangerColonne(int32_t noColonne);
    void Jouer();
    void JouerCoupDistant(int32_t colonne);
    void MettreAJourScores();
    // Reprendre un coup : contre la machine, sa réponse et le coup de la personne (la personne
    // retrouve la main) ; à deux, le dernier pion. Jamais au-delà du début de la manche. Le
    // plateau, les points de la manche, le trait et la main de la machine redeviennent ce qu'ils
    // étaient ; une manche finie par ce coup reprend. Vrai quand des pions ont été retirés.
    TAnnulationCoup EtatAnnulation() const;
    bool AnnulerCoup();
    // Cache l'annonce du joueur qui a la main (une partie enregistrée reprend sans elle).
    void CacherAnnonce() {
        FAffichage.MessageVisible = false;
        Modifie();
    }

    // Tics des minuteries.
    void HorlogeTimer();
    void HorlogeSimulationTimer();
    // La part du contrôleur dans une image du plateau : coup de la machine, clignotement ou lecture des entrées.
    void DXTimerTimer();
    void HorlogeTouchesTimer();

    // Demandes venues des entrées.
    void ClicGauchePlateau();
    void ClicGaucheAilleurs();
    void ToucheNouvellePartie();
    void DemanderMenu();

    // Couleur de la case du joueur local en réseau (0 hors réseau).
    int32_t CouleurLocale() const;
    // Vrai quand le pion courant est à jouer par ce poste (pas la machine, pas l'adversaire).
    bool TourLocal() const;

    int32_t Difficulte = 2; // 1..3
    const TAffichageFiche& Affichage() const { return FAffichage; }

    // Adversaires ; tant qu'ils ne sont pas branchés, la machine joue la première colonne libre.
    std::function<int32_t(int32_t profondeur)> CoupAlphaBeta;
    std::function<int32_t(int32_t& hesitation)> CoupJoueurVirtuel;
    // Contre un joueur virtuel : début de manche, pion posé, fin de manche (gagnant, 0 plateau plein).
    std::function<void()> OnMancheVirtuelle;
    std::function<void(int32_t colonne)> OnPionPoseVirtuel;
    std::function<void(int32_t gagnant)> OnFinMancheVirtuelle;
    // Tout pion posé (couleur 1, 2) et toute fin de manche (gagnant, 0 plateau plein), quel que soit le mode.
    std::function<void(int32_t colonne, int32_t couleur)> OnPionPose;
    std::function<void(int32_t gagnant)> OnFinManche;
    // Un coup repris a défait la fin de la manche annoncée par OnFinManche.
    std::function<void()> OnFinMancheAnnulee;
    // Réseau.
    std::function<void(int32_t colonne)> EnvoyerCoup;
    std::function<void()> ProposerNouvellePartie;
    // Lecture du clavier et de la manette, dans chaque image hors clignotement.
    std::function<void()> LireEntrees;

private:
    void Atterrir(int32_t colonne, int32_t ligne);
    void MarquerGain(int32_t colonne, int32_t ligne);
    void ChuteTic();
    // Le pion du joueur posé par le programme (début de manche, fin de l'annonce).
    void PlacerPion(int32_t colonne);
    // Faux quand le menu a été demandé pendant le calcul.
    bool CoupMachine();
    void ArreterDescente();
    bool MachineDoitJouer() const { return Match.ContreMachine && Match.TourMachine; }
    void Modifie() { FVue.AffichageModifie(); }
    // Pions posés dans la manche (le dernier d'une manche finie compris), chacun arrivé à sa ligne.
    int32_t PionsPoses() const;
    // Couleur du pion numéro n de la manche.
    int32_t CouleurPion(int32_t n) const {
        return n % 2 == 1 ? Match.CouleurDepart : AutreCouleur(Match.CouleurDepart);
    }
    int32_t PionsAAnnuler() const;

    IVueFiche& FVue;
    IMinuterie& FHorloge;
    IMinuterie& FHorlogeSimulation;
    IMinuterie& FDXTimer;
    IMinuterie& FHorlogeTouches;
    TAffichageFiche FAffichage;
    // Les points d'avant le dernier pion d'une manche finie, que sa reprise rend.
    std::array<int32_t, 3> FPointsAvantFin{};
    // Le message du plateau dit qu'une manche n'apprendra rien ; le prochain pion lâché l'efface.
    bool FAvisSansLecon = false;
};
