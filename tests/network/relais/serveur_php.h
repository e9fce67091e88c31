// Un serveur « php -S » lancé pour un test, sur 127.0.0.1 et un port libre, dans
// une copie temporaire du dossier du script ; arrêté et effacé à la destruction.
//
//   TServeurPhp serveur(contenuScript);
//   TReponse r = serveur.Poster({{"action", "creer"}, {"nom", "Alice"}});
//   // r.Statut == 200, r.Corps == "OK\t<code>\t<jeton>\n"
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct TReponse {
    long Statut = 0; // 0 : pas de réponse HTTP du tout
    std::string Entetes;
    std::string Corps;
};

using TParametres = std::vector<std::pair<std::string, std::string>>;

// Un port TCP libre sur 127.0.0.1 (0 quand il n'y en a pas).
int PortLibre();

std::string LireFichier(const std::filesystem::path& chemin);
std::string ScriptRelaisSource();

// Lance php avec ces arguments, attend sa fin ; son code de sortie, -1 en cas d'échec.
int ExecuterPhp(const std::vector<std::string>& arguments);

// Corps codé comme le fait le jeu : octets non réservés tels quels, les autres en %XX.
std::string EncoderFormulaire(const TParametres& parametres);

class TServeurPhp {
public:
    // optionsPhp précède « -S » : « -n » par exemple lance php sans ses extensions (mbstring).
    explicit TServeurPhp(const std::string& script, int nbProcessus = 1,
                         std::vector<std::string> optionsPhp = {});
    ~TServeurPhp();
    TServeurPhp(const TServeurPhp&) = delete;
    TServeurPhp& operator=(const TServeurPhp&) = delete;

    bool Pret() const { return FPid > 0; }
    const std::filesystem::path& Dossier() const { return FDossier; }
    std::filesystem::path Donnees() const { return FDossier / "donnees"; }
    // L'adresse du script, comme le jeu la tape.
    std::string Adresse() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/index.php"; }

    // Requête brute : corps déjà codé, chaîne de requête facultative (sans « ? »).
    TReponse Requete(const std::string& corps, const std::string& requete = "") const;
    TReponse Poster(const TParametres& parametres) const;

private:
    bool Demarrer(int nbProcessus, const std::vector<std::string>& optionsPhp);
    void Arreter();

    std::filesystem::path FDossier;
    int FPort = 0;
    pid_t FPid = -1;
};
