// Le script du relais servi pour un test, sur 127.0.0.1 et un port libre, dans une copie
// temporaire du dossier du script ; arrêté et effacé à la destruction : sous « php -S »
// (TServeurPhp) ou sous Apache 2.4 et mod_php réglés comme Debian les installe (TApache).
// TPostgres lance un PostgreSQL à lui pour le stockage partagé.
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
// Le script tel que le portait la version précédente du jeu : l'ancien relais, que le jeu
// doit encore savoir utiliser.
std::string ScriptRelaisAncien();
// Le script avec des réglages de sa tête changés : nom d'un define('NOM', …) et texte PHP de
// la valeur (« 5 », « 'sqlite:/tmp/x' »). Vide quand l'un des réglages n'y est pas.
std::string ScriptAvecReglages(std::string script, const TParametres& reglages);
// Une chaîne PHP entre apostrophes.
std::string TextePhp(const std::string& texte);

// Lance php avec ces arguments, attend sa fin ; son code de sortie, -1 en cas d'échec.
int ExecuterPhp(const std::vector<std::string>& arguments);
// Pareil, sa sortie standard dans *sortie.
int ExecuterPhp(const std::vector<std::string>& arguments, std::string* sortie);
bool PhpAExtension(const std::string& extension);
// Lance un programme (chemin complet) et attend sa fin ; sa sortie standard et d'erreur dans *sortie.
int Executer(const std::vector<std::string>& arguments, std::string* sortie = nullptr);

// Corps codé comme le fait le jeu : octets non réservés tels quels, les autres en %XX.
std::string EncoderFormulaire(const TParametres& parametres);

// Requête HTTP ; POST avec un corps, GET sans. En-têtes « Nom: valeur ».
TReponse RequeteHttp(const std::string& url, const std::string* corps,
                     const std::vector<std::string>& entetes = {});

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
    TReponse Requete(const std::string& corps, const std::string& requete = "",
                     const std::vector<std::string>& entetes = {}) const;
    TReponse Poster(const TParametres& parametres, const std::vector<std::string>& entetes = {}) const;
    // GET d'un chemin du dossier servi (sans « / » initial), comme le ferait un navigateur.
    TReponse Obtenir(const std::string& chemin) const;
    // Les codes des parties que le relais garde dans ses fichiers.
    std::vector<std::string> CodesParties() const;

private:
    bool Demarrer(int nbProcessus, const std::vector<std::string>& optionsPhp);
    void Arreter();

    std::filesystem::path FDossier;
    int FPort = 0;
    pid_t FPid = -1;
};

// Apache 2.4 avec mod_php, les modules et réglages activés par Debian (mods-enabled) et ceux
// de son apache2.conf : AllowOverride None, Options Indexes. Le script est dans « relais/ ».
class TApache {
public:
    // directives : ajoutées à la fin de la configuration.
    explicit TApache(const std::string& script, const std::vector<std::string>& directives = {});
    ~TApache();
    TApache(const TApache&) = delete;
    TApache& operator=(const TApache&) = delete;

    bool Pret() const { return FPid > 0; }
    // Pourquoi il n'a pas démarré.
    const std::string& Raison() const { return FRaison; }
    int Port() const { return FPort; }
    pid_t Pid() const { return FPid; }
    std::string Adresse() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/relais/"; }
    std::filesystem::path Donnees() const { return FDossier / "www" / "relais" / "donnees"; }
    TReponse Poster(const TParametres& parametres) const;
    TReponse Obtenir(const std::string& chemin) const;

private:
    std::filesystem::path FDossier;
    int FPort = 0;
    pid_t FPid = -1;
    std::string FRaison;
};

// Un PostgreSQL à lui dans un dossier temporaire, sur 127.0.0.1 seulement, confiance locale ;
// lancé par l'utilisateur « postgres » quand le test tourne en root (initdb refuse root).
class TPostgres {
public:
    TPostgres();
    ~TPostgres();
    TPostgres(const TPostgres&) = delete;
    TPostgres& operator=(const TPostgres&) = delete;

    bool Pret() const { return FPret; }
    const std::string& Raison() const { return FRaison; }
    int Port() const { return FPort; }
    // Le processus principal du serveur (0 s'il ne tourne pas).
    pid_t Pid() const;
    // Crée une base vide ; son adresse PDO (vide en cas d'échec).
    std::string NouvelleBase(const std::string& nom);
    // Une requête SQL par psql ; sa sortie (valeurs seules, séparées par « | »).
    std::string Sql(const std::string& base, const std::string& requete);

private:
    std::vector<std::string> Commande(const std::string& programme) const;
    std::filesystem::path FDossier;
    std::filesystem::path FBinaires;
    bool FRoot = false;
    bool FPret = false;
    int FPort = 0;
    std::string FRaison;
};
