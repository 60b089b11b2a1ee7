#include "nachrichten.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace zorvan {

// Plain processEvents: excluding user input would hold a click back until
// some later event of the window system arrives.
void Nachrichtentor::Jetzt() { QCoreApplication::processEvents(); }

namespace {

// Drops the input meant for one window while it is installed on the
// application.
class Eingabesperre : public QObject {
public:
    Eingabesperre(const QWidget* fenster, const QWidget* durchlass) : fenster_(fenster), durchlass_(durchlass) {}

    bool eventFilter(QObject* ziel, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            // Seen twice: by the window, which passes it on, and by the
            // widget under the pointer, where it is dropped.
            if (!ziel->isWidgetType()) return false;
            if (durchlass_ && Innen(static_cast<QWidget*>(ziel), durchlass_)) return false;
            return ImFenster(ziel);
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return ImFenster(ziel) && !ZumDurchlass(static_cast<QKeyEvent*>(e));
        case QEvent::ShortcutOverride:
            // Accepted, the key is taken for the widget and no shortcut
            // fires; the key press itself is then dropped above.
            if (!ImFenster(ziel) || ZumDurchlass(static_cast<QKeyEvent*>(e))) return false;
            e->accept();
            return true;
        default: return false;
        }
    }

private:
    // A key that reaches an enabled command of `durchlass` (the menu bar)
    // counts as a click on it does: the command's access key, Alt alone,
    // which gives the bar the keyboard, and every key once it has it.
    // Filtering by key alone would let a digit typed during the move play
    // afterwards.
    bool ZumDurchlass(const QKeyEvent* e) const {
        if (!durchlass_) return false;
        if (const QWidget* f = QApplication::focusWidget(); f && Innen(f, durchlass_)) return true;
        if (e->key() == Qt::Key_Alt) return true;
        const QKeySequence taste(e->keyCombination());
        for (const QAction* a : durchlass_->actions())
            if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == taste) return true;
        return false;
    }
    static bool Innen(const QWidget* w, const QWidget* behaelter) {
        for (; w; w = w->parentWidget())
            if (w == behaelter) return true;
        return false;
    }
    bool ImFenster(const QObject* ziel) const {
        if (ziel->isWidgetType()) return static_cast<const QWidget*>(ziel)->window() == fenster_;
        if (const auto* w = qobject_cast<const QWindow*>(ziel)) return w == fenster_->windowHandle();
        return false;
    }

    const QWidget* fenster_;
    const QWidget* durchlass_;
};

}  // namespace

void Nachrichtentor::OhneEingaben(const QWidget* fenster, const QWidget* durchlass) {
    Eingabesperre sperre(fenster, durchlass);
    QCoreApplication::instance()->installEventFilter(&sperre);
    QGuiApplication::sync();
    QCoreApplication::instance()->removeEventFilter(&sperre);
}

}  // namespace zorvan
