/*
 * Turns the progress reports of a long operation into updates of a bar and a state label. The
 * constructor points the Progression callback at this object and the destructor clears it, so
 * reports only reach the window while the tracker exists. Signaler decides whether a report is
 * shown, limiting game lines to the display rhythm and adding the remaining time to them. Afficher
 * then writes the bar and the label.
 */
#include "windows/progression_qt.h"

#include <QFontMetrics>

#include "opponents/apprentissage.h"
#include "opponents/personnage.h"

void TexteCoupe(QLabel* etiquette, const QString& texte) {
    etiquette->setToolTip({});
    // The label's current width sets the cut, so a resized label needs the text set again.
    const QString coupe =
        QFontMetrics(etiquette->font()).elidedText(texte, Qt::ElideRight, etiquette->width());
    etiquette->setText(coupe);
}

TSuiviProgression::TSuiviProgression(QProgressBar* barre, QLabel* etat) : FBarre(barre), FEtat(etat) {
    FDepuisDebut.start();
    FDepuisAffichage.start();
    // Any code that reports through Progression now moves this bar.
    Progression = [this](int32_t fait, int32_t total, const std::string& texte) {
        Signaler(fait, total, texte);
    };
}

TSuiviProgression::~TSuiviProgression() {
    Progression = nullptr;
}

void TSuiviProgression::Estimer(int32_t nbParties, int32_t nbRenforcement) {
    FEstimation.Commencer(nbParties, nbRenforcement);
    FEstimer = nbParties > 0;
    FPremierePartie = true;
}

void TSuiviProgression::Signaler(int32_t fait, int32_t total, const std::string& texte) {
    // rfind at position 0 only tests whether the text starts with TextePartie.
    const bool partie = texte.rfind(TextePartie, 0) == 0;
    std::optional<double> restant;
    if (partie && FEstimer) {
        // Le chronomètre part avec les parties : la lecture de la mémoire n'en fait pas partie.
        if (FPremierePartie) {
            FDepuisDebut.start();
            FPremierePartie = false;
        }
        // The estimate gets the games done and the seconds since the first game line, not since
        // construction.
        restant = FEstimation.Restant(fait, FDepuisDebut.nsecsElapsed() / 1e9);
    }
    // Un nouveau texte de phase (lecture, sauvegarde) se montre tout de suite ; les parties,
    // des milliers par seconde, au rythme de l'affichage.
    const bool nouvellePhase = !partie && texte != FDernierTexte;
    if (!nouvellePhase && fait != total && FDepuisAffichage.elapsed() < IntervalleAffichage) return;
    FDernierTexte = texte;
    FDepuisAffichage.restart();
    QString ligne = QString::fromStdString(texte);
    if (restant) ligne += QStringLiteral(" – ") + QString::fromStdString(TexteTempsRestant(*restant));
    Afficher(fait, total, ligne);
}

void TSuiviProgression::Afficher(int32_t fait, int32_t total, const QString& texte) {
    if (FBarre) {
        // A maximum of at least 1 keeps the bar valid when total is 0. The value is clamped into
        // that range.
        FBarre->setMaximum(std::max(total, 1));
        FBarre->setValue(std::clamp(fait, 0, std::max(total, 1)));
    }
    if (FEtat) TexteCoupe(FEtat, texte);
}
