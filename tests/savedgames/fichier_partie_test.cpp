/*
 * Checks how saved game files are read, validated, written and loaded. Readings go through Lire,
 * which loads INI text into a TFichierIni and passes it, with a virtual-player list, to
 * LireFichierPartie. Modifie builds variants of the three sample files by changing or removing one
 * key. The Emplacements fixture points the program folder at a fresh temporary directory, resets
 * the global Match, and drives EnregistrerPartie and ChargerPartie. It uses a TControleurPartie
 * built on TMinuterieManuelle instances and a fake window set that records what loading asks of
 * it. Fixture tests share global state that SetUp resets and TearDown clears.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "game/partie.h"
#include "network/noms.h"
#include "opponents/personnage.h"
#include "savedgames/fichier_partie.h"
#include "shell/dossiers.h"
#include "shell/ini.h"
#include "minuterie_manuelle.h"

namespace {

// Une manche de 41 pions où personne n'aligne quatre pions.
const std::string ListeLongue = "44444433333355555512222226666661111177777";

// Two humans, with Rouge (2) starting and on the left and four pions played. The date uses a
// decimal comma, and Device=2 on Rouge stands for DeviceClavier.
const std::string FichierDeuxJoueurs = "[Partie]\r\nNom=Revanche\r\nDate=46004,5\r\nNombre de Joueurs=2\r\n"
                                       "Premier Joueur=2\r\nJoueurAGauche=1\r\nPartie=4455\r\n"
                                       "[Jaune]\r\nGain=3\r\nNom=Anne\r\nDevice=1\r\n"
                                       "[Rouge]\r\nGain=1\r\nNom=Bruno\r\nDevice=2\r\n";
// One human against the computer: machine colour 2, Affrontement=1, difficulty 3 and an empty move
// list. The date is written with a dot instead of a comma.
const std::string FichierOrdinateur = "[Partie]\r\nNom=Contre Lui\r\nDate=46004.25\r\nNombre de Joueurs=1\r\n"
                                      "Premier Joueur=1\r\nCouleur du Joueur Machine=2\r\nAffrontement=1\r\n"
                                      "Difficulte=3\r\nPartie=\r\n[Jaune]\r\nGain=0\r\n[Rouge]\r\nGain=2\r\n";
// Against a virtual player (Affrontement=2) that plays Jaune, the machine colour 1. Its ID matches
// the second entry of Liste exactly, and its stored name is in lowercase.
const std::string FichierVirtuel =
    "[Partie]\r\nNom=Contre Zoe\r\nDate=46004,5\r\nNombre de Joueurs=1\r\n"
    "Premier Joueur=1\r\nCouleur du Joueur Machine=1\r\nAffrontement=2\r\nPartie=43\r\n"
    "[Jaune]\r\nGain=0\r\nNom=zoé\r\nID=38229,7215554398\r\n[Rouge]\r\nGain=0\r\n";

// Virtual players known to the readers. A file's ID is matched against the last field, and a match
// is numbered from 1 in this order, so Zoé is number 2.
const std::vector<TJoueurVirtuel> Liste = {{"/j/Alex.kvj", "Alex", "", 38000.5},
                                           {"/j/Zoé.kvj", "Zoé", "", 38229.7215554398}};

// Parses INI text as a file on disk would be read, with Liste as the default virtual-player list.
TFichierPartie Lire(const std::string& texte, const std::vector<TJoueurVirtuel>& joueurs = Liste) {
    TFichierIni ini;
    ini.Charger(texte);
    return LireFichierPartie(ini, joueurs);
}

// Le texte de base avec une clé changée (ou retirée quand valeur est vide).
std::string Modifie(const std::string& base, const std::string& section, const std::string& cle,
                    std::optional<std::string> valeur) {
    TFichierIni ini;
    ini.Charger(base);
    // Only std::nullopt removes the key; an empty string is written as an empty value.
    if (valeur)
        ini.EcrireChaine(section, cle, *valeur);
    else
        ini.SupprimerCle(section, cle);
    // Re-serialises the changed INI so the variant goes through the same parsing path as the
    // samples.
    return ini.Octets();
}

} // namespace

TEST(LecturePartie, FichiersValides) {
    const TFichierPartie deux = Lire(FichierDeuxJoueurs);
    ASSERT_TRUE(deux.FichierCorrect);
    EXPECT_EQ(deux.NomPartie, "Revanche");
    // The comma in 46004,5 is read as the decimal separator.
    EXPECT_DOUBLE_EQ(deux.Date, 46004.5);
    EXPECT_EQ(deux.NomJoueur[Jaune], "Anne");
    EXPECT_EQ(deux.NomJoueur[Rouge], "Bruno");
    EXPECT_EQ(deux.Device[Rouge], DeviceClavier);
    EXPECT_EQ(deux.NbPoints[Jaune], 3);
    // Premier Joueur=2 maps to Rouge.
    EXPECT_EQ(deux.PremierJoueurPartie, Rouge);
    EXPECT_EQ(deux.PartieListe, "4455");
    // Partie is indexed by column and then by row from the bottom. With Rouge first, 4455 puts
    // Rouge then Jaune in column 4, and the same in column 5.
    EXPECT_EQ(deux.Partie[4][1], Rouge);
    EXPECT_EQ(deux.Partie[4][2], Jaune);
    EXPECT_EQ(deux.Partie[5][2], Jaune);
    // With no Reseau key the game is not networked.
    EXPECT_FALSE(deux.EnReseau);

    const TFichierPartie ordi = Lire(FichierOrdinateur);
    ASSERT_TRUE(ordi.FichierCorrect);
    EXPECT_EQ(ordi.Difficulte, 3);
    // An empty move list is valid; it stands for a round with no pion played yet.
    EXPECT_EQ(ordi.PartieListe, "");
    EXPECT_DOUBLE_EQ(ordi.Date, 46004.25); // écrite avec un point

    // Le joueur virtuel est retrouvé par son ID exact, et prend le nom de la liste.
    const TFichierPartie virtuel = Lire(FichierVirtuel);
    ASSERT_TRUE(virtuel.FichierCorrect);
    EXPECT_EQ(virtuel.NoJoueurVirtuel, 2);
    EXPECT_EQ(virtuel.NomJoueur[Jaune], "Zoé");
    // Disparu de la liste : la partie reste valide, sous le nom du fichier capitalisé.
    const TFichierPartie absent = Lire(FichierVirtuel, {Liste[0]});
    ASSERT_TRUE(absent.FichierCorrect);
    // 0 means no entry of the list matched the ID; the file is still accepted.
    EXPECT_EQ(absent.NoJoueurVirtuel, 0);
    EXPECT_EQ(absent.NomJoueur[Jaune], "Zoé");
}

TEST(LecturePartie, Verifications) {
    // Each case changes or removes one key of a valid sample and states whether the result must
    // still read as correct.
    struct Cas {
        const char* nom;
        const std::string& base;
        std::string section, cle;
        std::optional<std::string> valeur; // rien : clé retirée
        bool correct;
    };
    const std::string& d = FichierDeuxJoueurs;
    const std::string& o = FichierOrdinateur;
    const std::string& v = FichierVirtuel;
    // The cases show these limits. Names are capped at 15 characters, counted as characters rather
    // than bytes, so the accented 15-character name passes. Lowercase names and Sans Nom are
    // rejected. Device 3 passes and 4 fails. Columns must be digits 1 to 7. A column holds at most
    // six pions, and no four pions may be aligned: with Rouge first, 1212121 gives Rouge four in
    // column 1. 41 pions pass and 42 fail. Difficulty 4 fails, and the computer and virtual keys
    // must be present.
    const Cas cas[] = {
        {"nom absent", d, "Partie", "Nom", std::nullopt, false},
        {"Sans Nom", d, "Partie", "Nom", "Sans Nom", false},
        {"nom en minuscule", d, "Partie", "Nom", "revanche", false},
        {"nom de 16 caractères", d, "Partie", "Nom", "Abcdefghijklmnop", false},
        {"nom de 15 caractères accentués", d, "Partie", "Nom", "Éléonore Élodie", true},
        {"date illisible", d, "Partie", "Date", "hier", false},
        {"date négative", d, "Partie", "Date", "-2", false},
        {"date au point", d, "Partie", "Date", "46004.5", true},
        {"trois joueurs", d, "Partie", "Nombre de Joueurs", "3", false},
        {"nom rouge absent", d, "Rouge", "Nom", std::nullopt, false},
        {"nom rouge de 16 caractères", d, "Rouge", "Nom", "Abcdefghijklmnop", false},
        {"manette", d, "Jaune", "Device", "3", true},
        {"périphérique 4", d, "Jaune", "Device", "4", false},
        {"périphérique absent", d, "Rouge", "Device", std::nullopt, false},
        {"case gauche 3", d, "Partie", "JoueurAGauche", "3", false},
        {"gain négatif", d, "Rouge", "Gain", "-1", false},
        {"gain absent", d, "Jaune", "Gain", std::nullopt, false},
        {"premier joueur 0", d, "Partie", "Premier Joueur", "0", false},
        {"liste absente", d, "Partie", "Partie", std::nullopt, false},
        {"liste « * »", d, "Partie", "Partie", "*", false},
        {"colonne 0", d, "Partie", "Partie", "440", false},
        {"colonne 8", d, "Partie", "Partie", "8", false},
        {"lettre", d, "Partie", "Partie", "4a", false},
        {"septième pion d'une colonne", d, "Partie", "Partie", "1111111", false},
        {"quatre alignés", d, "Partie", "Partie", "1212121", false},
        {"41 pions", d, "Partie", "Partie", ListeLongue, true},
        {"42 pions", d, "Partie", "Partie", ListeLongue + "7", false},
        {"couleur machine 3", o, "Partie", "Couleur du Joueur Machine", "3", false},
        {"affrontement 3", o, "Partie", "Affrontement", "3", false},
        {"difficulté 4", o, "Partie", "Difficulte", "4", false},
        {"difficulté absente", o, "Partie", "Difficulte", std::nullopt, false},
        {"ID illisible", v, "Jaune", "ID", "x", false},
        {"ID absent", v, "Jaune", "ID", std::nullopt, false},
        {"inconnu et sans nom", v, "Jaune", "ID", "1,5", true}, // nom lu du fichier
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // FichierCorrect is compared as nonzero, so it need not be a bool.
        EXPECT_EQ(Lire(Modifie(c.base, c.section, c.cle, c.valeur)).FichierCorrect != 0, c.correct);
    }
    // An unknown ID falls back to the file's Nom key; once that key is removed as well, no name is
    // left and the file is rejected.
    TFichierIni ini;
    ini.Charger(Modifie(v, "Jaune", "ID", "1,5"));
    ini.SupprimerCle("Jaune", "Nom");
    EXPECT_FALSE(LireFichierPartie(ini, Liste).FichierCorrect);
}

TEST(LecturePartie, Reseau) {
    // Only Reseau=1 marks a network game; 2 is ignored without rejecting the file.
    EXPECT_TRUE(Lire(Modifie(FichierDeuxJoueurs, "Partie", "Reseau", "1")).EnReseau);
    EXPECT_FALSE(Lire(Modifie(FichierDeuxJoueurs, "Partie", "Reseau", "2")).EnReseau);
    // A one-player game is never treated as networked, even with Reseau=1, and it stays valid.
    const TFichierPartie seul = Lire(Modifie(FichierOrdinateur, "Partie", "Reseau", "1"));
    EXPECT_TRUE(seul.FichierCorrect);
    EXPECT_FALSE(seul.EnReseau);
}

namespace {

// Fake window set: keeps visibility in a flag, counts refreshes and virtual-player loads, makes
// each load return ChargementReussi, and keeps the name of the game handed over for network
// resumption.
class TFenetresFactices : public IFenetresPartie {
public:
    bool FicheVisible() const override { return Visible; }
    void MontrerFiche() override { Visible = true; }
    void FermerFiche() override { Visible = false; }
    void RafraichirFiche() override { ++Rafraichissements; }
    bool ChargerJoueurVirtuel() override {
        ++ChargementsVirtuels;
        return ChargementReussi;
    }
    void DefinirReprise(const TFichierPartie& f) override { Reprise = f.NomPartie; }
    bool Visible = false;
    bool ChargementReussi = true;
    int Rafraichissements = 0;
    int ChargementsVirtuels = 0;
    std::string Reprise;
};

// Adds nothing to IVueFiche; the controller is given a view with no overrides.
struct TVueFiche : IVueFiche {};

// Each test gets its own program folder with a parties subfolder, a reset Match and Liste as the
// global virtual-player list.
class Emplacements : public testing::Test {
protected:
    void SetUp() override {
        ReinitialiserPartie();
        // mkdtemp rewrites the XXXXXX in place, so the buffer must be writable. A null return
        // means no directory was made, and the test stops there.
        std::string modele = (std::filesystem::temp_directory_path() / "alvane-parties-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        FDossier = modele + "/";
        DefinirDossierProgramme(FDossier);
        std::filesystem::create_directories(CheminParties());
        // The list and the current player are globals; TearDown empties the list so other tests do
        // not inherit it.
        JoueursVirtuels = Liste;
        JoueurVirtuelCourant = 0;
    }
    void TearDown() override {
        std::error_code e;
        // The error_code overload keeps a removal failure from throwing during teardown.
        std::filesystem::remove_all(FDossier, e);
        JoueursVirtuels.clear();
    }
    // Raw bytes of a slot file; the result is empty if the file cannot be opened.
    std::string Octets(int32_t numero) {
        std::ifstream f(CheminPartie(numero), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Pions are numbered from 1, and NumeroPion is the next one to play, so 445 sets pions 1 to 3
    // and NumeroPion 4. Subtracting '0' turns each digit into a column number.
    void Poser(const std::string& coups) {
        for (size_t k = 0; k < coups.size(); ++k)
            Match.Pions[k + 1].Colonne = coups[k] - '0';
        Match.NumeroPion = static_cast<int32_t>(coups.size()) + 1;
    }

    std::string FDossier;
    TVueFiche FVue;
    TMinuterieManuelle FHorloge, FSimulation, FDX, FTouches;
    // Declared after FVue and the four timers, so all of them are constructed before it receives
    // references to them.
    TControleurPartie FFiche{FVue, FHorloge, FSimulation, FDX, FTouches};
    TFenetresFactices FFenetres;
    // Context for EcrirePartie: the expected files show 46004.75 as the written date and
    // 38229.7215554398 as the virtual player ID.
    TContexteEnregistrement FContexte{Rouge, Jaune, 2, 38229.7215554398, 46004.75};
};

} // namespace

TEST_F(Emplacements, EcritureDUnFichierNeuf) {
    // Deux personnes, rouge à gauche, la manche en cours commencée par le jaune.
    Match.Joueurs[Jaune].Nom = "Anne-Charlotte Dupont";
    Match.Joueurs[Jaune].Device = DeviceClavier;
    Match.Joueurs[Rouge].Nom = "Zoé";
    Match.Joueurs[Rouge].Points = 2;
    Match.CouleurDepart = Jaune;
    Poser("445");
    TFichierIni ini;
    // The game name comes from the caller, and the date comes from the context, written as
    // 46004,75.
    EcrirePartie(ini, "Revanche", FContexte);
    // Names are cut to 15 characters: Anne-Charlotte plus its trailing space. The accented letter
    // of Zoé comes out as a single byte, as the expected text shows. Jaune starting gives Premier
    // Joueur=1, and Rouge on the left gives JoueurAGauche=2.
    EXPECT_EQ(ini.Octets(), "[Partie]\r\nNom=Revanche\r\nDate=46004,75\r\nNombre de Joueurs=2\r\n"
                            "Premier Joueur=1\r\nJoueurAGauche=2\r\nPartie=445\r\n"
                            "[Jaune]\r\nGain=0\r\nNom=Anne-Charlotte \r\nDevice=2\r\n"
                            "[Rouge]\r\nGain=2\r\nNom=Zo\xE9\r\nDevice=1\r\n");

    // Contre un joueur virtuel jaune (la case droite), après une manche gagnée.
    ReinitialiserPartie();
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreVirtuel;
    Match.Joueurs[Jaune].Nom = "Zoé la joueuse virtuelle";
    Match.FinDeManche = Vrai;
    Match.Trait = Rouge;
    Poser("1212121");
    TFichierIni virtuel;
    FContexte.CouleurDroite = Jaune;
    EcrirePartie(virtuel, "Contre Zoé", FContexte);
    // With FinDeManche set, the played pions are not saved: Partie is empty, and Premier Joueur=2
    // follows Trait, Rouge. The virtual player's name is written whole, not cut to 15, and the
    // context ID is written in place of Device. The human's section gets only a Gain.
    EXPECT_EQ(virtuel.Octets(),
              "[Partie]\r\nNom=Contre Zo\xE9\r\nDate=46004,75\r\nNombre de Joueurs=1\r\n"
              "Premier Joueur=2\r\nCouleur du Joueur Machine=1\r\nAffrontement=2\r\nPartie=\r\n"
              "[Jaune]\r\nGain=0\r\nNom=Zo\xE9 la joueuse virtuelle\r\nID=38229,7215554398\r\n"
              "[Rouge]\r\nGain=0\r\n");
}

TEST_F(Emplacements, ReecritureGardeLesClesEtRetireReseau) {
    // Un match en réseau contre l'ordinateur... puis une partie à deux sur le même emplacement.
    Match.ContreMachine = Vrai;
    Match.ModeSeul = SeulContreOrdinateur;
    // First save, one player against the computer; it leaves a Difficulte key in slot 3.
    ASSERT_TRUE(EnregistrerPartie(3, "Premiere", FFiche));
    ReinitialiserPartie();
    Match.Joueurs[Jaune].Nom = "Anne";
    Match.Joueurs[Rouge].Nom = "Bruno";
    Match.Reseau = PosteHote;
    Poser("4");
    // The same slot is saved again over the existing file; keys this save does not write stay
    // there.
    ASSERT_TRUE(EnregistrerPartie(3, "Reseau", FFiche));
    // PosteHote writes Reseau=1.
    EXPECT_NE(Octets(3).find("Reseau=1\r\n"), std::string::npos);
    Match.Reseau = HorsReseau;
    ASSERT_TRUE(EnregistrerPartie(3, "Locale", FFiche));
    const std::string octets = Octets(3);
    // A save outside a network removes the Reseau key instead of leaving the old 1.
    EXPECT_EQ(octets.find("Reseau="), std::string::npos);
    EXPECT_NE(octets.find("Difficulte=2\r\n"), std::string::npos); // laissée par la première
    const TFichierPartie f = LireFichierPartie(3);
    ASSERT_TRUE(f.FichierCorrect);
    EXPECT_EQ(f.NomPartie, "Locale");
    EXPECT_EQ(f.NbJoueursHumains, 2);
    EXPECT_EQ(f.PartieListe, "4");
    // The test does not fix the date, so it checks only a lower bound.
    EXPECT_GT(f.Date, 40000);
    // Slots that were never written read as incorrect.
    EXPECT_FALSE(LireFichierPartie(4).FichierCorrect);
    EXPECT_FALSE(LireFichierPartie(9).FichierCorrect);
}

// Un emplacement qui est un lien vers un autre fichier : le lien est remplacé par un fichier
// à nous, sans rien y recopier du fichier visé, qui reste tel quel.
TEST_F(Emplacements, UnLienNEstPasLuAvantDEtreRemplace) {
    const std::string autre = FDossier + "autre.ini";
    const std::string secret = "[Secret]\r\nMotDePasse=hibou\r\n";
    { std::ofstream(autre, std::ios::binary) << secret; }
    std::filesystem::create_symlink(autre, CheminPartie(2));
    // Read through the link, the slot is not a valid game.
    EXPECT_FALSE(LireFichierPartie(2).FichierCorrect);
    Match.Joueurs[Jaune].Nom = "Anne";
    Match.Joueurs[Rouge].Nom = "Bruno";
    ASSERT_TRUE(EnregistrerPartie(2, "Locale", FFiche));
    EXPECT_FALSE(std::filesystem::is_symlink(CheminPartie(2)));
    EXPECT_EQ(Octets(2).find("Secret"), std::string::npos);
    EXPECT_EQ(Octets(2).find("hibou"), std::string::npos);
    std::ifstream f(autre, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), secret);
    EXPECT_TRUE(LireFichierPartie(2).FichierCorrect);
}

TEST_F(Emplacements, ChargementContreLOrdinateur) {
    const TFichierPartie f = Lire(Modifie(FichierOrdinateur, "Partie", "Partie", "443"));
    ASSERT_TRUE(f.FichierCorrect);
    // Puts one entry into the state store so the test can see that loading empties it.
    EcrireEtat(CleEtat("2"), 700);
    // 443 with Jaune first puts Jaune in column 4 row 1, Rouge in column 4 row 2 and Jaune in
    // column 3 row 1. Pion 4 is then Rouge's, the machine colour 2, so TourMachine is set.
    ASSERT_TRUE(ChargerPartie(5, f, FFiche, FFenetres));
    EXPECT_EQ(EmplacementChoisi, 5);
    EXPECT_EQ(NombreEtats(), 0); // la mémoire d'un joueur virtuel est vidée
    EXPECT_EQ(Match.ContreMachine, Vrai);
    EXPECT_EQ(Match.ModeSeul, SeulContreOrdinateur);
    EXPECT_EQ(FFiche.Difficulte, 3);
    EXPECT_EQ(Match.Joueurs[Rouge].Points, 2);
    // Le jaune a commencé, trois pions joués : le rouge, la machine, a la main.
    EXPECT_EQ(Match.CouleurDepart, Jaune);
    EXPECT_EQ(Match.Trait, Rouge);
    EXPECT_EQ(Match.TourMachine, Vrai);
    // The human is shown on the left, and the computer on the right under TexteMoi.
    EXPECT_EQ(FFiche.Affichage().CouleurGauche, Jaune);
    EXPECT_EQ(FFiche.Affichage().NomDroite, TexteMoi);
    EXPECT_EQ(Match.NumeroPion, 4);
    EXPECT_EQ(Match.Plateau[4][1], Jaune);
    EXPECT_EQ(Match.Plateau[4][2], Rouge);
    EXPECT_EQ(Match.Plateau[3][1], Jaune);
    EXPECT_EQ(Match.Pions[2].Ligne, 2);
    // The Y of a placed pion is recomputed from its row.
    EXPECT_EQ(Match.Pions[2].Y, YPionPose(2));
    EXPECT_TRUE(Match.Pions[3].Visible);
    // Pions after those played are hidden but already carry alternating colours: 5 Jaune, 6 Rouge.
    EXPECT_FALSE(Match.Pions[5].Visible);
    EXPECT_EQ(Match.Pions[5].Image, Jaune);
    EXPECT_EQ(Match.Pions[6].Image, Rouge);
    EXPECT_FALSE(FFiche.Affichage().MessageVisible);
    EXPECT_TRUE(FFenetres.Visible);
    // Loading shows the sheet and refreshes it once.
    EXPECT_EQ(FFenetres.Rafraichissements, 1);
}

TEST_F(Emplacements, ChargementADeuxEtContreUnJoueurVirtuel) {
    const TFichierPartie deux = Lire(FichierDeuxJoueurs);
    ASSERT_TRUE(ChargerPartie(1, deux, FFiche, FFenetres));
    EXPECT_EQ(Match.ContreMachine, Faux);
    EXPECT_EQ(Match.Joueurs[Rouge].Device, DeviceClavier);
    EXPECT_EQ(Match.Joueurs[Jaune].Nom, "Anne");
    EXPECT_EQ(FFiche.Affichage().NomGauche, "Anne");
    EXPECT_EQ(Match.CouleurDepart, Rouge);
    EXPECT_EQ(Match.Trait, Rouge);
    // 4455 with Rouge first is four pions, so pion 5 is Rouge's turn.
    EXPECT_EQ(Match.NumeroPion, 5);

    // Le joueur virtuel ne se charge pas : rien ne change.
    const TFichierPartie virtuel = Lire(FichierVirtuel);
    FFenetres.ChargementReussi = false;
    // A failed virtual-player load leaves Match as the previous load set it.
    EXPECT_FALSE(ChargerPartie(2, virtuel, FFiche, FFenetres));
    EXPECT_EQ(Match.ContreMachine, Faux);
    EXPECT_EQ(Match.NumeroPion, 5);
    FFenetres.ChargementReussi = true;
    // Starts from another current player to show that loading switches to the game's own player.
    JoueurVirtuelCourant = 1;
    ASSERT_TRUE(ChargerPartie(2, virtuel, FFiche, FFenetres));
    EXPECT_EQ(JoueurVirtuelCourant, virtuel.NoJoueurVirtuel); // le joueur chargé est celui de la partie
    EXPECT_EQ(Match.ModeSeul, SeulContreVirtuel);
    EXPECT_EQ(Match.Joueurs[Jaune].Nom, "Zoé");
    EXPECT_EQ(FFiche.Affichage().NomDroite, "Zoé");
    EXPECT_EQ(Match.Trait, Jaune); // deux pions : le jaune, la machine, a la main
    EXPECT_EQ(Match.TourMachine, Vrai);
    // One position entry per pion played: two for 43.
    EXPECT_EQ(ListePositions, (std::vector<std::string>{"0001", "0021"}));
    EXPECT_EQ(PositionCourante.substr(0, 4), "0021");

    // Un joueur virtuel absent de la liste ne se charge pas.
    EXPECT_FALSE(ChargerPartie(2, Lire(FichierVirtuel, {}), FFiche, FFenetres));
}

TEST_F(Emplacements, ChargementDUnePartieEnReseau) {
    const TFichierPartie f = Lire(Modifie(FichierDeuxJoueurs, "Partie", "Reseau", "1"));
    ASSERT_TRUE(f.EnReseau);
    FFenetres.Visible = true;
    // Marker value: a network load must leave the board untouched.
    Match.NumeroPion = 7;
    EXPECT_TRUE(ChargerPartie(6, f, FFiche, FFenetres));
    // The file is handed over for resumption and the sheet is closed.
    EXPECT_EQ(FFenetres.Reprise, "Revanche");
    EXPECT_FALSE(FFenetres.Visible);
    EXPECT_EQ(Match.NumeroPion, 7); // rien d'autre ne change avant la reprise
}
