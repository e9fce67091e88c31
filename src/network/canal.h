#pragma once
// Un canal de messages entre deux copies du jeu : chaque message est une ligne
// UTF-8 finie par LF, le mot de commande puis, pour chaque argument, une TAB et
// l'argument codé (TAB, LF, CR et « % » en %09, %0A, %0D, %25). TCanal porte ce
// qui est commun à tous les canaux : le codage, le tampon de réception, les
// événements et l'état fermé. Les transports (TCP, relais Internet) en dérivent.
//
//   canal.OnMessage = [](TCanal&, const std::string& commande, const std::vector<std::string>& args) { ... };
//   canal.Envoyer("JOUE", {"4"});
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Une ligne sans LF qui dépasse cette taille est jetée.
constexpr size_t TailleMaxLigne = 65536;

std::string CoderArgument(std::string_view argument);
std::string DecoderArgument(std::string_view argument);
// La ligne d'un message, sans son LF.
std::string ConstruireLigne(std::string_view commande, const std::vector<std::string>& args);

class TCanal {
public:
    using TMessageEvent = std::function<void(TCanal& emetteur, const std::string& commande,
                                             const std::vector<std::string>& args)>;
    using TNotifyEvent = std::function<void(TCanal& emetteur)>;
    using TErreurEvent = std::function<void(TCanal& emetteur, const std::string& texte)>;

    virtual ~TCanal() = default;
    TCanal(const TCanal&) = delete;
    TCanal& operator=(const TCanal&) = delete;

    // Rien une fois le canal fermé.
    void Envoyer(std::string_view commande, const std::vector<std::string>& args = {});
    // Définitif : un canal fermé ne se rouvre jamais et ne lève plus aucun événement.
    virtual void Fermer() { FFerme = true; }
    bool Ferme() const { return FFerme; }

    TMessageEvent OnMessage;
    TNotifyEvent OnConnecte;
    TNotifyEvent OnDeconnecte;
    TErreurEvent OnErreur;

protected:
    TCanal() = default;
    // Envoie une ligne déjà codée, sans son LF.
    virtual void EnvoyerLigne(const std::string& ligne) = 0;
    // Octets reçus : complète le tampon et rapporte chaque ligne entière.
    void Recevoir(std::string_view octets);
    // Une ligne de texte (sans fin de ligne) rapportée comme message.
    void TraiterLigne(std::string_view ligne);
    void ViderTampon() { FTampon.clear(); }
    void LeverConnecte();
    void LeverDeconnecte();
    void LeverErreur(const std::string& texte);

private:
    std::string FTampon;
    bool FFerme = false;
};

// Ce qui détruit plus tard, sur le fil de l'interface, un canal lâché depuis l'un
// de ses propres événements. Installé par le programme ; vide, la destruction est immédiate.
using TDiffereur = std::function<void(std::function<void()> action)>;
extern TDiffereur DiffererSurFilInterface;

// Prend le canal de la variable, la vide, ferme le canal tout de suite et
// repousse sa destruction.
void LibererCanal(std::unique_ptr<TCanal>& canal);
