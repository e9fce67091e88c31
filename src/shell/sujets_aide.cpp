#include "shell/sujets_aide.h"

#include <filesystem>
#include <system_error>

std::string SujetAide(const TEcranAide& ecran) {
    if (ecran.GestionVisible) return "joueursvirtuels.htm";
    if (ecran.NavigateurVisible) return ecran.NavigateurEnregistre ? "enregistrer.htm" : "ouvrir.htm";
    switch (ecran.EcranEnCours) {
    case 4:
        return "deuxjoueurs.htm";
    case 5:
    case 6:
    case 13:
    case 14:
    case 15:
        return "reseau.htm";
    case 7:
        return "virtuel.htm";
    case 8:
        return "ordinateur.htm";
    default:
        return "index.htm";
    }
}

std::string CheminFichierAide(const std::string& dossierProgramme) {
    namespace fs = std::filesystem;
    const fs::path dossier(dossierProgramme);
    for (const fs::path& chemin : {dossier / NomFichierAide, dossier / FichierAideSecours}) {
        std::error_code erreur;
        if (fs::is_regular_file(chemin, erreur)) return chemin.string();
    }
    return {};
}
