// What the analysis window and its section of move values share: one
// width for what the panel holds, rows of one height, labels of one width,
// and the same words for a side and a signed value.
#pragma once

#include <QString>

#include "typen.h"

namespace zorvan {

// Rows of Zeilenhoehe, or as tall as the font needs (Zeilenbedarf).
inline constexpr int Zeilenhoehe = 15;
// The width of the panel's contents: the note, the figures with their
// labels, the move values.
inline constexpr int Inhaltsbreite = 222;
// A label before its value ("Knoten/s:", "Spalte 9:").
inline constexpr int Beschriftungsbreite = 64;

// Takes an int, as the window keeps the side of a search as one.
inline QString Seitenname(int seite) { return seite == Rot ? QStringLiteral("Rot") : QStringLiteral("Gelb"); }

// "+3", "0", "-3".
inline QString MitVorzeichen(int wert) {
    return wert > 0 ? QStringLiteral("+%1").arg(wert) : QString::number(wert);
}

}  // namespace zorvan
