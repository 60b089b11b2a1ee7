// The board sizes the bitboard code is compiled for: the width N in 64-bit
// words of every size, and for the menu's sizes (7 x 6, 9 x 8, 7 x 7) the
// stride as well, so that their shifts are by constants. The fast search
// and the bitboard evaluation pick their variant here.
#pragma once

namespace zorvan {

// The stride of a board: S0 when the variant was compiled for it, else the
// one known at run time.
template <int S0>
constexpr int Stride(int laufzeit) {
    return S0 != 0 ? S0 : laufzeit;
}

// The size a variant with a stride was compiled for (see NachGroesse), as
// {columns, rows}; {0, 0} for the variants of any size.
struct Masse {
    int spalten, zeilen;
};
template <int N, int S0>
constexpr Masse FesteGroesse() {
    if (N == 1 && S0 == 7) return {7, 6};
    if (N == 2 && S0 == 9) return {9, 8};
    if (N == 1 && S0 == 8) return {7, 7};
    return {0, 0};
}

// Calls f.template operator()<N, S0>() with the variant for a board of this
// size (S0 is 0 where the stride is known only at run time) and returns
// what it returns.
template <typename F>
inline decltype(auto) NachGroesse(int spalten, int zeilen, F&& f) {
    const auto ist = [&](Masse m) { return spalten == m.spalten && zeilen == m.zeilen; };
    if (ist(FesteGroesse<1, 7>())) return f.template operator()<1, 7>();
    if (ist(FesteGroesse<2, 9>())) return f.template operator()<2, 9>();
    if (ist(FesteGroesse<1, 8>())) return f.template operator()<1, 8>();
    switch ((spalten * (zeilen + 1) + 63) / 64) {
    case 1: return f.template operator()<1, 0>();
    case 2: return f.template operator()<2, 0>();
    case 3: return f.template operator()<3, 0>();
    case 4: return f.template operator()<4, 0>();
    default: return f.template operator()<5, 0>();
    }
}

}  // namespace zorvan
