#include "menueleiste.h"

#include <QKeyEvent>

namespace zorvan {

void TMenueleiste::keyPressEvent(QKeyEvent* e) {
    QMenuBar::keyPressEvent(e);
    QAction* a = activeAction();
    if (!a || a->menu() || !e->isAccepted()) return;
    if (QKeySequence::mnemonic(a->text()) != QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(e->key())))) return;
    // Return chooses the highlighted item and leaves the keyboard mode,
    // so the keys go back to the window.
    QKeyEvent waehlen(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QMenuBar::keyPressEvent(&waehlen);
}

}  // namespace zorvan
