/*
 * Turns one command line into one reply line. RepondreMoteur splits the line into words and
 * dispatches on the first one. Each handler checks the word count, then reads every argument with
 * its range, and returns an "erreur …" text at the first bad one; otherwise it calls the game or
 * opponent code and prints the numbers it gets, separated by spaces. Handlers keep no state of
 * their own: graine reseeds the shared random source, and apprendre empties the position memory
 * before and after learning.
 */
#include "opponents/moteur.h"

#include <charconv>
#include <optional>
#include <vector>

#include "game/partie.h"
#include "game/position.h"
#include "opponents/alphabeta.h"
#include "opponents/apprentissage.h"
#include "opponents/choix.h"
#include "opponents/personnage.h"
#include "shell/hasard.h"

namespace {

// Splits on spaces, tabs and carriage returns, and runs of separators yield no empty word, so "
// a\t b\r" gives "a" and "b". The views point into ligne, so they must not outlive it.
std::vector<std::string_view> Mots(std::string_view ligne) {
    std::vector<std::string_view> mots;
    size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t' || ligne[i] == '\r'))
            ++i;
        const size_t debut = i;
        while (i < ligne.size() && ligne[i] != ' ' && ligne[i] != '\t' && ligne[i] != '\r')
            ++i;
        if (i > debut) mots.push_back(ligne.substr(debut, i - debut));
    }
    return mots;
}

// A word is accepted only when from_chars reads all of it and the value lies in [minimum,
// maximum]. An empty word, trailing letters ("12x"), a '+' sign or an overflow all give nothing;
// for example Nombre<int32_t>("11", 0, 10) gives nothing.
template <typename T> std::optional<T> Nombre(std::string_view mot, T minimum, T maximum) {
    T valeur{};
    const char* fin = mot.data() + mot.size();
    const auto [p, ec] = std::from_chars(mot.data(), fin, valeur);
    if (ec != std::errc() || p != fin || valeur < minimum || valeur > maximum) return std::nullopt;
    return valeur;
}

// Any int32 is accepted; a number too large for it fails as an overflow in from_chars.
std::optional<int32_t> Entier(std::string_view mot) {
    return Nombre<int32_t>(mot, INT32_MIN, INT32_MAX);
}

// Une position : au plus 42 chiffres 0..2 (forme rangée ou complète).
bool PositionValide(std::string_view texte) {
    // Only the length and the digits are checked, so an empty text passes as the empty board.
    if (texte.size() > LongueurPosition) return false;
    for (char ch : texte)
        if (ch < '0' || ch > '2') return false;
    return true;
}

std::string Erreur(std::string_view detail) {
    return "erreur " + std::string(detail);
}

std::string Graine(const std::vector<std::string_view>& m) {
    if (m.size() != 2) return Erreur("usage : graine N");
    const auto n = Nombre<uint64_t>(m[1], 0, UINT64_MAX);
    if (!n) return Erreur("graine invalide");
    SemerHasard(*n);
    return "ok";
}

std::string AlphaBeta(const std::vector<std::string_view>& m) {
    if (m.size() != 4) return Erreur("usage : alphabeta PROFONDEUR TRAIT PLATEAU");
    const auto profondeur = Nombre<int32_t>(m[1], 0, 255);
    const auto trait = Nombre<int32_t>(m[2], Jaune, Rouge);
    const auto plateau = LirePlateau(m[3]);
    if (!profondeur) return Erreur("profondeur invalide (0..255)");
    if (!trait) return Erreur("trait invalide (1 ou 2)");
    if (!plateau) return Erreur("plateau invalide");
    // The move number passed to the search is the stone count plus one, so a board with 10 stones
    // searches move 11. A full board is refused first.
    const int32_t pions = CompterPions(*plateau);
    if (pions >= NbPions) return Erreur("plateau plein");
    return std::to_string(CoupAlphaBeta(*plateau, *trait, pions + 1, static_cast<uint8_t>(*profondeur)));
}

std::string Mesure(const std::vector<std::string_view>& m) {
    if (m.size() != 4) return Erreur("usage : mesure COLONNE FENETRE PLATEAU");
    const auto colonne = Nombre<int32_t>(m[1], 1, NbColonnes);
    const auto fenetre = Nombre<int32_t>(m[2], 0, 1);
    const auto plateau = LirePlateau(m[3]);
    if (!colonne) return Erreur("colonne invalide (1..7)");
    if (!fenetre) return Erreur("fenêtre invalide (0 ou 1)");
    if (!plateau) return Erreur("plateau invalide");
    // The 0/1 window word becomes a bool. The reply is "valeur direction couleur".
    const TMesure mesure = MesureColonne(*colonne, *fenetre == 1, *plateau);
    return std::to_string(mesure.Valeur) + " " + std::to_string(mesure.Direction) + " " +
           std::to_string(mesure.Couleur);
}

std::string Virtuel(const std::vector<std::string_view>& m) {
    if (m.size() != 7) return Erreur("usage : virtuel NIVEAU CONCENTRATION STYLE FANTAISIE COULEUR PLATEAU");
    const auto niveau = Nombre<int32_t>(m[1], 1, 10);
    const auto concentration = Nombre<int32_t>(m[2], 0, 10);
    const auto style = Nombre<int32_t>(m[3], -5, 5);
    const auto fantaisie = Nombre<int32_t>(m[4], 0, 10);
    const auto couleur = Nombre<int32_t>(m[5], Jaune, Rouge);
    const auto plateau = LirePlateau(m[6]);
    if (!niveau) return Erreur("niveau invalide (1..10)");
    if (!concentration) return Erreur("concentration invalide (0..10)");
    if (!style) return Erreur("style invalide (-5..5)");
    if (!fantaisie) return Erreur("fantaisie invalide (0..10)");
    if (!couleur) return Erreur("couleur invalide (1 ou 2)");
    if (!plateau) return Erreur("plateau invalide");
    // Plafond is set to 10, the top of the accepted niveau range; the other TCaractere fields keep
    // their defaults, and the choice is made with a fresh, empty TMemoire.
    TCaractere caractere;
    caractere.Plafond = 10;
    caractere.NiveauDepart = *niveau;
    caractere.Concentration = *concentration;
    caractere.Style = *style;
    caractere.Fantaisie = *fantaisie;
    const TChoix choix = ChoisirCoup(CellulesDe(*plateau), *couleur, *niveau, caractere, TMemoire{});
    std::string reponse;
    // Every score is followed by a space, then "/ colonne hesitation", as in "3 0 -2 … / 4 1".
    for (int32_t score : choix.Scores)
        reponse += std::to_string(score) + " ";
    return reponse + "/ " + std::to_string(choix.Colonne) + " " + std::to_string(choix.Hesitation);
}

std::string Cle(const std::vector<std::string_view>& m) {
    if (m.size() > 2) return Erreur("usage : cle POSITION");
    // A bare "cle" stands for the empty position, whose key has no bytes, so the reply is an empty
    // line.
    const std::string_view position = m.size() == 2 ? m[1] : std::string_view{};
    if (!PositionValide(position)) return Erreur("position invalide");
    std::string reponse;
    // Key bytes are printed as unsigned decimals, 0..255.
    for (unsigned char octet : CleEtat(position)) {
        if (!reponse.empty()) reponse += ' ';
        reponse += std::to_string(octet);
    }
    return reponse;
}

std::string ApprendrePositions(const std::vector<std::string_view>& m) {
    if (m.size() < 4) return Erreur("usage : apprendre CA GAGNANT POSITION...");
    const auto ca = Entier(m[1]);
    const auto gagnant = Nombre<int32_t>(m[2], 0, Rouge);
    if (!ca) return Erreur("CA invalide");
    if (!gagnant) return Erreur("gagnant invalide (0, 1 ou 2)");
    std::vector<std::string> positions;
    for (size_t i = 3; i < m.size(); ++i) {
        if (!PositionValide(m[i])) return Erreur("position invalide");
        positions.emplace_back(m[i]);
    }
    // The memory is emptied before the call so that only these positions are learned, and again
    // after it so that nothing is left for the next command.
    ViderMemoire();
    std::vector<int32_t> ecrites;
    Apprendre(positions, *gagnant, *ca, &ecrites);
    ViderMemoire();
    std::string reponse;
    for (int32_t v : ecrites) {
        if (!reponse.empty()) reponse += ' ';
        reponse += std::to_string(v);
    }
    return reponse;
}

std::string Niveau(const std::vector<std::string_view>& m) {
    if (m.size() != 6)
        return Erreur("usage : niveau PLAFOND NIVEAUDEPART NBPARTIESHUMAINS NBFORMATION NBFORMATIONINITIALE");
    // The five integers are read in word order, and the first invalid one stops the command. Only
    // three go into the character; the last two are passed straight to NiveauActuel.
    std::optional<int32_t> v[5];
    for (size_t i = 0; i < 5; ++i) {
        v[i] = Entier(m[i + 1]);
        if (!v[i]) return Erreur("nombre invalide");
    }
    TCaractere caractere;
    caractere.Plafond = *v[0];
    caractere.NiveauDepart = *v[1];
    caractere.NbPartiesHumains = *v[2];
    return std::to_string(NiveauActuel(caractere, *v[3], *v[4]));
}

} // namespace

std::string RepondreMoteur(std::string_view ligne) {
    const std::vector<std::string_view> mots = Mots(ligne);
    // Commands are matched exactly and are case-sensitive; anything else is echoed back in the
    // error.
    if (mots.empty()) return Erreur("commande vide");
    const std::string_view commande = mots[0];
    if (commande == "graine") return Graine(mots);
    if (commande == "alphabeta") return AlphaBeta(mots);
    if (commande == "mesure") return Mesure(mots);
    if (commande == "virtuel") return Virtuel(mots);
    if (commande == "cle") return Cle(mots);
    if (commande == "apprendre") return ApprendrePositions(mots);
    if (commande == "niveau") return Niveau(mots);
    return Erreur("commande inconnue : " + std::string(commande));
}
