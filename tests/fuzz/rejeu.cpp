// Rejoue des entrées de fuzz sur une cible, sans le moteur : chaque fichier des dossiers (ou
// chaque fichier) donné passe une fois par LLVMFuzzerTestOneInput. Une entrée qui fait tomber
// la cible arrête le programme (abandon ou sanitiseur), son nom écrit juste avant.
//
//   rejeu_fuzz_archive fuzz/corpus/archive
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille);

namespace {

std::vector<fs::path> Entrees(const fs::path& chemin) {
    std::vector<fs::path> fichiers;
    if (fs::is_directory(chemin)) {
        for (const auto& e : fs::recursive_directory_iterator(chemin))
            if (e.is_regular_file()) fichiers.push_back(e.path());
        std::sort(fichiers.begin(), fichiers.end());
    } else if (fs::is_regular_file(chemin)) {
        fichiers.push_back(chemin);
    }
    return fichiers;
}

// Les cibles posent leurs fichiers d'essai dans /tmp sous un nom qui porte le numéro du
// processus : partis avec lui.
void NettoyerTmp() {
    const std::string marque = "_" + std::to_string(getpid());
    std::error_code e;
    for (const auto& entree : fs::directory_iterator("/tmp", e)) {
        const std::string nom = entree.path().filename().string();
        if (nom.starts_with("alvane_fuzz_") && nom.find(marque) != std::string::npos)
            fs::remove_all(entree.path(), e);
    }
}

} // namespace

int main(int argc, char** argv) {
    size_t rejouees = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& fichier : Entrees(argv[i])) {
            std::ifstream f(fichier, std::ios::binary);
            const std::string octets{std::istreambuf_iterator<char>(f), {}};
            std::fprintf(stderr, "%s (%zu octets)\n", fichier.c_str(), octets.size());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
            ++rejouees;
        }
    }
    NettoyerTmp();
    std::fprintf(stderr, "%zu entrées rejouées\n", rejouees);
    // Un corpus vide ou introuvable ne garde plus rien : c'est un échec.
    return rejouees > 0 ? 0 : 1;
}
