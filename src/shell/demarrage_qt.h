#pragma once
// Le démarrage du programme : une seule instance par dossier du programme, le
// dossier de travail nettoyé une fois seule, la police privée, les joueurs fournis
// extraits au premier démarrage, l'aide copiée, les bulles d'aide, et la fin
// propre du processus sur SIGTERM et SIGINT.
//
//   TInstanceUnique instance(DossierProgramme());
//   if (!instance.Prendre()) return 0;          // l'autre instance s'est montrée
//   SupprimerDossier(CheminTemporaire());       // seulement maintenant
#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <string>

// Nom du verrou système des instances ; le serveur local en dérive le sien.
inline const QString NomVerrouInstance = QStringLiteral("Brenmar.Alvane");
// Fichier verrou, caché, dans le dossier du programme.
inline const QString FichierVerrouInstance = QStringLiteral(".Alvane.verrou");

// Nom du serveur local des instances d'un dossier du programme (un par dossier : deux
// copies portables du jeu ne se gênent pas, mais une copie ne se lance qu'une fois).
QString NomServeurInstance(const std::string& dossierProgramme);

class TInstanceUnique {
public:
    explicit TInstanceUnique(const std::string& dossierProgramme);
    ~TInstanceUnique();

    // Vrai : ce processus est la seule instance (ou le verrou n'a pas pu être créé, par exemple
    // dans un dossier protégé : on continue alors seul). Faux : une autre instance tourne ;
    // elle a été priée de se montrer, et ce processus doit finir sans rien écrire.
    bool Prendre();
    // Appelé quand une seconde instance demande à voir la fenêtre principale.
    std::function<void()> OnMontrer;

private:
    std::string FDossier;
    std::unique_ptr<QLockFile> FVerrou;
    std::unique_ptr<QLocalServer> FServeur;
};

// Limites de l'extraction des joueurs fournis : une archive qui les dépasse n'est pas la nôtre.
constexpr qint64 TailleExtractionMaximale = qint64{256} << 20; // octets décompressés, en tout
constexpr qint64 EntreesExtractionMaximales = 4096;

// Nom d'entrée d'archive qu'on peut écrire tel quel dans le dossier cible : ni chemin
// (« / », « \ »), ni « .. », ni caractère nul, ni nom vide ou « . ».
bool NomEntreeSur(const QByteArray& nom);

// Extrait à la racine du dossier (créé avec ses parents) chaque entrée sûre de l'archive ZIP ;
// les entrées dangereuses sont sautées, et l'extraction s'arrête avant de dépasser la taille
// totale permise. Rend le nombre de fichiers écrits, −1 quand l'archive est illisible.
int ExtraireZip(const QByteArray& zip, const QString& dossier,
                qint64 tailleMaximale = TailleExtractionMaximale);

// Étapes du démarrage, silencieuses en cas d'échec : les joueurs fournis quand le dossier
// "Joueurs" manque, le fichier d'aide quand "Alvane.chm" manque ou diffère de celui que porte le
// programme (chacune seulement si sa ressource existe).
void InstallerJoueursFournis(const std::string& dossierProgramme);
void InstallerAide(const std::string& dossierProgramme);
// Les mêmes étapes avec les octets donnés (les ressources, ou un essai).
void InstallerJoueurs(const std::string& dossierProgramme, const QByteArray& zip);
void InstallerFichierAide(const std::string& dossierProgramme, const QByteArray& octets);

// Les textes de Qt lui-même en français (boutons et boîtes standard, dialogue des fichiers) :
// la traduction du système (paquet qt6-translations-l10n), sinon la copie de la ressource
// "QTBASE_FR". Faux quand aucune des deux n'a pu être chargée.
bool InstallerTraductionsQt();

// Les fichiers provisoires laissés par une écriture interrompue (processus tué pendant un
// enregistrement) dans les dossiers où le jeu écrit : celui du programme, "Joueurs" et
// "Parties". Seulement une fois l'instance unique prise.
void SupprimerProvisoiresAbandonnes(const std::string& dossierProgramme);

// La police de la ressource "POLICE", pour ce processus seulement.
void EnregistrerPolicePrivee();
// Bulles d'aide (200 ms, 4000 ms, vert), titre "Alvane", générateur semé par l'horloge.
void ReglerApplication();

// SIGTERM et SIGINT arrivent par la boucle d'événements : les boucles en cours se terminent,
// et le travail long en cours (entraînement, création, lecture d'une mémoire) s'annule comme
// sous « Annuler » (voir TraiterEvenementsLimite), sans rien enregistrer à moitié. SDL ne doit
// pas poser ses propres gestionnaires : appeler avant toute initialisation de SDL.
void InstallerSignauxArret();
// Vrai après un signal d'arrêt : plus aucune fenêtre modale ne doit s'ouvrir.
bool ArretDemande();
