#include "opponents/analyse.h"

int32_t CoupsJusquALaFin(int32_t valeur, int32_t nbPions) {
    // Celui qui a le trait a posé la moitié des pions, arrondie en dessous, l'autre le reste.
    const int32_t miens = nbPions / 2, siens = nbPions - miens;
    if (valeur > 0) return 22 - valeur - miens;
    // Il joue avant chacun des pions qui restent à l'adversaire, le gagnant compris.
    if (valeur < 0) return 22 + valeur - siens;
    return 21 - miens;
}

int32_t Issue(int32_t valeur) { return (valeur > 0) - (valeur < 0); }

std::optional<TAnalyseManche> AnalyserManche(std::string_view coups, TSolveur& solveur) {
    if (!TPositionExacte::DeCoups(coups)) return std::nullopt;
    std::vector<TPositionExacte> positions{*TPositionExacte::DeCoups("")};
    for (char c : coups) {
        positions.push_back(positions.back());
        positions.back().Jouer(c - '0');
    }

    // De la fin vers le début : les dernières positions se résolvent vite et laissent
    // dans la table de quoi abréger les premières.
    TAnalyseManche analyse;
    analyse.Coups.resize(coups.size());
    const auto finale = solveur.Valeur(positions.back());
    if (!finale) return std::nullopt;
    int32_t suivante = *finale;
    for (size_t i = coups.size(); i-- > 0;) {
        const auto conseil = solveur.Conseil(positions[i]);
        if (!conseil) return std::nullopt;
        analyse.Coups[i] = {coups[i] - '0', conseil->Valeur, -suivante, conseil->Colonne};
        suivante = conseil->Valeur;
    }
    for (size_t i = 0; i < analyse.Coups.size(); ++i) {
        const TCoupAnalyse& coup = analyse.Coups[i];
        int32_t& faute = analyse.PremiereFaute[i % 2];
        if (faute < 0 && Issue(coup.Apres) < Issue(coup.Avant)) faute = static_cast<int32_t>(i);
    }
    return analyse;
}

std::string TexteValeursColonnes(const TValeursColonnes& valeurs) {
    std::string texte;
    for (size_t c = 0; c < valeurs.size(); ++c) {
        if (c > 0) texte += ',';
        if (valeurs[c]) texte += std::to_string(*valeurs[c]);
    }
    return texte;
}

std::optional<std::string> ResoudreLigne(std::string_view ligne, TSolveur& solveur) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    const std::string texte(ligne);
    const auto position = TPositionExacte::DeCoups(ligne);
    if (!position) return texte + " invalide";
    const auto valeur = solveur.Valeur(*position);
    if (!valeur) return std::nullopt;
    const auto colonnes = solveur.ValeursColonnes(*position);
    if (!colonnes) return std::nullopt;
    return texte + " " + std::to_string(*valeur) + " " + TexteValeursColonnes(*colonnes);
}
