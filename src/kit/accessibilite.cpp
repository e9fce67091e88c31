/*
 * Supplies Qt's accessibility layer with interfaces for three kit widgets: the clickable image,
 * the difficulty slider and the drawn list. A factory, registered once by
 * InstallerAccessibiliteKit, picks the interface from the widget's dynamic type and returns null
 * for any other object, so Qt keeps its own interface for it. The image reads its name through
 * NomAccessibleImage, which appends the device or colour shown. The slider exposes Qt's value
 * interface over the widget's Value, MinValue and MaxValue. The list folds the chosen item into
 * its name, so a change of choice is a change of name.
 */
#include "kit/accessibilite.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>

#include "kit/boxlist.h"
#include "kit/controles.h"
#include "kit/son.h"

namespace {

class TAccessibleImage : public QAccessibleWidget {
public:
    // Style 2 is the sound switch, exposed as a check box; every other style starts as a button.
    explicit TAccessibleImage(TImageMouse* image)
        : QAccessibleWidget(image, image->Style == 2 ? QAccessible::CheckBox : QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return NomAccessibleImage(*Image());
        return QAccessibleWidget::text(t);
    }
    QAccessible::Role role() const override {
        // Le pion de l'invité se montre seulement : une image, pas un bouton.
        if (!Cliquable()) return QAccessible::Graphic;
        return QAccessibleWidget::role();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A display-only image keeps the base state: it is not marked focusable, hot-tracked or
        // checkable.
        if (!Cliquable()) return s;
        s.focusable = true;
        s.focused = Image()->hasFocus();
        s.hotTracked = Image()->EstSurvole;
        if (Image()->Style == 2) {
            s.checkable = true;
            // Checked exactly when SonCoupe is zero.
            s.checked = SonCoupe == 0;
        }
        return s;
    }
    QStringList actionNames() const override {
        return Cliquable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action != pressAction() || !Cliquable()) return;
        // The click is deferred to the next event-loop turn, so it does not run inside the
        // accessibility call. The guarded pointer and the timer's context drop it if the image is
        // destroyed or hidden in the meantime.
        QPointer<TImageMouse> image = Image();
        QTimer::singleShot(0, image, [image] {
            if (image && image->isVisible()) image->Cliquer();
        });
    }
    // No keyboard shortcut is announced for the press action.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TImageMouse* Image() const { return static_cast<TImageMouse*>(widget()); }
    // An image made transparent to mouse events counts as display-only: graphic role, no actions,
    // base state.
    bool Cliquable() const { return !widget()->testAttribute(Qt::WA_TransparentForMouseEvents); }
};

class TAccessibleCurseur : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TAccessibleCurseur(TCurseurDifficulte* c) : QAccessibleWidget(c, QAccessible::Slider) {}

    // Qt asks for interfaces by type, and this cast is what lets a screen reader read and set the
    // slider value.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(Curseur()->Value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Curseur()->Value(); }
    void setCurrentValue(const QVariant& v) override { Curseur()->DefinirValue(v.toInt()); }
    QVariant maximumValue() const override { return Curseur()->MaxValue(); }
    QVariant minimumValue() const override { return Curseur()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TCurseurDifficulte* Curseur() const { return static_cast<TCurseurDifficulte*>(widget()); }
};

// La liste dit l'élément choisi après son nom, comme une image dit ce qu'elle montre : le
// lecteur d'écran l'annonce quand le choix change (son nom change).
class TAccessibleListe : public QAccessibleWidget {
public:
    explicit TAccessibleListe(TCustomBoxList* l) : QAccessibleWidget(l, QAccessible::List) {}

    // CurentItem is 1-based. With items {"A","B","C"}, n = 2 and the name "Joueurs", Value reads
    // "2. B" and Name reads "Joueurs : 2. B". An index outside 1..size, such as 0, gives an empty
    // choice and only the name.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name && t != QAccessible::Value) return QAccessibleWidget::text(t);
        const auto* l = static_cast<const TCustomBoxList*>(widget());
        const int32_t n = l->CurentItem();
        const QString choix = n >= 1 && n <= l->Items().size()
                                  ? QStringLiteral("%1. %2").arg(n).arg(l->Items()[n - 1])
                                  : QString();
        if (t == QAccessible::Value) return choix;
        const QString nom = l->accessibleName();
        // When one part is empty, plain concatenation avoids a dangling " : ".
        if (choix.isEmpty() || nom.isEmpty()) return nom + choix;
        return nom + QStringLiteral(" : ") + choix;
    }
};

// The class-name argument is ignored. Returning nullptr leaves the object to Qt's default
// interfaces.
QAccessibleInterface* FabriqueKit(const QString&, QObject* objet) {
    if (auto* image = dynamic_cast<TImageMouse*>(objet)) return new TAccessibleImage(image);
    if (auto* curseur = dynamic_cast<TCurseurDifficulte*>(objet)) return new TAccessibleCurseur(curseur);
    if (auto* liste = dynamic_cast<TCustomBoxList*>(objet)) return new TAccessibleListe(liste);
    return nullptr;
}

} // namespace

void InstallerAccessibiliteKit() {
    // A function-local static is initialised only once, so repeated calls never register the
    // factory twice.
    static const bool installee = [] {
        QAccessible::installFactory(FabriqueKit);
        return true;
    }();
    (void)installee;
}

QString NomAccessibleImage(const TImageMouse& image) {
    QString nom = image.accessibleName();
    // A style-2 switch with no accessible name falls back to its tooltip.
    if (nom.isEmpty() && image.Style == 2) nom = image.toolTip();
    QString etat;
    if (image.Style == 1) {
        static const char* const Appareils[] = {"souris", "clavier", "manette"};
        // Two image numbers per device: NoImage 0–1 reads souris, 2–3 clavier, 4–5 manette. For
        // example NoImage 3 gives i = 1, so "clavier"; any other value adds nothing.
        const int32_t i = image.NoImage / 2;
        if (i >= 0 && i < 3) etat = QString::fromLatin1(Appareils[i]);
    } else if (image.Style == 3) {
        // NoImage 1 reads rouge, and any other value reads jaune.
        etat = image.NoImage == 1 ? QStringLiteral("rouge") : QStringLiteral("jaune");
    }
    if (etat.isEmpty()) return nom;
    return nom.isEmpty() ? etat : nom + QStringLiteral(" : ") + etat;
}
