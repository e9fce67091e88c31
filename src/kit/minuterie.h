#pragma once
// Minuteries fines et régulières pour le plateau (un pion tombe d'un pas toutes les 7 ms).
// TMinuterie compte le temps sur un fil à elle, mais ses tics arrivent sur le fil de
// l'interface, un seul en attente au plus : un gestionnaire lent retarde le tic suivant
// au lieu d'en accumuler. TDXTimer en fait une minuterie d'images qui dit le temps écoulé.
//
//   TMinuterie horloge;
//   horloge.OnTimer = [&] { ... };
//   horloge.DefinirInterval(7);
//   horloge.DefinirEnabled(true);
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Millisecondes d'une horloge monotone (le « tick count » du jeu).
uint32_t TickCount();

class TMinuterie {
public:
    TMinuterie();
    ~TMinuterie();
    TMinuterie(const TMinuterie&) = delete;
    TMinuterie& operator=(const TMinuterie&) = delete;

    // Changer l'un ou l'autre fait repartir la période de ce moment : désactiver puis
    // réactiver aussitôt redémarre donc la minuterie.
    void DefinirEnabled(bool actif);
    bool Enabled() const { return FEnabled; }
    // Millisecondes ; 0 veut dire 1 ms.
    void DefinirInterval(uint32_t millisecondes);
    uint32_t Interval() const { return FInterval; }
    // Retient les tics sans toucher à Enabled ; Resume fait repartir une période entière.
    void Suspend();
    void Resume();
    bool Suspendue() const { return FSuspendue; }

    // Appelé sur le fil de l'interface, jamais réentré.
    std::function<void()> OnTimer;

private:
    void Reveiller();
    void Boucle();
    void Tic();

    std::atomic<uint32_t> FInterval{1000};
    std::atomic<bool> FEnabled{false};
    std::atomic<bool> FSuspendue{false};
    std::atomic<bool> FTerminer{false};
    std::atomic<int32_t> FEnAttente{0};
    bool FEnCours = false;
    // L'événement de réveil à remise automatique.
    std::mutex FVerrou;
    std::condition_variable FCondition;
    bool FReveil = false;
    // La cible des tics postés, sur le fil de l'interface ; sa destruction annule un tic en route.
    std::unique_ptr<QObject> FFenetre;
    std::thread FFil;
};

class TDXTimer {
public:
    TDXTimer();
    // 0 veut dire 4 ms, le rythme le plus rapide des images.
    void DefinirInterval(uint32_t millisecondes);
    uint32_t Interval() const { return FInterval; }
    void DefinirEnabled(bool actif);
    bool Enabled() const { return FTimer.Enabled(); }
    TMinuterie& Minuterie() { return FTimer; }
    // lagCount : millisecondes depuis le tic précédent (ou le dernier changement d'Enabled).
    std::function<void(int32_t lagCount)> OnTimer;

private:
    TMinuterie FTimer;
    uint32_t FInterval = 1000;
    uint32_t FDernier = 0;
};
