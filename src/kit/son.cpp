#include "kit/son.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "kit/dessin.h"
#include "kit/ressources.h"

int32_t SonCoupe = 0;

namespace {

constexpr int32_t TailleFormat = 18;
constexpr int32_t FrequenceSortie = 44100;
constexpr int32_t CanauxSortie = 2;
constexpr int IntervalleSilence = 2000; // ms

int32_t LireEntier32(const QByteArray& o, qsizetype p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(o[p + i]);
    return static_cast<int32_t>(v);
}

uint16_t LireEntier16(const QByteArray& o, qsizetype p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(o[p]) | (static_cast<uint8_t>(o[p + 1]) << 8));
}

} // namespace

TWaveAnalysee AnalyserWave(const QByteArray& octets) {
    TWaveAnalysee r;
    const qsizetype longueur = octets.size();
    // Trop court ou pas « RIFF » : ni format ni données.
    if (longueur < 12 || octets[0] != 'R') return r;
    // Les blocs à partir de l'octet 12.
    qsizetype position = 12;
    while (position + 8 <= longueur) {
        const QByteArray nom = octets.mid(position, 4);
        int64_t taille = LireEntier32(octets, position + 4);
        if (taille < 0) break;
        // Un bloc qui prétend dépasser la fin est coupé à la fin de la ressource.
        if (position + 8 + taille > longueur) taille = longueur - position - 8;
        if (nom == "fmt ") {
            r.Format = QByteArray(TailleFormat, '\0');
            if (taille >= 16) {
                std::memcpy(r.Format.data(), octets.constData() + position + 8,
                            static_cast<size_t>(std::min<int64_t>(taille, TailleFormat)));
                if (LireEntier16(r.Format, 0) == 1) r.Format[16] = r.Format[17] = '\0';
            }
        } else if (nom == "data") {
            r.Donnees = octets.mid(position + 8, taille);
        }
        position += 8 + taille + (taille % 2);
    }
    return r;
}

// Une seule sortie SDL pour tout le programme ; chaque lecture y est un canal de mélange
// (les sons se superposent librement, même deux lectures du même son). Une sortie ouverte fait
// tourner le fil audio sans arrêt, même muette : elle est fermée après un peu de silence et
// rouverte par le son suivant. Ouvrir et fermer la sortie prend du temps (plusieurs dizaines de
// millisecondes avec un serveur de son) : c'est le fil du son qui le fait, jamais l'interface.
// Une lecture demandée pendant l'ouverture attend dans la liste et part avec la sortie, dans
// l'ordre des demandes ; quand la sortie ne s'ouvre pas, les lectures en attente finissent
// muettes et le son suivant essaie de nouveau.
class TMelangeur {
public:
    static TMelangeur& Instance() {
        // Jamais détruit : le fil audio de SDL et le fil du son peuvent encore tourner pendant la
        // fin du programme.
        static TMelangeur* melangeur = new TMelangeur;
        return *melangeur;
    }

    // Le format du mélange est fixe : SDL convertit vers la sortie réelle, si bien que les sons
    // se convertissent une fois, sortie ouverte ou non.
    static bool Convertir(const QByteArray& format, const QByteArray& donnees, std::vector<float>& sortie) {
        if (format.size() < 16 || donnees.isEmpty()) return false;
        const uint16_t etiquette = LireEntier16(format, 0);
        const uint16_t canaux = LireEntier16(format, 2);
        const int32_t frequence = LireEntier32(format, 4);
        const uint16_t bits = LireEntier16(format, 14);
        SDL_AudioFormat source;
        if (etiquette == 1 && bits == 8)
            source = AUDIO_U8;
        else if (etiquette == 1 && bits == 16)
            source = AUDIO_S16LSB;
        else if (etiquette == 1 && bits == 32)
            source = AUDIO_S32LSB;
        else if (etiquette == 3 && bits == 32)
            source = AUDIO_F32LSB;
        else
            return false;
        if (canaux < 1 || canaux > 8 || frequence <= 0) return false;
        const int tailleTrame = canaux * bits / 8;
        const int utiles = static_cast<int>(donnees.size() / tailleTrame * tailleTrame);
        if (utiles <= 0) return false;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(canaux), frequence, AUDIO_F32SYS, CanauxSortie,
                              FrequenceSortie) < 0)
            return false;
        cvt.len = utiles;
        std::vector<Uint8> tampon(static_cast<size_t>(utiles) *
                                  static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(tampon.data(), donnees.constData(), static_cast<size_t>(utiles));
        cvt.buf = tampon.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
        const int octetsSortie = cvt.needed ? cvt.len_cvt : utiles;
        sortie.resize(static_cast<size_t>(octetsSortie) / sizeof(float));
        std::memcpy(sortie.data(), tampon.data(), sortie.size() * sizeof(float));
        return !sortie.empty();
    }

    // Sur le fil de l'interface : la lecture entre dans le mélange, et la sortie, fermée, est
    // demandée au fil du son. Rend la main tout de suite.
    void Ajouter(TLectureSon* lecture) {
        std::lock_guard verrou(FVerrou);
        FActives.push_back(lecture);
        FMuetAuDernierControle = false;
        if (FPeripherique == 0) {
            FOuvertureDemandee = true;
            FReveil.notify_all();
        }
    }

    void Retirer(TLectureSon* lecture) {
        // Le rappel de SDL mélange sous ce même verrou : une fois sortie de la liste, la lecture
        // n'est plus touchée.
        std::lock_guard verrou(FVerrou);
        FActives.erase(std::remove(FActives.begin(), FActives.end(), lecture), FActives.end());
    }

    uint64_t NouveauHandle() { return ++FDernierHandle; }

    // Ouvre la sortie si elle ne l'est pas et attend la réponse du fil du son.
    bool EssayerSortie() {
        std::unique_lock verrou(FVerrou);
        if (FPeripherique != 0) return true;
        const uint64_t essai = FEssaisFinis + 1;
        FOuvertureDemandee = true;
        FReveil.notify_all();
        FFini.wait(verrou, [&] { return FEssaisFinis >= essai; });
        return FPeripherique != 0;
    }

    // Ferme la sortie dès que rien ne joue plus, et attend qu'elle le soit.
    void FermerSiMuette() {
        std::unique_lock verrou(FVerrou);
        while (FPeripherique != 0) {
            if (FActives.empty()) {
                FFermetureDemandee = true;
                FReveil.notify_all();
            }
            // Le rappel de SDL retire les lectures finies sans prévenir : on regarde de temps en temps.
            FFini.wait_for(verrou, std::chrono::milliseconds(5));
        }
    }

    void DefinirEssai(std::function<bool()> essai) {
        std::lock_guard verrou(FVerrou);
        FEssai = std::move(essai);
    }

private:
    TMelangeur() : FFil([this] { Travailler(); }) {}

    // Fil du son : ouvre la sortie à la demande ; ouverte, la contrôle toutes les
    // IntervalleSilence ms et la ferme quand elle est restée muette à deux contrôles de suite.
    // Aucun appel à SDL sur la sortie ne se fait sous FVerrou : le rappel de SDL le prend
    // pendant que SDL tient son propre verrou de la sortie.
    void Travailler() {
        std::unique_lock verrou(FVerrou);
        for (;;) {
            if (FOuvertureDemandee && FPeripherique == 0) {
                FOuvertureDemandee = false;
                const std::function<bool()> essai = FEssai;
                verrou.unlock();
                const SDL_AudioDeviceID peripherique = (!essai || essai()) ? Ouvrir() : 0;
                verrou.lock();
                FPeripherique = peripherique;
                FMuetAuDernierControle = false;
                // Une demande faite pendant l'essai est servie par lui, quelle qu'en soit l'issue.
                FOuvertureDemandee = false;
                if (peripherique == 0) {
                    // Pas de sortie : ce qui attendait finit muet ; le son suivant réessaiera.
                    for (TLectureSon* l : FActives)
                        l->FTerminee = true;
                    FActives.clear();
                }
                ++FEssaisFinis;
                FFini.notify_all();
                continue;
            }
            if (FPeripherique == 0) {
                FReveil.wait(verrou, [&] { return FOuvertureDemandee; });
                continue;
            }
            const bool demandee =
                FReveil.wait_for(verrou, std::chrono::milliseconds(IntervalleSilence),
                                 [&] { return FFermetureDemandee; });
            FFermetureDemandee = false;
            if (!FActives.empty()) {
                FMuetAuDernierControle = false;
                FFini.notify_all();
                continue;
            }
            if (!demandee && !FMuetAuDernierControle) {
                FMuetAuDernierControle = true;
                continue;
            }
            const SDL_AudioDeviceID peripherique = FPeripherique;
            verrou.unlock();
            SDL_CloseAudioDevice(peripherique);
            verrou.lock();
            FPeripherique = 0;
            // Un son demandé pendant la fermeture rouvre aussitôt.
            if (!FActives.empty()) FOuvertureDemandee = true;
            FFini.notify_all();
        }
    }

    // Ouvre la sortie et la fait jouer ; 0 quand il n'y en a pas. Le sous-système audio est
    // redemandé à chaque essai : un serveur de son absent au premier son peut venir ensuite.
    SDL_AudioDeviceID Ouvrir() {
        if (!FAudioInitialise) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
            FAudioInitialise = true;
        }
        SDL_AudioSpec voulu{};
        voulu.freq = FrequenceSortie;
        voulu.format = AUDIO_F32SYS;
        voulu.channels = CanauxSortie;
        voulu.samples = 512;
        voulu.callback = &TMelangeur::Rappel;
        voulu.userdata = this;
        SDL_AudioSpec obtenu{};
        const SDL_AudioDeviceID peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
        if (peripherique != 0) SDL_PauseAudioDevice(peripherique, 0);
        return peripherique;
    }

    // Fil audio de SDL : additionne les lectures actives, marque finies celles qui s'épuisent.
    static void Rappel(void* donnees, Uint8* flux, int longueur) {
        auto* m = static_cast<TMelangeur*>(donnees);
        auto* sortie = reinterpret_cast<float*>(flux);
        const size_t n = static_cast<size_t>(longueur) / sizeof(float);
        std::fill(sortie, sortie + n, 0.0f);
        std::lock_guard verrou(m->FVerrou);
        for (size_t i = 0; i < m->FActives.size();) {
            TLectureSon* l = m->FActives[i];
            const std::vector<float>& e = *l->FEchantillons;
            size_t k = 0;
            while (k < n) {
                if (l->FPosition >= e.size()) {
                    if (!l->FBoucle) break;
                    l->FPosition = 0;
                }
                const size_t morceau = std::min(n - k, e.size() - l->FPosition);
                for (size_t j = 0; j < morceau; ++j)
                    sortie[k + j] += e[l->FPosition + j];
                k += morceau;
                l->FPosition += morceau;
            }
            if (!l->FBoucle && l->FPosition >= e.size()) {
                l->FTerminee = true;
                m->FActives.erase(m->FActives.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (size_t j = 0; j < n; ++j)
            sortie[j] = std::clamp(sortie[j], -1.0f, 1.0f);
    }

    std::mutex FVerrou;
    std::condition_variable FReveil; // vers le fil du son
    std::condition_variable FFini;   // essais d'ouverture et fermetures finis
    SDL_AudioDeviceID FPeripherique = 0;
    bool FAudioInitialise = false; // touché par le seul fil du son
    bool FOuvertureDemandee = false;
    bool FFermetureDemandee = false;
    bool FMuetAuDernierControle = false;
    uint64_t FEssaisFinis = 0;
    std::function<bool()> FEssai;
    std::vector<TLectureSon*> FActives;
    std::atomic<uint64_t> FDernierHandle{0};
    std::thread FFil; // le dernier : démarre une fois tout le reste construit
};

bool AudioDisponible() {
    return TMelangeur::Instance().EssayerSortie();
}

void FermerSortieAudio() {
    TMelangeur::Instance().FermerSiMuette();
}

void DefinirEssaiOuvertureAudio(std::function<bool()> essai) {
    TMelangeur::Instance().DefinirEssai(std::move(essai));
}

void TLectureSon::Fermer() {
    if (Handle == 0) return;
    TMelangeur::Instance().Retirer(this);
    Handle = 0;
}

bool TWaveCollectionItem::Preparer() {
    if (!FPrepare) {
        FPrepare = true;
        if (!TMelangeur::Convertir(FFormat, FDonnees, FEchantillons)) FEchantillons.clear();
    }
    return !FEchantillons.empty();
}

int32_t TWaveCollectionItem::NombreLecturesEnCours() const {
    return static_cast<int32_t>(
        std::count_if(FLectures.begin(), FLectures.end(), [](const auto& l) { return !l->Terminee(); }));
}

void TWaveCollectionItem::Play(bool attendre) {
    // Libère les lectures finies, de la dernière à la première.
    for (size_t i = FLectures.size(); i-- > 0;)
        if (FLectures[i]->Terminee()) FLectures.erase(FLectures.begin() + static_cast<std::ptrdiff_t>(i));
    // Muet sans format, sans données ou sans sortie.
    if (FFormat.isEmpty() || FDonnees.isEmpty()) return;
    if (!Preparer()) return;
    TMelangeur& melangeur = TMelangeur::Instance();
    // Une lecture nouvelle à chaque appel : le même son peut se superposer à lui-même.
    auto lecture = std::make_unique<TLectureSon>();
    lecture->FEchantillons = &FEchantillons;
    lecture->FBoucle = FLooped;
    lecture->Handle = melangeur.NouveauHandle();
    TLectureSon* l = lecture.get();
    FLectures.push_back(std::move(lecture));
    melangeur.Ajouter(l);
    // Une boucle ne finit jamais, on n'attend donc pas.
    if (attendre && !FLooped)
        while (!l->Terminee())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TWaveCollectionItem::Stop() {
    for (auto& l : FLectures)
        l->Fermer();
    FLectures.clear();
}

TWaveCollectionItem& TWaveCollection::AjouterOctets(const QString& nom, const QByteArray& octets) {
    auto item = std::make_unique<TWaveCollectionItem>();
    item->FName = nom;
    TWaveAnalysee analyse = AnalyserWave(octets);
    item->FFormat = std::move(analyse.Format);
    item->FDonnees = std::move(analyse.Donnees);
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TWaveCollectionItem& TWaveCollection::AjouterRessource(const QString& nom, const QString& nomRessource) {
    TWaveCollectionItem& item = AjouterOctets(nom, RessourceBrute(nomRessource));
    if (!RessourceExiste(nomRessource))
        throw EErreurRessource(QStringLiteral("Son « %1 » introuvable").arg(nomRessource).toStdString());
    return item;
}

TWaveCollectionItem* TWaveCollection::Chercher(const QString& nom) {
    for (auto& item : FItems)
        if (item->FName.compare(nom, Qt::CaseInsensitive) == 0) return item.get();
    return nullptr;
}

TWaveCollectionItem& TWaveCollection::Find(const QString& nom) {
    if (TWaveCollectionItem* item = Chercher(nom)) return *item;
    throw EErreurRessource(QStringLiteral("Son « %1 » introuvable").arg(nom).toStdString());
}

namespace {
std::unique_ptr<TWaveCollection>& Partagee() {
    static std::unique_ptr<TWaveCollection> collection;
    return collection;
}
} // namespace

TWaveCollection* CollectionPartagee() {
    return Partagee().get();
}

void JouerSon(const QString& nom, bool attendre) {
    if (SonCoupe) return;
    auto& collection = Partagee();
    if (!collection) collection = std::make_unique<TWaveCollection>();
    TWaveCollectionItem* item = collection->Chercher(nom);
    if (!item) {
        try {
            item = &collection->AjouterRessource(nom, nom.toUpper());
        } catch (const EErreurRessource&) {
            // Son absent des ressources : l'élément reste, muet ; un menu n'a pas à s'arrêter pour si peu.
            item = collection->Chercher(nom);
        }
    }
    if (item) item->Play(attendre);
}
