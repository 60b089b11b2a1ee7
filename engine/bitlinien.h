// A stone's lines read as seven-cell patterns, and what each pattern
// adds: the leaves of large boards add only their stone's lines.
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "bitbrett.h"
#include "bitrichtungen.h"
#include "bitworte.h"

namespace zorvan::bitkern {

// A stone's colour with a zero word below and above, so that the 64 bits
// from any cell within three steps of a stone read as one funnel shift.
struct Umgebung {
    std::uint64_t w[BitBrett::MaxWorte + 2];
    template <int N>
    static ZV_INLINE Umgebung Von(const BitBrett::Worte& s) {
        Umgebung u{};
        for (int i = 0; i < N; ++i) u.w[i + 1] = s[i];
        return u;
    }
    // Bit i is cell q + i (-64 < q, q + 64 < 64 * (MaxWorte + 1)).
    ZV_INLINE std::uint64_t Ab(int q) const {
        const int p = q + 64, i = p >> 6, o = p & 63;
        return (w[i] >> o) | ((w[i + 1] << 1) << (63 - o));
    }
};

// Along one line through a stone b, the seven cells b + i * k (i = -3..3)
// as bits 0..6 of a pattern (bit 3 is b).
ZV_INLINE int Muster(const Umgebung& u, int b, int k) {
    const std::uint64_t vorher = u.Ab(b - 3 * k), nachher = u.Ab(b + k);
    return static_cast<int>((vorher & 1) | ((vorher >> (k - 1)) & 2) | ((vorher >> (2 * k - 2)) & 4) | 8 |
                            ((nachher & 1) << 4) | (((nachher >> k) & 1) << 5) | (((nachher >> (2 * k)) & 1) << 6));
}

// What a stone at the centre of a pattern makes of its line: a line of
// four through it; the cells (pattern bits) that become threat cells, the
// other three cells of one of their windows being stones; and, on a walked
// diagonal, the terms it adds: PaarTerm per new pair, DreierTerm more per
// new three.
struct Linie {
    bool vier;
    std::uint8_t neu;
    std::uint8_t terme;
};
constexpr std::array<Linie, 128> LinienTafel() {
    std::array<Linie, 128> t{};
    for (int m = 0; m < 128; ++m) {
        const auto hat = [m](int i) { return (m >> i) & 1; };
        Linie l{false, 0, 0};
        for (int a = 0; a <= 3; ++a) {  // the windows a..a + 3, each through bit 3
            int stein = 0;
            for (int i = a; i < a + 4; ++i) stein += hat(i);
            if (stein == 4) l.vier = true;
            for (int t = a; t < a + 4; ++t)
                if (t != 3 && stein - hat(t) == 3) l.neu |= static_cast<std::uint8_t>(1 << t);
        }
        l.terme = static_cast<std::uint8_t>(PaarTerm * (hat(2) + hat(4)) +
                                            DreierTerm * (hat(1) * hat(2) + hat(2) * hat(4) + hat(4) * hat(5)));
        t[m] = l;
    }
    return t;
}
constexpr std::array<Linie, 128> Linien = LinienTafel();

// Sets the cells b + (i - 3) * k of the pattern bits i of neu in w.
ZV_INLINE void Eintragen(BitBrett::Worte& w, int neu, int b, int k) {
    constexpr unsigned Ende = 64 * BitBrett::MaxWorte - 1;
    for (; neu; neu &= neu - 1) {
        const unsigned q0 = static_cast<unsigned>(b + (std::countr_zero(static_cast<unsigned>(neu)) - 3) * k);
        const unsigned q = q0 < Ende ? q0 : Ende;
        w[q >> 6] |= std::uint64_t{1} << (q & 63);
    }
}

}  // namespace zorvan::bitkern
