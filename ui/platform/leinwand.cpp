#include "leinwand.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvan {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    // The canvas covers every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bild_ = QImage(1, 1, QImage::Format_RGB32);
    bild_.fill(Grundfarbe);
}

bool TPaintBox::Passend() {
    const QSize groesse(qMax(1, width()), qMax(1, height()));
    if (bild_.size() == groesse) return false;
    bild_ = QImage(groesse, QImage::Format_RGB32);
    // A new canvas gets its picture at once. Left bare until the window
    // system's repaint, it would be what the next Zeigen brings to the
    // screen, and that repaint, finding nothing left to paint, would never
    // draw the board.
    Aufbauen();
    return true;
}

void TPaintBox::Aufbauen() {
    // The drawing under way when the canvas was made keeps its pen, fill
    // and position.
    const QColor stift = stift_, fuellung = fuellung_;
    const bool hohl = hohl_;
    const QPoint stiftpunkt = stiftpunkt_;
    const bool malt = malt_;
    malt_ = true;
    bild_.fill(Grundfarbe);
    if (OnPaint) OnPaint();
    malt_ = malt;
    stift_ = stift;
    fuellung_ = fuellung;
    hohl_ = hohl;
    stiftpunkt_ = stiftpunkt;
}

void TPaintBox::Zeichnen(const std::function<void(QPainter&)>& was) {
    Passend();
    QPainter p(&bild_);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen stift(stift_);
    stift.setWidth(1);
    p.setPen(stift);
    p.setBrush(hohl_ ? QBrush(Qt::NoBrush) : QBrush(fuellung_));
    was(p);
}

// With a 1-pixel pen Qt outlines the pixels x..x+w, so a box whose right and
// bottom edges lie outside the shape has w = right - left - 1.
void TPaintBox::Rectangle(int links, int oben, int rechts, int unten) {
    Zeichnen([&](QPainter& p) { p.drawRect(QRect(links, oben, rechts - links - 1, unten - oben - 1)); });
}

void TPaintBox::Ellipse(int links, int oben, int rechts, int unten) {
    Zeichnen([&](QPainter& p) { p.drawEllipse(QRect(links, oben, rechts - links - 1, unten - oben - 1)); });
}

// Qt's line covers its end point; that pixel gets its old colour back.
void TPaintBox::LineTo(int x, int y) {
    Passend();
    const QPoint ende(x, y);
    const bool innen = bild_.rect().contains(ende);
    const QRgb alt = innen ? bild_.pixel(ende) : 0;
    const QPoint anfang = stiftpunkt_;
    Zeichnen([&](QPainter& p) { p.drawLine(anfang, ende); });
    if (innen && ende != anfang) bild_.setPixel(ende, alt);
    stiftpunkt_ = ende;
}

void TPaintBox::Fuellen(QColor farbe) {
    Passend();
    bild_.fill(farbe);
}

void TPaintBox::Zeigen() {
    // While the canvas is built anew the picture reaches the screen anyway:
    // by the paint under way or by the one the new size asked for.
    if (!isVisible() || malt_) return;
    eigenesZeigen_ = true;
    repaint();
    eigenesZeigen_ = false;
}

void TPaintBox::Neuzeichnen() {
    if (!Passend()) Aufbauen();
    Zeigen();
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!eigenesZeigen_) {
        // Asked for by the window system (uncovered, resized, moved).
        if (!Passend()) Aufbauen();
    }
    QPainter p(this);
    p.drawImage(0, 0, bild_);
}

void TPaintBox::resizeEvent(QResizeEvent*) { Passend(); }

void TPaintBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) gedrueckt_ = true;
}

// A click is a press and a release of the left button inside the box.
void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !gedrueckt_) return;
    gedrueckt_ = false;
    const QPoint p = e->position().toPoint();
    if (rect().contains(p) && OnClick) OnClick(p.x());
}

}  // namespace zorvan
