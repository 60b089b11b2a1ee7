#include "symbol.h"

#include <QPainter>

namespace zorvan {

namespace {
// Rows from the top: R red, G yellow, . an empty (silver) cell. Red has a
// diagonal of four.
const char* const Stellung[4] = {
    "...R",
    "..RG",
    ".RGG",
    "RGRG",
};

QColor Farbe(char c) {
    switch (c) {
    case 'R': return {255, 0, 0};
    case 'G': return {255, 255, 0};
    default: return {192, 192, 192};
    }
}
}  // namespace

QPixmap Programmsymbol(int groesse) {
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = groesse;
    const qreal rund = s / 16;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawRoundedRect(QRectF(0, 0, s, s), rund, rund);

    const qreal zelle = s / 4;
    if (groesse < 20) {
        // Too small for round discs with outlines: solid dots, a pixel of
        // ground between them.
        p.setRenderHint(QPainter::Antialiasing, false);
        const int z = groesse / 4;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) p.fillRect(c * z, r * z, z - 1, z - 1, Farbe(Stellung[r][c]));
        return bild;
    }
    const qreal rand = zelle / 10;
    // The black outline needs room; below 32 pixels it would swallow the
    // colours.
    const qreal stift = groesse >= 32 ? qMax<qreal>(1, s / 64) : 0;
    p.setPen(stift > 0 ? QPen(Qt::black, stift) : QPen(Qt::NoPen));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            p.setBrush(Farbe(Stellung[r][c]));
            const QRectF kreis(c * zelle + rand, r * zelle + rand, zelle - 2 * rand, zelle - 2 * rand);
            p.drawEllipse(kreis.adjusted(stift / 2, stift / 2, -stift / 2, -stift / 2));
        }
    }
    return bild;
}

QIcon Programmsymbol() {
    QIcon symbol;
    for (int groesse : {16, 22, 24, 32, 48, 64, 128, 256}) symbol.addPixmap(Programmsymbol(groesse));
    return symbol;
}

}  // namespace zorvan
