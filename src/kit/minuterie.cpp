#include "kit/minuterie.h"

#include <QMetaObject>
#include <chrono>

#include "kit/erreurs.h"

namespace {
constexpr uint32_t IntervalleImageRapide = 4;
}

uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TMinuterie::TMinuterie() : FFenetre(std::make_unique<QObject>()) {
    FFil = std::thread([this] { Boucle(); });
}

TMinuterie::~TMinuterie() {
    FTerminer = true;
    Reveiller();
    FFil.join();
}

void TMinuterie::Reveiller() {
    {
        std::lock_guard verrou(FVerrou);
        FReveil = true;
    }
    FCondition.notify_one();
}

void TMinuterie::DefinirEnabled(bool actif) {
    FEnabled = actif;
    Reveiller();
}

void TMinuterie::DefinirInterval(uint32_t millisecondes) {
    FInterval = millisecondes;
    Reveiller();
}

void TMinuterie::Suspend() {
    FSuspendue = true;
}

void TMinuterie::Resume() {
    FSuspendue = false;
    Reveiller();
}

void TMinuterie::Boucle() {
    using Horloge = std::chrono::steady_clock;
    std::unique_lock verrou(FVerrou);
    // Échéance du prochain tic : les périodes s'enchaînent d'échéance en échéance, si bien que
    // le retard du réveil ne s'ajoute pas à chaque période (43 tics de 7 ms durent 301 ms).
    Horloge::time_point echeance = Horloge::now();
    bool reparti = true;
    while (!FTerminer) {
        // La période, infinie quand la minuterie est arrêtée ou suspendue.
        const bool compte = FEnabled && !FSuspendue;
        const auto periode = std::chrono::milliseconds(FInterval == 0 ? 1 : FInterval.load());
        if (reparti) echeance = Horloge::now() + periode;
        reparti = false;
        // Attendre le réveil ou l'échéance.
        bool reveil;
        if (compte)
            reveil = FCondition.wait_until(verrou, echeance, [this] { return FReveil; });
        else {
            FCondition.wait(verrou, [this] { return FReveil; });
            reveil = true;
        }
        if (reveil) {
            // Remise automatique : réglages changés, la période repart de maintenant.
            FReveil = false;
            reparti = true;
            continue;
        }
        int32_t libre = 0;
        if (FEnabled && !FSuspendue && FEnAttente.compare_exchange_strong(libre, 1)) {
            QMetaObject::invokeMethod(
                FFenetre.get(), [this] { Tic(); }, Qt::QueuedConnection);
        }
        // Trop en retard (machine chargée) : on ne rattrape pas les tics perdus.
        echeance += periode;
        if (echeance < Horloge::now()) reparti = true;
    }
}

void TMinuterie::Tic() {
    FEnAttente.exchange(0);
    if (!FEnabled || FSuspendue || FEnCours || !OnTimer) return;
    FEnCours = true;
    try {
        OnTimer();
    } catch (const std::exception& e) {
        SignalerErreur(e);
    }
    FEnCours = false;
}

TDXTimer::TDXTimer() {
    FTimer.DefinirInterval(FInterval);
    FTimer.OnTimer = [this] {
        const uint32_t maintenant = TickCount();
        const auto lag = static_cast<int32_t>(maintenant - FDernier);
        FDernier = maintenant;
        if (OnTimer) OnTimer(lag);
    };
}

void TDXTimer::DefinirInterval(uint32_t millisecondes) {
    FInterval = millisecondes;
    FTimer.DefinirInterval(millisecondes == 0 ? IntervalleImageRapide : millisecondes);
}

void TDXTimer::DefinirEnabled(bool actif) {
    FDernier = TickCount();
    FTimer.DefinirEnabled(actif);
}
