#include "opponents/alphabeta.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

#include "game/partie.h"
#include "game/position.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"

uint64_t NoeudsAlphaBeta = 0;

namespace {

// Codes de lignes : chaque ligne du plateau (rangée, colonne, diagonale montante,
// diagonale descendante) tient deux bits par case, 0 vide, 1, 2 les couleurs, 3 hors
// du plateau, avec trois cases hors plateau de chaque côté. Les sept cases centrées
// sur une case se lisent d'un décalage et d'un masque, et une table donne la mesure
// en fenêtre le long de cette ligne.
enum TFamille { Rangee, Verticale, Montante, Descendante, NbFamilles };
constexpr int NbCodes = 6 + 7 + 12 + 12;
constexpr uint32_t MasqueMotif = 0x3FFF;
constexpr uint32_t CodeHorsPlateau = 0x3FFFFFF; // treize cases à 3

struct TRepere {
    uint8_t Code;     // numéro du code de la ligne
    uint8_t Decalage; // 2 × rang de la case dans sa ligne
};

struct TTables {
    std::array<std::array<TRepere, NbFamilles>, 8 * 8> Reperes{}; // par c × 8 + r
    std::array<uint32_t, NbCodes> CodesVides{};
    std::array<std::array<uint8_t, MasqueMotif + 1>, NbFamilles> Mesures{};
};

// Mesure en fenêtre d'une case le long d'une direction 1..4, lue sur un motif de sept
// cases centré sur elle par la mesure même de l'arbitre.
uint8_t MesureMotif(uint32_t motif, int32_t direction) {
    const auto voisin = [motif, direction](int32_t x, int32_t y) -> int32_t {
        const int32_t t = direction == 2 ? y : x; // rang dans le motif, la case au milieu
        if (t < -3 || t > 3) return HorsPlateau;
        return static_cast<int32_t>((motif >> (2 * (t + 3))) & 3);
    };
    const int32_t v = voisin(0, 0);
    if (v != Jaune && v != Rouge) return 0;
    if (!FenetrePossibleAutour(voisin, direction)) return 0;
    return static_cast<uint8_t>(AlignementFenetreAutour(voisin, direction));
}

TTables ConstruireTables() {
    TTables t;
    // Rangées 0..5, colonnes 6..12, montantes 13..24 (c − r + 5), descendantes 25..36 (c + r).
    t.CodesVides.fill(CodeHorsPlateau);
    for (int32_t c = 0; c < NbColonnes; ++c) {
        for (int32_t r = 0; r < NbLignes; ++r) {
            const int32_t rangs[NbFamilles] = {c, r, std::min(c, r), std::min(c, NbLignes - 1 - r)};
            const int32_t codes[NbFamilles] = {r, 6 + c, 13 + c - r + 5, 25 + c + r};
            for (int f = 0; f < NbFamilles; ++f) {
                auto& repere = t.Reperes[static_cast<size_t>((c + 1) * 8 + r + 1)][static_cast<size_t>(f)];
                repere.Code = static_cast<uint8_t>(codes[f]);
                repere.Decalage = static_cast<uint8_t>(2 * rangs[f]);
                t.CodesVides[static_cast<size_t>(codes[f])] &= ~(uint32_t{3} << (2 * (rangs[f] + 3)));
            }
        }
    }
    // Rangée : direction 4 ; verticale : 2 ; montante (vers le haut à droite) : 1 ;
    // descendante (vers le bas à droite) : 3.
    const int32_t directions[NbFamilles] = {4, 2, 1, 3};
    for (int f = 0; f < NbFamilles; ++f)
        for (uint32_t motif = 0; motif <= MasqueMotif; ++motif)
            t.Mesures[static_cast<size_t>(f)][motif] = MesureMotif(motif, directions[f]);
    return t;
}

const TTables& Tables() {
    static const TTables t = ConstruireTables();
    return t;
}

struct TResultat {
    int32_t Score;
    int32_t Colonne;
};

// Un nœud de la recherche ; le plateau, partagé, est celui de TRecherche.
struct TNoeud {
    int32_t Couleur;         // couleur qui a le trait
    int32_t Profondeur;      // 0 : feuille
    int32_t DerniereColonne; // colonne du coup qui y mène, 0 à la racine
    bool Gagne;              // ce coup aligne au moins quatre pions
};

// Une recherche : le plateau en planches de bits et en codes de lignes, posé et
// dépilé en place, jamais copié.
class TRecherche {
public:
    TRecherche(const TTableau& plateau, const int32_t* interruption)
        : FTables(Tables()), FInterruption(interruption) {
        FCodes = FTables.CodesVides;
        for (int32_t c = 1; c <= NbColonnes; ++c)
            for (int32_t r = 1; r <= NbLignes && plateau[c][r] != Vide; ++r)
                Poser(c, plateau[c][r]);
    }

    // Une passe depuis la racine, couleur ayant le trait.
    TResultat Passe(int32_t couleur, int32_t profondeur, int32_t scoreGain) {
        FRacine = couleur;
        FScoreGain = scoreGain;
        FRangCoup = 0;
        return AlphaBeta({couleur, profondeur, 0, false}, -10000, 10000);
    }

    bool Interrompu() const { return FInterruption && *FInterruption != 0; }

private:
    void Poser(int32_t c, int32_t couleur) {
        const int32_t r = ++FHauteur[c];
        const uint64_t b = BitCase(c, r);
        FPions[couleur] |= b;
        FOccupe |= b;
        for (const TRepere& repere : FTables.Reperes[static_cast<size_t>(c * 8 + r)])
            FCodes[repere.Code] += static_cast<uint32_t>(couleur) << (repere.Decalage + 6);
    }

    void Retirer(int32_t c, int32_t couleur) {
        const int32_t r = FHauteur[c]--;
        const uint64_t b = BitCase(c, r);
        FPions[couleur] &= ~b;
        FOccupe &= ~b;
        for (const TRepere& repere : FTables.Reperes[static_cast<size_t>(c * 8 + r)])
            FCodes[repere.Code] -= static_cast<uint32_t>(couleur) << (repere.Decalage + 6);
    }

    // Bonus ou malus du pion du haut d'une colonne non vide selon sa mesure en fenêtre.
    int32_t Note(int32_t c) const {
        const int32_t r = FHauteur[c];
        const auto& reperes = FTables.Reperes[static_cast<size_t>(c * 8 + r)];
        uint8_t m = 0;
        for (int f = 0; f < NbFamilles; ++f) {
            const TRepere repere = reperes[static_cast<size_t>(f)];
            const uint32_t motif = (FCodes[repere.Code] >> repere.Decalage) & MasqueMotif;
            m = std::max(m, FTables.Mesures[static_cast<size_t>(f)][motif]);
        }
        // Quatre seulement si le plateau de départ portait déjà un alignement : compté comme trois.
        m = std::min<uint8_t>(m, 3);
        return (FPions[FRacine] & BitCase(c, r)) ? Bonus[m] : Malus[m];
    }

    // Somme des notes des pions du haut.
    int32_t Evaluer() const {
        int32_t score = 0;
        for (int32_t c = 1; c <= NbColonnes; ++c)
            if (FHauteur[c] != 0) score += Note(c);
        return score;
    }

    // Valeur d'un nœud gagné par le dernier pion (en haut de derniere) : une fois, plus une
    // fois par gain immédiat encore ouvert (une colonne qui n'a plus qu'une case libre n'est pas essayée).
    int32_t ScoreGagne(int32_t gagnant, int32_t derniere) const {
        const int32_t montant = gagnant == FRacine ? FScoreGain - FRangCoup : FRangCoup - FScoreGain;
        int32_t score = montant;
        const uint64_t cases = CasesGagnantes(FPions[gagnant], FOccupe);
        for (int32_t c = 1; c <= NbColonnes; ++c)
            if (c != derniere && FHauteur[c] <= 4 && (cases & BitCase(c, FHauteur[c] + 1))) score += montant;
        return score;
    }

    // Les feuilles filles d'un nœud de profondeur 1, jouées ici même : un pion posé en
    // (x, y) ne change que les notes des pions du haut qui le voient à trois cases au plus
    // sur une rangée ou une diagonale, et celle de sa colonne. Mêmes nœuds comptés, même ordre.
    TResultat DernierEtage(int32_t couleur, uint64_t gagnantes, int32_t alpha, int32_t beta) {
        const bool maximisant = couleur == FRacine;
        std::array<int32_t, NbColonnes + 1> notes{};
        int32_t total = 0;
        for (int32_t c = 1; c <= NbColonnes; ++c) {
            if (FHauteur[c] == 0) continue;
            notes[static_cast<size_t>(c)] = Note(c);
            total += notes[static_cast<size_t>(c)];
        }
        int32_t meilleur = maximisant ? -10000 : 10000;
        int32_t choisie = 0;
        for (int32_t x = 1; x <= NbColonnes; ++x) {
            if (maximisant) LaisserInterfaceRespirer();
            if (Interrompu()) return {meilleur, choisie};
            if (FHauteur[x] >= NbLignes) continue;
            const bool gain = (gagnantes & BitCase(x, FHauteur[x] + 1)) != 0;
            Poser(x, couleur);
            ++FRangCoup;
            ++NoeudsAlphaBeta;
            int32_t v;
            if (gain) {
                v = ScoreGagne(couleur, x);
            } else if (FOccupe == PlateauEntier) {
                v = 0;
            } else {
                const int32_t y = FHauteur[x];
                v = total - notes[static_cast<size_t>(x)] + Note(x);
                for (int32_t c = std::max(1, x - 3); c <= std::min(NbColonnes, x + 3); ++c) {
                    if (c == x || FHauteur[c] == 0) continue;
                    const int32_t dy = std::abs(FHauteur[c] - y);
                    if (dy == 0 || dy == std::abs(c - x)) v += Note(c) - notes[static_cast<size_t>(c)];
                }
            }
            --FRangCoup;
            Retirer(x, couleur);
            if (maximisant) {
                if (v > meilleur) {
                    meilleur = v;
                    choisie = x;
                }
                if (meilleur >= beta) return {meilleur, x};
            } else {
                if (v < meilleur) {
                    meilleur = v;
                    choisie = x;
                }
                if (alpha >= meilleur) return {meilleur, x};
            }
        }
        return {meilleur, choisie};
    }

    TResultat AlphaBeta(const TNoeud noeud, int32_t alpha, int32_t beta) {
        const int32_t couleur = noeud.Couleur;
        ++NoeudsAlphaBeta;
        // Le dernier coup a gagné.
        if (noeud.DerniereColonne != 0 && noeud.Gagne)
            return {ScoreGagne(AutreCouleur(couleur), noeud.DerniereColonne), noeud.DerniereColonne};
        // Plateau plein, nulle.
        if (FOccupe == PlateauEntier) return {0, noeud.DerniereColonne};
        // Feuille.
        if (noeud.Profondeur == 0) return {Evaluer(), noeud.DerniereColonne};

        const uint64_t gagnantes = CasesGagnantes(FPions[couleur], FOccupe);
        if (noeud.Profondeur == 1) return DernierEtage(couleur, gagnantes, alpha, beta);
        int32_t choisie = 0;
        if (couleur == FRacine) {
            // Nœud maximisant ; l'interface y traite un événement à chaque pas.
            int32_t meilleur = -10000;
            for (int32_t c = 1; c <= NbColonnes; ++c) {
                LaisserInterfaceRespirer();
                if (Interrompu()) return {meilleur, choisie};
                if (FHauteur[c] >= NbLignes) continue;
                const bool gain = (gagnantes & BitCase(c, FHauteur[c] + 1)) != 0;
                Poser(c, couleur);
                ++FRangCoup;
                const TNoeud fils{AutreCouleur(couleur), noeud.Profondeur - 1, c, gain};
                const int32_t v = AlphaBeta(fils, std::max(alpha, meilleur), beta).Score;
                --FRangCoup;
                Retirer(c, couleur);
                if (v > meilleur) {
                    meilleur = v;
                    choisie = c;
                }
                if (meilleur >= beta) return {meilleur, c};
            }
            return {meilleur, choisie};
        }
        // Nœud minimisant, sans événement de l'interface.
        int32_t meilleur = 10000;
        for (int32_t c = 1; c <= NbColonnes; ++c) {
            if (Interrompu()) return {meilleur, choisie};
            if (FHauteur[c] >= NbLignes) continue;
            const bool gain = (gagnantes & BitCase(c, FHauteur[c] + 1)) != 0;
            Poser(c, couleur);
            ++FRangCoup;
            const TNoeud fils{AutreCouleur(couleur), noeud.Profondeur - 1, c, gain};
            const int32_t v = AlphaBeta(fils, alpha, std::min(beta, meilleur)).Score;
            --FRangCoup;
            Retirer(c, couleur);
            if (v < meilleur) {
                meilleur = v;
                choisie = c;
            }
            if (alpha >= meilleur) return {meilleur, c};
        }
        return {meilleur, choisie};
    }

    const TTables& FTables;
    const int32_t* FInterruption;
    std::array<uint64_t, 3> FPions{};
    uint64_t FOccupe = 0;
    std::array<int32_t, NbColonnes + 1> FHauteur{};
    std::array<uint32_t, NbCodes> FCodes{};
    int32_t FRacine = Jaune;
    int32_t FScoreGain = 0;
    uint8_t FRangCoup = 0; // coups joués depuis la racine
};

} // namespace

int32_t CoupAlphaBeta(const TTableau& plateau, int32_t trait, int32_t numeroPion, uint8_t profondeurDemandee,
                      TArretRecherche arret) {
    // Les deux premiers pions d'une manche sont tirés au hasard.
    if (numeroPion < 3) return Random(NbColonnes) + 1;
    assert(trait == Jaune || trait == Rouge);
    // Jamais plus loin que les cases libres ; au moins un coup, sinon pas de colonne.
    const int32_t profondeur = std::max(1, std::min<int32_t>(profondeurDemandee, 43 - numeroPion));
    TRecherche recherche(plateau, arret.Interruption);
    const auto finie = [&arret] { return arret.Fin && *arret.Fin != 0; };

    // Un gain immédiat pour soi se joue, un gain immédiat de l'adversaire se bloque ; sinon
    // la recherche complète. Une manche finie pendant une passe rend la colonne 1.
    int32_t colonne = 0;
    TResultat r = recherche.Passe(trait, 1, 44);
    if (finie())
        colonne = 1;
    else if (r.Score > 42)
        colonne = r.Colonne;
    else if (!recherche.Interrompu()) {
        r = recherche.Passe(AutreCouleur(trait), 1, 44);
        if (finie())
            colonne = 1;
        else if (r.Score > 42)
            colonne = r.Colonne;
        else if (!recherche.Interrompu())
            colonne = recherche.Passe(trait, profondeur, 43 + profondeur).Colonne;
    }
    // Interrompue, la recherche rend une colonne quelconque mais jouable.
    if (colonne < 1 || colonne > NbColonnes) colonne = PremiereColonneLibre(plateau);
    return colonne;
}

namespace {

// Reflexion vaut 2 pendant le calcul d'une position de la partie, 0 au retour.
int32_t ChercherPourLaPartie(uint8_t profondeur, TArretRecherche arret) {
    Match.Reflexion = Match.NumeroPion < 3 ? 0 : 2;
    const int32_t colonne = CoupAlphaBeta(Match.Plateau, Match.Trait, Match.NumeroPion, profondeur, arret);
    Match.Reflexion = 0;
    return colonne;
}

} // namespace

int32_t CoupAlphaBeta(uint8_t profondeur) {
    return ChercherPourLaPartie(profondeur, {&Match.DemandeMenu, &Match.FinDeManche});
}

int32_t CoupAlphaBetaEntrainement(uint8_t profondeur) {
    return ChercherPourLaPartie(profondeur, {});
}
