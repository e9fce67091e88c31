/*
 * Test helpers that start and stop real servers for the relay script: PHP's built-in server, an
 * Apache with mod_php, and a PostgreSQL cluster, each working in its own temporary folder that its
 * destructor removes. Programs are launched with posix_spawn, inheriting the parent environment
 * plus a few additions, and server processes get their own process group so that one signal also
 * reaches their workers. A server is considered ready once posting action=version returns HTTP
 * 200, polled until a timeout or until the process dies. HTTP requests go through libcurl,
 * initialised once by a static object, and command-line tools have their output captured through a
 * pipe. Ports are found by binding port 0 and then closing the socket, so a port can be taken
 * before the server binds it, which is why startups are retried.
 */
#include "serveur_php.h"

#include <arpa/inet.h>
#include <pwd.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

// The parent environment, copied into each spawned child after the added variables.
extern char** environ;

namespace {

// Ties libcurl's global initialisation to a static object, so it runs before any test and the
// cleanup runs after all of them.
struct TInitialisationCurl {
    TInitialisationCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~TInitialisationCurl() { curl_global_cleanup(); }
};
const TInitialisationCurl InitialisationCurl;

// libcurl callback for both body and headers: appends taille*nombre bytes to the std::string
// passed as cible; returning the full count tells curl the data was consumed, and any other value
// would abort the transfer.
size_t Accumuler(char* donnees, size_t taille, size_t nombre, void* cible) {
    static_cast<std::string*>(cible)->append(donnees, taille * nombre);
    return taille * nombre;
}

// Lance un programme sans attendre ; stdout et stderr partent dans sortie (un descripteur
// ouvert en écriture) ou dans /dev/null. Avec groupe, le processus ouvre son propre groupe,
// qu'on arrête d'un coup avec ses ouvriers.
pid_t LancerProgramme(const std::vector<std::string>& arguments, const std::vector<std::string>& ajouts,
                      bool groupe, int sortie = -1) {
    // Copies the strings so argv can hold the non-const char* that posix_spawn expects, valid
    // until the call returns.
    std::vector<std::string> textes(arguments);
    std::vector<char*> argv;
    for (auto& t : textes)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    // The additions come first in envp, followed by every inherited variable.
    std::vector<std::string> variables(ajouts);
    for (char** e = environ; *e; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdin reads /dev/null, so it can never wait on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (sortie >= 0) {
        // stdout and stderr both go to the same descriptor, typically the write end of a pipe.
        posix_spawn_file_actions_adddup2(&actions, sortie, 1);
        posix_spawn_file_actions_adddup2(&actions, sortie, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    if (groupe) {
        // A group id of 0 makes the child's group id equal to its pid, so kill(-pid) reaches it
        // and every process it forks.
        posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributs, 0);
    }
    pid_t pid = -1;
    // textes[0] is used as a path and is not searched in PATH; on failure -1 is returned and no
    // child exists.
    if (posix_spawn(&pid, textes[0].c_str(), &actions, &attributs, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributs);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

pid_t LancerPhp(const std::vector<std::string>& arguments, const std::vector<std::string>& ajouts, bool groupe,
                int sortie = -1) {
    // ALVANE_PHP, the interpreter path, is put in front of the caller's arguments.
    std::vector<std::string> complets{ALVANE_PHP};
    complets.insert(complets.end(), arguments.begin(), arguments.end());
    return LancerProgramme(complets, ajouts, groupe, sortie);
}

// Attend la fin du processus en lisant sa sortie ; son code de sortie, -1 en cas d'échec.
int AttendreSortie(pid_t pid, int lecture, std::string* sortie) {
    char tampon[4096];
    for (;;) {
        // End of file only arrives once every holder of the write end has closed it, meaning the
        // child and any descendants that kept its output.
        const ssize_t n = read(lecture, tampon, sizeof tampon);
        if (n > 0 && sortie) sortie->append(tampon, static_cast<size_t>(n));
        // EINTR is retried; any other read error ends the loop as if output were complete.
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    close(lecture);
    int etat = 0;
    // Returns -1 also when the child was killed by a signal instead of exiting.
    if (pid <= 0 || waitpid(pid, &etat, 0) != pid || !WIFEXITED(etat)) return -1;
    return WEXITSTATUS(etat);
}

int ExecuterAvecSortie(const std::vector<std::string>& arguments, std::string* sortie, bool php) {
    int tube[2];
    // O_CLOEXEC keeps the pipe out of other programs spawned meanwhile; dup2 onto 1 and 2 clears
    // the flag on the copies, so the child still writes to them.
    if (pipe2(tube, O_CLOEXEC) != 0) return -1;
    const pid_t pid = php ? LancerPhp(arguments, {}, false, tube[1]) : LancerProgramme(arguments, {}, false, tube[1]);
    // The parent must close its write end, or read would never see end of file and the wait would
    // block forever.
    close(tube[1]);
    return AttendreSortie(pid, tube[0], sortie);
}

// Attend qu'un serveur réponde 200 à « version », au plus 5 s ; faux si le processus est mort.
template <typename F>
bool AttendreReponse(pid_t pid, F requete) {
    // 100 attempts spaced 50 ms apart, about 5 s plus the time each request takes.
    for (int attente = 0; attente < 100; ++attente) {
        int etat = 0;
        // WNOHANG reaps the child if it has already exited, so a server that crashed on startup is
        // detected at once.
        if (waitpid(pid, &etat, WNOHANG) == pid) return false;
        // A refused connection leaves Statut unset by curl, so it is never 200.
        if (requete().Statut == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void ArreterGroupe(pid_t pid) {
    // The negative pid addresses the whole process group, Apache's workers included.
    kill(-pid, SIGTERM);
    // Apache s'arrête proprement sur SIGTERM ; au-delà de 10 s, il est tué.
    for (int attente = 0; attente < 200; ++attente) {
        int etat = 0;
        if (waitpid(pid, &etat, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reached after 200 checks of 50 ms, about 10 s.
    kill(-pid, SIGKILL);
    int etat = 0;
    // The blocking wait reaps the leader so it does not remain a zombie.
    waitpid(pid, &etat, 0);
}

std::filesystem::path DossierTemporaire(const char* prefixe) {
    // mkdtemp replaces the six X characters in place, e.g. /tmp/alvane-relais-XXXXXX becomes a
    // unique name.
    std::string modele = (std::filesystem::temp_directory_path() / (std::string(prefixe) + "-XXXXXX")).string();
    // An empty path means failure; every caller checks for it before using the folder.
    if (!mkdtemp(modele.data())) return {};
    return modele;
}

} // namespace

// Binding port 0 on loopback lets the kernel pick an unused port; the socket is then closed, so
// the port is only free at that moment. Returns 0 on any failure.
int PortLibre() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0)
        port = ntohs(adresse.sin_port);
    close(s);
    return port;
}

std::string LireFichier(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    // A missing or unreadable file gives an empty string, since the failed stream yields no
    // characters.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string ScriptRelaisSource() {
    return LireFichier(ALVANE_SCRIPT_RELAIS);
}

std::string ScriptRelaisAncien() {
    return LireFichier(ALVANE_SCRIPT_RELAIS_ANCIEN);
}

// Single-quoted PHP literal: inside single quotes PHP only gives meaning to \' and \\, so escaping
// those two suffices; a'b\c becomes 'a\'b\\c'.
std::string TextePhp(const std::string& texte) {
    std::string code = "'";
    for (char c : texte) {
        if (c == '\'' || c == '\\') code += '\\';
        code += c;
    }
    return code + "'";
}

// For each setting, replaces the text between "define('name', " and the next ");" with the value,
// which must already be PHP code: with value 5, define('X', 3); becomes define('X', 5);. Only the
// first occurrence changes, and an empty script is returned when a define is not found.
std::string ScriptAvecReglages(std::string script, const TParametres& reglages) {
    for (const auto& [nom, valeur] : reglages) {
        const std::string debut = "define('" + nom + "', ";
        const size_t position = script.find(debut);
        if (position == std::string::npos) return {};
        const size_t fin = script.find(");", position);
        script.replace(position + debut.size(), fin - position - debut.size(), valeur);
    }
    return script;
}

int ExecuterPhp(const std::vector<std::string>& arguments) {
    pid_t pid = LancerPhp(arguments, {}, false);
    int etat = 0;
    // The output of this overload goes to /dev/null.
    if (pid <= 0 || waitpid(pid, &etat, 0) != pid || !WIFEXITED(etat)) return -1;
    return WEXITSTATUS(etat);
}

int ExecuterPhp(const std::vector<std::string>& arguments, std::string* sortie) {
    return ExecuterAvecSortie(arguments, sortie, true);
}

int Executer(const std::vector<std::string>& arguments, std::string* sortie) {
    return ExecuterAvecSortie(arguments, sortie, false);
}

bool PhpAExtension(const std::string& extension) {
    // The extension name travels after -- as $argv[1], so it never needs quoting inside the PHP
    // code.
    return ExecuterPhp({"-r", "exit(extension_loaded($argv[1]) ? 0 : 1);", "--", extension}) == 0;
}

// Builds an application/x-www-form-urlencoded body, keeping only ASCII letters, digits and - . _
// ~; "a b" gives a%20b and the UTF-8 bytes of é give %C3%A9.
std::string EncoderFormulaire(const TParametres& parametres) {
    static const char Hexa[] = "0123456789ABCDEF";
    auto encoder = [](const std::string& texte) {
        std::string code;
        for (unsigned char c : texte) {
            // The c < 128 test keeps bytes above ASCII from being treated as letters by a locale.
            if (std::isalnum(c) && c < 128)
                code += static_cast<char>(c);
            else if (c == '-' || c == '.' || c == '_' || c == '~')
                code += static_cast<char>(c);
            else {
                code += '%';
                // High nibble then low nibble: '/' is 0x2F and becomes %2F.
                code += Hexa[c >> 4];
                code += Hexa[c & 15];
            }
        }
        return code;
    };
    std::string corps;
    for (const auto& [nom, valeur] : parametres) {
        // Pairs are joined with & in the order of the TParametres container.
        if (!corps.empty()) corps += '&';
        corps += encoder(nom) + '=' + encoder(valeur);
    }
    return corps;
}

TServeurPhp::TServeurPhp(const std::string& script, int nbProcessus, std::vector<std::string> optionsPhp) {
    FDossier = DossierTemporaire("alvane-relais");
    if (FDossier.empty()) return;
    // The script is written as index.php at the document root served by -t.
    std::ofstream(FDossier / "index.php", std::ios::binary) << script;
    // Un port libre peut être pris entre-temps par un autre test : on en essaie d'autres.
    for (int essai = 0; essai < 5 && !Demarrer(nbProcessus, optionsPhp); ++essai) {
    }
}

TServeurPhp::~TServeurPhp() {
    // The server is stopped before its folder is removed, so no worker is still writing there.
    Arreter();
    std::error_code ignore;
    if (!FDossier.empty()) std::filesystem::remove_all(FDossier, ignore);
}

bool TServeurPhp::Demarrer(int nbProcessus, const std::vector<std::string>& optionsPhp) {
    // Each attempt takes a fresh port, so a port taken by another test is not tried twice.
    FPort = PortLibre();
    if (FPort == 0) return false;
    std::vector<std::string> ajouts;
    // PHP_CLI_SERVER_WORKERS makes the built-in server fork that many workers; it is only set
    // above 1.
    if (nbProcessus > 1) ajouts.push_back("PHP_CLI_SERVER_WORKERS=" + std::to_string(nbProcessus));
    std::vector<std::string> arguments(optionsPhp);
    // optionsPhp goes before -S, so it holds interpreter options such as -d settings.
    arguments.insert(arguments.end(), {"-S", "127.0.0.1:" + std::to_string(FPort), "-t", FDossier.string()});
    // Own process group, so Arreter's signal also reaches the forked workers.
    FPid = LancerPhp(arguments, ajouts, true);
    if (FPid <= 0) return false;
    // Prêt dès qu'il répond ; « version » ne touche à aucune partie.
    if (AttendreReponse(FPid, [this] { return Requete("action=version"); })) return true;
    // Stops the failed process and resets FPid before the next attempt.
    Arreter();
    return false;
}

void TServeurPhp::Arreter() {
    if (FPid <= 0) return;
    // Sends SIGTERM to the whole group, then blocks until the leader exits.
    kill(-FPid, SIGTERM);
    int etat = 0;
    waitpid(FPid, &etat, 0);
    // With FPid at -1, a later call, such as from the destructor, does nothing.
    FPid = -1;
}

TReponse RequeteHttp(const std::string& url, const std::string* corps, const std::vector<std::string>& entetes) {
    TReponse reponse;
    // unique_ptr frees the handle on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return reponse;
    curl_slist* liste = nullptr;
    for (const auto& e : entetes)
        liste = curl_slist_append(liste, e.c_str());
    // The header list must stay alive until curl_easy_perform has run; it is freed when the
    // function returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> gardeListe(liste, curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // "*" disables any proxy from the environment for every host, so loopback requests go direct.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Alvane/1");
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 30000L);
    // Stops libcurl from using signals for its timeouts, which matters when tests run threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    if (liste) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, liste);
    if (corps) {
        curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so corps must outlive the transfer; the explicit size
        // lets bodies contain NUL bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, corps->data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(corps->size()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Accumuler);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reponse.Corps);
    // Entetes receives the raw status line and header lines as curl delivers them.
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, Accumuler);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reponse.Entetes);
    // Statut is only filled after a complete transfer; on a refused connection or timeout it keeps
    // its initial value.
    if (curl_easy_perform(curl.get()) == CURLE_OK)
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reponse.Statut);
    return reponse;
}

TReponse TServeurPhp::Requete(const std::string& corps, const std::string& requete,
                              const std::vector<std::string>& entetes) const {
    // requete is an optional query string; a non-null body is always passed, so every Requete is a
    // POST, even with an empty body.
    std::string url = "http://127.0.0.1:" + std::to_string(FPort) + "/index.php";
    if (!requete.empty()) url += "?" + requete;
    return RequeteHttp(url, &corps, entetes);
}

TReponse TServeurPhp::Poster(const TParametres& parametres, const std::vector<std::string>& entetes) const {
    return Requete(EncoderFormulaire(parametres), "", entetes);
}

TReponse TServeurPhp::Obtenir(const std::string& chemin) const {
    // A null body makes curl send a GET.
    return RequeteHttp("http://127.0.0.1:" + std::to_string(FPort) + "/" + chemin, nullptr);
}

// Lists part codes from the data folder: files whose name starts with p, ends in .php and has at
// least 5 characters; from content {"code":"AB12",...} it takes the 4 characters AB12 following
// "code":".
std::vector<std::string> TServeurPhp::CodesParties() const {
    std::vector<std::string> codes;
    std::error_code erreur;
    // The error_code overload makes a missing data folder give no entries instead of throwing.
    for (const auto& f : std::filesystem::directory_iterator(Donnees(), erreur)) {
        const std::string nom = f.path().filename().string();
        if (nom.size() < 5 || nom[0] != 'p' || f.path().extension() != ".php") continue;
        const std::string contenu = LireFichier(f.path());
        const size_t position = contenu.find("\"code\":\"");
        if (position != std::string::npos) codes.push_back(contenu.substr(position + 8, 4));
    }
    return codes;
}

// --- Apache ---

TApache::TApache(const std::string& script, const std::vector<std::string>& directives) {
    const std::filesystem::path apache = "/usr/sbin/apache2";
    const std::filesystem::path modules = "/etc/apache2/mods-enabled";
    std::error_code erreur;
    bool php = false;
    // mod_php counts as enabled if any file in mods-enabled starts with php and ends in .load.
    for (const auto& f : std::filesystem::directory_iterator(modules, erreur))
        php = php || (f.path().filename().string().rfind("php", 0) == 0 && f.path().extension() == ".load");
    // FRaison is only set on failure paths, so a non-empty value explains why the server is
    // unavailable.
    if (!std::filesystem::exists(apache, erreur) || !php) {
        FRaison = "Apache ou mod_php absent (paquets apache2, libapache2-mod-php)";
        return;
    }
    FDossier = DossierTemporaire("alvane-apache");
    if (FDossier.empty()) {
        FRaison = "dossier temporaire";
        return;
    }
    const std::filesystem::path www = FDossier / "www";
    std::filesystem::create_directories(www / "relais");
    std::filesystem::create_directories(FDossier / "run");
    std::ofstream(www / "relais" / "index.php", std::ios::binary) << script;
    // As root, Apache's workers switch to www-data, so files they touch must belong to that user.
    const bool root = geteuid() == 0;
    // mkdtemp creates the folder with mode 0700; 0755 lets www-data traverse it.
    std::filesystem::permissions(FDossier, std::filesystem::perms(0755));
    if (root) {
        // Les processus d'Apache tournent sous www-data, comme chez Debian : PHP doit pouvoir
        // créer son dossier de données à côté du script.
        const passwd* utilisateur = getpwnam("www-data");
        if (!utilisateur) {
            FRaison = "utilisateur www-data absent";
            return;
        }
        if (chown((www / "relais").c_str(), utilisateur->pw_uid, utilisateur->pw_gid) != 0 ||
            chown((www / "relais" / "index.php").c_str(), utilisateur->pw_uid, utilisateur->pw_gid) != 0) {
            FRaison = "chown";
            return;
        }
    }
    FPort = PortLibre();
    const std::string d = FDossier.string();
    // The configuration is written from scratch, reusing only the system modules; pid file, mutex,
    // runtime folder and log stay in the temporary folder, away from any system Apache.
    std::ofstream conf(FDossier / "apache2.conf");
    conf << "ServerRoot \"/etc/apache2\"\n"
         << "DefaultRuntimeDir " << d << "/run\n"
         << "PidFile " << d << "/run/apache2.pid\n"
         << "Mutex file:" << d << "/run default\n"
         << "Timeout 300\nKeepAlive On\nMaxKeepAliveRequests 100\nKeepAliveTimeout 5\n"
         << (root ? "User www-data\nGroup www-data\n" : "")
         << "HostnameLookups Off\n"
         << "ErrorLog " << d << "/error.log\nLogLevel warn\n"
         << "IncludeOptional mods-enabled/*.load\nIncludeOptional mods-enabled/*.conf\n"
         << "Listen 127.0.0.1:" << FPort << "\n"
         << "ServerName 127.0.0.1\n"
         << "<Directory />\n  Options FollowSymLinks\n  AllowOverride None\n  Require all denied\n</Directory>\n"
         << "<Directory " << d << "/www/>\n  Options Indexes FollowSymLinks\n  AllowOverride None\n"
         << "  Require all granted\n</Directory>\n"
         << "AccessFileName .htaccess\n"
         << "<FilesMatch \"^\\.ht\">\n  Require all denied\n</FilesMatch>\n"
         << "DocumentRoot " << d << "/www\n";
    // Caller directives come last, after the base configuration.
    for (const auto& directive : directives)
        conf << directive << "\n";
    conf.close();
    // -DFOREGROUND keeps apache2 as the direct child, so waitpid and the group signal reach it.
    FPid = LancerProgramme({apache.string(), "-f", d + "/apache2.conf", "-DFOREGROUND"}, {}, true);
    if (FPid > 0 && !AttendreReponse(FPid, [this] { return Poster({{"action", "version"}}); })) {
        ArreterGroupe(FPid);
        FPid = -1;
    }
    // The error log is added to the reason so a failed startup can be diagnosed.
    if (FPid <= 0) FRaison = "Apache n'a pas démarré : " + LireFichier(FDossier / "error.log");
}

TApache::~TApache() {
    if (FPid > 0) ArreterGroupe(FPid);
    std::error_code ignore;
    if (!FDossier.empty()) std::filesystem::remove_all(FDossier, ignore);
}

TReponse TApache::Poster(const TParametres& parametres) const {
    const std::string corps = EncoderFormulaire(parametres);
    return RequeteHttp(Adresse(), &corps);
}

TReponse TApache::Obtenir(const std::string& chemin) const {
    return RequeteHttp("http://127.0.0.1:" + std::to_string(FPort) + "/" + chemin, nullptr);
}

// --- PostgreSQL ---

std::vector<std::string> TPostgres::Commande(const std::string& programme) const {
    std::vector<std::string> commande;
    // As root, each tool runs as the postgres user through runuser, since PostgreSQL refuses to
    // run as root.
    if (FRoot) commande = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    commande.push_back((FBinaires / programme).string());
    return commande;
}

TPostgres::TPostgres() {
    std::error_code erreur;
    // Keeps the greatest bin folder by path comparison, which compares names as strings: between
    // 16 and 9.6, 9.6 wins because '9' > '1'.
    for (const auto& f : std::filesystem::directory_iterator("/usr/lib/postgresql", erreur))
        if (std::filesystem::exists(f.path() / "bin" / "initdb", erreur) && f.path() / "bin" > FBinaires)
            FBinaires = f.path() / "bin";
    if (FBinaires.empty()) {
        FRaison = "PostgreSQL absent (paquet postgresql)";
        return;
    }
    FRoot = geteuid() == 0;
    const passwd* utilisateur = FRoot ? getpwnam("postgres") : nullptr;
    if (FRoot && !utilisateur) {
        FRaison = "utilisateur postgres absent";
        return;
    }
    FDossier = DossierTemporaire("alvane-postgres");
    if (FDossier.empty()) {
        FRaison = "dossier temporaire";
        return;
    }
    // 0755 so the postgres user can reach the folder, then chown hands it over.
    std::filesystem::permissions(FDossier, std::filesystem::perms(0755));
    if (FRoot && chown(FDossier.c_str(), utilisateur->pw_uid, utilisateur->pw_gid) != 0) {
        FRaison = "chown";
        return;
    }
    const std::string donnees = (FDossier / "base").string();
    std::string sortie;
    auto initdb = Commande("initdb");
    // Trust authentication and a superuser named postgres, whatever user runs the tests; --no-sync
    // speeds up creation.
    initdb.insert(initdb.end(), {"-D", donnees, "-U", "postgres", "--auth=trust", "-E", "UTF8", "--no-sync"});
    if (Executer(initdb, &sortie) != 0) {
        FRaison = "initdb : " + sortie;
        return;
    }
    // Retries with a new port while startup fails, at most five times.
    for (int essai = 0; essai < 5 && !FPret; ++essai) {
        FPort = PortLibre();
        // Rien d'autre que 127.0.0.1, la socket locale dans le dossier du test ; assez de
        // connexions pour des serveurs PHP qui gardent la leur.
        auto demarrer = Commande("pg_ctl");
        // -w waits up to 60 s for startup; the -o string is passed to the server, and -k puts its
        // Unix socket in the test folder.
        demarrer.insert(demarrer.end(), {"-D", donnees, "-w", "-t", "60", "-l", (FDossier / "journal").string(),
                                         "-o",
                                         "-c listen_addresses=127.0.0.1 -p " + std::to_string(FPort) + " -k " +
                                             FDossier.string() + " -c max_connections=400 -c fsync=off",
                                         "start"});
        // sortie keeps the output of every attempt, so the final reason shows all of them.
        FPret = Executer(demarrer, &sortie) == 0;
    }
    if (!FPret) FRaison = "pg_ctl start : " + sortie + LireFichier(FDossier / "journal");
}

TPostgres::~TPostgres() {
    if (FPret) {
        auto arreter = Commande("pg_ctl");
        // Fast mode disconnects clients, then waits for the server to stop.
        arreter.insert(arreter.end(), {"-D", (FDossier / "base").string(), "-w", "-m", "fast", "stop"});
        Executer(arreter);
    }
    std::error_code ignore;
    if (!FDossier.empty()) std::filesystem::remove_all(FDossier, ignore);
}

std::string TPostgres::Sql(const std::string& base, const std::string& requete) {
    auto psql = Commande("psql");
    // -tAX prints bare values without headers, alignment or psqlrc, e.g. SELECT 1 gives "1\n";
    // ON_ERROR_STOP makes a failing statement end with a non-zero code, so an empty string is
    // returned.
    psql.insert(psql.end(), {"-h", "127.0.0.1", "-p", std::to_string(FPort), "-U", "postgres", "-d", base, "-tAX",
                             "-v", "ON_ERROR_STOP=1", "-c", requete});
    std::string sortie;
    return Executer(psql, &sortie) == 0 ? sortie : std::string();
}

pid_t TPostgres::Pid() const {
    if (!FPret) return 0;
    // The first line of postmaster.pid is the server's pid; atoi reads its leading digits and
    // gives 0 if the file is empty.
    const std::string texte = LireFichier(FDossier / "base" / "postmaster.pid");
    return static_cast<pid_t>(std::atoi(texte.c_str()));
}

std::string TPostgres::NouvelleBase(const std::string& nom) {
    if (!FPret) return {};
    auto createdb = Commande("createdb");
    createdb.insert(createdb.end(), {"-h", "127.0.0.1", "-p", std::to_string(FPort), "-U", "postgres", nom});
    if (Executer(createdb) != 0) return {};
    // Returns a PDO DSN for the new database, or an empty string if createdb failed.
    return "pgsql:host=127.0.0.1;port=" + std::to_string(FPort) + ";dbname=" + nom + ";user=postgres";
}
