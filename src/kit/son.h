#pragma once
// Les sons du programme : des enregistrements WAVE courts, chargés une fois dans des
// éléments nommés, joués sur la sortie audio par défaut (SDL2), plusieurs à la fois,
// une fois ou en boucle. Sans périphérique audio, les sons sont simplement muets, et
// chaque son suivant essaie de nouveau d'ouvrir la sortie.
//
//   TWaveCollection sons;
//   sons.AjouterRessource("Clic", "JEUCLIC");
//   sons.Find("Clic").Play(false);
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Le son est coupé : JouerSon et les sons du plateau se taisent (réglage « Son »).
extern int32_t SonCoupe;

// Format et échantillons tirés d'une ressource WAVE ; vides quand elle n'en a pas.
struct TWaveAnalysee {
    QByteArray Format;  // 18 octets (WAVEFORMATEX) ou vide
    QByteArray Donnees; // le bloc "data" ou vide
};
TWaveAnalysee AnalyserWave(const QByteArray& octets);

class TMelangeur;

// Une lecture en cours : sa place dans le mélangeur et le drapeau « fini » posé par le fil audio.
class TLectureSon {
public:
    TLectureSon() = default;
    ~TLectureSon() { Fermer(); }
    TLectureSon(const TLectureSon&) = delete;
    TLectureSon& operator=(const TLectureSon&) = delete;
    bool Terminee() const { return FTerminee.load(); }
    // Arrête la lecture tout de suite et la retire du mélangeur.
    void Fermer();
    uint64_t Handle = 0;

private:
    friend class TMelangeur;
    friend class TWaveCollectionItem;
    const std::vector<float>* FEchantillons = nullptr;
    size_t FPosition = 0;
    bool FBoucle = false;
    std::atomic<bool> FTerminee{false};
};

class TWaveCollectionItem {
public:
    ~TWaveCollectionItem() { Stop(); }
    const QString& Name() const { return FName; }
    bool Looped() const { return FLooped; }
    void DefinirLooped(bool boucle) { FLooped = boucle; }
    // Une lecture de plus ; attendre : rend la main à la fin du son (sans effet en boucle).
    void Play(bool attendre);
    void Stop();
    const QByteArray& Format() const { return FFormat; }
    const QByteArray& Donnees() const { return FDonnees; }
    // Lectures ouvertes (les finies sont libérées au prochain Play ou Stop).
    int32_t NombreLectures() const { return static_cast<int32_t>(FLectures.size()); }
    int32_t NombreLecturesEnCours() const;

private:
    friend class TWaveCollection;
    bool Preparer();
    QString FName;
    QByteArray FFormat;
    QByteArray FDonnees;
    std::vector<std::unique_ptr<TLectureSon>> FLectures;
    bool FLooped = false;
    // Échantillons convertis au format du mélangeur, une fois, au premier Play.
    std::vector<float> FEchantillons;
    bool FPrepare = false;
};

class TWaveCollection {
public:
    // L'élément reste dans la collection, muet, quand la ressource n'existe pas ; lève alors
    // EErreurRessource.
    TWaveCollectionItem& AjouterRessource(const QString& nom, const QString& nomRessource);
    TWaveCollectionItem& AjouterOctets(const QString& nom, const QByteArray& octets);
    // Lève EErreurRessource « Son « %s » introuvable ».
    TWaveCollectionItem& Find(const QString& nom);
    TWaveCollectionItem* Chercher(const QString& nom);
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TWaveCollectionItem>> FItems;
};

class TDXWaveList {
public:
    TWaveCollection Items;
};

// Le lecteur partagé des menus : rien quand le son est coupé ; sinon charge le son
// à sa première demande (ressource du nom en majuscules) et le joue.
void JouerSon(const QString& nom, bool attendre = false);
// La collection de JouerSon, créée au premier usage ; nulle avant (les tests le vérifient).
TWaveCollection* CollectionPartagee();
// Ouvre la sortie audio si elle ne l'est pas et attend la réponse : vrai quand elle est ouverte.
bool AudioDisponible();
// Ferme la sortie dès que rien ne joue, comme après un silence (tests, bancs d'essai) ; une
// boucle doit avoir été arrêtée.
void FermerSortieAudio();
// Appelé sur le fil du son avant chaque essai d'ouverture de la sortie ; faux fait échouer
// l'essai comme sans périphérique. Pour les tests : une sortie lente, une sortie absente.
void DefinirEssaiOuvertureAudio(std::function<bool()> essai);
