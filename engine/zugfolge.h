// The move order of the fast search, taken straight from what the ordering
// scores of GeneriereZuege imply instead of generating and scanning the
// list: the bonuses outweigh every column value, so the order is the
// principal variation's move, the first killer, the second killer (each
// once, if it has room), then the other columns by falling column value,
// the lower column first. Columns are picked one at a time, so a cut-off
// skips the rest.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine.h"

namespace zorvan {

class SchnelleZugfolge {
public:
    // wertfolge: columns 1..Spalten by falling column value; rang[c]: the
    // place of column c in it.
    SchnelleZugfolge(const Engine& e, const std::array<std::uint8_t, MaxSpalten>& wertfolge,
                     const std::array<std::uint8_t, MaxSpalten + 1>& rang, int hvar, int killer1, int killer2)
        : e_(e), wertfolge_(wertfolge) {
        // The bonus columns in front, the others as a set of places in
        // wertfolge, so that the next one is the lowest place left.
        std::uint32_t bonus = 0;
        for (int c : {hvar, killer1, killer2}) {
            if (c < 1 || c > e.Spalten || (bonus >> rang[c] & 1)) continue;
            bonus |= std::uint32_t{1} << rang[c];
            if (e.Hoehe[c] < e.Zeilen) vorn_[vornAnzahl_++] = static_cast<std::uint8_t>(c);
        }
        rest_ = ((std::uint32_t{1} << e.Spalten) - 1) & ~bonus;
    }

    // The next column to search; 0 when none is left.
    int Naechste() {
        if (vornPos_ < vornAnzahl_) return vorn_[vornPos_++];
        while (rest_) {
            const int c = wertfolge_[std::countr_zero(rest_)];
            rest_ &= rest_ - 1;
            if (e_.Hoehe[c] < e_.Zeilen) return c;
        }
        return 0;
    }

private:
    const Engine& e_;
    const std::array<std::uint8_t, MaxSpalten>& wertfolge_;
    std::uint32_t rest_ = 0;
    std::uint8_t vorn_[3] = {};
    int vornAnzahl_ = 0, vornPos_ = 0;
};

}  // namespace zorvan
