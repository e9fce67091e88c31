// reseau : un joueur en réseau sans fenêtre. Il fait tourner la vraie partie en réseau,
// les vrais canaux et le contrôleur de partie sur de vraies minuteries ; il lit ses
// commandes sur l'entrée standard et écrit ce qu'un joueur verrait, une ligne par événement.
// Sert à diagnostiquer un relais ou un pair, et aux essais de bout en bout.
#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "commandes.h"
#include "hors_ecran.h"
#include "game/controleur.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/minuterie.h"
#include "network/adresse_relais.h"
#include "network/canal_tcp_qt.h"
#include "network/identite.h"
#include "network/reseau.h"
#include "savedgames/fichier_partie.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"
#include "shell/ini.h"
#include "shell/parametres.h"
#include "shell/texte.h"

namespace {

// How long terminer waits, through AttendreFinFilsRelais, for the relay threads to finish their
// last exchange before the event loop is stopped: 2.7 seconds.
constexpr auto AttenteFinRelais = std::chrono::milliseconds(2700);

// std::endl flushes after every line, so a script reading this output through a pipe sees each
// event as soon as it happens.
void Ecrire(const std::string& ligne) {
    std::cout << ligne << std::endl;
}

// Keeps every event on a single output line. Backslash is doubled before control characters are
// escaped, so the encoding stays reversible. For example, the three characters a, newline, b
// become a, backslash, n, b. All other bytes pass through unchanged.
std::string Echapper(const std::string& texte) {
    std::string sortie;
    for (char c : texte) {
        switch (c) {
        case '\\':
            sortie += "\\\\";
            break;
        case '\n':
            sortie += "\\n";
            break;
        case '\r':
            sortie += "\\r";
            break;
        case '\t':
            sortie += "\\t";
            break;
        default:
            sortie += c;
        }
    }
    return sortie;
}

// The view handed to the controller; it adds no members or overrides of its own, so nothing is
// drawn.
class TVueOutil : public IVueFiche {};

// Le menu vu de la ligne de commande : chaque changement visible devient une ligne.
class TMenuOutil : public IMenuReseau {
public:
    // Set only after TGestionReseau is built, because that object needs this menu first. Until
    // then PageReseauModifiee returns early.
    TGestionReseau* Reseau = nullptr;

    // Prints only on a change. FEtat starts at 0, so an initial state of 0 is never printed.
    void AfficherEtatReseau(int32_t /*page*/, int32_t etat) override {
        if (etat != FEtat) Ecrire("etat " + std::to_string(etat));
        FEtat = etat;
    }
    // Each field is compared with the value last seen, so repeated refreshes print nothing new.
    // The opponent's name is the client name when this side hosts and the server name otherwise.
    // The colour is printed on the first call, since FImage starts at -1.
    void PageReseauModifiee() override {
        if (!Reseau) return;
        if (!Reseau->TexteIP.empty() && Reseau->TexteIP != FCode) Ecrire("code " + Reseau->TexteIP);
        FCode = Reseau->TexteIP;
        const std::string& nom = Reseau->EstHote ? Reseau->NomClient : Reseau->NomServeur;
        if (!nom.empty() && nom != FNom) Ecrire("adversaire " + nom);
        FNom = nom;
        const int32_t image = Reseau->EstHote ? Reseau->ImageHote : Reseau->ImageInvite;
        if (image != FImage) Ecrire("couleur " + std::to_string(image));
        FImage = image;
    }
    void AfficherMessage(const std::string& texte) override { Ecrire("info " + Echapper(texte)); }
    // The zero-delay single shot runs from the event loop, after the current network handler has
    // returned. The save offer is proposed only then, and only if one is still pending. It
    // captures this, which is valid because the menu lives until std::_Exit.
    void AfficherMessageDiffere(const std::string& texte) override {
        QTimer::singleShot(0, [this, texte] {
            if (!texte.empty()) Ecrire("info " + Echapper(texte));
            if (Reseau && Reseau->OffreSauvegarde) Reseau->ProposerSauvegarde();
        });
    }
    void DemanderSauvegarde() override { Ecrire("sauvegarde"); }

private:
    int32_t FEtat = 0;
    int32_t FImage = -1;
    std::string FCode, FNom;
};

// Options may appear anywhere among the positionals, and each consumes the argument after it. A
// trailing --port with no value counts as a positional, so the count check rejects it. The
// expected counts include the mode word: serveur NOM is 2, rejoindre RELAIS CODE NOM is 4. The
// player name is always the last positional.
int Reseau(const std::vector<std::string>& a) {
    static const char* Usage = "Usage : alvane-outils reseau serveur NOM [--port P] [--reprise FICHIER]\n"
                               "        alvane-outils reseau client HOTE NOM [--port P]\n"
                               "        alvane-outils reseau creer RELAIS NOM [--reprise FICHIER]\n"
                               "        alvane-outils reseau rejoindre RELAIS CODE NOM\n";
    std::vector<std::string> positionnels;
    int32_t port = -1;
    std::string reprise;
    for (size_t n = 0; n < a.size(); ++n) {
        if (a[n] == "--port" && n + 1 < a.size()) {
            const auto p = LireEntier(a[++n]);
            if (!p || *p < 0 || *p > 65535) {
                std::cerr << "Port incorrect : " << a[n] << "\n";
                return 1;
            }
            port = *p;
        } else if (a[n] == "--reprise" && n + 1 < a.size()) {
            reprise = a[++n];
        } else {
            positionnels.push_back(a[n]);
        }
    }
    const std::string mode = positionnels.empty() ? "" : positionnels[0];
    const size_t attendus = mode == "serveur"                     ? 2
                            : mode == "client" || mode == "creer" ? 3
                            : mode == "rejoindre"                 ? 4
                                                                  : 0;
    if (attendus == 0 || positionnels.size() != attendus) {
        std::cerr << Usage;
        return 1;
    }
    // A resume file is checked before Qt starts: it must exist, read correctly and be a network
    // game, otherwise the exit code is 1.
    TFichierPartie partieReprise;
    if (!reprise.empty()) {
        std::error_code erreur;
        if (!std::filesystem::is_regular_file(reprise, erreur)) {
            std::cerr << "Fichier introuvable : " << reprise << "\n";
            return 1;
        }
        partieReprise = LireFichierPartie(TFichierIni(reprise), {});
        if (!partieReprise.FichierCorrect || !partieReprise.EnReseau) {
            std::cerr << "Pas une partie en réseau valide : " << reprise << "\n";
            return 1;
        }
    }

    QCoreApplication application(ArgcOutil(), ArgvOutil());
    // Sans --port : celui des réglages du jeu installé à côté de l'outil (4881 par défaut).
    if (port < 0) {
        DefinirDossierProgramme(QCoreApplication::applicationDirPath().toStdString());
        port = ParametresFichierIni(CheminIni(), {}, [](const std::string&) { return true; }).Port;
    }
    // Seeded from the clock, so two runs do not draw the same sequence.
    SemerHasardHorloge();
    ReinitialiserPartie();

    // Le plateau : contrôleur et ses quatre minuteries.
    TVueOutil vue;
    // The controller takes its four timers through adapters; the tool drives each one through the
    // OnTimer callbacks set below.
    TMinuterie horloge, simulation, touches;
    TDXTimer dxTimer;
    TMinuterieFiche adHorloge(horloge), adSimulation(simulation), adTouches(touches);
    TDXTimerFiche adDX(dxTimer);
    TControleurPartie controleur(vue, adHorloge, adSimulation, adDX, adTouches);
    TFicheReseauControleur fiche(controleur);

    TMenuOutil menu;
    QTimer minuteriePatience;
    TQTimerFiche patience(minuteriePatience);
    TGestionReseau reseau(menu, fiche, patience, FabriqueCanauxQt());
    menu.Reseau = &reseau;
    reseau.Port = port;
    const std::string nom = positionnels.back();
    reseau.NomJoueurLocal = [nom] { return NomJoueurLocal(nom, nom, ""); };
    reseau.Maintenant = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // When the patience timer fires, it only forwards to the network manager, which owns its
    // meaning.
    QObject::connect(&minuteriePatience, &QTimer::timeout, [&] { reseau.PatienceTimer(); });

    // Un coup demandé pendant l'annonce part dès que le pion est en main.
    int32_t coupLocal = 0;
    // A coupLocal of 0 means no pending move. The move is dropped when the round is over or it is
    // not the local turn. It waits while the clock is inactive or its Tag is nonzero, and is
    // retried on every clock tick. It is cleared once Jouer has changed NumeroPion or started a
    // tick sequence; otherwise it is kept for the next tick.
    auto essayerCoupLocal = [&] {
        if (coupLocal == 0 || !fiche.FicheOuverte()) return;
        if (Match.FinDeManche || !controleur.TourLocal()) {
            coupLocal = 0;
            return;
        }
        if (!adHorloge.Actif() || adHorloge.Tag != 0) return;
        controleur.ChangerColonne(coupLocal);
        const int32_t avant = Match.NumeroPion;
        controleur.Jouer();
        if (adHorloge.Tag != 0 || Match.NumeroPion != avant) coupLocal = 0;
    };
    // The controller's tick runs first, so a pending move is tried against the state that tick has
    // just produced.
    horloge.OnTimer = [&] {
        controleur.HorlogeTimer();
        essayerCoupLocal();
    };
    simulation.OnTimer = [&] { controleur.HorlogeSimulationTimer(); };
    touches.OnTimer = [&] { controleur.HorlogeTouchesTimer(); };
    dxTimer.OnTimer = [&](int32_t) { controleur.DXTimerTimer(); };
    // Moves and new-game requests from the controller go straight to the network.
    controleur.EnvoyerCoup = [&](int32_t colonne) { reseau.EnvoyerCoup(colonne); };
    controleur.ProposerNouvellePartie = [&] { reseau.ProposerNouvellePartie(); };
    controleur.OnPionPose = [](int32_t colonne, int32_t couleur) {
        Ecrire("pion " + std::to_string(couleur) + " " + std::to_string(colonne));
    };
    // Prints the winner, then the yellow and red points after the round.
    controleur.OnFinManche = [](int32_t gagnant) {
        Ecrire("manche " + std::to_string(gagnant) + " " + std::to_string(Match.Joueurs[Jaune].Points) + " " +
               std::to_string(Match.Joueurs[Rouge].Points));
    };
    // Prints the starting colour, both scores and the moves already played. An empty move list
    // becomes "-" so the line always has five fields.
    fiche.OnOuverture = [&] {
        dxTimer.DefinirEnabled(true);
        const std::string coups = ListeCoups();
        Ecrire("partie " + std::to_string(Match.CouleurDepart) + " " + std::to_string(Match.Joueurs[Jaune].Points) + " " +
               std::to_string(Match.Joueurs[Rouge].Points) + " " + (coups.empty() ? "-" : coups));
    };
    // Stops all four board timers and forgets any pending move, so nothing is played on a closed
    // board.
    fiche.OnFermeture = [&] {
        horloge.DefinirEnabled(false);
        simulation.DefinirEnabled(false);
        touches.DefinirEnabled(false);
        dxTimer.DefinirEnabled(false);
        coupLocal = 0;
        Ecrire("ferme");
    };
    fiche.OnNouvelle = [] { Ecrire("nouvelle"); };
    fiche.OnMessageAdversaire = [](const std::string& texte) { Ecrire("message " + Echapper(texte)); };

    // Must come before the mode is started below, so a resumed game is offered from the first
    // exchange.
    if (!reprise.empty()) reseau.DefinirReprise(partieReprise);

    // Les commandes, une par ligne ; la fin de l'entrée vaut "fin".
    bool fini = false;
    // The fini flag makes a second "fin" harmless. This matters because end of input always posts
    // one, even after an explicit fin. The references captured stay valid because the locals live
    // until exec returns.
    auto terminer = [&] {
        if (fini) return;
        fini = true;
        reseau.FermerCanal();
        // Laisse partir le "BYE" du réseau local, puis le dernier échange du relais.
        QTimer::singleShot(100, [&] {
            AttendreFinFilsRelais(AttenteFinRelais);
            application.quit();
        });
    };
    // The command word ends at the first space. Commands that take no argument reject any extra
    // text and answer "erreur". A coup outside 1..7 is an error, but a valid coup off turn or with
    // the board closed is silently ignored. "message " followed by nothing sends an empty message.
    auto traiter = [&](const std::string& ligne) {
        if (ligne.empty()) return;
        const size_t espace = ligne.find(' ');
        const std::string commande = ligne.substr(0, espace);
        const std::string reste = espace == std::string::npos ? "" : ligne.substr(espace + 1);
        if (commande == "couleur" && reste.empty()) {
            reseau.ChangerCouleur();
        } else if (commande == "jouer" && reste.empty()) {
            reseau.DemarrerPartieReseau();
        } else if (commande == "coup" && LireEntier(reste) && *LireEntier(reste) >= 1 &&
                   *LireEntier(reste) <= 7) {
            if (fiche.FicheOuverte() && !Match.FinDeManche && controleur.TourLocal()) {
                coupLocal = *LireEntier(reste);
                essayerCoupLocal();
            }
        } else if (commande == "message" && espace != std::string::npos) {
            if (fiche.FicheOuverte()) reseau.EnvoyerMessage(reste);
        } else if (commande == "nouvelle" && reste.empty()) {
            // Comme une touche au plateau : seulement sur une manche finie. Sans cela, la
            // demande arrivée après avoir accepté celle de l'adversaire en relançait une autre.
            if (fiche.FicheOuverte() && Match.FinDeManche) controleur.LancerNouvellePartie();
        } else if (commande == "deconnexion" && reste.empty()) {
            if (fiche.FicheOuverte()) reseau.Deconnexion();
        } else if (commande == "fin" && reste.empty()) {
            terminer();
        } else {
            Ecrire("erreur " + Echapper(ligne));
        }
    };
    // Le lecteur bloque sur l'entrée : il vit sur son propre fil et poste chaque ligne.
    std::thread([&application, traiter] {
        std::string ligne;
        while (std::getline(std::cin, ligne)) {
            if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
            QMetaObject::invokeMethod(
                &application, [traiter, ligne] { traiter(ligne); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            &application, [traiter] { traiter("fin"); }, Qt::QueuedConnection);
    }).detach();

    // Arguments were already validated, so the last branch can only be rejoindre.
    if (mode == "serveur") {
        reseau.LancerServeur();
    } else if (mode == "client") {
        reseau.ContacterServeur(positionnels[1]);
    } else if (mode == "creer") {
        reseau.AdresseRelais = NormaliserAdresseRelais(positionnels[1]);
        reseau.CreerPartieInternet();
    } else {
        reseau.AdresseRelais = NormaliserAdresseRelais(positionnels[1]);
        reseau.RejoindrePartieInternet(positionnels[2]);
    }
    application.exec();
    // std::_Exit neither flushes stdio nor runs destructors, so the output is flushed by hand
    // first.
    std::cout.flush();
    // Le fil de lecture peut rester bloqué sur l'entrée : on sort sans l'attendre.
    std::_Exit(0);
}

// Adds the command to the table that main searches by its first argument.
TEnregistrementCommande
    enregistrement("reseau", "reseau serveur|client|creer|rejoindre … : un joueur en réseau sans fenêtre",
                   Reseau);

} // namespace
