#include "opponents/solveur.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "game/position.h"
#include "opponents/livre.h"

namespace {

constexpr std::array<int32_t, NbColonnes> OrdreCentre = {4, 3, 5, 2, 6, 1, 7};

constexpr uint64_t ColonneEntiere(int32_t colonne) { return uint64_t{0x3F} << ((colonne - 1) * PasColonne); }
constexpr uint64_t HautColonne(int32_t colonne) { return BitCase(colonne, NbLignes); }

// Cases où un pion peut entrer maintenant : la case libre du bas de chaque colonne.
constexpr uint64_t Jouables(uint64_t occupe) { return (occupe + LigneDuBas) & PlateauEntier; }

// Quatre pions alignés dans la planche : chaque pas double la portée de la recherche.
constexpr bool QuatreAlignes(uint64_t pions) {
    for (int pas : {1, PasColonne, PasColonne - 1, PasColonne + 1}) {
        const uint64_t deux = pions & (pions >> pas);
        if (deux & (deux >> 2 * pas)) return true;
    }
    return false;
}

constexpr bool PeutGagner(uint64_t pions, uint64_t occupe) {
    return (CasesGagnantes(pions, occupe) & Jouables(occupe)) != 0;
}

// Les coups qui ne laissent pas l'adversaire gagner au coup suivant : prendre sa case
// gagnante quand il en a une jouable (aucun coup quand il en a deux), et ne jamais jouer
// juste sous une de ses cases gagnantes.
constexpr uint64_t CoupsSansPerte(uint64_t pions, uint64_t occupe) {
    uint64_t jouables = Jouables(occupe);
    const uint64_t adverses = CasesGagnantes(pions ^ occupe, occupe);
    const uint64_t forces = jouables & adverses;
    if (forces) {
        if (forces & (forces - 1)) return 0;
        jouables = forces;
    }
    return jouables & ~(adverses >> 1);
}

// Le nombre de bits d'une planche qui en a peu (cases gagnantes, bases) : sans instruction
// dédiée du processeur, une boucle par bit va plus vite que le calcul général.
constexpr int32_t CompterPeu(uint64_t b) {
    int32_t n = 0;
    for (; b; b &= b - 1)
        ++n;
    return n;
}

constexpr int32_t PasDeBorne = 100;
constexpr uint64_t LignesImpaires = LigneDuBas * 0x15ull; // lignes 1, 3, 5
constexpr uint64_t LignesPaires = LigneDuBas * 0x2Aull;   // lignes 2, 4, 6

// Une borne tirée de la parité, sans chercher. Quand toutes les colonnes ont une hauteur
// paire et que le premier joueur a le trait, le second peut toujours poser son pion juste
// sur celui du premier : il aura toutes les cases libres des lignes paires, le premier
// celles des lignes impaires. Deux colonnes de hauteur impaire se gèrent par paire (le
// premier prend une des deux cases du bas, le second l'autre, puis chacune redevient
// paire) ; quand c'est au second de jouer, il rend les hauteurs paires en jouant dans une
// colonne impaire. Si le premier ne peut alors aligner quatre pions nulle part avec ce
// qu'il aura, il ne gagne pas ; si le second en aligne quatre quoi que choisisse le
// premier, il gagne. Rend une borne haute (premier au trait) ou basse (second au trait)
// de la valeur pour celui qui a le trait : 0 ou ±1, ou PasDeBorne.
int32_t BorneParite(uint64_t pions, uint64_t occupe, int32_t nbPions) {
    const uint64_t bases = Jouables(occupe) & LignesPaires; // une par colonne impaire
    const int32_t nbBases = CompterPeu(bases);
    const uint64_t libres = PlateauEntier & ~occupe;
    const uint64_t premier = nbPions % 2 == 0 ? pions : pions ^ occupe;
    const uint64_t second = premier ^ occupe;
    const uint64_t impairesLibres = libres & LignesImpaires, pairesLibres = libres & LignesPaires;
    // La paire de cases du bas b1, b2 (0 sans paire) : le premier en prendra une.
    auto evaluer = [&](uint64_t b1, uint64_t b2) {
        if (QuatreAlignes(premier | impairesLibres | b1) || QuatreAlignes(premier | impairesLibres | b2))
            return PasDeBorne;
        return QuatreAlignes(second | (pairesLibres & ~b1)) && QuatreAlignes(second | (pairesLibres & ~b2)) ? 1 : 0;
    };
    auto moindre = [](uint64_t b) { return b & (0 - b); };
    if (nbPions % 2 == 0) {
        int32_t r = PasDeBorne;
        if (nbBases == 0)
            r = evaluer(0, 0);
        else if (nbBases == 2)
            r = evaluer(moindre(bases), bases & (bases - 1));
        return r == PasDeBorne ? r : -r;
    }
    if (nbBases == 1) return evaluer(0, 0);
    if (nbBases != 3) return PasDeBorne;
    // Trois colonnes impaires : le second joue dans l'une, les deux autres font la paire.
    int32_t meilleure = PasDeBorne;
    for (uint64_t reste = bases; reste; reste &= reste - 1) {
        const uint64_t autres = bases ^ moindre(reste);
        const int32_t r = evaluer(moindre(autres), autres & (autres - 1));
        if (r != PasDeBorne && (meilleure == PasDeBorne || r > meilleure)) meilleure = r;
    }
    return meilleure;
}

// Valeur quand le joueur qui a le trait gagne de son prochain pion.
constexpr int32_t ValeurGainImmediat(int32_t nbPions) { return (NbPions + 1 - nbPions) / 2; }

uint64_t MiroirPlanche(uint64_t planche) {
    uint64_t miroir = 0;
    for (int32_t c = 0; c < NbColonnes; ++c)
        miroir |= ((planche >> (c * PasColonne)) & 0x7F) << ((NbColonnes - 1 - c) * PasColonne);
    return miroir;
}

// Un bloc d'octets à zéro que le système ne donne qu'à la première écriture (réserver
// 64 Mo ne coûte rien tant que la recherche reste courte). Sous Linux, en pages de 2 Mo :
// la table est lue au hasard, et avec des pages de 4 Ko chaque lecture manquait aussi la
// traduction d'adresse (recherche deux fois plus lente).
class TBlocZero {
public:
    TBlocZero() = default;
    explicit TBlocZero(size_t octets) : FBrut(std::calloc(octets + GrandePage, 1)) {
        if (!FBrut) return;
        const uintptr_t brut = reinterpret_cast<uintptr_t>(FBrut.get());
        FDebut = reinterpret_cast<void*>((brut + GrandePage - 1) / GrandePage * GrandePage);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Un refus laisse des pages ordinaires : plus lent, aussi juste.
        madvise(FDebut, octets / GrandePage * GrandePage, MADV_HUGEPAGE);
#endif
    }
    void* Debut() const { return FDebut; }

private:
    static constexpr size_t GrandePage = size_t{2} << 20;
    struct TLiberer {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<void, TLiberer> FBrut;
    void* FDebut = nullptr;
};

bool EstPremier(size_t n) {
    if (n < 2) return false;
    for (size_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

} // namespace

// ---- Position ----

std::optional<TPositionExacte> TPositionExacte::DeCoups(std::string_view coups) {
    TTableau plateau{};
    const TRejeu rejeu = RejouerListe(coups, Jaune, plateau, NbPions, true);
    if (!rejeu.Entier) return std::nullopt;
    TPositionExacte p;
    p.FPions = PlancheDe(plateau, rejeu.Trait);
    p.FOccupe = p.FPions | PlancheDe(plateau, AutreCouleur(rejeu.Trait));
    p.FNbPions = static_cast<int32_t>(coups.size());
    return p;
}

std::optional<TPositionExacte> TPositionExacte::DeTableau(const TTableau& plateau, int32_t trait) {
    if (trait != Jaune && trait != Rouge) return std::nullopt;
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r) {
            const int32_t v = plateau[c][r];
            if (v != Vide && v != Jaune && v != Rouge) return std::nullopt;
            if (v != Vide && r > 1 && plateau[c][r - 1] == Vide) return std::nullopt;
        }
    TPositionExacte p;
    p.FPions = PlancheDe(plateau, trait);
    const uint64_t autres = PlancheDe(plateau, AutreCouleur(trait));
    p.FOccupe = p.FPions | autres;
    const int32_t miens = std::popcount(p.FPions), siens = std::popcount(autres);
    if (siens != miens && siens != miens + 1) return std::nullopt;
    if (QuatreAlignes(p.FPions)) return std::nullopt;
    p.FNbPions = miens + siens;
    return p;
}

bool TPositionExacte::Jouable(int32_t colonne) const {
    assert(colonne >= 1 && colonne <= NbColonnes);
    return (FOccupe & HautColonne(colonne)) == 0 && !Finie();
}

bool TPositionExacte::Gagnant(int32_t colonne) const {
    return Jouable(colonne) && (CasesGagnantes(FPions, FOccupe) & Jouables(FOccupe) & ColonneEntiere(colonne)) != 0;
}

void TPositionExacte::Jouer(int32_t colonne) {
    assert(Jouable(colonne));
    const uint64_t coup = Jouables(FOccupe) & ColonneEntiere(colonne);
    FPions ^= FOccupe;
    FOccupe |= coup;
    ++FNbPions;
}

bool TPositionExacte::Finie() const { return FNbPions >= NbPions || QuatreAlignes(FPions ^ FOccupe); }

int32_t TPositionExacte::ValeurFinale() const {
    assert(Finie());
    if (!QuatreAlignes(FPions ^ FOccupe)) return 0;
    // Le gagnant vient de poser son dernier pion : il en a la moitié, arrondie au-dessus.
    return -(22 - (FNbPions + 1) / 2);
}

TPositionExacte TPositionExacte::Miroir() const {
    TPositionExacte m = *this;
    m.FPions = MiroirPlanche(FPions);
    m.FOccupe = MiroirPlanche(FOccupe);
    return m;
}

// ---- Tables de transposition ----

// Une case par place : la moitié basse de la clé (32 bits) et une borne (1 octet), dans
// deux tableaux (cinq octets par case plutôt que huit avec l'alignement).
// Le nombre de places est premier et dépasse 2^17 : la place (clé modulo ce nombre) et
// les 32 bits bas désignent alors une seule clé de 49 bits (restes chinois), aucune
// confusion possible. Octet de borne : 0 vide, v + 22 (1..43) borne haute,
// v + 86 (65..107) borne basse.
struct TSolveur::TTable {
    size_t Places = 0;
    TBlocZero BlocCles;
    TBlocZero BlocBornes;
    uint32_t* Cles = nullptr;
    uint8_t* Bornes = nullptr;

    explicit TTable(size_t memoire) {
        for (;; memoire /= 2) {
            Places = memoire / (sizeof(uint32_t) + sizeof(uint8_t));
            while (!EstPremier(Places)) --Places;
            BlocCles = TBlocZero(Places * sizeof(uint32_t));
            BlocBornes = TBlocZero(Places * sizeof(uint8_t));
            Cles = static_cast<uint32_t*>(BlocCles.Debut());
            Bornes = static_cast<uint8_t*>(BlocBornes.Debut());
            if (Cles && Bornes) return;
            if (memoire / 2 < MegaOctet) throw std::bad_alloc();
        }
    }
    size_t Memoire() const { return Places * (sizeof(uint32_t) + sizeof(uint8_t)); }
    uint8_t Lire(uint64_t cle) const {
        const size_t i = cle % Places;
        return Cles[i] == static_cast<uint32_t>(cle) ? Bornes[i] : 0;
    }
    // Demande la case au processeur avant d'en avoir besoin : le calcul des coups se fait
    // pendant qu'elle arrive de la mémoire.
    void Anticiper([[maybe_unused]] uint64_t cle) const {
#if defined(__GNUC__)
        const size_t i = cle % Places;
        __builtin_prefetch(Cles + i);
        __builtin_prefetch(Bornes + i);
#endif
    }
    void Ecrire(uint64_t cle, uint8_t borne) {
        const size_t i = cle % Places;
        Cles[i] = static_cast<uint32_t>(cle);
        Bornes[i] = borne;
    }
};

constexpr int32_t DecalageBorneHaute = 22;
constexpr int32_t DecalageBorneBasse = 86;

// ---- Solveur ----

TSolveur::TSolveur(size_t memoire, std::shared_ptr<TSourceLivre> livre)
    : FMemoire(std::max(memoire, MemoireSolveurMinimale)), FLivre(std::move(livre)) {}

TSolveur::~TSolveur() = default;

// Deux tables : près du bout de la partie, les positions sont innombrables et vite
// refaites ; une petite table qui tient dans le cache du processeur les sert deux fois
// plus vite qu'une grande. La grande garde celles des premiers coups, qui coûtent cher.
struct TSolveur::TTables {
    TTable Grande;
    TTable Petite;
    static size_t TaillePetite(size_t memoire) { return std::min(4 * MegaOctet, memoire / 2); }
    explicit TTables(size_t memoire) : Grande(memoire - TaillePetite(memoire)), Petite(TaillePetite(memoire)) {}
    // Au-delà de 20 pions, la petite table.
    TTable& Pour(int32_t nbPions) { return nbPions < 20 ? Grande : Petite; }
};

void TSolveur::PreparerTables() {
    if (!FTables) FTables = std::make_unique<TTables>(FMemoire);
}

size_t TSolveur::MemoireTable() const { return FTables ? FTables->Grande.Memoire() + FTables->Petite.Memoire() : 0; }

void TSolveur::ViderTable() { FTables.reset(); }

std::optional<int32_t> TSolveur::ValeurLivre(const TPositionExacte& position) {
    if (!FLivre) return std::nullopt;
    const TLivre* livre = FLivre->Livre();
    return livre ? livre->Valeur(position) : std::nullopt;
}

// Négamax alpha-bêta sur une position où le joueur qui a le trait ne peut pas gagner au
// prochain coup (le parent ne lui laisse que des coups sans perte). Rend une borne : au
// plus alpha, la vraie valeur est au plus là ; au moins beta, elle est au moins là.
int32_t TSolveur::Chercher(uint64_t pions, uint64_t occupe, int32_t nbPions, int32_t alpha, int32_t beta) {
    // Arreter est un appel : une fois tous les 4096 nœuds, un quart de milliseconde.
    if ((++FNoeuds & 0xFFF) == 0 && Arreter && Arreter()) FArrete = true;
    if (FArrete) return 0;
    TTable& table = FTables->Pour(nbPions);
    const uint64_t cle = pions + occupe;
    table.Anticiper(cle);

    // Étape 1 : sans coup sans perte, l'adversaire gagne à son prochain pion.
    const uint64_t coups = CoupsSansPerte(pions, occupe);
    if (!coups) return -(NbPions - nbPions) / 2;
    // Deux cases libres, aucune ne gagne : nulle.
    if (nbPions >= NbPions - 2) return 0;

    // Étape 2 : bornes sûres. On ne perd pas avant deux coups, on ne gagne pas au prochain.
    const int32_t bas = -(NbPions - 2 - nbPions) / 2;
    if (alpha < bas) {
        alpha = bas;
        if (alpha >= beta) return alpha;
    }
    const int32_t haut = (NbPions - 1 - nbPions) / 2;
    if (beta > haut) {
        beta = haut;
        if (alpha >= beta) return beta;
    }

    if (const int32_t regle = BorneParite(pions, occupe, nbPions); regle != PasDeBorne) {
        if (nbPions % 2 == 0) {
            if (beta > regle) {
                beta = regle;
                if (alpha >= beta) return beta;
            }
        } else if (alpha < regle) {
            alpha = regle;
            if (alpha >= beta) return alpha;
        }
    }
    // Étape 3 : ce que la table sait déjà de cette position.
    if (const int32_t borne = table.Lire(cle)) {
        if (borne >= DecalageBorneBasse - ValeurMaximale) {
            const int32_t v = borne - DecalageBorneBasse;
            if (alpha < v) {
                alpha = v;
                if (alpha >= beta) return alpha;
            }
        } else {
            const int32_t v = borne - DecalageBorneHaute;
            if (beta > v) {
                beta = v;
                if (alpha >= beta) return beta;
            }
        }
    }

    // Étape 4 : les coups qui ouvrent le plus de cases gagnantes d'abord, du centre vers
    // les bords à égalité (tri par insertion stable de sept coups au plus).
    struct TCoup {
        uint64_t Bit;
        int32_t Menaces;
    };
    std::array<TCoup, NbColonnes> liste{};
    int32_t nb = 0;
    for (int32_t colonne : OrdreCentre) {
        const uint64_t bit = coups & ColonneEntiere(colonne);
        if (!bit) continue;
        const int32_t menaces = CompterPeu(CasesGagnantes(pions | bit, occupe | bit));
        int32_t j = nb++;
        for (; j > 0 && liste[j - 1].Menaces < menaces; --j)
            liste[j] = liste[j - 1];
        liste[j] = {bit, menaces};
    }

    // Étape 5 : chaque coup, du point de vue de l'adversaire qui reçoit le trait.
    for (int32_t k = 0; k < nb; ++k) {
        const uint64_t bit = liste[k].Bit;
        const int32_t v = -Chercher(pions ^ occupe, occupe | bit, nbPions + 1, -beta, -alpha);
        if (FArrete) return 0;
        if (v >= beta) {
            table.Ecrire(cle, static_cast<uint8_t>(v + DecalageBorneBasse));
            return v;
        }
        alpha = std::max(alpha, v);
    }
    table.Ecrire(cle, static_cast<uint8_t>(alpha + DecalageBorneHaute));
    return alpha;
}

std::optional<int32_t> TSolveur::Resoudre(const TPositionExacte& position) {
    if (position.Finie()) return position.ValeurFinale();
    const uint64_t pions = position.Pions(), occupe = position.Occupe();
    const int32_t n = position.NombrePions();
    if (PeutGagner(pions, occupe)) return ValeurGainImmediat(n);
    if (const auto v = ValeurLivre(position)) return v;

    PreparerTables();
    // Fenêtres nulles : chaque recherche dit de quel côté d'un seuil est la valeur et
    // resserre l'intervalle [bas, haut]. Le premier seuil est la nulle, puis on vérifie
    // chaque fois si la valeur atteint la borne qu'on vient d'apprendre : la plupart des
    // positions disputées valent près de 0, et un seuil loin de la valeur se réfute vite,
    // mais chaque seuil près d'elle coûte une recherche entière.
    int32_t bas = -(NbPions - n) / 2;
    int32_t haut = (NbPions + 1 - n) / 2;
    int32_t seuil = std::clamp(0, bas, haut - 1);
    while (bas < haut) {
        const int32_t r = Chercher(pions, occupe, n, seuil, seuil + 1);
        if (FArrete) return std::nullopt;
        if (r <= seuil) {
            haut = r;
            seuil = haut - 1;
        } else {
            bas = r;
            seuil = bas;
        }
        if (bas < haut) seuil = std::clamp(seuil, bas, haut - 1);
    }
    return bas;
}

std::optional<int32_t> TSolveur::Valeur(const TPositionExacte& position) {
    FArrete = false;
    return Resoudre(position);
}

std::optional<TValeursColonnes> TSolveur::ValeursColonnes(const TPositionExacte& position) {
    FArrete = false;
    TValeursColonnes valeurs;
    for (int32_t c = 1; c <= NbColonnes; ++c) {
        if (!position.Jouable(c)) continue;
        if (position.Gagnant(c)) {
            valeurs[c - 1] = ValeurGainImmediat(position.NombrePions());
            continue;
        }
        TPositionExacte suite = position;
        suite.Jouer(c);
        const auto v = Resoudre(suite);
        if (!v) return std::nullopt;
        valeurs[c - 1] = -*v;
    }
    return valeurs;
}

std::optional<bool> TSolveur::ColonneAtteint(const TPositionExacte& position, int32_t colonne, int32_t v) {
    FArrete = false;
    return Atteint(position, colonne, v);
}

std::optional<bool> TSolveur::Atteint(const TPositionExacte& position, int32_t colonne, int32_t v) {
    assert(position.Jouable(colonne));
    const int32_t n = position.NombrePions();
    if (position.Gagnant(colonne)) return ValeurGainImmediat(n) >= v;
    TPositionExacte suite = position;
    suite.Jouer(colonne);
    // La colonne donne au moins v quand la suite vaut au plus −v pour l'adversaire.
    if (suite.Finie()) return -suite.ValeurFinale() >= v;
    if (PeutGagner(suite.Pions(), suite.Occupe())) return -ValeurGainImmediat(n + 1) >= v;
    if (const auto w = ValeurLivre(suite)) return -*w >= v;
    PreparerTables();
    const int32_t r = Chercher(suite.Pions(), suite.Occupe(), n + 1, -v, -v + 1);
    if (FArrete) return std::nullopt;
    return r <= -v;
}

std::optional<TConseil> TSolveur::Conseil(const TPositionExacte& position) {
    FArrete = false;
    if (position.Finie()) return TConseil{0, position.ValeurFinale()};
    const auto v = Resoudre(position);
    if (!v) return std::nullopt;
    if (FLivre)
        if (const TLivre* livre = FLivre->Livre())
            if (const auto colonne = livre->Colonne(position)) return TConseil{*colonne, *v};
    for (int32_t colonne : OrdreCentre) {
        if (!position.Jouable(colonne)) continue;
        const auto atteint = Atteint(position, colonne, *v);
        if (!atteint) return std::nullopt;
        if (*atteint) return TConseil{colonne, *v};
    }
    assert(false && "une colonne donne toujours la valeur de la position");
    return std::nullopt;
}
