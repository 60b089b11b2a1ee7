// Board masks of several 64-bit words as one value: the word arithmetic
// that the bitboard evaluation and BitBrett's line test are written in.
// Bits<N> is the first N words of a mask; N is fixed per board size, so
// the loops unroll and one word becomes plain 64-bit arithmetic.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "bitbrett.h"

#if defined(__GNUC__)
#define ZV_INLINE inline __attribute__((always_inline))
#define ZV_LAMBDA_INLINE __attribute__((always_inline))
#else
#define ZV_INLINE inline
#define ZV_LAMBDA_INLINE
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZV_POPCNT_WAHL 1
#endif

namespace zorvan {

template <int N>
struct Bits {
    std::uint64_t w[N];
};

template <int N>
ZV_INLINE Bits<N> Laden(const BitBrett::Worte& a) {
    Bits<N> r;
    for (int i = 0; i < N; ++i) r.w[i] = a[i];
    return r;
}
template <int N>
ZV_INLINE Bits<N> operator&(Bits<N> a, Bits<N> b) {
    for (int i = 0; i < N; ++i) a.w[i] &= b.w[i];
    return a;
}
template <int N>
ZV_INLINE Bits<N> operator|(Bits<N> a, Bits<N> b) {
    for (int i = 0; i < N; ++i) a.w[i] |= b.w[i];
    return a;
}
// a without b
template <int N>
ZV_INLINE Bits<N> Ohne(Bits<N> a, Bits<N> b) {
    for (int i = 0; i < N; ++i) a.w[i] &= ~b.w[i];
    return a;
}
template <int N>
ZV_INLINE bool Irgend(Bits<N> a) {
    std::uint64_t o = 0;
    for (int i = 0; i < N; ++i) o |= a.w[i];
    return o != 0;
}
template <int N>
ZV_INLINE int Anzahl(Bits<N> a) {
    int n = 0;
    for (int i = 0; i < N; ++i) n += std::popcount(a.w[i]);
    return n;
}
template <int N>
ZV_INLINE bool Hat(Bits<N> a, int b) {
    return (a.w[b >> 6] >> (b & 63)) & 1;
}
// Bit p of the result is bit p - k of a (0 < k < 64).
template <int N>
ZV_INLINE Bits<N> Hoch(Bits<N> a, int k) {
    assert(0 < k && k < 64);
    Bits<N> r;
    for (int i = N - 1; i > 0; --i) r.w[i] = (a.w[i] << k) | (a.w[i - 1] >> (64 - k));
    r.w[0] = a.w[0] << k;
    return r;
}
// Bit p of the result is bit p + k of a (0 < k < 64).
template <int N>
ZV_INLINE Bits<N> Runter(Bits<N> a, int k) {
    assert(0 < k && k < 64);
    Bits<N> r;
    for (int i = 0; i < N - 1; ++i) r.w[i] = (a.w[i] >> k) | (a.w[i + 1] << (64 - k));
    r.w[N - 1] = a.w[N - 1] >> k;
    return r;
}
// Bit p of the result is bit p + Vz * k of a: a step of k along a
// direction of sign Vz.
template <int Vz, int N>
ZV_INLINE Bits<N> Bei(Bits<N> a, int k) {
    if constexpr (Vz > 0)
        return Runter(a, k);
    else
        return Hoch(a, k);
}
// Sum as one long number; the sentinels stop every carry at its column.
template <int N>
ZV_INLINE Bits<N> Plus(Bits<N> a, Bits<N> b) {
    Bits<N> r;
    std::uint64_t carry = 0;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t s = a.w[i] + b.w[i];
        const std::uint64_t c1 = s < a.w[i];
        r.w[i] = s + carry;
        carry = c1 | (r.w[i] < s);
    }
    return r;
}
#if defined(__GNUC__) && defined(__SSE2__)
// Two words (9 x 8 and the like) in one vector register: the logic takes
// one instruction instead of two and the boards fit the registers.
using V2 = std::uint64_t __attribute__((vector_size(16)));
template <>
struct Bits<2> {
    V2 w;
};
template <>
ZV_INLINE Bits<2> Laden<2>(const BitBrett::Worte& a) {
    return {V2{a[0], a[1]}};
}
template <>
ZV_INLINE Bits<2> operator&(Bits<2> a, Bits<2> b) {
    return {a.w & b.w};
}
template <>
ZV_INLINE Bits<2> operator|(Bits<2> a, Bits<2> b) {
    return {a.w | b.w};
}
template <>
ZV_INLINE Bits<2> Ohne(Bits<2> a, Bits<2> b) {
    return {a.w & ~b.w};
}
template <>
ZV_INLINE bool Irgend(Bits<2> a) {
    return (a.w[0] | a.w[1]) != 0;
}
template <>
ZV_INLINE Bits<2> Hoch(Bits<2> a, int k) {
    assert(0 < k && k < 64);
    const V2 unten = __builtin_shufflevector(a.w, V2{0, 0}, 2, 0);  // {0, a0}
    return {(a.w << k) | (unten >> (64 - k))};
}
template <>
ZV_INLINE Bits<2> Runter(Bits<2> a, int k) {
    assert(0 < k && k < 64);
    const V2 oben = __builtin_shufflevector(a.w, V2{0, 0}, 1, 2);  // {a1, 0}
    return {(a.w >> k) | (oben << (64 - k))};
}
#endif

}  // namespace zorvan
