/*
 * Test file helpers: TDossierJetable makes a unique temporary folder with mkdtemp and deletes it,
 * with all its contents, when destroyed. The byte helpers write or read a whole file in binary
 * mode.
 */
#pragma once
// Petits outils des tests de fichiers : un dossier jetable, des octets lus et écrits d'un coup.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TDossierJetable {
public:
    TDossierJetable() {
        std::string modele = (std::filesystem::temp_directory_path() / "alvane-joueurs-XXXXXX").string();
        // If mkdtemp fails, the path is empty and `dossier / nom` becomes a bare relative name.
        FChemin = mkdtemp(modele.data()) ? modele + "/" : std::string();
    }
    ~TDossierJetable() {
        std::error_code e;
        // The error_code overload keeps the destructor from throwing. Deleted copying keeps two
        // objects from removing the same folder.
        std::filesystem::remove_all(FChemin, e);
    }
    TDossierJetable(const TDossierJetable&) = delete;
    TDossierJetable& operator=(const TDossierJetable&) = delete;
    // Chemin terminé par « / ».
    const std::string& Chemin() const { return FChemin; }
    std::string operator/(const std::string& nom) const { return FChemin + nom; }

private:
    std::string FChemin;
};

inline void EcrireOctets(const std::string& chemin, const std::string& octets) {
    // Parent folders are created first so names like "source/..." work; trunc replaces any older
    // content.
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

inline std::string LireOctetsFichier(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Entier 32 bits petit-boutiste, pour écrire des octets attendus lisiblement.
inline std::string E32(int32_t v) {
    // The unsigned cast keeps the shifts well defined for negative values: -1 gives four 0xFF
    // bytes.
    const auto u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}
