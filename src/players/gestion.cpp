/*
 * Manages virtual player archives: checks names, builds slider and label texts, runs the long
 * operations (show, validate or rename, delete, train or reset, create) and estimates the time
 * left. Each long operation works on copies in the temporary folder named by TFichiersTravail: it
 * extracts the archive there with Extraire, loads or changes the player through the shared globals
 * Personnage, Annulation and EtatChargement, and rewrites the archive with Backup. Only after that
 * does it remove the old archive or the working copies. ViderMemoire frees the loaded player at
 * the end of the training and creation paths.
 */
#include "players/gestion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/partie.h"
#include "opponents/apprentissage.h"
#include "players/listes.h"
#include "shell/dossiers.h"
#include "shell/fichiers.h"
#include "shell/hasard.h"
#include "shell/texte.h"

namespace fs = std::filesystem;

namespace {

// Caractères qu'un des systèmes où les joueurs s'échangent refuse dans un nom de fichier.
bool CaractereInterdit(char32_t c) {
    // Control characters and DEL are refused first; the switch then refuses the nine separator and
    // wildcard characters.
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
    case U'/':
    case U'\\':
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
        return true;
    default:
        return false;
    }
}

// Errors are swallowed, so callers that need to know whether the file is gone check with Existe
// afterwards.
void Supprimer(const std::string& chemin) {
    std::error_code erreur;
    fs::remove(chemin, erreur); // une copie de travail absente n'est pas une erreur
}

// With an error_code, a path that cannot be examined counts as absent.
bool Existe(const std::string& chemin) {
    std::error_code erreur;
    return fs::exists(chemin, erreur);
}

// The members initialize in declaration order, so Dossier must stay first: the three file paths
// are built from it.
struct TFichiersTravail {
    std::string Dossier = CheminTemporaire();
    std::string Joueur = Dossier + NomFichierJoueur;
    std::string Etats = Dossier + NomFichierEtats;
    std::string Visage = Dossier + NomFichierVisage;
};

// Extrait de l'archive les membres de l'étiquette de la fenêtre de gestion dans le dossier de
// travail ; l'étiquette revient à 0 ensuite, comme la fenêtre l'attend pour se fermer.
bool Extraire(TBackupFile& archive, const std::string& cheminArchive, int32_t etiquette) {
    // A failure to create the folder is ignored here; Restore then fails on its own when it cannot
    // write the members.
    const std::string travail = CheminTemporaire();
    std::error_code erreur;
    fs::create_directories(travail, erreur);
    // The caller's handler is saved and put back whatever Restore returns, so the selection
    // installed for the management window lasts only for this extraction.
    const TRestoreFileEvent avant = archive.OnRestoreFile;
    archive.OnRestoreFile = SelectionMembres(TFenetreJoueurs::Gestion, travail);
    archive.Tag = etiquette;
    const bool ok = archive.Restore(cheminArchive, travail);
    archive.Tag = 0;
    archive.OnRestoreFile = avant;
    return ok;
}

// Equal strings short-circuit; otherwise equivalent compares the files themselves, and gives false
// when either path is missing.
bool MemeFichier(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code erreur;
    return fs::equivalent(a, b, erreur);
}

std::string Nombre(int32_t n) {
    return std::to_string(n);
}

} // namespace

// ---- Noms ----

std::string CheminArchiveJoueur(const std::string& nom) {
    // The name is not checked here; callers validate it first with NomJoueurValide.
    return CheminJoueurs() + nom + ExtensionJoueur;
}

// An empty cheminActuel, as when creating, makes any existing archive count as taken. Otherwise
// the player's own archive is excused, so renaming "Ana" to "ana" on a case-insensitive disk is
// not refused.
bool NomDejaPris(const std::string& nom, const std::string& cheminActuel) {
    const std::string chemin = CheminArchiveJoueur(nom);
    return Existe(chemin) && (cheminActuel.empty() || !MemeFichier(chemin, cheminActuel));
}

bool NomJoueurValide(const std::string& nom) {
    // "MOI" is reserved whatever its case.
    if (nom.empty() || EgalSansCasse(nom, "MOI")) return false;
    for (char32_t c : PointsUtf8(nom))
        if (CaractereInterdit(c)) return false;
    // Le nom doit pouvoir nommer un fichier : un essai de création le dit pour tous les cas
    // (longueur, droits, système de fichiers), et l'essai ne laisse rien derrière lui.
    const std::string essai = CheminJoueurs() + nom + ".kv";
    // An existing .kv file proves the name works, so it is accepted without a test. Opening with
    // "wx" creates the file exclusively and never truncates one that appears in between.
    if (Existe(essai)) return true;
    std::FILE* f = std::fopen(essai.c_str(), "wx");
    if (!f) return false;
    std::fclose(f);
    Supprimer(essai);
    return true;
}

// ---- Curseurs et libellés ----

int32_t MaximumRenforcement(int32_t nbParties) {
    // Half the games at most, capped: 1000 games allow up to 500 unless RenforcementMaximum is
    // lower.
    return std::min(nbParties / 2, RenforcementMaximum);
}

// Spaces, no-break spaces (U+00A0) and narrow no-break spaces (U+202F) used as thousands
// separators are dropped, so "10 000" gives 10000; text that does not parse, or a value of zero or
// less, falls back to 1000.
int32_t PartiesChoisies(const std::string& element) {
    std::string chiffres;
    for (char32_t c : PointsUtf8(element))
        if (c != U' ' && c != 0xA0 && c != 0x202F) chiffres += Utf8(std::u32string(1, c));
    const auto n = LireEntier(chiffres);
    return n && *n > 0 ? *n : 1000;
}

TCaractere CaractereCreation(int32_t plafond, int32_t concentration, int32_t style, int32_t fantaisie,
                             bool feminin) {
    TCaractere c;
    c.Plafond = plafond;
    // The starting level is three below the ceiling and at least 1: a ceiling of 10 starts at 7,
    // and a ceiling of 2 starts at 1.
    c.NiveauDepart = std::max(plafond - 3, 1);
    c.Concentration = concentration;
    c.Style = style;
    c.Fantaisie = fantaisie;
    c.NbPartiesHumains = 0;
    c.Feminin = feminin;
    Normaliser(c);
    return c;
}

TCaractere CaractereEdite(const TCaractere& fichier, int32_t plafond, int32_t concentration, int32_t style,
                          int32_t fantaisie, bool feminin) {
    // Every field not passed in, such as NiveauDepart and NbPartiesHumains, keeps the value from
    // the file.
    TCaractere c = fichier;
    c.Plafond = plafond;
    c.Concentration = concentration;
    c.Style = style;
    c.Fantaisie = fantaisie;
    c.Feminin = feminin;
    Normaliser(c);
    return c;
}

std::string LibelleNiveauMaximal(int32_t plafond) {
    return "Niveau maximal : " + Nombre(plafond) + " / 10";
}
std::string LibelleNiveauMaximal(int32_t plafond, int32_t depart) {
    return LibelleNiveauMaximal(plafond) + " (départ : " + Nombre(depart) + ")";
}
std::string LibelleConcentration(int32_t concentration) {
    return "Concentration : " + Nombre(concentration) + " / 10";
}
std::string LibelleCurseurStyle(int32_t style) {
    return "Style : " + LibelleStyle(style);
}
std::string LibelleFantaisie(int32_t fantaisie) {
    return "Fantaisie : " + Nombre(fantaisie) + " / 10";
}
std::string LibelleNiveauActuel(int32_t niveau) {
    return "Niveau actuel : " + Nombre(niveau);
}
std::string LibellePartiesJouees(int32_t nbFormation, int32_t nbPartiesHumains) {
    return "Parties : " + Nombre(nbFormation) + " (dont " + Nombre(nbPartiesHumains) + " contre vous)";
}
std::string LibellePositionsRetenues(int32_t nbEtats) {
    return "Positions retenues : " + Nombre(nbEtats);
}
std::string LibelleNumeroJoueur(int32_t numero) {
    return "Joueur virtuel n° " + Nombre(numero);
}
std::string LibellePartiesCreation(int32_t nbParties) {
    return "Nb total de parties à jouer = " + Nombre(nbParties);
}
std::string LibelleRenforcement(int32_t nbRenforcement) {
    return "Nb parties de renforcement = " + Nombre(nbRenforcement);
}

int32_t NiveauAffiche(const TFicheJoueur& fiche, const TCaractere& caractere) {
    return NiveauActuel(caractere, fiche.NbFormation, fiche.NbFormationInitiale);
}

TTailleImage TailleVisagePersonnalise(int32_t largeur, int32_t hauteur) {
    // A zero or negative side gives the empty size.
    if (largeur < 1 || hauteur < 1) return {};
    double echelle = 1;
    // Images are only shrunk, never enlarged, with one factor for both sides so the shape is kept.
    // Rounding cannot take a side below 1 pixel.
    if (largeur > LargeurVisage || hauteur > HauteurVisage)
        echelle = std::min(double(LargeurVisage) / largeur, double(HauteurVisage) / hauteur);
    auto cote = [echelle](int32_t n) {
        return static_cast<int32_t>(std::max<int64_t>(Arrondir(n * echelle), 1));
    };
    return {cote(largeur), cote(hauteur)};
}

int32_t JoueurVoisin(int32_t courant, int32_t pas, int32_t nombre) {
    if (nombre < 1) return 0;
    // An out-of-range current number is first clamped into 1..nombre. The double modulo keeps
    // negative steps in range: courant 1, pas −1, nombre 5 gives i = 0 and ((−1 % 5) + 5) % 5 = 4,
    // so player 5.
    const int32_t i = std::clamp(courant, 1, nombre) - 1;
    return ((i + pas) % nombre + nombre) % nombre + 1;
}

// ---- Longues opérations ----

std::optional<TFicheJoueur> LireJoueurAffiche(TBackupFile& archive, const std::string& cheminArchive) {
    const TFichiersTravail t;
    // Stale copies from an earlier extraction are removed first, so the Existe test below reflects
    // only this archive.
    Supprimer(t.Joueur);
    Supprimer(t.Visage);
    if (!Extraire(archive, cheminArchive, 2) || !Existe(t.Joueur)) return std::nullopt;
    return LireFicheJoueur(t.Joueur);
}

std::optional<std::string> ValiderJoueur(TBackupFile& archive, const std::string& cheminArchive,
                                         const std::string& nom, const TCaractere& caractere,
                                         const std::string& visageBmp) {
    const TFichiersTravail t;
    if (!visageBmp.empty() && !EcrireFichierAtomique(t.Visage, visageBmp)) return std::nullopt;
    if (!ModifierFicheJoueur(t.Joueur, nom, caractere)) return std::nullopt;
    // Removing Etats before extracting keeps an old copy out of the new archive; it is removed
    // again on both the failure and success paths.
    Supprimer(t.Etats);
    if (!Extraire(archive, cheminArchive, 3)) {
        Supprimer(t.Etats);
        return std::nullopt;
    }
    // La nouvelle archive d'abord : si elle ne peut être écrite, l'ancienne reste.
    const std::string cible = CheminArchiveJoueur(nom);
    const bool ecrit = archive.Backup({t.Joueur, t.Etats, t.Visage}, cible);
    Supprimer(t.Etats);
    if (!ecrit) return std::nullopt;
    // Un nom changé déplace le joueur : l'ancienne archive s'en va (pas quand le système
    // de fichiers, insensible à la casse, a écrit dans le même fichier).
    if (!MemeFichier(cheminArchive, cible)) Supprimer(cheminArchive);
    // The caller receives the path of the archive now holding the player, which differs from
    // cheminArchive after a rename.
    return cible;
}

bool SupprimerJoueur(const std::string& cheminArchive) {
    const TFichiersTravail t;
    Supprimer(t.Joueur);
    Supprimer(t.Visage);
    Supprimer(cheminArchive);
    // Success means the archive is gone from the disk, whether or not it was there before.
    return !Existe(cheminArchive);
}

TResultatOperation ExecuterOperation(TBackupFile& archive, const std::string& cheminArchive,
                                     TModeOperation mode, int32_t nbParties,
                                     const std::function<void(int32_t, int32_t)>& debutParties) {
    const TFichiersTravail t;
    TResultatOperation r;
    // Cancellation is cleared before any work, so a request left over from an earlier operation
    // does not stop this one.
    Annulation = Faux;
    SignalerProgression(0, 1, TexteLectureMemoire);
    // Tout le joueur dans le dossier de travail, puis chargé : l'interface respire pendant
    // la lecture des états, et un « Annuler » la coupe (EtatChargement remis à 0).
    if (!Extraire(archive, cheminArchive, 0)) {
        r.Issue = TIssueOperation::MemoireIllisible;
    } else {
        ChargerPersonnage(t.Dossier);
        if (Annulation)
            r.Issue = TIssueOperation::Annulee;
        else if (EtatChargement != ChargementReussi)
            r.Issue = TIssueOperation::MemoireIllisible;
        else
            r.Issue = TIssueOperation::Reussie;
        // The loading state goes back to none on every outcome, including a cancelled load.
        EtatChargement = ChargementAucun;
    }
    if (r.Issue == TIssueOperation::Reussie) {
        if (mode == TModeOperation::Entrainement) {
            r.NbParties = nbParties;
            r.NbRenforcement = RenforcementEntrainement(nbParties, Personnage.NbFormationInitiale,
                                                        Personnage.NbRenforcementInitial);
        } else {
            // Le joueur tel qu'il était juste après sa création : mêmes compteurs initiaux,
            // mémoire vide, aucune partie contre une personne.
            TCaractere c = Personnage.Caractere;
            c.NbPartiesHumains = 0;
            InitialiserPersonnage(Personnage.Nom, Personnage.ID, Personnage.CE, Personnage.CA,
                                  Personnage.NbFormationInitiale, Personnage.NbRenforcementInitial, c);
            r.NbParties = Personnage.NbFormationInitiale;
            r.NbRenforcement = Personnage.NbRenforcementInitial;
        }
        if (debutParties) debutParties(r.NbParties, r.NbRenforcement);
        // Assimiler repart d'un drapeau baissé : une annulation déjà demandée se lit avant.
        if (Annulation || !Assimiler(r.NbParties, r.NbRenforcement) || Annulation)
            r.Issue = TIssueOperation::Annulee;
    }
    if (r.Issue == TIssueOperation::Reussie) {
        if (mode == TModeOperation::Entrainement) {
            // Only training adds to the counters; a reset keeps the initial values set by
            // InitialiserPersonnage.
            Personnage.NbFormation += r.NbParties;
            Personnage.NbRenforcement += r.NbRenforcement;
        }
        // L'archive n'est refaite qu'après un enregistrement complet et non annulé.
        const bool enregistre = EnregistrerPersonnage(t.Joueur, t.Etats) && !Annulation &&
                                archive.Backup({t.Joueur, t.Etats, t.Visage}, cheminArchive);
        if (enregistre)
            r.Niveau =
                NiveauActuel(Personnage.Caractere, Personnage.NbFormation, Personnage.NbFormationInitiale);
        else
            r.Issue = TIssueOperation::EnregistrementAnnule;
    }
    // The loaded player is freed and the large states copy removed on every path; the Joueur and
    // Visage working copies stay in the folder.
    ViderMemoire();
    Supprimer(t.Etats);
    return r;
}

std::string StatutOperation(const TResultatOperation& resultat, TModeOperation mode,
                            const std::string& element) {
    switch (resultat.Issue) {
    case TIssueOperation::Reussie:
        return mode == TModeOperation::NiveauBase
                   ? TexteNiveauBaseRetabli
                   : element + " parties jouées (niveau " + Nombre(resultat.Niveau) + ").";
    case TIssueOperation::Annulee:
        return TexteEntrainementAnnule;
    case TIssueOperation::EnregistrementAnnule:
        return TexteEnregistrementAnnule;
    case TIssueOperation::MemoireIllisible:
        // An unreadable memory gives the empty string, so the caller shows no status text.
        break;
    }
    return {};
}

TIssueCreation CreerJoueur(TBackupFile& archive, const std::string& nom, double id,
                           const TCaractere& caractere, int32_t nbParties, int32_t nbRenforcement,
                           const std::string& visageBmp) {
    const TFichiersTravail t;
    Annulation = Faux;
    const bool forme =
        FormerNouveauJoueur(nom, id, CECreation, CACreation, nbParties, nbRenforcement, caractere) &&
        !Annulation;
    TIssueCreation issue = TIssueCreation::Annulee;
    if (forme) {
        SignalerProgression(0, 1, TexteSauvegardeInformations);
        std::error_code erreur;
        fs::create_directories(t.Dossier, erreur);
        Supprimer(t.Visage);
        const bool visage = visageBmp.empty() || EcrireFichierAtomique(t.Visage, visageBmp);
        const bool enregistre = EnregistrerPersonnage(t.Joueur, t.Etats);
        // Annulé pendant l'enregistrement : rien n'est gardé.
        if (Annulation)
            issue = TIssueCreation::Annulee;
        else if (visage && enregistre &&
                 archive.Backup({t.Joueur, t.Etats, t.Visage}, CheminArchiveJoueur(nom)))
            issue = TIssueCreation::Creee;
        else
            issue = TIssueCreation::Echec;
    }
    // The three working copies are removed on every outcome, since the finished player lives only
    // in its archive.
    for (const std::string& f : {t.Joueur, t.Etats, t.Visage})
        Supprimer(f);
    ViderMemoire();
    return issue;
}

// ---- Temps restant ----

void TEstimationTemps::Commencer(int32_t nbParties, int32_t nbRenforcement) {
    FParties = std::max(nbParties, 0);
    // Reinforcement is clamped to 0..FParties. When every game is a reinforcement game, that phase
    // starts at time 0, because no simple phase will mark its start.
    FRenforcement = std::clamp(nbRenforcement, 0, FParties);
    FDebutRenforcement = FRenforcement == FParties ? 0 : -1;
    FDureeSimple = 0;
}

std::optional<double> TEstimationTemps::Restant(int32_t fait, double ecoule) {
    // Trop tôt, la durée d'une partie ne se mesure pas encore.
    constexpr double EcouleMinimum = 0.3;
    // Parties fictives à la durée supposée, qui lissent les premières mesures d'une phase.
    constexpr double PartiesSupposees = 3;
    // Simple games come first, then reinforcement games. Example: FParties 100, FRenforcement 20,
    // fait 40 after 20 s gives FDureeSimple 0.5 and 40 × 0.5 + 20 × 0.5 × RapportMesure seconds
    // left. The last simple game records the time at which reinforcement begins.
    const int32_t simples = FParties - FRenforcement;
    if (fait <= 0 || fait > FParties) return std::nullopt;
    if (fait <= simples) {
        FDureeSimple = ecoule / fait;
        if (fait == simples) FDebutRenforcement = ecoule;
        if (ecoule < EcouleMinimum) return std::nullopt;
        return (simples - fait) * FDureeSimple + FRenforcement * FDureeSimple * RapportMesure;
    }
    if (FDebutRenforcement < 0) FDebutRenforcement = ecoule; // le début de la phase n'a pas été vu
    // Three imagined games at the assumed duration blend with the measured ones: with an assumed 1
    // s, two games in 5 s give (5 + 3) / (2 + 3) = 1.6 s per game.
    const double suppose = FDureeSimple > 0 ? FDureeSimple * RapportMesure : 0;
    const int32_t joues = fait - simples;
    const double duree =
        suppose > 0 ? (ecoule - FDebutRenforcement + PartiesSupposees * suppose) / (joues + PartiesSupposees)
                    : (ecoule - FDebutRenforcement) / joues;
    // Une partie de renforcement mesurée sur assez de parties donne son propre poids aux suivantes.
    if (FDureeSimple > 0 && joues >= PartiesPourRapport && FDebutRenforcement > 0)
        RapportMesure = (ecoule - FDebutRenforcement) / joues / FDureeSimple;
    if (ecoule < EcouleMinimum) return std::nullopt;
    return (FParties - fait) * duree;
}

std::string TexteTempsRestant(double secondes) {
    // Negative input counts as zero before rounding. Example: 3725 s gives "encore 1 h 02 min",
    // with the seconds dropped above an hour.
    const auto s = static_cast<int64_t>(std::llround(std::max(secondes, 0.0)));
    if (s < 1) return "moins d'une seconde";
    char texte[64];
    if (s < 60)
        std::snprintf(texte, sizeof texte, "encore %lld s", static_cast<long long>(s));
    else if (s < 3600)
        std::snprintf(texte, sizeof texte, "encore %lld min %02lld s", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
    else
        std::snprintf(texte, sizeof texte, "encore %lld h %02lld min", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60));
    return texte;
}
