// Le pointeur animé, vu de l'écran : ses trois images défilent sur le menu posé immobile, puis
// sur le plateau ; un champ de nom garde son pointeur de texte et l'animation reprend en sortant.
#include <QImage>
#include <algorithm>
#include <vector>

#include "scenario.h"

using namespace std::chrono_literals;

namespace {

// Les images différentes que l'écran montre pour le pointeur pendant cette durée.
std::vector<QImage> ImagesDuPointeur(const TEcranX& ecran, std::chrono::milliseconds duree) {
    std::vector<QImage> vues;
    const auto fin = std::chrono::steady_clock::now() + duree;
    while (std::chrono::steady_clock::now() < fin) {
        const QImage image = ecran.Pointeur();
        if (!image.isNull() && std::find(vues.begin(), vues.end(), image) == vues.end()) vues.push_back(image);
        Pause(30ms);
    }
    return vues;
}

} // namespace

TEST_F(Scenario, PointeurAnime) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const QPoint ailleurs = menu.Cadre.topLeft() + QPoint(500, 100);

    // Trois images en 600 ms (1, 2, 3, 2) : une seconde les montre toutes.
    Ecran().Deplacer(ailleurs);
    Pause(300ms);
    const std::vector<QImage> fleches = ImagesDuPointeur(Ecran(), 1200ms);
    EXPECT_EQ(fleches.size(), 3u);

    // Sur le champ du premier nom, le pointeur de texte, immobile.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::DeuxJoueurs));
    Ecran().Deplacer(menu.Cadre.topLeft() + QPoint(790, 402));
    Pause(300ms);
    const std::vector<QImage> texte = ImagesDuPointeur(Ecran(), 800ms);
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_EQ(std::find(fleches.begin(), fleches.end(), texte[0]), fleches.end());
    // Hors du champ, les flèches reprennent.
    Ecran().Deplacer(ailleurs);
    Pause(300ms);
    EXPECT_EQ(ImagesDuPointeur(Ecran(), 1200ms), fleches);

    // Sur le plateau, une personne à la souris : les mêmes flèches.
    // Échap revient au choix du mode de jeu.
    Ecran().Touche("Escape");
    for (const int ligne : {Ligne::ContreOrdinateur, Ligne::Facile, Ligne::JouerOrdinateur})
        VERIFIER(CliquerLibelle(Ecran(), menu, ligne));
    const TFenetreX plateau = AttendrePlateau(menu);
    ASSERT_FALSE(plateau.Cadre.isEmpty());
    Ecran().Deplacer(plateau.Cadre.topLeft() + QPoint(512, 400));
    Pause(300ms);
    // (Caché un instant quand la machine commence : une image d'un pixel.)
    std::vector<QImage> surPlateau = ImagesDuPointeur(Ecran(), 1500ms);
    std::erase_if(surPlateau, [](const QImage& image) { return image.size() == QSize(1, 1); });
    EXPECT_EQ(surPlateau.size(), 3u);
    for (const QImage& image : surPlateau)
        EXPECT_NE(std::find(fleches.begin(), fleches.end(), image), fleches.end());
}
