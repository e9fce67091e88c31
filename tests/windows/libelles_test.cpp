#include <gtest/gtest.h>

#include <set>
#include <string>

#include "windows/libelles.h"

TEST(TableLibelles, ChaqueLigneEstCoherente) {
    const std::set<std::string> roles = {"",
                                         Roles::AvecVirtuel, Roles::SansVirtuel, Roles::Lancer, Roles::Stopper,
                                         Roles::Jouer, Roles::JouerGris, Roles::Precedent, Roles::Contacter,
                                         Roles::Grise, Roles::Adresse, Roles::Info, Roles::Code, Roles::Serveur,
                                         Roles::Liste, Roles::Attente, Roles::Patienter, Roles::Connecte,
                                         Roles::Pions};
    std::set<int32_t> pages;
    for (const TListeLabel& l : ListeLibelles) pages.insert(l.Page);
    for (size_t i = 0; i < ListeLibelles.size(); ++i) {
        const TListeLabel& l = ListeLibelles[i];
        SCOPED_TRACE(testing::Message() << "ligne " << i + 1 << " « " << l.Nom << " »");
        EXPECT_NE(std::string(l.Nom), "");
        EXPECT_TRUE(l.Hz == CentreFenetre || l.Hz == CentreMenu || l.Hz >= 0);
        EXPECT_GE(l.Vt, 0);
        EXPECT_GT(l.Taille, 0);
        EXPECT_TRUE(roles.count(l.Role));
        if (l.Clic) {
            // Trois couleurs distinctes : normale, survolée, enfoncée.
            EXPECT_NE(l.Couleur[0], l.Couleur[1]);
            EXPECT_NE(l.Couleur[1], l.Couleur[2]);
            EXPECT_NE(l.Couleur[0], l.Couleur[2]);
            // Une action vers une page mène à une page qui a ses libellés.
            if (l.ActionPage >= 0) EXPECT_TRUE(pages.count(l.ActionPage)) << l.ActionPage;
        } else {
            EXPECT_EQ(0, l.ActionPage);
            EXPECT_EQ(l.Couleur[0], l.Couleur[1]);
            EXPECT_EQ(l.Couleur[0], l.Couleur[2]);
        }
    }
}

TEST(TableLibelles, DeuxLibellesAuMemeEndroitSeMontrentTourATour) {
    // Deux libellés cliquables posés au même endroit d'une page du menu principal ne se montrent
    // jamais ensemble : ils appartiennent à des groupes différents que la page montre et cache.
    // (Les petites fenêtres choisissent elles-mêmes lequel montrer.)
    for (size_t i = 0; i < ListeLibelles.size(); ++i)
        for (size_t j = i + 1; j < ListeLibelles.size(); ++j) {
            const TListeLabel& a = ListeLibelles[i];
            const TListeLabel& b = ListeLibelles[j];
            if (!a.Clic || !b.Clic || a.Page != b.Page || a.Hz != b.Hz || a.Vt != b.Vt) continue;
            if (ProprietaireLibelle(a.Page) != TProprietaireLibelle::MenuGeneral) continue;
            EXPECT_STRNE(a.Role, b.Role) << "lignes " << i + 1 << " et " << j + 1;
            EXPECT_STRNE("", a.Role) << "ligne " << i + 1;
        }
}

TEST(TableLibelles, LienDuSiteEtCurseurDeDifficulte) {
    const auto ligne = [](int32_t page, int32_t action) -> const TListeLabel& {
        return ListeLibelles[static_cast<size_t>(LigneCommande(page, action) - 1)];
    };
    // Le lien du site : la première ligne, soulignée (sans blancs autour de son texte).
    EXPECT_EQ(1, LigneCommande(PageAccueil, CmdLienWeb));
    EXPECT_EQ(StyleSouligne, ligne(PageAccueil, CmdLienWeb).Style);
    // Le curseur de difficulté, du plus difficile en haut au plus facile en bas, sur une colonne.
    const TListeLabel& difficile = ligne(PageOrdinateur, CmdDifficile);
    const TListeLabel& intermediaire = ligne(PageOrdinateur, CmdIntermediaire);
    const TListeLabel& facile = ligne(PageOrdinateur, CmdFacile);
    EXPECT_LT(difficile.Vt, intermediaire.Vt);
    EXPECT_LT(intermediaire.Vt, facile.Vt);
    EXPECT_EQ(difficile.Hz, facile.Hz);
    EXPECT_EQ(intermediaire.Hz, facile.Hz);
}

TEST(TableLibelles, ChaqueFenetreCreeSesLignesDansLOrdre) {
    // Les quatre plages se suivent sans trou et couvrent la table ; chaque ligne est dans
    // la plage de la fenêtre que désigne sa page.
    int32_t suivante = 1;
    for (auto p : {TProprietaireLibelle::MenuGeneral, TProprietaireLibelle::MenuParchemin,
                   TProprietaireLibelle::Ouverture, TProprietaireLibelle::Informations}) {
        const TPlageLibelles plage = PlageLibelles(p);
        EXPECT_EQ(suivante, plage.Premier);
        for (int32_t n = plage.Premier; n <= plage.Dernier; ++n)
            EXPECT_EQ(p, ProprietaireLibelle(ListeLibelles[static_cast<size_t>(n - 1)].Page)) << n;
        suivante = plage.Dernier + 1;
    }
    EXPECT_EQ(NombreLibelles + 1, suivante);
}

TEST(TableLibelles, TexteFinal) {
    TInfosProgramme infos;
    infos.Port = 5123;
    infos.VersionLisible = true;
    infos.VersionMajeure = 2;
    infos.VersionMineure = 14;
    infos.Mois = 8;
    infos.Annee = 2026;
    const auto texte = [&](int n) { return TexteLibelle(ListeLibelles[static_cast<size_t>(n - 1)], infos); };
    EXPECT_EQ(" et lancez le serveur en l'attente d'une réponse (port 5123). ", texte(56));
    EXPECT_EQ(" Version 2.14 ", texte(42));
    EXPECT_EQ(" Août 2026 ", texte(41));
    // Souligné : pas de blancs autour ; sinon un de chaque côté.
    EXPECT_EQ("Mode de jeu", texte(45));
    EXPECT_EQ(AdresseAuteurAffichee, texte(1));
    EXPECT_EQ(" Vous jouez avec les pions     ", texte(66));
    infos.VersionLisible = false;
    EXPECT_EQ(" Version 0.0 ", texte(42));
    infos.Mois = 2;
    EXPECT_EQ(" Février 2026 ", texte(41));

    // Seul le premier "%s" est remplacé ; ce qui suit "Date" tombe.
    TListeLabel ligne = ListeLibelles[55];
    ligne.Nom = "%s et %s";
    EXPECT_EQ(" 5123 et %s ", TexteLibelle(ligne, infos));
    ligne.Nom = "Le Date du jour";
    EXPECT_EQ(" Le Février 2026 ", TexteLibelle(ligne, infos));
}

TEST(TableLibelles, OmbreEtPlace) {
    struct {
        int32_t Taille, Decalage;
    } const decalages[] = {{10, 1}, {11, 1}, {12, 2}, {29, 2}, {30, 3}, {45, 3}};
    for (auto c : decalages)
        EXPECT_EQ(c.Decalage, DecalageOmbre(c.Taille)) << c.Taille;

    EXPECT_EQ(0x9B9B46u, CouleurOmbre(0xFFFFAA));
    EXPECT_EQ(0x000000u, CouleurOmbre(0x6464FF) & 0xFFFF00);
    EXPECT_EQ(0x00009Bu, CouleurOmbre(0x3050FF));
    EXPECT_EQ(0x2C2C2Cu, CouleurOmbre(0x909090));

    EXPECT_EQ(512 - 101, GaucheLibelle(CentreFenetre, 1024, 203)); // moitiés entières
    EXPECT_EQ(790 - 50, GaucheLibelle(CentreMenu, 1024, 101));
    EXPECT_EQ(780, GaucheLibelle(780, 1024, 101));
}

// Chaque nom de page et de commande désigne bien le libellé qui le porte dans la table : un nom
// décalé d'un numéro enverrait un clic vers une autre commande.
TEST(TableLibelles, ChaqueNomDePageEtDeCommandeMeneASonLibelle) {
    struct {
        int32_t Page, Action;
        const char* Nom;
    } const cas[] = {
        {PageAccueil, PageModeJeu, "Nouvelle partie"},
        {PageAccueil, CmdChargement, "Chargement d'une partie"},
        {PageAccueil, CmdJoueursVirtuels, "Joueurs virtuels"},
        {PageAccueil, CmdQuitter, "Quitter"},
        {PageAccueil, CmdLienWeb, AdresseAuteurAffichee},
        {PageModeJeu, PageOrdinateur, "Contre l'ordinateur"},
        {PageModeJeu, PageVirtuel, "Contre un joueur virtuel"},
        {PageModeJeu, PageDeuxJoueurs, "Deux joueurs"},
        {PageModeJeu, PageReseau, "Jeu en réseau"},
        {PageModeJeu, PageAccueil, "Précédent"},
        {PageReseau, PageCreationLocale, "Créer une partie"},
        {PageReseau, PageRejointLocale, "Rejoindre une partie"},
        {PageReseau, PageCreationInternet, "Créer une partie"},
        {PageReseau, PageRejointInternet, "Rejoindre une partie"},
        {PageCreationLocale, CmdLancerServeur, "Lancer le serveur"},
        {PageCreationLocale, CmdStopperServeur, "Stopper le serveur"},
        {PageRejointLocale, CmdContacterServeur, "Contacter le serveur"},
        {PageCreationInternet, CmdCreerPartieInternet, "Créer la partie"},
        {PageCreationInternet, CmdAnnulerPartieInternet, "Annuler la partie"},
        {PageCreationInternet, CmdScriptRelais, "Générer le script PHP du relais"},
        {PageRejointInternet, CmdRejoindrePartieInternet, "Rejoindre la partie"},
        {PageOrdinateur, CmdFacile, "Facile"},
        {PageOrdinateur, CmdIntermediaire, "Intermédiaire"},
        {PageOrdinateur, CmdDifficile, "Difficile"},
        {PageDeuxJoueurs, CmdJouer, "Jouer"},
        {PageParchemin, CmdReprendre, "Reprendre"},
        {PageParchemin, CmdNouvellePartie, "Nouvelle partie"},
        {PageParchemin, CmdDeconnexion, "Déconnexion"},
        {PageParchemin, CmdOuvrir, "Ouvrir"},
        {PageParchemin, CmdEnregistrer, "Enregistrer"},
        {PageParchemin, CmdRetourMenu, "Retour au menu"},
        {PageParchemin, CmdQuitter, "Quitter"},
        {PageOuverture, ResultatOuvertureCharger, "Jouer"},
        {PageOuverture, ResultatOuvertureSauver, "Sauver"},
        {PageOuverture, ResultatOuvertureAnnuler, "Annuler"},
        {PageInformations, CmdReprendre, "Annuler"},
        {PageInformations, CmdOui, "Oui"},
        {PageInformations, CmdNon, "Non"},
        {PageInformations, CmdOK, "OK"},
        {PageInformations, CmdAnnuler, "Annuler"},
    };
    for (const auto& c : cas) {
        const int32_t n = LigneCommande(c.Page, c.Action);
        ASSERT_GE(n, 1) << c.Nom;
        EXPECT_STREQ(c.Nom, ListeLibelles[static_cast<size_t>(n - 1)].Nom) << n;
    }
    // Une action qu'aucun libellé cliquable de la page ne porte : pas de ligne.
    EXPECT_EQ(0, LigneCommande(PageOuverture, CmdOui));
    EXPECT_EQ(0, LigneCommande(PageCreationLocale, 0)); // « Jouer » grisé n'est pas cliquable
}
