/*
 * Paints a push button in layers: the style's empty bevel, a glyph drawn by code, the caption in
 * the room beside it and, with focus, the focus frame. Glyph, caption and Textraum share the two
 * measures below, so picture and text cannot overlap.
 */
#include "bitbtn.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace zorvan {

namespace {
// The strokes in Glyphe use fixed coordinates for this size and do not scale with it.
constexpr int Glyphgroesse = 18;
constexpr int Glyphrand = 2;
}  // namespace

TBitBtn::TBitBtn(Art art, const QString& text, QWidget* parent) : QPushButton(text, parent), art_(art) {
    if (art == Art::OK) setDefault(true);
}

QPixmap TBitBtn::Glyphe(Art art, bool aktiv) {
    QPixmap bild(Glyphgroesse, Glyphgroesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grau(128, 128, 128);
    if (art == Art::OK) {
        // A check mark: a short stroke down to the right, a long one up.
        QPainterPath haken;
        haken.moveTo(2.5, 9.5);
        haken.lineTo(7, 14);
        haken.lineTo(15.5, 3.5);
        p.setPen(QPen(aktiv ? QColor(0, 96, 0) : grau, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(haken);
        // The same path again, thinner and lighter: 4.2 against 2.2 leaves a darker rim of 1 pixel
        // on either side.
        p.setPen(
            QPen(aktiv ? QColor(0, 192, 0) : QColor(192, 192, 192), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(haken);
    } else {
        const QColor farbe = aktiv ? QColor(208, 0, 0) : grau;
        p.setPen(QPen(farbe, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
    }
    return bild;
}

QRect TBitBtn::Textraum() const {
    // A button 90 by 30 gives x = 20 and a width of 70.
    return QRect(Glyphrand + Glyphgroesse, 0, width() - Glyphrand - Glyphgroesse, height());
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString text = opt.text;
    // Text and icon are taken out so that the style draws only the bevel; the caption follows
    // below at its own place.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    // A pressed button shows its face one pixel down and to the right.
    const int druck = isDown() ? 1 : 0;
    const QPixmap glyph = Glyphe(art_, isEnabled());
    // Centred vertically: at height 30 the glyph starts at (30 - 18) / 2 = 6.
    p.drawPixmap(Glyphrand + druck, (height() - Glyphgroesse) / 2 + druck, glyph);

    p.drawItemText(Textraum().translated(druck, druck), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                   text, QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        fokus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
}

}  // namespace zorvan
