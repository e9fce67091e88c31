#include "network/canal_internet.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>

#include "network/adresse_relais.h"
#include "shell/texte.h"

namespace {

using THorloge = std::chrono::steady_clock;

std::vector<std::string> Couper(std::string_view texte, char separateur) {
    std::vector<std::string> parties;
    size_t debut = 0;
    for (;;) {
        const size_t fin = texte.find(separateur, debut);
        parties.emplace_back(
            texte.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut));
        if (fin == std::string_view::npos) return parties;
        debut = fin + 1;
    }
}

bool CommencePar(std::string_view texte, std::string_view debut) {
    return texte.substr(0, debut.size()) == debut;
}

std::optional<int64_t> LireEntier64(std::string_view texte) {
    int64_t valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc{} || fin != texte.data() + texte.size()) return std::nullopt;
    return valeur;
}

// Une ligne qui ne tiendrait jamais dans un envoi est raccourcie : ni une séquence UTF-8
// ni un échappement %XX n'est coupé en deux. Une ligne de discussion reste ainsi un message
// valide, plus court, au lieu de bloquer pour toujours toutes les lignes qui la suivent.
std::string Raccourcir(std::string ligne) {
    const size_t max = TailleMaxEnvoi - 1; // son LF compte
    if (ligne.size() <= max) return ligne;
    size_t fin = max;
    while (fin > 0 && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80)
        --fin;
    for (size_t k = 1; k <= 2 && k <= fin; ++k)
        if (ligne[fin - k] == '%') fin -= k;
    ligne.resize(fin);
    return ligne;
}

// Ce que deviennent les réponses « OK » dont il manque l'essentiel : une erreur du serveur.
TResultatRelais ReponseInvalide() {
    return {false, {"ERREUR"}, false};
}

std::mutex VerrouFils;
std::condition_variable ConditionFils;
int32_t NbFilsRelais = 0;

} // namespace

bool CodePartieRelais(std::string_view code) {
    return code.size() == 4 && code.find_first_not_of(LettresCodePartie) == std::string_view::npos;
}

std::string EncoderURL(std::string_view texte) {
    static const char Hexa[] = "0123456789ABCDEF";
    std::string code;
    code.reserve(texte.size() * 3);
    for (char c : texte) {
        const auto o = static_cast<unsigned char>(c);
        if ((o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') || (o >= '0' && o <= '9') || o == '-' ||
            o == '.' || o == '_' || o == '~') {
            code += c;
        } else {
            code += '%';
            code += Hexa[o >> 4];
            code += Hexa[o & 15];
        }
    }
    return code;
}

std::string CorpsRequete(const std::string& action, const std::vector<std::string>& params) {
    std::string corps = "action=" + EncoderURL(action);
    for (size_t n = 0; n + 1 < params.size(); n += 2)
        corps += "&" + EncoderURL(params[n]) + "=" + EncoderURL(params[n + 1]);
    return corps;
}

TResultatRelais AnalyserReponse(const TReponseHttp& reponse) {
    TResultatRelais resultat;
    if (reponse.Statut != 200) {
        resultat.LiaisonRatee = reponse.LiaisonRatee;
        return resultat;
    }
    std::string texte = EstUtf8Valide(reponse.Corps) ? reponse.Corps : Utf8(PointsUtf8(reponse.Corps));
    std::erase(texte, '\r');
    static const std::string Bom = "\xEF\xBB\xBF";
    if (CommencePar(texte, Bom)) texte.erase(0, Bom.size());
    resultat.Lignes = Couper(texte, '\n');
    resultat.Reussi = CommencePar(resultat.Lignes[0], "OK");
    if (!resultat.Reussi && !CommencePar(resultat.Lignes[0], "ERREUR")) resultat.Lignes.clear();
    return resultat;
}

// --- Le fil ---

TThreadRelais::TThreadRelais(std::string url, TServicesRelais services)
    : FURL(std::move(url)), FServices(std::move(services)) {}

std::shared_ptr<TThreadRelais> TThreadRelais::Creer(const std::string& url, TCanalInternet* canal,
                                                    TServicesRelais services) {
    std::shared_ptr<TThreadRelais> fil(new TThreadRelais(url, std::move(services)));
    fil->FCanal = canal;
    {
        std::lock_guard verrou(VerrouFils);
        ++NbFilsRelais;
    }
    std::thread([fil] {
        fil->Execute();
        std::lock_guard verrou(VerrouFils);
        --NbFilsRelais;
        ConditionFils.notify_all();
    }).detach();
    return fil;
}

bool AttendreFinFilsRelais(std::chrono::milliseconds delai) {
    std::unique_lock verrou(VerrouFils);
    return ConditionFils.wait_for(verrou, delai, [] { return NbFilsRelais == 0; });
}

void TThreadRelais::Signaler() {
    FReveil = true;
    FCondition.notify_one();
}

void TThreadRelais::Ajouter(const std::string& action, const std::vector<std::string>& params) {
    std::lock_guard verrou(FVerrou);
    FRequetes.push_back({action, params});
    Signaler();
}

void TThreadRelais::AjouterEnvoi(const std::string& ligne) {
    std::lock_guard verrou(FVerrou);
    FEnvois.push_back(ligne);
    Signaler();
}

void TThreadRelais::Arreter() {
    std::lock_guard verrou(FVerrou);
    if (!FArret) FFinArret = THorloge::now() + std::chrono::milliseconds(DelaiDernierEchange);
    FArret = true;
    Signaler();
}

bool TThreadRelais::EnvoisEnAttente() {
    std::lock_guard verrou(FVerrou);
    return !FEnvois.empty();
}

bool TThreadRelais::ArretDemande() {
    std::lock_guard verrou(FVerrou);
    return FArret;
}

// Après l'arrêt, le dernier échange a un temps borné : quitter le jeu n'attend pas le relais.
bool TThreadRelais::Abandonner() {
    std::lock_guard verrou(FVerrou);
    return FArret && THorloge::now() >= FFinArret;
}

TResultatRelais TThreadRelais::Interroger(const std::string& action, const std::vector<std::string>& params) {
    try {
        int32_t delaiMax = 0;
        {
            std::lock_guard verrou(FVerrou);
            if (FArret) {
                const auto reste =
                    std::chrono::duration_cast<std::chrono::milliseconds>(FFinArret - THorloge::now())
                        .count();
                if (reste <= 0) return {};
                delaiMax = static_cast<int32_t>(reste);
            }
        }
        return AnalyserReponse(FServices.Poster(
            FURL, CorpsRequete(action, params), [this] { return Abandonner(); }, delaiMax));
    } catch (...) {
        return {};
    }
}

void TThreadRelais::Execute() {
    try {
        THorloge::time_point derniereReleve{};
        for (;;) {
            // Étape 1 : la plus ancienne requête, sous le verrou.
            std::optional<TRequete> requete;
            bool arret;
            {
                std::lock_guard verrou(FVerrou);
                if (!FRequetes.empty()) {
                    requete = std::move(FRequetes.front());
                    FRequetes.pop_front();
                }
                arret = FArret && !requete;
            }
            // Étape 2 : une requête passe avant la relève, sans attendre.
            if (requete) {
                TraiterRequete(*requete);
                continue;
            }
            // Étape 3 : au départ, les lignes en attente (dont "BYE") partent, puis "quitter".
            if (arret) {
                if (!FCode.empty() && !FJeton.empty()) {
                    Echanger();
                    if (!FCode.empty() && !FJeton.empty())
                        Interroger("quitter", {"code", FCode, "jeton", FJeton});
                }
                break;
            }
            // Étape 4 : relève, au plus une toutes les 450 ms.
            const auto maintenant = THorloge::now();
            if (!FCode.empty() && !FJeton.empty()) {
                if (maintenant - derniereReleve >= std::chrono::milliseconds(IntervalleReleve)) {
                    derniereReleve = maintenant;
                    Echanger();
                } else if (!FEnvoiRefuse && EnvoisEnAttente()) {
                    // Un coup part dès qu'il est joué, sans attendre la relève : l'adversaire le
                    // voit une demi-seconde plus tôt. Après un refus, seule la relève réessaie.
                    PosterEnvois();
                }
            }
            // Attente d'un réveil ou de la fin du délai entre deux échanges.
            std::unique_lock verrou(FVerrou);
            FCondition.wait_for(verrou, std::chrono::milliseconds(AttenteReveil), [this] { return FReveil; });
            FReveil = false;
        }
    } catch (...) {
        // Une erreur imprévue termine le fil sans bruit : le canal verra la liaison perdue.
    }
}

void TThreadRelais::TraiterRequete(const TRequete& requete) {
    TResultatRelais resultat = Interroger(requete.Action, requete.Params);
    // Seule l'absence de réponse se réessaie, jamais un "ERREUR".
    for (int32_t essais = 1;
         !resultat.Reussi && resultat.Lignes.empty() && essais < NbEssaisRequete && !ArretDemande();
         ++essais) {
        std::this_thread::sleep_for(std::chrono::milliseconds(IntervalleEssais));
        resultat = Interroger(requete.Action, requete.Params);
    }
    if (resultat.Reussi && (requete.Action == "creer" || requete.Action == "rejoindre")) {
        // Sans un code de quatre lettres du relais et un jeton, la relève ne pourrait pas
        // commencer : le créateur attendrait sans fin un invité qui ne peut pas venir, et
        // l'invité un salut qui ne peut pas arriver. Le relais a mal répondu, on le dit.
        const auto parties = Couper(resultat.Lignes[0], '\t');
        if (requete.Action == "creer" && parties.size() >= 3 && CodePartieRelais(parties[1]) &&
            !parties[2].empty()) {
            FCode = parties[1];
            FJeton = parties[2];
        } else if (requete.Action == "rejoindre" && parties.size() >= 2 && !parties[1].empty()) {
            FJeton = parties[1];
            for (size_t n = 0; n + 1 < requete.Params.size(); n += 2)
                if (requete.Params[n] == "code") FCode = requete.Params[n + 1];
        } else {
            resultat = ReponseInvalide();
        }
        FDepuis = 0;
        FEchecs = 0;
        FLignesAcceptees = 0;
    }
    if (requete.Action == "quitter") return;
    const bool httpsSansLiaison =
        !resultat.Reussi && resultat.Lignes.empty() && resultat.LiaisonRatee && AdresseHttps(FURL);
    Livrer({requete.Action, std::move(resultat.Lignes), resultat.Reussi, httpsSansLiaison});
}

void TThreadRelais::Echanger() {
    // Étape 1 : les lignes en attente.
    PosterEnvois();
    // Étape 2 : la relève.
    Relever();
}

void TThreadRelais::PosterEnvois() {
    // Par paquets que le relais accepte.
    std::deque<std::string> lignes;
    {
        std::lock_guard verrou(FVerrou);
        lignes.swap(FEnvois);
    }
    while (!lignes.empty()) {
        std::string texte;
        size_t prises = 0;
        for (; prises < lignes.size(); ++prises) {
            std::string ligne = Raccourcir(lignes[prises]);
            std::erase(ligne, '\r');
            if (prises > 0 && texte.size() + ligne.size() + 1 > TailleMaxEnvoi) break;
            texte += ligne + "\n";
        }
        // Chaque ligne a son numéro dans la partie : un envoi repris après une réponse perdue
        // ne fait pas arriver deux fois ce que le relais avait déjà reçu. Un relais qui ne
        // connaît pas « premier » l'ignore.
        const std::string premier = std::to_string(FLignesAcceptees + 1);
        if (!Interroger("envoyer", {"code", FCode, "jeton", FJeton, "m", texte, "premier", premier}).Reussi) {
            // Remises devant celles arrivées entre-temps : l'ordre d'envoi est gardé.
            std::lock_guard verrou(FVerrou);
            FEnvois.insert(FEnvois.begin(), lignes.begin(), lignes.end());
            FEnvoiRefuse = true;
            return;
        }
        // Compté comme le relais compte : une ligne par LF.
        FLignesAcceptees += std::count(texte.begin(), texte.end(), '\n');
        lignes.erase(lignes.begin(), lignes.begin() + static_cast<std::ptrdiff_t>(prises));
    }
    FEnvoiRefuse = false;
}

void TThreadRelais::Relever() {
    TResultatRelais resultat =
        Interroger("recevoir", {"code", FCode, "jeton", FJeton, "depuis", std::to_string(FDepuis)});
    if (resultat.Reussi) {
        FEchecs = 0;
        for (size_t n = 1; n < resultat.Lignes.size(); ++n) {
            const size_t tab = resultat.Lignes[n].find('\t');
            if (tab == std::string::npos) continue;
            FDepuis = std::max(FDepuis,
                               LireEntier64(std::string_view(resultat.Lignes[n]).substr(0, tab)).value_or(0));
        }
        if (resultat.Lignes.size() > 1) Livrer({"recevoir", std::move(resultat.Lignes), true});
        return;
    }
    ++FEchecs;
    if (!resultat.Lignes.empty() || FEchecs >= NbEchecsReleve) {
        Livrer({"recevoir", std::move(resultat.Lignes), false});
        // Plus de relève : seules les requêtes mises en file passent encore.
        FCode.clear();
        FJeton.clear();
    }
}

void TThreadRelais::Livrer(TLivraison livraison) {
    if (!FServices.FilInterface) return;
    FServices.FilInterface([fil = shared_from_this(), livraison = std::move(livraison)] {
        if (fil->FCanal && !fil->FCanal->Ferme()) fil->FCanal->Livrer(livraison);
    });
}

// --- Le canal ---

TCanalInternet::TCanalInternet(const std::string& url, TServicesRelais services) {
    std::string adresse(Rogner(url));
    if (adresse.empty()) adresse = AdresseRelaisParDefaut;
    FThread = TThreadRelais::Creer(adresse, this, std::move(services));
}

TCanalInternet::~TCanalInternet() {
    TCanalInternet::Fermer();
}

void TCanalInternet::Creer(const std::string& nomHote) {
    if (FThread) FThread->Ajouter("creer", {"nom", nomHote, "version", VersionRelais});
}

void TCanalInternet::Rejoindre(const std::string& code, const std::string& nomInvite) {
    FCode = code;
    for (char& c : FCode)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (FThread) FThread->Ajouter("rejoindre", {"code", FCode, "nom", nomInvite, "version", VersionRelais});
}

void TCanalInternet::DemanderListe() {
    if (FThread) FThread->Ajouter("liste", {});
}

void TCanalInternet::EnvoyerLigne(const std::string& ligne) {
    if (FThread) FThread->AjouterEnvoi(ligne);
}

void TCanalInternet::Fermer() {
    if (FThread) {
        if (!Ferme()) FThread->AjouterEnvoi("BYE");
        FThread->FCanal = nullptr;
        FThread->Arreter();
        FThread.reset();
    }
    TCanal::Fermer();
}

void TCanalInternet::Livrer(const TLivraison& livraison) {
    const std::vector<std::string> premiere =
        livraison.Lignes.empty() ? std::vector<std::string>{} : Couper(livraison.Lignes[0], '\t');
    auto partie = [&](size_t n) { return n < premiere.size() ? premiere[n] : std::string(); };
    if (!livraison.Reussi) {
        if (livraison.Action == "liste") return; // une liste ratée ne dit rien
        std::string texte;
        if (!livraison.Lignes.empty())
            texte = premiere.size() >= 2 ? livraison.Lignes[0].substr(livraison.Lignes[0].find('\t') + 1)
                                         : TexteErreurServeurInternet;
        else if (livraison.Action == "recevoir")
            texte = TexteLiaisonPerdue;
        else
            texte = livraison.HttpsSansLiaison ? TexteServeurInjoignableHttps : TexteServeurInjoignable;
        LeverErreur(texte);
        return;
    }
    if (livraison.Action == "creer") {
        if (premiere.size() >= 2) FCode = premiere[1];
        if (OnCree) OnCree(*this, FCode);
    } else if (livraison.Action == "rejoindre") {
        if (OnRejoint) OnRejoint(*this, partie(2));
        LeverConnecte();
    } else if (livraison.Action == "liste") {
        std::vector<TPartieInternet> parties;
        for (size_t n = 1; n < livraison.Lignes.size(); ++n) {
            const auto champs = Couper(livraison.Lignes[n], '\t');
            if (champs.size() < 2) continue;
            parties.push_back(
                {champs[0], champs[1], champs.size() >= 3 ? LireEntier(champs[2]).value_or(0) : 0});
        }
        if (OnListe) OnListe(*this, parties);
    } else if (livraison.Action == "recevoir") {
        for (size_t n = 1; n < livraison.Lignes.size() && !Ferme(); ++n) {
            const std::string& ligne = livraison.Lignes[n];
            const size_t tab = ligne.find('\t');
            if (tab == std::string::npos) continue;
            const std::string_view message = std::string_view(ligne).substr(tab + 1);
            if (CommencePar(message, "@REJOINT"))
                LeverConnecte();
            else if (CommencePar(message, "@PARTI"))
                LeverDeconnecte();
            else
                TraiterLigne(message);
        }
    }
}
