#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtEndian>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "kit/dessin.h"
#include "kit/son.h"

namespace {

QByteArray Entier32(int32_t v) {
    QByteArray o(4, '\0');
    qToLittleEndian<int32_t>(v, o.data());
    return o;
}

QByteArray Bloc(const char* nom, const QByteArray& contenu,
                std::optional<int32_t> tailleAnnoncee = std::nullopt) {
    return QByteArray(nom, 4) + Entier32(tailleAnnoncee.value_or(static_cast<int32_t>(contenu.size()))) +
           contenu;
}

// Format PCM : 1 canal, fréquence, 16 bits, avec deux octets « extra » à 0x7777.
QByteArray FormatPcm(int32_t frequence, int16_t etiquette = 1) {
    QByteArray f(18, '\0');
    qToLittleEndian<int16_t>(etiquette, f.data());
    qToLittleEndian<int16_t>(1, f.data() + 2);
    qToLittleEndian<int32_t>(frequence, f.data() + 4);
    qToLittleEndian<int32_t>(frequence * 2, f.data() + 8);
    qToLittleEndian<int16_t>(2, f.data() + 12);
    qToLittleEndian<int16_t>(16, f.data() + 14);
    qToLittleEndian<int16_t>(0x7777, f.data() + 16);
    return f;
}

QByteArray Riff(const QByteArray& blocs) {
    return "RIFF" + Entier32(4 + blocs.size()) + "WAVE" + blocs;
}

// Un son court de durée donnée, 16 bits mono à 8000 Hz.
QByteArray SonCourt(int millisecondes) {
    QByteArray echantillons(8 * millisecondes * 2, '\0');
    for (int i = 0; i < echantillons.size(); i += 2)
        echantillons[i + 1] = (i / 2) % 16 < 8 ? 0x10 : -0x10;
    return Riff(Bloc("fmt ", FormatPcm(8000)) + Bloc("data", echantillons));
}

bool Attendre(const std::function<bool()>& condition, int millisecondes = 3000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > millisecondes) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(AnalyseWave, Cas) {
    const QByteArray donnees("\x01\x02\x03\x04\x05", 5);
    struct TCas {
        const char* Nom;
        QByteArray Octets;
        QByteArray Format;
        QByteArray Donnees;
    };
    QByteArray formatNettoye = FormatPcm(8000);
    formatNettoye[16] = formatNettoye[17] = '\0';
    const QByteArray formatFlottant = FormatPcm(8000, 3);
    const TCas cas[] = {
        {"trop court", QByteArray("RIFF\0\0\0\0WAV", 11), {}, {}},
        {"premier octet autre que R", "X" + Riff(Bloc("data", donnees)).mid(1), {}, {}},
        {"PCM : taille extra remise à zéro", Riff(Bloc("fmt ", FormatPcm(8000)) + Bloc("data", donnees)),
         formatNettoye, donnees},
        {"non PCM : format copié tel quel", Riff(Bloc("fmt ", formatFlottant)), formatFlottant, {}},
        {"fmt de moins de 16 octets : 18 zéros",
         Riff(Bloc("fmt ", QByteArray(12, '\x05'))),
         QByteArray(18, '\0'),
         {}},
        {"bloc qui déborde coupé à la fin", Riff(Bloc("data", donnees, 1000)), {}, donnees},
        {"taille négative : fin de la lecture", Riff(Bloc("junk", "ab", -2) + Bloc("data", donnees)), {}, {}},
        {"taille impaire : un octet de bourrage",
         Riff(Bloc("junk", "abc") + "!" + Bloc("data", donnees)),
         {},
         donnees},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TWaveAnalysee a = AnalyserWave(c.Octets);
        EXPECT_EQ(a.Format.toHex(), c.Format.toHex());
        EXPECT_EQ(a.Donnees.toHex(), c.Donnees.toHex());
    }
}

TEST(Sons, RechercheEtRessourceAbsente) {
    TWaveCollection sons;
    sons.AjouterOctets("Clic", SonCourt(10));
    EXPECT_EQ(&sons.Find("clic"), sons.Chercher("CLIC"));
    EXPECT_EQ(sons.Chercher("Arret"), nullptr);
    try {
        sons.Find("Arret");
        ADD_FAILURE();
    } catch (const EErreurRessource& e) {
        EXPECT_STREQ(e.what(), "Son « Arret » introuvable");
    }
    // Ressource absente : l'erreur remonte mais l'élément reste, muet.
    EXPECT_THROW(sons.AjouterRessource("Rien", "PAS_DE_TEL_SON"), EErreurRessource);
    ASSERT_NE(sons.Chercher("Rien"), nullptr);
    sons.Find("Rien").Play(false);
    EXPECT_EQ(sons.Find("Rien").NombreLectures(), 0);
}

TEST(Sons, LecturesSuperposeesPuisLiberees) {
    if (!AudioDisponible()) GTEST_SKIP() << "pas de sortie audio";
    TWaveCollection sons;
    TWaveCollectionItem& s = sons.AjouterOctets("Court", SonCourt(60));
    s.Play(false);
    s.Play(false);
    s.Play(false);
    EXPECT_EQ(s.NombreLectures(), 3);
    ASSERT_TRUE(Attendre([&] { return s.NombreLecturesEnCours() == 0; }));
    // Les trois lectures finies ne sont libérées qu'à la lecture suivante.
    EXPECT_EQ(s.NombreLectures(), 3);
    s.Play(false);
    EXPECT_EQ(s.NombreLectures(), 1);
    // Attendre : Play ne rend la main qu'une fois le son fini.
    s.Play(true);
    EXPECT_EQ(s.NombreLecturesEnCours(), 0);
}

TEST(Sons, StopArreteUneBoucleEtNeFaitRienSinon) {
    if (!AudioDisponible()) GTEST_SKIP() << "pas de sortie audio";
    TWaveCollection sons;
    TWaveCollectionItem& s = sons.AjouterOctets("Boucle", SonCourt(20));
    s.Stop();
    EXPECT_EQ(s.NombreLectures(), 0);
    s.DefinirLooped(true);
    s.Play(true); // en boucle, l'attente est ignorée
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(s.NombreLecturesEnCours(), 1); // 100 ms plus tard, un son de 20 ms tourne encore
    s.Stop();
    EXPECT_EQ(s.NombreLectures(), 0);
}

TEST(Sons, SonCoupeJouerSonNeChargeRien) {
    ASSERT_EQ(CollectionPartagee(), nullptr);
    SonCoupe = -1;
    JouerSon("SELECTION");
    EXPECT_EQ(CollectionPartagee(), nullptr);
    SonCoupe = 0;
    JouerSon("PAS_DE_TEL_SON"); // absent : chargé muet, sans erreur
    ASSERT_NE(CollectionPartagee(), nullptr);
    EXPECT_NE(CollectionPartagee()->Chercher("PAS_DE_TEL_SON"), nullptr);
}

// Le premier son après un silence ne retient pas l'interface : la sortie s'ouvre sur un autre
// fil, et les sons demandés pendant ce temps partent avec elle, aucun perdu.
TEST(Sons, PremierSonApresSilenceOuvreLaSortieAilleurs) {
    if (!AudioDisponible()) GTEST_SKIP() << "pas de sortie audio";
    TWaveCollection sons;
    TWaveCollectionItem& a = sons.AjouterOctets("A", SonCourt(30));
    TWaveCollectionItem& b = sons.AjouterOctets("B", SonCourt(30));
    FermerSortieAudio();
    // Une sortie lente à s'ouvrir, retenue jusqu'à ce que le test la libère.
    const std::thread::id interface = std::this_thread::get_id();
    std::mutex verrou;
    std::condition_variable signal;
    bool libre = false;
    int essais = 0;
    std::thread::id filEssai;
    DefinirEssaiOuvertureAudio([&] {
        std::unique_lock v(verrou);
        ++essais;
        filEssai = std::this_thread::get_id();
        signal.notify_all();
        // Sur le fil de l'interface, attendre bloquerait le test : l'essai échoue alors aussitôt.
        if (filEssai == interface) return true;
        return signal.wait_for(v, std::chrono::seconds(10), [&] { return libre; });
    });
    a.Play(false);
    b.Play(false);
    {
        std::unique_lock v(verrou);
        ASSERT_TRUE(signal.wait_for(v, std::chrono::seconds(5), [&] { return essais > 0; }));
        EXPECT_NE(filEssai, interface);
        // La sortie n'est pas ouverte : les deux sons attendent, ni finis ni perdus.
        EXPECT_EQ(a.NombreLecturesEnCours() + b.NombreLecturesEnCours(), 2);
        libre = true;
        signal.notify_all();
    }
    EXPECT_TRUE(Attendre([&] { return a.NombreLecturesEnCours() + b.NombreLecturesEnCours() == 0; }));
    EXPECT_EQ(essais, 1);
    DefinirEssaiOuvertureAudio(nullptr);
}

// Sans sortie au premier son, ce son finit muet ; le son suivant essaie de nouveau et joue.
TEST(Sons, SortieAbsenteEssayeeDeNouveauAuSonSuivant) {
    if (!AudioDisponible()) GTEST_SKIP() << "pas de sortie audio";
    TWaveCollection sons;
    TWaveCollectionItem& s = sons.AjouterOctets("Boucle", SonCourt(20));
    s.DefinirLooped(true);
    FermerSortieAudio();
    std::atomic<bool> sortie{false};
    std::atomic<int> essais{0};
    DefinirEssaiOuvertureAudio([&] {
        ++essais;
        return sortie.load();
    });
    // Même une boucle finit quand aucune sortie ne s'ouvre.
    s.Play(false);
    EXPECT_TRUE(Attendre([&] { return s.NombreLecturesEnCours() == 0; }));
    EXPECT_EQ(essais, 1);
    sortie = true;
    s.Play(false);
    EXPECT_TRUE(Attendre([&] { return essais == 2; }));
    ASSERT_TRUE(AudioDisponible());
    EXPECT_EQ(s.NombreLecturesEnCours(), 1);
    s.Stop();
    DefinirEssaiOuvertureAudio(nullptr);
}
