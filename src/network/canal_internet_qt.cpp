#include "network/canal_internet_qt.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>

#include "network/adresse_relais.h"

namespace {

// Une réponse plus grosse que ceci ne vient pas d'un relais : 300 messages de 2 000 octets tiennent
// largement.
constexpr size_t TailleMaxReponse = 4 * 1024 * 1024;

struct TCorps {
    std::string Texte;
    bool Trop = false;
};

size_t Accumuler(char* donnees, size_t taille, size_t nombre, void* cible) {
    auto* corps = static_cast<TCorps*>(cible);
    const size_t n = taille * nombre;
    if (corps->Texte.size() + n > TailleMaxReponse) {
        corps->Trop = true;
        return 0; // interrompt le transfert
    }
    corps->Texte.append(donnees, n);
    return n;
}

int SuivreTransfert(void* abandonner, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& f = *static_cast<const std::function<bool()>*>(abandonner);
    return f && f() ? 1 : 0;
}

// Le nom du serveur était connu, mais rien n'a pu s'établir avec lui : la connexion TCP, ou en
// https la liaison chiffrée (un serveur qui ne parle que le HTTP simple rate la poignée de main).
bool LiaisonJamaisEtablie(CURL* c, CURLcode code, const std::string& url) {
    if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
        code == CURLE_ABORTED_BY_CALLBACK || code == CURLE_WRITE_ERROR)
        return false;
    curl_off_t nom = 0;
    curl_easy_getinfo(c, CURLINFO_NAMELOOKUP_TIME_T, &nom);
    if (code == CURLE_OPERATION_TIMEDOUT && nom == 0) return false; // le nom ne s'est jamais résolu
    curl_off_t duree = 0;
    curl_easy_getinfo(c, AdresseHttps(url) ? CURLINFO_APPCONNECT_TIME_T : CURLINFO_CONNECT_TIME_T, &duree);
    return duree == 0;
}

struct TLibererCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TLibererEntetes {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

TReponseHttp PosterCurl(const std::string& url, const std::string& corps,
                        const std::function<bool()>& abandonner, int32_t delaiMax) {
    static std::once_flag initialisation;
    std::call_once(initialisation, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    TReponseHttp reponse;
    std::unique_ptr<CURL, TLibererCurl> curl(curl_easy_init());
    if (!curl) return reponse;
    // Sans « Expect: 100-continue », un long envoi ne perd pas une seconde à attendre le relais.
    std::unique_ptr<curl_slist, TLibererEntetes> entetes(
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    entetes.reset(curl_slist_append(entetes.release(), "Expect:"));
    TCorps recu;
    long total = DelaiConnexionRelais + DelaiReponseRelais;
    if (delaiMax > 0 && delaiMax < total) total = delaiMax;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, corps.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corps.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.get());
    curl_easy_setopt(c, CURLOPT_USERAGENT, AgentRelais.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(DelaiConnexionRelais));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Un certificat refusé est une requête ratée, jamais une vérification qu'on coupe.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Accumuler);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recu);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, SuivreTransfert);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::function<bool()>*>(&abandonner));
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK || recu.Trop) {
        reponse.LiaisonRatee = code != CURLE_OK && LiaisonJamaisEtablie(c, code, url);
        return reponse;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reponse.Statut);
    reponse.Corps = std::move(recu.Texte);
    return reponse;
}

void InstallerFilInterfaceQt() {
    auto differer = [](std::function<void()> action) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return; // programme qui s'arrête : plus rien à livrer
        QMetaObject::invokeMethod(application, std::move(action), Qt::QueuedConnection);
    };
    if (!DiffererSurFilInterface) DiffererSurFilInterface = differer;
}

TServicesRelais ServicesRelaisQt() {
    InstallerFilInterfaceQt();
    return {PosterCurl, DiffererSurFilInterface};
}
