#include "scenario.h"

#include <QDateTime>
#include <QImage>

namespace {

QSize TailleImage(const char* nom) {
    return QImage(QStringLiteral(ALVANE_IMAGES "/") + QLatin1String(nom) + QStringLiteral(".png")).size();
}

} // namespace

QString GarderEchec(const TAlvaneX& alvane) {
    const QString nom = QFileInfo(alvane.Dossier()).fileName();
    const QString garde = QStringLiteral(ALVANE_SCENARIOS "/echecs/") + nom + QLatin1Char('-') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QDir().mkpath(garde);
    // L'écran tel qu'il est à la fin, en plus des captures prises aux vérifications.
    alvane.Sauver(QStringLiteral("fin"));
    const QStringList gardes = {QStringLiteral("journal.txt"), QStringLiteral("*.png"), QStringLiteral("*.ini")};
    for (const QString& f : QDir(alvane.Dossier()).entryList(gardes, QDir::Files))
        QFile::copy(alvane.Chemin(f), garde + QLatin1Char('/') + f);
    return garde;
}

int PixelsDeProgression(const QImage& capture, QRect zone) {
    zone &= capture.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += qBlue(ligne[x]) > 150 && qBlue(ligne[x]) > qRed(ligne[x]) + 80;
    }
    return n;
}

bool EstParchemin(const TFenetreX& f) {
    static const QSize taille = TailleImage("JEUPARCHEMIN");
    return f.Cadre.size() == taille;
}

bool EstOuverture(const TFenetreX& f) {
    // Le même parchemin, couché.
    static const QSize taille = TailleImage("JEUPARCHEMIN").transposed();
    return f.Cadre.size() == taille;
}

bool EstInformations(const TFenetreX& f) {
    static const QSize taille = TailleImage("PETITPARCHEMIN");
    return f.Cadre.size() == taille;
}

bool EstLivret(const TFenetreX& f) {
    static const QSize taille = TailleImage("LIVRET");
    return f.Cadre.size() == taille;
}

void Scenario::SetUp() {
    FEcran = std::make_unique<TEcranX>();
    if (!FEcran->Pret()) GTEST_SKIP() << "pas de Xvfb avec XTest sur cette machine";
}

void Scenario::TearDown() {
    if (HasFailure())
        for (const auto& p : FProgrammes) {
            const QString journal = p->Journal();
            if (!journal.isEmpty()) std::cerr << "--- " << p->Dossier().toStdString() << "\n" << journal.toStdString();
            // Le prochain essai vide le dossier : ce qui explique l'échec est mis de côté.
            std::cerr << "--- gardé dans " << GarderEchec(*p).toStdString() << "\n";
        }
    FProgrammes.clear();
    FAutresEcrans.clear();
    FEcran.reset();
}

TAlvaneX& Scenario::Programme(const QString& suffixe) {
    return Programme(suffixe, *FEcran);
}

TAlvaneX& Scenario::Programme(const QString& suffixe, TEcranX& ecran) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nom = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
                        QString::fromLatin1(info->name()) + suffixe;
    FProgrammes.push_back(std::make_unique<TAlvaneX>(ecran, nom));
    return *FProgrammes.back();
}

TEcranX& Scenario::AutreEcran() {
    FAutresEcrans.push_back(std::make_unique<TEcranX>());
    return *FAutresEcrans.back();
}

TFenetreX Scenario::DemarrerMenu(TAlvaneX& alvane) {
    alvane.Lancer();
    const auto menu = alvane.AttendreGrandeFenetre();
    if (!menu) {
        ADD_FAILURE() << "le menu ne s'est pas affiché ; écran : "
                      << alvane.Sauver(QStringLiteral("sans-menu")).toStdString();
        return {};
    }
    // Le menu peint n'a pas encore tous ses libellés : le titre « Alvane » dit qu'il est prêt.
    EXPECT_TRUE(CentreLibelle(*FEcran, *menu, 40).has_value());
    return *menu;
}

bool Scenario::AttendreClavier(const TFenetreX& fenetre) {
    return Attendre([&] { return FEcran->ClavierDans(fenetre); }, std::chrono::seconds(10));
}

TFenetreX Scenario::AttendreFenetre(bool (*genre)(const TFenetreX&), const char* quoi) {
    const auto f = FEcran->AttendreFenetre(genre);
    if (!f) {
        ADD_FAILURE() << quoi << " ne s'est pas affiché";
        return {};
    }
    return *f;
}

TFenetreX Scenario::LancerContreOrdinateur(const TFenetreX& menu) {
    for (const int ligne : {Ligne::NouvellePartie, Ligne::ContreOrdinateur, Ligne::Facile, Ligne::JouerOrdinateur})
        if (!CliquerLibelle(*FEcran, menu, ligne)) {
            ADD_FAILURE() << "libellé " << ligne << " introuvable ou sans survol";
            return {};
        }
    return AttendrePlateau(menu);
}

bool Scenario::LancerEntrainement(QPoint g) {
    // La liste déroulante est une petite fenêtre à elle, plus haute que large.
    const auto liste = [](const TFenetreX& f) { return f.Cadre.width() < 200 && f.Cadre.height() > 100; };
    FEcran->Cliquer(g + QPoint(166, 496));
    if (!FEcran->AttendreFenetre(liste, std::chrono::seconds(5))) return false;
    FEcran->Touche("End");
    FEcran->Touche("Return");
    if (!Attendre([&] { return !FEcran->AttendreFenetre(liste, std::chrono::milliseconds(0)).has_value(); },
                  std::chrono::seconds(5)))
        return false;
    FEcran->Cliquer(g + QPoint(270, 496)); // « Entraîner »
    return true;
}

TFenetreX Scenario::AttendrePlateau(const TFenetreX& menu) {
    std::optional<TFenetreX> plateau;
    Attendre(
        [&] {
            plateau = FEcran->AttendreFenetre(
                [&](const TFenetreX& f) { return f.Cadre.size() == QSize(1024, 768) && f.Id != menu.Id; },
                std::chrono::milliseconds(0));
            if (!plateau) return false;
            // Le plateau s'est peint quand son bleu se voit entre les trous, en (650, 250) et en
            // (558, 640), là où le menu n'a que son fond brun (son plateau décoratif, bleu lui aussi,
            // s'arrête avant x = 540).
            const QImage capture = FEcran->Capture();
            const auto bleu = [&](QPoint p) {
                const QRgb c = capture.pixel(plateau->Cadre.topLeft() + p);
                return qBlue(c) > 150 && qRed(c) < 110;
            };
            return bleu({650, 250}) && bleu({558, 640});
        },
        std::chrono::seconds(30));
    if (!plateau) {
        ADD_FAILURE() << "le plateau ne s'est pas affiché";
        return {};
    }
    return *plateau;
}

void Scenario::CliquerColonne(const TFenetreX& plateau, int colonne) {
    // Au-dessus des cases, à la hauteur du pion qui attend : surface en (172, 60).
    const QPoint p = plateau.Cadre.topLeft() + QPoint(172 + 91 * colonne - 61 + 38, 60 + 200);
    FEcran->Deplacer(p + QPoint(colonne < 7 ? 20 : -20, 0));
    FEcran->Deplacer(p);
    FEcran->Appuyer();
    FEcran->Relacher();
}

TGrille Scenario::GrilleStable(const TFenetreX& plateau) {
    // Deux lectures égales à une demi-seconde d'écart : aucun pion ne tombe ni n'arrive.
    TGrille avant = LireGrille(FEcran->Capture(), plateau);
    for (int i = 0; i < 20; ++i) {
        Pause(std::chrono::milliseconds(500));
        const TGrille apres = LireGrille(FEcran->Capture(), plateau);
        if (apres == avant) return apres;
        avant = apres;
    }
    return avant;
}

TGrille Scenario::JouerJusquAuBout(const TFenetreX& plateau, const std::vector<int>& ordre) {
    TGrille grille = GrilleStable(plateau);
    // La manche peut durer (un adversaire qui réfléchit, une machine chargée) : on n'abandonne
    // que si plus aucun pion ne vient pendant 30 s.
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Un clic sur une manche finie lancerait la suivante : on ne clique que sur un plateau au repos.
    while (!MancheFinie(grille) && std::chrono::steady_clock::now() < fin) {
        for (const int c : ordre)
            if (HauteurColonneVue(grille, c) < 6) {
                CliquerColonne(plateau, c);
                break;
            }
        const TGrille avant = grille;
        grille = GrilleStable(plateau);
        if (CompterPions(grille) > CompterPions(avant)) fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    }
    return grille;
}
