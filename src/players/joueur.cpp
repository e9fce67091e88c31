/*
 * Reads and writes a virtual player's two working files. The first is a CRLF text header: name,
 * ID, counters, table sizes, initial counters, then an optional character block after a marker
 * line. The second is a binary state file whose records are a 4-byte little-endian key length, the
 * key bytes and a 4-byte little-endian value. EnregistrerPersonnage writes both from the global
 * Personnage, and ChargerPersonnage reads them back into it, using EtatChargement so that a load
 * interrupted from outside ends cleanly. LireEnteteJoueur rejects malformed headers,
 * FicheJoueurDuTexte accepts anything and fills in defaults for display, and ModifierFicheJoueur
 * rewrites only the name, concentration and character block.
 */
#include "players/joueur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/dossiers.h"
#include "shell/fichiers.h"
#include "shell/texte.h"

namespace fs = std::filesystem;

// Shared load state: ChargerPersonnage sets it to in-progress, LireEtats stops as soon as
// something else changes it, and its final value decides whether memory is emptied.
int32_t EtatChargement = ChargementAucun;

namespace {

// Ligne n (à partir de 1) convertie en entier, ou rien.
std::optional<int32_t> Entier(const std::vector<std::string>& lignes, size_t n) {
    // Positions past the end, and 0 (which FicheJoueurDuTexte passes for a line beyond the file),
    // give no value, so callers fall back to their default.
    if (n < 1 || n > lignes.size()) return std::nullopt;
    return LireEntier(lignes[n - 1]);
}

int32_t EntierOu(const std::vector<std::string>& lignes, size_t n, int32_t defaut) {
    return Entier(lignes, n).value_or(defaut);
}

// Only ASCII a to z are raised and accented letters stay as they are, which is enough for the
// one-letter F or M field.
std::string Majuscules(std::string_view texte) {
    std::string s(texte);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Le nombre de tables annoncé ; jamais plus que les 256 tables de la mémoire.
int32_t NombreTables(int32_t t) {
    return std::clamp(t, 0, NbTablesFichier);
}

// Lines are written in CP1252 and end with CRLF; LignesTexte reads them back by falling back to
// CP1252 when the bytes are not valid UTF-8.
void AjouterLigne(std::string& texte, const std::string& ligne) {
    std::string propre = ligne;
    // Une fin de ligne dans un nom décalerait toutes les lignes suivantes.
    for (char& c : propre)
        if (c == '\r' || c == '\n') c = ' ';
    texte += Utf8VersCp1252(propre);
    texte += "\r\n";
}

} // namespace

// A leading UTF-8 byte-order mark is skipped, and bytes that are not valid UTF-8 are read as
// CP1252. Blank lines inside the text are kept because header positions count them, so "a CR LF b
// LF CR LF" gives "a", "b" and one blank line, which the trailing trim then drops.
std::vector<std::string> LignesTexte(std::string_view octets) {
    if (octets.substr(0, 3) == "\xEF\xBB\xBF") octets.remove_prefix(3);
    const std::string texte = EstUtf8Valide(octets) ? std::string(octets) : Cp1252VersUtf8(octets);
    std::vector<std::string> lignes;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find_first_of("\r\n", debut);
        if (fin == std::string::npos) fin = texte.size();
        lignes.push_back(texte.substr(debut, fin - debut));
        debut = fin;
        // CR is consumed before LF so CRLF counts as one break; LF followed by CR counts as two.
        if (debut < texte.size() && texte[debut] == '\r') ++debut;
        if (debut < texte.size() && texte[debut] == '\n') ++debut;
    }
    // Des lignes vides en fin de fichier ne sont pas des valeurs.
    while (!lignes.empty() && Rogner(lignes.back()).empty())
        lignes.pop_back();
    return lignes;
}

// Empties every table and sets the initial counters equal to the totals; ChargerPersonnage then
// overwrites those two counters with the values read from the file.
void InitialiserPersonnage(const std::string& nom, double id, int32_t ce, int32_t ca, int32_t nbFormation,
                           int32_t nbRenforcement, TCaractere caractere) {
    for (auto& table : Personnage.Hash)
        table.clear();
    Normaliser(caractere);
    Personnage.Nom = nom;
    Personnage.ID = id;
    Personnage.CE = ce;
    Personnage.CA = ca;
    Personnage.NbFormation = nbFormation;
    Personnage.NbRenforcement = nbRenforcement;
    Personnage.Caractere = caractere;
    Personnage.NbFormationInitiale = nbFormation;
    Personnage.NbRenforcementInitial = nbRenforcement;
}

// For -1234.5, %.14E gives 1.23450000000000E+03, and the exponent is padded to four digits, giving
// -1.23450000000000E+0003. Zero and non-finite values give a leading space and E+0000.
std::string TexteID(double id) {
    // Signe (espace ou « - »), un chiffre, un point, 14 chiffres, « E », signe, 4 chiffres.
    if (!std::isfinite(id)) id = 0;
    char mantisse[40];
    std::snprintf(mantisse, sizeof mantisse, "%.14E", std::fabs(id));
    std::string texte = mantisse;
    const size_t e = texte.find('E');
    const int exposant = std::atoi(texte.c_str() + e + 1);
    char fin[16];
    std::snprintf(fin, sizeof fin, "E%c%04d", exposant < 0 ? '-' : '+', std::abs(exposant));
    std::string resultat(1, id < 0 ? '-' : ' ');
    resultat += texte.substr(0, e);
    resultat += fin;
    return resultat;
}

// Line order must match LireEnteteJoueur: name, ID, formation and reinforcement counts, CE, CA,
// concentration, table count, one size per table, both initial counts, the marker, then ceiling,
// starting level, style, fantasy, games against humans and F or M.
std::string TexteJoueur() {
    TCaractere c = Personnage.Caractere;
    Normaliser(c);
    std::string texte;
    AjouterLigne(texte, Personnage.Nom);
    AjouterLigne(texte, TexteID(Personnage.ID));
    for (int32_t v : {Personnage.NbFormation, Personnage.NbRenforcement, Personnage.CE, Personnage.CA,
                      c.Concentration, NbTablesFichier})
        AjouterLigne(texte, std::to_string(v));
    for (const auto& table : Personnage.Hash)
        AjouterLigne(texte, std::to_string(table.size()));
    AjouterLigne(texte, std::to_string(Personnage.NbFormationInitiale));
    AjouterLigne(texte, std::to_string(Personnage.NbRenforcementInitial));
    AjouterLigne(texte, MotCaractere);
    for (int32_t v : {c.Plafond, c.NiveauDepart, c.Style, c.Fantaisie, c.NbPartiesHumains})
        AjouterLigne(texte, std::to_string(v));
    AjouterLigne(texte, c.Feminin ? "F" : "M");
    return texte;
}

bool EnregistrerPersonnage(const std::string& fichierJoueur, const std::string& fichierEtats) {
    // Deux fichiers qui existent ou peuvent être créés.
    if (fichierJoueur.empty() || fichierEtats.empty()) return false;
    for (const std::string& f : {fichierJoueur, fichierEtats}) {
        std::ofstream essai(f, std::ios::binary | std::ios::app);
        if (!essai) return false;
    }
    // La fiche du joueur, puis ses états.
    if (!EcrireFichierAtomique(fichierJoueur, TexteJoueur())) return false;
    // Les états bâtis en mémoire, table par table, chaque table dans l'ordre de ses clés :
    // le hachage change d'un processus à l'autre, le fichier ne doit pas en dépendre.
    const int32_t total = NombreEtats();
    int32_t ecrits = 0;
    std::string etats;
    std::vector<std::pair<std::string_view, int32_t>> entrees;
    for (const auto& table : Personnage.Hash) {
        entrees.clear();
        for (const auto& entree : table)
            entrees.push_back(entree);
        // Sorting by key, then value, makes the same memory produce the same bytes in any process.
        std::sort(entrees.begin(), entrees.end());
        for (const auto& [cle, valeur] : entrees) {
            const auto longueur = static_cast<uint32_t>(cle.size());
            const auto v = static_cast<uint32_t>(valeur);
            // Each record is the key length as 4 little-endian bytes, the key, then the value as 4
            // little-endian bytes, which is the layout LireEtats decodes.
            for (uint32_t n : {longueur})
                etats.append({char(n), char(n >> 8), char(n >> 16), char(n >> 24)});
            etats += cle;
            etats.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)});
        }
        ecrits += static_cast<int32_t>(table.size());
        SignalerProgression(ecrits, total, TexteSauvegardeInformations);
        LaisserInterfaceRespirer();
        // Cancellation is checked only after a whole table, so a cancelled save still ends on a
        // record boundary.
        if (Annulation) break;
    }
    // Écrits même incomplets ; l'appelant sait qu'il a annulé.
    return EcrireFichierAtomique(fichierEtats, etats);
}

std::optional<TEnteteJoueur> LireEnteteJoueur(std::string_view octets) {
    const std::vector<std::string> lignes = LignesTexte(octets);
    TEnteteJoueur e;
    // Nom, ID, compteurs, tables.
    if (lignes.size() < 8) return std::nullopt;
    e.Nom = lignes[0];
    const auto id = LireReel(lignes[1]);
    const auto nbFormation = Entier(lignes, 3), nbRenforcement = Entier(lignes, 4), ce = Entier(lignes, 5),
               ca = Entier(lignes, 6), concentration = Entier(lignes, 7), t = Entier(lignes, 8);
    if (!id || !nbFormation || !nbRenforcement || !ce || !ca || !concentration || !t) return std::nullopt;
    e.ID = *id;
    e.NbFormation = *nbFormation;
    e.NbRenforcement = *nbRenforcement;
    e.CE = *ce;
    e.CA = *ca;
    // The announced count is capped, and a negative one reads no size lines.
    const auto tables = static_cast<size_t>(NombreTables(*t));
    size_t n = 9;
    for (size_t i = 0; i < tables; ++i, ++n) {
        const auto taille = Entier(lignes, n);
        if (!taille) return std::nullopt;
        e.Tailles.push_back(*taille);
    }
    e.NbFormationInitiale = e.NbFormation;
    e.NbRenforcementInitial = e.NbRenforcement;
    if (n <= lignes.size()) {
        const auto v = Entier(lignes, n++);
        if (!v) return std::nullopt;
        e.NbFormationInitiale = *v;
    }
    if (n <= lignes.size()) {
        const auto v = Entier(lignes, n++);
        if (!v) return std::nullopt;
        e.NbRenforcementInitial = *v;
    }
    // Le caractère, champ par champ tant que des lignes restent.
    e.Caractere = CaractereParDefaut(e.NbFormation);
    // Without the marker the character stays the default for NbFormation. After it, fields are
    // read until the lines run out, but a present, non-numeric line fails the whole header.
    if (n <= lignes.size() && Rogner(lignes[n - 1]) == MotCaractere) {
        ++n;
        for (int32_t* champ : {&e.Caractere.Plafond, &e.Caractere.NiveauDepart, &e.Caractere.Style,
                               &e.Caractere.Fantaisie, &e.Caractere.NbPartiesHumains}) {
            if (n > lignes.size()) break;
            const auto v = Entier(lignes, n++);
            if (!v) return std::nullopt;
            *champ = *v;
        }
        if (n <= lignes.size()) e.Caractere.Feminin = Majuscules(Rogner(lignes[n - 1])) == "F";
    }
    e.Caractere.Concentration = *concentration;
    Normaliser(e.Caractere);
    return e;
}

// For each announced table size, reads that many records in sequence. A length outside 1 to
// LongueurCleMaximale, a truncated key or a missing value returns TexteEtatsInvalide, with earlier
// records already stored. Bytes after the last announced record are ignored.
std::string LireEtats(std::string_view octets, const std::vector<int32_t>& tailles) {
    size_t position = 0;
    auto lireEntier = [&](int32_t& valeur) {
        // Position never passes the size, so this subtraction cannot wrap.
        if (octets.size() - position < 4) return false;
        const auto* o = reinterpret_cast<const unsigned char*>(octets.data() + position);
        valeur = static_cast<int32_t>(uint32_t{o[0]} | (uint32_t{o[1]} << 8) | (uint32_t{o[2]} << 16) |
                                      (uint32_t{o[3]} << 24));
        position += 4;
        return true;
    };
    // Chaque clé va dans la table de son premier octet, quelle que soit la table lue.
    for (int32_t taille : tailles) {
        for (int32_t k = 0; k < taille; ++k) {
            int32_t longueur = 0, valeur = 0;
            if (!lireEntier(longueur) || longueur <= 0 || longueur > LongueurCleMaximale)
                return TexteEtatsInvalide;
            if (octets.size() - position < static_cast<size_t>(longueur)) return TexteEtatsInvalide;
            const std::string_view cle = octets.substr(position, static_cast<size_t>(longueur));
            position += static_cast<size_t>(longueur);
            if (!lireEntier(valeur)) return TexteEtatsInvalide;
            EcrireEtat(cle, valeur);
            LaisserInterfaceRespirer();
            // If EtatChargement is changed elsewhere while the interface runs, reading ends with
            // no error and ChargerPersonnage keeps that state.
            if (EtatChargement != ChargementEnCours) return {};
        }
    }
    return {};
}

std::string ChargerPersonnage() {
    return ChargerPersonnage(CheminTemporaire());
}

// Returns an empty string on success or on interruption, otherwise the error message.
std::string ChargerPersonnage(const std::string& dossier) {
    EtatChargement = ChargementEnCours;
    std::string erreur;
    // La fiche du joueur : illisible, rien n'est chargé.
    const auto texte = LireFichierEntier(dossier + "/" + NomFichierJoueur, TailleJoueurMaximale);
    const auto entete = texte ? LireEnteteJoueur(*texte) : std::nullopt;
    if (!entete) {
        erreur = "Impossible de lire " + NomFichierJoueur;
    } else {
        InitialiserPersonnage(entete->Nom, entete->ID, entete->CE, entete->CA, entete->NbFormation,
                              entete->NbRenforcement, entete->Caractere);
        Personnage.NbFormationInitiale = entete->NbFormationInitiale;
        Personnage.NbRenforcementInitial = entete->NbRenforcementInitial;
        // Le fichier des états est lu en entier avant d'être décodé.
        const auto etats = LireFichierEntier(dossier + "/" + NomFichierEtats, TailleEtatsMaximale);
        erreur = etats ? LireEtats(*etats, entete->Tailles) : TexteEtatsInvalide;
    }
    // Jamais un joueur à moitié chargé.
    if (!erreur.empty())
        EtatChargement = ChargementAucun;
    else if (EtatChargement == ChargementEnCours)
        EtatChargement = ChargementReussi;
    if (EtatChargement == ChargementAucun) ViderMemoire();
    return erreur;
}

// Display reading never fails: missing or non-numeric lines take defaults, so a file with fewer
// than 8 lines gives an unnamed player with the default character for 0 games.
TFicheJoueur FicheJoueurDuTexte(std::string_view octets) {
    const std::vector<std::string> lignes = LignesTexte(octets);
    TFicheJoueur f;
    f.Caractere = CaractereParDefaut(0);
    if (lignes.size() < 8) {
        Normaliser(f.Caractere);
        return f;
    }
    f.Nom = lignes[0];
    f.NbFormation = EntierOu(lignes, 3, 0);
    f.NbRenforcement = EntierOu(lignes, 4, 0);
    // Les lignes au-delà du fichier valent 0 : inutile de les parcourir.
    const int64_t t = std::max(EntierOu(lignes, 8, 0), 0);
    const size_t presentes =
        static_cast<size_t>(std::min<int64_t>(t, static_cast<int64_t>(lignes.size()) - 8));
    int64_t etats = 0;
    for (size_t i = 0; i < presentes; ++i)
        etats += EntierOu(lignes, 9 + i, 0);
    f.NbEtats = static_cast<int32_t>(std::clamp<int64_t>(etats, INT32_MIN, INT32_MAX));
    // Maps a line beyond the file to 0, which EntierOu treats as absent, so a huge t yields
    // defaults rather than out-of-range reads.
    auto ligne = [&](int64_t n) -> size_t {
        return n <= static_cast<int64_t>(lignes.size()) ? size_t(n) : 0;
    };
    f.NbFormationInitiale = EntierOu(lignes, ligne(9 + t), f.NbFormation);
    f.Caractere = CaractereParDefaut(f.NbFormation);
    if (const size_t n = ligne(11 + t); n && Rogner(lignes[n - 1]) == MotCaractere) {
        const TCaractere d = f.Caractere;
        f.Caractere.Plafond = EntierOu(lignes, ligne(12 + t), d.Plafond);
        f.Caractere.NiveauDepart = EntierOu(lignes, ligne(13 + t), d.NiveauDepart);
        // Style and games against humans default to 0, not to the default character's values.
        f.Caractere.Style = EntierOu(lignes, ligne(14 + t), 0);
        f.Caractere.Fantaisie = EntierOu(lignes, ligne(15 + t), d.Fantaisie);
        f.Caractere.NbPartiesHumains = EntierOu(lignes, ligne(16 + t), 0);
        const size_t sexe = ligne(17 + t);
        f.Caractere.Feminin = sexe && Majuscules(Rogner(lignes[sexe - 1])) == "F";
    }
    f.Caractere.Concentration = EntierOu(lignes, 7, 8);
    Normaliser(f.Caractere);
    return f;
}

TFicheJoueur LireFicheJoueur(const std::string& fichier) {
    return FicheJoueurDuTexte(LireFichierEntier(fichier, TailleJoueurMaximale).value_or(std::string()));
}

bool ModifierFicheJoueur(const std::string& fichier, const std::string& nom, TCaractere caractere) {
    Normaliser(caractere);
    const auto texte = LireFichierEntier(fichier, TailleJoueurMaximale);
    if (!texte) return false;
    std::vector<std::string> lignes = LignesTexte(*texte);
    const auto t = Entier(lignes, 8);
    if (lignes.size() < 8 || !t || *t < 0 || static_cast<size_t>(*t) + 8 > lignes.size()) return false;
    const auto tables = static_cast<size_t>(*t);
    lignes[0] = nom;
    lignes[6] = std::to_string(caractere.Concentration);
    // Les compteurs initiaux d'un fichier ancien sont les totaux.
    if (lignes.size() < 9 + tables) lignes.push_back(lignes[2]);
    if (lignes.size() < 10 + tables) lignes.push_back(lignes[3]);
    lignes.resize(10 + tables);
    lignes.push_back(MotCaractere);
    for (int32_t v : {caractere.Plafond, caractere.NiveauDepart, caractere.Style, caractere.Fantaisie,
                      caractere.NbPartiesHumains})
        lignes.push_back(std::to_string(v));
    lignes.push_back(caractere.Feminin ? "F" : "M");
    std::string sortie;
    for (const std::string& l : lignes)
        AjouterLigne(sortie, l);
    return EcrireFichierAtomique(fichier, sortie);
}
