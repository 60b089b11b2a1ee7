// Whether a line of four of either colour stands on the bitboards: all
// the fast search needs to know of a node inside the tree, where the score
// of the evaluation is not used unless a line stands. A few shifts per
// direction instead of the whole evaluation, compiled per board width in
// words and, for the preset sizes, per stride.
#pragma once

#include "bitbrett.h"
#include "bitworte.h"

namespace zorvan {

namespace vierer {

// The cells that start four stones of x in a row along a step of k. A step
// off the board lands on a sentinel or beyond the last column, where no
// bit is ever set.
template <int N>
ZV_INLINE Bits<N> Anfaenge(Bits<N> x, int k) {
    const Bits<N> paare = x & Runter(x, k);
    return paare & Runter(paare, 2 * k);
}

// S0: the stride when known at compile time, else 0.
template <int N, int S0>
ZV_INLINE bool Hat(const BitBrett& b) {
    const int s = S0 != 0 ? S0 : b.Zeilen() + 1;
    const Bits<N> rot = Laden<N>(b.Steine(Rot)), gelb = Laden<N>(b.Steine(Gelb));
    Bits<N> vier = Anfaenge(rot, 1) | Anfaenge(gelb, 1);  // up
    for (int k : {s, s + 1, s - 1})                       // right, up-right, down-right
        vier = vier | Anfaenge(rot, k) | Anfaenge(gelb, k);
    return Irgend(vier);
}

}  // namespace vierer

inline bool ViererAufBrett(const BitBrett& b) {
    const int spalten = b.Spalten(), zeilen = b.Zeilen();
    if (spalten == 7 && zeilen == 6) return vierer::Hat<1, 7>(b);
    if (spalten == 9 && zeilen == 8) return vierer::Hat<2, 9>(b);
    if (spalten == 7 && zeilen == 7) return vierer::Hat<1, 8>(b);
    switch ((spalten * (zeilen + 1) + 63) / 64) {
    case 1: return vierer::Hat<1, 0>(b);
    case 2: return vierer::Hat<2, 0>(b);
    case 3: return vierer::Hat<3, 0>(b);
    case 4: return vierer::Hat<4, 0>(b);
    default: return vierer::Hat<5, 0>(b);
    }
}

}  // namespace zorvan
