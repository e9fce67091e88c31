// Adresses locales et noms des joueurs.
#include <gtest/gtest.h>

#include "network/identite.h"

namespace {

TEST(Identite, CartesAvecPasserelleDAbord) {
    const std::vector<TCarteReseau> cartes = {
        {"Carte virtuelle", {"192.168.56.1", " 0.0.0.0 "}, ""},
        {" Wi-Fi ", {"127.0.0.1", " 10.0.0.12", ""}, " 10.0.0.1 "},
        {"Tunnel", {"172.16.0.2"}, "0.0.0.0"},
        {"Bouclage", {"127.0.0.1"}, ""},
    };
    EXPECT_EQ(
        ListerAdressesLocales(cartes),
        (std::vector<std::string>{"10.0.0.12=Wi-Fi", "192.168.56.1=Carte virtuelle", "172.16.0.2=Tunnel"}));
    EXPECT_EQ(PremiereAdresseLocale(ListerAdressesLocales(cartes), "1.2.3.4"), "10.0.0.12");
    EXPECT_EQ(PremiereAdresseLocale({}, "1.2.3.4"), "1.2.3.4");
    EXPECT_TRUE(ListerAdressesLocales({}).empty());
}

TEST(Identite, AdresseParNomHote) {
    using A = std::array<unsigned char, 4>;
    const struct {
        const char* Nom;
        std::vector<A> Adresses;
        std::string Attendue;
    } cas[] = {
        {"rien", {}, "127.0.0.1"},
        {"bouclage seul", {A{127, 0, 1, 1}}, "127.0.0.1"},
        {"la dernière publique", {A{8, 8, 8, 8}, A{127, 0, 0, 1}, A{9, 9, 9, 9}}, "9.9.9.9"},
        {"la première privée gagne", {A{8, 8, 8, 8}, A{172, 20, 1, 2}, A{10, 0, 0, 1}}, "172.20.1.2"},
        {"172.32 n'est pas privée", {A{172, 32, 0, 1}, A{192, 168, 1, 5}}, "192.168.1.5"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(AdresseParNomHote(c.Adresses), c.Attendue);
    }
}

TEST(Identite, NomsDesJoueurs) {
    // Each word is capitalised and the name is cut to 15 characters.
    EXPECT_EQ(NomJoueurLocal("jean-PIERRE dupont", "", "jpd"), "Jean-Pierre Dup"); // 15 caractères d'abord
    EXPECT_EQ(NomJoueurLocal("  ", "Marie Curie", "mc"), "Marie Curie");
    // Both first arguments are blank, so the third is used with its digits removed; a name without
    // letters falls back to "Joueur".
    EXPECT_EQ(NomJoueurLocal("", "", "r2d2"), "Rd");
    EXPECT_EQ(NomJoueurLocal("1234", "", "..."), "Joueur");
    EXPECT_EQ(NomJoueurLocal("", "", ""), "Joueur");
    EXPECT_EQ(NomAdversaire("  bob  "), "Bob");
    EXPECT_EQ(NomAdversaire("\x01\x02 42"), "Adversaire");
}

} // namespace
