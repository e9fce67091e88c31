/*
 * Builds and runs a modal message box whose buttons come from a bit set. DispositionMessage turns
 * the requested bits into the buttons shown, the default button and the button that Escape clicks.
 * BoiteMessage lays out the icon, the wrapped text and the button row at fixed positions, centres
 * the window and runs it. ResultatFinal then rewrites the result of the close box. When
 * OnBoiteMessage is set, it is called with the built window instead of exec, and its return value
 * is used as the window's result.
 */
#include "kit/boite_message.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <array>
#include <bit>
#include <vector>

#include "kit/bouton.h"

std::function<int32_t(QDialog&)> OnBoiteMessage;

namespace {

struct TBoutonMessage {
    const char* Legende;
    int32_t Code;
    const char* Icone; // mot de la liste d'icônes, ou nul
};

// The array index is the bit number in TBoutonsMessage. The row is built by ascending bit, so
// buttons appear from left to right in this order.
const std::array<TBoutonMessage, 12> BoutonsMessage = {{
    {"&Oui", ResultatOui, "OK"},
    {"&Non", ResultatNon, "Annuler"},
    {"OK", ResultatOK, "OK"},
    {"Annuler", ResultatAnnuler, "Annuler"},
    {"&Abandonner", ResultatAbandonner, nullptr},
    {"&Réessayer", ResultatReessayer, nullptr},
    {"&Ignorer", ResultatIgnorer, nullptr},
    {"&Tous", ResultatTous, nullptr},
    {"N&on à tous", ResultatNonATous, "Annuler"},
    {"O&ui à tous", ResultatOuiATous, "OK"},
    {"Aide", ResultatAucun, nullptr},
    {"&Fermer", ResultatFermer, nullptr},
}};

// Positions in the table above that the default and cancel rules refer to.
constexpr int32_t BitOui = 0, BitNon = 1, BitOK = 2, BitAnnuler = 3, BitFermer = 11;
constexpr int LargeurBouton = 110, HauteurBouton = 30, EcartBoutons = 10, HauteurPanneau = 54;
constexpr int LargeurTexteMax = 420;

bool Contient(TBoutonsMessage boutons, int32_t bit) {
    return (boutons >> bit) & 1u;
}

// La fenêtre : Entrée passe au bouton par défaut (Qt), Échap au bouton d'annulation quand
// il y en a un ; la case de fermeture rend « Annuler » (corrigé ensuite).
class TFenetreMessage : public QDialog {
public:
    using QDialog::QDialog;
    // The button that Escape clicks; when it is null, Escape does nothing.
    TSocleBouton* Annulation = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Only an unmodified Escape is caught here, so QDialog's own Escape handling never reaches
        // reject. Escape with modifiers, and every other key, go to QDialog.
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            if (Annulation) Annulation->click();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    // The close box ends with ResultatAnnuler even when no Annuler button exists; ResultatFinal
    // maps that value afterwards.
    void reject() override { done(ResultatAnnuler); }
};

QIcon IconeType(TTypeMessage type) {
    QStyle* style = QApplication::style();
    switch (type) {
    case TTypeMessage::Avertissement:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TTypeMessage::Erreur:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TTypeMessage::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TTypeMessage::Confirmation:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TTypeMessage::Aucun:
        break;
    }
    return {};
}

QFont PoliceMessage() {
    QFont police(QStringLiteral("Segoe UI"));
    police.setPointSize(10);
    return police;
}

} // namespace

QString LegendeBouton(int32_t bit) {
    // at() throws for a bit outside 0..11.
    return QString::fromUtf8(BoutonsMessage.at(static_cast<size_t>(bit)).Legende);
}
int32_t CodeBouton(int32_t bit) {
    return BoutonsMessage.at(static_cast<size_t>(bit)).Code;
}

TDispositionMessage DispositionMessage(TBoutonsMessage boutons) {
    TDispositionMessage d;
    // Help is stripped and bits above 11 are dropped; an empty set falls back to OK alone. For
    // example, Oui|Non gives the row {0,1}, with Oui as default and Non as cancel.
    d.Boutons = boutons & ~BoutonAide & ((1u << 12) - 1);
    if (d.Boutons == 0) d.Boutons = BoutonOK;
    std::vector<int32_t> rangee;
    for (int32_t bit = 0; bit < 12; ++bit)
        if (Contient(d.Boutons, bit)) rangee.push_back(bit);
    // The lowest bit present becomes the default, so Oui wins over Non and OK wins over Annuler.
    d.BoutonParDefaut = rangee.front();
    // Priority for the cancel button: Annuler, then Non, then a lone button, then Fermer.
    if (Contient(d.Boutons, BitAnnuler))
        d.BoutonAnnulation = BitAnnuler;
    else if (Contient(d.Boutons, BitNon))
        d.BoutonAnnulation = BitNon;
    else if (rangee.size() == 1)
        d.BoutonAnnulation = rangee.front();
    else if (Contient(d.Boutons, BitFermer))
        d.BoutonAnnulation = BitFermer;
    return d;
}

int32_t ResultatFinal(const TDispositionMessage& d, int32_t resultatFenetre) {
    // A close-box result is replaced only when Annuler is not offered and the cancel button is Non
    // or the only button. Closing Oui|Non gives ResultatNon, and closing a lone OK gives
    // ResultatOK. Abandonner|Réessayer|Fermer has Fermer as cancel button, but three buttons and
    // no Non, so the result stays ResultatAnnuler.
    if (resultatFenetre == ResultatAnnuler && !Contient(d.Boutons, BitAnnuler) && d.BoutonAnnulation >= 0 &&
        (d.BoutonAnnulation == BitNon || std::popcount(d.Boutons) == 1))
        return CodeBouton(d.BoutonAnnulation);
    return resultatFenetre;
}

int32_t BoiteMessage(const QString& texte, TTypeMessage type, TBoutonsMessage boutons,
                     int32_t /*contexteAide*/) {
    const TDispositionMessage disposition = DispositionMessage(boutons);
    TFenetreMessage fenetre(QApplication::activeWindow());
    fenetre.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    fenetre.setWindowTitle(QStringLiteral("Alvane"));
    fenetre.setObjectName(QStringLiteral("BoiteMessage"));
    QPalette palette = fenetre.palette();
    // The window takes the Base colour as its background, in contrast with the grey button panel
    // below it.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    fenetre.setPalette(palette);
    fenetre.setAutoFillBackground(true);
    fenetre.setFont(PoliceMessage());

    // Icône et texte.
    const QIcon icone = IconeType(type);
    const bool avecIcone = type != TTypeMessage::Aucun;
    // Text starts at x = 68 when the icon occupies x 20..52, and at x = 20 otherwise.
    const int xTexte = avecIcone ? 68 : 20;
    const QFontMetrics mesures(fenetre.font());
    // The text is measured wrapped at 420 px at most; label, window width and height all derive
    // from this rectangle.
    const QRect mesure = mesures.boundingRect(QRect(0, 0, LargeurTexteMax, 0), Qt::TextWordWrap, texte);
    const int h = mesure.height();
    // The band is at least 32 px tall when there is an icon, and the text is centred against it:
    // with h = 16 and b = 32, the label sits at y = 28.
    const int b = std::max(h, avecIcone ? 32 : 0);
    if (avecIcone) {
        auto* image = new QLabel(&fenetre);
        image->setObjectName(QStringLiteral("Icone"));
        image->setGeometry(20, 20, 32, 32);
        image->setPixmap(icone.pixmap(32, 32));
    }
    auto* etiquette = new QLabel(&fenetre);
    etiquette->setObjectName(QStringLiteral("Texte"));
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setText(texte);
    etiquette->setGeometry(xTexte, 20 + (b - h) / 2, mesure.width() + 4, h);

    // Taille.
    std::vector<int32_t> rangee;
    for (int32_t bit = 0; bit < 12; ++bit)
        if (Contient(disposition.Boutons, bit)) rangee.push_back(bit);
    const int n = static_cast<int>(rangee.size());
    // For two buttons: 2 × 120 − 10 = 230, so the window is at least max(300, 270) wide.
    const int largeurRangee = (LargeurBouton + EcartBoutons) * n - EcartBoutons;
    const int largeur = std::max({300, xTexte + mesure.width() + 24, largeurRangee + 40});
    // Height is a 20 px top margin, then the band, then a 20 px gap, then the 54 px panel: b = 32
    // gives 126.
    const int hauteur = b + 94;
    fenetre.setFixedSize(largeur, hauteur);

    // Le panneau des boutons.
    auto* panneau = new QWidget(&fenetre);
    panneau->setObjectName(QStringLiteral("Panneau"));
    panneau->setGeometry(0, hauteur - HauteurPanneau, largeur, HauteurPanneau);
    QPalette palettePanneau = panneau->palette();
    palettePanneau.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    panneau->setPalette(palettePanneau);
    panneau->setAutoFillBackground(true);
    // The row is centred in the panel.
    int x = (largeur - largeurRangee) / 2;
    TSocleBouton* precedent = nullptr;
    for (int32_t bit : rangee) {
        auto* bouton = new TSocleBouton(panneau);
        bouton->setObjectName(QStringLiteral("Bouton%1").arg(CodeBouton(bit)));
        bouton->setText(LegendeBouton(bit));
        bouton->ModalResult = CodeBouton(bit);
        bouton->setGeometry(x, 12, LargeurBouton, HauteurBouton);
        bouton->setFont(PoliceMessage());
        if (const char* mot = BoutonsMessage[static_cast<size_t>(bit)].Icone)
            IconeBouton(bouton, QString::fromUtf8(mot));
        // Every button is auto-default; the default button also takes the focus, so Enter
        // activates it.
        bouton->setAutoDefault(true);
        if (bit == disposition.BoutonParDefaut) {
            bouton->setDefault(true);
            bouton->setFocus();
        }
        if (bit == disposition.BoutonAnnulation) fenetre.Annulation = bouton;
        // Tab order follows the row from left to right.
        if (precedent) QWidget::setTabOrder(precedent, bouton);
        precedent = bouton;
        x += LargeurBouton + EcartBoutons;
    }
    // Centrée sur l'écran.
    if (QScreen* ecran = fenetre.screen() ? fenetre.screen() : QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        fenetre.move(zone.left() + (zone.width() - largeur) / 2, zone.top() + (zone.height() - hauteur) / 2);
    }
    QApplication::beep();
    const int32_t resultat = OnBoiteMessage ? OnBoiteMessage(fenetre) : fenetre.exec();
    return ResultatFinal(disposition, resultat);
}
