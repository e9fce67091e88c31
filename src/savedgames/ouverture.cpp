/*
 * Turns the eight saved-game slots into what the browser shows, with no window involved.
 * TListeParties::Lire pulls each slot from the supplied reader and stores it in arrays indexed
 * 1..8 (index 0 is unused). It derives the list text and the description lines once per read. The
 * accessors then hand out those stored values, or shared empty ones when the slot number is out of
 * range or the slot was never read. TexteDatePartie turns a day count since 30/12/1899 into a
 * French civil date and time.
 */
#include "savedgames/ouverture.h"

#include <cmath>
#include <cstdio>

#include "network/noms.h"
#include "windows/libelles.h"

namespace {

constexpr int64_t MillisecondesJour = 86'400'000;

// Date civile d'un nombre de jours depuis le 1/1/1970 (algorithme de Howard Hinnant).
void DateCivile(int64_t jours, int64_t& annee, int32_t& mois, int32_t& jour) {
    // The offset moves the origin to a year that starts in March, so a leap day is always the last
    // day of its year.
    jours += 719468;
    const int64_t ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const int64_t jourEre = jours - ere * 146097;
    const int64_t anneeEre = (jourEre - jourEre / 1460 + jourEre / 36524 - jourEre / 146096) / 365;
    const int64_t jourAnnee = jourEre - (365 * anneeEre + anneeEre / 4 - anneeEre / 100);
    const int64_t mp = (5 * jourAnnee + 2) / 153;
    jour = static_cast<int32_t>(jourAnnee - (153 * mp + 2) / 5 + 1);
    mois = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    // March-based years put January and February into the next civil year.
    annee = anneeEre + ere * 400 + (mois <= 2);
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é" (two bytes) counts as
// one and matches the field's length limit.
size_t NombreCaracteres(const std::string& texte) {
    size_t n = 0;
    for (unsigned char c : texte)
        n += (c & 0xC0) != 0x80;
    return n;
}

const TFichierPartie EmplacementVide{};
const std::vector<std::string> DescriptionVide{""};
const std::string& ElementVide = NomPartieVide;

} // namespace

std::string TexteDatePartie(double date) {
    // Arrondie à la milliseconde comme une heure lue par le système, jamais au-delà de minuit.
    const auto total = static_cast<int64_t>(std::llround(std::max(0.0, date) * MillisecondesJour));
    // Example: date 1.5 gives total 129 600 000 ms, so jours 1 (31/12/1899) and minutes 720, which
    // prints 12h00; (1+5)%7 = 6 selects dimanche.
    const int64_t jours = total / MillisecondesJour;
    const int64_t minutes = total % MillisecondesJour / 60'000;
    int64_t annee = 0;
    int32_t mois = 1, jour = 1;
    // Le 30/12/1899 tombe 25 569 jours avant le 1/1/1970 ; c'était un samedi.
    DateCivile(jours - 25569, annee, mois, jour);
    const char* nomJour = NomsJours[static_cast<size_t>((jours + 5) % 7)];
    char heure[16];
    std::snprintf(heure, sizeof heure, "%02dh%02d", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return Capitaliser(nomJour) + " " + std::to_string(jour) + " " + NomsMois[static_cast<size_t>(mois - 1)] +
           " " + std::to_string(annee) + " à " + heure;
}

std::string LigneModePartie(const TFichierPartie& f) {
    // The virtual player's name is taken from the computer's colour: red when that colour is
    // Rouge, yellow otherwise.
    if (f.NbJoueursHumains == 2) return f.EnReseau ? ModeReseauPartie : ModeDeuxJoueurs;
    if (f.TypeAffrontement == 1) return ModeOrdinateur + std::to_string(f.Difficulte);
    const std::string& nom = f.NomJoueur[static_cast<size_t>(f.CouleurOrdinateur == Rouge ? Rouge : Jaune)];
    return (f.NoJoueurVirtuel == 0 ? ModeVirtuelAbsent : ModeVirtuel) + nom + ")";
}

std::string NomScore(const TFichierPartie& f, int32_t couleur) {
    // Any colour other than the two player colours gets an empty name.
    if (couleur != Jaune && couleur != Rouge) return {};
    if (f.NbJoueursHumains == 2) return f.NomJoueur[static_cast<size_t>(couleur)];
    if (couleur != f.CouleurOrdinateur) return NomPersonne;
    return f.TypeAffrontement == 1 ? NomMachine : f.NomJoueur[static_cast<size_t>(couleur)];
}

std::string LignePoints(int32_t points, const std::string& nom) {
    // Only values above 1 take the plural, so 0 and 1 both print "point".
    return std::to_string(points) + (points > 1 ? " points" : " point") + " (" + nom + ")";
}

std::vector<std::string> DescriptionPartie(const TFichierPartie& f) {
    // The leading empty line is always present: an invalid slot yields one line and a valid one
    // yields five, which is what BulleListe, ModeCarte and the card painter test.
    std::vector<std::string> lignes{""};
    if (!f.FichierCorrect) return lignes;
    lignes.push_back(TexteDatePartie(f.Date));
    lignes.push_back(LigneModePartie(f));
    for (int32_t couleur : {Jaune, Rouge})
        lignes.push_back(LignePoints(f.NbPoints[static_cast<size_t>(couleur)], NomScore(f, couleur)));
    return lignes;
}

std::string ElementPartie(const TFichierPartie& f) {
    return f.FichierCorrect ? f.NomPartie : NomPartieVide;
}

bool PartieChargeable(const TFichierPartie& f) {
    // The check compares names, so a valid game actually named "Sans Nom" is also refused.
    if (ElementPartie(f) == NomPartieVide) return false;
    // Une partie contre un joueur virtuel qui n'existe plus ne peut pas reprendre.
    return !(f.NbJoueursHumains == 1 && f.TypeAffrontement == 2 && f.NoJoueurVirtuel == 0);
}

bool SauvegardePermise(const std::string& nomTape) {
    const std::string nom = NomPartieFinal(nomTape);
    return !nom.empty() && nom != NomPartieVide;
}

bool LigneAbsent(const std::string& ligne) {
    // This text is the start of ModeVirtuelAbsent, so it matches the mode line whatever the
    // player's name.
    return ligne.find("Seul contre un joueur virtuel absent") != std::string::npos;
}

std::optional<std::string> NomPartiePendantFrappe(const std::string& texte) {
    std::string propre = NettoyerNom(texte);
    // A trailing space is kept only when the cleaned name is non-empty and shorter than 15
    // characters, so one more letter can still follow it.
    if (!texte.empty() && texte.back() == ' ' && !propre.empty() &&
        NombreCaracteres(propre) < LongueurNomPartie)
        propre += ' ';
    // Returning nothing when the text is unchanged lets the caller skip rewriting the field.
    if (propre == texte) return std::nullopt;
    return propre;
}

std::string NomPartieFinal(const std::string& texte) {
    return NettoyerNom(texte);
}

void TListeParties::Lire(const std::function<TFichierPartie(int32_t)>& lire) {
    for (int32_t n = 1; n <= NbEmplacements; ++n) {
        TFichierPartie f = lire(n);
        // An unreadable slot keeps no pieces, so the preview of a deleted file comes out blank.
        if (!f.FichierCorrect) f.Partie = {};
        FDescriptions[static_cast<size_t>(n)] = DescriptionPartie(f);
        FElements[static_cast<size_t>(n)] = ElementPartie(f);
        FFichiers[static_cast<size_t>(n)] = std::move(f);
    }
}

const TFichierPartie& TListeParties::Fichier(int32_t numero) const {
    // Out-of-range numbers, including 0 from an empty selection, get a shared empty slot rather
    // than indexing the array.
    if (numero < 1 || numero > NbEmplacements) return EmplacementVide;
    return FFichiers[static_cast<size_t>(numero)];
}

const std::vector<std::string>& TListeParties::Description(int32_t numero) const {
    // A slot that was never read has no lines; it still gets the single empty line.
    if (numero < 1 || numero > NbEmplacements || FDescriptions[static_cast<size_t>(numero)].empty())
        return DescriptionVide;
    return FDescriptions[static_cast<size_t>(numero)];
}

const std::string& TListeParties::Element(int32_t numero) const {
    if (numero < 1 || numero > NbEmplacements || FElements[static_cast<size_t>(numero)].empty())
        return ElementVide;
    return FElements[static_cast<size_t>(numero)];
}

std::vector<std::string> TListeParties::Elements() const {
    std::vector<std::string> v;
    // Always eight entries in slot order, each falling back to "Sans Nom".
    for (int32_t n = 1; n <= NbEmplacements; ++n)
        v.push_back(Element(n));
    return v;
}
