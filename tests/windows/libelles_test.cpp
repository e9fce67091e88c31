#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "windows/libelles.h"

namespace {

// La table attendue, une ligne par libellé :
// numéro|texte|page|taille|couleurs|Hz|Vt|action|souligné|rôle
// (WEB : l'adresse du site ; un libellé non cliquable n'a qu'une couleur et pas d'action).
const char* const TableAttendue[] = {
    "1|WEB|0|10|0080FF/6FB7FF/00FFFF|-1|240|-24|u|",
    "2|Nouvelle partie|0|22|FFFFAA/FFFF00/FFFFFF|-2|340|1||",
    "3|Chargement d'une partie|0|22|FFFFAA/FFFF00/FFFFFF|-2|440|-4||",
    "4|Joueurs virtuels|0|22|FFFFAA/FFFF00/FFFFFF|-2|540|-20||",
    "5|Quitter|0|22|FF8080/FF0000/FFFFFF|-2|690|-1||",
    "6|Contre l'ordinateur|1|22|FFFFAA/FFFF00/FFFFFF|-2|340|8||",
    "7|Contre un joueur virtuel|1|22|FFFFAA/FFFF00/FFFFFF|-2|425|7||AVECVIRTUEL",
    "8|Deux joueurs|1|22|FFFFAA/FFFF00/FFFFFF|-2|510|4||",
    "9|Jeu en réseau|1|22|FFFFAA/FFFF00/FFFFFF|-2|595|5||",
    "10|Précédent|1|22|FF8080/FF0000/FFFFFF|-2|690|0||",
    "11|Créer une partie|5|22|FFFFAA/FFFF00/FFFFFF|-2|360|13||",
    "12|Rejoindre une partie|5|22|FFFFAA/FFFF00/FFFFFF|-2|415|6||",
    "13|Créer une partie|5|22|FFFFAA/FFFF00/FFFFFF|-2|540|14||",
    "14|Rejoindre une partie|5|22|FFFFAA/FFFF00/FFFFFF|-2|595|15||",
    "15|Précédent|5|22|FF8080/FF0000/FFFFFF|-2|690|1||",
    "16|Lancer le serveur|13|25|A8FFA8/00FF00/FFFFFF|-2|580|-5||LANCER",
    "17|Stopper le serveur|13|25|FF8080/FF0000/FFFFFF|-2|580|-17||STOPPER",
    "18|Jouer|13|30|A8FFA8/00FF00/FFFFFF|-2|580|-13||JOUER",
    "19|Précédent|13|22|FF8080/FF0000/FFFFFF|-2|690|5||PRECEDENT",
    "20|Contacter le serveur|6|25|A8FFA8/00FF00/FFFFFF|-2|580|-18||CONTACTER",
    "21|Précédent|6|22|FF8080/FF0000/FFFFFF|-2|690|5||PRECEDENT",
    "22|Créer la partie|14|25|A8FFA8/00FF00/FFFFFF|-2|610|-21||LANCER",
    "23|Annuler la partie|14|25|FF8080/FF0000/FFFFFF|-2|610|-22||STOPPER",
    "24|Jouer|14|30|A8FFA8/00FF00/FFFFFF|-2|610|-13||JOUER",
    "25|Précédent|14|22|FF8080/FF0000/FFFFFF|-2|690|5||PRECEDENT",
    "26|Rejoindre la partie|15|25|A8FFA8/00FF00/FFFFFF|-2|595|-23||CONTACTER",
    "27|Précédent|15|22|FF8080/FF0000/FFFFFF|-2|690|5||PRECEDENT",
    "28|Générer le script PHP du relais|14|10|FFFFAA/FFFF00/FFFFFF|-2|555|-25||SERVEUR",
    "29|Jouer|4|30|A8FFA8/00FF00/FFFFFF|-2|580|-13||",
    "30|Précédent|4|22|FF8080/FF0000/FFFFFF|-2|690|1||",
    "31|Jouer|7|30|A8FFA8/00FF00/FFFFFF|-2|580|-13||",
    "32|Précédent|7|22|FF8080/FF0000/FFFFFF|-2|690|1||",
    "33|Difficile|8|15|FFFFAA/FFFF00/FFFFFF|780|350|-12||",
    "34|Intermédiaire|8|15|FFFFAA/FFFF00/FFFFFF|780|420|-11||",
    "35|Facile|8|15|FFFFAA/FFFF00/FFFFFF|780|490|-10||",
    "36|Jouer|8|30|A8FFA8/00FF00/FFFFFF|-2|580|-13||",
    "37|Précédent|8|22|FF8080/FF0000/FFFFFF|-2|690|1||",
    "38|Jouer|13|30|909090|-2|580|-||JOUERGRIS",
    "39|Jouer|14|30|909090|-2|610|-||JOUERGRIS",
    "40|Alvane|0|45|00FF40|-1|30|-||",
    "41|Date|0|14|FF80FF|-1|190|-||",
    "42|Version|0|30|FFFF00|-1|110|-||",
    "43|Nouvelle partie|1|30|FFFF00|-1|80|-||",
    "44|Contre un joueur virtuel|1|22|C0C0C0|-2|425|-||SANSVIRTUEL",
    "45|Mode de jeu|1|20|00FFFF|-2|250|-|u|",
    "46|Nouvelle partie|5|30|FFFF00|-1|80|-||",
    "47|Réseau ...|5|25|FFFF00|-1|150|-||",
    "48|Mode réseau|5|20|00FFFF|-2|250|-|u|",
    "49|Réseau local|5|16|80BFFF|-2|310|-||",
    "50|Sur Internet|5|16|80BFFF|-2|490|-||",
    "51|Nouvelle partie|13|30|FFFF00|-1|80|-||",
    "52|Serveur réseau|13|25|FFFF00|-1|150|-||",
    "53|Créer une partie|13|20|00FFFF|-2|250|-|u|",
    "54|Votre adresse IP est :|13|16|80BFFF|-2|350|-||ADRESSE",
    "55|Communiquez-la à votre adversaire,|13|10|80BFFF|-2|450|-||ADRESSE",
    "56|et lancez le serveur en l'attente d'une réponse (port %s).|13|10|80BFFF|-2|470|-||ADRESSE",
    "57|En attente d'un adversaire...|13|14|FFFF00|-2|660|-||ATTENTE",
    "58|Vous êtes connecté avec|13|16|FFFF00|-2|400|-||CONNECTE",
    "59|Nouvelle partie|6|30|FFFF00|-1|80|-||",
    "60|Client réseau|6|25|FFFF00|-1|150|-||",
    "61|Entrez l'adresse IP du serveur :|6|16|80BFFF|-2|350|-||ADRESSE",
    "62|Rejoindre une partie|6|20|00FFFF|-2|250|-|u|",
    "63|En attente d'une réponse...|6|14|FFFF00|-2|590|-||ATTENTE",
    "64|En attente de votre adversaire...|6|14|FFFF00|-2|590|-||PATIENTER",
    "65|Vous êtes connecté avec|6|16|FFFF00|-2|360|-||CONNECTE",
    "66|Vous jouez avec les pions    |6|14|FFFFAA|-2|505|-||PIONS",
    "67|Nouvelle partie|14|30|FFFF00|-1|80|-||",
    "68|Partie sur Internet|14|25|FFFF00|-1|150|-||",
    "69|Créer une partie|14|20|00FFFF|-2|250|-|u|",
    "70|Un code de quatre lettres vous sera donné,|14|12|80BFFF|-2|320|-||INFO",
    "71|à communiquer à votre adversaire.|14|12|80BFFF|-2|345|-||INFO",
    "72|Code de la partie :|14|16|80BFFF|-2|350|-||CODE",
    "73|Communiquez ce code à votre adversaire,|14|10|80BFFF|-2|450|-||CODE",
    "74|ou laissez-le choisir votre partie dans la liste.|14|10|80BFFF|-2|470|-||CODE",
    "75|En attente d'un adversaire...|14|14|FFFF00|-2|670|-||ATTENTE",
    "76|Vous êtes connecté avec|14|16|FFFF00|-2|400|-||CONNECTE",
    "77|Adresse du serveur Internet :|14|12|80BFFF|-2|435|-||SERVEUR",
    "78|Nouvelle partie|15|30|FFFF00|-1|80|-||",
    "79|Partie sur Internet|15|25|FFFF00|-1|150|-||",
    "80|Rejoindre une partie|15|20|00FFFF|-2|250|-|u|",
    "81|Code de la partie :|15|12|80BFFF|-2|465|-||LISTE",
    "82|Rejoindre la partie|15|25|909090|-2|595|-||GRISE",
    "83|Connexion en cours...|15|14|FFFF00|-2|595|-||ATTENTE",
    "84|En attente de votre adversaire...|15|14|FFFF00|-2|595|-||PATIENTER",
    "85|Vous êtes connecté avec|15|16|FFFF00|-2|360|-||CONNECTE",
    "86|Vous jouez avec les pions    |15|14|FFFFAA|-2|505|-||PIONS",
    "87|Adresse du serveur Internet :|15|12|80BFFF|-2|310|-||SERVEUR",
    "88|Premier joueur|4|17|FFFF00|-2|340|-||",
    "89|Second joueur|4|17|FFFF00|-2|440|-||",
    "90|Nouvelle partie|4|30|FFFF00|-1|80|-||",
    "91|Nom des joueurs|4|20|00FFFF|-2|250|-|u|",
    "92|Deux joueurs|4|25|FFFF00|-1|150|-||",
    "93|Nouvelle partie|7|30|FFFF00|-1|80|-||",
    "94|Contre un joueur virtuel|7|25|FFFF00|-1|150|-||",
    "95|Choix de l'adversaire|7|20|00FFFF|-2|250|-|u|",
    "96|Nouvelle partie|8|30|FFFF00|-1|80|-||",
    "97|Contre l'ordinateur|8|25|FFFF00|-1|150|-||",
    "98|Niveau de jeu|8|20|00FFFF|-2|250|-|u|",
    "99|Reprendre|10|18|FFFFAA/FFFF00/FFFFFF|-1|115|-4||",
    "100|Nouvelle partie|10|18|FFFFAA/FFFF00/FFFFFF|-1|115|-6||",
    "101|Déconnexion|10|18|FFFFAA/FFFF00/FFFFFF|-1|255|-19||",
    "102|Ouvrir|10|18|FFFFAA/FFFF00/FFFFFF|-1|185|-3||",
    "103|Enregistrer|10|18|FFFFAA/FFFF00/FFFFFF|-1|255|-5||",
    "104|Retour au menu|10|18|FFFFAA/FFFF00/FFFFFF|-1|325|-2||",
    "105|Quitter|10|18|FFFFAA/FFFF00/FFFFFF|-1|395|-1||",
    "106|Jouer|11|12|A8FFA8/00FF00/FFFFFF|80|245|-13||",
    "107|Sauver|11|12|A8FFA8/00FF00/FFFFFF|80|245|-5||",
    "108|Annuler|11|12|FFFFAA/FFFF00/FFFFFF|156|245|-4||",
    "109|Annuler|12|12|FFFFAA/FFFF00/FFFFFF|230|115|-4||",
    "110|Oui|12|12|FFFFAA/FFFF00/FFFFFF|60|125|-8||",
    "111|Non|12|12|FFFFAA/FFFF00/FFFFFF|135|125|-14||",
    "112|OK|12|12|FFFFAA/FFFF00/FFFFFF|150|125|-9||",
    "113|Annuler|12|12|FFFFAA/FFFF00/FFFFFF|210|125|-15||",
};

std::string Hex(uint32_t c) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "%06X", c);
    return texte;
}

std::string Compacte(int n, const TListeLabel& l) {
    std::ostringstream s;
    const std::string nom = std::string(l.Nom) == AdresseAuteurAffichee ? "WEB" : l.Nom;
    s << n << '|' << nom << '|' << l.Page << '|' << l.Taille << '|' << Hex(l.Couleur[0]);
    if (l.Clic) s << '/' << Hex(l.Couleur[1]) << '/' << Hex(l.Couleur[2]);
    s << '|' << l.Hz << '|' << l.Vt << '|';
    if (l.Clic)
        s << l.ActionPage;
    else
        s << '-';
    s << '|' << (l.Style == StyleSouligne ? "u" : "") << '|' << l.Role;
    return s.str();
}

} // namespace

TEST(TableLibelles, ChaqueLigneCommeLaTable) {
    ASSERT_EQ(std::size(TableAttendue), ListeLibelles.size());
    for (size_t i = 0; i < ListeLibelles.size(); ++i)
        EXPECT_EQ(TableAttendue[i], Compacte(static_cast<int>(i) + 1, ListeLibelles[i]));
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
