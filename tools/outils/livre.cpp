// alvane-outils livre : calcule le livre d'ouvertures du solveur exact (des heures pour la
// profondeur du livre porté : à lancer avec nice). Le calcul de la dernière couche est noté
// dans FICHIER.journal au fil de l'eau ; relancée, la commande reprend où elle s'était
// arrêtée. Les octets ne dépendent que de la profondeur.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "commandes.h"
#include "opponents/livre.h"
#include "shell/fichiers.h"

namespace {

std::optional<int64_t> Entier(const std::string& texte) {
    int64_t v = 0;
    const char* fin = texte.data() + texte.size();
    const auto [p, ec] = std::from_chars(texte.data(), fin, v);
    if (ec != std::errc() || p != fin) return std::nullopt;
    return v;
}

// Le journal : une ligne « clé valeur colonne symétrique » par position de la dernière
// couche. Une ligne coupée par l'arrêt du processus est ignorée et recalculée.
std::unordered_map<uint64_t, TEntreeLivre> LireJournal(const std::string& chemin) {
    std::unordered_map<uint64_t, TEntreeLivre> connues;
    std::ifstream f(chemin);
    std::string ligne;
    while (std::getline(f, ligne)) {
        std::istringstream mots(ligne);
        uint64_t cle = 0;
        int32_t valeur = 0, colonne = 0, symetrique = 0;
        std::string reste;
        if (!(mots >> cle >> valeur >> colonne >> symetrique) || (mots >> reste)) continue;
        if (valeur < -ValeurMaximale || valeur > ValeurMaximale || colonne < 1 || colonne > NbColonnes ||
            (symetrique != 0 && symetrique != 1))
            continue;
        connues[cle] = {valeur, colonne, symetrique == 1};
    }
    return connues;
}

// « K/N » : la part K (1..N) des positions de la dernière couche.
std::optional<TPartLivre> Part(const std::string& texte) {
    const size_t barre = texte.find('/');
    if (barre == std::string::npos) return std::nullopt;
    const auto k = Entier(texte.substr(0, barre)), n = Entier(texte.substr(barre + 1));
    if (!k || !n || *n < 1 || *n > 64 || *k < 1 || *k > *n) return std::nullopt;
    return TPartLivre{static_cast<size_t>(*k), static_cast<size_t>(*n)};
}

int Livre(std::vector<std::string> a) {
    // --part K/N : ce processus ne calcule que la part K des positions de la dernière
    // couche, la note au journal commun et s'arrête là ; plusieurs processus se partagent
    // ainsi le calcul, puis une dernière commande sans --part reprend tout le journal et
    // écrit le livre.
    std::optional<TPartLivre> part;
    if (a.size() >= 2 && a[a.size() - 2] == "--part") {
        part = Part(a.back());
        if (!part) a.clear();
        else a.resize(a.size() - 2);
    }
    const auto profondeur = a.size() >= 2 ? Entier(a[1]) : std::nullopt;
    const auto memoire = a.size() == 3 ? Entier(a[2]) : std::optional<int64_t>(256);
    if (a.size() < 2 || a.size() > 3 || !profondeur || *profondeur < 0 || *profondeur > MaxProfondeurLivre ||
        !memoire || *memoire < 2 || *memoire > 65536) {
        std::cerr << "Usage : alvane-outils livre FICHIER PROFONDEUR(0.." << MaxProfondeurLivre
                  << ") [MEMOIRE_MO, 256 par défaut] [--part K/N]\n";
        return 1;
    }
    const std::string cheminJournal = a[0] + ".journal";
    auto connues = LireJournal(cheminJournal);
    if (!connues.empty()) std::cerr << connues.size() << " positions reprises de " << cheminJournal << "\n";
    std::ofstream suite(cheminJournal, std::ios::app);
    if (!suite) {
        std::cerr << "Impossible d'écrire " << cheminJournal << "\n";
        return 1;
    }

    TSolveur solveur(static_cast<size_t>(*memoire) * MegaOctet);
    TJournalLivre journal;
    journal.Retrouver = [&](uint64_t cle) -> std::optional<TEntreeLivre> {
        const auto i = connues.find(cle);
        if (i == connues.end()) return std::nullopt;
        return i->second;
    };
    journal.Noter = [&](uint64_t cle, const TEntreeLivre& e) {
        suite << cle << ' ' << e.Valeur << ' ' << e.Colonne << ' ' << (e.Symetrique ? 1 : 0) << '\n' << std::flush;
    };

    const auto debut = std::chrono::steady_clock::now();
    auto minutes = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count() / 60.0;
    };
    auto dernier = std::chrono::steady_clock::now() - std::chrono::hours(1);
    const auto livre = GenererLivre(static_cast<int32_t>(*profondeur), solveur,
                                    [&](const std::string& etape, size_t fait, size_t total) {
                                        const auto maintenant = std::chrono::steady_clock::now();
                                        if (etape != "recherche" || maintenant - dernier > std::chrono::seconds(30)) {
                                            dernier = maintenant;
                                            char texte[160];
                                            std::snprintf(texte, sizeof texte, "%s %zu/%zu, %.1f min, %llu nœuds\n",
                                                          etape.c_str(), fait, total, minutes(),
                                                          static_cast<unsigned long long>(solveur.Noeuds()));
                                            std::cerr << texte;
                                        }
                                        return true;
                                    },
                                    journal, part.value_or(TPartLivre{}));
    if (part) {
        std::cerr << "Part " << part->Numero << "/" << part->Nombre << " calculée en " << minutes() << " min\n";
        return 0;
    }
    if (!livre) return 1;
    suite.close();
    const std::string octets(livre->begin(), livre->end());
    if (!EcrireFichierAtomique(a[0], octets)) {
        std::cerr << "Impossible d'écrire " << a[0] << "\n";
        return 1;
    }
    std::error_code erreur;
    std::filesystem::remove(cheminJournal, erreur); // le livre est là : le journal ne sert plus
    const auto relu = TLivre::Lire(*livre);
    char texte[160];
    std::snprintf(texte, sizeof texte, "%s : profondeur %lld, %zu positions, %zu octets, %.1f min\n", a[0].c_str(),
                  static_cast<long long>(*profondeur), relu ? relu->NbEntrees() : size_t{0}, livre->size(),
                  minutes());
    std::cout << texte;
    return 0;
}

TEnregistrementCommande enregistrement("livre",
                                       "livre FICHIER PROFONDEUR [MEMOIRE_MO] [--part K/N] : calcule le livre "
                                       "d'ouvertures du solveur exact (reprend un calcul interrompu)",
                                       Livre);

} // namespace
