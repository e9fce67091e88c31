#include "scenario.h"

#include <QImage>

namespace {

QSize TailleImage(const char* nom) {
    return QImage(QStringLiteral(ALVANE_IMAGES "/") + QLatin1String(nom) + QStringLiteral(".png")).size();
}

} // namespace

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
        }
    FProgrammes.clear();
    FEcran.reset();
}

TAlvaneX& Scenario::Programme(const QString& suffixe) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nom = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
                        QString::fromLatin1(info->name()) + suffixe;
    FProgrammes.push_back(std::make_unique<TAlvaneX>(*FEcran, nom));
    return *FProgrammes.back();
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

TFenetreX Scenario::AttendreFenetre(bool (*genre)(const TFenetreX&), const char* quoi) {
    const auto f = FEcran->AttendreFenetre(genre);
    if (!f) {
        ADD_FAILURE() << quoi << " ne s'est pas affiché";
        return {};
    }
    return *f;
}

TFenetreX Scenario::AttendrePlateau(const TFenetreX& menu) {
    std::optional<TFenetreX> plateau;
    Attendre(
        [&] {
            plateau = FEcran->AttendreFenetre(
                [&](const TFenetreX& f) { return f.Cadre.size() == QSize(1024, 768) && f.Id != menu.Id; },
                std::chrono::milliseconds(0));
            return plateau && ZonePeinte(FEcran->Capture(), plateau->Cadre);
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

TGrille Scenario::JouerJusquAuBout(const TFenetreX& plateau, const std::vector<int>& ordre) {
    TGrille grille = LireGrille(FEcran->Capture(), plateau);
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!MancheFinie(grille) && std::chrono::steady_clock::now() < fin) {
        for (const int c : ordre)
            if (HauteurColonneVue(grille, c) < 6) {
                CliquerColonne(plateau, c);
                break;
            }
        // Une chute dure au plus 43 × 7 ms ; la machine répond dans la foulée.
        Pause(std::chrono::milliseconds(400));
        grille = LireGrille(FEcran->Capture(), plateau);
    }
    return grille;
}
