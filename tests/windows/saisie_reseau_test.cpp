// Ce que l'on tape sur les pages du réseau, filtré sans fenêtre.
#include <gtest/gtest.h>

#include "windows/saisie_reseau.h"

TEST(SaisieReseau, AdresseIPFiltreePendantLaFrappe) {
    // Each pair is the typed text and what the filter keeps. A character that would break the
    // address is dropped, and typing goes on. For example, "300" keeps "30" because 300 is above
    // 255, a fourth digit in a group is cut, and a leading or doubled dot is removed.
    const std::pair<const char*, const char*> cas[] = {
        {"192.168.1.10", "192.168.1.10"}, {"300", "30"},  {"1..2", "1.2"},         {".5", "5"},
        {"1234", "123"},                  {"1.2.3.4.5", "1.2.3.45"}, {"25a6.x1", "25.1"}, {"255.256", "255.25"},
        {"", ""},                         {"0.0.0.0", "0.0.0.0"},
    };
    for (const auto& [tape, garde] : cas)
        EXPECT_EQ(FiltrerAdresseIP(tape), garde) << tape;
    // « Contacter le serveur » : une fois le chiffre après le troisième point tapé.
    EXPECT_FALSE(AdresseIPCommencee("192.168.1."));
    EXPECT_TRUE(AdresseIPCommencee("192.168.1.1"));
    // With only two dots the address counts as not started, however many digits there are.
    EXPECT_FALSE(AdresseIPCommencee("192.168.11"));
}

TEST(SaisieReseau, CodeDeQuatreLettres) {
    EXPECT_EQ(FiltrerCodePartie("abcd"), "ABCD");
    // Letters are upper-cased and anything else is skipped.
    EXPECT_EQ(FiltrerCodePartie("a1b-c d!e"), "ABCD");
    EXPECT_EQ(FiltrerCodePartie("é12"), "");
    EXPECT_TRUE(CodePartieComplet("ABCD"));
    EXPECT_FALSE(CodePartieComplet("ABC"));
    // Four characters are not enough: each one must be a letter.
    EXPECT_FALSE(CodePartieComplet("AB1D"));
}

TEST(SaisieReseau, BulleDeLAdresse) {
    EXPECT_EQ(BulleAdresseIP({"10.0.0.2=Carte A"}, 0), "Carte réseau : Carte A");
    // With more than one card, the index chooses the name shown, and the count shows as index + 1
    // over the list size.
    EXPECT_EQ(BulleAdresseIP({"10.0.0.2=Carte A", "192.168.1.3=Carte B"}, 1),
              "Carte réseau : Carte B\r\nCliquez sur l'adresse pour choisir une autre carte (2/2).");
}
