/*
 * Reads and writes the user settings file. Reading starts from the TParametres defaults and takes
 * a file value only when it passes that field's check, so a missing or out-of-range key keeps its
 * default. Saving deletes the file and writes a new one. Values equal to their default are left
 * out, so the next read falls back to them.
 */
#include "shell/parametres.h"

#include <filesystem>

#include "shell/dossiers.h"
#include "shell/ini.h"
#include "shell/texte.h"

TParametres Parametres;

std::string CheminIni() { return DossierProgramme() + NomFichierIni; }

namespace {

// A missing or non-numeric key gives -1. That value is outside every fixed set and the port range
// below, so it is refused.
int32_t LireOuMoinsUn(const TFichierIni& ini, const std::string& cle) {
    return ini.LireEntier(SectionParametres, cle, -1);
}

// True when valeur equals any listed value. For example, Parmi(4, 0, 2, 4) is true and Parmi(-1,
// 1, 2) is false.
template <typename... T> bool Parmi(int32_t valeur, T... admises) { return ((valeur == admises) || ...); }

} // namespace

TParametres ParametresFichierIni(const std::string& chemin, const std::vector<double>& dates,
                                 const std::function<bool(const std::string&)>& policeInstallee) {
    TParametres p;
    const TFichierIni ini(chemin);
    const std::string& s = SectionParametres;

    if (int32_t v = LireOuMoinsUn(ini, "Difficulte"); Parmi(v, 1, 2, 3)) p.Difficulte = v;
    if (int32_t v = LireOuMoinsUn(ini, "Couleur joueur contre ordinateur"); Parmi(v, 1, 2))
        p.CouleurJoueurOrdinateur = v;
    if (int32_t v = LireOuMoinsUn(ini, "Couleur joueur contre virtuel"); Parmi(v, 1, 2)) p.CouleurJoueurVirtuel = v;
    // Virgule ou point : un fichier ne doit pas devenir illisible parce que la langue a changé.
    const double id = LireReel(ini.LireChaine(s, "ID joueur virtuel", "")).value_or(-1.0);
    // Zero, negative and unreadable identifiers are skipped. Otherwise the first equal date gives
    // a 1-based number: dates {3.5, 7.25} with id 7.25 give NumeroVirtuel 2. Exact equality works
    // because TexteIdentifiant writes enough digits to read back the same double.
    if (id > 0) {
        for (size_t i = 0; i < dates.size(); ++i) {
            if (dates[i] == id) {
                p.NumeroVirtuel = static_cast<int32_t>(i + 1);
                break;
            }
        }
    }
    if (int32_t v = LireOuMoinsUn(ini, "Device joueur 1"); Parmi(v, 0, 2, 4)) p.Device1 = v;
    if (int32_t v = LireOuMoinsUn(ini, "Device joueur 2"); Parmi(v, 0, 2, 4)) p.Device2 = v;
    if (int32_t v = LireOuMoinsUn(ini, "Couleur Joueur 1"); Parmi(v, 1, 2)) p.CouleurJoueur1 = v;
    if (int32_t v = LireOuMoinsUn(ini, "Son"); Parmi(v, 0, 1)) p.Son = v;
    const std::string police = ini.LireChaine(s, "Police", "");
    // The std::function is tested before it is called. When it is empty, or the family is not
    // installed, the default font stays.
    if (!police.empty() && policeInstallee && policeInstallee(police)) p.Police = police;
    if (int32_t v = LireOuMoinsUn(ini, "Port"); v >= 1 && v <= 65535) p.Port = v;
    const std::string adresse(Rogner(ini.LireChaine(s, "Adresse Internet", "")));
    // A value made only of whitespace counts as absent.
    if (!adresse.empty()) p.Internet = NormaliserAdresseRelais(adresse);
    if (int32_t v = LireOuMoinsUn(ini, "Memoire solveur"); v >= MemoireSolveurMinimaleMo && v <= MemoireSolveurMaximaleMo)
        p.MemoireSolveur = v;
    return p;
}

std::string TexteIdentifiant(double date) {
    std::string texte = EcrireReel(date);
    for (char& c : texte)
        if (c == '.') c = ',';
    return texte;
}

bool SauverFichierIni(const std::string& chemin, const TReglagesAffiches& r) {
    std::error_code erreur;
    // The error code keeps a missing or undeletable file from throwing; only the result of the
    // final save is returned.
    std::filesystem::remove(chemin, erreur); // les clés d'autrefois disparaissent
    TFichierIni ini;
    const std::string& s = SectionParametres;
    ini.EcrireEntier(s, "Difficulte", r.Difficulte);
    ini.EcrireEntier(s, "Couleur joueur contre ordinateur", r.CouleurJoueurOrdinateur);
    ini.EcrireEntier(s, "Couleur joueur contre virtuel", r.CouleurJoueurVirtuel);
    if (r.DateJoueurVirtuel) ini.EcrireChaine(s, "ID Joueur Virtuel", TexteIdentifiant(*r.DateJoueurVirtuel));
    ini.EcrireEntier(s, "Device joueur 1", r.Device1);
    ini.EcrireEntier(s, "Device joueur 2", r.Device2);
    ini.EcrireEntier(s, "Couleur joueur 1", r.CouleurJoueur1);
    ini.EcrireEntier(s, "Son", r.Son ? 1 : 0);
    // Police is skipped when it equals the window's font, and Port, Internet and MemoireSolveur
    // when they equal their defaults, so reading restores them.
    if (r.Police != r.PoliceFenetre) ini.EcrireChaine(s, "Police", r.Police);
    if (r.Port != PortParDefaut) ini.EcrireEntier(s, "Port", r.Port);
    if (r.Internet != AdresseRelaisParDefaut) ini.EcrireChaine(s, "Adresse Internet", r.Internet);
    if (r.MemoireSolveur != MemoireSolveurParDefautMo) ini.EcrireEntier(s, "Memoire solveur", r.MemoireSolveur);
    return ini.Enregistrer(chemin);
}
