// Un écran X à soi pour les scénarios : un Xvfb lancé pour le test, une vraie souris et un
// vrai clavier (extension XTest, comme une personne devant l'écran), des captures de
// l'écran entier et la liste des fenêtres affichées.
//
//   TEcranX ecran;                         // Xvfb 1280×1024×24, sans gestionnaire de fenêtres
//   auto menu = ecran.AttendreFenetre([](const TFenetreX& f) { return f.Cadre.width() == 1024; });
//   ecran.Cliquer(menu->Cadre.topLeft() + QPoint(790, 360));
//   QImage image = ecran.Capture();
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

struct _XDisplay;

// Une fenêtre de premier niveau affichée (fille de la racine, visible).
struct TFenetreX {
    unsigned long Id = 0;
    QRect Cadre; // en coordonnées de l'écran
    QString Titre;
};

class TEcranX {
public:
    explicit TEcranX(int largeur = 1280, int hauteur = 1024);
    ~TEcranX();
    TEcranX(const TEcranX&) = delete;
    TEcranX& operator=(const TEcranX&) = delete;

    bool Pret() const { return FConnexion != nullptr; }
    // « :N », à donner à DISPLAY.
    QString Nom() const { return FNom; }

    // Fenêtres visibles, de la plus basse à la plus haute.
    std::vector<TFenetreX> Fenetres() const;
    // La plus haute fenêtre visible qui répond au critère, attendue au plus tant.
    std::optional<TFenetreX> AttendreFenetre(const std::function<bool(const TFenetreX&)>& critere,
                                             std::chrono::milliseconds delai = std::chrono::seconds(20)) const;

    // Vrai quand le clavier va à cette fenêtre (le focus X sur elle ou une de ses filles ;
    // sans focus posé, le clavier suit le pointeur, qui doit alors être sur elle).
    bool ClavierDans(const TFenetreX& fenetre) const;

    QImage Capture() const;
    // L'image du pointeur tel que l'écran le montre en ce moment (XFixes).
    QImage Pointeur() const;
    // Sauve une capture sous ce chemin (PNG) ; pour comprendre un échec.
    void Sauver(const QString& chemin) const;

    // La souris glisse par petits pas jusqu'au point, comme une main la pousse.
    void Deplacer(QPoint cible);
    QPoint Position() const { return FSouris; }
    void Appuyer(int bouton = 1);
    void Relacher(int bouton = 1);
    void Cliquer(QPoint cible, int bouton = 1);
    void DoubleCliquer(QPoint cible);
    // Une touche par son nom X (« Return », « Escape », « F1 », « a »), tenue un instant.
    void Touche(const char* nom, std::chrono::milliseconds tenue = std::chrono::milliseconds(80));
    void ToucheEnfoncee(const char* nom, bool enfoncee);
    // Tape un texte ASCII, majuscules avec Maj.
    void Taper(const QString& texte);

private:
    void Vider() const;
    QString FNom;
    long long FPid = -1;
    _XDisplay* FConnexion = nullptr;
    QPoint FSouris;
};

// Attend qu'une condition tienne, en la vérifiant toutes les 50 ms ; vrai si elle a tenu.
bool Attendre(const std::function<bool()>& condition,
              std::chrono::milliseconds delai = std::chrono::seconds(20));
void Pause(std::chrono::milliseconds duree);

// Nombre de pixels de cette couleur exacte (0xRRGGBB) dans la zone.
int CompterCouleur(const QImage& image, QRect zone, uint32_t rgb);
// Boîte des pixels de cette couleur exacte dans la zone (vide s'il n'y en a pas).
QRect BoiteCouleur(const QImage& image, QRect zone, uint32_t rgb);
// Vrai quand la zone n'est pas d'une seule couleur (quelque chose y est peint).
bool ZonePeinte(const QImage& image, QRect zone);
