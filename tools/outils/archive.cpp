// archive : lister, extraire et créer les archives de joueurs (.kvj) qu'on s'échange.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "commandes.h"
#include "players/archive.h"

namespace {

int Echec(const std::string& message) {
    std::cerr << message << "\n";
    return 1;
}

// Un membre décodé plus grand que ceci demande --sans-limite : assez pour tout vrai joueur,
// assez peu pour qu'une bombe de décompression ne remplisse pas le disque.
constexpr uint64_t BudgetOutil = uint64_t{1} << 30;

uint64_t BudgetLigneDeCommande(const std::string&) { return BudgetOutil; }

int Archive(std::vector<std::string> a) {
    const std::string usage = "Usage : alvane-outils archive lister FICHIER | extraire FICHIER DOSSIER "
                              "[--sans-limite] | creer FICHIER MEMBRE…";
    if (a.size() < 2) return Echec(usage);
    const std::string action = a[0];
    const std::string fichier = a[1];
    TBackupFile archive;
    archive.Budget = BudgetLigneDeCommande;
    if (action != "creer" && a.back() == "--sans-limite") {
        archive.Budget = SansBudget;
        a.pop_back();
    }
    if (action == "lister" && a.size() == 2) {
        std::ifstream flux(fichier, std::ios::binary);
        if (!flux) return Echec("Fichier introuvable : " + fichier);
        const auto membres = ListerArchive(flux, archive.Budget);
        if (!membres)
            return Echec("Archive illisible (ou membre de plus de 1 Gio : --sans-limite) : " + fichier);
        for (const TMembreArchive& m : *membres) {
            char date[16];
            std::snprintf(date, sizeof date, "%08X", static_cast<unsigned>(m.Date));
            std::cout << m.Nom << "\t" << m.Taille << "\t" << date << "\n";
        }
        return 0;
    }
    if (action == "extraire" && a.size() == 3) {
        std::error_code erreur;
        if (!std::filesystem::is_regular_file(fichier, erreur))
            return Echec("Fichier introuvable : " + fichier);
        if (!archive.Restore(fichier, a[2]))
            return Echec("Archive illisible (ou membre de plus de 1 Gio : --sans-limite) : " + fichier);
        return 0;
    }
    if (action == "creer" && a.size() >= 3) {
        const std::vector<std::string> membres(a.begin() + 2, a.end());
        // L'archive laisserait de côté un fichier absent : ici c'est sûrement une faute de frappe.
        for (const std::string& m : membres) {
            std::error_code erreur;
            if (!std::filesystem::is_regular_file(m, erreur)) return Echec("Fichier introuvable : " + m);
        }
        if (!archive.Backup(membres, fichier)) return Echec("Impossible d'écrire l'archive : " + fichier);
        return 0;
    }
    return Echec(usage);
}

TEnregistrementCommande
    enregistrement("archive",
                   "archive lister FICHIER | extraire FICHIER DOSSIER [--sans-limite] | creer FICHIER MEMBRE… : "
                   "archives de joueurs virtuels",
                   Archive);

} // namespace
