#include "glyphen.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zorvan {

namespace {

// Draws one glyph in its colours, or all in one colour (`einfarbig`) for
// the disabled look.
void Malen(QPainter& p, Glyphe welche, const QColor* einfarbig = nullptr, QPoint versatz = {}) {
    const bool grau = einfarbig != nullptr;
    const QColor schwarz = grau ? *einfarbig : QColor(Qt::black);
    auto farbe = [&](QColor c) { return grau ? schwarz : c; };
    p.translate(versatz);
    p.setPen(schwarz);
    switch (welche) {
    case Glyphe::NeuesSpiel:
        // An empty board of 3 x 3 cells.
        p.setBrush(grau ? Qt::NoBrush : QBrush(QColor(0, 0, 128)));
        p.drawRect(1, 2, 14, 12);
        p.setBrush(grau ? Qt::NoBrush : QBrush(QColor(192, 192, 192)));
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) p.drawEllipse(2 + c * 4 + c / 2, 3 + r * 4, 3, 3);
        break;
    case Glyphe::ZugZurueck:
    case Glyphe::ZugVor: {
        QPainterPath pfeil;
        pfeil.moveTo(2, 8);
        pfeil.lineTo(8, 2);
        pfeil.lineTo(8, 5);
        pfeil.lineTo(14, 5);
        pfeil.lineTo(14, 11);
        pfeil.lineTo(8, 11);
        pfeil.lineTo(8, 14);
        pfeil.closeSubpath();
        if (welche == Glyphe::ZugVor) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        p.setBrush(farbe(QColor(0, 128, 0)));
        p.drawPath(pfeil);
        break;
    }
    case Glyphe::Rechne:
        // A stone dropping into a column.
        p.setBrush(farbe(QColor(255, 0, 0)));
        p.drawEllipse(4, 1, 7, 7);
        p.drawLine(7, 10, 7, 14);
        p.drawLine(5, 12, 7, 14);
        p.drawLine(9, 12, 7, 14);
        break;
    case Glyphe::Optionen:
        // Two ticked boxes.
        p.setBrush(grau ? Qt::NoBrush : QBrush(Qt::white));
        p.drawRect(1, 1, 6, 6);
        p.drawRect(1, 9, 6, 6);
        p.drawLine(9, 4, 14, 4);
        p.drawLine(9, 12, 14, 12);
        p.setPen(QPen(farbe(QColor(0, 0, 128)), 1));
        p.drawLine(2, 4, 4, 6);
        p.drawLine(4, 6, 7, 1);
        p.drawLine(2, 12, 4, 14);
        p.drawLine(4, 14, 7, 9);
        break;
    }
    p.resetTransform();
}

// Disabled: grey with a white shadow one pixel down and right, the
// traditional look of a disabled button.
QPixmap Bild(Glyphe welche, bool grau) {
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    if (grau) {
        const QColor weiss(Qt::white), dunkelgrau(128, 128, 128);
        Malen(p, welche, &weiss, {1, 1});
        Malen(p, welche, &dunkelgrau);
    } else {
        Malen(p, welche);
    }
    return bild;
}

}  // namespace

QIcon Knopfbild(Glyphe welche) {
    QIcon icon;
    icon.addPixmap(Bild(welche, false), QIcon::Normal);
    icon.addPixmap(Bild(welche, true), QIcon::Disabled);
    return icon;
}

}  // namespace zorvan
