#pragma once
// Ce que les lecteurs d'écran lisent des contrôles du kit, par l'interface d'accessibilité
// de Qt : l'image cliquable (un bouton, ou une case à cocher pour l'interrupteur du son, dont
// le nom dit l'appareil ou la couleur montrés), le curseur de la difficulté (une glissière)
// et la liste dessinée (une liste, dont le nom dit aussi l'élément choisi).
//
//   InstallerAccessibiliteKit();           // une fois, avant que Qt ne lise les contrôles
//   image->setAccessibleName("Couleur");   // lu « Couleur : jaune », bouton
#include <QString>

class TImageMouse;

// Installe la fabrique des interfaces des contrôles du kit (une seule fois).
void InstallerAccessibiliteKit();
// Le nom lu d'une image cliquable : son nom, suivi de l'appareil (style 1) ou de la couleur
// (style 3) qu'elle montre ; l'interrupteur du son sans nom prend sa bulle.
QString NomAccessibleImage(const TImageMouse& image);
