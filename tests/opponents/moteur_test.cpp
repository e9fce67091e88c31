/*
 * Drives the text command engine RepondreMoteur, which answers one line with one line: "ok",
 * space-separated numbers, or a message starting with "erreur" after which the engine keeps going.
 * Boards are sent as 42 digits in column order, built by replaying moves on the global match. The
 * virtuel answer is rebuilt from ChoisirCoup under the same seed, and a fuzzing loop checks that
 * arbitrary lines never give a multi-line answer.
 */
#include <gtest/gtest.h>

#include "opponents/choix.h"
#include "opponents/moteur.h"
#include "positions.h"
#include "shell/hasard.h"

namespace {

// Plateau de la commande : 42 chiffres en ordre de colonnes.
std::string Texte(const std::string& coups) {
    // Each cell value from CellulesDe becomes one digit, so "515253" gives a 42-character board.
    std::string texte;
    for (int32_t v : CellulesDe(coups))
        texte += static_cast<char>('0' + v);
    return texte;
}

} // namespace

TEST(Moteur, Reponses) {
    const std::string vide(42, '0');
    std::string flottant = vide;
    // Index 1 in column order is row 2 of column 1 while row 1 stays empty, which the engine
    // rejects as an invalid board.
    flottant[1] = '1'; // un pion sur la ligne 2 d'une colonne vide
    struct TCas {
        std::string Commande, Reponse;
    };
    // A trailing carriage return is accepted, the cle answers match the CleEtat bytes, and each
    // malformed line gets a single error line naming the bad field.
    const TCas cas[] = {
        {"graine 42", "ok"},
        {"graine 7\r", "ok"},
        {"alphabeta 7 1 " + Texte("515253"), "5"},
        {"alphabeta 4 2 " + Texte("41424"), "4"},
        {"mesure 5 0 " + Texte("515253"), "3 2 1"},
        {"mesure 5 1 " + Texte("515253"), "3 2 1"},
        {"mesure 4 0 " + Texte("515253"), "0 0 0"},
        {"mesure 3 1 " + Texte("515253"), "1 2 2"},
        {"cle 2", "0 54"},
        {"cle 0000002", "0 54"},
        {"cle", ""},
        {"cle " + std::string(42, '1'), "121 121 121 121 121 121 121 121 108"},
        {"apprendre 5 1 1 12 1202 12021 120212 1202121 12021210002", "1000 250 625 438 531 484 508"},
        {"apprendre 5 0 1", "500"},
        {"niveau 10 4 3 0 0", "5"},
        {"niveau 10 4 0 3299 3000", "4"},
        {"niveau 6 4 1000 1000 0", "6"},
        // Mal formées : une ligne « erreur … » et l'outil continue.
        {"", "erreur commande vide"},
        {"graine", "erreur usage : graine N"},
        {"graine -1", "erreur graine invalide"},
        {"alphabeta 7 3 " + vide, "erreur trait invalide (1 ou 2)"},
        {"alphabeta 256 1 " + vide, "erreur profondeur invalide (0..255)"},
        {"alphabeta 7 1 " + flottant, "erreur plateau invalide"},
        {"alphabeta 7 1 " + vide + "0", "erreur plateau invalide"},
        {"alphabeta 7 1 " + std::string(42, '2'), "erreur plateau plein"},
        {"mesure 8 0 " + vide, "erreur colonne invalide (1..7)"},
        {"mesure 1 2 " + vide, "erreur fenêtre invalide (0 ou 1)"},
        {"virtuel 11 5 0 0 1 " + vide, "erreur niveau invalide (1..10)"},
        {"virtuel 5 5 6 0 1 " + vide, "erreur style invalide (-5..5)"},
        {"cle 3", "erreur position invalide"},
        {"cle " + std::string(43, '0'), "erreur position invalide"},
        {"apprendre 5 3 1", "erreur gagnant invalide (0, 1 ou 2)"},
        {"apprendre 5 1", "erreur usage : apprendre CA GAGNANT POSITION..."},
        {"niveau 10 4 x 0 0", "erreur nombre invalide"},
        {"jouer 4", "erreur commande inconnue : jouer"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Commande);
        EXPECT_EQ(RepondreMoteur(c.Commande), c.Reponse);
    }
}

TEST(Moteur, VirtuelDonneLesSeptScoresPuisLeChoix) {
    const std::string plateau = Texte("717263");
    const TCellules cellules = CellulesDe("717263");
    ASSERT_EQ(RepondreMoteur("graine 3"), "ok");
    // Both sides use seed 3, the engine through "graine" and the test through SemerHasard, so they
    // draw the same numbers for level 6, Concentration 10, Style -2 and Fantaisie 4.
    const std::string reponse = RepondreMoteur("virtuel 6 10 -2 4 1 " + plateau);
    SemerHasard(3);
    TCaractere caractere;
    caractere.Concentration = 10;
    caractere.Style = -2;
    caractere.Fantaisie = 4;
    const TChoix choix = ChoisirCoup(cellules, Jaune, 6, caractere, TMemoire{});
    std::string attendue;
    for (int32_t s : choix.Scores)
        attendue += std::to_string(s) + " ";
    // The answer is the seven scores, each followed by a space, then a slash, the chosen column
    // and the hesitation.
    attendue += "/ " + std::to_string(choix.Colonne) + " " + std::to_string(choix.Hesitation);
    EXPECT_EQ(reponse, attendue);
    EXPECT_EQ(reponse.substr(0, 15), "-999999 -999999");
    // Une colonne pleine garde son score initial.
    EXPECT_NE(RepondreMoteur("virtuel 3 10 0 0 2 " + Texte("444444")).find(" -3000000 "), std::string::npos);
}

TEST(Moteur, LignesQuelconquesSansPlantage) {
    // Des lignes faites de mots de commande, de nombres limites et d'octets quelconques :
    // chacune reçoit une réponse, jamais un plantage ni un dépassement.
    const std::string mots[] = {"graine",
                                "alphabeta",
                                "mesure",
                                "virtuel",
                                "cle",
                                "apprendre",
                                "niveau",
                                "0",
                                "1",
                                "2",
                                "7",
                                "-5",
                                "255",
                                "256",
                                "-2147483648",
                                "2147483647",
                                "99999999999999999999",
                                "0x10",
                                "1e3",
                                "",
                                std::string(42, '0'),
                                std::string(42, '2'),
                                "12021",
                                std::string(300, '1')};
    SemerHasard(77);
    for (int i = 0; i < 3000; ++i) {
        std::string ligne;
        // Each line has a random number of tokens. Most are command words, numbers at the edges of
        // their ranges or long strings, and some are a few arbitrary bytes. Tokens are separated
        // by a space or a tab.
        const int n = Random(8);
        for (int k = 0; k < n; ++k) {
            if (Random(6) == 0) {
                // Tout octet sauf la fin de ligne, qui sépare les commandes avant qu'elles n'arrivent ici.
                for (int b = Random(5); b > 0; --b) {
                    const char octet = static_cast<char>(Random(256));
                    ligne += octet == '\n' ? ' ' : octet;
                }
            } else {
                ligne += mots[Random(static_cast<int32_t>(std::size(mots)))];
            }
            ligne += Random(10) == 0 ? "\t" : " ";
        }
        const std::string reponse = RepondreMoteur(ligne);
        // The only check is that the answer stays on one line.
        ASSERT_EQ(reponse.find('\n'), std::string::npos) << ligne;
    }
}
