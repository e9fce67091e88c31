/*
 * A modal face picker. The dialog cuts the program's face strip into Visages. An inner grid widget
 * draws them in Colonnes × Lignes cells and turns clicks and arrow keys into cell numbers passed
 * to ChoisirCase, which sets Bitmap and FCase and clears Fichier. Selectionner closes with
 * Accepted only when Bitmap is set. Personnalise loads a user image onto white at the size given
 * by TailleVisagePersonnalise and closes with ResultatPersonnalise. The grid reads the dialog's
 * private FCase and Visages through friendship, so every choice goes through the dialog and the
 * grid itself only repaints.
 */
#include "windows/choix_visage_qt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

#include "kit/bouton.h"
#include "kit/ressources.h"
#include "players/gestion.h"
#include "windows/visage_qt.h"

namespace {

// Width of the button column to the right of the grid.
constexpr int LargeurPanneau = 150;
constexpr int LargeurBouton = 130, HauteurBouton = 30;
const QString TitreOuverture = QStringLiteral("Choisir une image pour le visage");
const QString FiltreOuverture = QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg)");

} // namespace

// La grille des visages : cases cadrées de noir sur fond bleu clair, la case choisie cadrée deux fois.
class TGrilleVisages : public QWidget {
public:
    explicit TGrilleVisages(TChoixVisage* choix) : QWidget(choix), FChoix(choix) {
        setFocusPolicy(Qt::StrongFocus);
        // Sur un écran dense, les cases montrent les visages de la bande fine ; le visage choisi
        // reste celui de la bande ordinaire, le seul qu'un joueur garde.
        const QImage bande = DensiteImages(devicePixelRatioF()) >= 2
                                 ? ImageRessourceEcran(QStringLiteral("VISAGES"), devicePixelRatioF())
                                 : QImage();
        // The fine strip is used only when the loaded image reports a ratio of at least 2;
        // otherwise FVisagesFins stays empty and the cells draw the ordinary faces. Each fine face
        // is a double-size cut, tagged with ratio 2 so it paints at logical size.
        if (bande.devicePixelRatio() >= 2)
            for (int x = 0; x + LargeurVisage * 2 <= bande.width(); x += LargeurVisage * 2) {
                QImage fin = bande.copy(x, 0, LargeurVisage * 2, HauteurVisage * 2)
                                 .convertToFormat(QImage::Format_RGB32);
                fin.setDevicePixelRatio(2);
                FVisagesFins.push_back(fin);
            }
        // 5 columns of 116 plus 6 lines of 5 give 5*(116+5)+5 = 610 pixels wide; 4 rows of 144
        // give 4*(144+5)+5 = 601 pixels high.
        setFixedSize(
            TChoixVisage::Colonnes * (TChoixVisage::LargeurCase + TChoixVisage::Trait) + TChoixVisage::Trait,
            TChoixVisage::Lignes * (TChoixVisage::HauteurCase + TChoixVisage::Trait) + TChoixVisage::Trait);
    }
    static QRect Case(int32_t numero) {
        // Cells are numbered row by row: cell 7 is column 2, row 1, at x = 5 + 2*121 = 247 and y =
        // 5 + 149 = 154.
        const int c = numero % TChoixVisage::Colonnes, l = numero / TChoixVisage::Colonnes;
        return {TChoixVisage::Trait + c * (TChoixVisage::LargeurCase + TChoixVisage::Trait),
                TChoixVisage::Trait + l * (TChoixVisage::HauteurCase + TChoixVisage::Trait),
                TChoixVisage::LargeurCase, TChoixVisage::HauteurCase};
    }
    int32_t CaseEn(QPoint p) const {
        for (int32_t i = 0; i < TChoixVisage::Colonnes * TChoixVisage::Lignes; ++i)
            if (Case(i).contains(p)) return i;
        // A point on a border line or outside the grid gives -1, and ChoisirCase then clears the
        // choice.
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int32_t i = 0; i < TChoixVisage::Colonnes * TChoixVisage::Lignes; ++i) {
            const QRect r = Case(i);
            p.fillRect(r, BleuVisage);
            const auto n = static_cast<size_t>(i);
            // Fine faces take precedence; a cell beyond both lists stays plain blue inside its
            // frame.
            if (n < FVisagesFins.size())
                p.drawImage(r.adjusted(1, 1, -1, -1), FVisagesFins[n]);
            else if (n < FChoix->Visages.size())
                p.drawImage(r.adjusted(1, 1, -1, -1), FChoix->Visages[n]);
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            // The -1 keeps the one-pixel outline inside the cell; the chosen cell gets a second
            // outline one pixel further in.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (i == FChoix->FCase) p.drawRect(r.adjusted(1, 1, -2, -2));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) FChoix->ChoisirCase(CaseEn(e->position().toPoint()));
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Selectionner accepts only a non-null Bitmap, so a double click on a border or an empty
        // cell leaves the dialog open.
        if (e->button() != Qt::LeftButton) return;
        FChoix->ChoisirCase(CaseEn(e->position().toPoint()));
        FChoix->Selectionner();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int32_t n = TChoixVisage::Colonnes * TChoixVisage::Lignes;
        int32_t c = FChoix->FCase;
        switch (e->key()) {
        case Qt::Key_Left:
            // With no cell chosen, any arrow picks cell 0. Left and Right run across row ends:
            // from cell 5 (row 1, column 0), Left goes to cell 4, and movement stops at cells 0
            // and 19.
            c = c < 0 ? 0 : std::max(c - 1, 0);
            break;
        case Qt::Key_Right:
            c = c < 0 ? 0 : std::min(c + 1, n - 1);
            break;
        case Qt::Key_Up:
            // Up and Down stay put on the top or bottom row instead of leaving the grid.
            c = c < 0 ? 0 : (c >= TChoixVisage::Colonnes ? c - TChoixVisage::Colonnes : c);
            break;
        case Qt::Key_Down:
            c = c < 0 ? 0 : (c + TChoixVisage::Colonnes < n ? c + TChoixVisage::Colonnes : c);
            break;
        default:
            // QWidget ignores other keys, so Return and Escape propagate to the dialog.
            QWidget::keyPressEvent(e);
            return;
        }
        FChoix->ChoisirCase(c);
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    TChoixVisage* FChoix;
    std::vector<QImage> FVisagesFins;
};

TChoixVisage::TChoixVisage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(TitreChoixVisage));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Les visages de la bande, autant que sa largeur en contient.
    const QImage bande = ImageRessource(QStringLiteral("VISAGES"));
    // Only whole faces are cut; a partial width at the end is dropped, and a missing strip gives
    // no faces.
    for (int x = 0; x + LargeurVisage <= bande.width(); x += LargeurVisage)
        Visages.push_back(
            bande.copy(x, 0, LargeurVisage, HauteurVisage).convertToFormat(QImage::Format_RGB32));

    auto* grille = new TGrilleVisages(this);
    FGrille = grille;
    grille->move(0, 0);
    const int largeur = grille->width() + LargeurPanneau;
    // The dialog is exactly as tall as the grid, with the button column beside it.
    setFixedSize(largeur, grille->height());

    auto bouton = [this, &grille](const QString& texte, const QString& icone, int y) {
        auto* b = new TSocleBouton(this);
        b->setText(texte);
        IconeBouton(b, icone);
        // Buttons are centred in the column less one Trait: (150 - 5 - 130) / 2 = 7 pixels right
        // of the grid.
        b->setGeometry(grille->width() + (LargeurPanneau - Trait - LargeurBouton) / 2, y, LargeurBouton,
                       HauteurBouton);
        return b;
    };
    FSelectionner = bouton(QStringLiteral("Sélectionner"), QStringLiteral("OK"), Trait);
    FPersonnalise =
        bouton(QStringLiteral("Personnalisé"), QStringLiteral("Ouvrir"), Trait + HauteurBouton + 10);
    // Placed after setFixedSize, so height() is already the grid height and the button sits one
    // Trait above the bottom edge.
    FAnnuler = bouton(QStringLiteral("Annuler"), QStringLiteral("Annuler"), height() - Trait - HauteurBouton);
    FSelectionner->setDefault(true);
    FSelectionner->setToolTip(QStringLiteral("Le visage de la case choisie (ou un double clic sur elle)."));
    FPersonnalise->setToolTip(QStringLiteral("Une image à vous : BMP, PNG ou JPEG."));
    FSelectionner->OnClick = [this] { Selectionner(); };
    FPersonnalise->OnClick = [this] { Personnalise(); };
    FAnnuler->OnClick = [this] { reject(); };
    setTabOrder(FGrille, FSelectionner);
    setTabOrder(FSelectionner, FPersonnalise);
    setTabOrder(FPersonnalise, FAnnuler);
}

void TChoixVisage::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Rendue après avoir été réduite, la fenêtre reste où elle était et garde son focus.
    if (e->spontaneous()) return;
    // Centrée sur la zone de travail de l'écran de la fenêtre active.
    const QWidget* active = QApplication::activeWindow() ? QApplication::activeWindow() : parentWidget();
    QScreen* ecran = active ? active->screen() : QGuiApplication::primaryScreen();
    if (ecran) {
        const QRect zone = ecran->availableGeometry();
        // frameGeometry includes the title bar, so the whole window is centred, not just its
        // contents.
        move(zone.left() + (zone.width() - frameGeometry().width()) / 2,
             zone.top() + (zone.height() - frameGeometry().height()) / 2);
    }
    // Focus goes to the grid so the arrow keys work at once.
    FGrille->setFocus();
}

void TChoixVisage::ChoisirCase(int32_t numero) {
    // Any out-of-range number, including -1, clears Bitmap but is still stored in FCase, so no
    // cell is drawn as chosen.
    if (numero >= 0 && static_cast<size_t>(numero) < Visages.size())
        Bitmap = Visages[static_cast<size_t>(numero)];
    else
        Bitmap = QImage();
    FCase = numero;
    // A grid choice forgets any custom file chosen earlier.
    Fichier.clear();
    FGrille->update();
}

void TChoixVisage::Selectionner() {
    if (!Bitmap.isNull()) done(QDialog::Accepted);
}

QImage TChoixVisage::ChargerPersonnalise(const QString& fichier) {
    QImage image(fichier);
    // Unreadable or zero-sized files give a null image.
    if (image.isNull() || image.width() < 1 || image.height() < 1) return {};
    const TTailleImage t = TailleVisagePersonnalise(image.width(), image.height());
    // Le blanc sous une image transparente, comme sur une feuille.
    QImage bitmap(t.Largeur, t.Hauteur, QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to the whole target, so the result has exactly the size
    // TailleVisagePersonnalise returned.
    p.drawImage(QRect(0, 0, t.Largeur, t.Hauteur), image);
    p.end();
    return bitmap;
}

namespace {

// Le dossier des images de l'utilisateur quand il existe : un dossier absent, Qt l'ouvrirait
// dans son parent avec son nom tapé comme nom de fichier.
QString DossierDepartImages() {
    const QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the pictures location is empty or does not exist.
    return !images.isEmpty() && QDir(images).exists() ? images : QDir::homePath();
}

} // namespace

void TChoixVisage::Personnalise() {
    // When OnChoisirFichier is set, it replaces the file dialog.
    const QString fichier =
        OnChoisirFichier
            ? OnChoisirFichier()
            : QFileDialog::getOpenFileName(this, TitreOuverture, DossierDepartImages(), FiltreOuverture);
    // Cancelling the file dialog keeps the picker open and returns focus to the grid.
    if (fichier.isEmpty()) {
        FGrille->setFocus();
        return;
    }
    // The dialog closes with ResultatPersonnalise even when the file fails to read; Bitmap is then
    // null, which callers check.
    Bitmap = ChargerPersonnalise(fichier);
    Fichier = fichier;
    done(ResultatPersonnalise);
}

void TChoixVisage::keyPressEvent(QKeyEvent* e) {
    // Return or Enter with no modifier goes through the same rule as the button; any other key is
    // left to QDialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        Selectionner();
        return;
    }
    QDialog::keyPressEvent(e); // Échap : reject()
}
