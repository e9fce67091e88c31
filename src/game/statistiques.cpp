/*
 * Keeps per-matchup win, draw and loss counts in a tab-separated text file. IssuesManche turns a
 * finished round into up to two TCompteManche. TStatistiques::Compter reads the file, applies each
 * count with AppliquerCompte and writes the file back, and Retablir puts back the lines that
 * Compter returned. The file is an exact header line followed by eight-field lines ending in CR
 * LF. Any bad line or duplicate key rejects the whole file, and Lire then moves it aside and
 * starts from empty. Lines are ordered with the most recently updated last.
 */
#include "game/statistiques.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "shell/dossiers.h"
#include "shell/fichiers.h"
#include "shell/texte.h"

namespace {

// The fields are personne, genre and adversaire, then the five counts Gagnees, Nulles, Perdues,
// Serie and MeilleureSerie.
constexpr size_t NombreChamps = 8;

struct TNomGenre {
    TGenreAdversaire Genre;
    const char* Nom;
};
// This is the only set of genre names written to or accepted from the file. NomGenre and
// GenreDeNom both map through this one table.
constexpr TNomGenre NomsGenres[] = {
    {TGenreAdversaire::Ordinateur, "ordinateur"},
    {TGenreAdversaire::Virtuel, "virtuel"},
    {TGenreAdversaire::Personne, "personne"},
    {TGenreAdversaire::Reseau, "reseau"},
};

const char* NomGenre(TGenreAdversaire genre) {
    for (const TNomGenre& g : NomsGenres)
        if (g.Genre == genre) return g.Nom;
    return "";
}

std::optional<TGenreAdversaire> GenreDeNom(std::string_view nom) {
    for (const TNomGenre& g : NomsGenres)
        if (nom == g.Nom) return g.Genre;
    return std::nullopt;
}

// Un nom que le fichier peut porter : non vide, UTF-8, sans caractère de commande (ni tabulation ni
// fin de ligne, qui couperaient la ligne).
bool NomValide(std::string_view nom) {
    // The length is measured in bytes. Rejecting bytes below 32 also rejects tab, CR and LF.
    if (nom.empty() || nom.size() > LongueurNomStatistiques || !EstUtf8Valide(nom)) return false;
    return std::none_of(nom.begin(), nom.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Les noms viennent du jeu, déjà nettoyés ; un nom de fichier de joueur virtuel pourrait tout de
// même porter une tabulation : elle devient un blanc plutôt que de casser la ligne.
std::string NomEcrit(std::string nom) {
    for (char& c : nom)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    // The cut is made in bytes, which matches the byte check in NomValide. The cut can split a
    // character, which the next line handles.
    if (nom.size() > LongueurNomStatistiques) nom.resize(LongueurNomStatistiques);
    if (!EstUtf8Valide(nom)) nom = Utf8(PointsUtf8(nom)); // une coupe au milieu d'un caractère
    return nom;
}

// Empty pieces are kept, so n separators give n + 1 pieces. For example, "a\t\tb" gives three
// pieces, and an empty line gives one empty piece.
std::vector<std::string_view> Decouper(std::string_view ligne, char separateur) {
    std::vector<std::string_view> morceaux;
    size_t debut = 0;
    for (;;) {
        const size_t fin = ligne.find(separateur, debut);
        morceaux.push_back(ligne.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut));
        if (fin == std::string_view::npos) return morceaux;
        debut = fin + 1;
    }
}

std::optional<TLigneStatistiques> DecoderLigne(std::string_view texte) {
    const auto champs = Decouper(texte, '\t');
    // The line must have exactly seven tabs. A trailing tab adds a ninth, empty field and rejects
    // the line.
    if (champs.size() != NombreChamps) return std::nullopt;
    TLigneStatistiques ligne;
    ligne.Cle.Personne = std::string(champs[0]);
    const auto genre = GenreDeNom(champs[1]);
    ligne.Cle.Adversaire = std::string(champs[2]);
    if (!genre || !NomValide(ligne.Cle.Personne) || !NomValide(ligne.Cle.Adversaire)) return std::nullopt;
    ligne.Cle.Genre = *genre;
    // Against the computer the opponent name is the level digit, so only "1", "2" and "3" are
    // accepted.
    if (*genre == TGenreAdversaire::Ordinateur && ligne.Cle.Adversaire != "1" && ligne.Cle.Adversaire != "2" &&
        ligne.Cle.Adversaire != "3")
        return std::nullopt;
    int32_t* nombres[] = {&ligne.Gagnees, &ligne.Nulles, &ligne.Perdues, &ligne.Serie, &ligne.MeilleureSerie};
    for (size_t i = 0; i < std::size(nombres); ++i) {
        const std::string_view champ = champs[3 + i];
        // Des chiffres seulement : ni blanc, ni signe.
        if (champ.empty() || !std::all_of(champ.begin(), champ.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // Signs and blanks are already excluded by the digit test, whatever LireEntier would
        // accept.
        const auto valeur = LireEntier(champ);
        if (!valeur) return std::nullopt;
        *nombres[i] = *valeur;
    }
    // Une série ne dépasse ni la meilleure ni les victoires.
    if (ligne.Serie > ligne.MeilleureSerie || ligne.MeilleureSerie > ligne.Gagnees) return std::nullopt;
    return ligne;
}

int32_t Plus1(int32_t n) {
    // The counter saturates at INT32_MAX instead of wrapping to a negative value. A wrapped value
    // would fail the Serie ≤ MeilleureSerie ≤ Gagnees check on the next read.
    return n < INT32_MAX ? n + 1 : n;
}

} // namespace

std::vector<TCompteManche> IssuesManche(const TMatch& match, int32_t gagnant, int32_t couleurGauche,
                                        int32_t couleurLocale, int32_t difficulte, const std::string& nomLocal) {
    // Any gagnant other than Jaune or Rouge, such as 0, counts as a draw for both sides.
    const auto issue = [gagnant](int32_t couleur) {
        if (gagnant != Jaune && gagnant != Rouge) return TIssue::Nulle;
        return gagnant == couleur ? TIssue::Gagnee : TIssue::Perdue;
    };
    std::vector<TCompteManche> comptes;
    const auto ajouter = [&](const std::string& personne, int32_t couleur, TGenreAdversaire genre,
                             const std::string& adversaire) {
        // Un nom vide ne désigne personne : rien n'est compté pour lui.
        if (personne.empty() || adversaire.empty()) return;
        comptes.push_back({{NomEcrit(personne), genre, NomEcrit(adversaire)}, issue(couleur)});
    };
    if (match.Reseau != HorsReseau) {
        // An unexpected couleurLocale is forced to Jaune, so Joueurs is only ever indexed at 1 or
        // 2.
        const int32_t locale = couleurLocale == Rouge ? Rouge : Jaune;
        ajouter(match.Joueurs[locale].Nom, locale, TGenreAdversaire::Reseau,
                match.Joueurs[AutreCouleur(locale)].Nom);
    } else if (match.ContreMachine) {
        // The person on this machine holds the left colour and is recorded under nomLocal. The
        // opponent's name comes from the other colour's slot.
        const int32_t personne = couleurGauche == Rouge ? Rouge : Jaune;
        // A difficulty outside 1..3 records nothing. Against the computer, the opponent name must
        // be one of those digits for the line to be read back.
        if (match.ModeSeul == SeulContreVirtuel)
            ajouter(nomLocal, personne, TGenreAdversaire::Virtuel, match.Joueurs[AutreCouleur(personne)].Nom);
        else if (difficulte >= 1 && difficulte <= 3)
            ajouter(nomLocal, personne, TGenreAdversaire::Ordinateur, std::to_string(difficulte));
    } else {
        // With two people on one machine, each gets a line against the other's name. One round
        // therefore yields two counts with opposite outcomes, or the same draw.
        for (int32_t c : {Jaune, Rouge})
            ajouter(match.Joueurs[c].Nom, c, TGenreAdversaire::Personne, match.Joueurs[AutreCouleur(c)].Nom);
    }
    return comptes;
}

std::optional<std::vector<TLigneStatistiques>> DecoderStatistiques(std::string_view octets) {
    std::vector<TLigneStatistiques> lignes;
    // An empty file decodes to no lines instead of failing on the missing header.
    if (octets.empty()) return lignes;
    auto morceaux = Decouper(octets, '\n');
    // La dernière fin de ligne laisse un morceau vide ; un CR finit chaque ligne écrite par le jeu.
    if (!morceaux.empty() && morceaux.back().empty()) morceaux.pop_back();
    for (std::string_view& m : morceaux)
        if (!m.empty() && m.back() == '\r') m.remove_suffix(1);
    // The header must match exactly once the CR is removed. A file holding only a line break has
    // no pieces left and fails here.
    if (morceaux.empty() || morceaux.front() != EnTeteStatistiques) return std::nullopt;
    for (size_t i = 1; i < morceaux.size(); ++i) {
        auto ligne = DecoderLigne(morceaux[i]);
        if (!ligne) return std::nullopt;
        // Cle alone identifies a line for updates, so a key that appears twice makes the whole
        // file invalid.
        const bool doublon = std::any_of(lignes.begin(), lignes.end(),
                                         [&](const TLigneStatistiques& l) { return l.Cle == ligne->Cle; });
        if (doublon) return std::nullopt;
        lignes.push_back(std::move(*ligne));
    }
    // Only the last LignesStatistiquesMaximales lines are kept, and these are the most recently
    // updated ones.
    if (lignes.size() > LignesStatistiquesMaximales)
        lignes.erase(lignes.begin(), lignes.end() - static_cast<std::ptrdiff_t>(LignesStatistiquesMaximales));
    return lignes;
}

std::string EncoderStatistiques(const std::vector<TLigneStatistiques>& lignes) {
    // Lines end in CR LF, which DecoderStatistiques strips off again.
    std::string texte = EnTeteStatistiques + "\r\n";
    for (const TLigneStatistiques& l : lignes) {
        // Names go through NomEcrit and negative counts are written as 0. Tabs, line breaks and
        // minus signs therefore cannot split a line or break the digit rule.
        texte += NomEcrit(l.Cle.Personne) + '\t' + NomGenre(l.Cle.Genre) + '\t' + NomEcrit(l.Cle.Adversaire);
        for (int32_t n : {l.Gagnees, l.Nulles, l.Perdues, l.Serie, l.MeilleureSerie})
            texte += '\t' + std::to_string(std::max(0, n));
        texte += "\r\n";
    }
    return texte;
}

void AppliquerCompte(std::vector<TLigneStatistiques>& lignes, const TCompteManche& compte) {
    // A new key starts from zero counts. An existing key is taken out and added again at the end.
    TLigneStatistiques ligne;
    ligne.Cle = compte.Cle;
    const auto it = std::find_if(lignes.begin(), lignes.end(),
                                 [&](const TLigneStatistiques& l) { return l.Cle == compte.Cle; });
    if (it != lignes.end()) {
        ligne = *it;
        lignes.erase(it);
    }
    switch (compte.Issue) {
    case TIssue::Gagnee:
        ligne.Gagnees = Plus1(ligne.Gagnees);
        // Serie counts consecutive wins, and a draw or loss resets it to 0. Example: Serie 2 and
        // MeilleureSerie 3, then a win gives 3 and 3, and the next win gives 4 and 4.
        ligne.Serie = Plus1(ligne.Serie);
        ligne.MeilleureSerie = std::max(ligne.MeilleureSerie, ligne.Serie);
        break;
    case TIssue::Nulle:
        ligne.Nulles = Plus1(ligne.Nulles);
        ligne.Serie = 0;
        break;
    case TIssue::Perdue:
        ligne.Perdues = Plus1(ligne.Perdues);
        ligne.Serie = 0;
        break;
    }
    // La plus récente en dernier : la borne retire celles jouées il y a le plus longtemps.
    lignes.push_back(std::move(ligne));
    if (lignes.size() > LignesStatistiquesMaximales)
        lignes.erase(lignes.begin(), lignes.end() - static_cast<std::ptrdiff_t>(LignesStatistiquesMaximales));
}

std::string TexteGenreAdversaire(const TCleStatistiques& cle) {
    switch (cle.Genre) {
    case TGenreAdversaire::Ordinateur: {
        // Any opponent text other than "1" or "3" shows as level 2, so niveaux is only ever
        // indexed from 1 to 3.
        const int32_t niveau = cle.Adversaire == "1" ? 1 : cle.Adversaire == "3" ? 3 : 2;
        static const char* const niveaux[] = {"", "Facile", "Intermédiaire", "Difficile"};
        return std::string("Ordinateur (") + niveaux[niveau] + ")";
    }
    case TGenreAdversaire::Virtuel:
        return cle.Adversaire + " (joueur virtuel)";
    case TGenreAdversaire::Personne:
        return cle.Adversaire;
    case TGenreAdversaire::Reseau:
        return cle.Adversaire + " (en réseau)";
    }
    return cle.Adversaire;
}

std::string MessageStatistiquesAbimees(const TFichierAbime& abime) {
    // An empty MisDeCote means the file could not be renamed. Lire then returns nothing, and
    // Compter counts nothing.
    if (abime.MisDeCote.empty())
        return "Le fichier des statistiques est abîmé et n'a pas pu être mis de côté : "
               "les manches ne seront pas comptées.";
    return "Le fichier des statistiques était abîmé. Il a été mis de côté sous le nom « " + abime.MisDeCote +
           " », et les statistiques repartent de zéro.";
}

std::string CheminStatistiques() { return DossierProgramme() + NomFichierStatistiques; }

std::string DateDuJour() {
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    char texte[16];
    std::strftime(texte, sizeof texte, "%Y%m%d", &local);
    return texte;
}

TStatistiques::TStatistiques(std::string chemin, std::function<std::string()> date)
    : FChemin(std::move(chemin)), FDate(std::move(date)) {}

std::optional<std::vector<TLigneStatistiques>> TStatistiques::Lire() {
    namespace fs = std::filesystem;
    std::error_code erreur;
    // symlink_status does not follow links, so a link at the path is not a regular file and is set
    // aside below. A missing file, or an error reading its status, gives empty statistics rather
    // than a failure.
    const fs::file_status etat = fs::symlink_status(FChemin, erreur);
    if (erreur || !fs::exists(etat)) return std::vector<TLigneStatistiques>{};
    std::optional<std::vector<TLigneStatistiques>> lignes;
    if (fs::is_regular_file(etat))
        if (const auto octets = LireFichierEntier(FChemin, TailleStatistiquesMaximale))
            lignes = DecoderStatistiques(*octets);
    if (lignes) return lignes;
    // Abîmé, trop grand ou pas un fichier : mis de côté sous un nom daté qui n'existe pas encore,
    // les statistiques repartent de zéro ; rien n'est perdu de ce qu'il contenait.
    const std::string base = FChemin + ".abime-" + (FDate ? FDate() : DateDuJour());
    std::string cible = base;
    // The search tries base, then base-2, and so on, stopping at base-999.
    for (int n = 2; fs::exists(fs::symlink_status(cible, erreur)) && n < 1000; ++n)
        cible = base + "-" + std::to_string(n);
    fs::rename(FChemin, cible, erreur);
    TFichierAbime abime;
    if (!erreur) abime.MisDeCote = fs::path(cible).filename().string();
    // OnAbime is called whether or not the rename worked. Only a failed rename makes Lire return
    // nothing.
    if (OnAbime) OnAbime(abime);
    if (erreur) return std::nullopt;
    return std::vector<TLigneStatistiques>{};
}

bool TStatistiques::Ecrire(const std::vector<TLigneStatistiques>& lignes) {
    return EcrireFichierAtomique(FChemin, EncoderStatistiques(lignes));
}

std::vector<TLigneStatistiques> TStatistiques::Lignes() {
    // Any read failure becomes an empty list, so a caller of Lignes cannot tell a set-aside file
    // from one with no statistics.
    return Lire().value_or(std::vector<TLigneStatistiques>{});
}

std::optional<TStatistiques::TAvant> TStatistiques::Compter(const std::vector<TCompteManche>& comptes) {
    if (comptes.empty()) return std::nullopt;
    auto lignes = Lire();
    if (!lignes) return std::nullopt;
    TAvant avant;
    for (const TCompteManche& compte : comptes) {
        const auto it = std::find_if(lignes->begin(), lignes->end(),
                                     [&](const TLigneStatistiques& l) { return l.Cle == compte.Cle; });
        // Each line is recorded before AppliquerCompte changes it. A key missing from the file is
        // stored as nullopt, so Retablir removes that line rather than restoring an earlier one.
        avant.Lignes.emplace_back(compte.Cle, it == lignes->end() ? std::nullopt
                                                                   : std::optional<TLigneStatistiques>(*it));
        AppliquerCompte(*lignes, compte);
    }
    // Un dossier qui ne s'écrit pas : la manche n'est pas comptée, rien à rétablir.
    if (!Ecrire(*lignes)) return std::nullopt;
    return avant;
}

void TStatistiques::Retablir(const TAvant& avant) {
    auto lignes = Lire();
    if (!lignes) return;
    // Each key's current line is removed and its earlier copy, if any, is appended. Restored lines
    // therefore count as the most recent ones.
    for (const auto& [cle, ancienne] : avant.Lignes) {
        const auto it =
            std::find_if(lignes->begin(), lignes->end(), [&](const TLigneStatistiques& l) { return l.Cle == cle; });
        if (it != lignes->end()) lignes->erase(it);
        if (ancienne) lignes->push_back(*ancienne);
    }
    Ecrire(*lignes);
}

bool TStatistiques::Effacer(const TCleStatistiques& cle) {
    auto lignes = Lire();
    if (!lignes) return false;
    const auto it =
        std::find_if(lignes->begin(), lignes->end(), [&](const TLigneStatistiques& l) { return l.Cle == cle; });
    // A key that is not present counts as erased, and the file is left untouched.
    if (it == lignes->end()) return true;
    lignes->erase(it);
    return Ecrire(*lignes);
}

bool TStatistiques::EffacerTout() {
    // Reading first means a damaged file is set aside before it is replaced by a file holding only
    // the header. If the rename failed, nothing is written.
    if (!Lire()) return false;
    return Ecrire({});
}
