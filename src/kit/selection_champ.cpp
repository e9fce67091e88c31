#include "kit/selection_champ.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class TSelectionDoubleClic : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick)
            if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
                // Après le traitement du double clic par le champ, qui ne sélectionne qu'un mot.
                QTimer::singleShot(0, champ, [champ] { champ->selectAll(); });
            }
        return false;
    }
};

} // namespace

void ActiverSelectionChamp(QWidget* fenetre) {
    auto* filtre = new TSelectionDoubleClic(fenetre);
    for (QLineEdit* champ : fenetre->findChildren<QLineEdit*>())
        champ->installEventFilter(filtre);
}
