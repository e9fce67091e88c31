/*
 * Chooses the help page for what is on screen and finds the help file. Open dialogs take
 * precedence over the menu page, and the file in the program folder takes precedence over the
 * backup copy.
 */
#include "shell/sujets_aide.h"

#include <filesystem>
#include <system_error>

#include "shell/valeurs.h"

std::string SujetAide(const TEcranAide& ecran) {
    if (ecran.GestionVisible) return "joueursvirtuels.htm";
    // The players window is checked before the saved-games browser, so it wins when both are
    // visible.
    if (ecran.NavigateurVisible) return ecran.NavigateurEnregistre ? "enregistrer.htm" : "ouvrir.htm";
    switch (ecran.EcranEnCours) {
    case PageDeuxJoueurs:
        return "deuxjoueurs.htm";
    case PageReseau:
    case PageRejointLocale:
    case PageCreationLocale:
    case PageCreationInternet:
    case PageRejointInternet:
        return "reseau.htm";
    case PageVirtuel:
        return "virtuel.htm";
    case PageOrdinateur:
        return "ordinateur.htm";
    default:
        return "index.htm";
    }
}

std::string CheminFichierAide(const std::string& dossierProgramme) {
    namespace fs = std::filesystem;
    const fs::path dossier(dossierProgramme);
    for (const fs::path& chemin : {dossier / NomFichierAide, dossier / FichierAideSecours}) {
        // With an error code, an unreadable path counts as not found instead of throwing.
        std::error_code erreur;
        if (fs::is_regular_file(chemin, erreur)) return chemin.string();
    }
    return {};
}
