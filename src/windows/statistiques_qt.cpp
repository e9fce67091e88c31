/*
 * Dialog that shows the statistics in a list, with one row per line of TStatistiques. FLignes
 * holds the lines in the same order as the list rows, so the index of the selected row picks the
 * line to erase. Actualiser reloads both from TStatistiques when the program shows the dialog and
 * after each erase. Each erase first asks through BoiteMessage and goes ahead only on Oui. The
 * erase buttons are enabled according to the selection and to whether there are any lines.
 */
#include "windows/statistiques_qt.h"

#include <QHeaderView>
#include <QShowEvent>
#include <algorithm>

#include "kit/boite_message.h"
#include "kit/bouton.h"
#include "windows/controles_joueurs_qt.h"

namespace {

constexpr int Marge = 10;
constexpr int LargeurListe = 640, HauteurListe = 340;
constexpr int LargeurBouton = 150, HauteurBouton = 30;
// The sizes add up: the width is 10 + 640 + 10 = 660, the buttons sit at 10 + 340 + 12 = 362, and
// the height is 362 + 30 + 10 = 402.
constexpr int Largeur = Marge + LargeurListe + Marge;
constexpr int YBoutons = Marge + HauteurListe + 12;
constexpr int Hauteur = YBoutons + HauteurBouton + Marge;

// This order must match the header labels and the nombres array in Actualiser, which is read with
// c - ColGagnees.
enum TColonne { ColPersonne, ColAdversaire, ColGagnees, ColNulles, ColPerdues, ColSerie, NbColonnesListe };

// This label of a line is used only in the question asked before erasing it.
QString Couple(const TLigneStatistiques& l) {
    return QString::fromStdString(l.Cle.Personne) + QStringLiteral(" contre ") +
           QString::fromStdString(TexteGenreAdversaire(l.Cle));
}

} // namespace

TFenetreStatistiques::TFenetreStatistiques(TStatistiques& statistiques, QWidget* parent)
    : QDialog(parent), FStatistiques(statistiques) {
    setWindowTitle(TitreStatistiques);
    // Only the title bar and the close button are kept.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(PoliceJoueurs());
    setFixedSize(Largeur, Hauteur);

    FListe = new QTreeWidget(this);
    FListe->setObjectName(QStringLiteral("Liste"));
    FListe->setGeometry(Marge, Marge, LargeurListe, HauteurListe);
    FListe->setColumnCount(NbColonnesListe);
    FListe->setHeaderLabels({QStringLiteral("Joueur"), QStringLiteral("Adversaire"), QStringLiteral("Gagnées"),
                             QStringLiteral("Nulles"), QStringLiteral("Perdues"), QStringLiteral("Meilleure série")});
    FListe->setRootIsDecorated(false);
    FListe->setUniformRowHeights(true);
    FListe->setSelectionMode(QAbstractItemView::SingleSelection);
    FListe->header()->setStretchLastSection(false);
    FListe->header()->setSectionResizeMode(ColPersonne, QHeaderView::Stretch);
    FListe->header()->setSectionResizeMode(ColAdversaire, QHeaderView::Stretch);
    // The four number columns fit their contents, and the two name columns share the rest of the
    // width.
    for (int c = ColGagnees; c < NbColonnesListe; ++c)
        FListe->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    QObject::connect(FListe, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChangee(); });

    // The label sits over the list, below its header. It lets mouse clicks pass through to the
    // list.
    FAucune = CreerLibelle(this, TexteAucuneStatistique, {Marge, Marge + 40, LargeurListe, 30});
    FAucune->setAlignment(Qt::AlignCenter);
    FAucune->setAttribute(Qt::WA_TransparentForMouseEvents);

    FEffacer = CreerBouton(this, QStringLiteral("Effacer la ligne"), QStringLiteral("Supprimer"),
                           {Marge, YBoutons, LargeurBouton + 20, HauteurBouton});
    FEffacer->OnClick = [this] { EffacerLigne(); };
    FEffacerTout = CreerBouton(this, QStringLiteral("Tout effacer"), QStringLiteral("Supprimer"),
                               {Marge + LargeurBouton + 30, YBoutons, LargeurBouton, HauteurBouton});
    FEffacerTout->OnClick = [this] { EffacerTout(); };
    FSortir = CreerBouton(this, QStringLiteral("Sortir"), QStringLiteral("Quitter"),
                          {Largeur - Marge - LargeurBouton, YBoutons, LargeurBouton, HauteurBouton});
    // As the default button, Sortir also answers the Enter key.
    FSortir->OnClick = [this] { accept(); };
    FSortir->setDefault(true);
}

void TFenetreStatistiques::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A show event that comes from the window system does not reload the list. Only a show
    // requested by the program does.
    if (!e->spontaneous()) Actualiser();
}

void TFenetreStatistiques::Actualiser() {
    FLignes = FStatistiques.Lignes();
    // La plus récemment jouée en haut.
    std::reverse(FLignes.begin(), FLignes.end());
    // clear() deletes the old items, so any previous current item is gone.
    FListe->clear();
    for (const TLigneStatistiques& l : FLignes) {
        auto* element = new QTreeWidgetItem(FListe);
        element->setText(ColPersonne, QString::fromStdString(l.Cle.Personne));
        element->setText(ColAdversaire, QString::fromStdString(TexteGenreAdversaire(l.Cle)));
        const int32_t nombres[] = {l.Gagnees, l.Nulles, l.Perdues, l.MeilleureSerie};
        for (int c = ColGagnees; c < NbColonnesListe; ++c) {
            element->setText(c, QString::number(nombres[c - ColGagnees]));
            element->setTextAlignment(c, Qt::AlignCenter);
        }
    }
    // La liste se refait entière : sous X, vidée pendant qu'une boîte de message la couvrait, elle
    // ne repeignait que ce que la boîte avait caché.
    FListe->viewport()->update();
    FAucune->setVisible(FLignes.empty());
    FEffacerTout->setEnabled(!FLignes.empty());
    // Updates the state of Effacer for the new rows.
    SelectionChangee();
}

void TFenetreStatistiques::SelectionChangee() {
    // A row can stay current after its selection has been cleared, so both conditions are checked.
    FEffacer->setEnabled(FListe->currentItem() && FListe->currentItem()->isSelected());
}

void TFenetreStatistiques::EffacerLigne() {
    const int index = FListe->currentItem() ? FListe->indexOfTopLevelItem(FListe->currentItem()) : -1;
    // Leaves when there is no current row or when its index does not fall inside FLignes.
    if (index < 0 || index >= static_cast<int>(FLignes.size())) return;
    // The line is copied because Actualiser replaces FLignes after the erase.
    const TLigneStatistiques ligne = FLignes[static_cast<size_t>(index)];
    // Any answer other than Oui, including closing the box, leaves the statistics unchanged.
    if (BoiteMessage(QStringLiteral("Effacer les statistiques de %1 ?").arg(Couple(ligne)), TTypeMessage::Confirmation,
                     BoutonsOuiNon) != ResultatOui)
        return;
    FStatistiques.Effacer(ligne.Cle);
    Actualiser();
}

void TFenetreStatistiques::EffacerTout() {
    // Asks nothing when there is nothing to erase.
    if (FLignes.empty()) return;
    if (BoiteMessage(QStringLiteral("Effacer toutes les statistiques ?"), TTypeMessage::Confirmation,
                     BoutonsOuiNon) != ResultatOui)
        return;
    FStatistiques.EffacerTout();
    Actualiser();
}
