#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/statistiques.h"

namespace {

namespace fs = std::filesystem;

TCleStatistiques Cle(const std::string& personne, TGenreAdversaire genre, const std::string& adversaire) {
    return {personne, genre, adversaire};
}

const TCleStatistiques AnneDifficile = Cle("Anne", TGenreAdversaire::Ordinateur, "3");

TEST(Statistiques, CompteEtSeries) {
    struct TCas {
        const char* Nom;
        std::vector<TIssue> Issues;
        TLigneStatistiques Attendu; // sans la clé
    };
    using I = TIssue;
    const TCas cas[] = {
        {"une victoire", {I::Gagnee}, {{}, 1, 0, 0, 1, 1}},
        {"la série coupée par une nulle", {I::Gagnee, I::Gagnee, I::Nulle, I::Gagnee}, {{}, 3, 1, 0, 1, 2}},
        {"la série coupée par une défaite", {I::Gagnee, I::Perdue, I::Gagnee, I::Gagnee, I::Gagnee},
         {{}, 4, 0, 1, 3, 3}},
        {"la meilleure reste après la coupure", {I::Gagnee, I::Gagnee, I::Gagnee, I::Perdue, I::Gagnee},
         {{}, 4, 0, 1, 1, 3}},
        {"jamais gagné", {I::Perdue, I::Nulle, I::Perdue}, {{}, 0, 1, 2, 0, 0}},
    };
    for (const TCas& k : cas) {
        SCOPED_TRACE(k.Nom);
        std::vector<TLigneStatistiques> lignes;
        for (TIssue i : k.Issues)
            AppliquerCompte(lignes, {AnneDifficile, i});
        ASSERT_EQ(lignes.size(), 1u);
        TLigneStatistiques attendu = k.Attendu;
        attendu.Cle = AnneDifficile;
        EXPECT_EQ(lignes[0], attendu);
    }
}

TEST(Statistiques, LesCouplesDUneFinDeManche) {
    TMatch m;
    m.Joueurs[Jaune].Nom = "Anne";
    m.Joueurs[Rouge].Nom = "Bruno";
    const auto issues = [&](int32_t gagnant, int32_t gauche = Jaune, int32_t locale = 0) {
        return IssuesManche(m, gagnant, gauche, locale, 2, "Claire");
    };
    using G = TGenreAdversaire;

    // Deux personnes : une ligne pour chacune, l'une contre l'autre.
    auto r = issues(Rouge);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Cle, Cle("Anne", G::Personne, "Bruno"));
    EXPECT_EQ(r[0].Issue, TIssue::Perdue);
    EXPECT_EQ(r[1].Cle, Cle("Bruno", G::Personne, "Anne"));
    EXPECT_EQ(r[1].Issue, TIssue::Gagnee);

    // Contre l'ordinateur, par niveau, sous le nom de la personne de ce poste (ici rouge, à gauche).
    m.ContreMachine = Vrai;
    m.ModeSeul = SeulContreOrdinateur;
    r = issues(Rouge, Rouge);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Cle, Cle("Claire", G::Ordinateur, "2"));
    EXPECT_EQ(r[0].Issue, TIssue::Gagnee);
    r = issues(0, Rouge);
    EXPECT_EQ(r[0].Issue, TIssue::Nulle);

    // Contre un joueur virtuel, par son nom (la couleur de la machine).
    m.ModeSeul = SeulContreVirtuel;
    m.Joueurs[Jaune].Nom = "Suzanne";
    r = issues(Jaune, Rouge);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Cle, Cle("Claire", G::Virtuel, "Suzanne"));
    EXPECT_EQ(r[0].Issue, TIssue::Perdue);

    // En réseau : la seule personne de ce poste, contre l'adversaire par son nom.
    m.ContreMachine = Faux;
    m.Reseau = PosteInvite;
    m.Joueurs[Jaune].Nom = "Anne";
    r = issues(Jaune, Jaune, Rouge);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Cle, Cle("Bruno", G::Reseau, "Anne"));
    EXPECT_EQ(r[0].Issue, TIssue::Perdue);
}

TEST(Statistiques, TexteDuFichier) {
    std::vector<TLigneStatistiques> lignes = {
        {AnneDifficile, 4, 1, 2, 0, 3},
        {Cle("Zoé Ünal", TGenreAdversaire::Reseau, "Дмитрий"), 0, 0, 1, 0, 0},
    };
    const std::string texte = EncoderStatistiques(lignes);
    EXPECT_EQ(texte, "Alvane statistiques 1\r\n"
                     "Anne\tordinateur\t3\t4\t1\t2\t0\t3\r\n"
                     "Zoé Ünal\treseau\tДмитрий\t0\t0\t1\t0\t0\r\n");
    EXPECT_EQ(DecoderStatistiques(texte), lignes);
    // Les fins de ligne LF seules se lisent aussi ; un fichier vide est sans ligne.
    std::string lf = texte;
    std::erase(lf, '\r');
    EXPECT_EQ(DecoderStatistiques(lf), lignes);
    EXPECT_EQ(DecoderStatistiques(""), std::vector<TLigneStatistiques>{});
    // Un nom venu d'ailleurs ne casse pas la ligne : sa tabulation devient un blanc.
    std::vector<TLigneStatistiques> tab = {{Cle("An\tne", TGenreAdversaire::Virtuel, "Su\nzanne"), 1, 0, 0, 1, 1}};
    const auto relu = DecoderStatistiques(EncoderStatistiques(tab));
    ASSERT_TRUE(relu);
    EXPECT_EQ((*relu)[0].Cle, Cle("An ne", TGenreAdversaire::Virtuel, "Su zanne"));
}

TEST(Statistiques, TexteAbime) {
    const std::string entete = "Alvane statistiques 1\r\n";
    const char* cas[] = {
        "Autre chose\r\n",
        "Anne\tordinateur\t3\t4\t1\t2\t0\t3\r\n",          // sans en-tête
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t4\t1\t2\t0\r\n", // un champ manque
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t4\t1\t2\t0\t3\tx\r\n",
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\tquatre\t1\t2\t0\t3\r\n",
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t-4\t1\t2\t0\t3\r\n",
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t 4\t1\t2\t0\t3\r\n",
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t99999999999\t1\t2\t0\t3\r\n",
        "Alvane statistiques 1\r\nAnne\tordinateur\t4\t4\t1\t2\t0\t3\r\n",  // niveau inconnu
        "Alvane statistiques 1\r\nAnne\tmartien\tX\t4\t1\t2\t0\t3\r\n",
        "Alvane statistiques 1\r\n\tordinateur\t3\t4\t1\t2\t0\t3\r\n",      // personne vide
        "Alvane statistiques 1\r\nAn\xff\tordinateur\t3\t4\t1\t2\t0\t3\r\n", // pas de l'UTF-8
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t4\t1\t2\t2\t1\r\n",  // série > meilleure
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t1\t1\t2\t0\t3\r\n",  // meilleure > gagnées
        "Alvane statistiques 1\r\nAnne\tordinateur\t3\t4\t1\t2\t0\t3\r\nAnne\tordinateur\t3\t1\t0\t0\t0\t0\r\n",
        "Alvane statistiques 1\r\n\r\nAnne\tordinateur\t3\t4\t1\t2\t0\t3\r\n", // ligne vide
    };
    for (const char* texte : cas) {
        SCOPED_TRACE(texte);
        EXPECT_FALSE(DecoderStatistiques(texte));
    }
    EXPECT_TRUE(DecoderStatistiques(entete));
}

class StatistiquesFichier : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "alvane-statistiques-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        FDossier = modele;
        FChemin = FDossier + "/" + NomFichierStatistiques;
    }
    void TearDown() override { fs::remove_all(FDossier); }

    void Ecrire(const std::string& chemin, const std::string& octets) {
        std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
        f << octets;
    }
    std::string Lire(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::vector<std::string> Fichiers() {
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(FDossier))
            noms.push_back(e.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    std::string FDossier, FChemin;
    std::vector<std::string> Abimes;
};

// Le fichier dans un dossier à lui ; le jour est fixé pour le nom d'un fichier mis de côté.
class StatistiquesDansDossier : public StatistiquesFichier {
protected:
    void SetUp() override {
        StatistiquesFichier::SetUp();
        Stats = std::make_unique<TStatistiques>(FChemin, [] { return std::string("20250314"); });
        Stats->OnAbime = [this](const TFichierAbime& a) { Abimes.push_back(a.MisDeCote); };
    }
    std::unique_ptr<TStatistiques> Stats;
};

TEST_F(StatistiquesDansDossier, CompteEcritEnRemplacantLeFichierEtSeRetablit) {
    EXPECT_TRUE(Stats->Lignes().empty());
    const TCompteManche victoire{AnneDifficile, TIssue::Gagnee};
    const TCompteManche nulle{Cle("Anne", TGenreAdversaire::Personne, "Bruno"), TIssue::Nulle};
    ASSERT_TRUE(Stats->Compter({victoire}));
    struct stat avant {};
    ASSERT_EQ(stat(FChemin.c_str(), &avant), 0);
    const std::string octetsAvant = Lire(FChemin);

    // Chaque écriture est un fichier neuf renommé sur l'ancien (jamais réécrit sur place), sans
    // fichier provisoire laissé derrière.
    const auto annulation = Stats->Compter({victoire, nulle});
    ASSERT_TRUE(annulation);
    struct stat apres {};
    ASSERT_EQ(stat(FChemin.c_str(), &apres), 0);
    EXPECT_NE(avant.st_ino, apres.st_ino);
    EXPECT_EQ(Fichiers(), std::vector<std::string>{NomFichierStatistiques});
    auto lignes = Stats->Lignes();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].Gagnees, 2);
    EXPECT_EQ(lignes[0].MeilleureSerie, 2);
    EXPECT_EQ(lignes[1].Nulles, 1);

    // Un coup repris qui défait la fin de manche rend les lignes d'avant, la nouvelle disparaît.
    Stats->Retablir(*annulation);
    EXPECT_EQ(Lire(FChemin), octetsAvant);
    EXPECT_TRUE(Abimes.empty());

    // Effacer une ligne, puis toutes.
    ASSERT_TRUE(Stats->Compter({nulle}));
    ASSERT_TRUE(Stats->Effacer(AnneDifficile));
    lignes = Stats->Lignes();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].Cle, nulle.Cle);
    ASSERT_TRUE(Stats->EffacerTout());
    EXPECT_TRUE(Stats->Lignes().empty());
    EXPECT_EQ(Lire(FChemin), EnTeteStatistiques + "\r\n");
}

TEST_F(StatistiquesDansDossier, UnFichierAbimeEstMisDeCoteSansRienPerdre) {
    const std::string abime = "Alvane statistiques 1\r\nAnne\tordinateur\t3\tquatre\t1\t2\t0\t3\r\n";
    Ecrire(FChemin, abime);
    // Un premier fichier abîmé le même jour est déjà de côté : le second ne l'écrase pas.
    Ecrire(FChemin + ".abime-20250314", "ancien");
    EXPECT_TRUE(Stats->Lignes().empty());
    ASSERT_EQ(Abimes, std::vector<std::string>{"Statistiques.txt.abime-20250314-2"});
    EXPECT_EQ(Lire(FChemin + ".abime-20250314-2"), abime);
    EXPECT_EQ(Lire(FChemin + ".abime-20250314"), "ancien");
    EXPECT_FALSE(fs::exists(FChemin));
    EXPECT_EQ(MessageStatistiquesAbimees({Abimes[0]}),
              "Le fichier des statistiques était abîmé. Il a été mis de côté sous le nom « "
              "Statistiques.txt.abime-20250314-2 », et les statistiques repartent de zéro.");

    // Les manches suivantes repartent de zéro, et le message n'est dit qu'une fois.
    ASSERT_TRUE(Stats->Compter({{AnneDifficile, TIssue::Gagnee}}));
    ASSERT_EQ(Stats->Lignes().size(), 1u);
    EXPECT_EQ(Abimes.size(), 1u);
}

TEST_F(StatistiquesDansDossier, UnFichierTropGrosEstMisDeCote) {
    // Plus gros que ce que le jeu écrit jamais, même fait de lignes justes : il n'est pas lu.
    std::string gros = EnTeteStatistiques + "\r\n";
    for (int i = 0; gros.size() <= TailleStatistiquesMaximale; ++i)
        gros += "Anne\tvirtuel\tJoueur" + std::to_string(i) + "\t1\t0\t0\t1\t1\r\n";
    Ecrire(FChemin, gros);
    EXPECT_TRUE(Stats->Lignes().empty());
    ASSERT_EQ(Abimes.size(), 1u);
    EXPECT_EQ(fs::file_size(FDossier + "/" + Abimes[0]), gros.size());
}

TEST_F(StatistiquesDansDossier, LesLignesSontBorneesLesPlusAnciennesPartent) {
    std::vector<TLigneStatistiques> lignes;
    for (size_t i = 0; i < LignesStatistiquesMaximales + 100; ++i)
        lignes.push_back({Cle("Anne", TGenreAdversaire::Virtuel, "V" + std::to_string(i)), 1, 0, 0, 1, 1});
    Ecrire(FChemin, EncoderStatistiques(lignes));
    // À la lecture, les 500 plus récentes (les dernières) ; le fichier n'est pas abîmé pour autant.
    auto lues = Stats->Lignes();
    ASSERT_EQ(lues.size(), LignesStatistiquesMaximales);
    EXPECT_EQ(lues.front().Cle.Adversaire, "V100");
    EXPECT_TRUE(Abimes.empty());

    // Une manche contre un nouvel adversaire fait partir la plus ancienne ; une contre un ancien le
    // ramène en dernier.
    ASSERT_TRUE(Stats->Compter({{Cle("Anne", TGenreAdversaire::Virtuel, "V100"), TIssue::Perdue}}));
    ASSERT_TRUE(Stats->Compter({{Cle("Anne", TGenreAdversaire::Virtuel, "Nouveau"), TIssue::Gagnee}}));
    lues = Stats->Lignes();
    ASSERT_EQ(lues.size(), LignesStatistiquesMaximales);
    EXPECT_EQ(lues.front().Cle.Adversaire, "V102");
    EXPECT_EQ(lues[lues.size() - 2].Cle.Adversaire, "V100");
    EXPECT_EQ(lues[lues.size() - 2].Perdues, 1);
    EXPECT_EQ(lues.back().Cle.Adversaire, "Nouveau");
    const std::string ecrit = Lire(FChemin);
    EXPECT_EQ(std::count(ecrit.begin(), ecrit.end(), '\n'), static_cast<long>(LignesStatistiquesMaximales) + 1);
}

} // namespace
