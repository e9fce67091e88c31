/*
 * Tests TBackupFile's archive format byte by byte. An archive is a header (title length and title,
 * total size, member count), then members, then a final zero. Each member holds a name length, the
 * name, a compact date, a four-byte mark, and signed-length blocks ended by a zero length. The
 * fixture writes archives to memory with BackupToStream and reads them back into a throwaway
 * folder with RestoreFromStream, checking FilesTotal, SizeTotal and FilesProcessed after each
 * call. Hand-built, damaged, oversized and hostile archives must be read or refused without
 * writing outside the target folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include <zlib.h>

#include "outils_test.h"
#include "players/archive.h"

namespace fs = std::filesystem;

namespace {

// The explicit length of 4 keeps the embedded NUL; without it the string would stop after three
// characters.
const std::string Marque("EC2\0", 4);
// Every source file is stamped with this date, so written archives are predictable to the byte.
const int32_t DateFixe = DateCompacte(2004, 9, 1, 12, 34, 56);

// Builds one member as stored: name length, name, date, mark, the given encoded blocks, then the
// zero length that closes its blocks. An empty blocks string gives a zero-byte member.
std::string Membre(const std::string& nom, int32_t date, const std::string& blocs) {
    return E32(static_cast<int32_t>(nom.size())) + nom + E32(date) + Marque + blocs + E32(0);
}

// "Bonjour" en flux zlib écrit à la main : en-tête 78 01, un bloc stocké, Adler-32.
const std::string ZlibBonjour("\x78\x01\x01\x07\x00\xF8\xFF"
                              "Bonjour"
                              "\x0A\xE6\x02\xE0",
                              18);

struct TArchiveTest : testing::Test {
    TDossierJetable dossier;
    TBackupFile archive;

    // Serialises the listed paths into memory; the returned bytes are what an archive file would
    // hold.
    std::string Ecrire(const std::vector<std::string>& fichiers) {
        std::ostringstream flux;
        EXPECT_TRUE(archive.BackupToStream(fichiers, flux));
        return flux.str();
    }
    // Restores the bytes into cible and returns false for any archive the reader refuses.
    bool Lire(const std::string& octets, const std::string& cible) {
        std::istringstream flux(octets);
        return archive.RestoreFromStream(flux, cible);
    }
    // Creates a file under source/ with the fixed date and returns its full path for use as a
    // member source.
    std::string Source(const std::string& nom, const std::string& contenu) {
        const std::string chemin = dossier / ("source/" + nom);
        EcrireOctets(chemin, contenu);
        EXPECT_TRUE(FixerDateFichier(chemin, DateFixe));
        return chemin;
    }
};

} // namespace

TEST(DateCompacte, ChampsEtAllerRetour) {
    // 2004-09-01 12:34:56 : (24 << 9 | 9 << 5 | 1) << 16 | (12 << 11 | 34 << 5 | 28).
    EXPECT_EQ(static_cast<uint32_t>(DateFixe),
              (((24u << 9) | (9u << 5) | 1u) << 16) | ((12u << 11) | (34u << 5) | 28u));
    TDossierJetable dossier;
    const std::string f = dossier / "f";
    EcrireOctets(f, "x");
    // Setting the date and reading it back must give the same compact value.
    ASSERT_TRUE(FixerDateFichier(f, DateFixe));
    EXPECT_EQ(DateFichier(f), DateFixe);
    // A path that does not exist reads as date 0.
    EXPECT_EQ(DateFichier(dossier / "absent"), 0);
}

TEST_F(TArchiveTest, ListeVideDonneSeizeOctets) {
    // An empty list still writes the header's three zero words and the final zero: 4 × 4 = 16
    // bytes.
    EXPECT_EQ(Ecrire({}), std::string(16, '\0'));
    EXPECT_EQ(archive.FilesTotal(), 0);
    EXPECT_EQ(archive.SizeTotal(), 0);
}

TEST_F(TArchiveTest, OctetsExactsDeLEcriture) {
    // Un membre compressible, un qui ne l'est pas, un fichier absent (compté, non stocké), un vide.
    const std::string a = Source("A.txt", std::string(100, 'A'));
    const std::string b = Source("b.kv", "abc");
    const std::string vide = Source("vide.kv", "");
    // SizeTotal is 100 + 3 + 0 = 103, since the missing bitmap adds nothing. 'abc' is stored as
    // one block of length -3, where the negative sign marks bytes copied as they are.
    const std::string attendu =
        E32(0) + E32(103) + E32(4) +
        Membre("A.txt", DateFixe,
               E32(12) + std::string("\x78\xDA\x73\x74\xA4\x3D\x00\x00\x02\xE9\x19\x65", 12)) +
        Membre("b.kv", DateFixe, E32(-3) + "abc") + Membre("vide.kv", DateFixe, "") + E32(0);
    EXPECT_EQ(Ecrire({a, b, dossier / "absent.bmp", vide}), attendu);
    // FilesTotal counts every requested path, while FilesProcessed counts only the three that
    // existed.
    EXPECT_EQ(archive.FilesTotal(), 4);
    EXPECT_EQ(archive.SizeTotal(), 103);
    EXPECT_EQ(archive.FilesProcessed(), 3);
}

TEST_F(TArchiveTest, DecoupageEnBlocsDe16Kio) {
    struct Cas {
        const char* nom;
        size_t taille;
        std::vector<int32_t> blocs; // > 0 compressé, < 0 brut : seul le signe compte sauf pour les bruts
    };
    // Blocks hold 16 KiB. One byte past that forces a second block, and the expected -1 shows that
    // this single byte is stored raw.
    const Cas cas[] = {
        {"vide", 0, {}},
        {"un bloc plein", 16384, {1}},
        {"un bloc et un octet", 16385, {1, -1}},
        {"deux blocs pleins", 32768, {1, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string f = Source("m", std::string(c.taille, 'z'));
        const std::string octets = Ecrire({f});
        // Parcours des blocs après l'en-tête (12), le nom (4 + 1), la date et la marque (8).
        size_t i = 12 + 5 + 8;
        std::vector<int32_t> lus;
        for (;;) {
            int32_t longueur = 0;
            // memcpy reads the length at any offset without alignment concerns.
            std::memcpy(&longueur, octets.data() + i, 4);
            i += 4;
            // A zero length closes the member's blocks.
            if (longueur == 0) break;
            lus.push_back(longueur > 0 ? 1 : longueur);
            // Skips the payload; for both kinds, the absolute value is the stored byte count.
            i += static_cast<size_t>(longueur > 0 ? longueur : -longueur);
        }
        EXPECT_EQ(lus, c.blocs);
        // After the member's terminator, only the archive's final four-byte zero remains.
        EXPECT_EQ(i + 4, octets.size());
        ASSERT_TRUE(Lire(octets, dossier / "sortie"));
        EXPECT_EQ(LireOctetsFichier(dossier / "sortie/m"), std::string(c.taille, 'z'));
    }
}

TEST_F(TArchiveTest, ArchiveEcriteALaMainSeLit) {
    // Titre de 3 octets, un membre compressé, un membre brut dont le nom porte des dossiers,
    // la liste interne, puis un membre de 0 octet.
    const std::string octets =
        E32(3) + "Tit" + E32(99) + E32(4) + Membre("Joueur.kv", DateFixe, E32(18) + ZlibBonjour) +
        Membre("..\\sous/dossier\\Visage.bmp", DateFixe, E32(-2) + "BM" + E32(-1) + "!") +
        Membre("FILE:LIST", DateFixe, E32(-4) + "list") + Membre("Etats.kv", DateFixe, "") + E32(0);
    std::vector<std::string> vus;
    // The handler receives each destination path with the stored folders dropped; the FILE:LIST
    // member never reaches it.
    archive.OnRestoreFile = [&](TBackupFile&, std::string& nom, int32_t date, bool& extraire) {
        EXPECT_TRUE(extraire);
        EXPECT_EQ(date, DateFixe);
        vus.push_back(nom);
    };
    const std::string cible = dossier / "cible";
    ASSERT_TRUE(Lire(octets, cible));
    EXPECT_EQ(vus,
              (std::vector<std::string>{cible + "/Joueur.kv", cible + "/Visage.bmp", cible + "/Etats.kv"}));
    EXPECT_EQ(archive.SizeTotal(), 99);
    EXPECT_EQ(archive.FilesTotal(), 4);
    // FILE:LIST counts in the header's four but is not extracted, so three members are processed.
    EXPECT_EQ(archive.FilesProcessed(), 3);
    EXPECT_EQ(LireOctetsFichier(cible + "/Joueur.kv"), "Bonjour");
    // The two raw blocks 'BM' and '!' are concatenated into one file.
    EXPECT_EQ(LireOctetsFichier(cible + "/Visage.bmp"), "BM!");
    EXPECT_TRUE(fs::exists(cible + "/Etats.kv"));
    EXPECT_EQ(fs::file_size(cible + "/Etats.kv"), 0u);
    EXPECT_FALSE(fs::exists(cible + "/FILE:LIST"));
    EXPECT_EQ(DateFichier(cible + "/Joueur.kv"), DateFixe);
    // Rien n'est sorti du dossier cible.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 1);
}

TEST_F(TArchiveTest, LeGestionnaireChoisitEtRedirige) {
    const std::string octets =
        Ecrire({Source("Joueur.kv", "j"), Source("Etats.kv", "e"), Source("Visage.bmp", "v")});
    // The handler compares against cible plus the member name. Lire is given the folder without
    // the trailing slash, and the separator is still inserted.
    const std::string cible = dossier / "cible/";
    archive.OnRestoreFile = [&](TBackupFile&, std::string& nom, int32_t, bool& extraire) {
        // Clearing extraire skips the member and keeps it out of FilesProcessed, which ends at 2.
        if (nom == cible + "Etats.kv") extraire = false;
        // Rewriting nom redirects the output; the ailleurs folder did not exist beforehand and is
        // created.
        if (nom == cible + "Visage.bmp") nom = dossier / "ailleurs/Visage.bmp";
    };
    ASSERT_TRUE(Lire(octets, dossier / "cible"));
    EXPECT_EQ(archive.FilesProcessed(), 2);
    EXPECT_EQ(LireOctetsFichier(cible + "Joueur.kv"), "j");
    EXPECT_FALSE(fs::exists(cible + "Etats.kv"));
    EXPECT_EQ(LireOctetsFichier(dossier / "ailleurs/Visage.bmp"), "v");
}

TEST_F(TArchiveTest, AllerRetourParFichier) {
    // 1 MiB of varied bytes spans 64 blocks of 16 KiB, giving a real on-disk round trip through
    // Backup and Restore.
    std::string gros(1 << 20, '\0');
    for (size_t i = 0; i < gros.size(); ++i)
        gros[i] = static_cast<char>((i * 7919) ^ (i >> 9));
    // The accented name exercises name conversion on both write and read.
    const std::string f = Source("Zoé.bmp", gros);
    const std::string kvj = dossier / "Joueurs/sous/Zoé.kvj";
    ASSERT_TRUE(archive.Backup({f}, kvj)); // dossiers manquants créés
    ASSERT_TRUE(archive.Restore(kvj, dossier / "Temporaire"));
    EXPECT_EQ(LireOctetsFichier(dossier / "Temporaire/Zoé.bmp"), gros);
    EXPECT_EQ(DateFichier(dossier / "Temporaire/Zoé.bmp"), DateFixe);
    // Le nom du membre est en Windows-1252 dans l'archive.
    EXPECT_NE(LireOctetsFichier(kvj).find("Zo\xE9.bmp"), std::string::npos);
    // Remplacer l'archive ne laisse aucun fichier provisoire.
    ASSERT_TRUE(archive.Backup({}, kvj));
    // Overwriting with an empty list leaves exactly the 16-byte empty archive.
    EXPECT_EQ(LireOctetsFichier(kvj), std::string(16, '\0'));
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / "Joueurs/sous"), fs::directory_iterator()), 1);
    // A missing archive makes Restore return false.
    EXPECT_FALSE(archive.Restore(dossier / "absente.kvj", dossier.Chemin()));
}

TEST_F(TArchiveTest, ArchivesAbimeesRefusees) {
    // A valid member prefix named m; the cases that use it append one bad block after it.
    const std::string membre = E32(1) + "m" + E32(DateFixe) + Marque;
    struct Cas {
        const char* nom;
        std::string octets;
    };
    // Each case breaks one rule while the header count of 1 makes the reader expect a member. The
    // cases include a 256-byte title, a block length far past the end of the stream, a raw block
    // one byte over 16 KiB, INT32_MIN (whose absolute value does not fit int32_t), the name '..',
    // and a name ending in a separator.
    const Cas cas[] = {
        {"titre négatif", E32(-1) + E32(0) + E32(0) + E32(0)},
        {"titre de 256 octets", E32(256) + std::string(256, 't') + E32(0) + E32(0) + E32(0)},
        {"mauvaise marque",
         E32(0) + E32(0) + E32(1) + E32(1) + "m" + E32(0) + "EC3" + '\0' + E32(0) + E32(0)},
        {"bloc zlib abîmé",
         E32(0) + E32(0) + E32(1) + membre + E32(18) + ZlibBonjour.substr(0, 14) + "XXXX" + E32(0) + E32(0)},
        {"bloc compressé énorme", E32(0) + E32(0) + E32(1) + membre + E32(0x7FFFFFFF)},
        {"bloc brut de plus de 16 Kio",
         E32(0) + E32(0) + E32(1) + membre + E32(-16385) + std::string(16385, 'x')},
        {"longueur la plus négative", E32(0) + E32(0) + E32(1) + membre + E32(INT32_MIN)},
        {"nom démesuré", E32(0) + E32(0) + E32(1) + E32(0x7FFFFFFF)},
        {"nom « .. »", E32(0) + E32(0) + E32(1) + E32(2) + ".." + E32(0) + Marque + E32(0) + E32(0)},
        {"nom qui finit par un séparateur",
         E32(0) + E32(0) + E32(1) + E32(2) + "a/" + E32(0) + Marque + E32(0) + E32(0)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(Lire(c.octets, dossier / "cible"));
    }
    // Nothing named m may appear beside the target either.
    EXPECT_FALSE(fs::exists(dossier / "m"));

    // Toute troncature d'une archive valide échoue proprement, sans rien écrire hors de la cible.
    const std::string valide =
        Ecrire({Source("Joueur.kv", std::string(40000, 'j')), Source("Etats.kv", "abc")});
    // Tries every prefix shorter than 64 bytes, covering the header and first member fields, then
    // every 997th length across the 40 000-byte member.
    for (size_t n = 0; n < valide.size(); n += (n < 64 ? 1 : 997)) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Lire(valide.substr(0, n), dossier / "tronque"));
    }
    // After all the failed reads, the same target still accepts the complete archive.
    EXPECT_TRUE(Lire(valide, dossier / "tronque"));
}

TEST_F(TArchiveTest, UneLectureRateeLaisseLAncienneArchive) {
    // /proc/self/mem s'ouvre comme un fichier ordinaire, mais sa lecture au début échoue.
    if (!fs::is_regular_file("/proc/self/mem")) GTEST_SKIP() << "pas de /proc/self/mem";
    const std::string kvj = dossier / "Joueurs/Anne.kvj";
    // The first backup gives the archive whose bytes must survive the failing one.
    ASSERT_TRUE(archive.Backup({Source("Joueur.kv", "ancien")}, kvj));
    const std::string avant = LireOctetsFichier(kvj);
    // Reading the second source fails, so Backup returns false. The old bytes remain, and only one
    // entry is left in the folder.
    EXPECT_FALSE(archive.Backup({Source("Joueur.kv", "nouveau"), "/proc/self/mem"}, kvj));
    EXPECT_EQ(LireOctetsFichier(kvj), avant);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / "Joueurs"), fs::directory_iterator()), 1);
}

namespace {

// n blocs compressés de 16 Kio de zéros : quelques dizaines d'octets chacun.
std::string BlocsDeZeros(int n) {
    // One 16 KiB block of zeros is compressed at level 9. Each copy is prefixed with its positive
    // length, which marks it as compressed.
    const std::string zeros(TBackupFile::TailleBloc, '\0');
    uLongf taille = compressBound(zeros.size());
    std::string compresse(taille, '\0');
    compress2(reinterpret_cast<Bytef*>(compresse.data()), &taille, reinterpret_cast<const Bytef*>(zeros.data()),
              zeros.size(), 9);
    // compress2 sets taille to the real compressed size, so the compressBound-sized buffer is cut
    // down to it.
    compresse.resize(taille);
    std::string blocs;
    for (int i = 0; i < n; ++i)
        blocs += E32(static_cast<int32_t>(compresse.size())) + compresse;
    return blocs;
}

// Wraps the members with an empty title, a zero total size and their count, then adds the final
// zero.
std::string ArchiveDe(const std::vector<std::string>& membres) {
    std::string octets = E32(0) + E32(0) + E32(static_cast<int32_t>(membres.size()));
    for (const std::string& m : membres) octets += m;
    return octets + E32(0);
}

} // namespace

TEST_F(TArchiveTest, UneBombeDeZerosEstArreteeASonBudget) {
    // 65 blocs de 16 Kio : un peu plus que le Mio permis à une fiche, bien moins qu'à des états.
    const std::string bombe = ArchiveDe({Membre("Visage.bmp", DateFixe, BlocsDeZeros(2)),
                                         Membre("Joueur.kv", DateFixe, BlocsDeZeros(65))});
    // The archive is under 4 KiB on disk but inflates to 67 × 16 KiB.
    EXPECT_LT(bombe.size(), 4096u);
    EXPECT_FALSE(Lire(bombe, dossier / "cible"));
    // Visage.bmp came first and stayed within its budget, so its 32 KiB output remains after the
    // later refusal.
    EXPECT_EQ(fs::file_size(dossier / "cible/Visage.bmp"), 2u * TBackupFile::TailleBloc);
    EXPECT_FALSE(fs::exists(dossier / "cible/Joueur.kv")); // rien du membre refusé ne reste
    std::istringstream flux(bombe);
    // ListerArchive applies the same per-member budgets by default and fails. With SansBudget it
    // inflates everything and reports the real size, 65 × 16 384 = 1 064 960 bytes.
    EXPECT_FALSE(ListerArchive(flux));
    std::istringstream sansBudget(bombe);
    const auto membres = ListerArchive(sansBudget, SansBudget);
    ASSERT_TRUE(membres);
    EXPECT_EQ((*membres)[1].Taille, 65u * TBackupFile::TailleBloc);

    // Les mêmes octets sont permis à des états.
    EXPECT_TRUE(Lire(ArchiveDe({Membre("Etats.kv", DateFixe, BlocsDeZeros(65))}), dossier / "etats"));
    // The states member has a larger budget, so the same 1 064 960 bytes are written in full.
    EXPECT_EQ(fs::file_size(dossier / "etats/Etats.kv"), 65u * TBackupFile::TailleBloc);

    // Trop de membres, même minuscules.
    const std::vector<std::string> minuscules(TBackupFile::NbMembresMaximum + 1, Membre("m", DateFixe, ""));
    std::istringstream nombreux(ArchiveDe(minuscules));
    EXPECT_FALSE(ListerArchive(nombreux));
}

TEST_F(TArchiveTest, UnLienDejaEnPlaceNEstJamaisSuivi) {
    const std::string dehors = dossier / "dehors.txt";
    EcrireOctets(dehors, "intact");
    fs::create_directories(dossier / "cible");
    // Before the restore, Joueur.kv in the target is a symlink pointing to a file outside it.
    fs::create_symlink(dehors, dossier / "cible/Joueur.kv");
    ASSERT_TRUE(Lire(ArchiveDe({Membre("Joueur.kv", DateFixe, E32(18) + ZlibBonjour)}), dossier / "cible"));
    EXPECT_EQ(LireOctetsFichier(dehors), "intact");
    // The link is replaced by a regular file instead of being written through.
    EXPECT_FALSE(fs::is_symlink(dossier / "cible/Joueur.kv"));
    EXPECT_EQ(LireOctetsFichier(dossier / "cible/Joueur.kv"), "Bonjour");
}

TEST_F(TArchiveTest, NomsHostilesRestentDansLaCible) {
    struct Cas {
        const char* trace;
        std::string nom;
        bool lue;
        const char* extrait; // nul : rien d'extrait
    };
    // Absolute, drive and UNC names keep only their last component. 'a\0b' refuses the archive,
    // while 'nom\0/../x' is read and yields x. FILE:LIST is skipped even inside a folder.
    const Cas cas[] = {
        {"absolu", "/abs", true, "abs"},
        {"lecteur", "C:\\x", true, "x"},
        {"UNC", "\\\\serveur\\partage\\x", true, "x"},
        {"nul au milieu", std::string("a\0b", 3), false, nullptr},
        {"nul puis remontée", std::string("nom\0/../x", 9), true, "x"},
        {"liste interne derrière un dossier", "dir/FILE:LIST", true, nullptr},
        {"remontée", "../../x", true, "x"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.trace);
        // Each case gets its own target, so leftovers from one case cannot hide another's.
        const std::string cible = dossier / (std::string("cible_") + c.trace);
        fs::create_directories(cible);
        EXPECT_EQ(Lire(ArchiveDe({Membre(c.nom, DateFixe, E32(18) + ZlibBonjour)}), cible), c.lue);
        std::vector<std::string> presents;
        // Any regular file whose parent is neither this target nor another cible_ folder has
        // escaped.
        for (const auto& e : fs::recursive_directory_iterator(dossier.Chemin()))
            if (e.is_regular_file() && e.path().parent_path() != fs::path(cible) &&
                e.path().parent_path().filename().string().rfind("cible_", 0) != 0)
                presents.push_back(e.path().string());
        // gtest evaluates the streamed message only when the check fails, so front() is called
        // only on a non-empty list.
        EXPECT_TRUE(presents.empty()) << presents.front();
        if (c.extrait) {
            EXPECT_EQ(LireOctetsFichier(cible + "/" + c.extrait), "Bonjour");
        } else {
            // A refused or skipped member must leave its target folder empty.
            EXPECT_TRUE(fs::is_empty(cible));
        }
    }
}
