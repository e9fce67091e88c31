// Les sons du programme, synthétisés : PCM 16 bits mono à 22 050 Hz.
// Sons brefs et doux ; chaque son ponctuel commence et finit par un fondu de
// quelques millisecondes (pas de clic) ; les trois roulements de la descente
// bouclent sans couture (voir Roulement).
#include <algorithm>
#include <cmath>
#include <vector>

#include "generateur.h"

namespace {

const int Frequence = 22050;
using TSignal = std::vector<float>;

int Echantillons(double secondes) { return static_cast<int>(std::lround(secondes * Frequence)); }

// Filtre biquadratique (formules classiques de R. Bristow-Johnson).
struct TBiquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static TBiquad PasseBande(double f, double q) {
        TBiquad b;
        double w = 2 * M_PI * f / Frequence, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b.b0 = alpha / a0;
        b.b1 = 0;
        b.b2 = -alpha / a0;
        b.a1 = -2 * std::cos(w) / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    static TBiquad PasseBas(double f, double q) {
        TBiquad b;
        double w = 2 * M_PI * f / Frequence, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        b.b0 = (1 - c) / 2 / a0;
        b.b1 = (1 - c) / a0;
        b.b2 = (1 - c) / 2 / a0;
        b.a1 = -2 * c / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    double operator()(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void Ajouter(TSignal& s, const TSignal& t, int debut, double gain = 1) {
    if (s.size() < t.size() + debut) s.resize(t.size() + debut, 0.f);
    for (size_t i = 0; i < t.size(); ++i) s[debut + i] += static_cast<float>(t[i] * gain);
}

// Cloche douce : partiels légèrement inharmoniques, les aigus s'éteignent plus vite.
TSignal Cloche(double f, double duree, double brillance = 1) {
    TSignal s(Echantillons(duree));
    const double rapports[] = {1, 2.0, 3.01, 4.17, 5.43};
    const double amplitudes[] = {1, 0.42, 0.2 * brillance, 0.1 * brillance, 0.05 * brillance};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Frequence, v = 0;
        for (int k = 0; k < 5; ++k) v += amplitudes[k] * std::exp(-t * (3.0 + 4.0 * k) / duree) * std::sin(2 * M_PI * f * rapports[k] * t);
        double attaque = std::min(1.0, t / 0.004);
        s[i] = static_cast<float>(v * attaque);
    }
    return s;
}

// Petit choc : sinus amorti très court et une pointe de bruit filtré.
TSignal Choc(double f, double duree, double bruit, std::uint64_t graine, double fBruit = 2500) {
    TSignal s(Echantillons(duree));
    THasard h(graine);
    TBiquad filtre = TBiquad::PasseBande(fBruit, 1.2);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Frequence;
        double env = std::exp(-t * 6 / duree);
        double v = std::sin(2 * M_PI * f * t * (1 - 0.15 * t / duree)) * env;
        v += bruit * filtre(h.Entre(-1, 1)) * std::exp(-t * 14 / duree) * 3;
        s[i] = static_cast<float>(v * std::min(1.0, t / 0.0015));
    }
    return s;
}

// Amène la crête à `crete` et pose les fondus d'entrée et de sortie.
TSignal Finir(TSignal s, double crete, double fonduFin = 0.012) {
    float maximum = 0;
    for (float v : s) maximum = std::max(maximum, std::fabs(v));
    if (maximum > 0)
        for (float& v : s) v = static_cast<float>(v * crete / maximum);
    int entree = Echantillons(0.002), sortie = Echantillons(fonduFin);
    for (int i = 0; i < entree && i < int(s.size()); ++i) s[i] *= float(i) / entree;
    for (int i = 0; i < sortie && i < int(s.size()); ++i) s[s.size() - 1 - i] *= float(i) / sortie;
    s.push_back(0.f);
    return s;
}

TSignal Arpege(const std::vector<double>& notes, double ecart, double duree, double brillance) {
    TSignal s;
    for (size_t i = 0; i < notes.size(); ++i) Ajouter(s, Cloche(notes[i], duree, brillance), Echantillons(ecart * i), 1.0);
    return s;
}

// Roulement d'un pion qui descend : chocs réguliers contre les rebords de la
// colonne et grondement sourd. La boucle fait exactement N échantillons :
// - les chocs sont posés modulo N (un choc qui déborde revient au début) ;
// - le grondement est tiré sur 2N échantillons puis replié par un fondu
//   à puissance constante entre ses deux moitiés : y[i] = x[i]·sin + x[i+N]·cos,
//   si bien que y[N−1] ≈ x[N−1] enchaîne sur y[0] = x[N].
TSignal Roulement(double periodeChoc, int nbChocs, double fChoc, double grondement, std::uint64_t graine) {
    const int n = Echantillons(periodeChoc * nbChocs);
    TSignal boucle(n, 0.f);
    THasard h(graine);
    for (int k = 0; k < nbChocs; ++k) {
        TSignal choc = Choc(fChoc * h.Entre(0.94, 1.06), 0.04, 0.35, graine + k, 1800);
        double gain = h.Entre(0.7, 1.0);
        int debut = Echantillons(periodeChoc * k);
        for (size_t i = 0; i < choc.size(); ++i) boucle[(debut + i) % n] += static_cast<float>(choc[i] * gain);
    }
    TSignal bruit(2 * n);
    TBiquad bas = TBiquad::PasseBas(260, 0.8), bas2 = TBiquad::PasseBas(260, 0.8);
    // Mise en régime du filtre avant de garder les échantillons.
    for (int i = 0; i < 2000; ++i) bas2(bas(h.Entre(-1, 1)));
    for (int i = 0; i < 2 * n; ++i) bruit[i] = static_cast<float>(bas2(bas(h.Entre(-1, 1))));
    for (int i = 0; i < n; ++i) {
        double a = std::sin(M_PI / 2 * i / n), b = std::cos(M_PI / 2 * i / n);
        // Ton grave dont la période tient un nombre entier de fois dans la boucle.
        double cycles = std::round(80.0 * n / Frequence);
        double ton = 0.25 * std::sin(2 * M_PI * cycles * i / n);
        boucle[i] += static_cast<float>(grondement * (3.0 * (bruit[i] * a + bruit[i + n] * b) + ton));
    }
    float maximum = 0;
    for (float v : boucle) maximum = std::max(maximum, std::fabs(v));
    for (float& v : boucle) v = v * 0.4f / maximum;
    return boucle;
}

TSignal Poubelle() {
    TSignal s;
    THasard h(99);
    // Froissement : salves de bruit serrées.
    for (int k = 0; k < 14; ++k) {
        TSignal salve(Echantillons(h.Entre(0.01, 0.03)));
        TBiquad f = TBiquad::PasseBande(h.Entre(1500, 4000), 1.5);
        for (size_t i = 0; i < salve.size(); ++i) {
            double env = std::sin(M_PI * i / salve.size());
            salve[i] = static_cast<float>(f(h.Entre(-1, 1)) * env * 2.5);
        }
        Ajouter(s, salve, Echantillons(0.02 * k + h.Entre(0, 0.01)), h.Entre(0.4, 1.0));
    }
    // Couvercle de métal qui retombe.
    TSignal couvercle(Echantillons(0.35));
    const double partiels[] = {420, 1130, 2050, 3180};
    for (size_t i = 0; i < couvercle.size(); ++i) {
        double t = double(i) / Frequence, v = 0;
        for (int k = 0; k < 4; ++k) v += std::exp(-t * (9 + 6 * k)) * std::sin(2 * M_PI * partiels[k] * t) / (1 + k);
        couvercle[i] = static_cast<float>(v * std::min(1.0, t / 0.001));
    }
    Ajouter(s, couvercle, Echantillons(0.3), 0.9);
    Ajouter(s, Choc(180, 0.08, 0.3, 7), Echantillons(0.3), 0.7);
    return s;
}

TSignal Gagne() {
    // Arpège montant puis accord tenu qui miroite (légère vibration).
    TSignal s = Arpege({523.25, 659.25, 783.99, 1046.5}, 0.11, 0.7, 1.0);
    TSignal accord(Echantillons(1.3));
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (size_t i = 0; i < accord.size(); ++i) {
        double t = double(i) / Frequence, v = 0;
        double vibrato = 1 + 0.004 * std::sin(2 * M_PI * 5.5 * t);
        for (double f : notes) v += std::sin(2 * M_PI * f * vibrato * t) + 0.3 * std::sin(4 * M_PI * f * vibrato * t);
        double env = std::min(1.0, t / 0.05) * std::exp(-t * 2.2);
        accord[i] = static_cast<float>(v * env * 0.22);
    }
    Ajouter(s, accord, Echantillons(0.44));
    Ajouter(s, Cloche(2093, 0.9, 0.6), Echantillons(0.44), 0.35);
    return s;
}

} // namespace

void GenererSons(TSortie& sortie) {
    sortie.Son("CLIC", Finir(Choc(1500, 0.05, 0.25, 1), 0.45), Frequence);
    sortie.Son("TOUCHE", Finir(Choc(2400, 0.03, 0.3, 2, 4000), 0.3), Frequence);
    sortie.Son("JEUCLIC", Finir(Choc(1050, 0.06, 0.2, 3), 0.4), Frequence);
    {
        TSignal arret = Choc(150, 0.12, 0.0, 4);
        Ajouter(arret, Choc(880, 0.07, 0.6, 5, 2200), 0, 0.7);
        Ajouter(arret, Choc(1320, 0.04, 0.2, 6), Echantillons(0.004), 0.25);
        sortie.Son("JEUARRET", Finir(arret, 0.6), Frequence);
    }
    {
        // Petit glissando montant, comme une bulle.
        TSignal s(Echantillons(0.16));
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / Frequence;
            double f = 660 + 330 * std::min(1.0, t / 0.05);
            phase += 2 * M_PI * f / Frequence;
            s[i] = static_cast<float>((std::sin(phase) + 0.2 * std::sin(2 * phase)) * std::exp(-t * 22));
        }
        sortie.Son("SELECTION", Finir(s, 0.45), Frequence);
    }
    sortie.Son("SELECTION2", Finir(Arpege({880, 1318.5}, 0.07, 0.22, 0.5), 0.42), Frequence);
    sortie.Son("OUVRIR", Finir(Arpege({523.25, 659.25, 783.99, 1046.5}, 0.09, 0.65, 0.8), 0.55, 0.05), Frequence);
    sortie.Son("FERMER", Finir(Arpege({783.99, 659.25, 523.25, 392.0}, 0.11, 0.6, 0.7), 0.55, 0.05), Frequence);
    sortie.Son("JEUGAGNE", Finir(Gagne(), 0.6, 0.08), Frequence);
    sortie.Son("POUBELLE", Finir(Poubelle(), 0.55, 0.05), Frequence);
    // Trois roulements : régulier, plus serré et clair, plus lent et sourd.
    sortie.Son("JEUDESCENTE1", Roulement(0.049, 8, 420, 1.0, 11), Frequence);
    sortie.Son("JEUDESCENTE2", Roulement(0.0245, 16, 520, 0.8, 12), Frequence);
    sortie.Son("JEUDESCENTE3", Roulement(0.098, 4, 330, 1.3, 13), Frequence);
}
