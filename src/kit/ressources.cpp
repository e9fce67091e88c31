#include "kit/ressources.h"

#include <QFile>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString CheminRessource(const QString& nom) { return QStringLiteral(":/") + nom.toUpper(); }

// La clé du texte de l'image qui garde son nom : Qt le recopie avec les conversions de format.
const QString CleNomRessource = QStringLiteral("Ressource");
const QString SuffixeDense = QStringLiteral("@2X");

QImage DecoderRessource(const QString& nom) {
    QImage image;
    image.loadFromData(RessourceBrute(nom));
    if (!image.isNull()) image.setText(CleNomRessource, nom.toUpper());
    return image;
}

// Les images décodées d'avance, gardées pour tous ceux qui les demandent ensuite.
std::mutex VerrouPrecharge;
std::map<QString, std::shared_future<QImage>>& Prechargees() {
    static std::map<QString, std::shared_future<QImage>> images;
    return images;
}

} // namespace

bool RessourceExiste(const QString& nom) { return QFile::exists(CheminRessource(nom)); }

QByteArray RessourceBrute(const QString& nom) {
    QFile fichier(CheminRessource(nom));
    if (!fichier.open(QIODevice::ReadOnly)) return {};
    return fichier.readAll();
}

QImage ImageRessource(const QString& nom) {
    std::shared_future<QImage> prechargee;
    {
        std::lock_guard verrou(VerrouPrecharge);
        const auto trouvee = Prechargees().find(nom.toUpper());
        if (trouvee != Prechargees().end()) prechargee = trouvee->second;
    }
    return prechargee.valid() ? prechargee.get() : DecoderRessource(nom);
}

int DensiteImages(qreal rapportPixels) { return rapportPixels >= 2 ? 2 : 1; }

namespace {

// La version fine de la ressource pour une image ordinaire de cette taille ; nulle sans elle.
QImage VersionFine(const QString& nom, QSize ordinaire) {
    QImage dense = DecoderRessource(nom + SuffixeDense);
    // Une version d'une autre taille décalerait tout ce qui se place d'après l'image ordinaire.
    if (dense.size() != ordinaire * 2) return {};
    dense.setText(CleNomRessource, nom.toUpper());
    dense.setDevicePixelRatio(2);
    return dense;
}

} // namespace

QImage ImageRessourceEcran(const QString& nom, qreal rapportPixels) {
    QImage ordinaire = ImageRessource(nom);
    if (DensiteImages(rapportPixels) < 2 || ordinaire.isNull()) return ordinaire;
    QImage dense = VersionFine(nom, ordinaire.size());
    return dense.isNull() ? ordinaire : dense;
}

QImage VersionEcran(const QImage& image, qreal rapportPixels) {
    const QString nom = NomRessourceImage(image);
    if (DensiteImages(rapportPixels) < 2 || nom.isEmpty() || image.devicePixelRatio() != 1) return image;
    // Une image découpée ou tournée garde le nom, pas la taille : elle reste telle quelle.
    const QImage dense = VersionFine(nom, image.size());
    return dense.isNull() ? image : dense.convertToFormat(image.format());
}

QString NomRessourceImage(const QImage& image) { return image.text(CleNomRessource); }

void PrechargerImages(const QStringList& noms) {
    std::lock_guard verrou(VerrouPrecharge);
    QStringList aDecoder;
    for (const QString& nom : noms)
        if (!Prechargees().count(nom.toUpper())) aDecoder.push_back(nom.toUpper());
    if (aDecoder.isEmpty()) return;
    // Un seul fil les décode dans l'ordre donné ; chacune est prête dès qu'elle est faite.
    auto promesses = std::make_shared<std::vector<std::promise<QImage>>>(aDecoder.size());
    for (qsizetype i = 0; i < aDecoder.size(); ++i)
        Prechargees()[aDecoder[i]] = (*promesses)[static_cast<size_t>(i)].get_future().share();
    std::thread([aDecoder, promesses] {
        for (qsizetype i = 0; i < aDecoder.size(); ++i)
            (*promesses)[static_cast<size_t>(i)].set_value(DecoderRessource(aDecoder[i]));
    }).detach();
}
