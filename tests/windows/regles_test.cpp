// Les règles des menus, sans fenêtre.
#include <gtest/gtest.h>

#include "game/plateau.h"
#include "players/joueur.h"
#include "shell/hasard.h"
#include "windows/regles_menu.h"

// Each pair is a menu page and the page Escape must lead to: page 0 quits, pages 4, 5, 7 and 8 go
// back to 1, and pages 6, 13, 14 and 15 go back to 5, so each row fixes one edge of the page tree.
TEST(ReglesMenu, EchapRemonteDUnNiveau) {
    const std::pair<int32_t, int32_t> cas[] = {{0, PageQuitter}, {1, 0}, {4, 1},  {5, 1},  {7, 1},
                                               {8, 1},           {6, 5}, {13, 5}, {14, 5}, {15, 5}};
    for (const auto& [page, attendu] : cas) {
        SCOPED_TRACE(page);
        EXPECT_EQ(PageEchap(page), attendu);
    }
}

// The cases show that names are compared case-sensitively ("Anne"/"anne" passes), equal or empty
// names are refused, a trailing space is ignored ("Anne " against "Anne" fails), and order
// matters, since "Vous"/"Moi" fails while "Moi"/"Vous" passes.
TEST(ReglesMenu, NomsDesDeuxJoueurs) {
    struct TCas {
        const char* Premier;
        const char* Second;
        bool Permis;
    };
    const TCas cas[] = {
        {"Anne", "Bruno", true}, {"Vous", "Moi", false}, {"Moi", "Vous", true}, {"Anne", "Anne", false},
        {"Anne", "anne", true},  {"", "Bruno", false},   {"Anne", "", false},
        {"Anne ", "Anne", false}, {"Vous ", "Moi", false},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Premier) + " / " + c.Second);
        EXPECT_EQ(JouerDeuxJoueursPermis(c.Premier, c.Second), c.Permis);
    }
    // NomCorrige returns the corrected name, or nullopt when the text needs no change: "vous"
    // gains a capital, the digit in "An1ne" is dropped, and "Jean-Pierre" and "" are kept as
    // typed.
    EXPECT_EQ(NomCorrige("vous"), "Vous");
    EXPECT_EQ(NomCorrige("An1ne"), "Anne");
    EXPECT_EQ(NomCorrige("Jean-Pierre"), std::nullopt);
    EXPECT_EQ(NomCorrige(""), std::nullopt);
    // Un espace entre deux mots se tape : il reste en fin de champ, un seul, jusqu'au mot suivant.
    EXPECT_EQ(NomCorrige("Jean "), std::nullopt);
    EXPECT_EQ(NomCorrige("Jean p"), "Jean P");
    // Two trailing spaces shrink to one, a lone space becomes empty, and after the fifteen letters
    // of "Abcdefghijklmno" even a single trailing space is removed.
    EXPECT_EQ(NomCorrige("Jean  "), "Jean ");
    EXPECT_EQ(NomCorrige(" "), "");
    EXPECT_EQ(NomCorrige("Abcdefghijklmno "), "Abcdefghijklmno");
}

TEST(ReglesMenu, AppareilsEnCercle) {
    // Image indexes 0, 2 and 4 form a cycle, with 4 wrapping back to 0.
    EXPECT_EQ(ImageDeviceSuivante(0), 2);
    EXPECT_EQ(ImageDeviceSuivante(2), 4);
    EXPECT_EQ(ImageDeviceSuivante(4), 0);
    EXPECT_EQ(DeviceDeImage(0), 1);
    EXPECT_EQ(DeviceDeImage(4), 3);
}

TEST(ReglesMenu, PartieDecorativeSArreteAuPremierAlignement) {
    // Two hundred seeds replay the decorative game on an empty board, which must hold at least one
    // piece and at most 42.
    for (uint64_t graine = 1; graine <= 200; ++graine) {
        SCOPED_TRACE(graine);
        SemerHasard(graine);
        const auto pions = PartieIntro();
        ASSERT_FALSE(pions.empty());
        ASSERT_LE(pions.size(), 42u);
        TTableau t{};
        bool aligne = false;
        for (size_t i = 0; i < pions.size(); ++i) {
            const TPionIntro& p = pions[i];
            // Chaque pion tombe au fond de sa colonne, les couleurs alternent.
            ASSERT_EQ(p.Ligne, HauteurColonne(p.Colonne, t));
            if (i > 0) {
                ASSERT_EQ(p.Couleur, AutreCouleur(pions[i - 1].Couleur));
            }
            // The piece is written before measuring so that MesureColonne counts it; a run of 4 or
            // more is an alignment.
            t[p.Colonne][p.Ligne] = p.Couleur;
            aligne = MesureColonne(p.Colonne, false, t).Valeur >= 4;
            // Aucun alignement avant le dernier pion.
            if (i + 1 < pions.size()) {
                ASSERT_FALSE(aligne);
            }
        }
        // The last piece must either complete an alignment or fill all 42 cells, so the game stops
        // exactly at its first alignment.
        EXPECT_TRUE(aligne || pions.size() == 42u);
    }
}

TEST(ReglesMenu, FenetrePlaceeDansLaZoneDeTravail) {
    // A window that fits is centred in the zone, 0 + (1000 − 800) / 2 = 100; one that does not fit
    // is pinned to the zone's top, here 30, and an exact fit also gives the top, 20.
    EXPECT_EQ(HautFenetreCentree(0, 1000, 800), 100);
    EXPECT_EQ(HautFenetreCentree(30, 700, 800), 30); // zone trop basse : le haut de la zone
    EXPECT_EQ(HautFenetreCentree(20, 800, 800), 20);
}

TEST(ReglesMenu, ModesDeLaFenetreDInformations) {
    struct TCas {
        int32_t Mode;
        bool MatchVirtuel;
        int32_t HautTitre;
        bool Animation;
        std::vector<std::pair<int32_t, int32_t>> Libelles; // action, x
        std::optional<int32_t> Echap;
    };
    // clang-format off
    const TCas cas[] = {
        {ModeInfoChargement, false, 40, true, {{CmdReprendre, 230}}, std::nullopt},
        {ModeInfoChargement, true, 40, true, {}, std::nullopt},
        {ModeInfoEnregistrerPartie, false, 70, false, {{CmdOui, 60}, {CmdNon, 135}, {CmdAnnuler, 210}}, CmdAnnuler},
        {ModeInfoMiseAJourJoueur, false, 40, true, {}, std::nullopt},
        {ModeInfoMemoireJoueur, false, 60, false, {{CmdOui, 60}, {CmdNon, 135}, {CmdAnnuler, 210}}, CmdAnnuler},
        {ModeInfoMessage, false, 70, false, {{CmdOK, 150}}, CmdAnnuler},
        {ModeInfoSuppressionPartie, false, 60, false, {{CmdOui, 118}, {CmdNon, 201}}, CmdAnnuler},
    };
    // clang-format on
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Mode);
        // Each row fixes, for one mode, the title height, whether the animation runs, the buttons
        // in order as action and x, and what Escape returns; a virtual match being loaded shows no
        // button at all.
        const TModeInformations m = ModeInformations(c.Mode, c.MatchVirtuel);
        EXPECT_EQ(m.HautTitre, c.HautTitre);
        EXPECT_EQ(m.Animation, c.Animation);
        std::vector<std::pair<int32_t, int32_t>> libelles;
        for (const TLibelleMode& l : m.Libelles)
            libelles.emplace_back(l.Action, l.X);
        EXPECT_EQ(libelles, c.Libelles);
        EXPECT_EQ(m.ResultatEchap, c.Echap);
    }
    // The title places the player name or the game name into its mode's sentence, while the
    // message mode shows the given text unchanged.
    EXPECT_EQ(TitreInformations(ModeInfoMemoireJoueur, "", "Anne", ""),
              "Sauvegarder la mémoire\ndu joueur Anne ?");
    EXPECT_EQ(TitreInformations(ModeInfoSuppressionPartie, "", "", "3. Revanche"),
              "Supprimer la partie\n\"3. Revanche\" ?");
    EXPECT_EQ(TitreInformations(ModeInfoMessage, "Fichier illisible", "", ""), "Fichier illisible");
}

TEST(ReglesMenu, UnChargementImmediatMontreDeuxToursComplets) {
    // Le joueur est déjà chargé quand l'animation commence : elle tourne deux fois et finit sur l'image 0.
    int32_t tours = 0, image = 0, changements = 0;
    for (;;) {
        // Each pass simulates one image change, wrapping at NbImagesPatienter, and feeds the turn
        // count that ImageChangee returns back into the next call.
        image = (image + 1) % NbImagesPatienter;
        ++changements;
        const TDecisionImage d = ImageChangee(image, NbImagesPatienter, tours, ChargementReussi);
        tours = d.Tours;
        if (d.Arreter) break;
        ASSERT_LT(changements, 100);
    }
    EXPECT_EQ(image, 0);
    EXPECT_EQ(changements, 2 * NbImagesPatienter);
    int32_t duree = 0;
    for (int32_t i = 0; i < changements; ++i)
        duree += DelaisPatienter[static_cast<size_t>(i % NbImagesPatienter)];
    // The delays summed over the two turns give 11000, so one full turn of the images lasts 5500
    // in the unit of DelaisPatienter.
    EXPECT_EQ(duree, 11000);
    // Annulé ou raté : l'image suivante arrête tout.
    EXPECT_TRUE(ImageChangee(3, NbImagesPatienter, 0, ChargementAucun).Arreter);
    EXPECT_FALSE(ImageChangee(3, NbImagesPatienter, 0, ChargementEnCours).Arreter);
}

TEST(ReglesMenu, LibellesDuMenuDuJeu) {
    struct TCas {
        bool FinDeManche, Reseau;
        std::vector<std::pair<int32_t, int32_t>> Visibles; // action, haut
    };
    // clang-format off
    const TCas cas[] = {
        {false, false, {{CmdReprendre, 115}, {CmdOuvrir, 185}, {CmdEnregistrer, 255}, {CmdRetourMenu, 325}, {CmdQuitter, 395}}},
        {true, false, {{CmdNouvellePartie, 115}, {CmdOuvrir, 185}, {CmdEnregistrer, 255}, {CmdRetourMenu, 325}, {CmdQuitter, 395}}},
        {false, true, {{CmdReprendre, 115}, {CmdDeconnexion, 255}, {CmdEnregistrer, 185}, {CmdQuitter, 395}}},
        {true, true, {{CmdNouvellePartie, 115}, {CmdDeconnexion, 255}, {CmdEnregistrer, 185}, {CmdQuitter, 395}}},
    };
    // clang-format on
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::to_string(c.FinDeManche) + std::to_string(c.Reseau));
        std::vector<std::pair<int32_t, int32_t>> visibles;
        // Only visible labels are kept; in network play Open and Back to menu disappear,
        // Disconnect takes 255 and Save moves up to 185.
        for (const TLibelleParchemin& l : LibellesParchemin(c.FinDeManche, c.Reseau))
            if (l.Visible) visibles.emplace_back(l.Action, l.Haut);
        // Both lists are sorted so the comparison does not depend on the order in which
        // LibellesParchemin returns labels.
        std::sort(visibles.begin(), visibles.end());
        auto attendu = c.Visibles;
        std::sort(attendu.begin(), attendu.end());
        EXPECT_EQ(visibles, attendu);
    }
}
