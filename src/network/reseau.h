#pragma once
// La partie en réseau : les messages entre l'hôte (qui crée la partie) et l'invité,
// l'état des pages réseau du menu, l'ouverture du plateau, la reprise d'une partie
// enregistrée, les départs et les erreurs. TGestionReseau ne connaît ni fenêtre ni
// socket : le menu, le plateau et la fabrique de canaux sont des interfaces que le
// programme réalise et que les tests et l'outil en ligne de commande simulent.
//
//   TGestionReseau reseau(menu, fiche, patience, fabrique);
//   reseau.LancerServeur();            // page de création locale, EtatHoteAttente : l'hôte attend l'invité
//   ... reseau.PatienceTimer() à chaque tic de la minuterie Patience du menu ...
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/controleur.h"
#include "network/canal.h"
#include "network/canal_internet.h"
#include "savedgames/fichier_partie.h"
#include "shell/valeurs.h"

// Les pages réseau du menu principal (PageCreationLocale…) et leurs états (EtatHoteRepos…)
// sont nommés dans shell/valeurs.h.

constexpr int32_t DelaiReponseHote = 20000; // ms qu'attend l'invité avant d'abandonner
constexpr int32_t IntervallePatience = 1000;
constexpr int32_t IntervalleOuverture = 100;
constexpr int32_t TagOuverture = 3;

inline const std::string VersionProtocole = "1";

inline const std::string CmdBonjour = "BONJOUR";
inline const std::string CmdCouleur = "COULEUR";
inline const std::string CmdDebut = "DEBUT";
inline const std::string CmdDebutOk = "DEBUT_OK";
inline const std::string CmdJoue = "JOUE";
inline const std::string CmdMessage = "MESSAGE";
inline const std::string CmdNouvelle = "NOUVELLE";
inline const std::string CmdNouvelleOk = "NOUVELLE_OK";
inline const std::string CmdBye = "BYE";

inline const std::string TexteAdversaireParti = "Votre adversaire s'est déconnecté.";
inline const std::string TexteCommunicationRefusee = "Communication refusée.";
inline const std::string TexteErreurTentative = "Erreur lors de la tentative.";
inline const std::string TexteHoteMuet = "Le créateur de la partie ne répond pas.";
inline const std::string SonSelection = "SELECTION";
inline const std::string SonSelection2 = "SELECTION2";
// Rôles d'étiquettes montrés pendant la création d'une partie.
inline const std::string RolePrecedent = "PRECEDENT";
inline const std::string RoleConnecte = "CONNECTE";
inline const std::string RoleJouerGris = "JOUERGRIS";
inline const std::string RoleAttente = "ATTENTE";

std::string TextePortOccupe(int32_t port);

// Ce que le menu principal offre à la partie en réseau.
class IMenuReseau {
public:
    virtual ~IMenuReseau() = default;
    // Montre les étiquettes, images et champs de cet état (seulement si la page est affichée).
    virtual void AfficherEtatReseau(int32_t /*page*/, int32_t /*etat*/) {}
    // Noms, images de couleur, code ou texte de reprise changés.
    virtual void PageReseauModifiee() {}
    // Ne garde visibles sur la page que ces rôles d'étiquettes.
    virtual void MontrerRoles(int32_t /*page*/, const std::vector<std::string>& /*roles*/) {}
    virtual void AfficherMessage(const std::string& /*texte*/) {}
    // Le texte (peut-être vide) est montré un peu plus tard ; ensuite, quand OffreSauvegarde
    // est levé, le menu appelle ProposerSauvegarde.
    virtual void AfficherMessageDiffere(const std::string& /*texte*/) {}
    virtual void JouerSon(const std::string& /*nom*/) {}
    // « Enregistrer la partie ? », puis le navigateur des parties en mode enregistrement.
    virtual void DemanderSauvegarde() {}
};

// Ce que le plateau offre à la partie en réseau.
class IFicheReseau {
public:
    virtual ~IFicheReseau() = default;
    virtual bool FicheOuverte() const = 0;
    // Nouvelle partie sur l'état déjà rempli (Joueurs, Trait, Premier, Reseau), puis, pour une
    // reprise, les coups rejoués ; le plateau se montre.
    virtual void OuvrirFiche(bool reprise, const std::string& coups) = 0;
    // Ferme le menu parchemin s'il est ouvert, arrête les horloges du plateau et le ferme.
    virtual void FermerFiche() = 0;
    virtual void JouerCoupDistant(int32_t colonne) = 0;
    virtual void AjouterMessageAdversaire(const std::string& texte) = 0;
    virtual void NouvellePartieReseau() = 0;
};

// Le plateau sans fenêtre : le contrôleur de partie et des crochets pour ce qui se voit.
class TFicheReseauControleur : public IFicheReseau {
public:
    explicit TFicheReseauControleur(TControleurPartie& controleur) : FControleur(controleur) {}
    bool FicheOuverte() const override { return FOuverte; }
    void OuvrirFiche(bool reprise, const std::string& coups) override;
    void FermerFiche() override;
    void JouerCoupDistant(int32_t colonne) override { FControleur.JouerCoupDistant(colonne); }
    void AjouterMessageAdversaire(const std::string& texte) override {
        if (OnMessageAdversaire) OnMessageAdversaire(texte);
    }
    void NouvellePartieReseau() override;

    std::function<void()> OnOuverture;
    // Arrête les horloges.
    std::function<void()> OnFermeture;
    std::function<void()> OnNouvelle;
    std::function<void(const std::string& texte)> OnMessageAdversaire;

private:
    TControleurPartie& FControleur;
    bool FOuverte = false;
};

// Les canaux que crée la partie en réseau ; Serveur et Client lèvent une exception quand
// la couche réseau refuse tout de suite (port occupé, nom introuvable).
struct TFabriqueCanaux {
    std::function<std::unique_ptr<TCanal>(int32_t port)> Serveur;
    std::function<std::unique_ptr<TCanal>(const std::string& hote, int32_t port)> Client;
    std::function<std::unique_ptr<TCanalInternet>(const std::string& adresse)> Internet;
};

class TGestionReseau {
public:
    TGestionReseau(IMenuReseau& menu, IFicheReseau& fiche, IMinuterie& patience, TFabriqueCanaux fabrique);
    ~TGestionReseau();

    // Réglages et identité.
    int32_t Port = 4881;
    std::string AdresseRelais;
    std::function<std::string()> NomJoueurLocal = [] { return std::string("Joueur"); };
    // Millisecondes d'une horloge monotone.
    std::function<int64_t()> Maintenant;

    // Appelés par le menu.
    void LancerServeur();
    void ContacterServeur(const std::string& hote);
    void CreerPartieInternet();
    void RejoindrePartieInternet(const std::string& code);
    void DemarrerPartieReseau();
    void ChangerCouleur();
    void FermerCanal();
    // « Stopper le serveur », « Annuler la partie » : FermerCanal puis l'état de repos de la page.
    void Stopper();
    void PatienceTimer();
    void DefinirReprise(const TFichierPartie& fichier);
    void AnnulerReprise();
    std::string TexteReprise() const;
    void ProposerSauvegarde();

    // Appelés par le plateau.
    void EnvoyerCoup(int32_t colonne);
    void EnvoyerMessage(const std::string& texte);
    void ProposerNouvellePartie();
    // « Déconnexion » du menu du plateau.
    void Deconnexion();

    // -1 sans reprise ; 0 ou 1 : l'image de couleur enregistrée sous ce nom.
    int32_t CouleurSauvegardee(const std::string& nom) const;
    static bool PartieASauver();

    // L'état, lu par le menu et les tests.
    TCanal* CanalJeu() const { return FCanal.get(); }
    bool EstHote = false;
    int32_t PageReseau = 0;
    bool AdversaireConnecte = false;
    bool PartieLancee = false;
    bool NouvelleDemandee = false;
    int64_t DebutAttente = 0;
    bool OffreSauvegarde = false;
    TFichierPartie PartieReprise;
    bool RepriseEnAttente = false;
    // Ce que montrent les pages : images de couleur (0 jaune, 1 rouge), noms, code du relais.
    int32_t ImageHote = 0;
    int32_t ImageInvite = 1;
    std::string NomServeur;
    std::string NomClient;
    std::string TexteIP;
    int32_t EtatPage(int32_t page) const;

private:
    void AttacherCanal(std::unique_ptr<TCanal> canal, int32_t page, bool hote);
    void DefinirEtat(int32_t page, int32_t etat);
    int32_t EtatRepos() const;
    void Connecte();
    void Deconnecte();
    void Erreur(const std::string& texte);
    void Message(const std::string& commande, const std::vector<std::string>& args);
    void FermerFicheSiOuverte(bool offrir);
    void LancerJeuReseau();
    void OuvrirJeuReseau();
    void VerifierDelaiHote();
    void Envoyer(const std::string& commande, const std::vector<std::string>& args = {});

    IMenuReseau& FMenu;
    IFicheReseau& FFiche;
    IMinuterie& FPatience;
    TFabriqueCanaux FFabrique;
    std::unique_ptr<TCanal> FCanal;
    std::array<int32_t, 16> FEtats{};
    // Reprise reçue dans "DEBUT" (invité) ou prise de PartieReprise (hôte).
    bool FRepris = false;
    std::string FCoupsRepris;
    int32_t FScoreJaune = 0;
    int32_t FScoreRouge = 0;
};
