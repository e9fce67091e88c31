#pragma once
// Un « alvane-outils reseau » lancé pour un essai : on lui écrit ses commandes, on lit
// ses événements ligne par ligne, avec l'instant de leur lecture.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class TJoueurOutil {
public:
    struct TLigne {
        std::string Texte;
        int64_t Instant; // µs depuis la création du banc
    };

    explicit TJoueurOutil(const QElapsedTimer& chrono) : FChrono(chrono) {}
    ~TJoueurOutil() {
        if (FProcessus.state() != QProcess::NotRunning) {
            FProcessus.kill();
            FProcessus.waitForFinished(3000);
        }
    }

    void Lancer(const std::string& programme, const std::vector<std::string>& arguments) {
        QStringList liste;
        for (const auto& a : arguments)
            liste << QString::fromStdString(a);
        FProcessus.setProcessChannelMode(QProcess::SeparateChannels);
        FProcessus.setStandardErrorFile(QProcess::nullDevice());
        FProcessus.start(QString::fromStdString(programme), liste);
        FProcessus.waitForStarted(10000);
    }
    void Ecrire(const std::string& ligne) {
        const std::string l = ligne + "\n";
        FProcessus.write(l.data(), static_cast<qint64>(l.size()));
        FProcessus.waitForBytesWritten(1000);
    }
    void FermerEntree() { FProcessus.closeWriteChannel(); }
    void Lire() {
        while (FProcessus.canReadLine()) {
            std::string l = FProcessus.readLine().toStdString();
            if (!l.empty() && l.back() == '\n') l.pop_back();
            Lignes.push_back({l, FChrono.nsecsElapsed() / 1000});
        }
    }
    // Index de la première ligne à partir de depuis qui commence par ce préfixe, ou -1.
    int Trouver(const std::string& prefixe, size_t depuis = 0) {
        Lire();
        for (size_t n = depuis; n < Lignes.size(); ++n)
            if (Lignes[n].Texte.rfind(prefixe, 0) == 0) return static_cast<int>(n);
        return -1;
    }
    int Compter(const std::string& texte) {
        Lire();
        int n = 0;
        for (const auto& l : Lignes)
            n += l.Texte == texte;
        return n;
    }
    bool Termine(int attente) { return FProcessus.waitForFinished(attente); }
    int CodeSortie() const {
        return FProcessus.exitStatus() == QProcess::NormalExit ? FProcessus.exitCode() : -1;
    }
    std::string Tout() {
        Lire();
        std::string t;
        for (const auto& l : Lignes)
            t += l.Texte + "\n";
        return t;
    }

    std::vector<TLigne> Lignes;

private:
    const QElapsedTimer& FChrono;
    QProcess FProcessus;
};

// Traite les événements de Qt jusqu'à ce que la condition tienne ; faux au bout du délai.
inline bool AttendreQue(const std::function<bool()>& condition, int delaiMs) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > delaiMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Deux joueurs déjà salués : le déroulé d'une partie de bout en bout.
struct TMatchOutils {
    TMatchOutils(TJoueurOutil& hote, TJoueurOutil& invite, const QElapsedTimer& chrono)
        : Hote(hote), Invite(invite), Chrono(chrono) {}
    TJoueurOutil& Hote;
    TJoueurOutil& Invite;
    const QElapsedTimer& Chrono;
    int Delai = 10000;
    int CouleurHote = 0;
    int Trait = 0;
    // Pour chaque coup : du coup demandé au pion posé chez l'autre, et d'un pion posé à l'autre (µs).
    std::vector<int64_t> Latences, Ecarts;

    static int Entier(const std::string& ligne, size_t champ) {
        size_t debut = 0;
        for (size_t n = 0; n < champ; ++n)
            debut = ligne.find(' ', debut) + 1;
        return std::stoi(ligne.substr(debut));
    }
    // Attend que les deux plateaux s'ouvrent ; retient la couleur de l'hôte et celle qui commence.
    bool Ouvrir() {
        if (!AttendreQue([&] { return Hote.Trouver("partie ") >= 0 && Invite.Trouver("partie ") >= 0; },
                         Delai))
            return false;
        int image = 0;
        for (const auto& l : Hote.Lignes)
            if (l.Texte.rfind("couleur ", 0) == 0) image = Entier(l.Texte, 1);
        CouleurHote = image + 1;
        Trait = Entier(Hote.Lignes[static_cast<size_t>(Hote.Trouver("partie "))].Texte, 1);
        return true;
    }
    // Chaque coup joué par le poste qui a la main ; faux si un pion n'arrive pas des deux côtés.
    bool Jouer(const std::string& coups) {
        for (char c : coups) {
            TJoueurOutil& a = Trait == CouleurHote ? Hote : Invite;
            TJoueurOutil& b = Trait == CouleurHote ? Invite : Hote;
            const size_t depuisA = a.Lignes.size(), depuisB = b.Lignes.size();
            const std::string pion = "pion " + std::to_string(Trait) + " " + std::string(1, c);
            const int64_t debut = Chrono.nsecsElapsed() / 1000;
            a.Ecrire("coup " + std::string(1, c));
            if (!AttendreQue([&] { return a.Trouver(pion, depuisA) >= 0 && b.Trouver(pion, depuisB) >= 0; },
                             Delai))
                return false;
            const int64_t chezA = a.Lignes[static_cast<size_t>(a.Trouver(pion, depuisA))].Instant;
            const int64_t chezB = b.Lignes[static_cast<size_t>(b.Trouver(pion, depuisB))].Instant;
            Latences.push_back(chezB - debut);
            Ecarts.push_back(chezB - chezA);
            Trait = 3 - Trait;
        }
        return true;
    }
};
