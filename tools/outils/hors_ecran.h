#pragma once
// Ce que partagent les commandes qui dessinent des fenêtres sans écran : l'application
// elle-même, le dossier où vont les images et l'écriture de chaque image en PNG, son
// chemin affiché pour que les scripts le reprennent.
//
//   TApplicationOutil application;                      // avant toute fenêtre
//   QDir dossier;                                       // le premier argument, « . » sinon
//   if (!PreparerDossierImages(arguments, dossier)) return 1;
//   TProgrammeTemporaire programme;                     // le dossier du jeu reste intact
//   ok = EnregistrerPng(fenetre.grab(), dossier, QStringLiteral("menu.png")) && ok;
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

// Les arguments que Qt demande à une application : le seul nom de l'outil, qui vit
// aussi longtemps qu'elle.
int& ArgcOutil();
char** ArgvOutil();

// L'application graphique d'une commande. Sans écran et sans son, sauf si l'environnement
// en choisit d'autres (QT_QPA_PLATFORM, SDL_AUDIODRIVER). La police portée est ajoutée
// comme au démarrage du jeu, sauf pour ce qui doit se dessiner sans elle.
class TApplicationOutil {
public:
    enum TPolice { AvecPolicePortee, SansPolicePortee };
    explicit TApplicationOutil(TPolice police = AvecPolicePortee);

private:
    std::unique_ptr<QApplication> FApplication;
};

// Le dossier des images (le premier argument, le dossier courant sans argument), créé
// s'il manque ; faux, le message écrit, s'il ne peut pas l'être.
bool PreparerDossierImages(const std::vector<std::string>& arguments, QDir& dossier);

// Un dossier du programme neuf le temps de la commande (DefinirDossierProgramme) : ce
// qu'elle y installe ou écrit ne touche pas le dossier du jeu.
class TProgrammeTemporaire {
public:
    TProgrammeTemporaire();

private:
    QTemporaryDir FDossier;
};

// Écrit l'image en PNG dans le dossier et affiche son chemin ; faux, le message écrit,
// si le fichier ne s'écrit pas.
bool EnregistrerPng(const QPixmap& image, const QDir& dossier, const QString& nom);
bool EnregistrerPng(const QImage& image, const QDir& dossier, const QString& nom);
