#include "textplatz.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <vector>

#include "panel.h"

namespace zorvan {

namespace {
constexpr int Hoechstabstand = 10;

int Textflags(const QLabel* l) { return int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0); }

// How far `text` reaches beyond `raum` across, and up and down.
QSize Ueberstand(const QRect& raum, const QRect& text) {
    return {std::max(0, raum.left() - text.left()) + std::max(0, text.right() - raum.right()),
            std::max(0, raum.top() - text.top()) + std::max(0, text.bottom() - raum.bottom())};
}

bool Ueberlappen(int links1, int breite1, int links2, int breite2) {
    return links1 < links2 + breite2 && links2 < links1 + breite1;
}
}  // namespace

QSize Textbedarf(const QFont& schrift, const QString& text, int flags) {
    const QFontMetrics m(schrift);
    QSize groesse(m.horizontalAdvance(text), m.height());
    for (int versuch = 0; versuch < 4; ++versuch) {
        const QRect raum(QPoint(), groesse);
        const QSize mehr = Ueberstand(raum, m.boundingRect(raum, flags, text));
        if (mehr.isNull()) break;
        groesse += mehr.expandedTo({mehr.width() ? 1 : 0, mehr.height() ? 1 : 0});
    }
    return groesse;
}

int Zeilenbedarf(const QFont& schrift, int hoehe) {
    // As a label shows a line, centred; every text has the font's height.
    return std::max(hoehe, Textbedarf(schrift, QStringLiteral("Äg"), Qt::AlignLeft | Qt::AlignVCenter).height());
}

void Einpassen(QLabel* l) {
    if (l->text().isEmpty()) return;
    // Grown by its overhang, a centred text can touch one pixel more.
    for (int versuch = 0; versuch < 4; ++versuch) {
        const QRect raum = l->contentsRect();
        QSize mehr = Ueberstand(raum, l->fontMetrics().boundingRect(raum, Textflags(l), l->text()));
        if (l->wordWrap()) mehr.setWidth(0);
        if (mehr.isNull()) return;
        l->resize(l->size() + mehr.expandedTo({mehr.width() ? 1 : 0, mehr.height() ? 1 : 0}));
    }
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
