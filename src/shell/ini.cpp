/*
 * Keeps an INI file as a vector of lines. Charger classifies each line once as a section header, a
 * key with its value, or raw text kept verbatim, so Octets can write comments and blank lines back
 * unchanged. Lookups go through Section and Cle, which scan linearly, ignore case and only ever
 * see the first section of a name. Writes change a value in place, insert a new key after its
 * section's last non-blank line (found by FinSection), or append a new section at the end. Text is
 * UTF-8 in memory and goes back to Windows-1252 on writing unless characters would be lost.
 */
#include "shell/ini.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "shell/fichiers.h"
#include "shell/texte.h"

namespace fs = std::filesystem;

namespace {

} // namespace

TFichierIni::TFichierIni(std::string chemin) : FChemin(std::move(chemin)) {
    // A missing, unreadable, linked, non-regular or oversized file gives nullopt, which loads as
    // an empty text and therefore no lines.
    Charger(LireFichierEntier(FChemin, TailleMaximale).value_or(std::string()));
}

void TFichierIni::Charger(std::string_view octets) {
    FLignes.clear();
    // Un fichier retouché dans un éditeur moderne peut être en UTF-8 : on l'accepte aussi.
    std::string texte;
    // The UTF-8 mark that Octets may write is dropped. Otherwise valid UTF-8 is kept as is, and
    // anything else is read as Windows-1252.
    if (octets.substr(0, 3) == "\xEF\xBB\xBF") texte = std::string(octets.substr(3));
    else if (EstUtf8Valide(octets)) texte = std::string(octets);
    else texte = Cp1252VersUtf8(octets);
    // Un octet nul n'a rien à faire dans un fichier texte : tout ce qui suit est ignoré.
    if (auto nul = texte.find('\0'); nul != std::string::npos) texte.resize(nul);

    // Même règle pour un fichier de trop de lignes (des millions de lignes vides) : ce ne
    // peut pas être un des nôtres, et chaque ligne coûterait plus que ses octets.
    size_t nbLignes = 0;
    for (char c : texte)
        nbLignes += c == '\n' || c == '\r';
    // Every CR and every LF counts, so a CR LF file reaches the limit at 32768 lines. Over the
    // limit, FLignes stays empty because it was cleared above.
    if (nbLignes > LignesMaximales) return;

    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find_first_of("\r\n", debut);
        if (fin == std::string::npos) fin = texte.size();
        const std::string brute = texte.substr(debut, fin - debut);
        debut = fin;
        // CR, LF and CR LF each end one line, while LF CR gives an extra empty line. A final line
        // break adds no empty last line, and Octets puts it back.
        if (debut < texte.size() && texte[debut] == '\r') ++debut;
        if (debut < texte.size() && texte[debut] == '\n') ++debut;

        // Une ligne ne garde que ce qui la réécrit : son texte brut seulement quand elle n'est
        // ni une section ni une clé.
        TLigne ligne;
        const std::string_view propre = Rogner(brute);
        // A header needs '[' first and a ']' somewhere; anything after the first ']' is dropped.
        // For example, "[Jeu] ; x" becomes section Jeu and is written back as "[Jeu]".
        if (propre.size() >= 2 && propre.front() == '[' && propre.find(']') != std::string_view::npos) {
            ligne.Type = TLigne::TType::Section;
            ligne.Section = std::string(Rogner(propre.substr(1, propre.find(']') - 1)));
        } else if (!propre.empty() && propre.front() != ';' && propre.front() != '#' &&
                   propre.find('=') != std::string_view::npos && !Rogner(propre.substr(0, propre.find('='))).empty()) {
            // The first '=' splits the line, so "a = b = c" gives key "a" with value "b = c". A
            // blank name such as " =x" leaves the line as raw text.
            const size_t egal = propre.find('=');
            ligne.Type = TLigne::TType::Cle;
            ligne.Cle = std::string(Rogner(propre.substr(0, egal)));
            ligne.Valeur = std::string(Rogner(propre.substr(egal + 1)));
        } else {
            // Raw lines keep their original spacing because Octets writes Texte untouched.
            ligne.Texte = brute;
        }
        FLignes.push_back(std::move(ligne));
    }
}

long TFichierIni::Section(const std::string& section) const {
    for (size_t i = 0; i < FLignes.size(); ++i)
        if (FLignes[i].Type == TLigne::TType::Section && EgalSansCasse(FLignes[i].Section, section))
            return static_cast<long>(i);
    return -1;
}

long TFichierIni::Cle(const std::string& section, const std::string& cle) const {
    const long debut = Section(section);
    if (debut < 0) return -1;
    // Seule la première section de ce nom compte, comme pour la lecture.
    for (size_t i = static_cast<size_t>(debut) + 1; i < FLignes.size(); ++i) {
        if (FLignes[i].Type == TLigne::TType::Section) break;
        if (FLignes[i].Type == TLigne::TType::Cle && EgalSansCasse(FLignes[i].Cle, cle)) return static_cast<long>(i);
    }
    return -1;
}

size_t TFichierIni::FinSection(size_t debut) const {
    size_t fin = debut + 1;
    size_t derniere = debut + 1;
    // Trailing blank lines are skipped, so a new key goes before them. For lines [S], a=1, blank,
    // blank, [T] at 0–4, the result is 2. An empty section gives debut + 1.
    for (; fin < FLignes.size() && FLignes[fin].Type != TLigne::TType::Section; ++fin)
        if (FLignes[fin].Type != TLigne::TType::Autre || !Rogner(FLignes[fin].Texte).empty()) derniere = fin + 1;
    return derniere;
}

bool TFichierIni::SectionExiste(const std::string& section) const { return Section(section) >= 0; }

bool TFichierIni::CleExiste(const std::string& section, const std::string& cle) const {
    return Cle(section, cle) >= 0;
}

std::string TFichierIni::LireChaine(const std::string& section, const std::string& cle,
                                    const std::string& defaut) const {
    const long i = Cle(section, cle);
    if (i < 0) return defaut;
    std::string valeur = FLignes[static_cast<size_t>(i)].Valeur;
    // Quotes are removed only when reading; EcrireChaine stores values as given, so a value
    // written as "x" with quotes reads back as x.
    if (valeur.size() >= 2 && ((valeur.front() == '"' && valeur.back() == '"') ||
                               (valeur.front() == '\'' && valeur.back() == '\'')))
        valeur = valeur.substr(1, valeur.size() - 2);
    return valeur;
}

int32_t TFichierIni::LireEntier(const std::string& section, const std::string& cle, int32_t defaut) const {
    // The qualified call reaches the global text parser, not this member; an empty or non-numeric
    // string gives the default.
    const auto valeur = ::LireEntier(LireChaine(section, cle, ""));
    return valeur ? *valeur : defaut;
}

std::vector<std::string> TFichierIni::Cles(const std::string& section) const {
    std::vector<std::string> cles;
    const long debut = Section(section);
    if (debut < 0) return cles;
    for (size_t i = static_cast<size_t>(debut) + 1; i < FLignes.size(); ++i) {
        if (FLignes[i].Type == TLigne::TType::Section) break;
        if (FLignes[i].Type == TLigne::TType::Cle) cles.push_back(FLignes[i].Cle);
    }
    return cles;
}

void TFichierIni::EcrireChaine(const std::string& section, const std::string& cle, const std::string& valeur) {
    // Une fin de ligne dans une valeur casserait le fichier : elle devient un espace.
    std::string propre = valeur;
    for (char& c : propre)
        if (c == '\r' || c == '\n') c = ' ';
    const long i = Cle(section, cle);
    if (i >= 0) {
        // The line keeps its place and its original key spelling; only the value changes.
        FLignes[static_cast<size_t>(i)].Valeur = propre;
        return;
    }
    TLigne ligne;
    ligne.Type = TLigne::TType::Cle;
    ligne.Cle = cle;
    ligne.Valeur = propre;
    const long debut = Section(section);
    // A missing section is appended at the end with the caller's spelling, and no blank line is
    // added before it.
    if (debut < 0) {
        TLigne entete;
        entete.Type = TLigne::TType::Section;
        entete.Section = section;
        FLignes.push_back(std::move(entete));
        FLignes.push_back(std::move(ligne));
        return;
    }
    const size_t position = FinSection(static_cast<size_t>(debut));
    FLignes.insert(FLignes.begin() + static_cast<long>(position), std::move(ligne));
}

void TFichierIni::EcrireEntier(const std::string& section, const std::string& cle, int32_t valeur) {
    EcrireChaine(section, cle, std::to_string(valeur));
}

void TFichierIni::SupprimerCle(const std::string& section, const std::string& cle) {
    const long i = Cle(section, cle);
    // Only the first matching key of the first matching section is removed; any duplicates stay.
    if (i >= 0) FLignes.erase(FLignes.begin() + i);
}

void TFichierIni::SupprimerSection(const std::string& section) {
    const long debut = Section(section);
    if (debut < 0) return;
    size_t fin = static_cast<size_t>(debut) + 1;
    while (fin < FLignes.size() && FLignes[fin].Type != TLigne::TType::Section) ++fin;
    // Erases the first section of that name up to the next header, including its trailing comments
    // and blank lines.
    FLignes.erase(FLignes.begin() + debut, FLignes.begin() + static_cast<long>(fin));
}

size_t TFichierIni::OctetsOccupes() const {
    // Counts the vector's whole capacity, plus heap blocks of strings larger than an empty
    // string's inline capacity, each with one extra byte for the terminator.
    size_t octets = FLignes.capacity() * sizeof(TLigne);
    for (const TLigne& l : FLignes)
        for (const std::string* s : {&l.Texte, &l.Section, &l.Cle, &l.Valeur})
            if (s->capacity() > std::string().capacity()) octets += s->capacity() + 1;
    return octets;
}

std::string TFichierIni::Octets() const {
    std::string texte;
    for (const TLigne& ligne : FLignes) {
        switch (ligne.Type) {
        case TLigne::TType::Section: texte += "[" + ligne.Section + "]"; break;
        case TLigne::TType::Cle: texte += ligne.Cle + "=" + ligne.Valeur; break;
        case TLigne::TType::Autre: texte += ligne.Texte; break;
        }
        // Every line, the last included, ends with CR LF.
        texte += "\r\n";
    }
    // Windows-1252 ne sait pas tout écrire (un nom en cyrillique…) : plutôt que perdre
    // ces lettres, le fichier s'écrit alors en UTF-8 marqué, que la lecture reconnaît.
    std::string octets = Utf8VersCp1252(texte);
    // Converting back checks the encoding: if the round trip differs, some character has no
    // Windows-1252 form, and the marked UTF-8 text that Charger recognises is written instead.
    if (Cp1252VersUtf8(octets) != texte) return "\xEF\xBB\xBF" + texte;
    return octets;
}

bool TFichierIni::Enregistrer() const { return Enregistrer(FChemin); }

bool TFichierIni::Enregistrer(const std::string& chemin) const {
    return EcrireFichierAtomique(chemin, Octets());
}
