#include "kit/evenements.h"

#include <QCoreApplication>
#include <chrono>

void TraiterEvenementsLimite() {
    using namespace std::chrono;
    static steady_clock::time_point dernier{};
    const auto maintenant = steady_clock::now();
    if (maintenant - dernier < milliseconds(IntervalleEvenements)) return;
    dernier = maintenant;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
