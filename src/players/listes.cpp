#include "players/listes.h"

#include <algorithm>
#include <filesystem>

#include "players/joueur.h"
#include "shell/dossiers.h"
#include "shell/texte.h"

namespace fs = std::filesystem;

std::vector<TJoueurVirtuel> JoueursVirtuels;
int32_t JoueurVirtuelCourant = 0;

namespace {

// Les archives refusées ne prennent pas de place dans la liste : des dizaines de fichiers
// abîmés rangés avant les vrais joueurs ne les cachent pas. Le parcours reste borné par le
// nombre d'archives ouvertes, bien au-delà de ce que cinquante joueurs et quelques débris
// demandent.
constexpr size_t NbArchivesExamineesMaximum = 1000;

// Membres extraits selon l'étiquette :
//   étiquette | gestion                | menu principal
//   0         | tout                   | tout
//   1         | Joueur.kv              | tout
//   2         | Joueur.kv, Visage.bmp  | Joueur.kv, Visage.bmp
//   3         | Etats.kv               | Joueur.kv, Etats.kv
std::vector<std::string> MembresSelectionnes(TFenetreJoueurs fenetre, int32_t etiquette) {
    const bool gestion = fenetre == TFenetreJoueurs::Gestion;
    switch (etiquette) {
    case 1:
        return gestion ? std::vector<std::string>{NomFichierJoueur} : std::vector<std::string>{};
    case 2:
        return {NomFichierJoueur, NomFichierVisage};
    case 3:
        return gestion ? std::vector<std::string>{NomFichierEtats}
                       : std::vector<std::string>{NomFichierJoueur, NomFichierEtats};
    default:
        return {};
    }
}

void SupprimerFichier(const std::string& chemin) {
    std::error_code erreur;
    fs::remove(chemin, erreur); // une copie de travail absente n'est pas une erreur
}

// Extrait les membres de l'étiquette, puis lit le nom et l'ID de la copie de travail.
struct TLecture {
    std::string Nom;
    double ID = 0;
};
std::optional<TLecture> LireArchive(TBackupFile& archive, const std::string& kvj, TFenetreJoueurs fenetre,
                                    int32_t etiquette, const std::string& travail) {
    // Une copie laissée par une autre archive ne doit pas passer pour celle-ci.
    for (const std::string& membre : {NomFichierJoueur, NomFichierEtats, NomFichierVisage})
        SupprimerFichier(travail + membre);
    archive.Tag = etiquette;
    const TRestoreFileEvent avant = archive.OnRestoreFile;
    archive.OnRestoreFile = SelectionMembres(fenetre, travail);
    const bool restaure = archive.Restore(kvj, travail);
    archive.OnRestoreFile = avant;
    archive.Tag = 0;
    if (!restaure) return std::nullopt;
    const auto texte = LireFichierEntier(travail + NomFichierJoueur, TailleJoueurMaximale);
    if (!texte) return std::nullopt;
    const std::vector<std::string> lignes = LignesTexte(*texte);
    if (lignes.size() < 2) return std::nullopt;
    const auto id = LireReel(lignes[1]);
    if (!id) return std::nullopt;
    return TLecture{lignes[0], *id};
}

// Du plus ancien au plus récent : l'ordre de création.
template <typename T> void TrierParDate(std::vector<T>& liste) {
    std::stable_sort(liste.begin(), liste.end(), [](const T& a, const T& b) { return a.Date < b.Date; });
}

bool VisageBmp(const std::string& octets) {
    return octets.size() > 2 && octets.compare(0, 2, "BM") == 0;
}

} // namespace

const TJoueurVirtuel* JoueurVirtuelChoisi() {
    if (JoueurVirtuelCourant < 1 || static_cast<size_t>(JoueurVirtuelCourant) > JoueursVirtuels.size())
        return nullptr;
    return &JoueursVirtuels[static_cast<size_t>(JoueurVirtuelCourant - 1)];
}

TRestoreFileEvent SelectionMembres(TFenetreJoueurs fenetre, const std::string& dossierTravail) {
    return [fenetre, dossierTravail](TBackupFile& archive, std::string& nom, int32_t, bool& extraire) {
        const std::vector<std::string> membres = MembresSelectionnes(fenetre, archive.Tag);
        if (membres.empty()) return;
        extraire = std::any_of(membres.begin(), membres.end(),
                               [&](const std::string& m) { return EgalSansCasse(nom, dossierTravail + m); });
    };
}

std::vector<TRangJoueur> LireJoueurs(TBackupFile& archive) {
    std::vector<TRangJoueur> rangs;
    const std::string travail = CheminTemporaire();
    size_t lues = 0;
    for (const std::string& kvj : ListerFichiers(CheminJoueurs(), "*" + ExtensionJoueur)) {
        if (rangs.size() >= NbJoueursMaximum || lues++ >= NbArchivesExamineesMaximum) break;
        const auto lu = LireArchive(archive, kvj, TFenetreJoueurs::Gestion, 1, travail);
        // Deux copies d'un même joueur n'apparaissent qu'une fois : la première listée gagne.
        if (lu &&
            std::none_of(rangs.begin(), rangs.end(), [&](const TRangJoueur& r) { return r.Date == lu->ID; }))
            rangs.push_back({kvj, lu->ID});
        SupprimerFichier(travail + NomFichierJoueur);
    }
    TrierParDate(rangs);
    return rangs;
}

std::vector<TJoueurVirtuel>
LireJoueursVirtuels(TBackupFile& archive, const std::function<bool(const std::string&)>& visageLisible) {
    std::vector<TJoueurVirtuel> joueurs;
    const std::string travail = CheminTemporaire();
    size_t lues = 0;
    for (const std::string& kvj : ListerFichiers(CheminJoueurs(), "*" + ExtensionJoueur)) {
        if (joueurs.size() >= NbJoueursMaximum || lues++ >= NbArchivesExamineesMaximum) break;
        const auto lu = LireArchive(archive, kvj, TFenetreJoueurs::Menu, 2, travail);
        if (lu && std::none_of(joueurs.begin(), joueurs.end(),
                               [&](const TJoueurVirtuel& j) { return j.Date == lu->ID; })) {
            // Un joueur sans visage lisible n'est pas listé.
            const auto visage = LireFichierEntier(travail + NomFichierVisage, TailleJoueurMaximale * 4);
            if (visage && (visageLisible ? visageLisible(*visage) : VisageBmp(*visage)))
                joueurs.push_back({kvj, lu->Nom, *visage, lu->ID});
        }
        SupprimerFichier(travail + NomFichierJoueur);
        SupprimerFichier(travail + NomFichierVisage);
    }
    SupprimerDossier(travail);
    TrierParDate(joueurs);
    return joueurs;
}

std::string ChargerJoueurVirtuel(TBackupFile& archive, const std::string& nomFichier) {
    const std::string travail = CheminTemporaire();
    archive.Tag = 3;
    const TRestoreFileEvent avant = archive.OnRestoreFile;
    archive.OnRestoreFile = SelectionMembres(TFenetreJoueurs::Menu, travail);
    SupprimerDossier(travail);
    const bool restaure = archive.Restore(nomFichier, travail);
    archive.OnRestoreFile = avant;
    archive.Tag = 0;
    std::string erreur;
    if (restaure) {
        erreur = ChargerPersonnage(travail);
    } else {
        // Une archive abîmée ne charge rien, pas même à moitié.
        EtatChargement = ChargementAucun;
        ViderMemoire();
        erreur = TexteArchiveIllisible;
    }
    SupprimerDossier(travail);
    return erreur;
}

bool EnregistrerJoueurVirtuel(TBackupFile& archive, const TJoueurVirtuel& joueur) {
    const std::string travail = CheminTemporaire();
    std::error_code erreur;
    fs::create_directories(travail, erreur);
    const std::string fichiers[3] = {travail + NomFichierJoueur, travail + NomFichierEtats,
                                     travail + NomFichierVisage};
    // L'archive n'est refaite qu'après un enregistrement complet : sinon l'ancienne reste.
    bool ok = EnregistrerPersonnage(fichiers[0], fichiers[1]) && !Annulation &&
              EcrireFichierAtomique(fichiers[2], joueur.Visage) &&
              archive.Backup({fichiers[0], fichiers[1], fichiers[2]}, joueur.NomFichier);
    SupprimerDossier(travail);
    return ok;
}
