#include "serveur_php.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

struct TInitialisationCurl {
    TInitialisationCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~TInitialisationCurl() { curl_global_cleanup(); }
};
const TInitialisationCurl InitialisationCurl;

size_t Accumuler(char* donnees, size_t taille, size_t nombre, void* cible) {
    static_cast<std::string*>(cible)->append(donnees, taille * nombre);
    return taille * nombre;
}

// Lance php sans attendre ; stdout et stderr partent dans /dev/null.
// Avec groupe, le processus ouvre son propre groupe, qu'on arrête d'un coup avec ses ouvriers.
pid_t LancerPhp(const std::vector<std::string>& arguments, const std::vector<std::string>& ajouts,
                bool groupe) {
    std::vector<std::string> textes;
    textes.push_back(ALVANE_PHP);
    textes.insert(textes.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& t : textes)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables(ajouts);
    for (char** e = environ; *e; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    if (groupe) {
        posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributs, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, ALVANE_PHP, &actions, &attributs, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributs);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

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
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string ScriptRelaisSource() {
    return LireFichier(ALVANE_SCRIPT_RELAIS);
}

int ExecuterPhp(const std::vector<std::string>& arguments) {
    pid_t pid = LancerPhp(arguments, {}, false);
    int etat = 0;
    if (pid <= 0 || waitpid(pid, &etat, 0) != pid || !WIFEXITED(etat)) return -1;
    return WEXITSTATUS(etat);
}

std::string EncoderFormulaire(const TParametres& parametres) {
    static const char Hexa[] = "0123456789ABCDEF";
    auto encoder = [](const std::string& texte) {
        std::string code;
        for (unsigned char c : texte) {
            if (std::isalnum(c) && c < 128)
                code += static_cast<char>(c);
            else if (c == '-' || c == '.' || c == '_' || c == '~')
                code += static_cast<char>(c);
            else {
                code += '%';
                code += Hexa[c >> 4];
                code += Hexa[c & 15];
            }
        }
        return code;
    };
    std::string corps;
    for (const auto& [nom, valeur] : parametres) {
        if (!corps.empty()) corps += '&';
        corps += encoder(nom) + '=' + encoder(valeur);
    }
    return corps;
}

TServeurPhp::TServeurPhp(const std::string& script, int nbProcessus, std::vector<std::string> optionsPhp) {
    std::string modele = (std::filesystem::temp_directory_path() / "alvane-relais-XXXXXX").string();
    if (!mkdtemp(modele.data())) return;
    FDossier = modele;
    std::ofstream(FDossier / "index.php", std::ios::binary) << script;
    // Un port libre peut être pris entre-temps par un autre test : on en essaie d'autres.
    for (int essai = 0; essai < 5 && !Demarrer(nbProcessus, optionsPhp); ++essai) {
    }
}

TServeurPhp::~TServeurPhp() {
    Arreter();
    std::error_code ignore;
    if (!FDossier.empty()) std::filesystem::remove_all(FDossier, ignore);
}

bool TServeurPhp::Demarrer(int nbProcessus, const std::vector<std::string>& optionsPhp) {
    FPort = PortLibre();
    if (FPort == 0) return false;
    std::vector<std::string> ajouts;
    if (nbProcessus > 1) ajouts.push_back("PHP_CLI_SERVER_WORKERS=" + std::to_string(nbProcessus));
    std::vector<std::string> arguments(optionsPhp);
    arguments.insert(arguments.end(), {"-S", "127.0.0.1:" + std::to_string(FPort), "-t", FDossier.string()});
    FPid = LancerPhp(arguments, ajouts, true);
    if (FPid <= 0) return false;
    // Prêt dès qu'il répond ; « version » ne touche à aucune partie.
    for (int attente = 0; attente < 100; ++attente) {
        int etat = 0;
        if (waitpid(FPid, &etat, WNOHANG) == FPid) break;
        if (Requete("action=version").Statut == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Arreter();
    return false;
}

void TServeurPhp::Arreter() {
    if (FPid <= 0) return;
    kill(-FPid, SIGTERM);
    int etat = 0;
    waitpid(FPid, &etat, 0);
    FPid = -1;
}

TReponse TServeurPhp::Requete(const std::string& corps, const std::string& requete) const {
    TReponse reponse;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return reponse;
    std::string url = "http://127.0.0.1:" + std::to_string(FPort) + "/index.php";
    if (!requete.empty()) url += "?" + requete;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Alvane/1");
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, corps.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(corps.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Accumuler);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reponse.Corps);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, Accumuler);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reponse.Entetes);
    if (curl_easy_perform(curl.get()) == CURLE_OK)
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reponse.Statut);
    return reponse;
}

TReponse TServeurPhp::Poster(const TParametres& parametres) const {
    return Requete(EncoderFormulaire(parametres));
}
