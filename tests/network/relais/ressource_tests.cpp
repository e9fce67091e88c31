// Le script tel que le programme le porte et l'exporte : ressource "RELAIS", en CR LF.
#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

#include "serveur_php.h"

namespace {

std::string LireRessource() {
    QFile f(":/RELAIS");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

TEST(ScriptRelaisRessource, EstLeScriptSourceEnFinsDeLigneCRLF) {
    const std::string source = ScriptRelaisSource();
    ASSERT_FALSE(source.empty());
    ASSERT_EQ(source.find('\r'), std::string::npos);
    std::string attendu;
    for (char c : source)
        attendu += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(LireRessource(), attendu);
}

// Les textes du script (réponses, .htaccess) gardent leurs LF même dans la copie CR LF.
TEST(ScriptRelaisRessource, LaCopieExporteeFonctionne) {
    TServeurPhp serveur(LireRessource());
    ASSERT_TRUE(serveur.Pret());
    EXPECT_EQ(serveur.Poster({{"action", "version"}}).Corps, "OK\tAlvane-relais\t1\n");
    EXPECT_EQ(serveur.Poster({{"action", "liste"}}).Corps, "OK\n");
    EXPECT_EQ(LireFichier(serveur.Donnees() / ".htaccess").find('\r'), std::string::npos);
}

} // namespace
