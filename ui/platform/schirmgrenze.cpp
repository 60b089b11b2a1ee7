#include "schirmgrenze.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace zorvan {

QSize GroessterSchirm() {
    const QList<QScreen*> schirme = QGuiApplication::screens();
    if (schirme.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QSize groesste(0, 0);
    for (const QScreen* s : schirme) groesste = groesste.expandedTo(s->geometry().size());
    return groesste;
}

namespace {

class Schirmgrenze : public QObject {
public:
    explicit Schirmgrenze(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
        for (QScreen* s : QGuiApplication::screens()) Beobachten(s);
        connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
            Beobachten(s);
            Anpassen();
        });
        // Sent while the screen is still listed.
        connect(qApp, &QGuiApplication::screenRemoved, this,
                [this] { QTimer::singleShot(0, this, &Schirmgrenze::Anpassen); });
        fenster_->installEventFilter(this);
        Anpassen();
    }

protected:
    // Before Qt paints the window at the new size: the backing store is
    // made for the size the window has when it is painted. The window's
    // layout has already seen the size, so the board's own drawing is
    // bounded too (TMain::FormResize).
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ziel == fenster_ && ereignis->type() == QEvent::Resize) {
            const QSize groesse = fenster_->size(), grenze = fenster_->maximumSize();
            if (groesse.width() > grenze.width() || groesse.height() > grenze.height())
                fenster_->resize(groesse.boundedTo(grenze));
        }
        return false;
    }

private:
    void Beobachten(QScreen* s) { connect(s, &QScreen::geometryChanged, this, &Schirmgrenze::Anpassen); }
    void Anpassen() { fenster_->setMaximumSize(GroessterSchirm()); }

    QWidget* fenster_;
};

}  // namespace

void AnSchirmeBinden(QWidget* fenster) { new Schirmgrenze(fenster); }

}  // namespace zorvan
