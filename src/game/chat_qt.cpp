#include "game/chat_qt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "game/fiche_qt.h"
#include "game/partie.h"
#include "kit/controles.h"
#include "kit/entrees.h"
#include "kit/police.h"
#include "kit/selection_champ.h"
#include "kit/son.h"

namespace {

constexpr QRect PlaceGauche(7, 225, 156, 463);
constexpr QRect PlaceDroite(861, 225, 156, 463);
constexpr int LargeurMessage = 153;
constexpr int HauteurMessage = 19;
constexpr int HautMessage = 703;
constexpr int TaillePoliceChat = 13;

QFont PoliceChat() {
    return PoliceReglages(TaillePoliceChat, false);
}

void ColorerTexte(QWidget* w, const QColor& couleur) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, couleur);
    p.setColor(QPalette::WindowText, couleur);
    w->setPalette(p);
}

QRect Cadre(const QRect& panneau) {
    return {panneau.left() - 6, panneau.top() - 24, panneau.width() + 12, panneau.height() + 32};
}

// La ligne de saisie garde toutes les touches qu'on y tape, même celles qui n'y font rien
// (Maj seule avant une majuscule, une flèche vers le haut) : remontées au plateau, elles
// lanceraient la manche suivante à la fin d'une manche.
class TLigneMessage final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QLineEdit::keyPressEvent(e);
        e->accept();
    }
};

} // namespace

TCadreChat::TCadreChat(QWidget* parent, bool arrondi) : QWidget(parent), FArrondi(arrondi) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TCadreChat::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing, FArrondi);
    peintre.setPen(QPen(Qt::white, 1));
    peintre.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FArrondi)
        peintre.drawRoundedRect(r, 12, 12);
    else
        peintre.drawRect(r);
}

TPanneauxChat::TPanneauxChat(TFiche& fiche) : QObject(&fiche), FFiche(fiche) {
    // Les cadres d'abord : les panneaux passent devant.
    FCadreGauche = new TCadreChat(&fiche, true);
    FCadreGauche->setGeometry(Cadre(PlaceGauche));
    FCadreDroite = new TCadreChat(&fiche, true);
    FCadreDroite->setGeometry(Cadre(PlaceDroite));
    FCadreMessage = new TCadreChat(&fiche, false);

    for (TTransMemo** p : {&FGauche, &FDroite}) {
        auto* m = new TTransMemo(&fiche);
        m->setObjectName(p == &FGauche ? QStringLiteral("CHATGauche") : QStringLiteral("CHATDroite"));
        m->DefinirTransparent(true);
        m->setReadOnly(true);
        m->setFont(PoliceChat());
        m->setFocusPolicy(Qt::NoFocus);
        m->setContextMenuPolicy(Qt::NoContextMenu);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setLineWrapMode(QTextEdit::WidgetWidth);
        // Un clic sur un panneau est un clic sur la fenêtre.
        m->setAttribute(Qt::WA_TransparentForMouseEvents);
        m->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
        m->setGeometry(p == &FGauche ? PlaceGauche : PlaceDroite);
        *p = m;
    }

    FMessage = new TLigneMessage(&fiche);
    FMessage->setObjectName(QStringLiteral("LeMessage"));
    FMessage->setFrame(false);
    FMessage->setFont(PoliceChat());
    FMessage->setMaxLength(LongueurMessageMax);
    FMessage->setContextMenuPolicy(Qt::NoContextMenu);
    FMessage->setFocusPolicy(Qt::ClickFocus);
    QPalette p = FMessage->palette();
    p.setColor(QPalette::Base, Qt::black);
    FMessage->setPalette(p);
    FMessage->installEventFilter(this);
    QObject::connect(FMessage, &QLineEdit::textChanged, this, [this] { LeMessageChange(); });
    // Créée après le plateau, la ligne prend elle aussi la sélection entière au double clic.
    ActiverSelectionChamp(&fiche);

    // Le plateau refermé emporte les panneaux : un match local ne les montre jamais.
    fiche.installEventFilter(this);
    Vider();
}

void TPanneauxChat::Vider() {
    FGauche->clear();
    FDroite->clear();
    FSilence = true;
    FMessage->clear();
    FSilence = false;
    Cacher();
}

void TPanneauxChat::Cacher() {
    for (QWidget* w : {static_cast<QWidget*>(FGauche), static_cast<QWidget*>(FDroite),
                       static_cast<QWidget*>(FMessage), static_cast<QWidget*>(FCadreGauche),
                       static_cast<QWidget*>(FCadreDroite), static_cast<QWidget*>(FCadreMessage)})
        w->hide();
}

void TPanneauxChat::Demarrer(int32_t reseau, int32_t couleurGauche) {
    Vider();
    FReseau = reseau == 2 ? 2 : 1;
    const int32_t gauche = couleurGauche == Rouge ? Rouge : Jaune;
    ColorerTexte(FGauche, CouleurJoueur(gauche));
    ColorerTexte(FDroite, CouleurJoueur(AutreCouleur(gauche)));
    const int32_t locale = FReseau == PosteHote ? gauche : AutreCouleur(gauche);
    ColorerTexte(FMessage, CouleurJoueur(locale));
    const QRect local = FReseau == PosteHote ? PlaceGauche : PlaceDroite;
    FMessage->setGeometry(local.left() + 2, HautMessage, LargeurMessage, HauteurMessage);
    const QRect m = FMessage->geometry();
    FCadreMessage->setGeometry(m.left() - 3, m.top() - 3, m.width() + 5, m.height() + 6);
    for (QWidget* w : {static_cast<QWidget*>(FCadreGauche), static_cast<QWidget*>(FCadreDroite),
                       static_cast<QWidget*>(FCadreMessage), static_cast<QWidget*>(FGauche),
                       static_cast<QWidget*>(FDroite), static_cast<QWidget*>(FMessage)}) {
        w->show();
        w->raise();
    }
}

TTransMemo& TPanneauxChat::PanneauLocal() {
    return FReseau == PosteHote ? *FGauche : *FDroite;
}

TTransMemo& TPanneauxChat::PanneauAdversaire() {
    return FReseau == PosteHote ? *FDroite : *FGauche;
}

void TPanneauxChat::Ajouter(TTransMemo& panneau, const QString& texte) {
    // Chaque message est suivi d'une ligne vide ; le panneau plein défile vers le bas.
    // Le texte est inséré tel quel : un message n'est jamais lu comme du HTML.
    QTextCursor c(panneau.document());
    c.movePosition(QTextCursor::End);
    if (!panneau.document()->isEmpty()) c.insertBlock();
    c.insertText(texte);
    c.insertBlock();
    panneau.setTextCursor(c);
    panneau.ensureCursorVisible();
    if (QScrollBar* b = panneau.verticalScrollBar()) b->setValue(b->maximum());
}

void TPanneauxChat::AjouterMessageAdversaire(const std::string& texte) {
    Ajouter(PanneauAdversaire(), QString::fromStdString(texte));
    JouerSon(QStringLiteral("SELECTION2"));
}

void TPanneauxChat::LeMessageKeyPress() {
    const QString texte = FMessage->text();
    if (texte.isEmpty()) return;
    if (OnEnvoyer) OnEnvoyer(texte.toStdString());
    Ajouter(PanneauLocal(), texte);
    FSilence = true;
    FMessage->clear();
    FSilence = false;
}

void TPanneauxChat::LeMessageChange() {
    if (!FSilence) JouerSon(QStringLiteral("TOUCHE"));
}

bool TPanneauxChat::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == &FFiche) {
        // Le plateau réduit reçoit aussi un « Hide », venu du système : la discussion reste,
        // et revient avec lui.
        if (evenement->type() == QEvent::Hide && !evenement->spontaneous()) Cacher();
        return false;
    }
    if (objet == FMessage && (evenement->type() == QEvent::MouseButtonPress ||
                              evenement->type() == QEvent::MouseButtonDblClick)) {
        // La ligne garde ses touches, pas ses clics : un clic y agit comme sur la fenêtre (le gauche
        // lance la manche suivante d'une manche finie, le droit ouvre le menu du jeu). Le gauche
        // lui donne aussi le focus, pour écrire.
        const Qt::MouseButton bouton = static_cast<QMouseEvent*>(evenement)->button();
        FFiche.ClicAilleurs(bouton);
        return bouton == Qt::RightButton;
    }
    if (objet == FMessage && evenement->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evenement);
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            LeMessageKeyPress();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F1:
            // Le menu du jeu, l'aide : les touches du plateau.
            QCoreApplication::sendEvent(&FFiche, e);
            return true;
        default:
            if (ToucheSysteme(e->key())) {
                QCoreApplication::sendEvent(&FFiche, e);
                return true;
            }
            // Les autres touches écrivent : elles ne lancent pas la manche suivante.
            return false;
        }
    }
    return QObject::eventFilter(objet, evenement);
}
