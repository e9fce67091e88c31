/*
 * Holds the table of every label drawn on the program's screens, each row carrying its text,
 * numeric layout values, colours, a clickable flag, an action, a style and a tag, and the helpers
 * that read it. Rows are numbered from 1 and looked up by position: PlageLibelles gives the block
 * of rows owned by each kind of screen, ProprietaireLibelle maps a page to that kind, and
 * LigneCommande finds the clickable row that triggers an action on a page. TexteLibelle turns a
 * row into display text by filling in the port, version and date and padding it. The remaining
 * helpers derive a shadow offset and colour from a size and colour, and a left edge from the row's
 * horizontal value.
 */
#include "windows/libelles.h"

#include <algorithm>

#include "network/noms.h"

// clang-format off
const std::array<TListeLabel, NombreLibelles> ListeLibelles = {{
    {AdresseAuteurAffichee, 0, 10, {0x0080FF, 0x6FB7FF, 0x00FFFF}, -1, 240, true, -24, StyleSouligne, ""}, // 1
    {"Nouvelle partie", 0, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 340, true, 1, StyleAucun, ""}, // 2
    {"Chargement d'une partie", 0, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 440, true, -4, StyleAucun, ""}, // 3
    {"Joueurs virtuels", 0, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 540, true, -20, StyleAucun, ""}, // 4
    {"Quitter", 0, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, -1, StyleAucun, ""}, // 5
    {"Contre l'ordinateur", 1, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 340, true, 8, StyleAucun, ""}, // 6
    {"Contre un joueur virtuel", 1, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 425, true, 7, StyleAucun, "AVECVIRTUEL"}, // 7
    {"Deux joueurs", 1, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 510, true, 4, StyleAucun, ""}, // 8
    {"Jeu en réseau", 1, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 595, true, 5, StyleAucun, ""}, // 9
    {"Précédent", 1, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 0, StyleAucun, ""}, // 10
    {"Créer une partie", 5, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 360, true, 13, StyleAucun, ""}, // 11
    {"Rejoindre une partie", 5, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 415, true, 6, StyleAucun, ""}, // 12
    {"Créer une partie", 5, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 540, true, 14, StyleAucun, ""}, // 13
    {"Rejoindre une partie", 5, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 595, true, 15, StyleAucun, ""}, // 14
    {"Précédent", 5, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 1, StyleAucun, ""}, // 15
    {"Lancer le serveur", 13, 25, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 580, true, -5, StyleAucun, "LANCER"}, // 16
    {"Stopper le serveur", 13, 25, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 580, true, -17, StyleAucun, "STOPPER"}, // 17
    {"Jouer", 13, 30, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 580, true, -13, StyleAucun, "JOUER"}, // 18
    {"Précédent", 13, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 5, StyleAucun, "PRECEDENT"}, // 19
    {"Contacter le serveur", 6, 25, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 580, true, -18, StyleAucun, "CONTACTER"}, // 20
    {"Précédent", 6, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 5, StyleAucun, "PRECEDENT"}, // 21
    {"Créer la partie", 14, 25, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 610, true, -21, StyleAucun, "LANCER"}, // 22
    {"Annuler la partie", 14, 25, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 610, true, -22, StyleAucun, "STOPPER"}, // 23
    {"Jouer", 14, 30, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 610, true, -13, StyleAucun, "JOUER"}, // 24
    {"Précédent", 14, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 5, StyleAucun, "PRECEDENT"}, // 25
    {"Rejoindre la partie", 15, 25, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 595, true, -23, StyleAucun, "CONTACTER"}, // 26
    {"Précédent", 15, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 5, StyleAucun, "PRECEDENT"}, // 27
    {"Générer le script PHP du relais", 14, 10, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 555, true, -25, StyleAucun, "SERVEUR"}, // 28
    {"Jouer", 4, 30, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 580, true, -13, StyleAucun, ""}, // 29
    {"Précédent", 4, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 1, StyleAucun, ""}, // 30
    {"Jouer", 7, 30, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 580, true, -13, StyleAucun, ""}, // 31
    {"Précédent", 7, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 1, StyleAucun, ""}, // 32
    {"Difficile", 8, 15, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 780, 350, true, -12, StyleAucun, ""}, // 33
    {"Intermédiaire", 8, 15, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 780, 420, true, -11, StyleAucun, ""}, // 34
    {"Facile", 8, 15, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 780, 490, true, -10, StyleAucun, ""}, // 35
    {"Jouer", 8, 30, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, -2, 580, true, -13, StyleAucun, ""}, // 36
    {"Précédent", 8, 22, {0xFF8080, 0xFF0000, 0xFFFFFF}, -2, 690, true, 1, StyleAucun, ""}, // 37
    {"Jouer", 13, 30, {0x909090, 0x909090, 0x909090}, -2, 580, false, 0, StyleAucun, "JOUERGRIS"}, // 38
    {"Jouer", 14, 30, {0x909090, 0x909090, 0x909090}, -2, 610, false, 0, StyleAucun, "JOUERGRIS"}, // 39
    {"Alvane", 0, 45, {0x00FF40, 0x00FF40, 0x00FF40}, -1, 30, false, 0, StyleAucun, ""}, // 40
    {"Date", 0, 14, {0xFF80FF, 0xFF80FF, 0xFF80FF}, -1, 190, false, 0, StyleAucun, ""}, // 41
    {"Version", 0, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 110, false, 0, StyleAucun, ""}, // 42
    {"Nouvelle partie", 1, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 43
    {"Contre un joueur virtuel", 1, 22, {0xC0C0C0, 0xC0C0C0, 0xC0C0C0}, -2, 425, false, 0, StyleAucun, "SANSVIRTUEL"}, // 44
    {"Mode de jeu", 1, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 45
    {"Nouvelle partie", 5, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 46
    {"Réseau ...", 5, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 47
    {"Mode réseau", 5, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 48
    {"Réseau local", 5, 16, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 310, false, 0, StyleAucun, ""}, // 49
    {"Sur Internet", 5, 16, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 490, false, 0, StyleAucun, ""}, // 50
    {"Nouvelle partie", 13, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 51
    {"Serveur réseau", 13, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 52
    {"Créer une partie", 13, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 53
    {"Votre adresse IP est :", 13, 16, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 350, false, 0, StyleAucun, "ADRESSE"}, // 54
    {"Communiquez-la à votre adversaire,", 13, 10, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 450, false, 0, StyleAucun, "ADRESSE"}, // 55
    {"et lancez le serveur en l'attente d'une réponse (port %s).", 13, 10, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 470, false, 0, StyleAucun, "ADRESSE"}, // 56
    {"En attente d'un adversaire...", 13, 14, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 660, false, 0, StyleAucun, "ATTENTE"}, // 57
    {"Vous êtes connecté avec", 13, 16, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 400, false, 0, StyleAucun, "CONNECTE"}, // 58
    {"Nouvelle partie", 6, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 59
    {"Client réseau", 6, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 60
    {"Entrez l'adresse IP du serveur :", 6, 16, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 350, false, 0, StyleAucun, "ADRESSE"}, // 61
    {"Rejoindre une partie", 6, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 62
    {"En attente d'une réponse...", 6, 14, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 590, false, 0, StyleAucun, "ATTENTE"}, // 63
    {"En attente de votre adversaire...", 6, 14, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 590, false, 0, StyleAucun, "PATIENTER"}, // 64
    {"Vous êtes connecté avec", 6, 16, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 360, false, 0, StyleAucun, "CONNECTE"}, // 65
    {"Vous jouez avec les pions    ", 6, 14, {0xFFFFAA, 0xFFFFAA, 0xFFFFAA}, -2, 505, false, 0, StyleAucun, "PIONS"}, // 66
    {"Nouvelle partie", 14, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 67
    {"Partie sur Internet", 14, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 68
    {"Créer une partie", 14, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 69
    {"Un code de quatre lettres vous sera donné,", 14, 12, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 320, false, 0, StyleAucun, "INFO"}, // 70
    {"à communiquer à votre adversaire.", 14, 12, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 345, false, 0, StyleAucun, "INFO"}, // 71
    {"Code de la partie :", 14, 16, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 350, false, 0, StyleAucun, "CODE"}, // 72
    {"Communiquez ce code à votre adversaire,", 14, 10, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 450, false, 0, StyleAucun, "CODE"}, // 73
    {"ou laissez-le choisir votre partie dans la liste.", 14, 10, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 470, false, 0, StyleAucun, "CODE"}, // 74
    {"En attente d'un adversaire...", 14, 14, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 670, false, 0, StyleAucun, "ATTENTE"}, // 75
    {"Vous êtes connecté avec", 14, 16, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 400, false, 0, StyleAucun, "CONNECTE"}, // 76
    {"Adresse du serveur Internet :", 14, 12, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 435, false, 0, StyleAucun, "SERVEUR"}, // 77
    {"Nouvelle partie", 15, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 78
    {"Partie sur Internet", 15, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 79
    {"Rejoindre une partie", 15, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 80
    {"Code de la partie :", 15, 12, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 465, false, 0, StyleAucun, "LISTE"}, // 81
    {"Rejoindre la partie", 15, 25, {0x909090, 0x909090, 0x909090}, -2, 595, false, 0, StyleAucun, "GRISE"}, // 82
    {"Connexion en cours...", 15, 14, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 595, false, 0, StyleAucun, "ATTENTE"}, // 83
    {"En attente de votre adversaire...", 15, 14, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 595, false, 0, StyleAucun, "PATIENTER"}, // 84
    {"Vous êtes connecté avec", 15, 16, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 360, false, 0, StyleAucun, "CONNECTE"}, // 85
    {"Vous jouez avec les pions    ", 15, 14, {0xFFFFAA, 0xFFFFAA, 0xFFFFAA}, -2, 505, false, 0, StyleAucun, "PIONS"}, // 86
    {"Adresse du serveur Internet :", 15, 12, {0x80BFFF, 0x80BFFF, 0x80BFFF}, -2, 310, false, 0, StyleAucun, "SERVEUR"}, // 87
    {"Premier joueur", 4, 17, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 340, false, 0, StyleAucun, ""}, // 88
    {"Second joueur", 4, 17, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -2, 440, false, 0, StyleAucun, ""}, // 89
    {"Nouvelle partie", 4, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 90
    {"Nom des joueurs", 4, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 91
    {"Deux joueurs", 4, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 92
    {"Nouvelle partie", 7, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 93
    {"Contre un joueur virtuel", 7, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 94
    {"Choix de l'adversaire", 7, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 95
    {"Nouvelle partie", 8, 30, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 80, false, 0, StyleAucun, ""}, // 96
    {"Contre l'ordinateur", 8, 25, {0xFFFF00, 0xFFFF00, 0xFFFF00}, -1, 150, false, 0, StyleAucun, ""}, // 97
    {"Niveau de jeu", 8, 20, {0x00FFFF, 0x00FFFF, 0x00FFFF}, -2, 250, false, 0, StyleSouligne, ""}, // 98
    {"Statistiques", 0, 22, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -2, 615, true, -27, StyleAucun, ""}, // 99
    {"Reprendre", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 115, true, -4, StyleAucun, ""}, // 100
    {"Nouvelle partie", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 115, true, -6, StyleAucun, ""}, // 101
    {"Déconnexion", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 255, true, -19, StyleAucun, ""}, // 102
    {"Ouvrir", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 185, true, -3, StyleAucun, ""}, // 103
    {"Enregistrer", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 255, true, -5, StyleAucun, ""}, // 104
    {"Retour au menu", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 325, true, -2, StyleAucun, ""}, // 105
    {"Quitter", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 395, true, -1, StyleAucun, ""}, // 106
    {"Annuler le coup", 10, 18, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, -1, 465, true, -26, StyleAucun, ""}, // 107
    {"Jouer", 11, 12, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, 80, 245, true, -13, StyleAucun, ""}, // 108
    {"Sauver", 11, 12, {0xA8FFA8, 0x00FF00, 0xFFFFFF}, 80, 245, true, -5, StyleAucun, ""}, // 109
    {"Annuler", 11, 12, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 156, 245, true, -4, StyleAucun, ""}, // 110
    {"Annuler", 12, 12, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 230, 115, true, -4, StyleAucun, ""}, // 111
    {"Oui", 12, 12, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 60, 125, true, -8, StyleAucun, ""}, // 112
    {"Non", 12, 12, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 135, 125, true, -14, StyleAucun, ""}, // 113
    {"OK", 12, 12, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 150, 125, true, -9, StyleAucun, ""}, // 114
    {"Annuler", 12, 12, {0xFFFFAA, 0xFFFF00, 0xFFFFFF}, 210, 125, true, -15, StyleAucun, ""}, // 115
}};
// clang-format on

TProprietaireLibelle ProprietaireLibelle(int32_t page) {
    // Only three pages have their own owner; every other page number, including unknown ones,
    // belongs to the general menu.
    switch (page) {
    case PageParchemin:
        return TProprietaireLibelle::MenuParchemin;
    case PageOuverture:
        return TProprietaireLibelle::Ouverture;
    case PageInformations:
        return TProprietaireLibelle::Informations;
    default:
        return TProprietaireLibelle::MenuGeneral;
    }
}

// The four ranges, read as inclusive bounds, cover rows 1 to 115 with no overlap. They match the
// table's tail blocks: rows 100–107 have 10 in their second column, 108–110 have 11, and 111–115
// have 12.
TPlageLibelles PlageLibelles(TProprietaireLibelle proprietaire) {
    switch (proprietaire) {
    case TProprietaireLibelle::MenuGeneral:
        return {1, 99};
    case TProprietaireLibelle::MenuParchemin:
        return {100, 107};
    case TProprietaireLibelle::Ouverture:
        return {108, 110};
    case TProprietaireLibelle::Informations:
        return {111, 115};
    }
    // Reached only for a value outside the enumeration; its end is below its start, so a loop from
    // start to end visits no row.
    return {1, 0};
}

// Scans the rows in order and returns the 1-based number of the first row whose page matches,
// which is clickable, and whose action matches. Earlier rows win when several match, and 0 means
// no row matched. Non-clickable rows never match, even when they have the same page and text as a
// clickable one.
int32_t LigneCommande(int32_t page, int32_t action) {
    for (int32_t n = 1; n <= NombreLibelles; ++n) {
        // The row number n is 1-based, so the array index is n - 1.
        const TListeLabel& ligne = ListeLibelles[static_cast<size_t>(n - 1)];
        if (ligne.Page == page && ligne.Clic && ligne.ActionPage == action) return n;
    }
    return 0;
}

// Builds display text from a copy of the row's name, leaving the table untouched.
std::string TexteLibelle(const TListeLabel& ligne, const TInfosProgramme& infos) {
    std::string texte = ligne.Nom;
    // Only the first "%s" is replaced; for example port 1234 turns "(port %s)." into "(port
    // 1234).".
    if (const size_t p = texte.find("%s"); p != std::string::npos)
        texte.replace(p, 2, std::to_string(infos.Port));
    // The version is added only when the whole name is exactly "Version", giving for instance
    // "Version 2.5", or "Version 0.0" when the version is not readable.
    if (texte == "Version") {
        texte += ' ';
        texte += infos.VersionLisible
                     ? std::to_string(infos.VersionMajeure) + "." + std::to_string(infos.VersionMineure)
                     : "0.0";
    }
    // Unlike the version test, this is a substring search: everything from "Date" onward is
    // replaced by the capitalized month name and the year.
    if (const size_t p = texte.find("Date"); p != std::string::npos) {
        // The month is clamped so any value indexes NomsMois safely: 0 uses the first name, and 13
        // uses the twelfth.
        const int32_t mois = std::clamp(infos.Mois, 1, 12);
        texte = texte.substr(0, p) + Capitaliser(NomsMois[static_cast<size_t>(mois - 1)]) + " " +
                std::to_string(infos.Annee);
    }
    // Un libellé souligné garde sa largeur exacte ; les autres respirent d'un blanc.
    if (ligne.Style != StyleSouligne) texte = " " + texte + " ";
    return texte;
}

// The shadow offset grows with the text size: sizes up to 11 give 1 pixel, 12 to 29 give 2, and 30
// and above give 3; for example 10 gives 1, 22 gives 2 and 45 gives 3.
int32_t DecalageOmbre(int32_t taille) {
    if (taille <= 11) return 1;
    if (taille <= 29) return 2;
    return 3;
}

// Darkens each 8-bit channel of a 0xRRGGBB colour by 100, floored at 0. For example 0xFFFF00
// becomes 0x9B9B00, and 0x80BFFF becomes 0x1C5B9B. Any bits above the low 24 are dropped.
uint32_t CouleurOmbre(uint32_t couleur) {
    uint32_t resultat = 0;
    for (int decalage : {16, 8, 0}) {
        // Each channel is taken out as a signed value so that subtracting 100 can go below zero
        // before the clamp.
        const int32_t composante = static_cast<int32_t>((couleur >> decalage) & 0xFF);
        resultat |= static_cast<uint32_t>(std::max(0, composante - 100)) << decalage;
    }
    return resultat;
}

// The two special values centre the image, either in the window or on the menu's centre; any other
// value is used as the left edge itself. For example, a window 800 wide and an image 200 wide give
// 400 - 100 = 300 in the first case.
int32_t GaucheLibelle(int32_t hz, int32_t largeurFenetre, int32_t largeurImage) {
    if (hz == CentreFenetre) return largeurFenetre / 2 - largeurImage / 2;
    if (hz == CentreMenu) return AbscisseCentreMenu - largeurImage / 2;
    return hz;
}
