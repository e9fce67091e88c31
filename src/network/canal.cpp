/*
 * Encodes and decodes message arguments, splits received bytes into lines, and splits each line
 * into a command and its arguments. Events are raised only while the channel is open. Received
 * bytes gather in FTampon. Recevoir cuts out each LF-ended line, repairs bad UTF-8 and hands the
 * line to TraiterLigne, which uppercases the command and decodes each argument before calling
 * OnMessage. LibererCanal closes a channel at once but keeps it alive past the event that released
 * it.
 */
#include "network/canal.h"

#include <cctype>
#include <memory>

#include "shell/texte.h"

std::string CoderArgument(std::string_view argument) {
    std::string code;
    code.reserve(argument.size());
    for (char c : argument) {
        switch (c) {
        case '\t':
            code += "%09";
            break;
        case '\n':
            code += "%0A";
            break;
        case '\r':
            code += "%0D";
            break;
        case '%':
            code += "%25";
            break;
        default:
            code += c;
        }
    }
    return code;
}

std::string DecoderArgument(std::string_view argument) {
    std::string texte;
    texte.reserve(argument.size());
    size_t i = 0;
    while (i < argument.size()) {
        // Un « % » suivi de moins de deux caractères reste tel quel.
        if (argument[i] == '%' && argument.size() - i >= 3) {
            const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(argument[i + 1])));
            const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(argument[i + 2])));
            char decode = 0;
            // Only %25, %09, %0A and %0D are decoded, in either letter case. Any other escape,
            // such as "%41", is copied unchanged, and all three characters are still skipped.
            if (a == '2' && b == '5')
                decode = '%';
            else if (a == '0' && b == '9')
                decode = '\t';
            else if (a == '0' && b == 'A')
                decode = '\n';
            else if (a == '0' && b == 'D')
                decode = '\r';
            if (decode != 0)
                texte += decode;
            else
                texte.append(argument.substr(i, 3));
            i += 3;
            continue;
        }
        texte += argument[i++];
    }
    return texte;
}

std::string ConstruireLigne(std::string_view commande, const std::vector<std::string>& args) {
    std::string ligne(commande);
    for (const auto& argument : args) {
        ligne += '\t';
        // Each argument is preceded by its own TAB, so an empty argument still shows up as a
        // trailing TAB and is counted on reception.
        ligne += CoderArgument(argument);
    }
    return ligne;
}

void TCanal::Envoyer(std::string_view commande, const std::vector<std::string>& args) {
    if (FFerme) return;
    EnvoyerLigne(ConstruireLigne(commande, args));
}

void TCanal::Recevoir(std::string_view octets) {
    FTampon.append(octets);
    size_t debut = 0;
    for (;;) {
        const size_t fin = FTampon.find('\n', debut);
        if (fin == std::string::npos) break;
        size_t longueur = fin - debut;
        // A CR just before the LF is dropped, so CRLF lines read the same as LF lines.
        if (longueur > 0 && FTampon[fin - 1] == '\r') --longueur;
        const std::string_view brut(FTampon.data() + debut, longueur);
        // Une séquence mal formée devient U+FFFD : la suite reste lisible.
        const std::string ligne = EstUtf8Valide(brut) ? std::string(brut) : Utf8(PointsUtf8(brut));
        debut = fin + 1;
        TraiterLigne(ligne);
        // Un gestionnaire a fermé le canal : il n'a plus rien à rapporter, et il a pu
        // être détruit avec lui si la destruction n'était pas différée.
        if (FFerme) return;
    }
    // Only complete lines are removed. A partial line waits for the next call, unless it already
    // exceeds TailleMaxLigne, in which case it is discarded.
    FTampon.erase(0, debut);
    if (FTampon.size() > TailleMaxLigne) FTampon.clear();
}

void TCanal::TraiterLigne(std::string_view ligne) {
    if (FFerme || ligne.empty()) return;
    std::vector<std::string> parties;
    size_t debut = 0;
    for (;;) {
        const size_t tab = ligne.find('\t', debut);
        parties.emplace_back(
            ligne.substr(debut, tab == std::string_view::npos ? std::string_view::npos : tab - debut));
        if (tab == std::string_view::npos) break;
        debut = tab + 1;
    }
    // parties always holds at least one field, so parties[0] exists. For example, "joue\t4" gives
    // the command "JOUE" and the arguments {"4"}.
    std::string commande = std::move(parties[0]);
    for (char& c : commande)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::vector<std::string> args;
    args.reserve(parties.size() - 1);
    for (size_t n = 1; n < parties.size(); ++n)
        args.push_back(DecoderArgument(parties[n]));
    if (OnMessage) OnMessage(*this, commande, args);
}

void TCanal::LeverConnecte() {
    if (!FFerme && OnConnecte) OnConnecte(*this);
}

void TCanal::LeverDeconnecte() {
    if (!FFerme && OnDeconnecte) OnDeconnecte(*this);
}

void TCanal::LeverErreur(const std::string& texte) {
    if (!FFerme && OnErreur) OnErreur(*this, texte);
}

TDiffereur DiffererSurFilInterface;

void LibererCanal(std::unique_ptr<TCanal>& canal) {
    if (!canal) return;
    // The shared_ptr lets the empty deferred lambda own the channel, which is destroyed only once
    // the UI thread has run that lambda and released it.
    std::shared_ptr<TCanal> pris(canal.release());
    pris->Fermer();
    if (DiffererSurFilInterface) {
        DiffererSurFilInterface([pris] {});
        return;
    }
    // Sans file d'attente : le canal vit jusqu'à la libération suivante, bien après son événement.
    static std::shared_ptr<TCanal> precedent;
    precedent = std::move(pris);
}
