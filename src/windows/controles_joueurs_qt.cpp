/*
 * Shared builders for the player windows. Small factory functions create labels, tick-marked
 * sliders and buttons at fixed positions. TBlocCaractere uses them to lay out the name field, the
 * face area, the sex radios and the four character sliders. Creer must run before Lire, Ecrire,
 * ActiverSaisie or SurChangement, because those dereference the widget pointers it fills. Ecrire
 * copies a TCaractere into the controls, and Lire reads them back as separate values.
 */
#include "windows/controles_joueurs_qt.h"

#include "kit/bouton.h"
#include "players/gestion.h"
#include "windows/visage_qt.h"

namespace {

constexpr int HauteurLibelle = 18;
constexpr int HauteurCurseur = 26;
// Vertical distance between successive label and slider pairs; each slider sits 18 pixels below
// its label.
constexpr int EcartCurseurs = 56;

} // namespace

QFont PoliceJoueurs() {
    QFont police(QStringLiteral("Segoe UI"));
    police.setPointSize(9);
    return police;
}

QLabel* CreerLibelle(QWidget* parent, const QString& texte, QRect geometrie) {
    // The widget is parented, so Qt deletes it with its parent and callers keep only raw pointers.
    auto* l = new QLabel(texte, parent);
    l->setGeometry(geometrie);
    return l;
}

QSlider* CreerCurseur(QWidget* parent, int minimum, int maximum, QRect geometrie, const std::string& bulle) {
    auto* c = new QSlider(Qt::Horizontal, parent);
    c->setRange(minimum, maximum);
    // A page step of 1 and a tick per unit make each value one notch, reached one step at a time
    // by keyboard or by a click on the track.
    c->setPageStep(1);
    c->setTickPosition(QSlider::TicksBelow);
    c->setTickInterval(1);
    c->setGeometry(geometrie);
    // An empty text leaves the tooltip unset.
    if (!bulle.empty()) c->setToolTip(TexteQt(bulle));
    return c;
}

TSocleBouton* CreerBouton(QWidget* parent, const QString& texte, const QString& icone, QRect geometrie) {
    auto* b = new TSocleBouton(parent);
    b->setText(texte);
    IconeBouton(b, icone);
    b->setGeometry(geometrie);
    // With autoDefault off, Return in the dialog does not press these buttons.
    b->setAutoDefault(false);
    return b;
}

void ChangerBouton(TSocleBouton* bouton, const QString& texte, const QString& icone) {
    bouton->setText(texte);
    IconeBouton(bouton, icone);
    bouton->update();
}

void TBlocCaractere::Creer(QWidget* parent, QPoint gauche, QPoint droite, int largeurCurseurs,
                           const std::string& bulleNiveau) {
    const int x = gauche.x(), y = gauche.y();
    // The left column is 170 pixels wide: the name field sits 20 pixels below its label, the face
    // row 54–58 pixels down, the face image 84 pixels down and the sex row 292 pixels down.
    CreerLibelle(parent, QStringLiteral("Nom du joueur :"), {x, y, 170, HauteurLibelle});
    Nom = new QLineEdit(parent);
    // Typing stops at 15 characters.
    Nom->setMaxLength(15);
    Nom->setGeometry(x, y + 20, 170, 24);
    CreerLibelle(parent, QStringLiteral("Visage :"), {x, y + 58, 100, HauteurLibelle});
    Changer = CreerBouton(parent, QStringLiteral("..."), {}, {x + 130, y + 54, 40, 24});
    Changer->setToolTip(QStringLiteral("Choisir le visage"));
    Visage = new QLabel(parent);
    Visage->setGeometry(x, y + 84, 170, 201);
    Visage->setAlignment(Qt::AlignCenter);
    CreerLibelle(parent, QStringLiteral("Sexe :"), {x + 8, y + 292, 50, 22});
    Homme = new QRadioButton(QStringLiteral("M"), parent);
    Homme->setGeometry(x + 62, y + 292, 44, 22);
    Homme->setToolTip(QStringLiteral("Homme"));
    Femme = new QRadioButton(QStringLiteral("F"), parent);
    Femme->setGeometry(x + 112, y + 292, 44, 22);
    Femme->setToolTip(QStringLiteral("Femme"));
    // Both radios share the parent, so Qt's auto-exclusivity makes them one group; male is checked
    // by default.
    Homme->setChecked(true);

    const int dx = droite.x(), dy = droite.y(), l = largeurCurseurs;
    // Slider labels start empty; the owning window fills them.
    LibNiveau = CreerLibelle(parent, {}, {dx, dy, l, HauteurLibelle});
    // Ranges: level 1 to 10, concentration 0 to 10, style -5 to 5, fantasy 0 to 10.
    CurseurNiveau = CreerCurseur(parent, 1, 10, {dx, dy + 18, l, HauteurCurseur}, bulleNiveau);
    LibConcentration = CreerLibelle(parent, {}, {dx, dy + EcartCurseurs, l, HauteurLibelle});
    CurseurConcentration =
        CreerCurseur(parent, 0, 10, {dx, dy + EcartCurseurs + 18, l, HauteurCurseur}, BulleConcentration);
    LibStyle = CreerLibelle(parent, {}, {dx, dy + 2 * EcartCurseurs, l, HauteurLibelle});
    CurseurStyle =
        CreerCurseur(parent, -5, 5, {dx, dy + 2 * EcartCurseurs + 18, l, HauteurCurseur}, BulleStyle);
    LibFantaisie = CreerLibelle(parent, {}, {dx, dy + 3 * EcartCurseurs, l, HauteurLibelle});
    CurseurFantaisie =
        CreerCurseur(parent, 0, 10, {dx, dy + 3 * EcartCurseurs + 18, l, HauteurCurseur}, BulleFantaisie);
}

void TBlocCaractere::Lire(int32_t& plafond, int32_t& concentration, int32_t& style, int32_t& fantaisie,
                          bool& feminin) const {
    plafond = CurseurNiveau->value();
    concentration = CurseurConcentration->value();
    style = CurseurStyle->value();
    fantaisie = CurseurFantaisie->value();
    feminin = Femme->isChecked();
}

void TBlocCaractere::Ecrire(const TCaractere& c) {
    CurseurNiveau->setValue(c.Plafond);
    CurseurConcentration->setValue(c.Concentration);
    CurseurStyle->setValue(c.Style);
    CurseurFantaisie->setValue(c.Fantaisie);
    (c.Feminin ? Femme : Homme)->setChecked(true);
}

void TBlocCaractere::ActiverSaisie(bool actif) {
    // The face label and the slider labels are left enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{Nom, Changer, Homme, Femme, CurseurNiveau,
                                                      CurseurConcentration, CurseurStyle, CurseurFantaisie})
        w->setEnabled(actif);
}

void TBlocCaractere::SurChangement(const std::function<void()>& action) {
    // Each connection uses its slider as context, so it ends when that slider is destroyed; the
    // action is copied into every lambda.
    for (QSlider* c : {CurseurNiveau, CurseurConcentration, CurseurStyle, CurseurFantaisie})
        QObject::connect(c, &QSlider::valueChanged, c, [action] { action(); });
    // Femme toggles on both check and uncheck, so switching sex either way calls the action once
    // without a separate Homme connection.
    QObject::connect(Femme, &QRadioButton::toggled, Femme, [action] { action(); });
}
