// The board-size classes the bitboard code is compiled for. A class names
// the board's width in 64-bit words and, for the sizes of the menu, the
// stride as well, so that their shifts are by constants; what the fast
// search and the bitboard evaluation do differently per class is decided
// here, each decision once, and both pick their variant through
// NachGroesse.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <utility>

namespace zorvan {

// 16 columns of 17 bits = 272 bits.
inline constexpr int MaxWorte = 5;

// The words a board of this size takes (one sentinel bit above every
// column).
constexpr int WorteFuer(int spalten, int zeilen) { return (spalten * (zeilen + 1) + 63) / 64; }

// One size class, used as a template parameter (template <Groessenklasse K>).
struct Groessenklasse {
    int worte = MaxWorte;  // the width of the board in words
    int stride = 0;        // the stride, or 0 when it is known only at run time
    int spalten = 0;       // the size the class was compiled for; 0 for any size of its width
    int zeilen = 0;

    // The class of one size alone, with its stride as a constant.
    static constexpr Groessenklasse Fest(int spalten, int zeilen) {
        return {WorteFuer(spalten, zeilen), zeilen + 1, spalten, zeilen};
    }
    // The class of every other size of this width.
    static constexpr Groessenklasse Breite(int worte) { return {worte, 0, 0, 0}; }

    // Whether a board of this size takes this class.
    constexpr bool Haelt(int s, int z) const {
        return spalten != 0 ? s == spalten && z == zeilen : WorteFuer(s, z) <= worte;
    }

    // The stride of a board of this class: the constant, else the one known
    // at run time.
    constexpr int Stride(int laufzeit) const { return stride != 0 ? stride : laufzeit; }
    // The word of bit b: on one word always the first, a shift spared.
    constexpr int WortVon(int b) const { return worte == 1 ? 0 : b >> 6; }

    // On one word make and unmake keep only the mirror: a column's lowest
    // empty cell is its playable bit, found by one AND and moved up by an
    // add, so the fast search keeps no heights and no cell numbers.
    constexpr bool ZugPerBit() const { return worte == 1; }
    // On one word the evaluation (with AVX2) takes the four directions as
    // the lanes of one vector.
    constexpr bool Quer() const { return worte == 1; }
    // The size tables of a one-word class of one size are constants: the
    // kernel loads none of them and keeps its registers for the boards.
    constexpr bool TafelnKonstant() const { return worte == 1 && spalten != 0; }
    // On boards of four words and more a leaf adds what its stone changes
    // along its four lines to its node's work on the stones of the side
    // that moved (fewer words are quicker done in full), and the nodes
    // below a grandparent share its work (BitBrett::Vorarbeit).
    constexpr bool BlattZufuegen() const { return worte > 3; }
    // On boards of one or two words the threat cells along the two
    // diagonals are kept apart as well: they tell the resets which scans to
    // search. (On three words and more keeping them cost more than it
    // spared.)
    constexpr bool DiagonalenGetrennt() const { return worte <= 2; }
};

// The class that serves any size: all words, the stride at run time.
inline constexpr Groessenklasse JedeGroesse = Groessenklasse::Breite(MaxWorte);

// Every class compiled, in the order NachGroesse tries them: first those
// of one size each (the sizes of the menu), then one per width for all
// other sizes. Adding a preset is one line here.
inline constexpr Groessenklasse Klassen[] = {
    Groessenklasse::Fest(7, 6),  // the default
    Groessenklasse::Fest(9, 8),  // the menu's large board
    Groessenklasse::Fest(7, 7),  // the menu's third
    Groessenklasse::Breite(1),   // every other size, by its width
    Groessenklasse::Breite(2),  Groessenklasse::Breite(3), Groessenklasse::Breite(4), Groessenklasse::Breite(5),
};

// Calls f.template operator()<K>() with the first class of Klassen that
// holds a board of this size and returns what it returns.
template <std::size_t I = 0, typename F>
inline decltype(auto) NachGroesse(int spalten, int zeilen, F&& f) {
    constexpr Groessenklasse K = Klassen[I];
    if constexpr (I + 1 == std::size(Klassen)) {
        assert(K.Haelt(spalten, zeilen));
        return f.template operator()<K>();
    } else {
        if (K.Haelt(spalten, zeilen)) return f.template operator()<K>();
        return NachGroesse<I + 1>(spalten, zeilen, std::forward<F>(f));
    }
}

}  // namespace zorvan
