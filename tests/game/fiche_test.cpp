// La fenêtre du plateau sous la plate-forme sans écran.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "attente.h"
#include "game/chat_qt.h"
#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/police.h"
#include "shell/hasard.h"

namespace {

class Fiche : public ::testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        SemerHasard(11);
        SonCoupe = 0;
    }

    // Deux joueurs à la souris, jaune à gauche ; premier : la couleur qui commence.
    void PartieADeux(TFiche& fiche, int32_t premier) {
        Match.Joueurs[1] = {1, DeviceSouris, 0, "Anne"};
        Match.Joueurs[2] = {2, DeviceSouris, 0, "Bruno"};
        Match.Trait = Jaune;
        fiche.Controleur().NouveauJeu(false);
        Match.Premier = static_cast<uint8_t>(premier);
        Match.Trait = premier;
        fiche.Controleur().Initialiser(false);
    }

    // Sans boucle d'événements : les tics sont donnés à la main.
    static void FinirAnnonce(TFiche& f) {
        while (f.Horloge().Tag < 0)
            f.Controleur().HorlogeTimer();
    }

    // Joue une colonne et fait tomber le pion ; rend les ordonnées du pion image par image.
    static std::vector<int32_t> Coup(TFiche& f, int32_t colonne) {
        f.Controleur().ChangerColonne(colonne);
        f.Controleur().Jouer();
        const int32_t n = Match.NumeroPion;
        std::vector<int32_t> y;
        while (f.Horloge().Tag > 0 && f.Horloge().Actif()) {
            f.Controleur().HorlogeTimer();
            f.DXTimerTimer();
            y.push_back(static_cast<int32_t>(f.Pion(n).Y));
        }
        return y;
    }
};

} // namespace

TEST_F(Fiche, DispositionDeLaFenetre) {
    TFiche f;
    EXPECT_EQ(f.size(), QSize(1024, 768));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    struct TCas {
        const char* Nom;
        QRect Place;
    };
    const TCas cas[] = {
        {"Image1", {48, 65, 76, 76}},
        {"Image2", {900, 65, 76, 76}},
        {"IconeSon", {978, 722, 44, 44}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(f.Etiquette(c.Nom).geometry(), c.Place);
    }
    EXPECT_EQ(f.DXDraw().geometry(), QRect(172, 60, 680, 685));
    f.show();
    EXPECT_EQ(f.DXDraw().Buffer().size(), QSize(680, 685));
    const std::pair<const char*, QPoint> textes[] = {{"Label1", {0, 25}},
                                                     {"Label2", {852, 25}},
                                                     {"Points1", {0, 151}},
                                                     {"Points2", {852, 151}},
                                                     {"Label3", {0, 25}}};
    for (auto [nom, coin] : textes) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(f.Etiquette(nom).pos(), coin);
        EXPECT_EQ(f.Etiquette(nom).width(), std::string(nom) == "Label3" ? 1024 : 172);
        EXPECT_TRUE(f.Etiquette(nom).alignment() & Qt::AlignHCenter);
    }
    // Les tailles du dessin passent par la conversion commune (hauteur des lettres).
    EXPECT_EQ(f.Etiquette("Label1").font().pixelSize(), TaillePolice(16));
    EXPECT_EQ(f.Etiquette("Points1").font().pixelSize(), TaillePolice(35));
    EXPECT_EQ(f.Etiquette("Label3").font().pixelSize(), TaillePolice(24));
    EXPECT_EQ(f.Etiquette("IconeSon").toolTip(), "Couper / remettre le son");
    // Les images gardent leur position même quand une ressource manque.
    const char* noms[] = {"Motif",  "Jaune",  "Rouge",  "Jaune1", "Rouge1", "Jaune2",
                          "Rouge2", "Gauche", "Droite", "Haut",   "Bas",    "Parchemin"};
    ASSERT_EQ(f.Images().Items.Count(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f.Images().Items.IndexOf(noms[i]), i);
}

TEST_F(Fiche, LesPionsSontDessinesSousLaFacadeDuPlateau) {
    TFiche f;
    const std::vector<TSprite*> ordre = f.Moteur().OrdreDessin();
    ASSERT_EQ(ordre.size(), 4u + 42u + 42u);
    // D'abord les 42 pions (profondeur 1), puis le cadre et les cases dans leur ordre de création.
    for (int n = 1; n <= 42; ++n)
        EXPECT_EQ(ordre[static_cast<size_t>(n - 1)], &f.Pion(n));
    EXPECT_TRUE(std::is_sorted(ordre.begin() + 42, ordre.end(),
                               [](const TSprite* a, const TSprite* b) { return a->Ordre() < b->Ordre(); }));
    const auto& cadre = f.Moteur().Sprites();
    const QPointF places[] = {{0, 85}, {24, 85}, {656, 85}, {24, 674}, {21, 93}, {21, 191}};
    for (size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QPointF(cadre[i]->X, cadre[i]->Y), places[i]);
        EXPECT_EQ(cadre[i]->Z, 5);
    }
    // La dernière case : colonne 7, ligne du bas.
    EXPECT_EQ(QPointF(cadre[45]->X, cadre[45]->Y), QPointF(567, 583));
}

TEST_F(Fiche, ChuteEtPositionsAuRepos) {
    TFiche f;
    f.show();
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    // Colonne vide : 43 tics, le pion s'arrête à y 593 et reste derrière la façade toute la chute.
    std::vector<int32_t> y = Coup(f, 4);
    EXPECT_EQ(y.size(), 43u);
    EXPECT_EQ(y.front(), 5 + 14);
    EXPECT_EQ(y.back(), 593);
    EXPECT_EQ(f.Pion(1).X, 303);
    EXPECT_EQ(f.Pion(1).Z, 1);
    EXPECT_TRUE(std::is_sorted(y.begin(), y.end()));
    // Quatre pions de plus dans la colonne 4, le sixième tombe en 8 tics jusqu'à y 103.
    for (int i = 0; i < 4; ++i)
        Coup(f, 4);
    y = Coup(f, 4);
    EXPECT_EQ(y.size(), 8u);
    EXPECT_EQ(y.back(), 103);
    EXPECT_EQ(f.Pion(6).Ligne, 6);
    // Le pion suivant s'affiche sur la colonne de la souris, au-dessus du plateau.
    EXPECT_EQ(f.Pion(7).Y, 5);
}

TEST_F(Fiche, LeGainClignoteEntreLesDeuxAspects) {
    TFiche f;
    f.show();
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    for (int32_t c : {1, 2, 1, 2, 1, 2, 1})
        Coup(f, c);
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_EQ(f.Etiquette("Points1").text(), "4");
    auto images = [&] {
        std::vector<QString> noms;
        for (int n = 1; n <= 7; ++n)
            noms.push_back(f.Pion(n).Image()->Name());
        return noms;
    };
    std::vector<std::vector<QString>> vues;
    for (int i = 0; i < 3; ++i) {
        f.DXTimerTimer();
        vues.push_back(images());
    }
    // L'image de l'atterrissage a déjà fait un pas (1 → 3, les autres 3 → 5) ; ensuite chaque
    // pion de la ligne alterne, le pion posé à contretemps des trois autres ; les rouges ne bougent pas.
    const std::vector<QString> a = {"Jaune1", "Rouge", "Jaune1", "Rouge", "Jaune1", "Rouge", "Jaune2"};
    const std::vector<QString> b = {"Jaune2", "Rouge", "Jaune2", "Rouge", "Jaune2", "Rouge", "Jaune1"};
    EXPECT_EQ(vues[0], a);
    EXPECT_EQ(vues[1], b);
    EXPECT_EQ(vues[2], a);
}

TEST_F(Fiche, TextesEtCouleursDesCases) {
    TFiche f;
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreOrdinateur;
    f.Controleur().Difficulte = 3;
    Match.Joueurs[1].Device = Match.Joueurs[2].Device = DeviceSouris;
    Match.Trait = Rouge; // la personne joue les rouges, à gauche
    f.Controleur().NouveauJeu(false);
    f.Controleur().Initialiser(false);
    EXPECT_EQ(f.Etiquette("Label1").text(), "Vous");
    EXPECT_EQ(f.Etiquette("Label2").text(), "Moi");
    // Le rouge des textes, éclairci pour se lire sur le halo, garde la teinte du rouge des joueurs.
    const QColor rouge = f.Etiquette("Label1").palette().color(QPalette::WindowText);
    EXPECT_NEAR(rouge.hsvHueF(), QColor(216, 60, 2).hsvHueF(), 0.5 / 360);
    EXPECT_GT(rouge.valueF(), QColor(216, 60, 2).valueF());
    EXPECT_EQ(f.Etiquette("Points2").palette().color(QPalette::WindowText), QColor(216, 175, 2));
    const QLabel& niveau = f.Etiquette("Niveau");
    EXPECT_EQ(niveau.text(), "Niveau du jeu :\n\nDifficile");
    EXPECT_FALSE(niveau.isHidden());
    EXPECT_NEAR(niveau.x() + niveau.width() / 2.0, 935, 1);
    EXPECT_EQ(niveau.y(), 365);
    EXPECT_EQ(niveau.palette().color(QPalette::WindowText), QColor(255, 128, 0));
    EXPECT_TRUE(f.Etiquette("Visage").isHidden());
    EXPECT_FALSE(f.Etiquette("Label3").isHidden());
}

// Les quinze lettres les plus larges tiennent dans la case, en plus petit ; un nom ordinaire garde sa taille.
TEST_F(Fiche, UnNomLargeTientEntierDansSaCase) {
    TFiche f;
    PartieADeux(f, Jaune);
    const int taille = PolicePortee(16, true).pixelSize();
    ASSERT_GT(QFontMetrics(PolicePortee(16, true)).horizontalAdvance(QStringLiteral("Wwwwwwwwwwwwwww")),
              f.Etiquette("Label1").width());
    for (const char* nom : {"Wwwwwwwwwwwwwww", "Mmmmmmmmmmmmmmm", "Anne"}) {
        SCOPED_TRACE(nom);
        Match.Joueurs[1].Nom = Match.Joueurs[2].Nom = nom;
        f.Controleur().Initialiser(false);
        for (const char* case_ : {"Label1", "Label2"}) {
            const QLabel& l = f.Etiquette(case_);
            ASSERT_EQ(l.text(), QString::fromUtf8(nom));
            EXPECT_EQ(l.font().family(), PolicePortee(16, true).family());
            EXPECT_LE(QFontMetrics(l.font()).horizontalAdvance(l.text()), l.width() - 2 * MargeHalo);
            if (QFontMetrics(PolicePortee(16, true)).horizontalAdvance(l.text()) <= l.width() - 2 * MargeHalo)
                EXPECT_EQ(l.font().pixelSize(), taille);
            else
                EXPECT_LT(l.font().pixelSize(), taille);
        }
    }
}

// Une partie entière, à la souris et au clavier, sur les vraies minuteries.
TEST_F(Fiche, PartieEntiereALaSourisEtAuClavier) {
    TFiche f;
    int menus = 0;
    f.OnMenu = [&] { ++menus; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    PartieADeux(f, Jaune);
    TDXDraw& plateau = f.DXDraw();
    auto sur = [](int32_t colonne) { return QPoint(XPion(colonne) + 38, 300); };
    auto jouer = [&](int32_t colonne) {
        const int32_t n = Match.NumeroPion;
        // La main est au joueur dès que son pion clignote au-dessus du plateau.
        EXPECT_TRUE(Attendre([&] { return f.Horloge().Tag == 0 && f.Horloge().Actif(); }, 10000));
        QTest::mouseMove(&plateau, sur(colonne));
        EXPECT_EQ(Match.Pions[n].Colonne, colonne);
        QTest::mouseClick(&plateau, Qt::LeftButton, {}, sur(colonne));
        EXPECT_TRUE(Attendre([&] { return Match.NumeroPion > n || Match.FinDeManche; }, 5000));
    };
    for (int32_t c : {3, 4, 3, 4, 3, 4, 3})
        jouer(c);
    ASSERT_TRUE(Match.FinDeManche);
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 4);
    EXPECT_EQ(f.Etiquette("Points1").text(), "4");
    EXPECT_EQ(Match.Trait, Rouge); // le perdant commence la manche suivante
    // Échap demande le menu ; une autre touche lance la manche suivante, sans annonce.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(Match.FinDeManche);
    QTest::keyClick(&f, Qt::Key_N);
    EXPECT_FALSE(Match.FinDeManche);
    EXPECT_EQ(Match.NumeroPion, 1);
    EXPECT_EQ(Match.CouleurDepart, Rouge);
    EXPECT_GE(f.Horloge().Tag, 0);
    // Les rouges passent au clavier : la souris ne bouge plus leur pion, les flèches et Entrée si.
    Match.Joueurs[Rouge].Device = DeviceClavier;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const int32_t avant = Match.Pions[1].Colonne;
    QTest::mouseMove(&plateau, sur(avant == 1 ? 7 : 1));
    EXPECT_EQ(Match.Pions[1].Colonne, avant);
    const int32_t cible = avant == 7 ? 6 : avant + 1;
    QTest::keyPress(&f, Qt::Key_Right);
    EXPECT_TRUE(Attendre([&] { return Match.Pions[1].Colonne == cible; }, 3000));
    QTest::keyRelease(&f, Qt::Key_Right);
    QTest::keyPress(&f, Qt::Key_Return);
    EXPECT_TRUE(Attendre([&] { return Match.NumeroPion == 2; }, 5000));
    QTest::keyRelease(&f, Qt::Key_Return);
    EXPECT_EQ(Match.Plateau[cible][1], Rouge);
    f.close();
}

TEST_F(Fiche, LesSonsDuPlateauEtLInterrupteur) {
    TFiche f;
    int bascules = 0;
    f.OnSonBascule = [&] { ++bascules; };
    f.show();
    // Les six sons, les trois descentes en boucle.
    for (const char* nom : {"Gagné", "Clic", "Arret", "Descente1", "Descente2", "Descente3"}) {
        SCOPED_TRACE(nom);
        ASSERT_NE(f.Sons().Items.Chercher(nom), nullptr);
        EXPECT_EQ(f.Sons().Items.Find(nom).Looped(), std::string(nom).rfind("Descente", 0) == 0);
    }
    TWaveCollectionItem& descente = f.Sons().Items.Find("Descente2");
    if (!AudioDisponible() || descente.Donnees().isEmpty())
        GTEST_SKIP() << "pas de sortie audio ou son absent";
    f.JouerSon("Descente2");
    EXPECT_EQ(descente.NombreLecturesEnCours(), 1);
    // Couper le son arrête aussi la descente qui tourne en boucle.
    QTest::mouseClick(&f.Etiquette("IconeSon"), Qt::LeftButton);
    EXPECT_NE(SonCoupe, 0);
    EXPECT_EQ(bascules, 1);
    EXPECT_EQ(descente.NombreLectures(), 0);
    // Son coupé : rien ne joue ; l'arrêt, lui, agit toujours.
    f.JouerSon("Descente2");
    EXPECT_EQ(descente.NombreLectures(), 0);
    QTest::mouseClick(&f.Etiquette("IconeSon"), Qt::LeftButton);
    EXPECT_EQ(SonCoupe, 0);
    f.JouerSon("Descente2");
    SonCoupe = -1;
    f.ArreterSon("Descente2");
    EXPECT_EQ(descente.NombreLectures(), 0);
    SonCoupe = 0;
}

// L'image composée : le pion se voit par le trou blanc de sa case, la façade le recouvre ailleurs.
TEST_F(Fiche, LePionSeVoitParLeTrouDeSaCase) {
    TFiche f;
    if (!f.ImagesManquantes().isEmpty()) GTEST_SKIP() << "images du plateau absentes";
    f.show();
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    Coup(f, 4);
    f.DessinerImage();
    const QImage& tampon = f.DXDraw().Buffer();
    const QImage motif = f.Images().Items.Find("Motif").Picture();
    const QImage jaune = f.Images().Items.Find("Jaune").Picture();
    const QPoint pion(XPion(4), YPionPose(1));            // (303, 593)
    const QPoint caseBas((4 - 1) * 91 + 21, 5 * 98 + 93); // (294, 583)
    const QRgb blanc = 0xFFFFFF;
    int trous = 0, facade = 0;
    for (int y = 0; y < 76; ++y)
        for (int x = 0; x < 76; ++x) {
            const QPoint p = pion + QPoint(x, y);
            const QRgb m = motif.pixel(p - caseBas) & 0xFFFFFF;
            const QRgb d = jaune.pixel(x, y) & 0xFFFFFF;
            const QRgb vu = tampon.pixel(p) & 0xFFFFFF;
            if (m != blanc) {
                EXPECT_EQ(vu, m) << "façade en " << x << "," << y;
                ++facade;
            } else if (d != blanc) {
                EXPECT_EQ(vu, d) << "pion en " << x << "," << y;
                ++trous;
            }
        }
    EXPECT_GT(trous, 1000); // le disque se voit
    EXPECT_GT(facade, 100); // et la façade passe devant lui
}

TEST_F(Fiche, TabLanceLaMancheEtEchapRendLePointeurEnFermant) {
    TFiche f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    Match.FinDeManche = Vrai;
    // Tab ne sert pas à passer d'un contrôle à l'autre : c'est une touche comme une autre.
    QTest::keyClick(&f.DXDraw(), Qt::Key_Tab);
    EXPECT_FALSE(Match.FinDeManche);
    f.MontrerCurseur(false);
    ASSERT_LT(CompteurCurseur, 0);
    QTest::keyClick(&f, Qt::Key_Escape); // sans menu du jeu, Échap referme le plateau
    EXPECT_FALSE(f.isVisible());
    EXPECT_GE(CompteurCurseur, 0);
}

// Menu du jeu ouvert en local : ce que le clavier fait pendant ce temps ne bouge ni ne lâche le pion,
// et n'est pas rejoué à la fermeture ; le pointeur voulu pendant le menu est celui remis ensuite.
TEST_F(Fiche, MenuOuvertLeClavierNeTouchePasAuPionEtLePointeurSuitLaManche) {
    TFiche f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    Match.Joueurs[1].Device = Match.Joueurs[2].Device = DeviceClavier;
    f.HorlogeTouches().Tag = 0;
    f.HorlogeTouches().DefinirActif(false);
    TDXInputStates tenu = 0;
    f.LireEtatEntrees = [&] {
        TEtatEntrees e;
        e.Clavier = tenu;
        return e;
    };
    const int32_t colonne = Match.Pions[1].Colonne;
    f.OnMenu = [&] {
        f.RetenirCurseur();
        for (TDXInputStates s : {EtatsDe(TDXInputState::isRight), EtatsDe(TDXInputState::isDown)}) {
            tenu = s;
            for (int i = 0; i < 5; ++i)
                f.DXTimerTimer();
        }
        // Entrée qui valide un nom dans le navigateur, encore enfoncée quand le menu se ferme.
        QTest::keyPress(&f, Qt::Key_Return);
        tenu = 0;
        f.RestaurerCurseur();
    };
    f.OuvrirMenuParchemin();
    EXPECT_EQ(Match.Pions[1].Colonne, colonne);
    EXPECT_EQ(f.Horloge().Tag, 0);
    EXPECT_EQ(Match.NumeroPion, 1);
    EXPECT_FALSE(TEtatTouches::Instance().Enfoncee(Qt::Key_Return));
    QTest::keyRelease(&f, Qt::Key_Return);
    // Hors du menu, les mêmes entrées agissent.
    tenu = EtatsDe(TDXInputState::isRight);
    f.DXTimerTimer();
    EXPECT_NE(Match.Pions[1].Colonne, colonne);
    tenu = 0;

    // « Nouvelle partie » depuis le menu : le pointeur montré pour le menu se cache pour le clavier.
    Match.Joueurs[1].Device = Match.Joueurs[2].Device = DeviceSouris;
    f.MontrerCurseur(true);
    f.OnMenu = [&] {
        f.RetenirCurseur();
        Match.Joueurs[1].Device = Match.Joueurs[2].Device = DeviceClavier;
        f.Controleur().LancerNouvellePartie();
        f.RestaurerCurseur();
    };
    f.OuvrirMenuParchemin();
    EXPECT_LT(CompteurCurseur, 0);
    f.close();
    EXPECT_GE(CompteurCurseur, 0);
}

// Une personne à la souris réfléchit : l'image présentée n'est pas refaite. Un pion qui bouge ou
// clignote, ou un tampon touché ailleurs, la font refaire, identique à ce qu'elle doit montrer.
TEST_F(Fiche, AuReposLImageNEstPasRefaite) {
    TFiche f;
    f.show();
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    const QImage& tampon = f.DXDraw().Buffer();
    f.DXTimerTimer();
    const QImage colonne4 = tampon.copy();
    const qint64 cle = tampon.cacheKey();
    for (int i = 0; i < 3; ++i)
        f.DXTimerTimer();
    EXPECT_EQ(tampon.cacheKey(), cle);

    // Le pion suit la souris sur la colonne 6, puis clignote.
    f.Controleur().ChangerColonne(6);
    f.DXTimerTimer();
    EXPECT_NE(tampon, colonne4);
    const QImage colonne6 = tampon.copy();
    f.Controleur().HorlogeTimer();
    ASSERT_FALSE(Match.Pions[Match.NumeroPion].Visible);
    f.DXTimerTimer();
    EXPECT_NE(tampon, colonne6);

    // Le tampon effacé par ailleurs : l'image suivante le refait.
    f.Controleur().HorlogeTimer();
    f.DXTimerTimer();
    EXPECT_EQ(tampon, colonne6);
    f.DXDraw().Surface().Fill(Qt::black);
    EXPECT_NE(tampon, colonne6);
    f.DXTimerTimer();
    EXPECT_EQ(tampon, colonne6);
}

// La première image d'un match se prépare plateau caché, avant de le montrer (comme le menu le
// fait) : elle se dessine déjà à la taille de la surface, et la fenêtre qui paraît la montre
// telle quelle, pas le fond seul le temps d'une image.
TEST_F(Fiche, LaPremiereImageEstALaTailleDeLaSurfaceAvantDeSeMontrer) {
    TFiche f;
    if (!f.ImagesManquantes().isEmpty()) GTEST_SKIP() << "images du plateau absentes";
    PartieADeux(f, Jaune);
    f.DXDraw().Surface().Fill(Qt::black);
    f.Rafraichir();
    EXPECT_EQ(f.DXDraw().Buffer().size(), QSize(680, 685));
    // Montrée (sans laisser passer un seul tic d'image) : le cadre gauche du plateau est dans le
    // tampon présenté ; ses trois dernières colonnes de pixels sont sous les cases.
    f.show();
    const QImage gauche = f.Images().Items.Find("Gauche").Picture();
    EXPECT_EQ(f.DXDraw().Buffer().copy(0, 85, 21, 600), gauche.copy(0, 0, 21, 600));
    f.close();
}

// La touche qui lance la manche suivante y est dépensée : Entrée, Espace ou une flèche encore
// enfoncée aux images suivantes ne lâche ni ne bouge le premier pion du joueur au clavier ;
// relâchée puis appuyée de nouveau, elle agit.
TEST_F(Fiche, LaToucheQuiLanceLaMancheNeJouePasLePremierPion) {
    TFiche f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    Match.Joueurs[1].Device = Match.Joueurs[2].Device = DeviceClavier;
    for (const int touche : {int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_Right)}) {
        SCOPED_TRACE(touche);
        Match.FinDeManche = Vrai;
        QTest::keyPress(&f, static_cast<Qt::Key>(touche));
        ASSERT_FALSE(Match.FinDeManche);
        const int32_t colonne = Match.Pions[1].Colonne;
        for (int i = 0; i < 5; ++i)
            f.DXTimerTimer();
        EXPECT_EQ(f.Horloge().Tag, 0);
        EXPECT_EQ(Match.NumeroPion, 1);
        EXPECT_EQ(Match.Pions[1].Colonne, colonne);
        QTest::keyRelease(&f, static_cast<Qt::Key>(touche));
    }
    QTest::keyPress(&f, Qt::Key_Return);
    f.DXTimerTimer();
    EXPECT_GT(f.Horloge().Tag, 0);
    QTest::keyRelease(&f, Qt::Key_Return);
    f.close();
}

// La ligne de saisie de la discussion garde ses touches, pas ses clics : un clic gauche sur elle
// à la fin d'une manche demande la suivante (et lui donne le focus pour écrire), un clic droit
// ouvre le menu du jeu ; pendant une manche, le clic gauche ne fait que donner le focus.
TEST_F(Fiche, LesClicsSurLaLigneDeLaDiscussionAgissentCommeSurLaFenetre) {
    TFiche f;
    auto* chat = new TPanneauxChat(f);
    int menus = 0, propositions = 0;
    f.OnMenu = [&] { ++menus; };
    f.Controleur().ProposerNouvellePartie = [&] { ++propositions; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    Match.Reseau = PosteHote;
    chat->Demarrer(PosteHote, Jaune);
    QLineEdit& ligne = chat->LeMessage();
    QTest::mouseClick(&ligne, Qt::LeftButton);
    EXPECT_TRUE(ligne.hasFocus());
    EXPECT_EQ(propositions, 0);
    EXPECT_EQ(menus, 0);
    Match.FinDeManche = Vrai;
    f.setFocus();
    QTest::mouseClick(&ligne, Qt::LeftButton);
    EXPECT_EQ(propositions, 1);
    EXPECT_TRUE(ligne.hasFocus());
    QTest::mouseClick(&ligne, Qt::RightButton);
    EXPECT_EQ(menus, 1);
    // Ce qui s'y tape reste à la ligne.
    QTest::keyClick(&ligne, Qt::Key_A);
    EXPECT_EQ(ligne.text(), "a");
    EXPECT_EQ(propositions, 1);
    f.close();
}

// Réduit puis rendu pendant un match en réseau, le plateau garde sa discussion ; refermé, il l'emporte.
TEST_F(Fiche, LaDiscussionRevientAvecLePlateauReduit) {
    TFiche f;
    auto* chat = new TPanneauxChat(f);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    PartieADeux(f, Jaune);
    Match.Reseau = PosteHote;
    chat->Demarrer(PosteHote, Jaune);
    ASSERT_TRUE(chat->LeMessage().isVisible());
    f.showMinimized();
    f.showNormal();
    EXPECT_TRUE(chat->LeMessage().isVisible());
    f.hide();
    EXPECT_TRUE(chat->LeMessage().isHidden());
}

// La touche Windows (Super, ou Meta comme Qt la rend sous X11) et la touche Menu sur le plateau
// réduisent tout le programme : le plateau et le menu principal resté dessous, pas le plateau seul.
// Sans manche finie, elles ne demandent pas non plus la suivante.
TEST_F(Fiche, LaToucheWindowsReduitToutLeProgramme) {
    QWidget menu;
    menu.resize(1024, 768);
    TFiche f;
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    for (const Qt::Key touche : {Qt::Key_Super_L, Qt::Key_Super_R, Qt::Key_Meta, Qt::Key_Menu}) {
        SCOPED_TRACE(touche);
        menu.showNormal();
        f.showNormal();
        ASSERT_FALSE(menu.isMinimized());
        Match.FinDeManche = Vrai;
        QTest::keyClick(&f.DXDraw(), touche);
        EXPECT_TRUE(f.isMinimized());
        EXPECT_TRUE(menu.isMinimized());
        EXPECT_TRUE(Match.FinDeManche);
    }
    f.close();
}

// Ctrl+Z et Retour arrière reprennent un coup ; Ctrl seule, une fois la manche finie, ne lance
// pas la suivante (Ctrl+Z doit pouvoir défaire le coup gagnant), une autre touche oui.
TEST_F(Fiche, CtrlZEtRetourArriereReprennentLeCoup) {
    TFiche f;
    f.show();
    PartieADeux(f, Jaune);
    FinirAnnonce(f);
    for (int32_t c : {1, 2, 1, 2, 1, 2})
        Coup(f, c);
    QTest::keyClick(&f.DXDraw(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListeCoups(), "12121");
    QTest::keyClick(&f, Qt::Key_Backspace);
    EXPECT_EQ(ListeCoups(), "1212");
    QTest::keyClick(&f, Qt::Key_Z); // Z seule n'est pas une reprise
    EXPECT_EQ(ListeCoups(), "1212");

    Coup(f, 1);
    Coup(f, 2);
    Coup(f, 1);
    ASSERT_TRUE(Match.FinDeManche);
    QTest::keyPress(&f, Qt::Key_Control);
    EXPECT_TRUE(Match.FinDeManche);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyRelease(&f, Qt::Key_Control);
    EXPECT_FALSE(Match.FinDeManche);
    EXPECT_EQ(ListeCoups(), "121212");
    EXPECT_EQ(Match.Joueurs[Jaune].Points, 0);
}
