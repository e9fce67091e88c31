#include "opponents/livre.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include <zlib.h>

#include "game/position.h"
#include "shell/fichiers.h"

// Le fichier, entiers en petit-boutiste :
//
//   0  "ALVL"                    signature
//   4  u8  version (1)
//   5  u8  largeur (7), u8 hauteur (6)
//   7  u8  profondeur P : positions de 0 à P pions
//   8  u8  bits du reste R, puis trois octets à 0
//  12  u32 nombre d'entrées N
//  16  u32 nombre de seaux S = (3^(P+6) − 1) >> R, plus un
//  20  u32 CRC-32 de tout ce qui suit l'en-tête
//  24  (S + 1) × u32 : indice de la première entrée de chaque seau, le dernier vaut N
//   …  N × 3 octets : les entrées, par clé croissante
//
// Entrée (24 bits, petit-boutiste) :
//   bits  0..R−1  la clé moins son seau (clé = seau << R | reste)
//   bits R..R+5   valeur + 21
//   bits R+6..R+8 meilleure colonne 1..7 de la position de la clé
//   bit  R+9      la colonne symétrique (8 − colonne) donne aussi la valeur
//
// Clé : les pions écrits en base 3, colonne 1 d'abord, chaque colonne de bas en haut
// (1 pion de celui qui a commencé, 2 de l'autre), un 0 entre deux colonnes ; la plus petite
// de la position et de son miroir, qui ont la même valeur. Une position de n pions s'écrit
// en n + 6 chiffres dont exactement six zéros : deux positions ne partagent jamais une clé.
// Les positions où le joueur qui a le trait gagne au coup suivant n'y sont pas : le
// solveur les voit tout seul.

namespace {

constexpr char Signature[4] = {'A', 'L', 'V', 'L'};
constexpr uint8_t VersionLivre = 1;
constexpr size_t TailleEnTete = 24;
constexpr size_t TailleEntree = 3;
constexpr int32_t BitsReste = 14;

uint32_t Lire32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void Poser32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t Puissance3(int32_t n) {
    uint64_t p = 1;
    for (int32_t i = 0; i < n; ++i)
        p *= 3;
    return p;
}

size_t NbSeaux(int32_t profondeur, int32_t bitsReste) {
    return static_cast<size_t>((Puissance3(profondeur + NbColonnes - 1) - 1) >> bitsReste) + 1;
}

uint32_t Crc(const uint8_t* debut, size_t n) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 prend des longueurs de type uInt : par tranches.
    while (n > 0) {
        const uInt morceau = static_cast<uInt>(std::min<size_t>(n, 1u << 30));
        crc = crc32(crc, debut, morceau);
        debut += morceau;
        n -= morceau;
    }
    return static_cast<uint32_t>(crc);
}

// Clé en base 3, colonnes prises dans l'ordre donné.
uint64_t Cle3(uint64_t premier, uint64_t occupe, bool miroir) {
    uint64_t cle = 0;
    for (int32_t i = 0; i < NbColonnes; ++i) {
        const int32_t c = miroir ? NbColonnes - i : i + 1;
        for (int32_t r = 1; r <= NbLignes && (occupe & BitCase(c, r)); ++r)
            cle = cle * 3 + ((premier & BitCase(c, r)) ? 1 : 2);
        if (i < NbColonnes - 1) cle *= 3;
    }
    return cle;
}

struct TCleOrientee {
    uint64_t Cle;
    bool Miroir; // la clé est celle du miroir de la position
};

TCleOrientee CleCanonique(const TPositionExacte& p) {
    const uint64_t droite = Cle3(p.PionsPremier(), p.Occupe(), false);
    const uint64_t miroir = Cle3(p.PionsPremier(), p.Occupe(), true);
    return miroir < droite ? TCleOrientee{miroir, true} : TCleOrientee{droite, false};
}

bool GainImmediat(const TPositionExacte& p) {
    for (int32_t c = 1; c <= NbColonnes; ++c)
        if (p.Gagnant(c)) return true;
    return false;
}

constexpr int32_t ValeurGainImmediat(int32_t nbPions) { return (NbPions + 1 - nbPions) / 2; }

} // namespace

// ---- Lecture ----

std::optional<TLivre> TLivre::Lire(std::vector<uint8_t> octets, TEtatLivre* etat) {
    auto refuser = [&](TEtatLivre e) -> std::optional<TLivre> {
        if (etat) *etat = e;
        return std::nullopt;
    };
    const uint8_t* o = octets.data();
    // Étape 1 : l'en-tête, champ par champ.
    if (octets.size() < TailleEnTete) return refuser(TEtatLivre::TropCourt);
    if (!std::equal(std::begin(Signature), std::end(Signature), o)) return refuser(TEtatLivre::Signature);
    if (o[4] != VersionLivre) return refuser(TEtatLivre::Version);
    const int32_t profondeur = o[7], bitsReste = o[8];
    if (o[5] != NbColonnes || o[6] != NbLignes || profondeur > MaxProfondeurLivre || bitsReste < 1 ||
        bitsReste > 14 || o[9] || o[10] || o[11])
        return refuser(TEtatLivre::Dimensions);
    // Étape 2 : la taille annoncée, calculée sur 64 bits (des champs abîmés ne débordent pas).
    const uint64_t nbEntrees = Lire32(o + 12), nbSeaux = Lire32(o + 16);
    if (nbSeaux != NbSeaux(profondeur, bitsReste)) return refuser(TEtatLivre::Dimensions);
    const uint64_t attendu = TailleEnTete + 4 * (nbSeaux + 1) + TailleEntree * nbEntrees;
    if (octets.size() < attendu) return refuser(TEtatLivre::TropCourt);
    if (octets.size() > attendu) return refuser(TEtatLivre::Taille);
    // Étape 3 : les octets eux-mêmes.
    if (Crc(o + TailleEnTete, octets.size() - TailleEnTete) != Lire32(o + 20)) return refuser(TEtatLivre::Somme);

    TLivre livre;
    livre.FProfondeur = profondeur;
    livre.FBitsReste = bitsReste;
    livre.FNbEntrees = static_cast<size_t>(nbEntrees);
    livre.FNbSeaux = static_cast<size_t>(nbSeaux);
    livre.FDebutSeaux = TailleEnTete;
    livre.FDebutEntrees = TailleEnTete + 4 * (livre.FNbSeaux + 1);
    // Étape 4 : des seaux qui se suivent, des restes croissants, des valeurs et colonnes
    // possibles ; un livre fabriqué à la main ne fait pas répondre n'importe quoi.
    uint32_t precedent = 0;
    for (size_t s = 0; s <= livre.FNbSeaux; ++s) {
        const uint32_t debut = Lire32(o + livre.FDebutSeaux + 4 * s);
        if (debut < precedent || debut > nbEntrees || (s == 0 && debut != 0)) return refuser(TEtatLivre::Entrees);
        precedent = debut;
    }
    if (precedent != nbEntrees) return refuser(TEtatLivre::Entrees);
    for (size_t s = 0; s < livre.FNbSeaux; ++s) {
        const uint32_t debut = Lire32(o + livre.FDebutSeaux + 4 * s), fin = Lire32(o + livre.FDebutSeaux + 4 * s + 4);
        int64_t restePrecedent = -1;
        for (uint32_t i = debut; i < fin; ++i) {
            const uint8_t* e = o + livre.FDebutEntrees + TailleEntree * i;
            const uint32_t brut = e[0] | e[1] << 8 | e[2] << 16;
            const int64_t reste = brut & ((1u << bitsReste) - 1);
            const uint32_t valeur = (brut >> bitsReste) & 0x3F, colonne = (brut >> (bitsReste + 6)) & 7;
            const bool symetrique = (brut >> (bitsReste + 9)) & 1;
            if (reste <= restePrecedent || valeur > 2 * ValeurMaximale || colonne < 1 ||
                (symetrique && colonne >= 4) || (brut >> (bitsReste + 10)))
                return refuser(TEtatLivre::Entrees);
            restePrecedent = reste;
        }
    }
    livre.FOctets = std::move(octets);
    if (etat) *etat = TEtatLivre::Correct;
    return livre;
}

std::optional<TEntreeLivre> TLivre::Chercher(const TPositionExacte& position, bool& miroir) const {
    if (position.NombrePions() > FProfondeur || position.Finie()) return std::nullopt;
    const TCleOrientee cle = CleCanonique(position);
    miroir = cle.Miroir;
    const size_t seau = static_cast<size_t>(cle.Cle >> FBitsReste);
    if (seau >= FNbSeaux) return std::nullopt;
    const uint32_t reste = static_cast<uint32_t>(cle.Cle & ((1u << FBitsReste) - 1));
    const uint8_t* o = FOctets.data();
    auto brut = [&](uint32_t i) {
        const uint8_t* e = o + FDebutEntrees + TailleEntree * i;
        return static_cast<uint32_t>(e[0] | e[1] << 8 | e[2] << 16);
    };
    // Recherche dichotomique dans le seau.
    uint32_t bas = Lire32(o + FDebutSeaux + 4 * seau), haut = Lire32(o + FDebutSeaux + 4 * seau + 4);
    while (bas < haut) {
        const uint32_t milieu = bas + (haut - bas) / 2;
        const uint32_t b = brut(milieu);
        const uint32_t r = b & ((1u << FBitsReste) - 1);
        if (r == reste)
            return TEntreeLivre{static_cast<int32_t>((b >> FBitsReste) & 0x3F) - ValeurMaximale,
                           static_cast<int32_t>((b >> (FBitsReste + 6)) & 7), ((b >> (FBitsReste + 9)) & 1) != 0};
        if (r < reste)
            bas = milieu + 1;
        else
            haut = milieu;
    }
    return std::nullopt;
}

std::optional<int32_t> TLivre::Valeur(const TPositionExacte& position) const {
    bool miroir = false;
    const auto e = Chercher(position, miroir);
    if (!e) return std::nullopt;
    return e->Valeur;
}

std::optional<int32_t> TLivre::Colonne(const TPositionExacte& position) const {
    bool miroir = false;
    const auto e = Chercher(position, miroir);
    if (!e) return std::nullopt;
    // Vue dans le miroir, la colonne c devient 8 − c ; quand les deux donnaient la valeur,
    // celle de gauche reste la première dans l'ordre du centre vers les bords.
    const int32_t colonne = !miroir ? e->Colonne : e->Symetrique ? e->Colonne : NbColonnes + 1 - e->Colonne;
    if (!position.Jouable(colonne)) return std::nullopt;
    return colonne;
}

// ---- Source ----

TSourceLivre::TSourceLivre(std::function<std::optional<std::vector<uint8_t>>()> lire) : FLire(std::move(lire)) {}

std::shared_ptr<TSourceLivre> TSourceLivre::DepuisFichier(std::string chemin) {
    return std::make_shared<TSourceLivre>([chemin = std::move(chemin)]() -> std::optional<std::vector<uint8_t>> {
        const auto texte = LireFichierEntier(chemin, TailleMaximaleLivre);
        if (!texte) return std::nullopt;
        return std::vector<uint8_t>(texte->begin(), texte->end());
    });
}

std::shared_ptr<TSourceLivre> TSourceLivre::DepuisOctets(std::vector<uint8_t> octets) {
    return std::make_shared<TSourceLivre>(
        [octets = std::move(octets)]() -> std::optional<std::vector<uint8_t>> { return octets; });
}

void TSourceLivre::Charger() {
    std::call_once(FFait, [this] {
        auto octets = FLire ? FLire() : std::nullopt;
        if (!octets) {
            FEtat = TEtatLivre::Absent;
            return;
        }
        FLivre = TLivre::Lire(std::move(*octets), &FEtat);
    });
}

const TLivre* TSourceLivre::Livre() {
    Charger();
    return FLivre ? &*FLivre : nullptr;
}

TEtatLivre TSourceLivre::Etat() {
    Charger();
    return FEtat;
}

// ---- Génération ----

std::optional<std::vector<uint8_t>> GenererLivre(int32_t profondeur, TSolveur& solveur,
                                                 const TProgressionLivre& progression, const TJournalLivre& journal,
                                                 TPartLivre part) {
    profondeur = std::clamp(profondeur, 0, MaxProfondeurLivre);
    if (part.Nombre == 0 || part.Numero < 1 || part.Numero > part.Nombre) part = {};
    auto suivre = [&](const char* etape, size_t fait, size_t total) {
        return !progression || progression(etape, fait, total);
    };

    // Étape 1 : toutes les positions de 0 à profondeur pions, chacune une fois (miroirs
    // confondus), tournée vers sa clé. Les coups gagnants ne mènent à aucune position.
    std::vector<std::vector<TPositionExacte>> couches(static_cast<size_t>(profondeur) + 1);
    couches[0].push_back(*TPositionExacte::DeCoups(""));
    for (int32_t n = 0; n < profondeur; ++n) {
        std::unordered_set<uint64_t> vues;
        auto& suivante = couches[static_cast<size_t>(n) + 1];
        for (const TPositionExacte& p : couches[static_cast<size_t>(n)]) {
            for (int32_t c = 1; c <= NbColonnes; ++c) {
                if (!p.Jouable(c) || p.Gagnant(c)) continue;
                TPositionExacte q = p;
                q.Jouer(c);
                const TCleOrientee cle = CleCanonique(q);
                if (vues.insert(cle.Cle).second) suivante.push_back(cle.Miroir ? q.Miroir() : q);
            }
        }
        if (!suivre("positions", static_cast<size_t>(n) + 1, static_cast<size_t>(profondeur))) return std::nullopt;
    }

    std::vector<std::pair<uint64_t, TEntreeLivre>> entrees;
    std::unordered_map<uint64_t, int32_t> valeursSuivantes, valeurs;

    // La valeur d'un coup c depuis p, pour qui le joue, d'après la couche suivante.
    auto valeurCoup = [&](const TPositionExacte& p, int32_t c) {
        TPositionExacte q = p;
        q.Jouer(c);
        if (GainImmediat(q)) return -ValeurGainImmediat(q.NombrePions());
        return -valeursSuivantes.at(CleCanonique(q).Cle);
    };

    // Étape 2 : la dernière couche, par le solveur ; étape 3 : les autres, en remontant.
    for (int32_t n = profondeur; n >= 0; --n) {
        const auto& couche = couches[static_cast<size_t>(n)];
        valeurs.clear();
        size_t debut = 0, fin = couche.size();
        if (n == profondeur && part.Nombre > 1) {
            debut = couche.size() * (part.Numero - 1) / part.Nombre;
            fin = couche.size() * part.Numero / part.Nombre;
        }
        for (size_t i = debut; i < fin; ++i) {
            const TPositionExacte& p = couche[i];
            if (GainImmediat(p)) continue;
            const uint64_t cle = CleCanonique(p).Cle;
            TEntreeLivre calcul{};
            if (n == profondeur) {
                if (const auto deja = journal.Retrouver ? journal.Retrouver(cle) : std::nullopt) {
                    calcul = *deja;
                } else {
                    const auto conseil = solveur.Conseil(p);
                    if (!conseil) return std::nullopt;
                    calcul = {conseil->Valeur, conseil->Colonne, false};
                    const int32_t symetrique = NbColonnes + 1 - calcul.Colonne;
                    if (calcul.Colonne < 4 && p.Jouable(symetrique)) {
                        const auto atteint = solveur.ColonneAtteint(p, symetrique, calcul.Valeur);
                        if (!atteint) return std::nullopt;
                        calcul.Symetrique = *atteint;
                    }
                    if (journal.Noter) journal.Noter(cle, calcul);
                }
                if (i % 256 == 0 && !suivre("recherche", i, couche.size())) return std::nullopt;
            } else {
                std::array<std::optional<int32_t>, NbColonnes + 1> parColonne;
                int32_t meilleure = -ValeurMaximale - 1;
                for (int32_t c = 1; c <= NbColonnes; ++c) {
                    if (!p.Jouable(c)) continue;
                    parColonne[c] = valeurCoup(p, c);
                    meilleure = std::max(meilleure, *parColonne[c]);
                }
                calcul.Valeur = meilleure;
                for (int32_t c : {4, 3, 5, 2, 6, 1, 7})
                    if (parColonne[c] == meilleure) {
                        calcul.Colonne = c;
                        break;
                    }
                calcul.Symetrique = calcul.Colonne < 4 && parColonne[NbColonnes + 1 - calcul.Colonne] == meilleure;
            }
            valeurs[cle] = calcul.Valeur;
            entrees.push_back({cle, calcul});
        }
        if (part.Nombre > 1) return std::nullopt;
        valeursSuivantes.swap(valeurs);
        if (!suivre("remontée", static_cast<size_t>(profondeur - n) + 1, static_cast<size_t>(profondeur) + 1))
            return std::nullopt;
    }

    // Étape 4 : les entrées par clé croissante, rangées dans leurs seaux.
    std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t nbSeaux = NbSeaux(profondeur, BitsReste);
    std::vector<uint32_t> debuts(nbSeaux + 1, 0);
    for (const auto& [cle, calcul] : entrees)
        ++debuts[static_cast<size_t>(cle >> BitsReste) + 1];
    for (size_t s = 1; s <= nbSeaux; ++s)
        debuts[s] += debuts[s - 1];
    std::vector<uint8_t> corps(4 * debuts.size());
    for (size_t s = 0; s < debuts.size(); ++s)
        Poser32(&corps[4 * s], debuts[s]);
    for (const auto& [cle, calcul] : entrees) {
        const uint32_t brut = static_cast<uint32_t>(cle & ((1u << BitsReste) - 1)) |
                              static_cast<uint32_t>(calcul.Valeur + ValeurMaximale) << BitsReste |
                              static_cast<uint32_t>(calcul.Colonne) << (BitsReste + 6) |
                              static_cast<uint32_t>(calcul.Symetrique) << (BitsReste + 9);
        for (int i = 0; i < 3; ++i)
            corps.push_back(static_cast<uint8_t>(brut >> (8 * i)));
    }

    std::vector<uint8_t> livre(TailleEnTete, 0);
    std::copy(std::begin(Signature), std::end(Signature), livre.begin());
    livre[4] = VersionLivre;
    livre[5] = NbColonnes;
    livre[6] = NbLignes;
    livre[7] = static_cast<uint8_t>(profondeur);
    livre[8] = static_cast<uint8_t>(BitsReste);
    Poser32(&livre[12], static_cast<uint32_t>(entrees.size()));
    Poser32(&livre[16], static_cast<uint32_t>(nbSeaux));
    Poser32(&livre[20], Crc(corps.data(), corps.size()));
    livre.insert(livre.end(), corps.begin(), corps.end());
    return livre;
}
