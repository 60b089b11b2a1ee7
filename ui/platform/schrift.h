// The forms' small sans-serif font, by pixel height: the desktop's own sans
// family, so every glyph is there whatever fonts are installed.
#pragma once

#include <QApplication>
#include <QFont>

namespace zorvan {

inline QFont Formschrift(int pixel = 11, bool fett = false) {
    QFont f = QApplication::font();
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

}  // namespace zorvan
