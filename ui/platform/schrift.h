// The forms' small sans-serif font, by pixel height, in one of two faces.
// Desktop: the desktop's own sans family, so every glyph is there whatever
// fonts are installed. Schmal: "MS Sans Serif" where it is installed, else
// a sans-serif of its width, for forms whose labels are laid out that
// narrow. Those stand-ins have taller lines than the desktop's sans, which
// therefore suits forms laid out with tight line heights.
#pragma once

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace zorvan {

enum class Schriftart { Desktop, Schmal };

// The faces Schmal tries, best first; where none is installed it takes the
// desktop's family. A list of its own so that the window tests can stand
// for a desktop that has none of them.
inline QStringList& SchmaleFamilien() {
    static QStringList familien = {QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"),
                                   QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                   QStringLiteral("Helvetica")};
    return familien;
}

inline QFont Formschrift(int pixel = 11, bool fett = false, Schriftart art = Schriftart::Desktop) {
    QFont f = QApplication::font();
    if (art == Schriftart::Schmal) {
        f.setFamilies(SchmaleFamilien() + QStringList{f.family()});
        f.setStyleHint(QFont::SansSerif);
    }
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

}  // namespace zorvan
