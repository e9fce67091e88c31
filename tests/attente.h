#pragma once
// Attendre une condition en laissant tourner une vraie boucle d'événements : les tics des
// minuteries (un seul en attente à la fois) arrivent à leur rythme, sans les pauses de
// QTest::qWaitFor entre deux passages.
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool Attendre(const std::function<bool()>& condition, int millisecondes) {
    if (condition()) return true;
    QEventLoop boucle;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, &boucle, [&] {
        if (condition()) boucle.quit();
    });
    sonde.start(1);
    QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
    boucle.exec();
    return condition();
}
