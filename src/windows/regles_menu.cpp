/*
 * Holds the rules of the main menu and the small windows that need no screen. These cover where
 * Escape leads, the checks on player names, the random intro game, window centring, the layout of
 * each mode of the information window, when its animation stops, and the labels of the game menu.
 * EcranEnCours and ChangementInterne are shared globals, with the current page starting at the
 * home page.
 */
#include "windows/regles_menu.h"

#include "game/plateau.h"
#include "network/noms.h"
#include "shell/hasard.h"

int32_t EcranEnCours = PageAccueil;
int32_t ChangementInterne = 0;

// Escape goes up one level, and from home it goes to the quit page. Any page not listed returns
// itself, so Escape leaves it where it is.
int32_t PageEchap(int32_t page) {
    switch (page) {
    case PageAccueil:
        return PageQuitter;
    case PageModeJeu:
        return PageAccueil;
    case PageDeuxJoueurs:
    case PageReseau:
    case PageVirtuel:
    case PageOrdinateur:
        return PageModeJeu;
    case PageRejointLocale:
    case PageCreationLocale:
    case PageCreationInternet:
    case PageRejointInternet:
        return PageReseau;
    default:
        return page;
    }
}

bool JouerDeuxJoueursPermis(const std::string& premierTape, const std::string& secondTape) {
    // Les champs gardent un espace final pendant la frappe : il ne compte pas.
    const auto sansEspaceFinal = [](std::string nom) {
        while (!nom.empty() && nom.back() == ' ') nom.pop_back();
        return nom;
    };
    const std::string premier = sansEspaceFinal(premierTape);
    const std::string second = sansEspaceFinal(secondTape);
    // Empty names, identical names and the "Vous"/"Moi" pair are refused.
    if (premier.empty() || second.empty() || premier == second) return false;
    return !(premier == "Vous" && second == "Moi");
}

std::optional<std::string> NomCorrige(const std::string& texte) {
    std::string propre = NettoyerNom(texte);
    // Un espace final tapé reste tant qu'un mot peut le suivre : sans lui, « Jean Paul » ne
    // pourrait pas s'écrire lettre à lettre.
    size_t caracteres = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "Éa" is 3
    // bytes but 2 characters.
    for (const char c : propre) caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (!texte.empty() && texte.back() == ' ' && !propre.empty() && caracteres < LongueurNomJoueur)
        propre += ' ';
    // nullopt means the text is already clean, so the field is left untouched.
    if (texte == propre) return std::nullopt;
    return propre;
}

int32_t ImageDeviceSuivante(int32_t image) {
    // Cycles 0 or 1 to 2, 2 or 3 to 4, and 4 or more back to 0.
    return image >= 4 ? 0 : (image < 2 ? 2 : 4);
}

std::vector<TPionIntro> PartieIntro() {
    TTableau t{};
    std::vector<TPionIntro> pions;
    // The first colour is 1 or 2 at random, and the colours then alternate. The game stops after
    // NbPions pieces or as soon as a column reaches a measure of 4.
    int32_t couleur = 1 + Random(2);
    while (pions.size() < static_cast<size_t>(NbPions)) {
        int32_t colonne = 1 + Random(NbColonnes);
        // Une colonne pleine cède la place à la suivante vers la droite, en revenant à la première.
        while (HauteurColonne(colonne, t) == NbLignes + 1)
            colonne = colonne % NbColonnes + 1;
        // A height of NbLignes + 1 means the column is full. With 7 columns, a full column 7 wraps
        // to column 1.
        const int32_t ligne = HauteurColonne(colonne, t);
        t[colonne][ligne] = couleur;
        pions.push_back({colonne, ligne, couleur});
        if (MesureColonne(colonne, false, t).Valeur >= 4) break;
        couleur = AutreCouleur(couleur);
    }
    return pions;
}

int32_t HautFenetreCentree(int32_t hautZone, int32_t hauteurZone, int32_t hauteurFenetre) {
    // A window taller than the zone is aligned to its top. Otherwise, a zone at 100 with height
    // 600 and a window of 400 gives 100 + 100 = 200.
    if (hauteurZone < hauteurFenetre) return hautZone;
    return hautZone + (hauteurZone - hauteurFenetre) / 2;
}

TModeInformations ModeInformations(int32_t mode, bool matchVirtuel) {
    TModeInformations m;
    // The x positions of the Yes, No and Cancel labels, shared by the two question modes.
    const std::vector<TLibelleMode> question = {{CmdOui, 60}, {CmdNon, 135}, {CmdAnnuler, 210}};
    switch (mode) {
    case ModeInfoChargement:
        m.HautTitre = 40;
        m.Animation = true;
        if (!matchVirtuel) m.Libelles = {{CmdReprendre, 230}};
        break;
    case ModeInfoEnregistrerPartie:
        m.HautTitre = 70;
        m.Libelles = question;
        m.ResultatEchap = CmdAnnuler;
        break;
    case ModeInfoMiseAJourJoueur:
        m.HautTitre = 40;
        m.Animation = true;
        break;
    case ModeInfoMemoireJoueur:
        m.HautTitre = 60;
        m.Libelles = question;
        m.ResultatEchap = CmdAnnuler;
        break;
    case ModeInfoMessage:
        m.HautTitre = 70;
        m.Libelles = {{CmdOK, 150}};
        // Échap n'est pas « OK » : l'appelant peut savoir que le message a été écarté.
        m.ResultatEchap = CmdAnnuler;
        break;
    case ModeInfoSuppressionPartie:
        m.HautTitre = 60;
        m.Libelles = {{CmdOui, 118}, {CmdNon, 201}};
        m.ResultatEchap = CmdAnnuler;
        break;
    default:
        break;
    }
    return m;
}

std::string TitreInformations(int32_t mode, const std::string& message, const std::string& joueur,
                              const std::string& partie) {
    switch (mode) {
    case ModeInfoChargement:
        return TitreChargement;
    case ModeInfoEnregistrerPartie:
        return TitreEnregistrerPartie;
    case ModeInfoMiseAJourJoueur:
        return TitreMiseAJour;
    case ModeInfoMemoireJoueur:
        return "Sauvegarder la mémoire\ndu joueur " + joueur + " ?";
    case ModeInfoMessage:
        return message;
    case ModeInfoSuppressionPartie:
        return "Supprimer la partie\n\"" + partie + "\" ?";
    default:
        return {};
    }
}

TDecisionImage ImageChangee(int32_t nouvelleImage, int32_t nbImages, int32_t tours, int32_t etatChargement) {
    TDecisionImage d;
    d.Tours = tours;
    // 0 : rien, annulé ou raté ; 2 : chargé, mais l'animation finit ses deux tours.
    if (etatChargement == 0 || (etatChargement == 2 && tours >= ToursMinimum && nouvelleImage == 0)) {
        d.Arreter = true;
        return d;
    }
    // A lap is counted when the last image is reached. For example, with 8 images, reaching image
    // 7 adds one.
    if (nouvelleImage == nbImages - 1) ++d.Tours;
    return d;
}

// Exactly one of Reprendre and NouvellePartie shows, and both sit at 115. In a network game,
// Deconnexion appears while Ouvrir and RetourMenu are hidden, and Enregistrer moves up to 185, the
// place Ouvrir leaves.
std::array<TLibelleParchemin, 7> LibellesParchemin(bool finDeManche, bool reseau) {
    return {{
        {CmdReprendre, !finDeManche, 115},
        {CmdNouvellePartie, finDeManche, 115},
        {CmdDeconnexion, reseau, 255},
        {CmdOuvrir, !reseau, 185},
        {CmdEnregistrer, true, reseau ? 185 : 255},
        {CmdRetourMenu, !reseau, 325},
        {CmdQuitter, true, 395},
    }};
}
