// Un écran deux fois plus dense (QT_SCALE_FACTOR=2) : le menu double de taille, centré, et
// ses libellés sont dessinés à la densité de l'écran, pas agrandis.
#include "scenario.h"
#include "windows/libelles.h"

namespace {

constexpr int Echelle = 2;

// La zone d'un libellé sur l'écran dense : celle de la fenêtre logique, agrandie.
QRect ZoneDouble(int ligne, const TFenetreX& fenetre) {
    const TFenetreX logique{fenetre.Id, QRect(QPoint(0, 0), fenetre.Cadre.size() / Echelle), {}};
    const QRect z = ZoneLibelle(ligne, logique);
    return QRect(z.topLeft() * Echelle, z.size() * Echelle).translated(fenetre.Cadre.topLeft());
}

uint32_t CouleurLibelle(int ligne, int image) {
    return ListeLibelles[static_cast<size_t>(ligne - 1)].Couleur[static_cast<size_t>(image - 1)];
}

bool LibelleDoubleVu(const QImage& capture, const TFenetreX& fenetre, int ligne, int image) {
    return CompterCouleur(capture, ZoneDouble(ligne, fenetre), CouleurLibelle(ligne, image)) >= 100;
}

// Un texte agrandi d'une image à l'échelle 1 est adouci : sa couleur exacte ne reste qu'au
// cœur des traits. Dessiné à la densité de l'écran, ses traits restent pleins. Part (en %)
// de la boîte de l'encre qui a la couleur exacte du libellé (près de 7 agrandi, 17 net).
int PartPleine(const QImage& capture, const TFenetreX& fenetre, int ligne, int image) {
    const QRect zone = ZoneDouble(ligne, fenetre);
    const uint32_t couleur = CouleurLibelle(ligne, image);
    const QRect boite = BoiteCouleur(capture, zone, couleur);
    const int aire = boite.width() * boite.height();
    return aire <= 0 ? 0 : CompterCouleur(capture, zone, couleur) * 100 / aire;
}

} // namespace

TEST_F(Scenario, EcranDouble) {
    FEcran = std::make_unique<TEcranX>(2560, 2048);
    if (!FEcran->Pret()) GTEST_SKIP() << "pas de Xvfb avec XTest sur cette machine";
    TAlvaneX& alvane = Programme();
    alvane.Environnement << QStringLiteral("QT_SCALE_FACTOR=2");
    alvane.Lancer();

    // Le menu : 1024×768 logiques, 2048×1536 pixels, au centre de l'écran.
    const auto menu = Ecran().AttendreFenetre(
        [](const TFenetreX& f) { return f.Cadre.size() == QSize(2048, 1536); }, std::chrono::seconds(30));
    VERIFIER(menu.has_value());
    EXPECT_EQ(menu->Cadre.center(), QRect(0, 0, 2560, 2048).center());
    // Le titre à sa place, agrandi avec la fenêtre.
    VERIFIER(Attendre([&] { return LibelleDoubleVu(Ecran().Capture(), *menu, 40, 1); }, std::chrono::seconds(10)));

    const QImage capture = Ecran().Capture();
    VERIFIER(LibelleDoubleVu(capture, *menu, Ligne::NouvellePartie, 1));
    const QRect boite = BoiteCouleur(capture, ZoneDouble(Ligne::NouvellePartie, *menu),
                                     CouleurLibelle(Ligne::NouvellePartie, 1));
    // L'encre de « Nouvelle partie » (22 points, soit 29 pixels logiques) : près de 2 × 29 de haut.
    EXPECT_GE(boite.height(), 40);
    EXPECT_GE(PartPleine(capture, *menu, Ligne::NouvellePartie, 1), 12)
        << "texte agrandi au lieu d'être dessiné net";

    // La souris sur le libellé l'allume ; ailleurs, il s'éteint.
    Ecran().Deplacer(boite.center() + QPoint(0, 120));
    Ecran().Deplacer(boite.center());
    VERIFIER(Attendre([&] { return LibelleDoubleVu(Ecran().Capture(), *menu, Ligne::NouvellePartie, 2); },
                      std::chrono::seconds(5)));
    Ecran().Deplacer(boite.center() + QPoint(0, 120));
    VERIFIER(Attendre([&] { return LibelleDoubleVu(Ecran().Capture(), *menu, Ligne::NouvellePartie, 1); },
                      std::chrono::seconds(5)));
}
