#include "savedgames/fichier_partie.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "game/partie.h"
#include "game/position.h"
#include "network/noms.h"
#include "opponents/personnage.h"
#include "shell/dossiers.h"
#include "shell/ini.h"
#include "shell/parametres.h"
#include "shell/texte.h"

int32_t EmplacementChoisi = 1;

namespace {

const std::string SectionJaune = SectionsCouleurs[Jaune];
const std::string SectionRouge = SectionsCouleurs[Rouge];

size_t NombreCaracteres(std::string_view texte) {
    size_t n = 0;
    for (unsigned char c : texte)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Les n premiers caractères d'un texte UTF-8.
std::string Debut(const std::string& texte, size_t n) {
    size_t i = 0;
    for (size_t vus = 0; i < texte.size(); ++i) {
        if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80 && vus++ == n) break;
    }
    return texte.substr(0, i);
}

// Le nom d'une section, capitalisé. Un caractère de plus que la longueur permise suffit à
// le refuser : un nom de plusieurs mégaoctets n'est pas capitalisé en entier.
std::string NomLu(const TFichierIni& ini, const std::string& section) {
    return Capitaliser(Debut(ini.LireChaine(section, "Nom", ""), LongueurNomJoueur + 1));
}

bool NomValide(const std::string& nom) {
    const size_t n = NombreCaracteres(nom);
    return n >= 1 && n <= LongueurNomJoueur;
}

// Une date-heure illisible vaut −1. La virgule et le point sont admis tous deux : un
// emplacement ne doit pas devenir vide parce que les réglages régionaux ont changé.
double LireDateHeure(const TFichierIni& ini, const std::string& section, const std::string& cle) {
    return LireReel(ini.LireChaine(section, cle, "-1")).value_or(-1);
}

// Jours du calendrier civil depuis le 1/1/1970 (algorithme de Howard Hinnant).
int64_t JoursCivils(int64_t annee, int64_t mois, int64_t jour) {
    annee -= mois <= 2;
    const int64_t ere = (annee >= 0 ? annee : annee - 399) / 400;
    const int64_t anneeEre = annee - ere * 400;
    const int64_t jourAnnee = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
    const int64_t jourEre = anneeEre * 365 + anneeEre / 4 - anneeEre / 100 + jourAnnee;
    return ere * 146097 + jourEre - 719468;
}

} // namespace

std::string CheminPartie(int32_t numero) {
    return CheminParties() + "Alvane" + std::to_string(numero) + ".kv";
}

double DateHeureActuelle() {
    const auto maintenant = std::chrono::system_clock::now();
    const time_t t = std::chrono::system_clock::to_time_t(maintenant);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(maintenant.time_since_epoch()).count() % 1000;
    const double jour = static_cast<double>(
        JoursCivils(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - JoursCivils(1899, 12, 30));
    const double secondes =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000;
    return jour + secondes / 86400;
}

std::string TexteDateHeure(double date) {
    char tampon[40];
    std::snprintf(tampon, sizeof tampon, "%.15g", date);
    std::string texte = tampon;
    for (char& c : texte)
        if (c == '.') c = ',';
    return texte;
}

TFichierPartie LireFichierPartie(int32_t numero) {
    if (numero < 1 || numero > NbEmplacements) return {};
    return LireFichierPartie(TFichierIni(CheminPartie(numero)), JoueursVirtuels);
}

TFichierPartie LireFichierPartie(const TFichierIni& ini, const std::vector<TJoueurVirtuel>& joueurs) {
    TFichierPartie f;
    const std::string& p = SectionPartie;
    // Le nom doit être déjà propre.
    f.NomPartie = ini.LireChaine(p, "Nom", "");
    const size_t longueur = NombreCaracteres(f.NomPartie);
    if (longueur < 1 || longueur > LongueurNomPartie || f.NomPartie == NomPartieVide ||
        f.NomPartie != NettoyerNom(f.NomPartie))
        return f;
    // Une date lisible et une ou deux personnes.
    f.Date = LireDateHeure(ini, p, "Date");
    if (f.Date < 0) return f;
    f.NbJoueursHumains = ini.LireEntier(p, "Nombre de Joueurs", -1);
    if (f.NbJoueursHumains != 1 && f.NbJoueursHumains != 2) return f;
    if (f.NbJoueursHumains == 2) f.EnReseau = ini.LireEntier(p, "Reseau", 0) == 1 ? Vrai : Faux;

    if (f.NbJoueursHumains == 1) {
        // Une personne contre la machine.
        f.CouleurOrdinateur = ini.LireEntier(p, "Couleur du Joueur Machine", 0);
        if (f.CouleurOrdinateur != Jaune && f.CouleurOrdinateur != Rouge) return f;
        f.TypeAffrontement = ini.LireEntier(p, "Affrontement", 0);
        if (f.TypeAffrontement != 1 && f.TypeAffrontement != 2) return f;
        if (f.TypeAffrontement == 1) {
            f.Difficulte = ini.LireEntier(p, "Difficulte", 0);
            if (f.Difficulte < 1 || f.Difficulte > 3) return f;
        } else {
            const std::string& section = SectionsCouleurs[f.CouleurOrdinateur];
            std::string& nom = f.NomJoueur[f.CouleurOrdinateur];
            nom = NomLu(ini, section);
            f.ID = LireDateHeure(ini, section, "ID");
            if (f.ID < 0) return f;
            for (size_t i = 0; i < joueurs.size(); ++i)
                if (joueurs[i].Date == f.ID) {
                    f.NoJoueurVirtuel = static_cast<int32_t>(i + 1);
                    nom = joueurs[i].NomJoueur;
                    break;
                }
            if (!NomValide(nom)) return f;
        }
    } else {
        // Deux personnes.
        for (int32_t couleur : {Jaune, Rouge}) {
            f.NomJoueur[couleur] = NomLu(ini, SectionsCouleurs[couleur]);
            if (!NomValide(f.NomJoueur[couleur])) return f;
        }
        for (int32_t couleur : {Jaune, Rouge}) {
            f.Device[couleur] = ini.LireEntier(SectionsCouleurs[couleur], "Device", 0);
            if (f.Device[couleur] < DeviceSouris || f.Device[couleur] > DeviceJoystick) return f;
        }
        f.JoueurAGauche = ini.LireEntier(p, "JoueurAGauche", 0);
        if (f.JoueurAGauche != Jaune && f.JoueurAGauche != Rouge) return f;
    }
    // Les points des deux couleurs et la couleur qui a commencé la manche.
    for (int32_t couleur : {Jaune, Rouge}) {
        f.NbPoints[couleur] = ini.LireEntier(SectionsCouleurs[couleur], "Gain", -1);
        if (f.NbPoints[couleur] < 0) return f;
    }
    f.PremierJoueurPartie = ini.LireEntier(p, "Premier Joueur", 0);
    if (f.PremierJoueurPartie != Jaune && f.PremierJoueurPartie != Rouge) return f;
    // « * » marque une clé absente.
    const std::string liste = ini.LireChaine(p, "Partie", "*");
    if (liste == "*" || liste.size() > LongueurListeCoups) return f;
    f.PartieListe = liste;
    // La manche rejouée ne doit être ni impossible ni déjà gagnée.
    const TRejeu rejeu = RejouerListe(liste, f.PremierJoueurPartie, f.Partie, NbPions, true);
    if (!rejeu.Entier || rejeu.Gagne) return f;
    f.FichierCorrect = Vrai;
    return f;
}

TContexteEnregistrement ContexteEnregistrement(const TControleurPartie& fiche) {
    TContexteEnregistrement c;
    c.CouleurGauche = fiche.Affichage().CouleurGauche;
    c.CouleurDroite = fiche.Affichage().CouleurDroite;
    c.Difficulte = fiche.Difficulte;
    const TJoueurVirtuel* joueur = JoueurVirtuelChoisi();
    c.DateJoueurVirtuel = joueur ? joueur->Date : Personnage.ID;
    c.Maintenant = DateHeureActuelle();
    return c;
}

void EcrirePartie(TFichierIni& ini, const std::string& nom, const TContexteEnregistrement& c) {
    const std::string& p = SectionPartie;
    ini.EcrireChaine(p, "Nom", nom);
    ini.EcrireChaine(p, "Date", TexteDateHeure(c.Maintenant));
    ini.EcrireEntier(p, "Nombre de Joueurs", Match.ContreMachine ? 1 : 2);
    if (Match.Reseau != HorsReseau)
        ini.EcrireEntier(p, "Reseau", 1);
    else
        ini.SupprimerCle(p, "Reseau");
    // Une manche finie reprend avec la couleur qui a maintenant la main.
    ini.EcrireEntier(p, "Premier Joueur", Match.FinDeManche ? Match.Trait : Match.CouleurDepart);
    ini.EcrireEntier(SectionJaune, "Gain", Match.Joueurs[Jaune].Points);
    ini.EcrireEntier(SectionRouge, "Gain", Match.Joueurs[Rouge].Points);
    if (Match.ContreMachine) {
        // Contre l'ordinateur : sa difficulté ; contre un joueur virtuel : de quoi le retrouver.
        ini.EcrireEntier(p, "Couleur du Joueur Machine", c.CouleurDroite);
        ini.EcrireEntier(p, "Affrontement", Match.ModeSeul);
        if (Match.ModeSeul == SeulContreOrdinateur) {
            ini.EcrireEntier(p, "Difficulte", c.Difficulte);
        } else if (c.CouleurDroite == Jaune || c.CouleurDroite == Rouge) {
            const std::string& section = SectionsCouleurs[c.CouleurDroite];
            ini.EcrireChaine(section, "Nom", Match.Joueurs[c.CouleurDroite].Nom);
            // Assez de chiffres pour que la partie retrouve son joueur à l'identique.
            ini.EcrireChaine(section, "ID", TexteIdentifiant(c.DateJoueurVirtuel));
        }
    } else {
        // Deux personnes : leurs noms, leurs périphériques et la couleur de gauche.
        ini.EcrireEntier(p, "JoueurAGauche", c.CouleurGauche);
        ini.EcrireChaine(SectionJaune, "Nom", Debut(Match.Joueurs[Jaune].Nom, LongueurNomJoueur));
        ini.EcrireEntier(SectionJaune, "Device", Match.Joueurs[Jaune].Device);
        ini.EcrireChaine(SectionRouge, "Nom", Debut(Match.Joueurs[Rouge].Nom, LongueurNomJoueur));
        ini.EcrireEntier(SectionRouge, "Device", Match.Joueurs[Rouge].Device);
    }
    // Une manche finie ne laisse aucun coup à rejouer.
    ini.EcrireChaine(p, "Partie", Match.FinDeManche ? std::string() : ListeCoups());
}

bool EnregistrerPartie(int32_t numero, const std::string& nom, const TControleurPartie& fiche) {
    if (numero < 1 || numero > NbEmplacements) return false;
    TFichierIni ini(CheminPartie(numero));
    EcrirePartie(ini, nom, ContexteEnregistrement(fiche));
    return ini.Enregistrer();
}

bool ChargerPartie(int32_t numero, const TFichierPartie& f, TControleurPartie& fiche,
                   IFenetresPartie& fenetres) {
    // Le navigateur se rouvrira sur cet emplacement, même refusé.
    EmplacementChoisi = numero;
    if (!f.FichierCorrect) return false;
    // Une partie en réseau attend qu'un match soit créé.
    if (f.EnReseau) {
        fenetres.DefinirReprise(f);
        if (fenetres.FicheVisible()) fenetres.FermerFiche();
        return true;
    }
    // Le joueur virtuel doit être chargé, sinon rien ne change.
    const bool seul = f.NbJoueursHumains == 1;
    const bool contreVirtuel = seul && f.TypeAffrontement == 2;
    if (contreVirtuel) {
        if (f.NoJoueurVirtuel < 1) return false;
        // Le joueur de la partie devient celui du menu : c'est lui qu'on charge, et lui
        // qu'un enregistrement suivant désignera.
        const int32_t choisi = JoueurVirtuelCourant;
        JoueurVirtuelCourant = f.NoJoueurVirtuel;
        if (!fenetres.ChargerJoueurVirtuel()) {
            JoueurVirtuelCourant = choisi;
            return false;
        }
        Match.Joueurs[f.CouleurOrdinateur].Nom = f.NomJoueur[f.CouleurOrdinateur];
    }
    // La difficulté ne change que contre l'ordinateur : ailleurs le fichier n'en porte pas.
    Match.ContreMachine = seul ? Vrai : Faux;
    if (seul) {
        if (f.TypeAffrontement == 1) fiche.Difficulte = f.Difficulte;
        Match.Joueurs[Jaune].Device = DeviceSouris;
        Match.Joueurs[Rouge].Device = DeviceSouris;
        Match.ModeSeul = f.TypeAffrontement;
    } else {
        Match.Joueurs[Jaune].Device = f.Device[Jaune];
        Match.Joueurs[Rouge].Device = f.Device[Rouge];
    }
    if (!contreVirtuel) ViderMemoire();
    Match.Joueurs[Jaune].Points = f.NbPoints[Jaune];
    Match.Joueurs[Rouge].Points = f.NbPoints[Rouge];
    // Avant NouveauJeu, Trait nomme la couleur de la case gauche.
    if (seul) {
        Match.Trait = AutreCouleur(f.CouleurOrdinateur);
    } else {
        Match.Trait = f.JoueurAGauche;
        Match.Joueurs[Jaune].Nom = f.NomJoueur[Jaune];
        Match.Joueurs[Rouge].Nom = f.NomJoueur[Rouge];
    }
    Match.Reseau = HorsReseau;
    fiche.NouveauJeu(true);
    // La couleur qui a la main.
    const auto nbCoups = static_cast<int32_t>(f.PartieListe.size());
    Match.CouleurDepart = f.PremierJoueurPartie;
    Match.Trait = nbCoups % 2 == 1 ? AutreCouleur(Match.CouleurDepart) : Match.CouleurDepart;
    if (seul) Match.TourMachine = Match.Trait == f.CouleurOrdinateur ? Vrai : Faux;
    fiche.Initialiser(true);
    if (contreVirtuel) {
        ListePositions.clear();
        PositionCourante = PositionVide;
    }
    // Les pions posés d'un coup, sans chute ; la liste a été vérifiée à la lecture.
    for (int32_t k = 1; k <= NbPions; ++k) {
        Match.Pions[k] = TPion{};
        Match.Pions[k].Image = k % 2 == 1 ? Match.CouleurDepart : AutreCouleur(Match.CouleurDepart);
    }
    const TRejeu rejeu = RejouerListe(f.PartieListe, Match.CouleurDepart, Match.Plateau);
    int32_t poses = 0;
    for (const TPionPose& pose : rejeu.Poses) {
        TPion& pion = Match.Pions[++poses];
        pion.Colonne = pose.Colonne;
        pion.Ligne = pose.Ligne;
        pion.X = XPion(pose.Colonne);
        pion.Y = YPionPose(pose.Ligne);
        pion.Visible = true;
        if (contreVirtuel) {
            AjouterPosition(pose.Colonne, pose.Ligne, pose.Couleur);
            ListePositions.push_back(FormeRangee(PositionCourante));
        }
    }
    Match.NumeroPion = poses + 1;
    fenetres.RafraichirFiche();
    fiche.LancementHorloges(Match.NumeroPion);
    fiche.CacherAnnonce();
    if (!fenetres.FicheVisible()) fenetres.MontrerFiche();
    return true;
}
