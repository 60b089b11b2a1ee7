#include "textplatz.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <vector>

#include "panel.h"

namespace zorvan {

namespace {
constexpr int Hoechstabstand = 10;

// How far `text` reaches beyond `raum` across, and up and down.
QSize Ueberstand(const QRect& raum, const QRect& text) {
    return {std::max(0, raum.left() - text.left()) + std::max(0, text.right() - raum.right()),
            std::max(0, raum.top() - text.top()) + std::max(0, text.bottom() - raum.bottom())};
}

bool Ueberlappen(int links1, int breite1, int links2, int breite2) {
    return links1 < links2 + breite2 && links2 < links1 + breite1;
}

// Grows a room of `groesse` until the text that `auslegen` lays out in it
// lies inside it; only downwards unless `breiter`. Grown by its overhang,
// a centred text can touch one pixel more, hence a few rounds.
template <class Auslegen>
QSize Wachsen(QSize groesse, bool breiter, const Auslegen& auslegen) {
    for (int runde = 0; runde < 4; ++runde) {
        const QRect raum(QPoint(), groesse);
        QSize mehr = Ueberstand(raum, auslegen(raum));
        if (!breiter) mehr.setWidth(0);
        if (mehr.isNull()) break;
        groesse += mehr;
    }
    return groesse;
}
}  // namespace

QSize Textbedarf(const QFont& schrift, const QString& text, int flags) {
    const QFontMetrics m(schrift);
    return Wachsen(QSize(m.horizontalAdvance(text), m.height()), true,
                   [&](const QRect& raum) { return m.boundingRect(raum, flags, text); });
}

int Zeilenbedarf(const QFont& schrift, int hoehe) {
    // As a label centres its line. The line is as high as the font, whatever
    // its glyphs.
    return std::max(hoehe, Textbedarf(schrift, QStringLiteral("Äg"), Qt::AlignLeft | Qt::AlignVCenter).height());
}

void Einpassen(QLabel* l) {
    if (l->text().isEmpty()) return;
    const QFontMetrics m = l->fontMetrics();
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const QSize innen = l->contentsRect().size();
    const QSize noetig =
        Wachsen(innen, !l->wordWrap(), [&](const QRect& raum) { return m.boundingRect(raum, flags, l->text()); });
    l->resize(l->size() + noetig - innen);
}

QSize Nachwachsen(QWidget* flaeche) {
    struct Teil {
        QWidget* w;
        QRect vorher;
    };
    std::vector<Teil> teile;
    for (QWidget* w : flaeche->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !w->isWindow()) teile.push_back({w, w->geometry()});
    // First every part's own size: labels for their text, containers for
    // what they hold.
    for (const Teil& t : teile) {
        if (auto* l = qobject_cast<QLabel*>(t.w))
            Einpassen(l);
        else if (qobject_cast<TPanel*>(t.w) || qobject_cast<QGroupBox*>(t.w))
            t.w->resize(Nachwachsen(t.w));
    }
    // Then from the top down, each part below those above it that it
    // shares columns with.
    std::stable_sort(teile.begin(), teile.end(),
                     [](const Teil& a, const Teil& b) { return a.vorher.y() < b.vorher.y(); });
    for (std::size_t k = 0; k < teile.size(); ++k) {
        QWidget* w = teile[k].w;
        const QRect& vorher = teile[k].vorher;
        int oben = vorher.y();
        for (std::size_t j = 0; j < k; ++j) {
            const QRect& darueber = teile[j].vorher;
            const QWidget* d = teile[j].w;
            const int luecke = vorher.y() - (darueber.y() + darueber.height());
            if (luecke < 0 || !Ueberlappen(d->x(), d->width(), w->x(), w->width())) continue;
            oben = std::max(oben, d->y() + d->height() + std::min(luecke, Hoechstabstand));
        }
        w->move(w->x(), oben);
    }
    // The margins to the right and the bottom, as far as the parts reach.
    int rechtsVorher = 0, untenVorher = 0, rechts = 0, unten = 0;
    for (const Teil& t : teile) {
        rechtsVorher = std::max(rechtsVorher, t.vorher.x() + t.vorher.width());
        untenVorher = std::max(untenVorher, t.vorher.y() + t.vorher.height());
        rechts = std::max(rechts, t.w->x() + t.w->width());
        unten = std::max(unten, t.w->y() + t.w->height());
    }
    const QSize groesse = flaeche->size();
    const int randRechts = std::clamp(groesse.width() - rechtsVorher, 0, Hoechstabstand);
    const int randUnten = std::clamp(groesse.height() - untenVorher, 0, Hoechstabstand);
    return groesse.expandedTo({rechts + randRechts, unten + randUnten});
}

}  // namespace zorvan
