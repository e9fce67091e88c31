// Ce qu'une session de bureau fait au programme : le tuer pendant un enregistrement (ses
// fichiers provisoires restent, le démarrage suivant les efface) et lui demander de finir
// (SIGTERM, comme à la fermeture de session) en plein entraînement d'un joueur virtuel.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <map>

#include "scenario.h"

using namespace std::chrono_literals;

namespace {

void Ecrire(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Les archives des joueurs, octet pour octet.
std::map<QString, QByteArray> Archives(const QString& dossier) {
    std::map<QString, QByteArray> archives;
    for (const QString& nom : QDir(dossier).entryList({QStringLiteral("*.kvj")}, QDir::Files)) {
        QFile f(dossier + QLatin1Char('/') + nom);
        if (f.open(QIODevice::ReadOnly)) archives[nom] = f.readAll();
    }
    return archives;
}

} // namespace

// Un enregistrement tué a laissé ses fichiers provisoires à côté des emplacements, des
// paramètres et des archives : le démarrage suivant les efface, et rien d'autre.
TEST_F(Scenario, ProvisoiresAbandonnesEffacesAuDemarrage) {
    TAlvaneX& alvane = Programme();
    const QStringList abandonnes = {QStringLiteral(".Alvane.ini.k1LL3d"), QStringLiteral("Parties/.Alvane1.kv.aB3xY9"),
                                    QStringLiteral("Parties/.Alvane7.kv.000000")};
    const QStringList gardes = {QStringLiteral("Parties/Alvane2.kv"), QStringLiteral("Parties/.notes.txt.aB3xY9")};
    for (const QString& f : abandonnes + gardes)
        Ecrire(alvane.Chemin(f), "[Partie]\r\n");
    DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    VERIFIER(Attendre([&] {
        for (const QString& f : abandonnes)
            if (QFileInfo::exists(alvane.Chemin(f))) return false;
        return true;
    }, 10s));
    for (const QString& f : gardes)
        EXPECT_TRUE(QFileInfo::exists(alvane.Chemin(f))) << f.toStdString();
}

// « 10 000 » parties d'entraînement lancées dans la fenêtre de gestion, puis SIGTERM : le
// programme finit sans attendre la fin de l'entraînement, comme après « Annuler » — aucune
// archive n'a changé, aucun fichier provisoire ne reste.
TEST_F(Scenario, SignalPendantEntrainement) {
    TAlvaneX& alvane = Programme();
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    const QString dossier = alvane.Chemin(QStringLiteral("Joueurs"));
    const std::map<QString, QByteArray> avant = Archives(dossier);
    ASSERT_EQ(avant.size(), 20u);

    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::JoueursVirtuels));
    const auto gestion = Ecran().AttendreFenetre(
        [](const TFenetreX& f) { return f.Titre.startsWith(QStringLiteral("Gestion des joueurs virtuels")); }, 10s);
    VERIFIER(gestion.has_value());
    const QPoint g = gestion->Cadre.topLeft();
    // Le visage du premier joueur peint dans son cadre : la fenêtre a lu sa liste.
    const QRect visage(g + QPoint(10 + 14 + 12, 46 + 110 + 10), QSize(145, 180));
    VERIFIER(Attendre([&] { return ZonePeinte(Ecran().Capture(), visage); }, 10s));

    // « 10 000 » dans la liste des parties (sa dernière ligne), puis « Entraîner ».
    VERIFIER(LancerEntrainement(g));
    // La barre avance : les parties d'entraînement se jouent.
    const QRect barre(g + QPoint(24, 521), QSize(444, 14));
    int rempli = 0;
    VERIFIER(Attendre([&] { return (rempli = PixelsDeProgression(Ecran().Capture(), barre)) > 0; }, 20s));
    VERIFIER(Attendre([&] { return PixelsDeProgression(Ecran().Capture(), barre) > rempli; }, 20s));

    const pid_t pid = alvane.Premier();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Bien moins que l'entraînement entier, même sous les sanitiseurs.
    EXPECT_EQ(alvane.AttendreFin(pid, 10s), 0) << alvane.Journal().toStdString();
    EXPECT_FALSE(alvane.Vivant(pid));
    // L'entraînement annulé n'a rien enregistré.
    EXPECT_TRUE(Archives(dossier) == avant);
    EXPECT_TRUE(QDir(dossier).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());
}
