/*
 * Converts text between UTF-8, UTF-32 and Windows-1252, and parses and prints numbers. Every
 * function that reads UTF-8 goes through LirePoint, so each malformed byte becomes U+FFFD and
 * decoding resumes at the next byte. AjouterUtf8 is the matching encoder. The number parsers trim
 * ASCII whitespace, accept a leading '+', and require the whole text to be consumed.
 */
#include "shell/texte.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Points de code des octets 0x80..0x9F de Windows-1252 ; 0 pour les cinq non définis.
constexpr std::array<uint16_t, 32> Cp1252Haut = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Chooses 1 to 4 bytes by range. For example, 0xE9 is below 0x800 and gives 0xC3 then 0xA9.
void AjouterUtf8(std::string& sortie, uint32_t point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        sortie += static_cast<char>(0xF0 | (point >> 18));
        sortie += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Lit un point de code UTF-8 à partir de i ; rend 0xFFFD et avance d'un octet sur une séquence invalide.
uint32_t LirePoint(std::string_view s, size_t& i) {
    const auto o = static_cast<unsigned char>(s[i]);
    int longueur;
    uint32_t point;
    if (o < 0x80) {
        ++i;
        return o;
    } else if ((o & 0xE0) == 0xC0) {
        longueur = 2;
        point = o & 0x1F;
    } else if ((o & 0xF0) == 0xE0) {
        longueur = 3;
        point = o & 0x0F;
    } else if ((o & 0xF8) == 0xF0) {
        longueur = 4;
        point = o & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is refused without reading past it.
    if (i + longueur > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < longueur; ++k) {
        const auto suite = static_cast<unsigned char>(s[i + k]);
        if ((suite & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        point = (point << 6) | (suite & 0x3F);
    }
    // Refuses overlong forms, code points above 0x10FFFF, and surrogates. For example, bytes C0 80
    // decode to 0, which is below the two-byte minimum 0x80, so they yield U+FFFD.
    static constexpr uint32_t Minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < Minimum[longueur] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += longueur;
    return point;
}

} // namespace

std::u32string PointsUtf8(std::string_view texte) {
    std::u32string points;
    // Each code point uses at least one byte, so the byte count is an upper bound on the result
    // size.
    points.reserve(texte.size());
    for (size_t i = 0; i < texte.size();) points += static_cast<char32_t>(LirePoint(texte, i));
    return points;
}

std::string Utf8(std::u32string_view points) {
    std::string texte;
    texte.reserve(points.size());
    for (char32_t point : points) AjouterUtf8(texte, point);
    return texte;
}

std::string Cp1252VersUtf8(std::string_view octets) {
    std::string sortie;
    sortie.reserve(octets.size());
    for (char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        // Bytes below 0x80 and from 0xA0 upward equal their code point. A zero in the table
        // becomes U+FFFD.
        if (o >= 0x80 && o < 0xA0) AjouterUtf8(sortie, Cp1252Haut[o - 0x80] ? Cp1252Haut[o - 0x80] : 0xFFFD);
        else AjouterUtf8(sortie, o);
    }
    return sortie;
}

std::string Utf8VersCp1252(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (size_t i = 0; i < texte.size();) {
        const uint32_t point = LirePoint(texte, i);
        if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
            sortie += static_cast<char>(point);
            continue;
        }
        // A code point found at table index k becomes byte 0x80 + k. Anything else, including
        // U+FFFD from invalid input, becomes '?'.
        char remplacement = '?';
        for (size_t k = 0; k < Cp1252Haut.size(); ++k)
            if (Cp1252Haut[k] != 0 && Cp1252Haut[k] == point) remplacement = static_cast<char>(0x80 + k);
        sortie += remplacement;
    }
    return sortie;
}

bool EstUtf8Valide(std::string_view octets) {
    for (size_t i = 0; i < octets.size();) {
        const size_t debut = i;
        // U+FFFD counts as an error only when it did not come from its own three-byte encoding in
        // the input, so text that already holds the replacement character stays valid.
        if (LirePoint(octets, i) == 0xFFFD && !(i - debut == 3 && octets.substr(debut, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

std::string MinusculesLatines(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (size_t i = 0; i < texte.size();) {
        uint32_t point = LirePoint(texte, i);
        // Only ASCII capitals, 0xC0..0xDE except 0xD7, and the four listed letters are lowered;
        // for example, 0xC9 becomes 0xE9. Invalid bytes come out as U+FFFD.
        if (point >= 'A' && point <= 'Z') point += 32;
        else if (point >= 0xC0 && point <= 0xDE && point != 0xD7) point += 32;
        else if (point == 0x152 || point == 0x160 || point == 0x17D) point += 1; // Œ Š Ž
        else if (point == 0x178) point = 0xFF;                                  // Ÿ
        AjouterUtf8(sortie, point);
    }
    return sortie;
}

// Two texts with different invalid bytes compare equal, because both map to U+FFFD.
bool EgalSansCasse(std::string_view a, std::string_view b) { return MinusculesLatines(a) == MinusculesLatines(b); }

std::string_view Rogner(std::string_view texte) {
    auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!texte.empty() && blanc(texte.front())) texte.remove_prefix(1);
    while (!texte.empty() && blanc(texte.back())) texte.remove_suffix(1);
    return texte;
}

std::optional<int32_t> LireEntier(std::string_view texte) {
    texte = Rogner(texte);
    // std::from_chars refuses a leading '+', so it is removed here; text left empty gives nullopt.
    if (!texte.empty() && texte.front() == '+') texte.remove_prefix(1);
    if (texte.empty()) return std::nullopt;
    int32_t valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    // Trailing characters or overflow give nullopt, as with "12a" or "2147483648".
    if (erreur != std::errc() || fin != texte.data() + texte.size()) return std::nullopt;
    return valeur;
}

std::optional<double> LireReel(std::string_view texte) {
    texte = Rogner(texte);
    // Texts longer than 64 characters are refused before copying.
    if (texte.empty() || texte.size() > 64) return std::nullopt;
    std::string copie(texte);
    if (copie.front() == '+') copie.erase(0, 1);
    // La virgule décimale du français et le point s'acceptent tous deux ; un seul séparateur.
    size_t separateurs = 0;
    for (char& c : copie) {
        if (c == ',') c = '.';
        if (c == '.') ++separateurs;
    }
    // "1,5" reads as 1.5, but "1,5.2" has two separators and is refused. A lone "+" leaves the
    // copy empty.
    if (separateurs > 1 || copie.empty()) return std::nullopt;
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(copie.data(), copie.data() + copie.size(), valeur);
    // std::isfinite refuses the infinities and NaN that from_chars can parse.
    if (erreur != std::errc() || fin != copie.data() + copie.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

std::string EcrireReel(double valeur) {
    char tampon[64];
    // With no format given, std::to_chars writes the shortest text that reads back as the same
    // double, which identifiers need in order to match exactly.
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    if (erreur != std::errc()) return "0";
    return std::string(tampon, fin);
}
