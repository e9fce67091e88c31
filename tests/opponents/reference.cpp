/*
 * Reference versions of the two opponents, written move by move. ReferenceCoupAlphaBeta runs a
 * min/max alpha-beta directly on Match.Plateau, playing and undoing pieces and sharing RangCoup,
 * ScoreGainRef and Compteur across the recursion; it looks for an immediate win, then for the
 * opponent's, then searches to full depth. ReferenceChoisirCoup copies the cells into a row-major
 * TPos and draws which immediate wins each side notices, marking the unnoticed cells blind. It
 * then scores each column by negamax over four-cell windows, adds memory and noise, and picks at
 * random among columns near the best.
 */
#include "reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/partie.h"
#include "opponents/alphabeta.h"
#include "shell/hasard.h"

namespace {

// ---- Alpha-bêta, sur le plateau, pion par pion ----

struct TNoeud {
    // Board searched and changed in place. Couleur is the side to move, Profondeur the plies left,
    // and DerniereColonne the column just played, or 0 at the root.
    TTableau* Tableau;
    int32_t Couleur;
    int32_t Profondeur;
    int32_t DerniereColonne;
};

// Ply of the current node from the root, raised and lowered around each recursive call.
uint8_t RangCoup = 0;
// Base of a win's score: a win at ply p is worth ScoreGainRef − p, so quicker wins score higher.
int32_t ScoreGainRef = 0;
uint64_t* Compteur = nullptr;

struct TPaire {
    int32_t Score, Colonne;
};

void JouerColonne(TNoeud& n, int32_t c) {
    (*n.Tableau)[c][HauteurColonne(c, *n.Tableau)] = n.Couleur;
}
void Defaire(TNoeud& n, int32_t c) {
    (*n.Tableau)[c][HauteurColonne(c, *n.Tableau) - 1] = 0;
}

TPaire AlphaBeta(TNoeud n, int32_t alpha, int32_t beta) {
    ++*Compteur;
    TTableau& t = *n.Tableau;
    // The node ends when MesureColonne reports at least 4 on the column just played, and the
    // colour it reports wins. Example: with ScoreGainRef 47, a win one ply down is worth 46 for
    // Match.Trait and −46 against it.
    if (n.DerniereColonne != 0 && MesureColonne(n.DerniereColonne, false, t).Valeur >= 4) {
        const int32_t w = MesureColonne(n.DerniereColonne, false, t).Couleur;
        const int32_t p = RangCoup;
        const int32_t montant = w == Match.Trait ? ScoreGainRef - p : p - ScoreGainRef;
        int32_t score = montant;
        // Each other column where the winner could also reach 4 adds one more montant. Only
        // columns whose next free row is at most 5 are tried.
        for (int32_t c = 1; c <= 7; ++c) {
            if (c == n.DerniereColonne || HauteurColonne(c, t) > 5) continue;
            const int32_t r = HauteurColonne(c, t);
            t[c][r] = w;
            if (MesureColonne(c, false, t).Valeur >= 4) score += montant;
            t[c][r] = 0;
        }
        return {score, n.DerniereColonne};
    }
    bool plein = true;
    for (int32_t c = 1; c <= 7; ++c)
        if (HauteurColonne(c, t) < 7) plein = false;
    if (plein) return {0, n.DerniereColonne};
    // At the horizon, each column's measure, capped at 3, adds Bonus for Match.Trait's colour and
    // Malus for the other.
    if (n.Profondeur == 0) {
        int32_t score = 0;
        for (int32_t c = 1; c <= 7; ++c) {
            const TMesure m = MesureColonne(c, true, t);
            if (m.Couleur == 0 || m.Valeur == 0) continue;
            const int32_t v = std::min(m.Valeur, 3);
            score += m.Couleur == Match.Trait ? Bonus[v] : Malus[v];
        }
        return {score, n.DerniereColonne};
    }
    int32_t choisie = 0;
    // Match.Trait's nodes maximise and the other side's minimise; a cut returns the column that
    // caused it.
    if (n.Couleur == Match.Trait) {
        int32_t meilleur = -10000;
        for (int32_t c = 1; c <= 7; ++c) {
            if (HauteurColonne(c, t) == 7) continue;
            JouerColonne(n, c);
            TNoeud fils{n.Tableau, 3 - n.Couleur, n.Profondeur - 1, c};
            ++RangCoup;
            const int32_t v = AlphaBeta(fils, std::max(alpha, meilleur), beta).Score;
            --RangCoup;
            Defaire(n, c);
            if (v > meilleur) {
                meilleur = v;
                choisie = c;
            }
            if (meilleur >= beta) return {meilleur, c};
        }
        return {meilleur, choisie};
    }
    int32_t meilleur = 10000;
    for (int32_t c = 1; c <= 7; ++c) {
        if (HauteurColonne(c, t) == 7) continue;
        JouerColonne(n, c);
        TNoeud fils{n.Tableau, 3 - n.Couleur, n.Profondeur - 1, c};
        ++RangCoup;
        const int32_t v = AlphaBeta(fils, alpha, std::min(beta, meilleur)).Score;
        --RangCoup;
        Defaire(n, c);
        if (v < meilleur) {
            meilleur = v;
            choisie = c;
        }
        if (alpha >= meilleur) return {meilleur, c};
    }
    return {meilleur, choisie};
}

// ---- Choix de coup, fenêtre par fenêtre ----

struct TFenetre {
    int32_t Cases[4];
    bool Diagonale;
};

// Lists every four-cell window, with cells indexed row-major as (r−1)·7 + (c−1): 24 horizontal, 21
// vertical and 12 along each diagonal, 69 in all.
std::vector<TFenetre> FenetresRef() {
    std::vector<TFenetre> f;
    auto ajouter = [&](int32_t r, int32_t c, int32_t dc, int32_t dr) {
        TFenetre w{};
        w.Diagonale = dc != 0 && dr != 0;
        for (int32_t i = 0; i < 4; ++i)
            w.Cases[i] = (r - 1 + i * dr) * 7 + (c - 1 + i * dc);
        f.push_back(w);
    };
    for (int32_t r = 1; r <= 6; ++r)
        for (int32_t c = 1; c <= 7; ++c) {
            if (c <= 4) ajouter(r, c, 1, 0);
            if (r <= 3) ajouter(r, c, 0, 1);
            if (c <= 4 && r <= 3) ajouter(r, c, 1, 1);
            if (c >= 4 && r <= 3) ajouter(r, c, -1, 1);
        }
    return f;
}

struct TPos {
    int32_t Cases[42];
    int32_t Hauteurs[8];
    int32_t NbPions;
};

struct TEtat {
    std::vector<TFenetre> Fenetres = FenetresRef();
    bool Aveugle[3][42]{};
    bool AveugleActif = false;
    int32_t Style = 0;

    int32_t Poser(TPos& p, int32_t c, int32_t k) {
        const int32_t i = p.Hauteurs[c] * 7 + (c - 1);
        p.Cases[i] = k;
        ++p.Hauteurs[c];
        ++p.NbPions;
        return i;
    }
    void Retirer(TPos& p, int32_t c) {
        --p.Hauteurs[c];
        p.Cases[p.Hauteurs[c] * 7 + (c - 1)] = 0;
        --p.NbPions;
    }
    // 0 aucun, 1 diagonal seulement, 2 autre.
    int32_t Alignement(const TPos& p, int32_t i) const {
        // Scans every window containing cell i. Any full window of one colour counts, and a full
        // non-diagonal one makes the answer 2.
        bool complet = false, horsDiagonale = false;
        for (const auto& w : Fenetres) {
            if (std::find(std::begin(w.Cases), std::end(w.Cases), i) == std::end(w.Cases)) continue;
            const int32_t v = p.Cases[w.Cases[0]];
            if (v != 0 && p.Cases[w.Cases[1]] == v && p.Cases[w.Cases[2]] == v && p.Cases[w.Cases[3]] == v) {
                complet = true;
                if (!w.Diagonale) horsDiagonale = true;
            }
        }
        return !complet ? 0 : horsDiagonale ? 2 : 1;
    }
    int32_t Evaluer(const TPos& p, int32_t camp) const {
        static const int32_t Poids[5] = {0, 1, 6, 60, 60};
        // Works in tenths. A window free of the opponent adds Poids[k]·(10 + Style), one free of
        // camp subtracts Poids[l]·(10 − Style), and mixed windows add nothing. Example: Style 2
        // with three own pieces adds 60·12 = 720 tenths.
        int64_t x = 0; // dixièmes
        for (const auto& w : Fenetres) {
            int32_t k = 0, l = 0;
            bool aveugleCamp = false, aveugleAutre = false;
            for (int32_t i : w.Cases) {
                if (p.Cases[i] == camp)
                    ++k;
                else if (p.Cases[i] != 0)
                    ++l;
                if (Aveugle[camp][i]) aveugleCamp = true;
                if (Aveugle[3 - camp][i]) aveugleAutre = true;
            }
            if (l == 0) {
                // Once any cell is blind, a window of three or more that touches a cell blind for
                // that side is ignored, so unnoticed threats do not count.
                if (!(AveugleActif && k >= 3 && aveugleCamp)) x += Poids[k] * (10 + Style);
            } else if (k == 0) {
                if (!(AveugleActif && l >= 3 && aveugleAutre)) x -= Poids[l] * (10 - Style);
            }
        }
        for (int32_t r = 1; r <= 6; ++r) {
            const int32_t v = p.Cases[(r - 1) * 7 + 3];
            if (v == camp)
                x += 30;
            else if (v != 0)
                x -= 30;
        }
        return static_cast<int32_t>(Arrondir(static_cast<double>(x) / 10.0));
    }
    int32_t Chercher(TPos& p, int32_t camp, int32_t prof, int32_t alpha, int32_t beta, int32_t rang) {
        if (p.NbPions >= 42) return 0;
        if (prof == 0) return Evaluer(p, camp);
        // An immediate win that camp does not overlook ends the search at 1000000 − rang, so
        // nearer wins score higher.
        for (int32_t c : OrdreColonnes) {
            if (p.Hauteurs[c] >= 6) continue;
            const int32_t i = Poser(p, c, camp);
            const bool gagne = Alignement(p, i) != 0 && !Aveugle[camp][i];
            Retirer(p, c);
            if (gagne) return 1000000 - rang;
        }
        int32_t meilleur = -2000000;
        bool joue = false;
        for (int32_t c : OrdreColonnes) {
            if (p.Hauteurs[c] >= 6) continue;
            joue = true;
            Poser(p, c, camp);
            const int32_t s = -Chercher(p, 3 - camp, prof - 1, -beta, -alpha, rang + 1);
            Retirer(p, c);
            if (s > meilleur) meilleur = s;
            if (meilleur > alpha) alpha = meilleur;
            if (alpha >= beta) break;
        }
        return joue ? meilleur : 0;
    }
};

} // namespace

// Before the third piece there is no search and no node, only a random column. The depth is capped
// by the pieces left: with NumeroPion 40, d is at most 3.
int32_t ReferenceCoupAlphaBeta(uint8_t profondeurDemandee, uint64_t& noeuds) {
    Compteur = &noeuds;
    if (Match.NumeroPion < 3) return Random(7) + 1;
    const int32_t d = std::min<int32_t>(profondeurDemandee, 43 - Match.NumeroPion);
    TNoeud racine{&Match.Plateau, Match.Trait, 1, 0};
    ScoreGainRef = 44;
    RangCoup = 0;
    // At depth 1 with base 44, an immediate win scores at least 43, so any score above 42 is
    // played at once.
    TPaire r = AlphaBeta(racine, -10000, 10000);
    if (r.Score > 42) return r.Colonne;
    // Swapping Match.Trait lets the same search find the opponent's immediate win, whose column is
    // returned to block it. Match.Trait is restored before any return.
    Match.Trait = 3 - Match.Trait;
    racine.Couleur = Match.Trait;
    RangCoup = 0;
    r = AlphaBeta(racine, -10000, 10000);
    Match.Trait = 3 - Match.Trait;
    if (r.Score > 42) return r.Colonne;
    racine = {&Match.Plateau, Match.Trait, d, 0};
    // A base of 43 + d keeps a win at the deepest ply worth at least 43.
    ScoreGainRef = 43 + d;
    RangCoup = 0;
    return AlphaBeta(racine, -10000, 10000).Colonne;
}

TChoix ReferenceChoisirCoup(const TCellules& cellules, int32_t couleur, int32_t niveau,
                            const TCaractere& caractere, const TMemoire& memoire) {
    TEtat e;
    e.Style = caractere.Style;
    TPos p{};
    for (int32_t c = 1; c <= 7; ++c)
        for (int32_t r = 1; r <= 6; ++r) {
            // Cells arrive in column order at (c−1)·6 + r−1. The height is the highest filled row,
            // which needs each column filled from the bottom without gaps.
            const int32_t v = cellules[static_cast<size_t>((c - 1) * 6 + r - 1)];
            p.Cases[(r - 1) * 7 + c - 1] = v;
            if (v != 0) {
                p.Hauteurs[c] = r;
                ++p.NbPions;
            }
        }
    const int32_t n = std::clamp(niveau, 1, 10);
    const int32_t D = ProfondeurNiveau[static_cast<size_t>(n)];
    int64_t scores[8];
    bool jouable[8] = {};
    int32_t nbJouables = 0;
    for (int32_t c = 1; c <= 7; ++c) {
        scores[c] = -3000000;
        jouable[c] = p.Hauteurs[c] < 6;
        nbJouables += jouable[c];
    }
    TChoix res;
    if (nbJouables == 0) return res;
    // On an empty board, Random(16) gives columns 1 to 7 the weights 1, 2, 3, 4, 3, 2, 1. Column 4
    // is always kept, another only when Random(11) < Fantaisie + 1; otherwise the draw repeats.
    if (p.NbPions == 0) {
        for (;;) {
            const int32_t r = Random(16);
            const int32_t c = r == 0    ? 1
                              : r <= 2  ? 2
                              : r <= 5  ? 3
                              : r <= 9  ? 4
                              : r <= 12 ? 5
                              : r <= 14 ? 6
                                        : 7;
            if (c == 4 || Random(11) < caractere.Fantaisie + 1) {
                res.Colonne = c;
                break;
            }
        }
        res.Hesitation = 2 + Random(2);
        return res;
    }
    const int32_t autre = 3 - couleur;
    bool gainVu[8] = {}, gainManque[8] = {};
    // Each immediate win, first our own and then the opponent's, costs one random draw, in column
    // order. A draw below ProbabiliteVoir notices the win; otherwise its cell becomes blind for
    // that side.
    for (int32_t c = 1; c <= 7; ++c) {
        if (!jouable[c]) continue;
        int32_t i = e.Poser(p, c, couleur);
        int32_t a = e.Alignement(p, i);
        if (a != 0) {
            const double x = Random();
            if (x < ProbabiliteVoir(caractere, a == 1, p.NbPions))
                gainVu[c] = true;
            else {
                gainManque[c] = true;
                e.Aveugle[couleur][i] = true;
                e.AveugleActif = true;
            }
        }
        e.Retirer(p, c);
        i = e.Poser(p, c, autre);
        a = e.Alignement(p, i);
        if (a != 0) {
            const double x = Random();
            if (x >= ProbabiliteVoir(caractere, a == 1, p.NbPions)) {
                e.Aveugle[autre][i] = true;
                e.AveugleActif = true;
            }
        }
        e.Retirer(p, c);
    }
    for (int32_t c = 1; c <= 7; ++c) {
        if (!jouable[c]) continue;
        int64_t v;
        if (gainVu[c])
            v = 1000000;
        else {
            e.Poser(p, c, couleur);
            if (p.NbPions >= 42)
                v = 0;
            else {
                // The column is worth its worst reply. A visible opponent win gives −999999;
                // otherwise a search from our side at depth D − 2 runs, with the worst reply so
                // far as beta.
                v = 2000000;
                for (int32_t r : OrdreColonnes) {
                    if (p.Hauteurs[r] >= 6) continue;
                    const int32_t i = e.Poser(p, r, autre);
                    int32_t s;
                    if (e.Alignement(p, i) != 0 && !e.Aveugle[autre][i])
                        s = -999999;
                    else
                        s = e.Chercher(p, couleur, D - 2, -2000000, static_cast<int32_t>(v), 2);
                    e.Retirer(p, r);
                    if (s < v) v = s;
                }
                if (v == 2000000) v = e.Evaluer(p, couleur);
            }
            // Memory only shifts undecided scores. The text marks our pieces 2 and the opponent's
            // 1, and a known m moves v by (m − 500)·60/500: m = 750 adds 30, and -1 changes
            // nothing.
            if (memoire && std::llabs(v) < 500000) {
                std::string texte(42, '0');
                for (int32_t i = 0; i < 42; ++i)
                    texte[static_cast<size_t>(i)] = p.Cases[i] == 0 ? '0' : p.Cases[i] == couleur ? '2' : '1';
                const int64_t m = memoire(texte);
                if (m >= 0) v += Arrondir(static_cast<double>(m - 500) * 60.0 / 500.0);
            }
            e.Retirer(p, c);
        }
        // Noise shrinks as the level rises: level 10 adds none, level 6 adds a draw from −20 to
        // 20, and decided scores are left alone.
        const int32_t a = (10 - n) * 5;
        if (std::llabs(v) < 500000 && a > 0) v += Random(2 * a + 1) - a;
        scores[c] = v;
    }
    int64_t best = INT64_MIN, second = INT64_MIN;
    for (int32_t c = 1; c <= 7; ++c) {
        if (!jouable[c]) continue;
        if (scores[c] > best) {
            second = best;
            best = scores[c];
        } else if (scores[c] > second)
            second = scores[c];
    }
    // Candidates lie within 8·Fantaisie of the best unless the best is a win; for example, best 40
    // with Fantaisie 4 gives seuil 8. The clamp keeps losing columns out unless the best is itself
    // a loss.
    int64_t seuil = best < 500000 ? best - 8 * caractere.Fantaisie : best;
    if (best > -500000 && seuil <= -500000) seuil = -499999;
    std::vector<int32_t> candidats;
    for (int32_t c : OrdreColonnes)
        if (jouable[c] && scores[c] >= seuil) candidats.push_back(c);
    res.Colonne = candidats[static_cast<size_t>(Random(static_cast<int32_t>(candidats.size())))];
    res.Score = static_cast<int32_t>(scores[res.Colonne]);
    for (int32_t c = 1; c <= 7; ++c)
        res.Scores[static_cast<size_t>(c - 1)] = static_cast<int32_t>(scores[c]);
    // With one playable column, second stays INT64_MIN, so this branch comes before the gap is
    // taken. A close race gives the longest hesitation.
    if (nbJouables == 1 || best >= 500000)
        res.Hesitation = 2 + Random(2);
    else {
        const int64_t gap = best - second;
        if (gap > 150)
            res.Hesitation = 3 + Random(2);
        else if (gap >= 15)
            res.Hesitation = 3 + Random(4);
        else
            res.Hesitation = 5 + Random(5);
    }
    // Choosing a column whose own win went unnoticed adds one more.
    if (gainManque[res.Colonne]) ++res.Hesitation;
    return res;
}
