#include "opponents/choix.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

#include "game/partie.h"
#include "shell/hasard.h"

namespace {

constexpr int32_t NbCases = 42;
constexpr int32_t NbFenetres = 69;
constexpr int32_t Sentinelle = 2000000;

struct TFenetre {
    std::array<uint8_t, 4> Cases;
    bool Diagonale;
};

// Les 69 fenêtres de quatre cases alignées et, pour chaque case, celles qui la contiennent (3 à 13).
struct TFenetres {
    std::array<TFenetre, NbFenetres> Liste{};
    std::array<std::array<uint8_t, 16>, NbCases> ParCase{};
    std::array<uint8_t, NbCases> NbParCase{};
};

TFenetres ConstruireFenetres() {
    TFenetres f;
    int32_t n = 0;
    auto ajouter = [&](int32_t r, int32_t c, int32_t dc, int32_t dr) {
        TFenetre& fenetre = f.Liste[static_cast<size_t>(n)];
        fenetre.Diagonale = dc != 0 && dr != 0;
        for (int32_t i = 0; i < 4; ++i) {
            const size_t index = IndexRangees(c + i * dc, r + i * dr);
            fenetre.Cases[static_cast<size_t>(i)] = static_cast<uint8_t>(index);
            f.ParCase[static_cast<size_t>(index)][f.NbParCase[static_cast<size_t>(index)]++] =
                static_cast<uint8_t>(n);
        }
        ++n;
    };
    for (int32_t r = 1; r <= NbLignes; ++r) {
        for (int32_t c = 1; c <= NbColonnes; ++c) {
            if (c <= 4) ajouter(r, c, 1, 0);
            if (r <= 3) ajouter(r, c, 0, 1);
            if (c <= 4 && r <= 3) ajouter(r, c, 1, 1);
            if (c >= 4 && r <= 3) ajouter(r, c, -1, 1);
        }
    }
    assert(n == NbFenetres);
    return f;
}

const TFenetres& Fenetres() {
    static const TFenetres f = ConstruireFenetres();
    return f;
}

enum class TAlignement { Aucun, Diagonal, Autre };

// Les deux comptes d'une fenêtre tiennent dans un octet : jaunes dans les quatre bits
// bas, rouges dans les quatre bits hauts.
constexpr uint8_t UnPion[3] = {0, 0x01, 0x10};
constexpr uint8_t Compte(uint8_t octet, int32_t couleur) {
    return couleur == Jaune ? octet & 0x0F : octet >> 4;
}

// Ce qu'ajouter un pion d'une couleur à une fenêtre change aux sommes des deux couleurs,
// et si ce pion complète la fenêtre ; indexé par [couleur ajoutée][octet des comptes].
struct TEffets {
    std::array<std::array<std::array<int32_t, 256>, 3>, 3> Somme{}; // [ajoutée][somme de][octet]
    std::array<std::array<bool, 256>, 3> Complete{};
};

TEffets ConstruireEffets() {
    TEffets e;
    for (int32_t couleur : {Jaune, Rouge}) {
        const int32_t autre = AutreCouleur(couleur);
        for (int32_t octet = 0; octet < 256; ++octet) {
            const uint8_t n = Compte(static_cast<uint8_t>(octet), couleur),
                          l = Compte(static_cast<uint8_t>(octet), autre);
            if (n + l >= 4) continue; // fenêtre pleine : rien ne s'y ajoute
            // Seule, la couleur passe de n à n + 1 pions ; la fenêtre de l'autre devient mixte.
            if (l == 0)
                e.Somme[static_cast<size_t>(couleur)][static_cast<size_t>(couleur)]
                       [static_cast<size_t>(octet)] = PoidsFenetre[n + 1u] - PoidsFenetre[n];
            else if (n == 0)
                e.Somme[static_cast<size_t>(couleur)][static_cast<size_t>(autre)]
                       [static_cast<size_t>(octet)] = -PoidsFenetre[l];
            e.Complete[static_cast<size_t>(couleur)][static_cast<size_t>(octet)] = n == 3 && l == 0;
        }
    }
    return e;
}

const TEffets& Effets() {
    static const TEffets e = ConstruireEffets();
    return e;
}

// Le plateau privé d'un choix. Il tient, en plus des cases, le nombre de pions de
// chaque couleur dans chaque fenêtre et, par couleur, la somme des poids des fenêtres
// qu'elle occupe seule : l'évaluation se lit sans parcourir les 69 fenêtres.
class TPosition {
public:
    explicit TPosition(const TCellules& cellules) : FFenetres(Fenetres()), FEffets(Effets()) {
        for (int32_t c = 1; c <= NbColonnes; ++c) {
            for (int32_t r = 1; r <= NbLignes; ++r) {
                const int32_t v = cellules[IndexColonnes(c, r)];
                assert(v >= Vide && v <= Rouge);
                if (v != Jaune && v != Rouge) continue;
                Hauteurs[c] = r;
                Marquer(IndexRangees(c, r), v);
            }
        }
    }

    bool Jouable(int32_t c) const { return Hauteurs[c] < NbLignes; }
    int32_t CaseLibre(int32_t c) const { return static_cast<int32_t>(IndexRangees(c, Hauteurs[c] + 1)); }

    int32_t Poser(int32_t c, int32_t couleur) {
        const int32_t i = CaseLibre(c);
        ++Hauteurs[c];
        Marquer(static_cast<size_t>(i), couleur);
        return i;
    }

    void Retirer(int32_t c) {
        --Hauteurs[c];
        Effacer(static_cast<size_t>(CaseLibre(c)));
    }

    // Ce qu'un pion de cette couleur posé sur la case vide i alignerait.
    TAlignement Alignement(int32_t i, int32_t couleur) const {
        TAlignement resultat = TAlignement::Aucun;
        const auto& liste = FFenetres.ParCase[static_cast<size_t>(i)];
        const auto& complete = FEffets.Complete[static_cast<size_t>(couleur)];
        for (uint8_t k = 0; k < FFenetres.NbParCase[static_cast<size_t>(i)]; ++k) {
            if (!complete[FComptes[liste[k]]]) continue;
            if (!FFenetres.Liste[liste[k]].Diagonale) return TAlignement::Autre;
            resultat = TAlignement::Diagonal;
        }
        return resultat;
    }

    // Évaluation du côté de camp, en dixièmes pour rester exacte, puis arrondie.
    int32_t Evaluer(int32_t camp, int32_t style, const std::array<std::vector<uint8_t>, 3>* aveugles) const {
        const int32_t autre = AutreCouleur(camp);
        int64_t pour = FSommes[static_cast<size_t>(camp)];
        int64_t contre = FSommes[static_cast<size_t>(autre)];
        if (aveugles) {
            // Une fenêtre de trois qui passe par une case aveugle ne compte plus.
            for (uint8_t w : (*aveugles)[static_cast<size_t>(camp)]) {
                const uint8_t k = Compte(FComptes[w], camp), l = Compte(FComptes[w], autre);
                if (l == 0 && k >= 3) pour -= PoidsFenetre[k];
            }
            for (uint8_t w : (*aveugles)[static_cast<size_t>(autre)]) {
                const uint8_t k = Compte(FComptes[w], camp), l = Compte(FComptes[w], autre);
                if (k == 0 && l >= 3) contre -= PoidsFenetre[l];
            }
        }
        return Arrondir(style, pour, contre, FCentre[static_cast<size_t>(camp)],
                        FCentre[static_cast<size_t>(autre)]);
    }

    // Ce que vaudrait Evaluer(camp) sans case aveugle après un pion adverse sur la case
    // vide i, lu sans le poser ; gagne : ce pion alignerait quatre.
    int32_t EvaluerApres(int32_t i, int32_t camp, int32_t style, bool& gagne) const {
        const int32_t autre = AutreCouleur(camp);
        int64_t pour = FSommes[static_cast<size_t>(camp)];
        int64_t contre = FSommes[static_cast<size_t>(autre)];
        const auto& effetPour = FEffets.Somme[static_cast<size_t>(autre)][static_cast<size_t>(camp)];
        const auto& effetContre = FEffets.Somme[static_cast<size_t>(autre)][static_cast<size_t>(autre)];
        const auto& complete = FEffets.Complete[static_cast<size_t>(autre)];
        bool g = false;
        const auto& liste = FFenetres.ParCase[static_cast<size_t>(i)];
        for (uint8_t k = 0; k < FFenetres.NbParCase[static_cast<size_t>(i)]; ++k) {
            const uint8_t octet = FComptes[liste[k]];
            pour += effetPour[octet];
            contre += effetContre[octet];
            g |= complete[octet];
        }
        gagne = g;
        const int32_t centreAutre = FCentre[static_cast<size_t>(autre)] + (i % NbColonnes == 3 ? 1 : 0);
        return Arrondir(style, pour, contre, FCentre[static_cast<size_t>(camp)], centreAutre);
    }

    // Cases libres où un pion de cette couleur alignerait quatre pions à travers lui.
    uint64_t CasesGagnantes(int32_t couleur) const {
        return ::CasesGagnantes(FPlanches[static_cast<size_t>(couleur)], FPlanches[1] | FPlanches[2]);
    }

    // Bit de la case libre d'une colonne jouable.
    uint64_t BitLibre(int32_t c) const { return BitCase(c, Hauteurs[c] + 1); }

    std::array<int8_t, NbCases> Cases{};
    std::array<int32_t, NbColonnes + 1> Hauteurs{};
    int32_t NbPions = 0;

private:
    // Bit de la case d'indice i en ordre de rangées.
    static uint64_t BitIndex(size_t i) {
        return BitCase(static_cast<int32_t>(i % NbColonnes) + 1, static_cast<int32_t>(i / NbColonnes) + 1);
    }

    // x = PoidsAttaque × pour − PoidsDefense × contre + 3 × (centre de camp − centre de l'autre),
    // arrondi au pair ; les poids valent 1 ± style / 10, d'où le calcul en dixièmes.
    static int32_t Arrondir(int32_t style, int64_t pour, int64_t contre, int32_t centre,
                            int32_t centreAutre) {
        const int64_t dixiemes = (10 + style) * pour - (10 - style) * contre + 30 * (centre - centreAutre);
        return static_cast<int32_t>(ArrondirQuotient(dixiemes, 10));
    }

    void Marquer(size_t i, int32_t couleur) {
        Cases[i] = static_cast<int8_t>(couleur);
        FPlanches[static_cast<size_t>(couleur)] |= BitIndex(i);
        ++NbPions;
        if (i % NbColonnes == 3) ++FCentre[static_cast<size_t>(couleur)];
        const auto& effet1 = FEffets.Somme[static_cast<size_t>(couleur)][Jaune];
        const auto& effet2 = FEffets.Somme[static_cast<size_t>(couleur)][Rouge];
        const uint8_t un = UnPion[couleur];
        const auto& liste = FFenetres.ParCase[i];
        for (uint8_t k = 0; k < FFenetres.NbParCase[i]; ++k) {
            uint8_t& octet = FComptes[liste[k]];
            FSommes[Jaune] += effet1[octet];
            FSommes[Rouge] += effet2[octet];
            octet = static_cast<uint8_t>(octet + un);
        }
    }

    void Effacer(size_t i) {
        const int32_t couleur = Cases[i];
        Cases[i] = 0;
        FPlanches[static_cast<size_t>(couleur)] &= ~BitIndex(i);
        --NbPions;
        if (i % NbColonnes == 3) --FCentre[static_cast<size_t>(couleur)];
        const auto& effet1 = FEffets.Somme[static_cast<size_t>(couleur)][Jaune];
        const auto& effet2 = FEffets.Somme[static_cast<size_t>(couleur)][Rouge];
        const uint8_t un = UnPion[couleur];
        const auto& liste = FFenetres.ParCase[i];
        for (uint8_t k = 0; k < FFenetres.NbParCase[i]; ++k) {
            uint8_t& octet = FComptes[liste[k]];
            octet = static_cast<uint8_t>(octet - un);
            FSommes[Jaune] -= effet1[octet];
            FSommes[Rouge] -= effet2[octet];
        }
    }

    const TFenetres& FFenetres;
    const TEffets& FEffets;
    std::array<uint8_t, NbFenetres> FComptes{}; // jaunes | rouges << 4, par fenêtre
    std::array<int32_t, 3> FSommes{};           // poids des fenêtres tenues seul
    std::array<int32_t, 3> FCentre{};           // pions dans la colonne 4
    std::array<uint64_t, 3> FPlanches{};        // [couleur]
};

// Un choix en cours : la position, le style et les cases aveugles.
class TChoixEnCours {
public:
    TChoixEnCours(const TCellules& cellules, int32_t style) : Position(cellules), FStyle(style) {}

    void RendreAveugle(int32_t couleur, int32_t i) {
        FAveugle[static_cast<size_t>(couleur)][static_cast<size_t>(i)] = true;
        FAveugleActif = true;
        // Les fenêtres qui passent par une case aveugle de cette couleur, une seule fois chacune.
        const TFenetres& f = Fenetres();
        auto& liste = FFenetresAveugles[static_cast<size_t>(couleur)];
        for (uint8_t k = 0; k < f.NbParCase[static_cast<size_t>(i)]; ++k) {
            const uint8_t w = f.ParCase[static_cast<size_t>(i)][k];
            if (std::find(liste.begin(), liste.end(), w) == liste.end()) liste.push_back(w);
        }
    }

    bool AveugleActif() const { return FAveugleActif; }

    bool Aveugle(int32_t couleur, int32_t i) const {
        return FAveugle[static_cast<size_t>(couleur)][static_cast<size_t>(i)];
    }

    int32_t Evaluer(int32_t camp) const {
        return Position.Evaluer(camp, FStyle, FAveugleActif ? &FFenetresAveugles : nullptr);
    }

    // Négamax vu de camp, qui a le trait.
    int32_t Chercher(int32_t camp, int32_t profondeur, int32_t alpha, int32_t beta, int32_t rang) {
        // Plateau plein : nulle ; profondeur épuisée : évaluation.
        if (Position.NbPions >= NbCases) return 0;
        if (profondeur == 0) return Evaluer(camp);
        // Un gain immédiat que camp voit.
        const uint64_t gagnantes = Position.CasesGagnantes(camp);
        if (gagnantes != 0) {
            for (int32_t c : OrdreColonnes) {
                if (!Position.Jouable(c) || !(gagnantes & Position.BitLibre(c))) continue;
                if (!Aveugle(camp, Position.CaseLibre(c))) return ScoreVictoire - rang;
            }
        }
        // Au dernier étage, sans case aveugle, chaque fils se lit sans être posé.
        const bool feuilles = profondeur == 1 && !FAveugleActif;
        int32_t meilleur = -Sentinelle;
        for (int32_t c : OrdreColonnes) {
            if (!Position.Jouable(c)) continue;
            int32_t s;
            if (feuilles) {
                bool gagne;
                const int32_t e =
                    Position.EvaluerApres(Position.CaseLibre(c), AutreCouleur(camp), FStyle, gagne);
                s = Position.NbPions + 1 >= NbCases ? 0 : -e;
            } else {
                Position.Poser(c, camp);
                s = -Chercher(AutreCouleur(camp), profondeur - 1, -beta, -alpha, rang + 1);
                Position.Retirer(c);
            }
            if (s > meilleur) meilleur = s;
            if (meilleur > alpha) alpha = meilleur;
            if (alpha >= beta) break;
        }
        return meilleur == -Sentinelle ? 0 : meilleur;
    }

    TPosition Position;

private:
    int32_t FStyle;
    bool FAveugleActif = false;
    std::array<std::array<bool, NbCases>, 3> FAveugle{};
    std::array<std::vector<uint8_t>, 3> FFenetresAveugles;
};

// Colonne d'ouverture par tirage 0..15 : 1-2-3-4-3-2-1 seizièmes.
constexpr std::array<int32_t, 16> ColonnesOuverture = {1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6, 7};

} // namespace

double ProbabiliteVoir(const TCaractere& caractere, bool diagonaleSeule, int32_t nbPions) {
    const double c = caractere.Concentration;
    const double base = diagonaleSeule ? 0.35 + 0.065 * c : 0.75 + 0.025 * c;
    const double tard = std::max(0, nbPions - 18);
    const double p = base - ((10 - c) / 10) * 0.25 * tard / 24;
    return std::clamp(p, 0.05, 1.0);
}

TChoix ChoisirCoup(const TCellules& cellules, int32_t couleur, int32_t niveau, const TCaractere& caractere,
                   const TMemoire& memoire) {
    assert(couleur == Jaune || couleur == Rouge);
    const int32_t autre = AutreCouleur(couleur);
    // Position, poids du style, profondeur, colonnes jouables.
    niveau = std::clamp(niveau, 1, 10);
    TChoixEnCours choix(cellules, caractere.Style);
    TPosition& position = choix.Position;
    const int32_t profondeur = ProfondeurNiveau[static_cast<size_t>(niveau)];
    std::array<int64_t, NbColonnes + 1> scores;
    scores.fill(ScoreInitial);
    int32_t nbJouables = 0;
    for (int32_t c = 1; c <= NbColonnes; ++c)
        if (position.Jouable(c)) ++nbJouables;
    TChoix resultat;
    if (nbJouables == 0) return resultat;

    // Ouverture, le centre toujours accepté, les autres colonnes selon la fantaisie.
    if (position.NbPions == 0) {
        int32_t colonne;
        do {
            colonne = ColonnesOuverture[static_cast<size_t>(Random(16))];
        } while (colonne != 4 && !(Random(11) < caractere.Fantaisie + 1));
        resultat.Colonne = colonne;
        resultat.Hesitation = 2 + Random(2);
        return resultat;
    }

    // Perception des gains et des menaces immédiats.
    std::array<bool, NbColonnes + 1> gainVu{}, gainManque{};
    for (int32_t c = 1; c <= NbColonnes; ++c) {
        if (!position.Jouable(c)) continue;
        const int32_t i = position.CaseLibre(c);
        const int32_t nbPions = position.NbPions + 1;
        const TAlignement propre = position.Alignement(i, couleur);
        if (propre != TAlignement::Aucun) {
            const double x = Random();
            if (x < ProbabiliteVoir(caractere, propre == TAlignement::Diagonal, nbPions)) {
                gainVu[static_cast<size_t>(c)] = true;
            } else {
                gainManque[static_cast<size_t>(c)] = true;
                choix.RendreAveugle(couleur, i);
            }
        }
        const TAlignement menace = position.Alignement(i, autre);
        if (menace != TAlignement::Aucun) {
            const double x = Random();
            if (x >= ProbabiliteVoir(caractere, menace == TAlignement::Diagonal, nbPions))
                choix.RendreAveugle(autre, i);
        }
    }

    // Score de chaque colonne jouable.
    const int32_t amplitude = (10 - niveau) * 5;
    char texte[NbCases];
    for (int32_t c = 1; c <= NbColonnes; ++c) {
        if (!position.Jouable(c)) continue;
        int64_t v;
        if (gainVu[static_cast<size_t>(c)]) {
            v = ScoreVictoire;
        } else {
            position.Poser(c, couleur);
            if (position.NbPions >= NbCases) {
                v = 0;
            } else {
                v = Sentinelle;
                for (int32_t r : OrdreColonnes) {
                    if (!position.Jouable(r)) continue;
                    const int32_t i = position.CaseLibre(r);
                    int32_t s;
                    if (profondeur == 2 && !choix.AveugleActif()) {
                        // Feuille directe : la réponse se lit sans être posée.
                        bool gagne;
                        const int32_t e = position.EvaluerApres(i, couleur, caractere.Style, gagne);
                        s = gagne ? ScorePerdu : (position.NbPions + 1 >= NbCases ? 0 : e);
                    } else if (position.Alignement(i, autre) != TAlignement::Aucun &&
                               !choix.Aveugle(autre, i)) {
                        s = ScorePerdu;
                    } else {
                        position.Poser(r, autre);
                        s = choix.Chercher(couleur, profondeur - 2, -Sentinelle, static_cast<int32_t>(v), 2);
                        position.Retirer(r);
                    }
                    if (s < v) v = s;
                }
                if (v == Sentinelle) v = choix.Evaluer(couleur);
            }
            // Mémoire : la position vue du joueur, ses pions en '2'.
            if (memoire && std::llabs(v) < ScoreDecide) {
                for (size_t i = 0; i < NbCases; ++i) {
                    const int8_t k = position.Cases[i];
                    texte[i] = k == 0 ? '0' : (k == couleur ? '2' : '1');
                }
                const int64_t m = memoire(std::string_view(texte, NbCases));
                if (m >= 0) v += ArrondirQuotient((m - 500) * PoidsMemoire, 500);
            }
            position.Retirer(c);
        }
        // Bruit du niveau.
        if (std::llabs(v) < ScoreDecide && amplitude > 0) v += Random(2 * amplitude + 1) - amplitude;
        scores[static_cast<size_t>(c)] = v;
    }

    // Seuil de fantaisie, jamais parmi les coups perdus tant qu'un autre ne l'est pas.
    int64_t meilleur = std::numeric_limits<int64_t>::min(), second = std::numeric_limits<int64_t>::min();
    for (int32_t c = 1; c <= NbColonnes; ++c) {
        if (!position.Jouable(c)) continue;
        const int64_t s = scores[static_cast<size_t>(c)];
        if (s > meilleur) {
            second = meilleur;
            meilleur = s;
        } else if (s > second) {
            second = s;
        }
    }
    int64_t seuil = meilleur < ScoreDecide ? meilleur - 8 * int64_t{caractere.Fantaisie} : meilleur;
    if (meilleur > -ScoreDecide && seuil <= -ScoreDecide) seuil = -ScoreDecide + 1;
    std::array<int32_t, NbColonnes> candidats{};
    int32_t nbCandidats = 0;
    for (int32_t c : OrdreColonnes)
        if (position.Jouable(c) && scores[static_cast<size_t>(c)] >= seuil)
            candidats[static_cast<size_t>(nbCandidats++)] = c;
    for (int32_t c = 1; c <= NbColonnes; ++c)
        resultat.Scores[static_cast<size_t>(c - 1)] = static_cast<int32_t>(
            std::clamp<int64_t>(scores[static_cast<size_t>(c)], std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()));
    resultat.Colonne = candidats[static_cast<size_t>(Random(nbCandidats))];
    resultat.Score = resultat.Scores[static_cast<size_t>(resultat.Colonne - 1)];

    // Hésitation, courte quand le coup est évident.
    if (nbJouables == 1 || meilleur >= ScoreDecide) {
        resultat.Hesitation = 2 + Random(2);
    } else {
        const int64_t ecart = meilleur - second;
        if (ecart > 150)
            resultat.Hesitation = 3 + Random(2);
        else if (ecart >= 15)
            resultat.Hesitation = 3 + Random(4);
        else
            resultat.Hesitation = 5 + Random(5);
    }
    if (gainManque[static_cast<size_t>(resultat.Colonne)]) ++resultat.Hesitation;
    return resultat;
}

TCellules CellulesPlateau() { return CellulesDe(Match.Plateau); }

int32_t CoupJoueurVirtuel(int32_t& hesitation) {
    const TCellules cellules = CellulesPlateau();
    const int32_t niveau =
        NiveauActuel(Personnage.Caractere, Personnage.NbFormation, Personnage.NbFormationInitiale);
    const TChoix choix = ChoisirCoup(cellules, Match.Trait, niveau, Personnage.Caractere, ValeurMemoire);
    if (choix.Colonne >= 1 && choix.Colonne <= NbColonnes &&
        HauteurColonne(choix.Colonne, Match.Plateau) <= NbLignes) {
        hesitation = choix.Hesitation;
        return choix.Colonne;
    }
    // Filet : une colonne jouable tirée au hasard.
    std::array<int32_t, NbColonnes> jouables{};
    int32_t nb = 0;
    for (int32_t c = 1; c <= NbColonnes; ++c)
        if (HauteurColonne(c, Match.Plateau) <= NbLignes) jouables[static_cast<size_t>(nb++)] = c;
    hesitation = 3;
    return nb > 0 ? jouables[static_cast<size_t>(Random(nb))] : 1;
}

TCaractere CaractereEntrainement() {
    TCaractere c;
    c.Plafond = 2;
    c.NiveauDepart = 2;
    c.Concentration = 10;
    c.Style = 0;
    c.Fantaisie = 2;
    return c;
}

int32_t CoupEntrainement(const TCellules& cellules, int32_t couleur, int32_t ce, const TMemoire& memoire) {
    if (Random(40) < ce) {
        for (int32_t essai = 0; essai < 51; ++essai) {
            const int32_t c = Random(NbColonnes) + 1;
            if (cellules[IndexColonnes(c, NbLignes)] == Vide) return c;
        }
    }
    static const TCaractere entrainement = CaractereEntrainement();
    return ChoisirCoup(cellules, couleur, 2, entrainement, memoire).Colonne;
}
