// Ce que font les fenêtres des joueurs virtuels, sans écran : noms, curseurs, et les
// longues opérations sur les archives (création, entraînement, niveau de base, validation).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "game/partie.h"
#include "opponents/apprentissage.h"
#include "outils_test.h"
#include "players/gestion.h"
#include "players/listes.h"
#include "shell/dossiers.h"
#include "shell/hasard.h"

namespace fs = std::filesystem;

namespace {

// The portrait bytes are an arbitrary marker, compared exactly after each operation to see which
// portrait was kept.
const std::string VisageBmp = "BM un visage";

class Gestion : public testing::Test {
protected:
    // Points the program folder at the throwaway folder, so the player and temporary paths all
    // live inside it.
    void SetUp() override {
        DefinirDossierProgramme(dossier.Chemin());
        fs::create_directories(CheminJoueurs());
        ViderMemoire();
        // Annulation and Progression are globals read by the long operations; each test starts
        // with no cancellation and no progress callback.
        Annulation = Faux;
        Progression = nullptr;
        // A fixed seed makes the generated games, and so the learned state counts, repeatable.
        SemerHasard(17);
    }
    // Resets the same globals, because a test that sets a callback or cancels would otherwise
    // affect the next test.
    void TearDown() override {
        Progression = nullptr;
        Annulation = Faux;
        ViderMemoire();
    }

    // Un joueur tel qu'il serait après sa création, sans jouer : ses compteurs et quelques positions.
    std::string Fabriquer(const std::string& nom, double id, int32_t formation, int32_t renforcement,
                          TCaractere caractere = CaractereModele(1)) {
        // Fills the global memory with a character and three states of value 600, so the archive
        // has a non-empty states member.
        InitialiserPersonnage(nom, id, 5, 5, formation, renforcement, caractere);
        for (const char* p : {"4", "44", "443"})
            EcrireEtat(CleEtat(p), 600);
        const std::string source = dossier / "source/";
        fs::create_directories(source);
        EXPECT_TRUE(EnregistrerPersonnage(source + NomFichierJoueur, source + NomFichierEtats));
        EcrireOctets(source + NomFichierVisage, VisageBmp);
        const std::string kvj = CheminArchiveJoueur(nom);
        // Members are stored in player, states, portrait order, the order the listing tests
        // expect.
        EXPECT_TRUE(archive.Backup(
            {source + NomFichierJoueur, source + NomFichierEtats, source + NomFichierVisage}, kvj));
        // Only the archive remains: the sources are removed and the memory is emptied, so the test
        // starts from disk alone.
        fs::remove_all(source);
        ViderMemoire();
        return kvj;
    }

    TFicheJoueur Fiche(const std::string& kvj) {
        const auto fiche = LireJoueurAffiche(archive, kvj);
        EXPECT_TRUE(fiche.has_value());
        // Falls back to an empty record so the test can continue to its other checks after a
        // failure.
        return fiche.value_or(TFicheJoueur{});
    }

    TDossierJetable dossier;
    TBackupFile archive;
};

} // namespace

TEST_F(Gestion, NomsValidesEtRefuses) {
    // This existing file lets the final count check that validation leaves nothing else behind.
    EcrireOctets(CheminJoueurs() + "Anne.kv", "");
    // The expected results: moi is refused in any case, though 'Moi Aussi' is accepted; path and
    // shell characters and the tab are refused; '..' alone is accepted.
    const std::pair<const char*, bool> cas[] = {
        {"Anne", true},  {"Zoé", true},      {"Jean-Pierre", true}, {"Bob Et Co", true}, {"", false},
        {"moi", false},  {"MOI", false},     {"mOi", false},        {"Moi Aussi", true}, {"a/b", false},
        {"..", true},    {"../Anne", false}, {"a:b", false},        {"a*b", false},      {"Qui?", false},
        {"a\"b", false}, {"<a>", false},     {"a|b", false},        {"a\\b", false},     {"a\tb", false},
    };
    for (const auto& [nom, valide] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(NomJoueurValide(nom), valide);
    }
    // Trop long pour un nom de fichier : l'essai de création le dit.
    EXPECT_FALSE(NomJoueurValide(std::string(300, 'a')));
    // L'essai ne laisse rien derrière lui.
    EXPECT_EQ(ListerFichiers(CheminJoueurs(), "*").size(), 1u);
}

TEST_F(Gestion, CurseursEtLibelles) {
    // The expected pairs show half the game count, capped at 1000: 1100 gives 550, while 3000 and
    // 30000 both give 1000.
    const std::pair<int32_t, int32_t> renforcement[] = {{500, 250},   {1000, 500},   {2000, 1000},
                                                        {3000, 1000}, {30000, 1000}, {1100, 550}};
    for (const auto& [parties, maximum] : renforcement)
        EXPECT_EQ(MaximumRenforcement(parties), maximum) << parties;
    // Digit groups may be split by a space or a non-breaking space. Text without a number,
    // including the empty string, falls back to 1000.
    const std::pair<const char*, int32_t> choix[] = {{"100", 100},       {"1 000", 1000},
                                                     {"10 000", 10000},  {"5\u00a0000", 5000},
                                                     {"beaucoup", 1000}, {"", 1000}};
    for (const auto& [element, n] : choix)
        EXPECT_EQ(PartiesChoisies(element), n) << element;

    // « Expert » : le départ trois niveaux plus bas.
    const TCaractere expert = CaractereCreation(10, 10, 0, 1, false);
    EXPECT_EQ(expert.NiveauDepart, 7);
    EXPECT_EQ(LibelleNiveauMaximal(expert.Plafond, expert.NiveauDepart),
              "Niveau maximal : 10 / 10 (départ : 7)");
    // A ceiling of 2 would put the expert departure at -1; the expected values show it raised to
    // 1, and concentration 11 brought down to 10.
    EXPECT_EQ(CaractereCreation(2, 11, -9, 3, true).NiveauDepart, 1);
    EXPECT_EQ(CaractereCreation(2, 11, -9, 3, true).Concentration, 10);
    EXPECT_EQ(LibelleCurseurStyle(-3), "Style : plutôt prudent");
    EXPECT_EQ(LibellePartiesJouees(3056, 4), "Parties : 3056 (dont 4 contre vous)");

    // La gestion garde le départ et les parties contre une personne du fichier.
    TCaractere fichier = CaractereModele(2);
    fichier.NbPartiesHumains = 3;
    // CaractereEdite takes the edited sliders but keeps NbPartiesHumains from the file's
    // character.
    const TCaractere edite = CaractereEdite(fichier, 3, 5, 1, 2, true);
    EXPECT_EQ(edite.NiveauDepart, 3); // ramené sous le nouveau plafond
    EXPECT_EQ(edite.NbPartiesHumains, 3);
    EXPECT_TRUE(edite.Feminin);
}

TEST_F(Gestion, FlechesEtTaillesDesVisages) {
    struct TCas {
        int32_t Courant, Pas, Nombre, Attendu;
    };
    // Neighbours wrap around: stepping back from 1 of 5 gives 5, forward from 5 gives 1, and a
    // single player stays 1.
    for (const TCas& c :
         {TCas{1, -1, 5, 5}, TCas{5, 1, 5, 1}, TCas{2, 1, 2, 1}, TCas{1, 1, 1, 1}, TCas{3, -1, 5, 2}})
        EXPECT_EQ(JoueurVoisin(c.Courant, c.Pas, c.Nombre), c.Attendu) << c.Courant << " " << c.Pas;
    EXPECT_EQ(TailleVisagePersonnalise(100, 120), (TTailleImage{100, 120}));
    // Portraits are scaled to fit 145 × 180 while keeping their ratio: 290 × 360 halves exactly.
    EXPECT_EQ(TailleVisagePersonnalise(290, 360), (TTailleImage{145, 180}));
    EXPECT_EQ(TailleVisagePersonnalise(1000, 100), (TTailleImage{145, 14})); // 14,5 au pair
    EXPECT_EQ(TailleVisagePersonnalise(1, 10000), (TTailleImage{1, 180}));   // jamais moins d'un pixel
    // A zero width gives an empty size instead of a division result.
    EXPECT_EQ(TailleVisagePersonnalise(0, 10), (TTailleImage{}));
}

TEST_F(Gestion, CreationJusquAuBoutPuisAnnulee) {
    const TCaractere caractere = CaractereCreation(7, 8, -4, 1, true);
    // 200 training games with 20 of reinforcement; the record must show both counts and the
    // initial training count as 200.
    ASSERT_EQ(CreerJoueur(archive, "Rose", 45000.5, caractere, 200, 20, VisageBmp), TIssueCreation::Creee);
    const std::vector<TRangJoueur> rangs = LireJoueurs(archive);
    ASSERT_EQ(rangs.size(), 1u);
    EXPECT_EQ(rangs[0].NomFichier, CheminArchiveJoueur("Rose"));
    const TFicheJoueur f = Fiche(rangs[0].NomFichier);
    EXPECT_EQ(f.Nom, "Rose");
    EXPECT_EQ(f.NbFormation, 200);
    EXPECT_EQ(f.NbRenforcement, 20);
    EXPECT_EQ(f.NbFormationInitiale, 200);
    EXPECT_GT(f.NbEtats, 0);
    EXPECT_EQ(f.Caractere, caractere);
    // After creation, the portrait is left in the temporary folder.
    EXPECT_EQ(LireOctetsFichier(CheminTemporaire() + NomFichierVisage), VisageBmp);
    EXPECT_EQ(NombreEtats(), 0); // la mémoire est rendue

    // Annulé pendant les parties, puis pendant l'enregistrement : aucune archive, aucun reste.
    for (const std::string& moment : {TextePartie, TexteSauvegardeInformations}) {
        SCOPED_TRACE(moment);
        Progression = [&](int32_t fait, int32_t, const std::string& texte) {
            if (texte.starts_with(moment) && fait >= 10) Annulation = Vrai;
        };
        EXPECT_EQ(CreerJoueur(archive, "Paul", 45001, caractere, 200, 0, VisageBmp), TIssueCreation::Annulee);
        EXPECT_FALSE(fs::exists(CheminArchiveJoueur("Paul")));
        for (const std::string& f : {NomFichierJoueur, NomFichierEtats, NomFichierVisage})
            EXPECT_FALSE(fs::exists(CheminTemporaire() + f)) << f;
        // The flag is cleared by hand before the next phase, since a cancelled run leaves it set.
        Annulation = Faux;
    }
    EXPECT_EQ(NombreEtats(), 0);
}

TEST_F(Gestion, EntrainementAnnuleNiveauDeBase) {
    TCaractere c = CaractereModele(4);
    c.NbPartiesHumains = 5;
    const std::string kvj = Fabriquer("Tom", 40000, 300, 100, c);
    const std::string avant = LireOctetsFichier(kvj);

    // Un entraînement annulé ne touche pas l'archive.
    Progression = [](int32_t fait, int32_t, const std::string& texte) {
        // Cancels at the first reported game, so the archive must stay byte for byte as before.
        if (texte.starts_with(TextePartie) && fait == 1) Annulation = Vrai;
    };
    TResultatOperation r = ExecuterOperation(archive, kvj, TModeOperation::Entrainement, 100);
    EXPECT_EQ(r.Issue, TIssueOperation::Annulee);
    EXPECT_EQ(StatutOperation(r, TModeOperation::Entrainement, "100"), TexteEntrainementAnnule);
    EXPECT_EQ(LireOctetsFichier(kvj), avant);
    Progression = nullptr;

    // Un entraînement de 100 parties : la part de renforcement de la création (100 × 100 / 300).
    int32_t annonce[2] = {};
    // The callback receives the game count and the reinforcement part before play: 100 × 100 / 300
    // = 33.3, truncated to 33.
    r = ExecuterOperation(archive, kvj, TModeOperation::Entrainement, 100,
                          [&](int32_t n, int32_t renf) { annonce[0] = n, annonce[1] = renf; });
    ASSERT_EQ(r.Issue, TIssueOperation::Reussie);
    EXPECT_EQ(annonce[0], 100);
    EXPECT_EQ(annonce[1], 33);
    TFicheJoueur f = Fiche(kvj);
    // The counters add up: 300 + 100 = 400 training games and 100 + 33 = 133 of reinforcement,
    // while the initial count stays 300.
    EXPECT_EQ(f.NbFormation, 400);
    EXPECT_EQ(f.NbRenforcement, 133);
    EXPECT_EQ(f.NbFormationInitiale, 300);
    EXPECT_EQ(r.Niveau, NiveauActuel(f.Caractere, 400, 300));
    EXPECT_EQ(StatutOperation(r, TModeOperation::Entrainement, "100"),
              "100 parties jouées (niveau " + std::to_string(r.Niveau) + ").");
    const int32_t etatsEntraine = f.NbEtats;
    EXPECT_GT(etatsEntraine, 3);
    // The states file is removed from the temporary folder, and the memory is emptied after
    // saving.
    EXPECT_FALSE(fs::exists(CheminTemporaire() + NomFichierEtats));
    EXPECT_EQ(NombreEtats(), 0);

    // Le niveau de base : compteurs de création, aucune partie contre une personne, mémoire refaite.
    r = ExecuterOperation(archive, kvj, TModeOperation::NiveauBase, 0);
    ASSERT_EQ(r.Issue, TIssueOperation::Reussie);
    // NbParties reports the 300 creation games replayed to rebuild the memory.
    EXPECT_EQ(r.NbParties, 300);
    EXPECT_EQ(StatutOperation(r, TModeOperation::NiveauBase, "100"), TexteNiveauBaseRetabli);
    f = Fiche(kvj);
    EXPECT_EQ(f.NbFormation, 300);
    EXPECT_EQ(f.NbRenforcement, 100);
    EXPECT_EQ(f.Caractere.NbPartiesHumains, 0);
    EXPECT_EQ(NiveauActuel(f.Caractere, f.NbFormation, f.NbFormationInitiale), f.Caractere.NiveauDepart);
    // Resetting to the base level keeps the archive's portrait.
    EXPECT_EQ(LireOctetsFichier(CheminTemporaire() + NomFichierVisage), VisageBmp);
}

TEST_F(Gestion, PartDuRenforcementEtMemoireIllisible) {
    // 1 000 parties d'un joueur créé avec 3 000 dont 1 000 contre l'ordinateur : 333 contre lui.
    const std::string kvj = Fabriquer("Anne", 40000, 3000, 1000);
    int32_t renforcement = -1;
    const TResultatOperation r = ExecuterOperation(
        archive, kvj, TModeOperation::Entrainement, PartiesChoisies("1 000"), [&](int32_t, int32_t n) {
            renforcement = n;
            Annulation = Vrai; // la mesure suffit : rien n'est joué
        });
    EXPECT_EQ(renforcement, 333);
    EXPECT_EQ(r.Issue, TIssueOperation::Annulee);

    // Une archive abîmée, puis une mémoire abîmée.
    EcrireOctets(CheminJoueurs() + "Abime.kvj", "n'importe quoi");
    // An archive the reader refuses yields MemoireIllisible, the same issue as a damaged states
    // member.
    EXPECT_EQ(
        ExecuterOperation(archive, CheminJoueurs() + "Abime.kvj", TModeOperation::Entrainement, 100).Issue,
        TIssueOperation::MemoireIllisible);
    const std::string source = dossier / "source/";
    EcrireOctets(source + NomFichierJoueur, LireOctetsFichier(CheminTemporaire() + NomFichierJoueur));
    InitialiserPersonnage("Bob", 4, 5, 5, 10, 0, CaractereModele(0));
    EcrireEtat(CleEtat("4"), 1);
    // Saves a valid record and states, then overwrites the states with a key length of 0 that the
    // loader refuses.
    ASSERT_TRUE(EnregistrerPersonnage(source + NomFichierJoueur, source + NomFichierEtats));
    EcrireOctets(source + NomFichierEtats, E32(0) + "x" + E32(1)); // longueur de clé 0
    ASSERT_TRUE(
        archive.Backup({source + NomFichierJoueur, source + NomFichierEtats}, CheminArchiveJoueur("Bob")));
    const std::string avant = LireOctetsFichier(CheminArchiveJoueur("Bob"));
    const TResultatOperation illisible =
        ExecuterOperation(archive, CheminArchiveJoueur("Bob"), TModeOperation::NiveauBase, 0);
    EXPECT_EQ(illisible.Issue, TIssueOperation::MemoireIllisible);
    // A failed load leaves the archive untouched, the memory empty and the load status at
    // ChargementAucun.
    EXPECT_EQ(LireOctetsFichier(CheminArchiveJoueur("Bob")), avant);
    EXPECT_EQ(NombreEtats(), 0);
    EXPECT_EQ(EtatChargement, ChargementAucun);
}

TEST_F(Gestion, ValiderRenommeEtSupprimer) {
    const std::string kvj = Fabriquer("Henri", 40000, 300, 100);
    Fabriquer("Laura", 40001, 0, 0);
    const TFicheJoueur avant = Fiche(kvj);
    TCaractere c = CaractereEdite(avant.Caractere, 9, 2, -5, 8, true);

    // Renommé : une seule archive, sous le nouveau nom, avec sa mémoire et son nouveau visage.
    const auto chemin = ValiderJoueur(archive, kvj, "Henriette", c, "BM autre visage");
    ASSERT_TRUE(chemin.has_value());
    EXPECT_EQ(*chemin, CheminArchiveJoueur("Henriette"));
    EXPECT_FALSE(fs::exists(kvj));
    const std::vector<TRangJoueur> rangs = LireJoueurs(archive);
    ASSERT_EQ(rangs.size(), 2u);
    // The renamed player is listed first among the two.
    EXPECT_EQ(rangs[0].NomFichier, *chemin);
    const TFicheJoueur apres = Fiche(*chemin);
    EXPECT_EQ(apres.Nom, "Henriette");
    EXPECT_EQ(apres.Caractere, c);
    EXPECT_EQ(apres.NbEtats, avant.NbEtats);
    EXPECT_EQ(apres.NbFormation, 300);
    EXPECT_EQ(LireOctetsFichier(CheminTemporaire() + NomFichierVisage), "BM autre visage");
    EXPECT_FALSE(fs::exists(CheminTemporaire() + NomFichierEtats));
    // The second argument excludes that archive, so a player's own name is not reported as taken.
    EXPECT_TRUE(NomDejaPris("Laura", *chemin));
    EXPECT_FALSE(NomDejaPris("Henriette", *chemin));
    EXPECT_FALSE(NomDejaPris("Personne"));

    // Sans visage donné, celui de l'archive reste ; un fichier de travail trop court ne change rien.
    ASSERT_TRUE(ValiderJoueur(archive, *chemin, "Henriette", c, "").has_value());
    Fiche(*chemin);
    EXPECT_EQ(LireOctetsFichier(CheminTemporaire() + NomFichierVisage), "BM autre visage");
    const std::string octets = LireOctetsFichier(*chemin);
    // A two-line record in the work folder is too short: validation fails, the archive keeps its
    // bytes, and no archive appears under the new name.
    EcrireOctets(CheminTemporaire() + NomFichierJoueur, "Henriette\r\n1\r\n");
    EXPECT_FALSE(ValiderJoueur(archive, *chemin, "Autre", c, "").has_value());
    EXPECT_EQ(LireOctetsFichier(*chemin), octets);
    EXPECT_FALSE(fs::exists(CheminArchiveJoueur("Autre")));

    // Deletion also clears the temporary record, and the player list drops to one.
    EXPECT_TRUE(SupprimerJoueur(*chemin));
    EXPECT_FALSE(fs::exists(CheminTemporaire() + NomFichierJoueur));
    EXPECT_EQ(LireJoueurs(archive).size(), 1u);
}

TEST(EstimationTemps, PartiesSimplesPuisRenforcement) {
    // RapportMesure is static and is changed by measurements, so each test sets it back to the
    // assumed ratio before starting.
    TEstimationTemps::RapportMesure = TEstimationTemps::RapportRenforcement;
    TEstimationTemps e;
    e.Commencer(100, 0);
    // Too early: after one game and 0.01 s, no estimate is given.
    EXPECT_FALSE(e.Restant(1, 0.01).has_value()); // trop tôt
    // 50 of 100 games in 1 s leaves 50 games at 0.02 s each, that is 1 s.
    EXPECT_DOUBLE_EQ(*e.Restant(50, 1.0), 1.0);
    EXPECT_FALSE(e.Restant(0, 1.0).has_value());

    // 1 000 parties dont 100 de renforcement : avant elles, leur durée est supposée.
    e.Commencer(1000, 100);
    const double simple = 0.001;
    EXPECT_NEAR(*e.Restant(450, 450 * simple),
                450 * simple + 100 * simple * TEstimationTemps::RapportRenforcement, 1e-9);
    e.Restant(900, 900 * simple);
    // Puis mesurée : 50 parties de renforcement en 1 s, il en reste 50.
    EXPECT_NEAR(*e.Restant(950, 900 * simple + 1.0), 50 * (1.0 + 3 * simple * 14) / 53, 1e-9);

    // Restores the shared ratio this test's measurements may have changed.
    TEstimationTemps::RapportMesure = TEstimationTemps::RapportRenforcement;

    EXPECT_EQ(TexteTempsRestant(0.4), "moins d'une seconde");
    EXPECT_EQ(TexteTempsRestant(12.4), "encore 12 s");
    EXPECT_EQ(TexteTempsRestant(125), "encore 2 min 05 s");
    // Past an hour, seconds are dropped: 7300 s is 2 h 01 min.
    EXPECT_EQ(TexteTempsRestant(7300), "encore 2 h 01 min");
}

// Des parties de renforcement bien plus lentes que prévu : mesurées une fois, elles pèsent leur vrai
// poids dans l'entraînement suivant, et le temps annoncé au début n'est plus la moitié du vrai.
TEST(EstimationTemps, LeRenforcementPeseSonCoutMesure) {
    TEstimationTemps::RapportMesure = TEstimationTemps::RapportRenforcement;
    // Reinforcement games cost 28 times a simple game. The first 2000 games take 2 s and the last
    // 1000 take 28 s, so the total is 30 s.
    const double simple = 0.001, renforcement = 28 * simple;
    const auto ecoule = [&](int32_t fait) {
        return std::min(fait, 2000) * simple + std::max(fait - 2000, 0) * renforcement;
    };
    const double total = ecoule(3000);
    for (int entrainement = 0; entrainement < 2; ++entrainement) {
        SCOPED_TRACE(entrainement);
        TEstimationTemps e;
        // The last 1000 of the 3000 games are reinforcement, matching ecoule.
        e.Commencer(3000, 1000);
        std::optional<double> debut;
        for (int32_t fait = 1; fait <= 3000; ++fait) {
            const auto r = e.Restant(fait, ecoule(fait));
            // At game 1000, 29 s of the 30 s remain; this announcement is compared below.
            if (fait == 1000) debut = r;
            // Pendant le renforcement, l'annonce suit la mesure.
            if (fait >= 2100 && r)
                EXPECT_NEAR(*r, total - ecoule(fait), 0.05 * (total - ecoule(fait)) + 1e-9);
        }
        ASSERT_TRUE(debut.has_value());
        if (entrainement == 0)
            EXPECT_LT(*debut, 0.6 * (total - ecoule(1000))); // la première fois, le rapport est supposé
        else
            EXPECT_NEAR(*debut, total - ecoule(1000), 0.02 * total);
    }
    // Puts the shared ratio back so later tests start from the assumed value.
    TEstimationTemps::RapportMesure = TEstimationTemps::RapportRenforcement;
}
