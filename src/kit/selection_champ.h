#pragma once
// Un double clic dans un champ d'une ligne de la fenêtre sélectionne tout son texte
// (et non le seul mot cliqué) : un nom se remplace alors d'une frappe.
//
//   ActiverSelectionChamp(this);   // à la fin de la création de la fenêtre
#include <QWidget>

void ActiverSelectionChamp(QWidget* fenetre);
