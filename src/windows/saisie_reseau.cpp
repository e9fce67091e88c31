/*
 * Filters what is typed on the network pages while it is typed, with no window. The game code
 * keeps only ASCII letters, turned to capitals and cut at four. The IPv4 address is rebuilt group
 * by group, so each group has at most three digits and a value under 256, and there are at most
 * three dots. CodePartieComplet uses the same filter to check that a code is already in its final
 * form. The tooltip helpers read entries of the form "address=description".
 */
#include "windows/saisie_reseau.h"

#include <algorithm>

std::string FiltrerCodePartie(const std::string& texte) {
    std::string code;
    for (char c : texte) {
        // Once four letters are kept, the rest of the text is ignored, letters included.
        if (code.size() >= LongueurCodePartie) break;
        // Only ASCII letters count, so accented letters, digits and signs are dropped.
        if (c >= 'a' && c <= 'z')
            code += static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            code += c;
    }
    return code;
}

bool CodePartieComplet(const std::string& code) {
    // "abcd" has four characters but filters to "ABCD", so it is not complete; only a code already
    // in capitals passes.
    return code.size() == LongueurCodePartie && FiltrerCodePartie(code) == code;
}

std::string FiltrerAdresseIP(const std::string& texte) {
    // Premier passage : chiffres et points seulement.
    std::string brut;
    for (char c : texte)
        if ((c >= '0' && c <= '9') || c == '.') brut += c;
    // Second passage : les groupes, de gauche à droite.
    std::string sortie;
    int chiffres = 0; // chiffres du groupe en cours
    int valeur = 0;
    int points = 0;
    for (char c : brut) {
        const bool chiffre = c != '.';
        // A dot can never start a group, so a leading dot or a dot after a dot disappears.
        if (chiffres == 0) {
            if (!chiffre) continue; // un point en tête de groupe
            sortie += c;
            valeur = c - '0';
            chiffres = 1;
        } else if (chiffres < 3 && chiffre) {
            const int v = valeur * 10 + (c - '0');
            // A digit that would push the group to 256 or more is dropped, and the later digits
            // are still tried. For example, "300.1" gives 3, then 30, drops the last 0, and ends
            // as "30.1".
            if (v >= 256) continue;
            sortie += c;
            valeur = v;
            ++chiffres;
        } else if (chiffre) {
            continue; // un groupe a trois chiffres au plus
        } else {
            // Any fourth dot is dropped, so there are at most four groups.
            if (points >= 3) continue;
            sortie += c;
            ++points;
            chiffres = 0;
            valeur = 0;
        }
    }
    return sortie;
}

bool AdresseIPCommencee(const std::string& texte) {
    if (texte.empty()) return false;
    return std::count(texte.begin(), texte.end() - 1, '.') == 3;
}

std::string DescriptionEntree(const std::string& entree) {
    const size_t egal = entree.find('=');
    // An entry without '=' gives an empty description.
    return egal == std::string::npos ? std::string() : entree.substr(egal + 1);
}

std::string BulleAdresseIP(const std::vector<std::string>& entrees, size_t index) {
    if (index >= entrees.size()) return {};
    std::string bulle = "Carte réseau : " + DescriptionEntree(entrees[index]);
    // The hint "(i/n)" is added only when there are two cards or more. The position is shown
    // counting from 1.
    if (entrees.size() >= 2)
        bulle += "\r\nCliquez sur l'adresse pour choisir une autre carte (" + std::to_string(index + 1) + "/" +
                 std::to_string(entrees.size()) + ").";
    return bulle;
}
