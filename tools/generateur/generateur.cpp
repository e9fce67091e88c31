// Générateur des ressources : alvane-generateur DOSSIER_RESSOURCES
// Écrit DOSSIER/images/*.png et DOSSIER/sons/*.wav ; la police vient de
// DOSSIER/police (copie du paquet Debian fonts-texgyre).
#include "generateur.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Mixes the bits of a 32-bit integer through three xor-shifts and two multiplications, so that
// neighbouring inputs give unrelated outputs; it is fully deterministic, which keeps every run of
// the generator identical.
std::uint32_t Melanger(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Hashes a lattice node and a seed into one integer, then keeps its low 24 bits divided by their
// maximum, giving a value in [0, 1] with both ends reachable.
double ValeurNoeud(int i, int j, std::uint32_t graine) {
    std::uint32_t h = Melanger(static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u ^
                               graine * 83492791u);
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Quintic fade 6t⁵ − 15t⁴ + 10t³: it keeps 0 and 1 fixed and has zero slope and curvature there,
// so cells join without visible creases; Lisser(0.5) = 0.5.
double Lisser(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Value noise: the four corner nodes of the cell holding (x, y) are blended, first along x and
// then along y, with smoothed fractions; a period of 0 or less turns wrapping off for that axis.
double Interpoler(double x, double y, std::uint32_t graine, int periodeX, int periodeY) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = Lisser(x - x0), fy = Lisser(y - y0);
    auto v = [&](int i, int j) {
        // The double modulo keeps negative indices in range: with period 4, node −1 becomes ((−1 %
        // 4) + 4) % 4 = 3, the same node as 3, which is what makes the texture repeat.
        if (periodeX > 0) i = ((i % periodeX) + periodeX) % periodeX;
        if (periodeY > 0) j = ((j % periodeY) + periodeY) % periodeY;
        return ValeurNoeud(i, j, graine);
    };
    double a = v(x0, y0), b = v(x0 + 1, y0), c = v(x0, y0 + 1), d = v(x0 + 1, y0 + 1);
    // Bilinear blend: the top edge (a to b) and bottom edge (c to d) are interpolated by fx, then
    // the result moves from top to bottom by fy.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Font family set by ChargerPolice and returned by FamillePolice; stays empty until a font loads.
QString g_famille;

} // namespace

double BruitPeriodique(double x, double y, int periode, std::uint32_t graine) {
    return Interpoler(x, y, graine, periode, periode);
}

double Bruit(double x, double y, std::uint32_t graine) { return Interpoler(x, y, graine, 0, 0); }

// Each octave doubles both the sample scale and the periods, so x·2^o still wraps at periodX·2^o
// and the sum stays periodic over the original tile; amplitudes halve, and dividing by their total
// (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the result near [0, 1].
double BruitTore(double x, double y, int periodeX, int periodeY, int octaves, std::uint32_t graine) {
    double somme = 0, poids = 0, amplitude = 1, echelle = 1;
    for (int o = 0; o < octaves; ++o) {
        // Offsetting the seed by 1013 per octave gives each octave its own nodes instead of a
        // scaled copy of the first.
        somme += amplitude * Interpoler(x * echelle, y * echelle, graine + o * 1013, periodeX << o, periodeY << o);
        poids += amplitude;
        amplitude *= 0.5;
        echelle *= 2;
    }
    return somme / poids;
}

// Same octave scheme as BruitTore but with one square period, which BruitPeriodique applies to
// both axes.
double BruitFractal(double x, double y, int periodeDeBase, int octaves, std::uint32_t graine) {
    double somme = 0, poids = 0, amplitude = 1;
    int periode = periodeDeBase;
    double echelle = 1;
    for (int o = 0; o < octaves; ++o) {
        somme += amplitude * BruitPeriodique(x * echelle, y * echelle, periode, graine + o * 1013);
        poids += amplitude;
        amplitude *= 0.5;
        echelle *= 2;
        periode *= 2;
    }
    return somme / poids;
}

QColor Melange(const QColor& a, const QColor& b, double p) {
    // p is clamped, so out-of-range weights give one of the two colours; the blend is linear on
    // every channel, alpha included, in floating point.
    p = std::clamp(p, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() * (1 - p) + b.redF() * p, a.greenF() * (1 - p) + b.greenF() * p,
                            a.blueF() * (1 - p) + b.blueF() * p, a.alphaF() * (1 - p) + b.alphaF() * p);
}
QColor Eclaircir(const QColor& c, double p) {
    // White takes the alpha of c so that lightening changes only the colour and never the opacity;
    // Assombrir does the same with black.
    QColor b = Qt::white;
    b.setAlphaF(c.alphaF());
    return Melange(c, b, p);
}
QColor Assombrir(const QColor& c, double p) {
    QColor b = Qt::black;
    b.setAlphaF(c.alphaF());
    return Melange(c, b, p);
}

namespace {
// Scale read by ImageALEchelle and, through Echelle, by Logique and CentreLogique; GenererImages
// sets it before each pass.
int g_echelle = 1;
} // namespace

int Echelle() { return g_echelle; }
void DefinirEchelle(int echelle) { g_echelle = echelle; }

QImage ImageALEchelle(int largeur, int hauteur, QImage::Format format) {
    // At scale 2, a 10 × 5 logical image becomes 20 × 10 pixels with a device pixel ratio of 2, so
    // a QPainter on it still draws in 10 × 5 coordinates.
    QImage image(largeur * g_echelle, hauteur * g_echelle, format);
    image.setDevicePixelRatio(g_echelle);
    return image;
}

QImage CopieLogique(const QImage& image, int x, int y, int largeur, int hauteur) {
    // The ratio comes from the image itself rather than from the current scale, so a copy stays
    // correct even if the scale has changed since the image was made.
    const int e = qRound(image.devicePixelRatio());
    QImage morceau = image.copy(x * e, y * e, largeur * e, hauteur * e);
    morceau.setDevicePixelRatio(e);
    return morceau;
}

QImage NouvelleImage(int largeur, int hauteur) {
    QImage image = ImageALEchelle(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Antialiase(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QImage AvecCle(const QImage& dessin, QRgb cle, const QColor& fondDeBord, int seuilAlpha) {
    // Non-premultiplied format, so the colour channels read below are the straight colour and not
    // already multiplied by alpha.
    QImage source = dessin.convertToFormat(QImage::Format_ARGB32);
    QImage resultat(source.size(), QImage::Format_RGB32);
    resultat.setDevicePixelRatio(dessin.devicePixelRatio());
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* ligne = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* sortie = reinterpret_cast<QRgb*>(resultat.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            QRgb px = ligne[x];
            int a = qAlpha(px);
            // Pixels covered less than the threshold (96 by default) take the key colour, forced
            // opaque since the output has no alpha.
            if (a < seuilAlpha) {
                sortie[x] = cle | 0xFF000000u;
                continue;
            }
            // The remaining pixels are composited over the border colour: at alpha 128, t ≈ 0.502
            // and each channel is about half drawing, half fondDeBord.
            double t = a / 255.0;
            int r = qRound(qRed(px) * t + fondDeBord.red() * (1 - t));
            int g = qRound(qGreen(px) * t + fondDeBord.green() * (1 - t));
            int b = qRound(qBlue(px) * t + fondDeBord.blue() * (1 - t));
            QRgb c = qRgb(r, g, b);
            // Un pixel du dessin ne doit jamais devenir transparent par hasard.
            if ((c & 0xFFFFFF) == (cle & 0xFFFFFF)) c = qRgb(r > 0 ? r - 1 : 1, g, b);
            sortie[x] = c;
        }
    }
    return resultat;
}

void TSortie::Image(const QString& nomImage, const QImage& image) {
    QDir().mkpath(Dossier + "/images");
    // The @2x suffix depends on the image's own ratio being exactly 2; the name recorded in Ecrits
    // carries that suffix but no extension, which Verifier rebuilds.
    const QString nom = image.devicePixelRatio() == 2 ? nomImage + "@2x" : nomImage;
    QString chemin = Dossier + "/images/" + nom + ".png";
    // A failed save is only reported; the name is still recorded, so Verifier later flags the
    // missing file.
    if (!image.save(chemin, "PNG", 9)) std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(chemin));
    Ecrits << nom;
}

void TSortie::Icone(const QString& nom, const QImage& image) {
    QDir().mkpath(Dossier + "/icones");
    const QString chemin = Dossier + "/icones/" + nom + ".png";
    if (!image.save(chemin, "PNG", 9)) std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(chemin));
    // The "icones/" prefix tells Verifier to look for the PNG directly under the folder instead of
    // under images.
    Ecrits << "icones/" + nom;
}

void TSortie::IconeSvg(const QString& nom, const QByteArray& svg) {
    QDir().mkpath(Dossier + "/icones");
    QFile f(Dossier + "/icones/" + nom + ".svg");
    if (!f.open(QIODevice::WriteOnly) || f.write(svg) != svg.size())
        std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(f.fileName()));
    // Recorded with its .svg extension, which Verifier uses to compare these files byte for byte.
    Ecrits << "icones/" + nom + ".svg";
}

void TSortie::Son(const QString& nom, const std::vector<float>& echantillons, int frequence) {
    QDir().mkpath(Dossier + "/sons");
    QByteArray donnees;
    donnees.reserve(static_cast<int>(echantillons.size() * 2));
    for (float e : echantillons) {
        // Samples are clamped to [−1, 1] and scaled to signed 16 bits; the masks below write them
        // little-endian, and the two's-complement low byte of a negative value is correct as is.
        int v = static_cast<int>(std::lround(std::clamp(e, -1.0f, 1.0f) * 32767.0f));
        donnees.append(static_cast<char>(v & 0xFF));
        donnees.append(static_cast<char>((v >> 8) & 0xFF));
    }
    auto entier32 = [](QByteArray& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto entier16 = [](QByteArray& b, std::uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    // RIFF | taille | WAVE | "fmt " 16 : PCM, mono, fréquence, octets/s, bloc 2, 16 bits | "data" n
    QByteArray fichier("RIFF");
    // The RIFF size counts everything after its own field: 36 header bytes plus the data, i.e. the
    // file length minus 8.
    entier32(fichier, 36 + donnees.size());
    fichier.append("WAVEfmt ");
    entier32(fichier, 16);
    entier16(fichier, 1);
    entier16(fichier, 1);
    entier32(fichier, frequence);
    // Bytes per second and block size follow from mono 16-bit: two bytes per sample.
    entier32(fichier, frequence * 2);
    entier16(fichier, 2);
    entier16(fichier, 16);
    fichier.append("data");
    entier32(fichier, donnees.size());
    fichier.append(donnees);
    QFile f(Dossier + "/sons/" + nom + ".wav");
    // The fixed 44-byte header built above is what EcartSons checks before comparing samples.
    if (f.open(QIODevice::WriteOnly)) f.write(fichier);
    // Sounds share Ecrits with images under a bare name; Verifier tells them apart by whether a
    // PNG of that name was written.
    Ecrits << nom;
}

QString FamillePolice() { return g_famille; }

void ChargerPolice(const QString& dossierRessources) {
    QDir dossier(dossierRessources + "/police");
    // Every .otf and .ttf is registered; the first family of the last one that loads wins.
    for (const QString& nom : dossier.entryList({"*.otf", "*.ttf"})) {
        int id = QFontDatabase::addApplicationFont(dossier.filePath(nom));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            g_famille = QFontDatabase::applicationFontFamilies(id).first();
    }
}

namespace {

// Écart le plus grand entre deux images de même taille, canal par canal (−1 : tailles différentes).
int EcartImages(const QImage& a, const QImage& b) {
    // A null image or a size mismatch returns −1, which Verifier counts as a difference whatever
    // the tolerance.
    if (a.size() != b.size() || a.isNull()) return -1;
    QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int ecart = 0;
    for (int j = 0; j < x.height(); ++j) {
        const QRgb* l1 = reinterpret_cast<const QRgb*>(x.constScanLine(j));
        const QRgb* l2 = reinterpret_cast<const QRgb*>(y.constScanLine(j));
        for (int i = 0; i < x.width(); ++i) {
            ecart = std::max({ecart, std::abs(qRed(l1[i]) - qRed(l2[i])), std::abs(qGreen(l1[i]) - qGreen(l2[i])),
                              std::abs(qBlue(l1[i]) - qBlue(l2[i])), std::abs(qAlpha(l1[i]) - qAlpha(l2[i]))});
        }
    }
    return ecart;
}

int EcartSons(const QByteArray& a, const QByteArray& b) {
    // Both files must have the same length and the same 44-byte header; an unreadable file comes
    // back empty from Lire and fails here.
    if (a.size() != b.size() || a.size() < 44 || a.left(44) != b.left(44)) return -1;
    int ecart = 0;
    for (int i = 44; i + 1 < a.size(); i += 2) {
        // Rebuilds each little-endian sample and casts to int16 so the difference is taken between
        // signed values.
        int v1 = static_cast<std::int16_t>(static_cast<std::uint8_t>(a[i]) | (static_cast<std::uint8_t>(a[i + 1]) << 8));
        int v2 = static_cast<std::int16_t>(static_cast<std::uint8_t>(b[i]) | (static_cast<std::uint8_t>(b[i + 1]) << 8));
        ecart = std::max(ecart, std::abs(v1 - v2));
    }
    return ecart;
}

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Refait tout dans un dossier temporaire et compare avec les fichiers portés. Une petite
// tolérance absorbe l'arrondi d'une autre version des bibliothèques ; un dessin retouché
// sans que les fichiers aient été refaits, ou un fichier venu d'ailleurs, ne passe pas.
int Verifier(const QString& reference) {
    QTemporaryDir temporaire;
    if (!temporaire.isValid()) return 1;
    // Everything is regenerated into the temporary folder, which is removed when temporaire goes
    // out of scope.
    TSortie sortie{temporaire.path(), {}};
    GenererImages(sortie);
    GenererSons(sortie);
    const int tolerance = 2;
    int fautes = 0;
    for (const QString& nom : sortie.Ecrits) {
        // Un SVG est du texte : il doit être le même, octet pour octet.
        if (nom.endsWith(".svg")) {
            if (Lire(sortie.Dossier + "/" + nom) != Lire(reference + "/" + nom)) {
                std::printf("%s : diffère du générateur\n", qPrintable(nom));
                ++fautes;
            }
            continue;
        }
        // Icons are named "icones/NOM" and live under the root; other images under images; a name
        // with no generated PNG is treated as a sound.
        QString image = (nom.startsWith("icones/") ? "/" : "/images/") + nom + ".png", son = "/sons/" + nom + ".wav";
        int ecart = QFile::exists(sortie.Dossier + image)
                        ? EcartImages(QImage(sortie.Dossier + image), QImage(reference + image))
                        : EcartSons(Lire(sortie.Dossier + son), Lire(reference + son));
        if (ecart < 0 || ecart > tolerance) {
            std::printf("%s : diffère du générateur (écart %d)\n", qPrintable(nom), ecart);
            ++fautes;
        }
    }
    for (const QString sousDossier : {"images", "sons", "icones"})
        for (const QString& fichier : QDir(reference + "/" + sousDossier).entryList(QDir::Files))
            if (!sortie.Ecrits.contains((sousDossier == "icones" ? "icones/" : "") +
                                        (fichier.endsWith(".svg") ? fichier : QFileInfo(fichier).completeBaseName()))) {
                std::printf("%s/%s : ne vient pas du générateur\n", qPrintable(sousDossier), qPrintable(fichier));
                ++fautes;
            }
    std::printf("%lld ressources vérifiées, %d différentes\n", static_cast<long long>(sortie.Ecrits.size()), fautes);
    // Exit status 1 as soon as one resource differs, is missing or is foreign; 1 as well if no
    // temporary folder could be made.
    return fautes == 0 ? 0 : 1;
}

} // namespace

void GenererImages(TSortie& sortie) {
    // Chaque image deux fois : à sa taille, puis deux fois plus fine pour les écrans denses.
    for (int echelle : {1, 2}) {
        DefinirEchelle(echelle);
        GenererPlateau(sortie);
        GenererFenetres(sortie);
        GenererIcones(sortie);
        GenererVisages(sortie);
    }
    // Back to scale 1, so the steps that follow do not inherit scale 2.
    DefinirEchelle(1);
    // L'icône du bureau a ses propres tailles.
    GenererIconeApplication(sortie);
}

int main(int argc, char* argv[]) {
    // Set before QGuiApplication is built, so painting and font loading work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage : alvane-generateur DOSSIER_RESSOURCES [images|sons|verifier|scenes FICHIER.png]\n(images : aussi les icônes du bureau, DOSSIER/icones)\n");
        return 1;
    }
    TSortie sortie{QString::fromLocal8Bit(argv[1]), {}};
    QString partie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The font is loaded before any mode, including verification, so the regenerated text matches
    // the written files.
    ChargerPolice(sortie.Dossier);
    if (partie == "scenes") {
        GenererScenes(sortie.Dossier, argc > 3 ? QString::fromLocal8Bit(argv[3]) : "scenes.png");
        return 0;
    }
    if (partie == "verifier") return Verifier(sortie.Dossier);
    // With no mode, both images and sounds are written; an unknown mode writes nothing and reports
    // 0 files.
    if (partie.isEmpty() || partie == "images") GenererImages(sortie);
    if (partie.isEmpty() || partie == "sons") GenererSons(sortie);
    std::printf("%lld fichiers écrits dans %s\n", static_cast<long long>(sortie.Ecrits.size()),
                qPrintable(sortie.Dossier));
    return 0;
}
