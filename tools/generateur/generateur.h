#pragma once
// Outils communs du générateur : hasard reproductible, bruit périodique (pour
// les motifs qui se répètent sans couture), couleurs, écriture des fichiers.
// Tout ce qui sort du générateur doit être identique d'une exécution à l'autre :
// aucun appel à l'horloge ni au hasard du système.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <vector>

// Générateur pseudo-aléatoire à graine fixe (xorshift64*).
class THasard {
public:
    explicit THasard(std::uint64_t graine) : FEtat(graine * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Suivant() {
        FEtat ^= FEtat >> 12;
        FEtat ^= FEtat << 25;
        FEtat ^= FEtat >> 27;
        return FEtat * 0x2545F4914F6CDD1Dull;
    }
    // Réel dans [0, 1).
    double Reel() { return (Suivant() >> 11) * (1.0 / 9007199254740992.0); }
    double Entre(double a, double b) { return a + (b - a) * Reel(); }

private:
    std::uint64_t FEtat;
};

// Bruit de valeurs lissé, périodique de période `periode` cellules dans les deux
// sens : une texture qui l'utilise se raccorde à elle-même au bord de la tuile.
double BruitPeriodique(double x, double y, int periode, std::uint32_t graine);
// Somme de plusieurs octaves ; résultat dans [0, 1] environ.
double BruitFractal(double x, double y, int periodeDeBase, int octaves, std::uint32_t graine);
// Bruit fractal périodique de `periodeX` × `periodeY` cellules (une tuile rectangulaire).
double BruitTore(double x, double y, int periodeX, int periodeY, int octaves, std::uint32_t graine);
// Bruit de valeurs non périodique.
double Bruit(double x, double y, std::uint32_t graine);

QColor Melange(const QColor& a, const QColor& b, double p);
QColor Eclaircir(const QColor& c, double p);
QColor Assombrir(const QColor& c, double p);

// Échelle du dessin en cours : 1 pour les images du programme, 2 pour leur version des écrans
// denses (NOM@2x.png, deux fois plus grande dans chaque sens). Les dessins se font en pixels
// logiques : un QPainter sur une image de l'échelle (rapport de pixels e) travaille dans les
// mêmes coordonnées à 1 et à 2 ; seules les boucles pixel par pixel passent par Logique.
int Echelle();
void DefinirEchelle(int echelle);
// Image de largeur × hauteur pixels logiques à l'échelle en cours, non remplie.
QImage ImageALEchelle(int largeur, int hauteur, QImage::Format format);
// Le pixel i d'une image à l'échelle, en pixels logiques : son centre moins un demi-pixel,
// soit i lui-même à l'échelle 1 (les calculs d'origine y sont retrouvés à l'identique).
inline double Logique(int i) { return (i + 0.5) / Echelle() - 0.5; }
// Le centre du pixel i, en coordonnées logiques continues (i + 0,5 à l'échelle 1).
inline double CentreLogique(int i) { return (i + 0.5) / Echelle(); }
// Un morceau d'une image à l'échelle, donné en pixels logiques ; il garde le rapport de pixels.
QImage CopieLogique(const QImage& image, int x, int y, int largeur, int hauteur);
// Image transparente de largeur × hauteur pixels logiques, à l'échelle en cours.
QImage NouvelleImage(int largeur, int hauteur);
void Antialiase(QPainter& p);

// Image à couleur transparente : les pixels peu couverts du dessin prennent la clé,
// les autres sont posés sur `fondDeBord` (la couleur sur laquelle le bord sera vu),
// et un pixel du dessin qui tomberait pile sur la clé en est écarté d'un cran.
QImage AvecCle(const QImage& dessin, QRgb cle, const QColor& fondDeBord, int seuilAlpha = 96);

// Dossier de sortie et trace de ce qui a été écrit.
struct TSortie {
    QString Dossier;
    QStringList Ecrits;
    // DOSSIER/images/NOM.png, ou NOM@2x.png pour une image de rapport de pixels 2.
    void Image(const QString& nom, const QImage& image);
    void Son(const QString& nom, const std::vector<float>& echantillons, int frequence);
    // Icône du bureau : DOSSIER/icones/NOM.png, tracée dans Ecrits comme "icones/NOM".
    void Icone(const QString& nom, const QImage& image);
    // Icône vectorielle : DOSSIER/icones/NOM.svg, tracée comme "icones/NOM.svg".
    void IconeSvg(const QString& nom, const QByteArray& svg);
};

// Police du programme, chargée depuis src/resources/police ; vide si absente.
QString FamillePolice();
void ChargerPolice(const QString& dossierRessources);

// Les étapes du générateur.
void GenererPlateau(TSortie& sortie);
void GenererFenetres(TSortie& sortie);
void GenererIcones(TSortie& sortie);
void GenererVisages(TSortie& sortie);
void GenererSons(TSortie& sortie);
void GenererIconeApplication(TSortie& sortie);
// Toutes les images : celles du programme aux échelles 1 et 2, puis l'icône du bureau.
void GenererImages(TSortie& sortie);
void GenererScenes(const QString& dossier, const QString& cible);

// Pions brillants partagés par le plateau, les fenêtres et les icônes.
enum class TLook { Normal, Gagnant1, Gagnant2 };
void DessinerPion(QPainter& p, const QPointF& centre, double rayon, const QColor& couleur,
                  TLook look = TLook::Normal);
inline const QColor CouleurJaune(216, 175, 2);
inline const QColor CouleurRouge(216, 60, 2);
inline constexpr QRgb CleVerte = 0xFF71FF5B; // RGB (113, 255, 91)
