#pragma once
// Minuteries fines et régulières pour le plateau (un pion tombe d'un pas toutes les 7 ms).
// TMinuterie tique sur le fil de l'interface, au plus un tic en attente : un gestionnaire
// lent retarde le tic suivant au lieu d'en accumuler. Elle ne réveille le programme qu'à ses
// échéances (pas de fil à elle qui se réveillerait aussi). TDXTimer en fait une minuterie
// d'images qui dit le temps écoulé.
//
//   TMinuterie horloge;
//   horloge.OnTimer = [&] { ... };
//   horloge.DefinirInterval(7);
//   horloge.DefinirEnabled(true);
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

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
    void Appliquer();
    void Tic();

    uint32_t FInterval = 1000;
    bool FEnabled = false;
    bool FSuspendue = false;
    bool FEnCours = false;
    std::unique_ptr<QTimer> FTimer;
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
