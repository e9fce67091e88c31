#pragma once
// La manche que joue la capture de la fenêtre du plateau, à part pour que les tests la
// rejouent : annonce, plateau vide, un pion à mi-chute, puis le premier joueur aligne la
// colonne 4 et la ligne gagnante clignote.
#include <QString>
#include <functional>

class TFiche;

// Les joueurs, le hasard et le son de la manche ; avant de créer la fenêtre.
void PreparerScenarioCapture();
// Joue la manche ; `photo` est appelée à chaque moment choisi avec le nom du fichier.
// Faux dès qu'une photo échoue (la manche continue).
bool JouerScenarioCapture(TFiche& fiche, const std::function<bool(const QString&)>& photo);
