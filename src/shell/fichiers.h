#pragma once
// Le seul chemin par lequel le jeu remplace un fichier qu'il possède (paramètres, parties
// enregistrées, fichiers et archives des joueurs) : une panne ou un disque plein laisse
// l'ancien fichier entier ou le nouveau entier, jamais un mélange des deux.
//
//   if (!EcrireFichierAtomique(CheminPartie(3), ini.Octets())) ... // l'ancien fichier est intact
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Écrit les octets dans un fichier provisoire du même dossier, le vide sur le disque,
// lui donne les droits du fichier remplacé (0644 pour un fichier nouveau),
// le renomme sur la cible puis vide le dossier sur le disque pour que le renommage tienne.
// Le dossier doit exister. Faux en cas d'échec : la cible n'a pas changé et le fichier
// provisoire est effacé.
bool EcrireFichierAtomique(const std::string& chemin, std::string_view octets);

// Lit un fichier ordinaire entier s'il ne dépasse pas la taille donnée ; rien sinon.
// Un lien symbolique n'est pas suivi et ne lit rien : un emplacement remplacé par un lien
// ne fait pas recopier chez nous le fichier vers lequel il pointe.
std::optional<std::string> LireFichierEntier(const std::string& chemin, size_t tailleMaximale);

// Efface les fichiers provisoires qu'une écriture interrompue (processus tué) a laissés dans
// le dossier : seulement des fichiers ordinaires nommés comme ceux de EcrireFichierAtomique
// pour un fichier du jeu (« .Alvane1.kv.XXXXXX », « .Alvane.ini.… », « .Nom.kvj.… »).
// À n'appeler que seul à écrire dans ce dossier (après le verrou d'instance unique).
void SupprimerFichiersProvisoires(const std::string& dossier);
