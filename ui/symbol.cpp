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
    const qreal rand = qMax<qreal>(0.5, zelle / 10);
    const qreal stift = qMax<qreal>(1, s / 64);
    p.setPen(QPen(Qt::black, stift));
    for (int z = 0; z < 4; ++z) {
        for (int c = 0; c < 4; ++c) {
            switch (Stellung[z][c]) {
            case 'R': p.setBrush(QColor(255, 0, 0)); break;
            case 'G': p.setBrush(QColor(255, 255, 0)); break;
            default: p.setBrush(QColor(192, 192, 192)); break;
            }
            const QRectF kreis(c * zelle + rand, z * zelle + rand, zelle - 2 * rand, zelle - 2 * rand);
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
