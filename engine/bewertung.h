// What the plain and the bitboard evaluation share: the weights of the
// terms, the column values, the favoured side of the parity rule, the end
// of the parity rule and the clamp.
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

// The weights, each with the rule it scores.
namespace gewicht {
enum : int {
    // On a diagonal of at least four cells, a pair of one colour's stones
    // (next to each other along it), and the second pair of a run of three.
    // The bitboards count every pair once and the pairs that continue a run
    // once more, with the difference.
    Paar = 1,
    DreierPaar = 3,
    // The parity rule, per column the lowest threat cell that cannot be
    // played yet and to which a test applies: a threat on a favoured row,
    // of either side; such a threat with one of the same side right above
    // or below it; the other side's threat on a row not favoured.
    Drohung = 30,
    Nachbar = 15,
    Neben = 15,
    // Then, by the count of the favoured side's threats on favoured rows
    // less the other side's: each one of the difference for the favoured
    // side when it is at least 1 or at most -2, else each threat on a row
    // not favoured for the other side.
    Ueberzahl = 100,
    NebenOhneUeberzahl = 50,
};
}  // namespace gewicht

// The end of the parity rule, from the counts of the threats it scored:
// the favoured side's threats on favoured rows (haupt), the other side's
// there (gegen), the cells where both have one (doppel) and the other
// side's on rows not favoured (neben). A cell of both counts for the side
// with fewer such threats only. What the favoured side gets, less what
// the other side gets.
inline constexpr int ParitaetsAusgang(int haupt, int gegen, int doppel, int neben) {
    if (doppel > 0) {
        if (gegen > 1)
            haupt -= doppel;
        else
            gegen -= doppel;
    }
    // Both outer ranges reward the favoured side: the engine's heuristic,
    // kept as it is.
    const int d = haupt - gegen;
    if (d <= -2) return gewicht::Ueberzahl * -d;
    if (d <= 0) return -gewicht::NebenOhneUeberzahl * neben;
    return gewicht::Ueberzahl * d;
}

// The sum of the terms seen from Rot, clamped to +-Drohwert, seen from the
// side to move.
inline constexpr std::int32_t Begrenzt(std::int32_t summe, bool rotAmZug) {
    if (summe > Drohwert || summe < -Drohwert) return (summe > 0) == rotAmZug ? Drohwert : -Drohwert;
    return rotAmZug ? summe : -summe;
}

}  // namespace zorvan
