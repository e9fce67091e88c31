#pragma once
// Les ressources du programme, demandées par leur nom en majuscules ("JEUMOTIF",
// "POLICE", "RELAIS"…). Elles sont portées par l'exécutable (système de ressources Qt).
//
//   QImage motif = ImageRessource("JEUMOTIF");
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

bool RessourceExiste(const QString& nom);
// Octets de la ressource ; vide quand elle n'existe pas.
QByteArray RessourceBrute(const QString& nom);
// Image décodée (BMP, PNG, JPEG) ; nulle quand elle n'existe pas.
QImage ImageRessource(const QString& nom);
// Décode ces images d'avance sur un autre fil, pendant que le démarrage fait le reste ; ImageRessource
// les rend ensuite (en attendant la fin de leur décodage au besoin), décodées une fois pour toutes.
void PrechargerImages(const QStringList& noms);
