/*
 * TMinuterie wraps a QTimer in precise mode. Appliquer starts or stops it from the enabled and
 * suspended flags, and Tic guards against re-entry before calling OnTimer, passing any
 * std::exception to SignalerErreur. TDXTimer drives a TMinuterie, turns an interval of 0 into 4 ms
 * and hands OnTimer the milliseconds since the previous tic. It resets that reference whenever
 * Enabled is set.
 */
#include "kit/minuterie.h"

#include <QTimer>
#include <chrono>

#include "kit/erreurs.h"

namespace {
constexpr uint32_t IntervalleImageRapide = 4;
}

uint32_t TickCount() {
    using namespace std::chrono;
    // Truncating to 32 bits wraps about every 49.7 days; the unsigned subtraction in TDXTimer
    // still yields the true gap across the wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TMinuterie::TMinuterie() : FTimer(std::make_unique<QTimer>()) {
    // Précise : les échéances s'enchaînent l'une après l'autre sans dériver (43 tics de 7 ms
    // durent 301 ms) ; très en retard, on repart de maintenant sans rattraper.
    FTimer->setTimerType(Qt::PreciseTimer);
    FTimer->setInterval(static_cast<int>(FInterval));
    // The QTimer is also the context object, so the connection dies with it.
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Tic(); });
}

TMinuterie::~TMinuterie() = default;

void TMinuterie::Appliquer() {
    // Chaque réglage fait repartir une période entière de maintenant.
    if (FEnabled && !FSuspendue)
        FTimer->start(static_cast<int>(FInterval == 0 ? 1 : FInterval));
    else
        FTimer->stop();
}

void TMinuterie::DefinirEnabled(bool actif) {
    FEnabled = actif;
    Appliquer();
}

void TMinuterie::DefinirInterval(uint32_t millisecondes) {
    FInterval = millisecondes;
    Appliquer();
}

void TMinuterie::Suspend() {
    FSuspendue = true;
    FTimer->stop();
}

void TMinuterie::Resume() {
    FSuspendue = false;
    Appliquer();
}

void TMinuterie::Tic() {
    // A tic arriving while OnTimer still runs, for instance inside a nested event loop, is dropped
    // rather than re-entering the handler.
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
        // Unsigned difference before the cast: FDernier 4294967290 and maintenant 10 give a lag of
        // 16.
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
    // The first lag after enabling then counts from this moment, not from construction or an
    // earlier run.
    FDernier = TickCount();
    FTimer.DefinirEnabled(actif);
}
