// Le jeu installé pour tous : son dossier ne s'écrit pas, tous ses fichiers vont dans le
// dossier des données de l'utilisateur, mêmes noms, même disposition. Et le dialogue des
// fichiers de Qt, en français, qui s'ouvre dans les documents avec le nom proposé.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>

#include "scenario.h"
#include "shell/dossiers.h"

using namespace std::chrono_literals;

namespace {

constexpr int LigneGenererScript = 28;

// Ce que le jeu écrit quand il tourne (les deux listes restent d'accord avec l'aide).
const QStringList FichiersDuJeu = {QStringLiteral("Alvane.ini"), QStringLiteral("Joueurs"),
                                   QStringLiteral("Parties"), QStringLiteral("Alvane.chm"),
                                   QStringLiteral(".Alvane.verrou")};

// Le dossier du programme marqué « installé pour tous » et rendu non inscriptible, pour la
// durée du scénario (rendu inscriptible à la fin : le dossier est vidé au prochain essai).
class TDossierProtege {
public:
    explicit TDossierProtege(const QString& dossier) : FDossier(dossier.toLocal8Bit()) {
        QFile marque(dossier + QLatin1Char('/') + QString::fromLatin1(FichierMarqueInstallation));
        if (marque.open(QIODevice::WriteOnly)) marque.write("installé\n");
        ::chmod(FDossier.constData(), 0555);
    }
    ~TDossierProtege() { ::chmod(FDossier.constData(), 0755); }

private:
    QByteArray FDossier;
};

// Nombre de couleurs dans la zone (plafonné) : une fenêtre pas encore peinte n'en a qu'une ou deux.
int CouleursDistinctes(const QImage& image, const QRect& zone) {
    QSet<QRgb> vues;
    const QRect z = zone.intersected(image.rect());
    for (int y = z.top(); y <= z.bottom() && vues.size() <= 64; y += 3)
        for (int x = z.left(); x <= z.right(); x += 3) vues.insert(image.pixel(x, y));
    return static_cast<int>(vues.size());
}

} // namespace

TEST_F(Scenario, InstalleLectureSeule) {
    TAlvaneX& alvane = Programme();
    const QString maison = alvane.Chemin(QStringLiteral("maison"));
    QDir().mkpath(maison);
    alvane.Environnement << QStringLiteral("HOME=") + maison << QStringLiteral("XDG_DATA_HOME=");
    const QString donnees = maison + QStringLiteral("/.local/share/Alvane/");
    TDossierProtege protege(alvane.Dossier());

    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());
    // Premier démarrage : joueurs fournis et aide déposés chez l'utilisateur, rien à côté du programme.
    // L'aide se copie après la première image, les réglages en tout dernier : eux parus, le
    // démarrage a tout écrit.
    VERIFIER(Attendre([&] { return QFileInfo::exists(donnees + QStringLiteral("Alvane.ini")); }, 20s));
    EXPECT_EQ(QDir(donnees + QStringLiteral("Joueurs")).entryList({QStringLiteral("*.kvj")}).size(), 20);
    EXPECT_TRUE(QFileInfo::exists(donnees + QStringLiteral("Alvane.chm")));
    for (const QString& f : FichiersDuJeu) EXPECT_FALSE(QFileInfo::exists(alvane.Chemin(f))) << f.toStdString();

    // « Quitter » : les réglages s'écrivent aussi chez l'utilisateur.
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Quitter));
    const auto livret = Ecran().AttendreFenetre(EstLivret, 10s);
    VERIFIER(livret.has_value());
    Ecran().Cliquer(livret->Cadre.center());
    EXPECT_EQ(alvane.AttendreFin(alvane.Premier()), 0);
    EXPECT_TRUE(QFileInfo::exists(donnees + QStringLiteral("Alvane.ini")));
    EXPECT_FALSE(QFileInfo::exists(donnees + QStringLiteral("Temporaire")));
    for (const QString& f : FichiersDuJeu) EXPECT_FALSE(QFileInfo::exists(alvane.Chemin(f))) << f.toStdString();
}

TEST_F(Scenario, DialogueFichiersFrancais) {
    TAlvaneX& alvane = Programme();
    const QString maison = alvane.Chemin(QStringLiteral("maison"));
    const QString documents = maison + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    alvane.Environnement << QStringLiteral("HOME=") + maison << QStringLiteral("XDG_CONFIG_HOME=") + maison + QStringLiteral("/.config");
    const TFenetreX menu = DemarrerMenu(alvane);
    ASSERT_FALSE(HasFailure());

    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::NouvellePartie));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::Reseau));
    VERIFIER(CliquerLibelle(Ecran(), menu, Ligne::CreerInternet));
    VERIFIER(CliquerLibelle(Ecran(), menu, LigneGenererScript));
    const auto dialogue = Ecran().AttendreFenetre(
        [](const TFenetreX& f) { return f.Titre == QStringLiteral("Enregistrer le script PHP du relais"); }, 10s);
    VERIFIER(dialogue.has_value());
    // Peint (boutons, liste, champ du nom) avant la capture qui montre ses textes et avant la touche.
    VERIFIER(Attendre([&] { return CouleursDistinctes(Ecran().Capture(), dialogue->Cadre) > 20; }, 10s));
    alvane.Sauver(QStringLiteral("dialogue"));

    // Entrée dès que le dialogue a le clavier : le nom proposé, dans les documents, sans rien taper.
    VERIFIER(AttendreClavier(*dialogue));
    Ecran().Touche("Return");
    const QString script = documents + QStringLiteral("/index.php");
    VERIFIER(Attendre([&] { return QFileInfo(script).size() > 0; }, 10s));
    EXPECT_FALSE(QFileInfo::exists(maison + QStringLiteral("/index.php")));
    // La boîte qui dit où il est, fermée par Entrée : le menu reste seul.
    const auto message = Ecran().AttendreFenetre(
        [&](const TFenetreX& f) { return f.Id != menu.Id && f.Id != dialogue->Id; }, 10s);
    VERIFIER(message.has_value());
    VERIFIER(Attendre([&] { return CouleursDistinctes(Ecran().Capture(), message->Cadre) > 20; }, 10s));
    VERIFIER(AttendreClavier(*message));
    Ecran().Touche("Return");
    VERIFIER(Attendre([&] { return Ecran().Fenetres().size() == 1; }, 10s));
}
