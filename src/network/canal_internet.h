#pragma once
// Le canal par le relais Internet : les deux joueurs ne se connectent jamais l'un à
// l'autre, chacun poste ses lignes au relais HTTP et relève les siennes deux fois par
// seconde. Tout le trafic HTTP tourne sur un fil à lui (TThreadRelais) ; ses résultats
// reviennent au fil de l'interface par la file que donne le programme.
//
//   auto canal = std::make_unique<TCanalInternet>(adresse, services);
//   canal->OnCree = [](TCanalInternet&, const std::string& code) { ... };
//   canal->Creer("Alice");
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "network/canal.h"

inline const std::string AgentRelais = "Alvane/1";
inline const std::string VersionRelais = "1";
constexpr int32_t DelaiConnexionRelais = 5000; // ms
constexpr int32_t DelaiReponseRelais = 10000;  // ms
constexpr int32_t IntervalleReleve = 450;      // ms entre deux relèves
constexpr int32_t AttenteReveil = 100;         // ms d'attente au plus sur le réveil
constexpr int32_t IntervalleEssais = 300;      // ms entre deux essais d'une requête
constexpr int32_t NbEssaisRequete = 3;
constexpr int32_t NbEchecsReleve = 15;  // relèves ratées d'affilée avant d'abandonner
constexpr size_t TailleMaxEnvoi = 2000; // octets de « m » qu'accepte le relais
// Au départ, le dernier échange et « quitter » ont ce temps pour finir.
constexpr int32_t DelaiDernierEchange = 2500; // ms

inline const std::string TexteErreurServeurInternet = "Erreur du serveur Internet.";
inline const std::string TexteServeurInjoignable = "Impossible de joindre le serveur Internet.";
// Une adresse en https sans liaison possible : le serveur ne parle peut-être que le HTTP simple.
inline const std::string TexteServeurInjoignableHttps =
    TexteServeurInjoignable + " Son adresse doit peut-être commencer par « http:// ».";
inline const std::string TexteLiaisonPerdue = "La liaison avec le serveur Internet est perdue.";

// Les lettres des codes que donne le relais : ni I ni O, qui se lisent comme 1 et 0.
inline const std::string LettresCodePartie = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// Quatre lettres de LettresCodePartie.
bool CodePartieRelais(std::string_view code);

// Octets UTF-8 : lettres, chiffres et « -._~ » tels quels, tout autre octet en %XX majuscules.
std::string EncoderURL(std::string_view texte);
// "action=" + action, puis "&nom=valeur" pour chaque paire de params, tout codé.
std::string CorpsRequete(const std::string& action, const std::vector<std::string>& params);

struct TReponseHttp {
    long Statut = 0; // 0 : aucune réponse (délai, transport)
    std::string Corps;
    // Sans réponse : le nom du serveur était connu mais aucune liaison n'a pu s'établir
    // (connexion refusée ou restée sans suite ; en https, poignée de main TLS ratée).
    bool LiaisonRatee = false;
};
// Poste le corps à l'adresse. abandonner() vrai interrompt l'échange ; delaiMax (ms, 0 sans
// borne de plus) borne sa durée totale.
using TPosteurHttp = std::function<TReponseHttp(const std::string& url, const std::string& corps,
                                                const std::function<bool()>& abandonner, int32_t delaiMax)>;

struct TResultatRelais {
    bool Reussi = false;
    std::vector<std::string> Lignes; // vide : pas de réponse utilisable
    bool LiaisonRatee = false;       // celle de la réponse HTTP
};
// Seul le statut 200 compte ; BOM et CR retirés, coupé aux LF ; réussi quand la première
// ligne commence par "OK" ; une réponse ni "OK" ni "ERREUR" ne compte pas.
TResultatRelais AnalyserReponse(const TReponseHttp& reponse);

struct TRequete {
    std::string Action;
    std::vector<std::string> Params; // nom, valeur, nom, valeur…
};

struct TLivraison {
    std::string Action;
    std::vector<std::string> Lignes;
    bool Reussi = false;
    // Requête restée sans réponse faute de liaison avec une adresse en https.
    bool HttpsSansLiaison = false;
};

struct TServicesRelais {
    TPosteurHttp Poster;
    // Fait tourner une action sur le fil de l'interface, plus tard.
    TDiffereur FilInterface;
};

struct TPartieInternet {
    std::string Code;
    std::string Nom;
    int32_t Age = 0; // secondes depuis la création
};

class TCanalInternet;

class TThreadRelais : public std::enable_shared_from_this<TThreadRelais> {
public:
    // Crée le fil et le lance aussitôt ; il se libère lui-même à sa fin.
    static std::shared_ptr<TThreadRelais> Creer(const std::string& url, TCanalInternet* canal,
                                                TServicesRelais services);
    void Ajouter(const std::string& action, const std::vector<std::string>& params);
    void AjouterEnvoi(const std::string& ligne);
    void Arreter();

    // Lu et écrit sur le fil de l'interface seulement.
    TCanalInternet* FCanal = nullptr;

private:
    TThreadRelais(std::string url, TServicesRelais services);
    void Execute();
    TResultatRelais Interroger(const std::string& action, const std::vector<std::string>& params);
    void TraiterRequete(const TRequete& requete);
    // Envois en attente puis relève.
    void Echanger();
    void PosterEnvois();
    void Relever();
    bool EnvoisEnAttente();
    void Livrer(TLivraison livraison);
    void Signaler();
    bool ArretDemande();
    bool Abandonner();

    const std::string FURL;
    const TServicesRelais FServices;
    std::mutex FVerrou;
    std::condition_variable FCondition;
    bool FReveil = false; // l'événement à remise automatique
    std::deque<TRequete> FRequetes;
    std::deque<std::string> FEnvois;
    bool FArret = false;
    std::chrono::steady_clock::time_point FFinArret{};
    // Du fil seul.
    std::string FCode;
    std::string FJeton;
    int64_t FDepuis = 0;
    int32_t FEchecs = 0;
    bool FEnvoiRefuse = false;
    // Lignes que le relais a acceptées dans cette partie : la suivante porte le numéro + 1.
    int64_t FLignesAcceptees = 0;
};

class TCanalInternet : public TCanal {
public:
    // Adresse rognée ; vide, celle du relais par défaut.
    TCanalInternet(const std::string& url, TServicesRelais services);
    ~TCanalInternet() override;

    void Creer(const std::string& nomHote);
    void Rejoindre(const std::string& code, const std::string& nomInvite);
    void DemanderListe();
    const std::string& Code() const { return FCode; }
    void Fermer() override;

    std::function<void(TCanalInternet& emetteur, const std::vector<TPartieInternet>& parties)> OnListe;
    std::function<void(TCanalInternet& emetteur, const std::string& code)> OnCree;
    std::function<void(TCanalInternet& emetteur, const std::string& nom)> OnRejoint;

    // Un résultat du fil, sur le fil de l'interface.
    void Livrer(const TLivraison& livraison);

protected:
    void EnvoyerLigne(const std::string& ligne) override;

private:
    std::shared_ptr<TThreadRelais> FThread;
    std::string FCode;
};

// Fils du relais encore en vie (un fil continue après la fermeture de son canal pour
// poster ses derniers envois) ; attend leur fin au plus ce temps, vrai s'ils ont tous fini.
bool AttendreFinFilsRelais(std::chrono::milliseconds delai);
