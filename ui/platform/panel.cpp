/*
 * Qt fills the area with the palette's Window colour before paintEvent draws the bevels over it,
 * so a colour change needs only a new palette.
 */
#include "panel.h"

#include <QPainter>

namespace zorvan {

TPanel::TPanel(QWidget* parent, Kante aussen, Kante innen) : QWidget(parent), aussen_(aussen), innen_(innen) {
    setAutoFillBackground(true);
}

void TPanel::Farbe(QColor farbe) {
    // Changing a copy keeps the Light and Dark colours the bevels use.
    QPalette p = palette();
    p.setColor(QPalette::Window, farbe);
    setPalette(p);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A raised edge is light on top and left, a lowered one the other way.
    auto kante = [&](Kante art, int abstand) {
        if (art == Kante::Keine) return;
        const QColor hell = palette().color(QPalette::Light);
        const QColor dunkel = palette().color(QPalette::Dark);
        const QColor obenLinks = art == Kante::Erhaben ? hell : dunkel;
        const QColor untenRechts = art == Kante::Erhaben ? dunkel : hell;
        // The last pixel inside: width 100 at distance 1 gives r = 98.
        const int l = abstand, t = abstand, r = width() - 1 - abstand, b = height() - 1 - abstand;
        p.setPen(obenLinks);
        p.drawLine(l, t, r, t);
        p.drawLine(l, t, l, b);
        // Drawn second, these lines own the top-right and bottom-left corner pixels.
        p.setPen(untenRechts);
        p.drawLine(l, b, r, b);
        p.drawLine(r, t, r, b);
    };
    kante(aussen_, 0);
    kante(innen_, aussen_ == Kante::Keine ? 0 : 1);
}

}  // namespace zorvan
