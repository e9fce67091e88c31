/*
 * Runs the network game: TGestionReseau owns one channel at a time, turns menu actions into
 * protocol commands, and turns channel events into page states, sounds, messages and the opening
 * or closing of the board through IFicheReseau. A game goes through BONJOUR greetings, optional
 * COULEUR swaps by the host, then DEBUT/DEBUT_OK. The board opens on a later Patience timer tick.
 * Disconnects and errors close the board, may raise OffreSauvegarde, and return the page to its
 * rest state. TFicheReseauControleur is the windowless board that forwards to the game controller.
 */
#include "network/reseau.h"

#include "game/partie.h"
#include "network/identite.h"
#include "shell/hasard.h"
#include "shell/texte.h"

std::string TextePortOccupe(int32_t port) {
    return "Impossible de lancer le serveur : le port " + std::to_string(port) +
           " est peut-être déjà utilisé.";
}

// --- Le plateau sans fenêtre ---

void TFicheReseauControleur::OuvrirFiche(bool reprise, const std::string& coups) {
    FOuverte = true;
    // The board is marked open before the controller restarts, so FicheOuverte is already true
    // while the moves of a resumed game are replayed and when OnOuverture runs.
    FControleur.NouveauJeu(false);
    FControleur.Initialiser(false);
    if (reprise) FControleur.RejouerCoups(coups);
    if (OnOuverture) OnOuverture();
}

void TFicheReseauControleur::FermerFiche() {
    // Calling it twice is harmless: OnFermeture runs only on the first close.
    if (!FOuverte) return;
    FOuverte = false;
    if (OnFermeture) OnFermeture();
}

void TFicheReseauControleur::NouvellePartieReseau() {
    FControleur.NouvellePartieReseau();
    if (OnNouvelle) OnNouvelle();
}

// --- La partie en réseau ---

namespace {

// Only ASCII a–z are folded, so accented letters must match byte for byte; "jean" equals "JEAN"
// but not "JÉAN" against "jéan".
bool EgalAsciiSansCasse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n) {
        char x = a[n], y = b[n];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool PageHote(int32_t page) {
    return page == PageCreationLocale || page == PageCreationInternet;
}

} // namespace

TGestionReseau::TGestionReseau(IMenuReseau& menu, IFicheReseau& fiche, IMinuterie& patience,
                               TFabriqueCanaux fabrique)
    : FMenu(menu), FFiche(fiche), FPatience(patience), FFabrique(std::move(fabrique)) {}

TGestionReseau::~TGestionReseau() {
    if (FCanal) {
        // Plus aucun événement ne doit revenir vers cet objet.
        FCanal->OnMessage = nullptr;
        FCanal->OnConnecte = nullptr;
        FCanal->OnDeconnecte = nullptr;
        FCanal->OnErreur = nullptr;
        LibererCanal(FCanal);
    }
    // Le dernier "BYE" et « quitter » du relais partent avant la fin du programme, dans le
    // temps que le fil s'accorde à son arrêt.
    AttendreFinFilsRelais(std::chrono::milliseconds(DelaiDernierEchange));
}

int32_t TGestionReseau::EtatPage(int32_t page) const {
    // Out-of-range pages, including PageReseau 0 before any channel is attached, read as state 0.
    return page >= 0 && page < static_cast<int32_t>(FEtats.size()) ? FEtats[static_cast<size_t>(page)] : 0;
}

int32_t TGestionReseau::EtatRepos() const {
    // The rest state depends on the page last given to AttacherCanal, not on EstHote.
    return PageHote(PageReseau) ? EtatHoteRepos : EtatInviteRepos;
}

void TGestionReseau::DefinirEtat(int32_t page, int32_t etat) {
    if (page < 0 || page >= static_cast<int32_t>(FEtats.size())) return;
    FEtats[static_cast<size_t>(page)] = etat;
    // A greeted host keeps the colour image already chosen from a pending saved game; every other
    // host state resets it to yellow.
    if (etat == EtatHoteRepos || etat == EtatHoteAttente || (etat == EtatHoteSalue && !RepriseEnAttente))
        ImageHote = 0;
    if (etat == EtatInviteRepos || etat == EtatInviteConnexion) ImageInvite = 1;
    // Every state change stops the timer, drops its tag (cancelling a pending board opening) and
    // restores the one-second interval. Only the three waiting states restart it.
    FPatience.DefinirActif(false);
    FPatience.Tag = 0;
    FPatience.DefinirIntervalle(IntervallePatience);
    if (etat == EtatHoteAttente || etat == EtatInviteConnexion || etat == EtatInviteSalue)
        FPatience.DefinirActif(true);
    FMenu.AfficherEtatReseau(page, etat);
    FMenu.PageReseauModifiee();
}

void TGestionReseau::Envoyer(const std::string& commande, const std::vector<std::string>& args) {
    if (FCanal) FCanal->Envoyer(commande, args);
}

void TGestionReseau::AttacherCanal(std::unique_ptr<TCanal> canal, int32_t page, bool hote) {
    FCanal = std::move(canal);
    PageReseau = page;
    EstHote = hote;
    PartieLancee = false;
    NouvelleDemandee = false;
    AdversaireConnecte = false;
    Match.CoupDistantEnAttente = 0;
    // Start of the guest's wait for the host's greeting, measured by VerifierDelaiHote; 0 when no
    // clock is set.
    DebutAttente = Maintenant ? Maintenant() : 0;
    // Seul le canal en service parle : un canal lâché peut encore lever un dernier événement.
    TCanal* attache = FCanal.get();
    // Each handler checks both the channel that fired and that it is still FCanal, so a replaced
    // channel's late event is dropped.
    FCanal->OnConnecte = [this, attache](TCanal& c) {
        if (&c == attache && FCanal.get() == attache) Connecte();
    };
    FCanal->OnDeconnecte = [this, attache](TCanal& c) {
        if (&c == attache && FCanal.get() == attache) Deconnecte();
    };
    FCanal->OnErreur = [this, attache](TCanal& c, const std::string& texte) {
        if (&c == attache && FCanal.get() == attache) Erreur(texte);
    };
    FCanal->OnMessage = [this, attache](TCanal& c, const std::string& commande,
                                        const std::vector<std::string>& args) {
        if (&c == attache && FCanal.get() == attache) Message(commande, args);
    };
    // Only relay channels report the room code and the joining player's name. The code goes to
    // TexteIP, and only then does the page show the host waiting.
    if (auto* internet = dynamic_cast<TCanalInternet*>(attache)) {
        internet->OnCree = [this, attache](TCanalInternet&, const std::string& code) {
            if (FCanal.get() != attache) return;
            TexteIP = code;
            DefinirEtat(PageReseau, EtatHoteAttente);
        };
        internet->OnRejoint = [this, attache](TCanalInternet&, const std::string& nom) {
            if (FCanal.get() != attache) return;
            NomServeur = NomAdversaire(nom);
            FMenu.PageReseauModifiee();
        };
    }
}

void TGestionReseau::LancerServeur() {
    FermerCanal();
    std::unique_ptr<TCanal> canal;
    try {
        // A missing factory, a null result and an exception all end in the same port message, and
        // no channel is kept.
        if (FFabrique.Serveur) canal = FFabrique.Serveur(Port);
    } catch (...) {
        canal.reset();
    }
    if (!canal) {
        FMenu.AfficherMessage(TextePortOccupe(Port));
        return;
    }
    AttacherCanal(std::move(canal), PageCreationLocale, true);
    DefinirEtat(PageCreationLocale, EtatHoteAttente);
}

void TGestionReseau::ContacterServeur(const std::string& hote) {
    FermerCanal();
    std::unique_ptr<TCanal> canal;
    try {
        if (FFabrique.Client) canal = FFabrique.Client(std::string(Rogner(hote)), Port);
    } catch (...) {
        canal.reset();
    }
    if (!canal) {
        FMenu.AfficherMessage(TexteErreurTentative);
        return;
    }
    AttacherCanal(std::move(canal), PageRejointLocale, false);
    DefinirEtat(PageRejointLocale, EtatInviteConnexion);
}

void TGestionReseau::CreerPartieInternet() {
    FermerCanal();
    // Without a relay factory the old channel is still closed but nothing replaces it.
    if (!FFabrique.Internet) return;
    std::unique_ptr<TCanalInternet> canal = FFabrique.Internet(AdresseRelais);
    TCanalInternet* internet = canal.get();
    AttacherCanal(std::move(canal), PageCreationInternet, true);
    // Un relais lent ou muet fait attendre jusqu'à trois essais de quinze secondes : la ligne
    // d'attente dit dès le premier que la demande est partie.
    FMenu.MontrerRoles(PageCreationInternet, {RolePrecedent, RoleAttente});
    internet->Creer(NomJoueurLocal());
}

void TGestionReseau::RejoindrePartieInternet(const std::string& texte) {
    std::string code(Rogner(texte));
    // The code is trimmed and upper-cased in ASCII; it must then be exactly four UTF-8 code
    // points, otherwise nothing happens and the current channel stays.
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (PointsUtf8(code).size() != 4 || !FFabrique.Internet) return;
    LibererCanal(FCanal);
    std::unique_ptr<TCanalInternet> canal = FFabrique.Internet(AdresseRelais);
    TCanalInternet* internet = canal.get();
    AttacherCanal(std::move(canal), PageRejointInternet, false);
    DefinirEtat(PageRejointInternet, EtatInviteConnexion);
    internet->Rejoindre(code, NomJoueurLocal());
}

void TGestionReseau::DemarrerPartieReseau() {
    // Only a host with a greeted guest can start, and only once per connection.
    if (!FCanal || !EstHote || PartieLancee || !AdversaireConnecte) return;
    PartieLancee = true;
    FMenu.MontrerRoles(PageReseau, {RolePrecedent, RoleConnecte, RoleJouerGris});
    if (!RepriseEnAttente) {
        Match.Premier = static_cast<uint8_t>(1 + Random(2));
        FRepris = false;
        Envoyer(CmdDebut, {std::to_string(Match.Premier)});
        return;
    }
    // For a resume, the saved first player, move list and scores are copied into the F-fields
    // before AnnulerReprise clears the pending flag. They survive for OuvrirJeuReseau on this
    // side.
    Match.Premier = static_cast<uint8_t>(PartieReprise.PremierJoueurPartie == Rouge ? Rouge : Jaune);
    FCoupsRepris = PartieReprise.PartieListe;
    FScoreJaune = PartieReprise.NbPoints[Jaune];
    FScoreRouge = PartieReprise.NbPoints[Rouge];
    FRepris = true;
    AnnulerReprise();
    // DEBUT carries either one argument or four: first player, move list, yellow score, red score.
    // The guest reads exactly this order.
    Envoyer(CmdDebut, {std::to_string(Match.Premier), FCoupsRepris, std::to_string(FScoreJaune),
                       std::to_string(FScoreRouge)});
}

void TGestionReseau::ChangerCouleur() {
    // Colour can be swapped only after the guest's greeting and before the game starts.
    if (!FCanal || !EstHote || PartieLancee || EtatPage(PageReseau) != EtatHoteSalue) return;
    ImageHote ^= 1;
    // The guest is sent its own image, the opposite of the host's: the host toggles 0 to 1 and
    // sends "0".
    Envoyer(CmdCouleur, {std::to_string(1 - ImageHote)});
    FMenu.JouerSon(SonSelection);
    FMenu.PageReseauModifiee();
}

void TGestionReseau::FermerCanal() {
    FPatience.DefinirActif(false);
    FPatience.Tag = 0;
    FPatience.DefinirIntervalle(IntervallePatience);
    // Page state is left as is; Stopper adds the return to rest.
    LibererCanal(FCanal);
    PartieLancee = false;
    NouvelleDemandee = false;
    Match.CoupDistantEnAttente = 0;
}

void TGestionReseau::Stopper() {
    FermerCanal();
    if (PageReseau != 0) DefinirEtat(PageReseau, EtatRepos());
}

void TGestionReseau::EnvoyerCoup(int32_t colonne) {
    Envoyer(CmdJoue, {std::to_string(colonne)});
}

void TGestionReseau::EnvoyerMessage(const std::string& texte) {
    Envoyer(CmdMessage, {texte});
}

void TGestionReseau::ProposerNouvellePartie() {
    // At most one proposal is outstanding until the matching reply or a new channel clears the
    // flag.
    if (!FCanal || NouvelleDemandee) return;
    Envoyer(CmdNouvelle);
    NouvelleDemandee = true;
}

int32_t TGestionReseau::CouleurSauvegardee(const std::string& nom) const {
    if (!RepriseEnAttente) return -1;
    const std::string_view cherche = Rogner(nom);
    // Yellow is checked first, so a name saved under both colours gives 0.
    if (EgalAsciiSansCasse(cherche, Rogner(PartieReprise.NomJoueur[Jaune]))) return 0;
    if (EgalAsciiSansCasse(cherche, Rogner(PartieReprise.NomJoueur[Rouge]))) return 1;
    return -1;
}

bool TGestionReseau::PartieASauver() {
    // There is something to save once a network game has gone past its first piece number or
    // anyone has scored.
    return Match.Reseau != HorsReseau && (Match.NumeroPion > 1 || Match.Joueurs[Jaune].Points + Match.Joueurs[Rouge].Points >= 1);
}

void TGestionReseau::DefinirReprise(const TFichierPartie& fichier) {
    PartieReprise = fichier;
    RepriseEnAttente = true;
    FMenu.PageReseauModifiee();
}

void TGestionReseau::AnnulerReprise() {
    RepriseEnAttente = false;
    FMenu.PageReseauModifiee();
}

std::string TGestionReseau::TexteReprise() const {
    return RepriseEnAttente ? "Reprise de la partie « " + PartieReprise.NomPartie + " »" : std::string();
}

void TGestionReseau::ProposerSauvegarde() {
    // One-shot: the flag is cleared before asking, so a repeated call does not ask twice.
    if (!OffreSauvegarde) return;
    OffreSauvegarde = false;
    FMenu.DemanderSauvegarde();
}

// --- Événements du canal ---

void TGestionReseau::Connecte() {
    if (!EstHote) return; // l'invité attend le "BONJOUR" de l'hôte
    if (RepriseEnAttente) {
        // With a pending resume, a host whose name is in the saved game takes the colour saved for
        // that name before greeting.
        const int32_t image = CouleurSauvegardee(NomJoueurLocal());
        if (image == 0 || image == 1) ImageHote = image;
    }
    // The host greets with the guest's image, its own name and the protocol version. The guest
    // answers with only its name.
    Envoyer(CmdBonjour, {std::to_string(1 - ImageHote), NomJoueurLocal(), VersionProtocole});
    FMenu.PageReseauModifiee();
}

void TGestionReseau::Message(const std::string& commande, const std::vector<std::string>& args) {
    if (commande == CmdBonjour) {
        if (!EstHote && args.size() >= 2) {
            AdversaireConnecte = true;
            // "& 1" keeps the image at 0 or 1; a missing or unreadable number gives 1 (red).
            ImageInvite = LireEntier(args[0]).value_or(1) & 1;
            NomServeur = NomAdversaire(args[1]);
            DefinirEtat(PageReseau, EtatInviteSalue);
            Envoyer(CmdBonjour, {NomJoueurLocal()});
            FMenu.JouerSon(SonSelection2);
        } else if (EstHote && args.size() >= 1) {
            AdversaireConnecte = true;
            NomClient = NomAdversaire(args[0]);
            DefinirEtat(PageReseau, EtatHoteSalue);
            const int32_t image = CouleurSauvegardee(args[0]);
            // If the host's name is not in the saved game but the guest's is, the host takes the
            // opposite colour. For example, a guest saved as red (1) makes ImageHote 0, and "1" is
            // sent.
            if (CouleurSauvegardee(NomJoueurLocal()) == -1 && image >= 0) {
                ImageHote = 1 - image;
                Envoyer(CmdCouleur, {std::to_string(image)});
                FMenu.PageReseauModifiee();
            }
            FMenu.JouerSon(SonSelection2);
        }
    } else if (commande == CmdCouleur) {
        if (!EstHote && args.size() >= 1) {
            ImageInvite = LireEntier(args[0]).value_or(1) & 1;
            FMenu.JouerSon(SonSelection);
            FMenu.PageReseauModifiee();
        }
    } else if (commande == CmdDebut) {
        // Only an unstarted guest accepts DEBUT, and the first player must be Jaune or Rouge, else
        // the command is ignored.
        if (EstHote || PartieLancee || args.empty()) return;
        const int32_t premier = LireEntier(args[0]).value_or(0);
        if (premier != Jaune && premier != Rouge) return;
        Match.Premier = static_cast<uint8_t>(premier);
        FRepris = false;
        // Une liste de 42 coups ferait une manche finie : la partie repart de zéro.
        if (args.size() >= 4 && PointsUtf8(args[1]).size() < NbPions) {
            FCoupsRepris = args[1];
            FScoreJaune = LireEntier(args[2]).value_or(0);
            FScoreRouge = LireEntier(args[3]).value_or(0);
            FRepris = true;
        }
        PartieLancee = true;
        Envoyer(CmdDebutOk);
        LancerJeuReseau();
    } else if (commande == CmdDebutOk) {
        // The host opens its board on the guest's acknowledgement, once, since a second DEBUT_OK
        // finds the board open.
        if (EstHote && PartieLancee && !FFiche.FicheOuverte()) LancerJeuReseau();
    } else if (commande == CmdJoue) {
        // A move or chat line that arrives while no board is open is dropped.
        if (!args.empty() && FFiche.FicheOuverte()) FFiche.JouerCoupDistant(LireEntier(args[0]).value_or(0));
    } else if (commande == CmdMessage) {
        if (!args.empty() && FFiche.FicheOuverte()) FFiche.AjouterMessageAdversaire(args[0]);
    } else if (commande == CmdNouvelle) {
        if (!FFiche.FicheOuverte()) return;
        // Propositions croisées : l'hôte ignore celle de l'invité, qui accepte la sienne.
        if (EstHote && NouvelleDemandee) return;
        NouvelleDemandee = false;
        Envoyer(CmdNouvelleOk);
        FFiche.NouvellePartieReseau();
    } else if (commande == CmdNouvelleOk) {
        // Only a reply to this side's own pending proposal restarts the game.
        if (!NouvelleDemandee || !FFiche.FicheOuverte()) return;
        NouvelleDemandee = false;
        FFiche.NouvellePartieReseau();
    } else if (commande == CmdBye) {
        Deconnecte();
    }
}

void TGestionReseau::FermerFicheSiOuverte(bool offrir) {
    // The save offer is raised only while a board is open with something worth saving; the menu
    // acts on it after the delayed message.
    if (offrir && FFiche.FicheOuverte() && PartieASauver()) OffreSauvegarde = true;
    if (FFiche.FicheOuverte()) FFiche.FermerFiche();
}

void TGestionReseau::Deconnecte() {
    // Read before FermerFicheSiOuverte and the state reset, which decide the save offer and the
    // message.
    const bool etaitConnecte = AdversaireConnecte;
    FermerFicheSiOuverte(etaitConnecte);
    if (PageReseau == PageCreationLocale && EstHote) {
        // Le serveur du réseau local reste à l'écoute d'un autre invité.
        PartieLancee = false;
        NouvelleDemandee = false;
        AdversaireConnecte = false;
        Match.CoupDistantEnAttente = 0;
        DefinirEtat(PageReseau, EtatHoteAttente);
    } else {
        // Every other case drops the channel, including a local guest and both relay roles.
        LibererCanal(FCanal);
        DefinirEtat(PageReseau, EtatRepos());
    }
    std::string texte;
    // A connected opponent leaving gives TexteAdversaireParti. A guest never greeted gets
    // TexteCommunicationRefusee. An unjoined host gets an empty text, which still lets the menu
    // run ProposerSauvegarde.
    if (etaitConnecte)
        texte = TexteAdversaireParti;
    else if (!EstHote)
        texte = TexteCommunicationRefusee;
    FMenu.AfficherMessageDiffere(texte);
}

void TGestionReseau::Erreur(const std::string& texte) {
    FermerFicheSiOuverte(AdversaireConnecte);
    LibererCanal(FCanal);
    DefinirEtat(PageReseau, EtatRepos());
    FMenu.AfficherMessageDiffere(texte);
}

void TGestionReseau::Deconnexion() {
    // A local disconnection offers a save whenever there is something to save, without requiring
    // the opponent to be connected.
    if (PartieASauver()) OffreSauvegarde = true;
    if (FFiche.FicheOuverte()) FFiche.FermerFiche();
    FermerCanal();
    DefinirEtat(PageReseau, EtatRepos());
    FMenu.AfficherMessageDiffere("");
}

// --- Ouverture du plateau ---

void TGestionReseau::LancerJeuReseau() {
    // Le plateau s'ouvre au tic suivant, hors de l'événement du canal.
    FPatience.DefinirActif(false);
    // TagOuverture marks this tick as the board opening, so PatienceTimer does not treat it as an
    // ordinary patience tick.
    FPatience.Tag = TagOuverture;
    FPatience.DefinirIntervalle(IntervalleOuverture);
    FPatience.DefinirActif(true);
}

void TGestionReseau::PatienceTimer() {
    if (FPatience.Tag == TagOuverture) {
        FPatience.DefinirActif(false);
        FPatience.Tag = 0;
        FPatience.DefinirIntervalle(IntervallePatience);
        // If the channel was lost in the meantime, the board does not open.
        if (FCanal) OuvrirJeuReseau();
        return;
    }
    if (EtatPage(PageReseau) == EtatInviteConnexion) VerifierDelaiHote();
}

void TGestionReseau::VerifierDelaiHote() {
    // Without a clock there is no timeout, and the guest may wait forever.
    if (!FCanal || EstHote || AdversaireConnecte || !Maintenant) return;
    // L'invité attend le salut de l'hôte, par le relais comme sur le réseau local : sans
    // limite, l'attente n'aurait pas de fin et rien ne le dirait.
    if (Maintenant() - DebutAttente < DelaiReponseHote) return;
    LibererCanal(FCanal);
    DefinirEtat(PageReseau, EtatRepos());
    FMenu.AfficherMessageDiffere(TexteHoteMuet);
}

void TGestionReseau::OuvrirJeuReseau() {
    // Les joueurs du plateau : l'hôte est toujours à gauche ; Trait nomme la couleur de la case gauche.
    Match.ContreMachine = Faux;
    // Both sides derive the same host colour: a host with image 0 gets 1, and its guest, holding
    // image 1, computes 2 − 1 = 1.
    const int32_t couleurHote = EstHote ? ImageHote + 1 : 2 - ImageInvite;
    Match.Trait = couleurHote;
    // Nouveau match : plus de coup distant en attente, scores à zéro ou ceux de la partie reprise.
    Match.CoupDistantEnAttente = 0;
    for (int32_t c : {Jaune, Rouge}) {
        Match.Joueurs[c].Couleur = c;
        Match.Joueurs[c].Device = DeviceSouris;
        Match.Joueurs[c].Points = 0;
    }
    // Scores are reset for each opening and overwritten only for a resumed game.
    if (FRepris) {
        Match.Joueurs[Jaune].Points = FScoreJaune;
        Match.Joueurs[Rouge].Points = FScoreRouge;
    }
    // Noms : l'hôte garde le sien, l'invité prend celui annoncé.
    const int32_t couleurInvite = AutreCouleur(couleurHote);
    Match.Joueurs[couleurHote].Nom = EstHote ? NomJoueurLocal() : NomServeur;
    Match.Joueurs[couleurInvite].Nom = EstHote ? NomClient : NomJoueurLocal();
    // Rôle du poste, puis reprise éventuelle d'une partie enregistrée.
    Match.Reseau = EstHote ? PosteHote : PosteInvite;
    const bool reprise = FRepris;
    // The flag is used once, so a later opening without a new DEBUT starts a fresh game;
    // FCoupsRepris is passed but read only when reprise is true.
    FRepris = false;
    FFiche.OuvrirFiche(reprise, FCoupsRepris);
}
