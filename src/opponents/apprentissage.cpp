#include "opponents/apprentissage.h"

#include <algorithm>
#include <cassert>

#include "game/partie.h"
#include "opponents/alphabeta.h"
#include "opponents/choix.h"
#include "shell/hasard.h"

namespace {

constexpr int32_t ValeurNeutre = 500;
constexpr int32_t ValeurGagnee = 1000;
constexpr int32_t ProfondeurRenforcement = 5;

// Arrondi au pair de d + (ca / 10) × (t − d), calculé exactement en dixièmes.
int32_t Rapprocher(int32_t d, int32_t t, int32_t ca) {
    const int64_t dixiemes = int64_t{10} * d + int64_t{ca} * (int64_t{t} - d);
    const int64_t q = ArrondirQuotient(dixiemes, 10);
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

std::string Completer(const std::string& position) {
    std::string complete = position.substr(0, LongueurPosition);
    complete.resize(LongueurPosition, '0');
    return complete;
}

// Couleur du dernier pion d'une nulle : la première case occupée dans la dernière
// position et vide dans celle d'avant ; 0 quand il n'y en a pas.
int32_t DernierJoueur(const std::vector<std::string>& positions) {
    const std::string derniere = Completer(positions.back());
    const std::string avant =
        positions.size() >= 2 ? Completer(positions[positions.size() - 2]) : PositionVide;
    for (size_t i = 0; i < LongueurPosition; ++i)
        if (derniere[i] != '0' && avant[i] == '0')
            return derniere[i] == '1' ? Jaune : derniere[i] == '2' ? Rouge : 0;
    return 0;
}

} // namespace

void Apprendre(const std::vector<std::string>& positions, int32_t gagnant, int32_t ca,
               std::vector<int32_t>* ecrites) {
    if (positions.empty()) return;
    // Celui qui a joué la dernière position.
    int32_t joueur = gagnant != 0 ? gagnant : DernierJoueur(positions);
    if (joueur != Jaune && joueur != Rouge) return;
    // La dernière position vise 1000 pour un gain, 500 pour une nulle.
    int32_t cible = gagnant != 0 ? ValeurGagnee : ValeurNeutre;
    // De la dernière position à la première, chacune vue de son joueur.
    for (size_t k = positions.size(); k-- > 0;) {
        std::string position = Completer(positions[k]);
        if (joueur == Jaune)
            for (char& ch : position)
                ch = ch == '1' ? '2' : ch == '2' ? '1' : ch;
        const std::string cle = CleEtat(position);
        if (cle.empty()) break;
        const int32_t d = EtatConnu(cle) ? LireEtat(cle) : ValeurNeutre;
        const int32_t e =
            (k + 1 == positions.size() && gagnant != 0) ? ValeurGagnee : Rapprocher(d, cible, ca);
        EcrireEtat(cle, e);
        if (ecrites) ecrites->push_back(e);
        joueur = AutreCouleur(joueur);
        cible = ValeurGagnee - e;
    }
}

bool Assimiler(int32_t nbParties, int32_t nbRenforcement) {
    Annulation = Faux;
    std::vector<std::string> partie;
    partie.reserve(NbPions);
    const TMemoire memoire = ValeurMemoire;
    for (int32_t i = 1; i <= nbParties; ++i) {
        // Plateau vide, liste de la partie vide.
        Match.Plateau = {};
        Match.NumeroPion = 0;
        partie.clear();
        PositionCourante = PositionVide;
        // Couleur de l'ordinateur ; les jaunes commencent toujours.
        const int32_t couleurOrdinateur = Random() < 0.5 ? Jaune : Rouge;
        const bool renforcement = i > nbParties - nbRenforcement;
        Match.Trait = Jaune;
        int32_t gagnant = 0;
        // NumeroPion compte les pions déjà posés quand le coup est choisi.
        for (;;) {
            int32_t colonne;
            if (renforcement && Match.Trait == couleurOrdinateur)
                colonne = CoupAlphaBetaEntrainement(ProfondeurRenforcement);
            else
                colonne = CoupEntrainement(CellulesPlateau(), Match.Trait, Personnage.CE, memoire);
            const int32_t ligne = HauteurColonne(colonne, Match.Plateau);
            assert(ligne <= NbLignes);
            ++Match.NumeroPion;
            Match.Plateau[colonne][ligne] = Match.Trait;
            AjouterPosition(colonne);
            partie.push_back(FormeRangee(PositionCourante));
            if (CoupGagnant(colonne, Match.Plateau)) {
                gagnant = Match.Trait;
                break;
            }
            if (Match.NumeroPion >= NbPions) break;
            Match.Trait = AutreCouleur(Match.Trait);
        }
        // La partie finie est apprise, puis l'interface respire et peut annuler.
        Apprendre(partie, gagnant, Personnage.CA);
        SignalerProgression(i, nbParties,
                            TextePartie + std::to_string(i) + TexteSur + std::to_string(nbParties));
        LaisserInterfaceRespirer();
        if (Annulation) return false;
    }
    return true;
}

int32_t RenforcementEntrainement(int32_t nbParties, int32_t nbFormationInitiale,
                                 int32_t nbRenforcementInitial) {
    // n × r / max(f, 1), arrondi au pair.
    const int64_t numerateur = int64_t{nbParties} * nbRenforcementInitial;
    const int64_t q = ArrondirQuotient(numerateur, std::max(nbFormationInitiale, 1));
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

bool FormerNouveauJoueur(const std::string& nom, double id, int32_t ce, int32_t ca, int32_t nbParties,
                         int32_t nbRenforcement, const TCaractere& caractere) {
    ViderMemoire();
    Personnage.Nom = nom;
    Personnage.ID = id;
    Personnage.CE = ce;
    Personnage.CA = ca;
    Personnage.Caractere = caractere;
    Normaliser(Personnage.Caractere);
    Personnage.NbFormation = nbParties;
    Personnage.NbRenforcement = nbRenforcement;
    Personnage.NbFormationInitiale = nbParties;
    Personnage.NbRenforcementInitial = nbRenforcement;
    return Assimiler(nbParties, nbRenforcement);
}
