// Room for text. The forms are laid out in pixels for one font; another
// face of the same pixel size can need taller lines or wider words. These
// grow a label where its text does not fit it, and nothing where it does.
#pragma once

#include <QSize>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace zorvan {

// The room a line of text needs to be drawn whole in `schrift` with the
// alignment `flags`, as QPainter::drawText draws it: laid out at fractional
// positions, a line can touch a pixel more than the font's height or the
// text's advance.
QSize Textbedarf(const QFont& schrift, const QString& text, int flags);
// The height a one-line label of `schrift` needs for its line, at least
// `hoehe`.
int Zeilenbedarf(const QFont& schrift, int hoehe);

// Grows `label` until its text, laid out as the label draws it, lies inside
// its contents: a one-line label wider and taller, a word-wrapped one
// taller. Its top left corner stays.
void Einpassen(QLabel* label);

// Fits every label of `flaeche` (and of the panels and group boxes in it,
// and so on), moves what lies below a grown widget down so that it keeps
// its gap to it (of at most 10 pixels: a wider gap takes up the growth
// first), and returns the size `flaeche` then needs, likewise keeping its
// margins of up to 10 pixels. Laid out for the font, `flaeche` keeps its
// size, and so does every widget whose text fits.
QSize Nachwachsen(QWidget* flaeche);

}  // namespace zorvan
