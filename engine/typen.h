// Basic types shared by the engine and its front ends.
#pragma once

#include <array>
#include <cstdint>

namespace zorvan {

// The build's native integer: 16 bits in the flavour behind `kolm`, 32 bits
// otherwise. Every value kept in one fits in 16 bits; sums that can leave
// that range (the evaluation's running score) are kept in 32 bits.
#if defined(ZORVAN_INT16)
using Ganzzahl = std::int16_t;
#else
using Ganzzahl = std::int32_t;
#endif

// Cell codes; the two colours double as the two sides.
enum Zelle : std::uint8_t { Gelb = 0, Rot = 1, Leer = 2 };

inline constexpr Zelle Gegner(Zelle z) { return z == Rot ? Gelb : Rot; }

inline constexpr int MaxSpalten = 16;
inline constexpr int MaxZeilen = 16;
inline constexpr int MinSpalten = 4;
inline constexpr int MinZeilen = 4;

// Brett[spalte][zeile], both counted from 1 (index 0 unused): column by
// column, so a whole board copies as one value.
using BrettTyp = std::array<std::array<Zelle, MaxZeilen + 1>, MaxSpalten + 1>;

}  // namespace zorvan
