// Contrôle du fichier d'aide compilé, lancé à la construction : chaque page que le
// programme ouvre, le sommaire, l'index et tout ce que les pages lient (pages, images,
// feuille de style) doivent être lisibles dans le fichier, sinon la construction échoue.
//
//   alvane-verifier-aide Alvane.chm
#include <chm_lib.h>

#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/sujets_aide.h"

namespace {

struct TFichierChm {
    chmFile* Chm = nullptr;
    explicit TFichierChm(const std::string& chemin) : Chm(chm_open(chemin.c_str())) {}
    ~TFichierChm() {
        if (Chm) chm_close(Chm);
    }
    TFichierChm(const TFichierChm&) = delete;
    TFichierChm& operator=(const TFichierChm&) = delete;
};

int EnumererObjet(chmFile*, chmUnitInfo* info, void* contexte) {
    static_cast<std::vector<std::string>*>(contexte)->push_back(info->path);
    return CHM_ENUMERATOR_CONTINUE;
}

bool Existe(chmFile* chm, const std::string& chemin) {
    chmUnitInfo info;
    return chm_resolve_object(chm, chemin.c_str(), &info) == CHM_RESOLVE_SUCCESS;
}

std::string Lire(chmFile* chm, const std::string& chemin) {
    chmUnitInfo info;
    if (chm_resolve_object(chm, chemin.c_str(), &info) != CHM_RESOLVE_SUCCESS) return {};
    std::string texte(static_cast<size_t>(info.length), '\0');
    const LONGINT64 lus =
        chm_retrieve_object(chm, &info, reinterpret_cast<unsigned char*>(texte.data()), 0, info.length);
    texte.resize(lus > 0 ? static_cast<size_t>(lus) : 0);
    return texte;
}

// Chemin absolu dans le fichier d'une cible locale, vue depuis la page qui la lie ;
// vide pour une adresse externe ou une ancre de la même page.
std::string CheminCible(const std::string& page, std::string cible) {
    if (cible.empty() || cible[0] == '#' || cible.find(':') != std::string::npos) return {};
    if (const auto diese = cible.find('#'); diese != std::string::npos) cible.resize(diese);
    std::string chemin = cible[0] == '/' ? cible : page.substr(0, page.rfind('/') + 1) + cible;
    // "a/../b" → "b" : les pages sous un dossier remontent vers la feuille de style.
    std::vector<std::string> parties;
    size_t debut = 1;
    while (debut <= chemin.size()) {
        size_t fin = chemin.find('/', debut);
        if (fin == std::string::npos) fin = chemin.size();
        const std::string partie = chemin.substr(debut, fin - debut);
        if (partie == "..") {
            if (!parties.empty()) parties.pop_back();
        } else if (!partie.empty() && partie != ".")
            parties.push_back(partie);
        debut = fin + 1;
    }
    std::string resultat;
    for (const std::string& p : parties)
        resultat += "/" + p;
    return resultat;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage : alvane-verifier-aide FICHIER.chm\n";
        return 2;
    }
    TFichierChm fichier(argv[1]);
    if (!fichier.Chm) {
        std::cerr << argv[1] << " : fichier d'aide illisible\n";
        return 1;
    }
    chmFile* chm = fichier.Chm;
    int erreurs = 0;
    auto Manque = [&](const std::string& quoi, const std::string& ou) {
        std::cerr << argv[1] << " : " << quoi << " absent" << (ou.empty() ? "" : " (lié par " + ou + ")")
                  << "\n";
        ++erreurs;
    };

    for (const char* sujet : SujetsAide)
        if (!Existe(chm, std::string("/") + sujet)) Manque(sujet, "le programme");
    for (const char* projet : {"/Alvane.hhc", "/Alvane.hhk"})
        if (!Existe(chm, projet)) Manque(projet, "");

    std::vector<std::string> objets;
    chm_enumerate(chm, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, EnumererObjet, &objets);
    const std::regex lien(R"rx((?:href|src|value)\s*=\s*"([^"]*)")rx", std::regex::icase);
    std::set<std::string> signales;
    for (const std::string& objet : objets) {
        const bool page = objet.ends_with(".htm") || objet.ends_with(".hhc") || objet.ends_with(".hhk");
        if (!page) continue;
        const std::string texte = Lire(chm, objet);
        for (std::sregex_iterator i(texte.begin(), texte.end(), lien), fin; i != fin; ++i) {
            const std::string valeur = (*i)[1];
            // Dans le sommaire et l'index, seules les valeurs "Local" sont des fichiers.
            if ((*i)[0].str().starts_with("value") && valeur.find(".htm") == std::string::npos) continue;
            const std::string cible = CheminCible(objet, valeur);
            if (!cible.empty() && !Existe(chm, cible) && signales.insert(cible + objet).second)
                Manque(cible, objet);
        }
    }
    if (erreurs) return 1;
    std::cout << argv[1] << " : " << objets.size() << " objets, toutes les pages et leurs liens présents\n";
    return 0;
}
