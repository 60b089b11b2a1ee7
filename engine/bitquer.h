// The AVX2 form of one word, and the choice of it: a colour's part and
// the line test for the kernel.
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <bit>
#include <cstdint>

#include "bitrichtungen.h"
#include "bitworte.h"

namespace zorvan::bitkern {

#if defined(ZV_POPCNT_WAHL)
// One word with its four directions side by side in the lanes of a vector
// (up, right, down-right, up-right: steps 1, S, S - 1, S + 1), for
// processors with AVX2, where a shift by each lane's own step is one
// instruction. Lines of four, threat cells and the counts of pairs and
// threes do not depend on the way a line is walked, so every lane looks
// along its step upwards.
#define ZV_QUER 1
using V4 = std::uint64_t __attribute__((vector_size(32)));
// (Vectors neither passed nor returned: that would change the ABI.)
#define ZV_SCHRITTE(S) (V4{1, std::uint64_t(S), std::uint64_t(S) - 1, std::uint64_t(S) + 1})

ZV_INLINE bool VierQuer(std::uint64_t x, int S) {
    const V4 k = ZV_SCHRITTE(S), X = {x, x, x, x};
    const V4 p = X & (X >> k);
    const V4 vier = p & (p >> (k + k));
    // Halves first: fewer moves out of the vector.
    const V2 o = __builtin_shufflevector(vier, vier, 0, 1) | __builtin_shufflevector(vier, vier, 2, 3);
    return (o[0] | o[1]) != 0;
}

template <bool MitSpielbar>
ZV_INLINE Farbe<1> AuswertenQuer(std::uint64_t x, const Tafeln<1>& t, int S) {
    const V4 k = ZV_SCHRITTE(S), k2 = k + k, k3 = k2 + k, X = {x, x, x, x};
    const V4 p = X & (X >> k);
    // As Drohfelder, lane by lane.
    const V4 droh = ((p >> k) & ((X >> k3) | (X << k))) | ((p << k2) & ((X << k3) | (X >> k)));
    Farbe<1> f;
    f.drohF = {{droh[2]}};
    f.drohL = {{droh[3]}};
    // The up lane adds to the empty cells exactly the vertical threats (the
    // cells above three of x), and cells of stones else: droh is read only
    // at empty cells above empty ones, where it adds nothing, and so it is
    // jetzt too.
    const V2 o = __builtin_shufflevector(droh, droh, 0, 1) | __builtin_shufflevector(droh, droh, 2, 3);
    f.droh = {{o[0] | o[1]}};
    f.jetzt = MitSpielbar ? f.droh & t.spielbar : f.droh;
    // As Diagonalterme: the pairs on walked diagonals, and the threes.
    const V4 paare = p & V4{0, 0, t.diag3.w[0], t.diag4.w[0]};
    const V4 drei = paare & (paare >> k);
    f.terme = std::popcount(x & t.wert1.w[0]) + 2 * std::popcount(x & t.wert2.w[0]) +
              PaarTerm * (std::popcount(paare[2]) + std::popcount(paare[3])) +
              DreierTerm * (std::popcount(drei[2]) + std::popcount(drei[3]));
    return f;
}
#undef ZV_SCHRITTE
#endif

// The line test and a colour's part for the kernel: Quer picks the
// vector form on one word.
template <int N, bool Quer>
ZV_INLINE bool VierVon(Bits<N> x, int S) {
#if defined(ZV_QUER)
    if constexpr (Quer && N == 1) return VierQuer(x.w[0], S);
#endif
    return Vier(x, S);
}
template <int N, bool Quer, bool MitSpielbar = true>
ZV_INLINE Farbe<N> AuswertenVon(Bits<N> x, const Tafeln<N>& t, int S) {
#if defined(ZV_QUER)
    if constexpr (Quer && N == 1) return AuswertenQuer<MitSpielbar>(x.w[0], t, S);
#endif
    return Auswerten<N, MitSpielbar>(x, t, S);
}

}  // namespace zorvan::bitkern
