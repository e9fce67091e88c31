// partie : dit si un fichier de partie enregistrée est valide et montre son contenu.
#include <filesystem>
#include <iostream>

#include "commandes.h"
#include "savedgames/fichier_partie.h"
#include "shell/ini.h"
#include "shell/texte.h"

namespace {

int PartieEnregistree(const std::vector<std::string>& a) {
    // Exactly one argument is accepted. Anything else prints usage and returns 1.
    if (a.size() != 1) {
        std::cerr << "Usage : alvane-outils partie FICHIER\n";
        return 1;
    }
    std::error_code erreur;
    // The error_code overload reports a failure instead of throwing. A missing path and a path
    // that is not a regular file are both rejected.
    if (!std::filesystem::is_regular_file(a[0], erreur)) {
        std::cerr << "Fichier introuvable : " << a[0] << "\n";
        return 1;
    }
    // Sans la liste des joueurs virtuels : un joueur virtuel y est toujours « absent » (0).
    const TFichierPartie f = LireFichierPartie(TFichierIni(a[0]), {});
    // The fields are printed as key=value lines. ID and Date go through EcrireReel instead of the
    // stream's own number format.
    std::cout << "NomPartie=" << f.NomPartie << "\nID=" << EcrireReel(f.ID) << "\nDate=" << EcrireReel(f.Date)
              << "\nFichierCorrect=" << f.FichierCorrect << "\nTypeAffrontement=" << f.TypeAffrontement
              << "\nCouleurOrdinateur=" << f.CouleurOrdinateur << "\nNbJoueursHumains=" << f.NbJoueursHumains
              << "\nDifficulte=" << f.Difficulte << "\nPremierJoueurPartie=" << f.PremierJoueurPartie;
    // These fields are indexed by colour, so the keys carry the numeric value of Jaune and Rouge.
    for (int32_t c : {Jaune, Rouge})
        std::cout << "\nDevice" << c << "=" << f.Device[c] << "\nNbPoints" << c << "=" << f.NbPoints[c]
                  << "\nNomJoueur" << c << "=" << f.NomJoueur[c];
    std::cout << "\nNoJoueurVirtuel=" << f.NoJoueurVirtuel << "\nPartieListe=" << f.PartieListe
              << "\nJoueurAGauche=" << f.JoueurAGauche << "\nEnReseau=" << f.EnReseau << "\n";
    // Le plateau, ligne du haut d'abord : J jaune, R rouge, . vide.
    for (int32_t ligne = NbLignes; ligne >= 1; --ligne) {
        std::string texte;
        for (int32_t colonne = 1; colonne <= NbColonnes; ++colonne)
            texte += ".JR"[f.Partie[colonne][ligne] == Jaune ? 1 : f.Partie[colonne][ligne] == Rouge ? 2 : 0];
        std::cout << "Partie" << ligne << "=" << texte << "\n";
    }
    // The content is printed even for an invalid file. Only the exit status and the message on
    // stderr report it.
    if (!f.FichierCorrect) {
        std::cerr << "Emplacement vide : " << a[0] << " n'est pas une partie valide\n";
        return 1;
    }
    return 0;
}

TEnregistrementCommande enregistrement("partie",
                                       "partie FICHIER : validité et contenu d'une partie enregistrée",
                                       PartieEnregistree);

} // namespace
