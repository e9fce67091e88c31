#include "network/noms.h"

#include <array>
#include <vector>

#include "shell/texte.h"


namespace {

// Paires de casse des alphabets latin (Latin-1 et Latin étendu A), grec et cyrillique.
// Dans les plages alternées, la majuscule est paire (ou impaire) et sa minuscule la suit.
bool PaireAlternee(char32_t p, char32_t& majuscule) {
    struct TPlage {
        char32_t Debut, Fin;
    };
    static constexpr std::array<TPlage, 3> MajusculePaire = {
        {{0x100, 0x12F}, {0x132, 0x137}, {0x14A, 0x177}}};
    static constexpr std::array<TPlage, 2> MajusculeImpaire = {{{0x139, 0x148}, {0x179, 0x17E}}};
    for (const TPlage& plage : MajusculePaire)
        if (p >= plage.Debut && p <= plage.Fin) {
            majuscule = p & ~char32_t{1};
            return true;
        }
    for (const TPlage& plage : MajusculeImpaire)
        if (p >= plage.Debut && p <= plage.Fin) {
            majuscule = (p % 2 == 1) ? p : p - 1;
            return true;
        }
    return false;
}

char32_t Majuscule(char32_t p) {
    if (p >= 'a' && p <= 'z') return p - 32;
    if (p >= 0xE0 && p <= 0xFE && p != 0xF7) return p - 32;
    if (p == 0xFF) return 0x178;
    if (char32_t m; PaireAlternee(p, m)) return m;
    if (p >= 0x3B1 && p <= 0x3C9 && p != 0x3C2) return p - 32;
    if (p == 0x3C2) return 0x3A3; // sigma final
    if (p >= 0x430 && p <= 0x44F) return p - 32;
    if (p >= 0x450 && p <= 0x45F) return p - 80;
    return p;
}

char32_t Minuscule(char32_t p) {
    if (p >= 'A' && p <= 'Z') return p + 32;
    if (p >= 0xC0 && p <= 0xDE && p != 0xD7) return p + 32;
    if (p == 0x178) return 0xFF;
    if (char32_t m; PaireAlternee(p, m)) return m + 1;
    if (p >= 0x391 && p <= 0x3A9 && p != 0x3A2) return p + 32;
    if (p >= 0x410 && p <= 0x42F) return p + 32;
    if (p >= 0x400 && p <= 0x40F) return p + 80;
    return p;
}

bool Filtre(char32_t p) {
    if (p < 32 || (p >= '0' && p <= '9')) return true;
    switch (p) {
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '@':
    case '.':
        return true;
    default:
        return false;
    }
}

std::u32string CapitaliserPoints(const std::u32string& t) {
    // Le mot suivant commence après le premier séparateur de chaque sorte qui précède
    // le dernier caractère ; un séparateur final ne compte pas. Chaque indice de
    // « prochaine occurrence » se calcule une fois, de droite à gauche.
    static constexpr char32_t Separateurs[4] = {U' ', U'&', U'-', U'('};
    const size_t n = t.size();
    std::array<std::vector<size_t>, 4> suivant;
    for (size_t s = 0; s < 4; ++s) {
        suivant[s].assign(n + 1, n);
        for (size_t i = n; i-- > 0;)
            suivant[s][i] = t[i] == Separateurs[s] ? i : suivant[s][i + 1];
    }
    std::u32string resultat;
    resultat.reserve(n);
    for (size_t debut = 0; debut < n;) {
        size_t fin = n - 1; // dernier caractère du mot, séparateur compris
        for (size_t s = 0; s < 4; ++s)
            if (suivant[s][debut] + 1 < n && suivant[s][debut] < fin) fin = suivant[s][debut];
        resultat += Majuscule(t[debut]);
        for (size_t i = debut + 1; i <= fin; ++i)
            resultat += Minuscule(t[i]);
        debut = fin + 1;
    }
    return resultat;
}

} // namespace

std::string Capitaliser(std::string_view texte) {
    return Utf8(CapitaliserPoints(PointsUtf8(texte)));
}

std::string NettoyerNom(std::string_view texte) {
    return NettoyerNom(texte, MesureNomMenu);
}

std::string NettoyerNom(std::string_view texte, const TMesureTexte& largeur) {
    // Les quinze premiers caractères.
    std::u32string points = PointsUtf8(texte);
    if (points.size() > LongueurNomJoueur) points.resize(LongueurNomJoueur);
    // Seul un espace tout au début du texte est écarté par le filtre.
    std::u32string nom;
    for (size_t i = 0; i < points.size(); ++i)
        if (!Filtre(points[i]) && !(i == 0 && points[i] == U' ')) nom += points[i];
    // Assez étroit pour l'étiquette du menu.
    if (largeur)
        while (!nom.empty() && largeur(Utf8(nom)) > LargeurNomJoueur)
            nom.pop_back();
    // Capitalisé, sans espaces autour.
    nom = CapitaliserPoints(nom);
    const size_t debut = nom.find_first_not_of(U' ');
    if (debut == std::u32string::npos) return {};
    return Utf8(nom.substr(debut, nom.find_last_not_of(U' ') - debut + 1));
}
