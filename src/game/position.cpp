/*
 * Converts a TTableau to and from its other forms: column-order cells, row-order digit strings and
 * per-colour bit boards. It also counts pieces, finds a playable column and replays a digit move
 * list onto a board. Every loop covers only columns 1..7 and rows 1..6, so the border cells of a
 * TTableau are never copied out and stay 0 when a board is rebuilt.
 */
#include "game/position.h"

TCellules CellulesDe(const TTableau& plateau) {
    TCellules cellules{};
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r)
            cellules[IndexColonnes(c, r)] = plateau[c][r];
    return cellules;
}

TTableau TableauDe(const TCellules& cellules) {
    TTableau plateau{};
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r)
            plateau[c][r] = cellules[IndexColonnes(c, r)];
    return plateau;
}

uint64_t PlancheDe(const TTableau& plateau, int32_t couleur) {
    uint64_t planche = 0;
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r)
            if (plateau[c][r] == couleur) planche |= BitCase(c, r);
    return planche;
}

int32_t CompterPions(const TTableau& plateau) {
    int32_t n = 0;
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r)
            n += plateau[c][r] != Vide;
    return n;
}

int32_t PremiereColonneLibre(const TTableau& plateau) {
    for (int32_t c = 1; c <= NbColonnes; ++c)
        if (HauteurColonne(c, plateau) <= NbLignes) return c;
    return 1;
}

std::string TextePlateau(const TTableau& plateau) {
    std::string texte(NbPions, '0');
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r)
            texte[IndexColonnes(c, r)] = static_cast<char>('0' + plateau[c][r]);
    return texte;
}

std::string PositionDe(const TTableau& plateau) {
    std::string texte(NbPions, '0');
    for (int32_t c = 1; c <= NbColonnes; ++c)
        for (int32_t r = 1; r <= NbLignes; ++r)
            texte[IndexRangees(c, r)] = static_cast<char>('0' + plateau[c][r]);
    return texte;
}

std::optional<TTableau> LirePlateau(std::string_view texte) {
    if (texte.size() != static_cast<size_t>(NbPions)) return std::nullopt;
    TTableau t{};
    for (int32_t c = 1; c <= NbColonnes; ++c) {
        for (int32_t r = 1; r <= NbLignes; ++r) {
            const char ch = texte[IndexColonnes(c, r)];
            if (ch < '0' || ch > '2') return std::nullopt;
            // Rows are read bottom-up, so t[c][r − 1] is already filled in when row r is checked.
            // A piece above an empty cell rejects the whole text. For example, '0' at index 0
            // followed by '1' at index 1 fails here.
            if (ch != '0' && r > 1 && t[c][r - 1] == Vide) return std::nullopt;
            t[c][r] = ch - '0';
        }
    }
    return t;
}

TRejeu RejouerListe(std::string_view coups, int32_t premier, TTableau& plateau, size_t maximum,
                    bool arretAuGain) {
    TRejeu rejeu;
    int32_t couleur = premier;
    size_t lus = 0;
    for (char caractere : coups) {
        // The maximum is checked before placing, so at most maximum pieces are set down. Any
        // character outside '1'..'7' ends the replay.
        if (caractere < '1' || caractere > '7' || rejeu.Poses.size() >= maximum) break;
        const int32_t colonne = caractere - '0';
        const int32_t ligne = HauteurColonne(colonne, plateau);
        // A full column reports height 7, which is past NbLignes, and ends the replay.
        if (ligne > NbLignes) break;
        plateau[colonne][ligne] = couleur;
        rejeu.Poses.push_back({colonne, ligne, couleur});
        ++lus;
        couleur = AutreCouleur(couleur);
        if (arretAuGain && CoupGagnant(colonne, plateau)) {
            rejeu.Gagne = true;
            break;
        }
    }
    // lus counts only the pieces actually placed, so any early stop leaves Entier false, including
    // a win before the last character. Trait is the colour after the last placed piece: "44"
    // starting from Jaune gives Jaune.
    rejeu.Entier = lus == coups.size();
    rejeu.Trait = couleur;
    return rejeu;
}
