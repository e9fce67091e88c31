// joueur : les champs d'un joueur virtuel (.kvj), un « Champ=valeur » par ligne.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "commandes.h"
#include "players/archive.h"
#include "players/joueur.h"
#include "shell/texte.h"

namespace {

// The archive is restored into a fresh temporary folder, loaded from there, and the folder is
// removed before the outcome is checked.
int JoueurVirtuel(const std::vector<std::string>& a) {
    if (a.size() != 1) {
        std::cerr << "Usage : alvane-outils joueur FICHIER.kvj\n";
        return 1;
    }
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(a[0], erreur)) {
        std::cerr << "Fichier introuvable : " << a[0] << "\n";
        return 1;
    }
    // Un dossier de travail à soi : celui du jeu peut servir au même moment.
    std::string travail = (std::filesystem::temp_directory_path() / "alvane-joueur-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in the string's own buffer, so travail then names the
    // created folder.
    if (!mkdtemp(travail.data())) {
        std::cerr << "Impossible de créer un dossier temporaire\n";
        return 1;
    }
    TBackupFile archive;
    const bool restaure = archive.Restore(a[0], travail);
    // When the restore fails ChargerPersonnage is not called and the message is the
    // unreadable-archive text.
    const std::string message = restaure ? ChargerPersonnage(travail) : TexteArchiveIllisible;
    // Removal happens on every path past this point, and its error is not checked.
    std::filesystem::remove_all(travail, erreur);
    // Success is read from the global load state, and the fields below come from the global
    // Personnage.
    if (EtatChargement != ChargementReussi) {
        std::cerr << "Joueur illisible : " << a[0] << " (" << message << ")\n";
        return 1;
    }
    const TPersonnage& p = Personnage;
    const TCaractere& c = p.Caractere;
    // One Champ=valeur line per field: ID goes through EcrireReel and Feminin prints as 1 or 0.
    std::cout << "Nom=" << p.Nom << "\nID=" << EcrireReel(p.ID) << "\nNbFormation=" << p.NbFormation
              << "\nNbRenforcement=" << p.NbRenforcement << "\nNbFormationInitiale=" << p.NbFormationInitiale
              << "\nNbRenforcementInitial=" << p.NbRenforcementInitial << "\nCE=" << p.CE << "\nCA=" << p.CA
              << "\nPlafond=" << c.Plafond << "\nNiveauDepart=" << c.NiveauDepart
              << "\nConcentration=" << c.Concentration << "\nStyle=" << c.Style
              << "\nFantaisie=" << c.Fantaisie << "\nNbPartiesHumains=" << c.NbPartiesHumains
              << "\nFeminin=" << (c.Feminin ? 1 : 0) << "\nNombreEtats=" << NombreEtats() << "\n";
    return 0;
}

// The constructor inserts into CommandesOutils() during static initialisation; map operator[]
// means a later registration with the same name replaces this one.
TEnregistrementCommande enregistrement("joueur", "joueur FICHIER.kvj : les champs d'un joueur virtuel",
                                       JoueurVirtuel);

} // namespace
