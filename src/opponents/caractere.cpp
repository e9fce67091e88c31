/*
 * Builds, bounds and describes a virtual player's character. It starts from a preset row or a
 * default, clamps each field to its range, derives the current level from game counts, and renders
 * the fields as French text. The text functions read the fields directly. Each one falls through
 * to its last band for any value that the earlier tests do not match.
 */
#include <algorithm>
#include <cmath>

#include "opponents/personnage.h"

namespace {

struct TModele {
    int32_t Plafond, NiveauDepart, Concentration, Style, Fantaisie;
};

// One row per model index, with fields in TModele order; CaractereModele copies a row field by
// field into a fresh TCaractere.
constexpr TModele Modeles[NbModeles] = {
    {3, 1, 4, 1, 6},   // Débutant
    {6, 3, 2, 0, 4},   // Distrait
    {7, 4, 7, 4, 3},   // Attaquant
    {7, 4, 8, -4, 1},  // Prudent
    {10, 7, 10, 0, 1}, // Expert
};

int32_t Borner(int32_t valeur, int32_t bas, int32_t haut) {
    return std::clamp(valeur, bas, haut);
}

} // namespace

// Plafond is clamped first because it is the upper bound for NiveauDepart: Plafond 12 with
// NiveauDepart 11 becomes 10 and 10. NbPartiesHumains only loses negative values and has no upper
// bound.
void Normaliser(TCaractere& caractere) {
    caractere.Plafond = Borner(caractere.Plafond, 1, 10);
    caractere.NiveauDepart = Borner(caractere.NiveauDepart, 1, caractere.Plafond);
    caractere.Concentration = Borner(caractere.Concentration, 0, 10);
    caractere.Style = Borner(caractere.Style, -5, 5);
    caractere.Fantaisie = Borner(caractere.Fantaisie, 0, 10);
    caractere.NbPartiesHumains = std::max(caractere.NbPartiesHumains, 0);
}

TCaractere CaractereModele(int32_t modele) {
    // Any index outside 0..NbModeles−1, negative or too large, takes the last row instead of
    // reading past the table.
    const TModele& m = Modeles[(modele >= 0 && modele < NbModeles) ? modele : NbModeles - 1];
    TCaractere c;
    c.Plafond = m.Plafond;
    c.NiveauDepart = m.NiveauDepart;
    c.Concentration = m.Concentration;
    c.Style = m.Style;
    c.Fantaisie = m.Fantaisie;
    return c;
}

TCaractere CaractereParDefaut(int32_t nbFormation) {
    TCaractere c;
    c.Plafond = 8;
    // The starting level is 3 plus one per 2000 formation games, capped at 6: 3056 games give 4,
    // and 6000 or more give 6.
    c.NiveauDepart = std::min(nbFormation / 2000 + 3, 6);
    c.Concentration = 8;
    c.Style = 0;
    c.Fantaisie = 3;
    return c;
}

int32_t NiveauActuel(const TCaractere& caractere, int32_t nbFormation, int32_t nbFormationInitiale) {
    // Parties d'entraînement depuis la création, jamais négatives.
    const int64_t humains = caractere.NbPartiesHumains;
    // Human games are taken out of the formation count, so they are weighed only once, at full
    // value, in x below.
    const int64_t entrainement = std::max<int64_t>(0, int64_t{nbFormation} - nbFormationInitiale - humains);
    // Chaque niveau demande deux fois plus d'expérience que le précédent.
    const double x = (static_cast<double>(humains) + static_cast<double>(entrainement) / 100.0) / 3.0 + 1.0;
    // Partie entière, vers zéro ; x n'est nul ou négatif qu'avec des parties humaines
    // négatives, jamais dans un caractère normalisé : le niveau tombe alors au plus bas.
    const double gain = x > 0.0 ? std::trunc(std::log2(x)) : -100.0;
    const int64_t niveau = int64_t{caractere.NiveauDepart} + static_cast<int64_t>(std::max(gain, -100.0));
    // Jamais sous 1 ni au-dessus du plafond du joueur.
    return static_cast<int32_t>(std::clamp<int64_t>(niveau, 1, std::max(caractere.Plafond, 1)));
}

std::string LibelleStyle(int32_t style) {
    // A value that none of the earlier tests match, including anything below −5 or above 5, gets
    // "très attaquant".
    if (style == -5 || style == -4) return "très prudent";
    if (style >= -3 && style <= -1) return "plutôt prudent";
    if (style == 0) return "équilibré";
    if (style >= 1 && style <= 3) return "plutôt attaquant";
    return "très attaquant";
}

std::string DescriptionCaractere(const TCaractere& c) {
    const bool f = c.Feminin;
    std::string niveau;
    // Each band ends in a bare else, so Plafond 9, 10 or 0 reads "Redoutable". Likewise, Style
    // above 2 or below −5 reads as attacking, and Concentration above 8 or negative reads as
    // always attentive.
    if (c.Plafond >= 1 && c.Plafond <= 3)
        niveau = f ? "Joueuse modeste" : "Joueur modeste";
    else if (c.Plafond >= 4 && c.Plafond <= 6)
        niveau = f ? "Joueuse moyenne" : "Joueur moyen";
    else if (c.Plafond >= 7 && c.Plafond <= 8)
        niveau = f ? "Bonne joueuse" : "Bon joueur";
    else
        niveau = "Redoutable";

    std::string style;
    if (c.Style >= -5 && c.Style <= -3)
        style = std::string(f ? ", prudente" : ", prudent") + ", qui pense d'abord à se défendre";
    else if (c.Style == -2 || c.Style == -1)
        style = f ? ", plutôt prudente" : ", plutôt prudent";
    else if (c.Style == 0)
        style = ", au jeu équilibré";
    else if (c.Style == 1 || c.Style == 2)
        style = f ? ", plutôt offensive" : ", plutôt offensif";
    else
        style = std::string(f ? ", attaquante" : ", attaquant") + ", qui aime prendre des risques";

    std::string attention;
    if (c.Concentration >= 0 && c.Concentration <= 3)
        attention = std::string(f ? "Très distraite : elle" : "Très distrait : il") +
                    " oublie souvent de vous bloquer, surtout en diagonale.";
    else if (c.Concentration >= 4 && c.Concentration <= 6)
        attention = "Un peu tête en l'air : les diagonales lui échappent parfois.";
    else if (c.Concentration == 7 || c.Concentration == 8)
        attention = std::string(f ? "Concentrée" : "Concentré") +
                    ", mais une diagonale peut lui échapper en fin de partie.";
    else
        attention = std::string(f ? "Toujours attentive" : "Toujours attentif") + " : rien ne lui échappe.";

    // Fantaisie 7 and above, or negative, gives the unpredictable sentence.
    std::string fantaisie;
    if (c.Fantaisie >= 0 && c.Fantaisie <= 2)
        fantaisie = std::string(f ? "Elle joue toujours le coup qu'elle juge"
                                  : "Il joue toujours le coup qu'il juge") +
                    " le meilleur.";
    else if (c.Fantaisie >= 3 && c.Fantaisie <= 6)
        fantaisie = std::string(f ? "Elle" : "Il") + " aime varier son jeu.";
    else
        fantaisie =
            "Imprévisible, " + std::string(f ? "elle" : "il") + " essaie volontiers des coups originaux.";

    // The level and style form one sentence, closed by ". ". The attention and fantaisie sentences
    // each bring their own final period.
    return niveau + style + ". " + attention + " " + fantaisie;
}
