/*
 * Stands in for the relay server behind TCanalInternet. Services() hands out two functions: one
 * that posts a request, and one that queues actions for the interface thread. The posting function
 * decodes each form body into fields, records it in Requetes and answers through the test's
 * Repondre. Queued actions run only when the test calls Pomper, on the test's own thread. Setting
 * Bloquer makes each post hang until its abandon callback returns true. FVerrou guards Requetes,
 * FFile and the call to Repondre.
 */
#pragma once
// Un relais simulé pour le client Internet : il répond par une fonction du test, note
// chaque requête, et la file du « fil de l'interface » est pompée par le test lui-même.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/canal_internet.h"

using TChamps = std::map<std::string, std::string>;

// Splits an a=b&c=d body on '&' and '=', percent-decoding names and values; a pair without '=' is
// dropped and a repeated name keeps its last value. The loop runs while debut <= size, so an empty
// body yields one empty pair, which is skipped.
inline TChamps DecoderCorps(const std::string& corps) {
    TChamps champs;
    auto decoder = [](const std::string& t) {
        std::string s;
        for (size_t i = 0; i < t.size(); ++i) {
            // Only a '%' followed by two more characters is decoded, its two hex digits becoming
            // one byte; a '%' among the last two characters is copied as is.
            if (t[i] == '%' && i + 2 < t.size()) {
                s += static_cast<char>(std::stoi(t.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                s += t[i];
            }
        }
        return s;
    };
    size_t debut = 0;
    while (debut <= corps.size()) {
        size_t fin = corps.find('&', debut);
        if (fin == std::string::npos) fin = corps.size();
        const std::string paire = corps.substr(debut, fin - debut);
        const size_t egal = paire.find('=');
        if (egal != std::string::npos)
            champs[decoder(paire.substr(0, egal))] = decoder(paire.substr(egal + 1));
        debut = fin + 1;
    }
    return champs;
}

class TRelaisFactice {
public:
    // Appelée sur le fil du relais, sous le verrou du relais simulé.
    std::function<TReponseHttp(const TChamps& champs)> Repondre;

    TServicesRelais Services() {
        TServicesRelais s;
        s.Poster = [this](const std::string&, const std::string& corps,
                          const std::function<bool()>& abandonner, int32_t) {
            const TChamps champs = DecoderCorps(corps);
            {
                std::lock_guard v(FVerrou);
                Requetes.push_back(champs);
            }
            // The request is recorded before Bloquer is checked, so blocked posts still appear in
            // Requetes.
            if (Bloquer) {
                while (!abandonner())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return TReponseHttp{};
            }
            std::lock_guard v(FVerrou);
            return Repondre ? Repondre(champs) : TReponseHttp{};
        };
        s.FilInterface = [this](std::function<void()> action) {
            std::lock_guard v(FVerrou);
            FFile.push_back(std::move(action));
        };
        return s;
    }

    // Fait tourner la file du fil de l'interface jusqu'à ce que la condition tienne.
    bool Pomper(const std::function<bool()>& condition,
                std::chrono::milliseconds delai = std::chrono::seconds(5)) {
        const auto fin = std::chrono::steady_clock::now() + delai;
        for (;;) {
            // The queue is swapped out under the lock and run outside it, so an action may queue
            // further actions without deadlocking; those wait for the next round.
            std::deque<std::function<void()>> file;
            {
                std::lock_guard v(FVerrou);
                file.swap(FFile);
            }
            for (auto& action : file)
                action();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > fin) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::vector<TChamps> Copie() {
        std::lock_guard v(FVerrou);
        return Requetes;
    }
    std::vector<TChamps> Actions(const std::string& action) {
        std::vector<TChamps> r;
        for (auto& c : Copie())
            if (c["action"] == action) r.push_back(c);
        return r;
    }

    std::vector<TChamps> Requetes;
    std::atomic<bool> Bloquer{false};

private:
    std::mutex FVerrou;
    std::deque<std::function<void()>> FFile;
};

inline TReponseHttp Ok(const std::string& corps) {
    return {200, corps};
}
