#include "opponents/alphabeta.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

#include "game/partie.h"
#include "opponents/personnage.h"
#include "opponents/planches.h"
#include "shell/hasard.h"

uint64_t NoeudsAlphaBeta = 0;

namespace {

constexpr uint64_t Bit(int32_t c, int32_t r) {
    return uint64_t{1} << ((c - 1) * PasColonne + (r - 1));
}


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

// Mesure en fenêtre d'une case le long d'une direction 1..4, calculée sur un motif de
// sept cases exactement comme l'arbitre la calcule sur le plateau : mêmes pas, même
// ancre, mêmes bornes, la case du milieu aux coordonnées (0, 0).
uint8_t MesureMotif(uint32_t motif, int32_t direction) {
    auto rangDe = [direction](int32_t x, int32_t y) { return direction == 2 ? y : x; };
    auto caseEn = [&](int32_t x, int32_t y) -> int32_t {
        const int32_t t = rangDe(x, y);
        assert(t >= -3 && t <= 3); // les marches ne vont jamais au-delà de trois cases
        if (t < -3 || t > 3) return 3;
        return static_cast<int32_t>((motif >> (2 * (t + 3))) & 3);
    };
    auto dansJeu = [&](int32_t x, int32_t y) {
        const int32_t t = rangDe(x, y);
        return t >= -3 && t <= 3 && caseEn(x, y) != 3;
    };
    const int32_t v = caseEn(0, 0);
    if (v != Jaune && v != Rouge) return 0;
    const int32_t o = v == Rouge ? Jaune : Rouge;

    // La fenêtre doit être possible.
    int32_t compte = 1;
    auto marcherLibre = [&](int32_t d) {
        int32_t x = Directions[d].dx, y = Directions[d].dy;
        while (dansJeu(x, y) && caseEn(x, y) != o && compte < 4) {
            ++compte;
            x += Directions[d].dx;
            y += Directions[d].dy;
        }
    };
    marcherLibre(direction);
    if (compte < 4) marcherLibre(10 - direction);
    if (compte < 4) return 0;

    // Ancre, puis une marche par position de l'ancre.
    int32_t a = 0, b = 0, w = direction;
    if (direction != 2) {
        const TDirection pas = Directions[direction];
        int32_t x = pas.dx, y = pas.dy;
        while (dansJeu(x, y) && caseEn(x, y) != o && std::abs(x) < 4 && std::abs(y) < 4) {
            if (caseEn(x, y) == v) {
                a = x;
                b = y;
            }
            x += pas.dx;
            y += pas.dy;
        }
        w = 10 - direction;
    }
    const int32_t n = std::max(a, b);
    const TDirection pas = Directions[w];
    int32_t resultat = 1;
    for (int32_t i = 0; i <= n; ++i) {
        int32_t c = 1;
        int32_t x = pas.dx, y = pas.dy;
        while (dansJeu(x, y) && caseEn(x, y) != o && std::abs(x - a) < 4 && std::abs(y - b) < 4) {
            if (caseEn(x, y) == v) ++c;
            x += pas.dx;
            y += pas.dy;
        }
        resultat = std::max(resultat, c);
        a += pas.dx;
        b += pas.dy;
    }
    return static_cast<uint8_t>(resultat);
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
    TRecherche(const TTableau& plateau, bool surveiller) : FTables(Tables()), FSurveiller(surveiller) {
        FCodes = FTables.CodesVides;
        for (int32_t c = 1; c <= NbColonnes; ++c)
            for (int32_t r = 1; r <= NbLignes && plateau[c][r] != Vide; ++r)
                Poser(c, plateau[c][r]);
    }

    // Une passe depuis la racine (Trait au moment de l'appel).
    TResultat Passe(int32_t profondeur, int32_t scoreGain) {
        FRacine = Trait;
        FScoreGain = scoreGain;
        FRangCoup = 0;
        return AlphaBeta({Trait, profondeur, 0, false}, -10000, 10000);
    }

    bool Interrompu() const { return FSurveiller && DemandeMenu != Faux; }

    int32_t PremiereColonneLibre() const {
        for (int32_t c = 1; c <= NbColonnes; ++c)
            if (FHauteur[c] < NbLignes) return c;
        return 1;
    }

private:
    void Poser(int32_t c, int32_t couleur) {
        const int32_t r = ++FHauteur[c];
        const uint64_t b = Bit(c, r);
        FPions[couleur] |= b;
        FOccupe |= b;
        for (const TRepere& repere : FTables.Reperes[static_cast<size_t>(c * 8 + r)])
            FCodes[repere.Code] += static_cast<uint32_t>(couleur) << (repere.Decalage + 6);
    }

    void Retirer(int32_t c, int32_t couleur) {
        const int32_t r = FHauteur[c]--;
        const uint64_t b = Bit(c, r);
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
        return (FPions[FRacine] & Bit(c, r)) ? Bonus[m] : Malus[m];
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
            if (c != derniere && FHauteur[c] <= 4 && (cases & Bit(c, FHauteur[c] + 1))) score += montant;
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
            const bool gain = (gagnantes & Bit(x, FHauteur[x] + 1)) != 0;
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
        // Étape 1 : le dernier coup a gagné.
        if (noeud.DerniereColonne != 0 && noeud.Gagne)
            return {ScoreGagne(AutreCouleur(couleur), noeud.DerniereColonne), noeud.DerniereColonne};
        // Étape 2 : plateau plein, nulle.
        if (FOccupe == PlateauEntier) return {0, noeud.DerniereColonne};
        // Étape 3 : feuille.
        if (noeud.Profondeur == 0) return {Evaluer(), noeud.DerniereColonne};

        const uint64_t gagnantes = CasesGagnantes(FPions[couleur], FOccupe);
        if (noeud.Profondeur == 1) return DernierEtage(couleur, gagnantes, alpha, beta);
        int32_t choisie = 0;
        if (couleur == FRacine) {
            // Étape 4 : nœud maximisant ; l'interface y traite un événement à chaque pas.
            int32_t meilleur = -10000;
            for (int32_t c = 1; c <= NbColonnes; ++c) {
                LaisserInterfaceRespirer();
                if (Interrompu()) return {meilleur, choisie};
                if (FHauteur[c] >= NbLignes) continue;
                const bool gain = (gagnantes & Bit(c, FHauteur[c] + 1)) != 0;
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
        // Étape 5 : nœud minimisant, sans événement de l'interface.
        int32_t meilleur = 10000;
        for (int32_t c = 1; c <= NbColonnes; ++c) {
            if (Interrompu()) return {meilleur, choisie};
            if (FHauteur[c] >= NbLignes) continue;
            const bool gain = (gagnantes & Bit(c, FHauteur[c] + 1)) != 0;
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
    bool FSurveiller;
    std::array<uint64_t, 3> FPions{};
    uint64_t FOccupe = 0;
    std::array<int32_t, NbColonnes + 1> FHauteur{};
    std::array<uint32_t, NbCodes> FCodes{};
    int32_t FRacine = Jaune;
    int32_t FScoreGain = 0;
    uint8_t FRangCoup = 0; // coups joués depuis la racine
};

int32_t Chercher(uint8_t profondeurDemandee, bool match) {
    // Étape 1 : les deux premiers pions d'une manche sont tirés au hasard.
    if (NumeroPion < 3) {
        Reflexion = 0;
        return Random(NbColonnes) + 1;
    }
    assert(Trait == Jaune || Trait == Rouge);
    // Étape 2 : jamais plus loin que les cases libres ; au moins un coup, sinon pas de colonne.
    Reflexion = 2;
    const int32_t profondeur = std::max(1, std::min<int32_t>(profondeurDemandee, 43 - NumeroPion));
    const int32_t traitEntree = Trait;
    TRecherche recherche(Plateau, match);
    const auto finie = [match] { return match && FinDeManche != Faux; };

    int32_t colonne = 0;
    // Étape 3 : gain immédiat pour soi.
    TResultat r = recherche.Passe(1, 44);
    if (finie())
        colonne = 1;
    else if (r.Score > 42)
        colonne = r.Colonne;
    else if (!recherche.Interrompu()) {
        // Étape 4 : gain immédiat de l'adversaire, à bloquer.
        Trait = AutreCouleur(Trait);
        r = recherche.Passe(1, 44);
        Trait = traitEntree;
        if (finie())
            colonne = 1;
        else if (r.Score > 42)
            colonne = r.Colonne;
        // Étape 5 : recherche complète.
        else if (!recherche.Interrompu())
            colonne = recherche.Passe(profondeur, 43 + profondeur).Colonne;
    }
    assert(Trait == traitEntree);
    // Interrompue, la recherche rend une colonne quelconque mais jouable.
    if (colonne < 1 || colonne > NbColonnes) colonne = recherche.PremiereColonneLibre();
    // Étape 6.
    Reflexion = 0;
    return colonne;
}

} // namespace

int32_t CoupAlphaBeta(uint8_t profondeur) {
    return Chercher(profondeur, true);
}

int32_t CoupAlphaBetaEntrainement(uint8_t profondeur) {
    return Chercher(profondeur, false);
}
