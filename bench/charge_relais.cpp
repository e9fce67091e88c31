// Le relais sous charge, servi comme chez un hébergeur : Apache 2.4 et mod_php réglés comme
// Debian les installe, sur 127.0.0.1. N parties jouées comme le fait le jeu : deux clients par
// partie, une seule requête à la fois chacun, une connexion neuve par requête, une relève toutes
// les 500 ms, un coup toutes les 2 s dans la partie, un message de discussion de temps en temps,
// un envoi sans réponse (10 s) repris à la relève suivante. Chaque ligne porte son numéro :
// l'autre côté compte les lignes perdues et celles reçues deux fois.
//
// Pas un test : la mesure dure ALVANE_DUREE_CHARGE secondes (60 par défaut) par ligne.
//   cmake --build build-rel --target bench_charge_relais
//   build-rel/bench/bench_charge_relais --benchmark_filter='Fichiers/disque/200'
// Lignes : Fichiers/disque/N (dossier des données sur le disque), Fichiers/en_memoire/N (sur
// /dev/shm), avec le script d'avant quand ALVANE_RELAIS_ANCIEN est posée,
// Sqlite/N, et DeuxApachePostgres/N : deux Apache derrière haproxy (répartition tour à tour,
// requête par requête : les deux joueurs d'une partie passent par les deux serveurs) sur une
// même base PostgreSQL. Il faut les paquets apache2, libapache2-mod-php, php-sqlite3, php-pgsql,
// postgresql et haproxy.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "relais/serveur_php.h"

extern char** environ;

namespace {

using THorloge = std::chrono::steady_clock;
using namespace std::chrono_literals;

int DureeCharge() {
    const char* texte = std::getenv("ALVANE_DUREE_CHARGE");
    const int duree = texte ? std::atoi(texte) : 0;
    return duree > 0 ? duree : 60;
}

// --- Processeur des serveurs, vu par le noyau ---

// Tics d'horloge (utime + stime) d'un processus ; avec ses enfants déjà récoltés quand enfants.
long long TicsProcessus(pid_t pid, bool enfants, pid_t* parent = nullptr) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string texte((std::istreambuf_iterator<char>(f)), {});
    const size_t fin = texte.rfind(')');
    if (fin == std::string::npos) return 0;
    std::istringstream champs(texte.substr(fin + 2));
    std::vector<std::string> v;
    for (std::string c; champs >> c;)
        v.push_back(c);
    // Après le nom : état(0) ppid(1) … utime(11) stime(12) cutime(13) cstime(14).
    if (v.size() < 15) return 0;
    if (parent) *parent = static_cast<pid_t>(std::atol(v[1].c_str()));
    long long tics = std::atoll(v[11].c_str()) + std::atoll(v[12].c_str());
    if (enfants) tics += std::atoll(v[13].c_str()) + std::atoll(v[14].c_str());
    return tics;
}

// Un serveur et ses processus enfants (Apache et ses ouvriers, PostgreSQL et ses connexions).
long long TicsArbre(pid_t racine) {
    if (racine <= 0) return 0;
    long long tics = TicsProcessus(racine, true);
    struct TFermer {
        void operator()(DIR* d) const { closedir(d); }
    };
    std::unique_ptr<DIR, TFermer> dossier(opendir("/proc"));
    while (dirent* e = readdir(dossier.get())) {
        const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
        pid_t parent = 0;
        if (pid <= 0 || pid == racine) continue;
        const long long t = TicsProcessus(pid, false, &parent);
        if (parent == racine) tics += t;
    }
    return tics;
}

// --- haproxy ---

class THaproxy {
public:
    THaproxy(const std::vector<int>& ports) {
        char modele[] = "/tmp/alvane-haproxy-XXXXXX";
        if (!mkdtemp(modele)) return;
        FDossier = modele;
        FPort = PortLibre();
        std::ofstream conf(FDossier + "/haproxy.cfg");
        conf << "global\n  maxconn 8000\n"
             << "defaults\n  mode http\n  timeout connect 5s\n  timeout client 30s\n  timeout server 30s\n"
             << "  option forwardfor\n"
             << "frontend relais\n  bind 127.0.0.1:" << FPort << "\n  default_backend apache\n"
             << "backend apache\n  balance roundrobin\n";
        for (size_t n = 0; n < ports.size(); ++n)
            conf << "  server a" << n << " 127.0.0.1:" << ports[n] << "\n";
        conf.close();
        std::string chemin = "/usr/sbin/haproxy", cfg = FDossier + "/haproxy.cfg", db = "-db", f = "-f";
        char* argv[] = {chemin.data(), f.data(), cfg.data(), db.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&FPid, chemin.c_str(), &actions, nullptr, argv, environ) != 0) FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int attente = 0; FPid > 0 && attente < 100; ++attente) {
            const std::string corps = "action=version";
            if (RequeteHttp(Adresse(), &corps).Statut == 200) return;
            std::this_thread::sleep_for(50ms);
        }
        Arreter();
    }
    ~THaproxy() {
        Arreter();
        if (!FDossier.empty()) std::filesystem::remove_all(FDossier);
    }
    bool Pret() const { return FPid > 0; }
    pid_t Pid() const { return FPid; }
    std::string Adresse() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/relais/"; }

private:
    void Arreter() {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        int etat = 0;
        waitpid(FPid, &etat, 0);
        FPid = -1;
    }
    std::string FDossier;
    int FPort = 0;
    pid_t FPid = -1;
};

// --- Le générateur : les joueurs ---

struct TJoueur;

struct TRequete {
    TJoueur* Joueur = nullptr;
    std::string Action;
    std::string Corps;
    std::string Reponse;
    size_t NbLignes = 0; // lignes de l'envoi
    THorloge::time_point Debut;
};

struct TJoueur {
    int Partie = 0;
    bool Hote = false;
    TJoueur* Autre = nullptr;
    std::string Code, Jeton;
    bool Pret = false;  // code et jeton connus, la partie commencée
    bool Refuse = false;
    bool Occupe = false;
    std::deque<std::string> AEnvoyer;
    int64_t Acceptees = 0; // lignes acceptées par le relais (« premier » suivant : + 1)
    int64_t Numero = 0;    // numéro de la dernière ligne écrite par ce joueur
    int64_t Depuis = 0;
    int64_t Attendu = 1; // prochain numéro attendu de l'autre
    int64_t Doublons = 0, Perdues = 0;
    THorloge::time_point ProchaineReleve, ProchainCoup, ProchainMessage, EnvoiPossible;
};

size_t Accumuler(char* donnees, size_t taille, size_t nombre, void* cible) {
    static_cast<std::string*>(cible)->append(donnees, taille * nombre);
    return taille * nombre;
}

std::string Encoder(const std::string& texte) {
    static const char Hexa[] = "0123456789ABCDEF";
    std::string code;
    for (unsigned char c : texte) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            code += static_cast<char>(c);
        } else {
            code += '%';
            code += Hexa[c >> 4];
            code += Hexa[c & 15];
        }
    }
    return code;
}

struct TMesure {
    std::vector<int64_t> Latences; // µs, requêtes finies pendant la mesure
    int64_t Echecs = 0;            // sans réponse utilisable
    int64_t CreationsRefusees = 0;
    int64_t Doublons = 0, Perdues = 0, Lignes = 0;
    double Duree = 0;
};

class TGenerateur {
public:
    TGenerateur(std::string adresse, int nbParties) : FAdresse(std::move(adresse)), FJoueurs(2 * nbParties) {
        FMulti = curl_multi_init();
        curl_multi_setopt(FMulti, CURLMOPT_MAXCONNECTS, 0L);
        std::mt19937 hasard(4881);
        for (int p = 0; p < nbParties; ++p) {
            TJoueur& h = FJoueurs[2 * p];
            TJoueur& i = FJoueurs[2 * p + 1];
            h.Partie = i.Partie = p;
            h.Hote = true;
            h.Autre = &i;
            i.Autre = &h;
        }
        FHasard = hasard;
    }
    ~TGenerateur() { curl_multi_cleanup(FMulti); }

    TMesure Jouer(int duree) {
        const auto debut = THorloge::now();
        const auto finMesure = debut + std::chrono::seconds(duree);
        std::uniform_int_distribution<int> etalement(0, 5000);
        for (auto& j : FJoueurs) {
            // Les créations s'étalent sur les 5 premières secondes, comme des joueurs qui arrivent.
            j.ProchaineReleve = debut + std::chrono::milliseconds(etalement(FHasard));
            j.EnvoiPossible = debut;
        }
        TMesure mesure;
        // Étape 1 : le jeu, jusqu'à la fin de la mesure ; puis on laisse tout arriver (20 s au plus).
        bool vidage = false;
        for (;;) {
            const auto maintenant = THorloge::now();
            if (!vidage && maintenant >= finMesure) {
                vidage = true;
                mesure.Duree = std::chrono::duration<double>(maintenant - debut).count();
            }
            if (vidage && (Termine() || maintenant >= finMesure + 20s)) break;
            for (auto& j : FJoueurs)
                Avancer(j, maintenant, vidage);
            int actifs = 0;
            curl_multi_perform(FMulti, &actifs);
            while (CURLMsg* message = curl_multi_info_read(FMulti, &actifs)) {
                if (message->msg != CURLMSG_DONE) continue;
                Finir(message->easy_handle, message->data.result, maintenant < finMesure ? &mesure : nullptr);
            }
            curl_multi_poll(FMulti, nullptr, 0, 5, nullptr);
        }
        // Étape 2 : le compte des lignes, puis chacun quitte sa partie.
        for (auto& j : FJoueurs) {
            mesure.Lignes += j.Numero;
            mesure.Doublons += j.Doublons;
            // Acceptées par le relais et jamais arrivées de l'autre côté.
            mesure.Perdues += j.Perdues + std::max<int64_t>(0, j.Autre->Acceptees - (j.Attendu - 1));
            if (!j.Pret || j.Occupe) continue;
            Lancer(j, "quitter", "action=quitter&code=" + j.Code + "&jeton=" + j.Jeton);
        }
        for (int actifs = 1; actifs > 0;) {
            curl_multi_perform(FMulti, &actifs);
            while (CURLMsg* message = curl_multi_info_read(FMulti, &actifs))
                if (message->msg == CURLMSG_DONE) Finir(message->easy_handle, message->data.result, nullptr);
            curl_multi_poll(FMulti, nullptr, 0, 50, nullptr);
        }
        return mesure;
    }

private:
    bool Termine() const {
        for (const auto& j : FJoueurs)
            if (j.Occupe || !j.AEnvoyer.empty() ||
                (j.Pret && j.Autre->Pret && j.Attendu - 1 < j.Autre->Acceptees))
                return false;
        return true;
    }

    void Avancer(TJoueur& j, THorloge::time_point maintenant, bool vidage) {
        if (j.Occupe || j.Refuse) return;
        if (j.Code.empty()) {
            // L'hôte crée à son heure ; l'invité rejoint dès que le code existe.
            if (j.Hote && maintenant >= j.ProchaineReleve && !vidage)
                Lancer(j, "creer", "action=creer&nom=H" + std::to_string(j.Partie) + "&version=1");
            else if (!j.Hote && !j.Autre->Code.empty())
                Lancer(j, "rejoindre", "action=rejoindre&code=" + j.Autre->Code + "&nom=I" +
                                           std::to_string(j.Partie) + "&version=1");
            return;
        }
        // Avant l'invité, l'hôte ne fait que relever.
        if (j.Pret && !vidage && maintenant >= j.ProchainCoup) {
            j.AEnvoyer.push_back("JOUE\t" + std::to_string(++j.Numero));
            j.ProchainCoup += 4s;
        }
        if (j.Pret && !vidage && maintenant >= j.ProchainMessage) {
            j.AEnvoyer.push_back("MESSAGE\t" + std::to_string(++j.Numero) + " Bien joué, à toi !");
            j.ProchainMessage = maintenant + std::chrono::milliseconds(10000 + FHasard() % 20000);
        }
        // Comme le jeu : un envoi part dès qu'il y a des lignes, une relève toutes les 500 ms ; après
        // un envoi sans réponse, seule la relève suivante le reprend.
        if (!j.AEnvoyer.empty() && maintenant >= j.EnvoiPossible) {
            std::string m;
            for (const auto& l : j.AEnvoyer)
                m += l + "\n";
            auto& r = Lancer(j, "envoyer",
                             "action=envoyer&code=" + j.Code + "&jeton=" + j.Jeton + "&m=" + Encoder(m) +
                                 "&premier=" + std::to_string(j.Acceptees + 1));
            r.NbLignes = j.AEnvoyer.size();
            return;
        }
        if (maintenant >= j.ProchaineReleve) {
            j.ProchaineReleve = maintenant + 500ms;
            Lancer(j, "recevoir",
                   "action=recevoir&code=" + j.Code + "&jeton=" + j.Jeton + "&depuis=" + std::to_string(j.Depuis));
        }
    }

    TRequete& Lancer(TJoueur& j, const std::string& action, std::string corps) {
        auto requete = std::make_unique<TRequete>();
        requete->Joueur = &j;
        requete->Action = action;
        requete->Corps = std::move(corps);
        requete->Debut = THorloge::now();
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, FAdresse.c_str());
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Alvane/1");
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, requete->Corps.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(requete->Corps.size()));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // Comme le jeu : une connexion neuve par requête.
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Accumuler);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &requete->Reponse);
        curl_easy_setopt(c, CURLOPT_PRIVATE, requete.get());
        curl_multi_add_handle(FMulti, c);
        j.Occupe = true;
        return *requete.release();
    }

    void Finir(CURL* c, CURLcode code, TMesure* mesure) {
        TRequete* brute = nullptr;
        curl_easy_getinfo(c, CURLINFO_PRIVATE, &brute);
        std::unique_ptr<TRequete> requete(brute);
        long statut = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
        curl_multi_remove_handle(FMulti, c);
        curl_easy_cleanup(c);
        TJoueur& j = *requete->Joueur;
        j.Occupe = false;
        const bool ok = code == CURLE_OK && statut == 200 && requete->Reponse.rfind("OK", 0) == 0;
        if (mesure) {
            mesure->Latences.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(THorloge::now() - requete->Debut).count());
            if (!ok && requete->Reponse.rfind("ERREUR", 0) != 0) ++mesure->Echecs;
        }
        std::vector<std::string> lignes;
        std::istringstream flux(requete->Reponse);
        for (std::string l; std::getline(flux, l);)
            lignes.push_back(l);
        const auto champs = [&](size_t n) {
            std::vector<std::string> c;
            std::istringstream f(n < lignes.size() ? lignes[n] : "");
            for (std::string p; std::getline(f, p, '\t');)
                c.push_back(p);
            return c;
        };
        const auto maintenant = THorloge::now();
        if (requete->Action == "creer") {
            const auto c0 = champs(0);
            if (ok && c0.size() == 3) {
                j.Code = c0[1];
                j.Jeton = c0[2];
            } else if (requete->Reponse.rfind("ERREUR", 0) == 0) {
                j.Refuse = j.Autre->Refuse = true;
                if (mesure) ++mesure->CreationsRefusees;
            } else {
                j.ProchaineReleve = maintenant + 300ms;
            }
        } else if (requete->Action == "rejoindre") {
            const auto c0 = champs(0);
            if (ok && c0.size() == 3) {
                j.Code = j.Autre->Code;
                j.Jeton = c0[1];
                Commencer(j, maintenant, 2s);
            }
        } else if (requete->Action == "envoyer") {
            if (ok) {
                j.Acceptees += static_cast<int64_t>(requete->NbLignes);
                j.AEnvoyer.erase(j.AEnvoyer.begin(), j.AEnvoyer.begin() + static_cast<long>(requete->NbLignes));
            } else {
                j.EnvoiPossible = j.ProchaineReleve;
            }
        } else if (requete->Action == "recevoir" && ok) {
            for (size_t n = 1; n < lignes.size(); ++n) {
                const auto c = champs(n);
                if (c.size() < 2) continue;
                j.Depuis = std::max<int64_t>(j.Depuis, std::atoll(c[0].c_str()));
                if (c[1] == "@REJOINT" && !j.Pret) {
                    Commencer(j, maintenant, 0s);
                } else if ((c[1] == "JOUE" || c[1] == "MESSAGE") && c.size() >= 3) {
                    const int64_t numero = std::atoll(c[2].c_str());
                    if (numero < j.Attendu) {
                        ++j.Doublons;
                    } else {
                        j.Perdues += numero - j.Attendu;
                        j.Attendu = numero + 1;
                    }
                }
            }
        }
    }

    // Les deux joueurs jouent tour à tour : un coup toutes les 2 s dans la partie.
    void Commencer(TJoueur& j, THorloge::time_point maintenant, std::chrono::seconds decalage) {
        j.Pret = true;
        j.ProchaineReleve = maintenant + 500ms;
        j.ProchainCoup = maintenant + 1s + decalage;
        j.ProchainMessage = maintenant + std::chrono::milliseconds(5000 + FHasard() % 20000);
    }

    std::string FAdresse;
    std::vector<TJoueur> FJoueurs;
    CURLM* FMulti = nullptr;
    std::mt19937 FHasard;
};

double Centile(std::vector<int64_t> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))]) /
           1000.0;
}

// Le script de la version précédente quand ALVANE_RELAIS_ANCIEN est posée (lignes Fichiers) :
// la mesure d'avant, sur la même machine.
bool RelaisAncien() {
    return std::getenv("ALVANE_RELAIS_ANCIEN") != nullptr;
}

// La limite relevée pour l'hôte : toutes les parties du banc viennent de 127.0.0.1.
TParametres ReglagesBanc(int nbParties) {
    return {{"MAX_PARTIES", std::to_string(nbParties + 100)},
            {"MAX_ATTENTE_ADRESSE", std::to_string(nbParties + 100)},
            {"MANDATAIRES", "'127.0.0.1'"}};
}

void Jouer(benchmark::State& etat, const std::string& adresse, const std::vector<pid_t>& serveurs) {
    const int nbParties = static_cast<int>(etat.range(0));
    for (auto _ : etat) {
        long long avant = 0;
        for (pid_t p : serveurs)
            avant += TicsArbre(p);
        TGenerateur generateur(adresse, nbParties);
        const TMesure m = generateur.Jouer(DureeCharge());
        long long apres = 0;
        for (pid_t p : serveurs)
            apres += TicsArbre(p);
        etat.SetIterationTime(m.Duree);
        const double n = static_cast<double>(m.Latences.size());
        etat.counters["parties"] = nbParties;
        etat.counters["req/s"] = n / m.Duree;
        etat.counters["p50_ms"] = Centile(m.Latences, 0.50);
        etat.counters["p95_ms"] = Centile(m.Latences, 0.95);
        etat.counters["p99_ms"] = Centile(m.Latences, 0.99);
        etat.counters["max_ms"] = Centile(m.Latences, 1.0);
        etat.counters["sans_reponse"] = static_cast<double>(m.Echecs);
        etat.counters["refusees"] = static_cast<double>(m.CreationsRefusees);
        etat.counters["lignes"] = static_cast<double>(m.Lignes);
        etat.counters["perdues"] = static_cast<double>(m.Perdues);
        etat.counters["doublons"] = static_cast<double>(m.Doublons);
        etat.counters["coeurs_serveur"] =
            static_cast<double>(apres - avant) / static_cast<double>(sysconf(_SC_CLK_TCK)) / m.Duree;
    }
}

void Fichiers(benchmark::State& etat, bool enMemoire) {
    const int nbParties = static_cast<int>(etat.range(0));
    TApache apache(RelaisAncien()
                       ? ScriptAvecReglages(ScriptRelaisAncien(), {{"MAX_PARTIES", std::to_string(nbParties + 100)}})
                       : ScriptAvecReglages(ScriptRelaisSource(), ReglagesBanc(nbParties)));
    if (!apache.Pret()) {
        etat.SkipWithError(apache.Raison().c_str());
        return;
    }
    std::string memoire;
    if (enMemoire) {
        // Le dossier des données sur /dev/shm, en mémoire : ce que coûte le disque.
        char modele[] = "/dev/shm/alvane-donnees-XXXXXX";
        if (!mkdtemp(modele)) return;
        memoire = modele;
        std::filesystem::permissions(memoire, std::filesystem::perms::all);
        std::filesystem::remove_all(apache.Donnees());
        std::filesystem::create_directory_symlink(memoire, apache.Donnees());
    }
    Jouer(etat, apache.Adresse(), {apache.Pid()});
    if (!memoire.empty()) std::filesystem::remove_all(memoire);
}

void Sqlite(benchmark::State& etat) {
    const int nbParties = static_cast<int>(etat.range(0));
    char modele[] = "/tmp/alvane-sqlite-XXXXXX";
    if (!mkdtemp(modele)) return;
    const std::string dossier = modele;
    // Apache (www-data) écrit la base et ses fichiers voisins (-wal, -shm).
    std::filesystem::permissions(dossier, std::filesystem::perms::all);
    TParametres reglages = ReglagesBanc(nbParties);
    reglages.push_back({"STOCKAGE", TextePhp("sqlite:" + dossier + "/relais.sqlite")});
    {
        TApache apache(ScriptAvecReglages(ScriptRelaisSource(), reglages));
        if (!apache.Pret())
            etat.SkipWithError(apache.Raison().c_str());
        else
            Jouer(etat, apache.Adresse(), {apache.Pid()});
    }
    std::filesystem::remove_all(dossier);
}

void DeuxApachePostgres(benchmark::State& etat) {
    const int nbParties = static_cast<int>(etat.range(0));
    TPostgres postgres;
    if (!postgres.Pret()) {
        etat.SkipWithError(postgres.Raison().c_str());
        return;
    }
    TParametres reglages = ReglagesBanc(nbParties);
    reglages.push_back({"STOCKAGE", TextePhp(postgres.NouvelleBase("relais"))});
    // Une connexion gardée par processus d'Apache : 2 × 150 au plus, sous les 400 permises.
    reglages.push_back({"STOCKAGE_PERSISTANT", "true"});
    const std::string script = ScriptAvecReglages(ScriptRelaisSource(), reglages);
    TApache a(script), b(script);
    if (!a.Pret() || !b.Pret()) {
        etat.SkipWithError((a.Raison() + b.Raison()).c_str());
        return;
    }
    THaproxy repartiteur({a.Port(), b.Port()});
    if (!repartiteur.Pret()) {
        etat.SkipWithError("haproxy ne démarre pas (paquet haproxy)");
        return;
    }
    Jouer(etat, repartiteur.Adresse(), {a.Pid(), b.Pid(), postgres.Pid(), repartiteur.Pid()});
}

void Lignes(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK_CAPTURE(Fichiers, disque, false)->Apply(Lignes)->Arg(50)->Arg(200)->Arg(400)->Arg(1000);
BENCHMARK_CAPTURE(Fichiers, en_memoire, true)->Apply(Lignes)->Arg(200);
BENCHMARK(Sqlite)->Apply(Lignes)->Arg(200);
BENCHMARK(DeuxApachePostgres)->Apply(Lignes)->Arg(100)->Arg(400);

} // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
