#include "nachrichten.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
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
        case QEvent::KeyRelease: return ImFenster(ziel);
        case QEvent::ShortcutOverride:
            // Accepted, the key is taken for the widget and no shortcut
            // fires; the key press itself is then dropped above.
            if (!ImFenster(ziel)) return false;
            e->accept();
            return true;
        default: return false;
        }
    }

private:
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
