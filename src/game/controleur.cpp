#include "game/controleur.h"

#include <algorithm>
#include <cassert>

#include "game/position.h"
#include "shell/hasard.h"

namespace {

constexpr int32_t IntervalleChoix = 500;
constexpr int32_t IntervalleChute = 7;
constexpr int32_t IntervalleImage = 50;
constexpr int32_t IntervalleImageRapide = 0;
constexpr int32_t IntervalleClignotement = 65;
constexpr int32_t TicsAnnonce = 5;

} // namespace

TControleurPartie::TControleurPartie(IVueFiche& vue, IMinuterie& horloge, IMinuterie& horlogeSimulation,
                                     IMinuterie& dxTimer, IMinuterie& horlogeTouches)
    : FVue(vue), FHorloge(horloge), FHorlogeSimulation(horlogeSimulation), FDXTimer(dxTimer),
      FHorlogeTouches(horlogeTouches) {}

int32_t TControleurPartie::CouleurLocale() const {
    if (Match.Reseau == PosteHote) return FAffichage.CouleurGauche;
    if (Match.Reseau == PosteInvite) return FAffichage.CouleurDroite;
    return 0;
}

bool TControleurPartie::TourLocal() const {
    if (Match.Reseau != HorsReseau) return Match.Trait == CouleurLocale();
    return !MachineDoitJouer();
}

void TControleurPartie::NouveauJeu(bool partieEnregistree) {
    // Visage du joueur virtuel, niveau de l'ordinateur.
    FAffichage.VisageVisible = Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel;
    FAffichage.NiveauVisible = Match.ContreMachine && Match.ModeSeul == SeulContreOrdinateur;
    if (FAffichage.NiveauVisible && Difficulte >= 1 && Difficulte <= 3)
        FAffichage.Niveau = TexteNiveau + "\r\r" + TextesDifficulte[Difficulte];
    FHorloge.Tag = 0;
    FVue.ViderDiscussions();
    // Un match contre un joueur virtuel : la fenêtre d'informations n'annule plus son chargement.
    Match.MatchVirtuelEnCours = (Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel) ? Vrai : Faux;
    if (!partieEnregistree) Match.TourMachine = Faux;
    // La case gauche prend la couleur Trait choisie par l'appelant.
    FAffichage.CouleurGauche = Match.Trait;
    FAffichage.CouleurDroite = AutreCouleur(Match.Trait);
    Match.PartieModifiee = Faux;
    Match.JoueurVirtuelModifie = Faux;
    if (!partieEnregistree) {
        // Tirage du premier joueur en local, annonce.
        if (Match.Reseau == HorsReseau) Match.Premier = static_cast<uint8_t>(1 + Random(2));
        Match.Trait = Match.Premier == Jaune ? Jaune : Rouge;
        FAffichage.Message = Match.Trait == Jaune ? TexteJaunesPrennent : TexteRougesPrennent;
        FAffichage.CouleurMessage = Match.Trait;
        FAffichage.MessageVisible = true;
        FHorloge.Tag = -TicsAnnonce;
        if (Match.ContreMachine) Match.TourMachine = Match.Premier == FAffichage.CouleurDroite ? Vrai : Faux;
    }
    Modifie();
}

void TControleurPartie::Initialiser(bool partieEnregistree) {
    // Noms.
    if (Match.ContreMachine && Match.ModeSeul == SeulContreOrdinateur) {
        FAffichage.NomGauche = TexteVous;
        FAffichage.NomDroite = TexteMoi;
    } else if (Match.ContreMachine) {
        FAffichage.NomGauche = TexteVous;
        FAffichage.NomDroite = Match.Joueurs[FAffichage.CouleurDroite].Nom;
    } else {
        FAffichage.NomGauche = Match.Joueurs[FAffichage.CouleurGauche].Nom;
        FAffichage.NomDroite = Match.Joueurs[FAffichage.CouleurDroite].Nom;
    }
    // Ni calcul, ni menu demandé, ni manche finie ; la machine est attendue si c'est son tour.
    Match.InterruptionMachine = Faux;
    Match.Reflexion = 0;
    Match.DemandeMenu = Faux;
    Match.FinDeManche = Faux;
    if (MachineDoitJouer()) Match.Reflexion = 1;
    Match.Plateau = {};
    // Une manche neuve, ou reprise d'un fichier, n'a encore aucun coup repris.
    Match.MancheSansApprentissage = Faux;
    FAvisSansLecon = false;
    Modifie();
    if (partieEnregistree) return;
    if (Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel && OnMancheVirtuelle) OnMancheVirtuelle();
    // Les pions impairs ont la couleur qui commence.
    Match.CouleurDepart = Match.Trait;
    for (int32_t n = 1; n <= NbPions; ++n) {
        Match.Pions[n] = TPion{};
        Match.Pions[n].Image = (n % 2 == 1) ? Match.Trait : AutreCouleur(Match.Trait);
    }
    LancementHorloges(1);
}

void TControleurPartie::LancementHorloges(int32_t nombrePionsAffiches) {
    // Au clavier ou à la manette, le pointeur de la souris gênerait.
    if (Match.Joueurs[Match.Trait].Device != DeviceSouris) FVue.MontrerCurseur(false);
    FHorloge.DefinirIntervalle(IntervalleChoix);
    FHorloge.DefinirActif(true);
    FHorlogeSimulation.DefinirActif(false);
    Match.NumeroPion = std::clamp(nombrePionsAffiches, 1, NbPions);
    FVue.RafraichirIconesSon();
    // Le clignotement d'une manche gagnée laisse 65 ms : une manche reprend au rythme normal.
    FDXTimer.DefinirIntervalle(IntervalleImage);
    FDXTimer.Tag = 0;
    FHorlogeTouches.Tag = 0;
    // Sans annonce en cours, le poste qui a la main voit son pion sur la colonne 4.
    if (FHorloge.Tag >= 0) {
        FHorloge.Tag = 0;
        if (TourLocal()) {
            Match.Pions[Match.NumeroPion].Visible = true;
            PlacerPion(4);
        } else {
            FHorloge.DefinirActif(false);
        }
    }
    MettreAJourScores();
}

void TControleurPartie::HorlogeTimer() {
    if (FHorloge.Tag < 0) {
        // Annonce : cinq tics, le message clignote et finit caché.
        ++FHorloge.Tag;
        FAffichage.MessageVisible = !FAffichage.MessageVisible;
        Modifie();
        if (FHorloge.Tag == 0) {
            if (Match.Reseau != HorsReseau && !TourLocal()) {
                FHorloge.DefinirActif(false);
            } else if (MachineDoitJouer()) {
                FHorloge.DefinirActif(false);
            } else {
                Match.Pions[Match.NumeroPion].Visible = true;
                PlacerPion(FVue.ColonneSouris());
            }
        }
    } else if (FHorloge.Tag == 0) {
        Match.Pions[Match.NumeroPion].Visible = !Match.Pions[Match.NumeroPion].Visible;
    } else {
        ChuteTic();
    }
}

void TControleurPartie::ChangerColonne(int32_t noColonne) {
    if (Match.Reflexion != 0 || !FHorloge.Actif() || FHorloge.Tag != 0) return;
    if (noColonne < 1 || noColonne > NbColonnes) return;
    TPion& pion = Match.Pions[Match.NumeroPion];
    if (pion.Colonne == noColonne) return;
    pion.Colonne = noColonne;
    pion.X = XPion(noColonne);
    pion.Y = YPionAuDessus;
    pion.Visible = true;
    FHorlogeTouches.Redemarrer();
    FHorlogeTouches.DefinirActif(true);
    FHorloge.Redemarrer();
}

void TControleurPartie::PlacerPion(int32_t colonne) {
    ChangerColonne(colonne);
    // Aucune flèche n'a fait ce pas : pas d'attente de répétition, le premier appui bouge tout de
    // suite (un appui bref pendant cette attente serait perdu, vu comme une touche tenue).
    if (FHorlogeTouches.Tag == 0) FHorlogeTouches.DefinirActif(false);
}

void TControleurPartie::Jouer() {
    TPion& pion = Match.Pions[Match.NumeroPion];
    // Un pion qui n'est au-dessus d'aucune colonne ne peut pas tomber : il écrirait hors du plateau.
    if (pion.Colonne < 1 || pion.Colonne > NbColonnes) return;
    if (HauteurColonne(pion.Colonne, Match.Plateau) > NbLignes) {
        FVue.JouerSon(SonClic);
        return;
    }
    if (Match.Reflexion != 0 || !FHorloge.Actif() || FHorloge.Tag != 0) return;
    if (FAvisSansLecon) {
        FAvisSansLecon = false;
        FAffichage.MessageVisible = false;
        Modifie();
    }
    FVue.JouerSon(SonsDescente[Random(3)]);
    if (Match.Reseau != HorsReseau && Match.Trait == CouleurLocale() && EnvoyerCoup) EnvoyerCoup(pion.Colonne);
    FDXTimer.DefinirIntervalle(IntervalleImageRapide);
    FHorloge.Tag = 1;
    FHorloge.DefinirIntervalle(IntervalleChute);
    pion.Visible = true;
    pion.X = XPion(pion.Colonne);
    pion.Y = YPionAuDessus;
    FHorloge.Redemarrer();
}

void TControleurPartie::ArreterDescente() {
    for (const auto& son : SonsDescente) FVue.ArreterSon(son);
}

void TControleurPartie::ChuteTic() {
    TPion& pion = Match.Pions[Match.NumeroPion];
    ++FHorloge.Tag;
    const int32_t ligne = HauteurColonne(pion.Colonne, Match.Plateau);
    // Le son de descente s'arrête deux tics avant l'atterrissage, "Arret" sonne un tic avant.
    if (FHorloge.Tag == 49 - 7 * ligne) ArreterDescente();
    if (FHorloge.Tag == 50 - 7 * ligne) FVue.JouerSon(SonArret);
    if (FHorloge.Tag == 51 - 7 * ligne) {
        Atterrir(pion.Colonne, ligne);
        return;
    }
    pion.Y += PasChute;
}

void TControleurPartie::Atterrir(int32_t colonne, int32_t ligne) {
    assert(DansJeu(colonne, ligne));
    // Le pion atterrit : sa ligne, sa place à l'écran, le plateau.
    Match.Pions[Match.NumeroPion].Ligne = ligne;
    Match.Pions[Match.NumeroPion].Y = YPionPose(ligne);
    Match.Plateau[colonne][ligne] = Match.Trait;
    if (Match.Reseau == HorsReseau) Match.PartieModifiee = Vrai;
    if (OnPionPose) OnPionPose(colonne, Match.Trait);
    const bool contreVirtuel = Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel;
    if (contreVirtuel && OnPionPoseVirtuel) OnPionPoseVirtuel(colonne);
    // Une manche où un coup a été repris n'instruit pas le joueur virtuel et ne compte pas pour lui.
    const bool apprend = contreVirtuel && !Match.MancheSansApprentissage;
    if (CoupGagnant(colonne, Match.Plateau) || Match.NumeroPion >= NbPions)
        for (int32_t c : {Jaune, Rouge})
            FPointsAvantFin[static_cast<size_t>(c)] = Match.Joueurs[c].Points;

    if (CoupGagnant(colonne, Match.Plateau)) {
        // Gain.
        if (apprend) {
            if (OnFinMancheVirtuelle) OnFinMancheVirtuelle(Match.Trait);
            Match.JoueurVirtuelModifie = Vrai;
        }
        MarquerGain(colonne, ligne);
        MettreAJourScores();
        if (OnFinManche) OnFinManche(Match.Trait);
        FHorloge.DefinirActif(false);
        FDXTimer.Tag = Match.Trait;
        FDXTimer.DefinirIntervalle(IntervalleClignotement);
        FVue.JouerSon(SonGagne);
        Match.FinDeManche = Vrai;
        if (Match.ContreMachine) Match.TourMachine = Match.TourMachine ? Faux : Vrai;
        Match.Trait = AutreCouleur(Match.Trait);
        return;
    }

    if (Match.NumeroPion >= NbPions) {
        // Plateau plein, la couleur du premier pion recommence.
        FHorloge.DefinirActif(false);
        Match.FinDeManche = Vrai;
        FDXTimer.DefinirIntervalle(IntervalleImage);
        if (Match.ContreMachine) Match.TourMachine = Match.TourMachine ? Faux : Vrai;
        Match.Trait = AutreCouleur(Match.Trait);
        if (apprend) {
            if (OnFinMancheVirtuelle) OnFinMancheVirtuelle(0);
            Match.JoueurVirtuelModifie = Vrai;
        }
        if (OnFinManche) OnFinManche(0);
        return;
    }

    // La main passe.
    FHorloge.DefinirIntervalle(IntervalleChoix);
    FHorloge.Tag = 0;
    ++Match.NumeroPion;
    Match.Pions[Match.NumeroPion].Colonne = 0;
    if (Match.ContreMachine) Match.TourMachine = Match.TourMachine ? Faux : Vrai;
    Match.Trait = AutreCouleur(Match.Trait);
    FVue.MontrerCurseur(Match.Joueurs[Match.Trait].Device == DeviceSouris || MachineDoitJouer());
    if (Match.Reseau != HorsReseau && !TourLocal()) {
        FHorloge.DefinirActif(false);
    } else if (MachineDoitJouer()) {
        Match.Reflexion = 1;
        FHorloge.DefinirActif(false);
    }
    FHorlogeTouches.Tag = 1;
    // Clavier et manette reprennent là où ce joueur a joué son coup précédent.
    int32_t colonneDepart;
    if (Match.Joueurs[Match.Trait].Device == DeviceSouris) colonneDepart = FVue.ColonneSouris();
    else if (Match.NumeroPion <= 2) colonneDepart = 4;
    else colonneDepart = Match.Pions[Match.NumeroPion - 2].Colonne;
    ChangerColonne(colonneDepart);
    FDXTimer.DefinirIntervalle(IntervalleImage);
    FDXTimer.Redemarrer();
    if (Match.Reseau != HorsReseau && Match.CoupDistantEnAttente > 0) {
        const int32_t coup = Match.CoupDistantEnAttente;
        Match.CoupDistantEnAttente = 0;
        JouerCoupDistant(coup);
    }
}

void TControleurPartie::MarquerGain(int32_t colonne, int32_t ligne) {
    const int32_t gagnant = Match.Trait;
    Match.Joueurs[gagnant].Points += 1;
    Match.Pions[Match.NumeroPion].Tag = gagnant;
    auto marquer = [&](int32_t d) {
        int32_t x = colonne + Directions[d].dx, y = ligne + Directions[d].dy;
        while (DansJeu(x, y) && Match.Plateau[x][y] == gagnant) {
            for (int32_t n = 1; n < Match.NumeroPion; ++n) {
                TPion& pion = Match.Pions[n];
                if (pion.Colonne == x && pion.Ligne == y) {
                    if (pion.Tag != gagnant + 2) {
                        Match.Joueurs[gagnant].Points += 1;
                        pion.Tag = gagnant + 2;
                    }
                    break;
                }
            }
            x += Directions[d].dx;
            y += Directions[d].dy;
        }
    };
    for (int32_t d = 1; d <= 4; ++d) {
        if (Alignement(colonne, ligne, d, Match.Plateau) < 4) continue;
        marquer(d);
        if (d != 2) marquer(10 - d);
    }
}

void TControleurPartie::DXTimerTimer() {
    if (Match.ContreMachine && FHorloge.Tag >= 0 && Match.TourMachine && Match.Reflexion == 1) {
        if (!CoupMachine()) return;
    }
    if (FDXTimer.Tag != 0) {
        // Clignotement : 1 → 3 → 5 → 3 … pour le pion gagnant, 3 ↔ 5 pour les autres.
        for (int32_t n = 1; n <= Match.NumeroPion && n <= NbPions; ++n) {
            TPion& pion = Match.Pions[n];
            if (pion.Tag == 0) continue;
            pion.Tag += pion.Tag <= 4 ? 2 : -2;
            pion.Image = pion.Tag;
        }
    } else if (LireEntrees) {
        LireEntrees();
    }
}

bool TControleurPartie::CoupMachine() {
    FHorlogeSimulation.DefinirActif(true);
    FHorlogeSimulation.Tag = 0;
    if (Match.ModeSeul == SeulContreOrdinateur) {
        const int32_t profondeur = Profondeurs[Difficulte >= 1 && Difficulte <= 3 ? Difficulte : 2];
        Match.Reflexion = 2;
        Match.ColonneMachine = CoupAlphaBeta ? CoupAlphaBeta(profondeur) : PremiereColonneLibre(Match.Plateau);
        Match.Reflexion = 0;
    } else {
        Match.Reflexion = 2;
        Match.DelaiVirtuel = 0;
        Match.ColonneMachine = CoupJoueurVirtuel ? CoupJoueurVirtuel(Match.DelaiVirtuel) : PremiereColonneLibre(Match.Plateau);
        Match.Reflexion = 0;
    }
    if (Match.DemandeMenu) {
        FHorlogeSimulation.DefinirActif(false);
        // « Reprendre » saura que le coup de la machine est à recalculer.
        Match.InterruptionMachine = Vrai;
        FVue.OuvrirMenuParchemin();
        return false;
    }
    return true;
}

void TControleurPartie::HorlogeSimulationTimer() {
    ++FHorlogeSimulation.Tag;
    if (Match.Reflexion != 0) return; // les tics reçus pendant le calcul comptent dans le délai
    int32_t seuil;
    if (Match.ModeSeul == SeulContreVirtuel) seuil = Match.DelaiVirtuel;
    else seuil = Profondeurs[Difficulte >= 1 && Difficulte <= 3 ? Difficulte : 2] - 1 + Random(2);
    // « Atteint » : le compteur a pu dépasser le seuil pendant une longue recherche.
    if (FHorlogeSimulation.Tag < seuil) return;
    FHorlogeSimulation.DefinirActif(false);
    FHorloge.DefinirActif(true);
    ChangerColonne(Match.ColonneMachine);
    Jouer();
}

void TControleurPartie::HorlogeTouchesTimer() {
    if (FHorlogeTouches.Tag != 0) FHorlogeTouches.Tag = (FHorlogeTouches.Tag + 1) % 3;
    // La garde du début de tour finie, rien n'est répété : arrêtée tout de suite, sans quoi un
    // appui bref dans les 200 ms suivantes passerait pour une touche tenue et serait perdu.
    if (FHorlogeTouches.Tag == 0) FHorlogeTouches.DefinirActif(false);
}

void TControleurPartie::JouerCoupDistant(int32_t colonne) {
    if (colonne < 1 || colonne > NbColonnes || Match.FinDeManche) return;
    if (FHorloge.Tag > 0) {
        // Pendant une chute ; le coup sera vérifié comme les autres quand il sera pris.
        Match.CoupDistantEnAttente = colonne; // un seul coup en attente : le dernier reçu
        return;
    }
    // Seule la couleur de l'adversaire se joue d'ici : un "JOUE" hors de son tour (pair hostile,
    // ligne livrée deux fois) poserait sinon un pion du joueur local, et les plateaux divergeraient.
    if (Match.Reseau != HorsReseau && Match.Trait == CouleurLocale()) return;
    if (FHorloge.Tag < 0) {
        FHorloge.Tag = 0;
        FAffichage.MessageVisible = false;
        Modifie();
    }
    FHorloge.DefinirActif(true);
    ChangerColonne(colonne);
    Jouer();
}

void TControleurPartie::NouvellePartie() {
    FVue.ArreterSon(SonGagne);
    Initialiser(false);
    FVue.Rafraichir();
    FDXTimer.DefinirActif(true);
    FVue.PlacerCurseurAuCentre();
}

void TControleurPartie::LancerNouvellePartie() {
    if (Match.Reseau != HorsReseau) {
        if (ProposerNouvellePartie) ProposerNouvellePartie();
    } else {
        NouvellePartie();
    }
}

void TControleurPartie::NouvellePartieReseau() { NouvellePartie(); }

int32_t TControleurPartie::RejouerCoups(const std::string& coups) {
    // 42 pions feraient une manche finie : il ne resterait aucun pion à jouer.
    const TRejeu rejeu = RejouerListe(coups, Match.CouleurDepart, Match.Plateau, NbPions - 1);
    int32_t poses = 0;
    for (const TPionPose& pose : rejeu.Poses) {
        TPion& pion = Match.Pions[++poses];
        pion.Colonne = pose.Colonne;
        pion.Ligne = pose.Ligne;
        pion.Tag = 0;
        pion.Profondeur = 1;
        pion.X = XPion(pose.Colonne);
        pion.Y = YPionPose(pose.Ligne);
        pion.Visible = true;
    }
    const int32_t couleur = rejeu.Trait;
    Match.NumeroPion = poses + 1;
    Match.Trait = couleur;
    FAffichage.Message = couleur == Jaune ? TexteRepriseJaunes : TexteRepriseRouges;
    FAffichage.CouleurMessage = couleur;
    FAffichage.MessageVisible = true;
    MettreAJourScores();
    return poses;
}

void TControleurPartie::MettreAJourScores() {
    FAffichage.ScoreGauche = std::to_string(Match.Joueurs[FAffichage.CouleurGauche].Points);
    FAffichage.ScoreDroite = std::to_string(Match.Joueurs[FAffichage.CouleurDroite].Points);
    Modifie();
}

void TControleurPartie::ClicGauchePlateau() {
    if (!MachineDoitJouer() && Match.Joueurs[Match.Trait].Device != DeviceSouris) return;
    if (Match.FinDeManche) LancerNouvellePartie();
    else Jouer();
}

void TControleurPartie::ClicGaucheAilleurs() {
    if (Match.FinDeManche) LancerNouvellePartie();
}

void TControleurPartie::ToucheNouvellePartie() {
    if (Match.FinDeManche) LancerNouvellePartie();
}

void TControleurPartie::DemanderMenu() {
    if (Match.Reflexion == 2) Match.DemandeMenu = Vrai;
    else FVue.OuvrirMenuParchemin();
}

int32_t TControleurPartie::PionsPoses() const {
    const int32_t attendus = std::clamp(Match.FinDeManche ? Match.NumeroPion : Match.NumeroPion - 1, 0, NbPions);
    // Seuls les pions arrivés sur le plateau se reprennent : un état du match qui en annonce plus
    // qu'il n'en a posé n'en fait pas retirer d'autres.
    int32_t poses = 0;
    while (poses < attendus && DansJeu(Match.Pions[poses + 1].Colonne, Match.Pions[poses + 1].Ligne)) ++poses;
    return poses;
}

int32_t TControleurPartie::PionsAAnnuler() const {
    const int32_t poses = PionsPoses();
    if (poses <= 0) return 0;
    if (!Match.ContreMachine) return 1;
    // Contre la machine, la personne (case gauche) retrouve la main : son dernier pion part, et la
    // réponse de la machine posée après lui. Le seul premier pion de la machine ne se reprend pas.
    if (CouleurPion(poses) == FAffichage.CouleurGauche) return 1;
    return poses >= 2 ? 2 : 0;
}

TAnnulationCoup TControleurPartie::EtatAnnulation() const {
    if (Match.Reseau != HorsReseau) return TAnnulationCoup::EnReseau;
    // Le compteur d'une chute reste au-dessus de 0 une fois la manche finie, horloge arrêtée.
    if (FHorloge.Tag > 0 && FHorloge.Actif()) return TAnnulationCoup::PendantChute;
    if (Match.Reflexion == 2) return TAnnulationCoup::PendantCalcul;
    if (PionsAAnnuler() == 0) return TAnnulationCoup::AucunCoup;
    // Ce qu'a appris un joueur virtuel de la manche finie ne se défait pas.
    const bool contreVirtuel = Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel;
    if (Match.FinDeManche && contreVirtuel && !Match.MancheSansApprentissage)
        return TAnnulationCoup::MancheApprise;
    return TAnnulationCoup::Possible;
}

bool TControleurPartie::AnnulerCoup() {
    if (EtatAnnulation() != TAnnulationCoup::Possible) return false;
    const int32_t poses = PionsPoses();
    const int32_t reste = poses - PionsAAnnuler();
    assert(reste >= 0 && reste < poses);
    const bool finAnnulee = Match.FinDeManche != 0;
    // Le clavier et la manette reprennent au-dessus de la colonne du pion repris de ce joueur.
    const int32_t colonneReprise = Match.Pions[reste + 1].Colonne;

    // Étape 1 : les pions repris quittent le plateau ; ceux qui restent perdent les marques d'un gain.
    for (int32_t n = reste + 1; n <= poses; ++n) {
        const TPion& pion = Match.Pions[n];
        if (DansJeu(pion.Colonne, pion.Ligne)) Match.Plateau[pion.Colonne][pion.Ligne] = 0;
    }
    for (int32_t n = 1; n <= NbPions; ++n) {
        TPion& pion = Match.Pions[n];
        if (n > reste) pion = TPion{};
        pion.Tag = 0;
        pion.Image = CouleurPion(n);
    }

    // Étape 2 : la fin de manche défaite rend les points d'avant et arrête le clignotement.
    if (finAnnulee) {
        for (int32_t c : {Jaune, Rouge})
            Match.Joueurs[c].Points = FPointsAvantFin[static_cast<size_t>(c)];
        FDXTimer.Tag = 0;
        FVue.ArreterSon(SonGagne);
        Match.FinDeManche = Faux;
        if (OnFinMancheAnnulee) OnFinMancheAnnulee();
    }

    // Étape 3 : le trait, la main de la personne, la machine qui n'a plus rien à jouer.
    Match.NumeroPion = reste + 1;
    Match.Trait = CouleurPion(Match.NumeroPion);
    Match.TourMachine = (Match.ContreMachine && Match.Trait == FAffichage.CouleurDroite) ? Vrai : Faux;
    Match.Reflexion = 0;
    Match.DemandeMenu = Faux;
    Match.InterruptionMachine = Faux;
    Match.ColonneMachine = 0;
    FHorlogeSimulation.DefinirActif(false);
    Match.PartieModifiee = Vrai;

    // Étape 4 : contre un joueur virtuel, ses positions de la manche refaites pion par pion (sa
    // lecture d'un coup prend le haut de la colonne), et l'avis, une fois dans la manche.
    if (Match.ContreMachine && Match.ModeSeul == SeulContreVirtuel) {
        const TTableau plateau = Match.Plateau;
        Match.Plateau = {};
        if (OnMancheVirtuelle) OnMancheVirtuelle();
        for (int32_t n = 1; n <= reste; ++n) {
            const TPion& pion = Match.Pions[n];
            Match.Plateau[pion.Colonne][pion.Ligne] = plateau[pion.Colonne][pion.Ligne];
            if (OnPionPoseVirtuel) OnPionPoseVirtuel(pion.Colonne);
        }
        if (!Match.MancheSansApprentissage) {
            Match.MancheSansApprentissage = Vrai;
            FAffichage.Message = TexteMancheSansLecon + Match.Joueurs[FAffichage.CouleurDroite].Nom + ". ";
            FAffichage.CouleurMessage = FAffichage.CouleurDroite;
            FAffichage.MessageVisible = true;
            FAvisSansLecon = true;
        }
    }

    // Étape 5 : la personne qui a la main choisit de nouveau sa colonne.
    FHorloge.DefinirIntervalle(IntervalleChoix);
    FHorloge.Tag = 0;
    FHorloge.DefinirActif(true);
    FHorlogeTouches.Tag = 0;
    FDXTimer.DefinirIntervalle(IntervalleImage);
    FDXTimer.DefinirActif(true);
    const bool souris = Match.Joueurs[Match.Trait].Device == DeviceSouris;
    FVue.MontrerCurseur(souris);
    Match.Pions[Match.NumeroPion].Visible = true;
    PlacerPion(souris || colonneReprise == 0 ? FVue.ColonneSouris() : colonneReprise);
    MettreAJourScores();
    return true;
}
