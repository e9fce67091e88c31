// alvane-joueurs DOSSIER_RESSOURCES : fabrique les vingt joueurs virtuels fournis avec le
// code du jeu lui-même et les range dans DOSSIER/joueurs/Joueurs.zip (ressource "JOUEURS").
//
// - Pour chaque joueur de la table, le joueur chargé est fait neuf (InitialiserPersonnage)
//   ou formé comme à la création (FormerNouveauJoueur) avec ses compteurs ; le hasard est
//   semé par joueur, le résultat ne dépend de rien d'autre.
// - Un joueur formé garde exactement le nombre de positions apprises de la table : notre
//   hasard n'est pas celui qui a formé les joueurs d'origine, et le même entraînement en
//   apprend davantage (Anne 12 511 au lieu de 8 597). Les positions en trop sont prises parmi
//   celles restées à la valeur neutre 500, qui se lisent exactement comme une position
//   inconnue, au choix du coup comme à l'apprentissage : le joueur joue et apprend de même.
// - La clé des tables de la mémoire est fixée : l'ordre d'Etats.kv, donc l'archive, est le
//   même d'une fabrication à l'autre.
// - Joueur.kv et Etats.kv sont écrits par EnregistrerPersonnage, le visage est composé
//   comme les fenêtres des joueurs le font, depuis la bande VISAGES.
// - Les trois fichiers, datés d'une date fixe, sont rangés dans Nom.kvj.
// - Les vingt archives vont à la racine d'une archive ZIP (noms en UTF-8, dates fixes).
#include <QImage>
#include <QPainter>

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "opponents/apprentissage.h"
#include "opponents/personnage.h"
#include "players/archive.h"
#include "players/joueur.h"
#include "shell/hasard.h"

namespace fs = std::filesystem;

namespace {

struct TJoueurFourni {
    const char* Nom;
    bool Feminin;
    int32_t Plafond, NiveauDepart, Concentration, Style, Fantaisie, CE, CA, NbFormation, NbRenforcement,
        Positions;
};

// La table des joueurs fournis ; le visage de chacun est celui de même rang dans VISAGES.
const TJoueurFourni Joueurs[] = {
    {"Alex", false, 4, 1, 3, 2, 7, 7, 8, 0, 0, 0},
    {"Anne", true, 7, 3, 8, -4, 2, 5, 5, 502, 0, 8597},
    {"Bernard", false, 8, 5, 7, 3, 3, 7, 8, 0, 0, 0},
    {"Charles", false, 7, 4, 6, 4, 4, 5, 5, 511, 0, 8442},
    {"Claire", true, 9, 6, 9, -2, 2, 7, 8, 0, 0, 0},
    {"David", false, 5, 2, 5, 5, 6, 7, 8, 0, 0, 0},
    {"Emma", true, 6, 2, 6, 1, 5, 7, 8, 0, 0, 0},
    {"Henri", false, 8, 6, 6, -5, 1, 7, 8, 0, 0, 0},
    {"Julie", true, 3, 1, 2, 0, 9, 7, 8, 0, 0, 0},
    {"Karim", false, 6, 3, 4, 4, 8, 7, 8, 0, 0, 0},
    {"Laura", true, 7, 4, 7, -1, 4, 7, 8, 0, 0, 0},
    {"Marc", false, 9, 7, 8, 2, 2, 7, 8, 0, 0, 0},
    {"Nadia", true, 8, 4, 8, 0, 5, 7, 8, 0, 0, 0},
    {"Paul", false, 5, 4, 3, -3, 3, 7, 8, 0, 0, 0},
    {"Rose", true, 6, 5, 5, -4, 2, 7, 8, 0, 0, 0},
    {"Simon", false, 10, 5, 7, 5, 3, 7, 8, 0, 0, 0},
    {"Suzanne", true, 10, 6, 9, 0, 1, 5, 5, 3056, 1000, 41440},
    {"Tom", false, 10, 7, 10, -1, 0, 7, 8, 0, 0, 0},
    {"Victor", false, 7, 5, 9, -3, 2, 7, 8, 0, 0, 0},
    {"Zoé", true, 4, 2, 4, 3, 6, 7, 8, 0, 0, 0},
};

// La valeur d'une position jamais tirée d'un côté ni de l'autre : celle d'une position inconnue.
constexpr int32_t ValeurNeutre = 500;

// Ramène la mémoire du joueur chargé à cible positions en retirant des positions neutres, celles
// des clés les plus longues d'abord (des pions plus haut sur le plateau : une partie les retrouve
// le moins), puis dans l'ordre des clés. Faux quand l'entraînement en a appris trop peu ou a trop
// peu de neutres.
bool GarderPositions(int32_t cible, int32_t& neutres) {
    std::vector<std::string> candidates;
    for (const auto& table : Personnage.Hash)
        for (const auto& [cle, valeur] : table)
            if (valeur == ValeurNeutre) candidates.emplace_back(cle);
    neutres = static_cast<int32_t>(candidates.size());
    const int32_t surplus = NombreEtats() - cible;
    if (surplus < 0 || surplus > neutres) return false;
    std::sort(candidates.begin(), candidates.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    candidates.resize(static_cast<size_t>(surplus));
    std::sort(candidates.begin(), candidates.end());
    // Chaque table est refaite sans ses positions retirées, dans son ordre de parcours.
    for (auto& table : Personnage.Hash) {
        std::vector<std::pair<std::string, int32_t>> gardees;
        for (const auto& [cle, valeur] : table)
            if (!std::binary_search(candidates.begin(), candidates.end(), cle))
                gardees.emplace_back(std::string(cle), valeur);
        table.clear();
        for (const auto& [cle, valeur] : gardees)
            table.Ecrire(cle, valeur);
    }
    return NombreEtats() == cible;
}

// Visage composé : fond de la couleur du pixel (1, 1), portrait centré, ovale inscrit
// dans (1, 1)–(144, 179) cerné de noir, rouge pur tout autour (transparent à l'affichage).
QImage ComposerVisage(const QImage& portrait) {
    QImage visage(145, 180, QImage::Format_RGB888);
    visage.fill(portrait.pixelColor(1, 1));
    QPainter p(&visage);
    p.drawImage((145 - portrait.width()) / 2, (180 - portrait.height()) / 2, portrait);
    p.end();
    const double cx = 72.5, cy = 90, rx = 71.5, ry = 89;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 145; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double d = std::sqrt(dx * dx + dy * dy);
            // Le trait a un pixel de large le long de l'ovale.
            double epaisseur = 1.2 / std::min(rx, ry);
            if (d > 1)
                visage.setPixelColor(x, y, QColor(255, 0, 0));
            else if (d > 1 - epaisseur)
                visage.setPixelColor(x, y, QColor(0, 0, 0));
        }
    return visage;
}

// Jours depuis le 30/12/1899, comme les ID du jeu : une date de 2004 par joueur, dans l'ordre de la table.
double IdJoueur(int rang) { return 38009.0 + 16.0 * rang + 0.3871 + 0.0217 * rang; }

bool EcrireZip(const std::string& cible, const std::vector<std::pair<std::string, std::string>>& membres) {
    fs::remove(cible);
    int erreur = 0;
    zip_t* zip = zip_open(cible.c_str(), ZIP_CREATE | ZIP_EXCL, &erreur);
    if (!zip) return false;
    // 14 juin 2004 à midi : une date fixe rend l'archive identique d'une fabrication à l'autre.
    const time_t date = 1087214400;
    for (const auto& [nom, octets] : membres) {
        zip_source_t* source = zip_source_buffer(zip, octets.data(), octets.size(), 0);
        if (!source) {
            zip_discard(zip);
            return false;
        }
        zip_int64_t index = zip_file_add(zip, nom.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, index, ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(zip, index, date, 0);
        // Fichier ordinaire lisible de tous, écrit par son propriétaire (rw-r--r--).
        zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    return zip_close(zip) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool verifier = argc == 3 && std::string(argv[2]) == "verifier";
    if (argc < 2 || (argc > 2 && !verifier)) {
        std::fprintf(stderr, "Usage : alvane-joueurs DOSSIER_RESSOURCES [verifier]\n"
                             "(verifier : refait les joueurs à part et les compare à DOSSIER/joueurs/Joueurs.zip)\n");
        return 1;
    }
    const fs::path ressources = argv[1];
    QImage bande(QString::fromStdString((ressources / "images" / "VISAGES.png").string()));
    if (bande.width() < 145 * 20) {
        std::fprintf(stderr, "bande des visages introuvable\n");
        return 1;
    }
    // Une clé fixe pour les tables : leur ordre de parcours, celui d'Etats.kv, ne change plus.
    DefinirGraineMemoire(0x416c76616e65ull, 0x4a6f7565757273ull);
    // Un dossier de travail à soi : deux fabrications peuvent tourner ensemble.
    std::string modele = (fs::temp_directory_path() / "alvane-joueurs-XXXXXX").string();
    if (!mkdtemp(modele.data())) {
        std::fprintf(stderr, "dossier de travail impossible à créer\n");
        return 1;
    }
    // Effacé à la sortie, erreur ou non.
    const struct TDossierTravail {
        fs::path Chemin;
        ~TDossierTravail() {
            std::error_code e;
            fs::remove_all(Chemin, e);
        }
    } dossierTravail{modele};
    const fs::path& travail = dossierTravail.Chemin;
    fs::create_directories(travail / "kvj");
    const std::string joueurKv = (travail / NomFichierJoueur).string(), etatsKv = (travail / NomFichierEtats).string(),
                      visageBmp = (travail / NomFichierVisage).string();
    const int32_t dateMembres = DateCompacte(2004, 6, 14, 12, 0, 0);
    std::vector<std::pair<std::string, std::string>> archives;
    for (int rang = 0; rang < 20; ++rang) {
        const TJoueurFourni& j = Joueurs[rang];
        TCaractere caractere;
        caractere.Plafond = j.Plafond;
        caractere.NiveauDepart = j.NiveauDepart;
        caractere.Concentration = j.Concentration;
        caractere.Style = j.Style;
        caractere.Fantaisie = j.Fantaisie;
        caractere.NbPartiesHumains = 0;
        caractere.Feminin = j.Feminin;
        // Le joueur neuf, entraîné avec une graine fixe.
        SemerHasard(2004 + rang);
        auto debut = std::chrono::steady_clock::now();
        if (j.NbFormation > 0) {
            if (!FormerNouveauJoueur(j.Nom, IdJoueur(rang), j.CE, j.CA, j.NbFormation, j.NbRenforcement, caractere)) {
                std::fprintf(stderr, "%s : entraînement interrompu\n", j.Nom);
                return 1;
            }
        } else {
            InitialiserPersonnage(j.Nom, IdJoueur(rang), j.CE, j.CA, 0, 0, caractere);
        }
        // Les positions apprises de la table, ni plus ni moins.
        const int32_t apprises = NombreEtats();
        int32_t neutres = 0;
        if (!GarderPositions(j.Positions, neutres)) {
            std::fprintf(stderr, "%s : %d positions apprises dont %d neutres, %d attendues\n", j.Nom, apprises,
                         neutres, j.Positions);
            return 1;
        }
        // Joueur.kv et Etats.kv par le jeu lui-même.
        if (!EnregistrerPersonnage(joueurKv, etatsKv)) {
            std::fprintf(stderr, "%s : écriture impossible\n", j.Nom);
            return 1;
        }
        if (!ComposerVisage(bande.copy(145 * rang, 0, 145, 180)).save(QString::fromStdString(visageBmp), "BMP")) {
            std::fprintf(stderr, "%s : visage impossible à écrire\n", j.Nom);
            return 1;
        }
        // Les trois fichiers datés d'une date fixe, rangés dans Nom.kvj.
        for (const std::string& f : {joueurKv, etatsKv, visageBmp}) FixerDateFichier(f, dateMembres);
        const std::string kvj = (travail / "kvj" / (std::string(j.Nom) + ExtensionJoueur)).string();
        TBackupFile archive;
        if (!archive.Backup({joueurKv, etatsKv, visageBmp}, kvj)) {
            std::fprintf(stderr, "%s : archive impossible\n", j.Nom);
            return 1;
        }
        auto octets = LireFichierEntier(kvj, size_t{64} << 20);
        if (!octets) return 1;
        archives.emplace_back(std::string(j.Nom) + ExtensionJoueur, *octets);
        double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        std::printf("%-8s %6d positions apprises, %6d gardées  (%.1f s)\n", j.Nom, apprises, NombreEtats(),
                    secondes);
        ViderMemoire();
    }
    // Les archives des joueurs vont dans le ZIP des ressources (à part pour une vérification).
    const std::string porte = (ressources / "joueurs" / "Joueurs.zip").string();
    const std::string zip = verifier ? (travail / "Joueurs.zip").string() : porte;
    if (!verifier) fs::create_directories(ressources / "joueurs");
    if (!EcrireZip(zip, archives)) {
        std::fprintf(stderr, "écriture de %s impossible\n", zip.c_str());
        return 1;
    }
    if (verifier) {
        const auto refait = LireFichierEntier(zip, size_t{64} << 20);
        const auto actuel = LireFichierEntier(porte, size_t{64} << 20);
        if (!refait || !actuel || *refait != *actuel) {
            std::fprintf(stderr, "%s n'est pas ce que le générateur fabrique (cible regenerer_joueurs)\n",
                         porte.c_str());
            return 1;
        }
        std::printf("%s : identique\n", porte.c_str());
        return 0;
    }
    std::printf("%zu joueurs dans %s\n", archives.size(), zip.c_str());
    return 0;
}
