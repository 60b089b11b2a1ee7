// What the plain and the bitboard evaluation share: the column values and
// the favoured side of the parity rule.
#pragma once

#include <cstdint>

#include "typen.h"

namespace zorvan {

// The value of a stone in column `spalte` of a board `spalten` wide: 0 at
// the edges, 1 and 2 next to them, 3 elsewhere. Later tests override
// earlier ones, which matters on narrow boards.
inline constexpr std::uint8_t SpaltenwertVon(int spalte, int spalten) {
    std::uint8_t wert = 3;
    if (spalte == 1 || spalte == spalten) wert = 0;
    if (spalte == 2 || spalte == spalten - 1) wert = 1;
    if (spalte == 3 || spalte == spalten - 2) wert = 2;
    return wert;
}

// The parity rule: which side a threat that cannot be played yet favours,
// and on which rows. With an even number of usable rows (the top row is not
// usable under the top-row rule) Rot is favoured on odd rows; with an odd
// number the even rows are favoured, for Gelb when the number of columns
// is odd and for Rot otherwise.
struct Bevorzugung {
    Zelle seite;
    bool ungeradeZeilen;
};

inline constexpr Bevorzugung ParitaetsBevorzugung(int spalten, int zeilen, bool obenVerliert) {
    const int nutzbar = obenVerliert ? zeilen - 1 : zeilen;
    if (nutzbar % 2 == 0) return {Rot, true};
    return {spalten % 2 != 0 ? Gelb : Rot, false};
}

}  // namespace zorvan
