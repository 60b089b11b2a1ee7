// Whether a line of four stands on the bitboards: all the fast search
// needs to know of a node inside the tree, where the score of the
// evaluation is not used unless a line stands. A few shifts per direction
// instead of the whole evaluation, compiled per size class (groessen.h).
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

// Four stones of x in a row anywhere, with the stride s.
template <int N>
ZV_INLINE bool Vier(Bits<N> x, int s) {
    return Irgend(Anfaenge(x, 1) | Anfaenge(x, s) | Anfaenge(x, s + 1) | Anfaenge(x, s - 1));
}

// K: the size class (groessen.h). One colour's four, and either colour's.
template <Groessenklasse K>
ZV_INLINE bool HatFarbe(const BitBrett& b, Zelle farbe) {
    return Vier(Laden<K.worte>(b.Steine(farbe)), K.Stride(b.Zeilen() + 1));
}

// One colour's four with one stone more, in the cell `zelle` (bit number),
// added in registers only.
template <Groessenklasse K>
ZV_INLINE bool HatFarbeMit(const BitBrett& b, Zelle farbe, int zelle) {
    Bits<K.worte> x = Laden<K.worte>(b.Steine(farbe));
    x.w[K.WortVon(zelle)] |= std::uint64_t{1} << (zelle & 63);
    return Vier(x, K.Stride(b.Zeilen() + 1));
}

template <Groessenklasse K>
ZV_INLINE bool Hat(const BitBrett& b) {
    return HatFarbe<K>(b, Rot) || HatFarbe<K>(b, Gelb);
}

}  // namespace vierer

}  // namespace zorvan
