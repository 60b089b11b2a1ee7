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

// Scores, always seen from the side to move. Unendlich bounds every search
// window; a line of four on the board at ply h is worth Gewinnwert(h) to the
// side that made it, so a quicker win scores higher. Drohwert is what the
// evaluation gives a threat the side to move can complete at once, and the
// most it gives anything without a line on the board.
inline constexpr Ganzzahl Unendlich = 32000;
inline constexpr Ganzzahl Drohwert = 30000;
inline constexpr Ganzzahl Gewinnwert(int halbzug) { return static_cast<Ganzzahl>(Unendlich - halbzug); }

// Gewinnwert read back. A score beyond Drohwert decides the game: a line of
// four the search found (or, under the top-row rule, a stone put into the
// top row), won for the side the score is seen from when positive and lost
// when negative, at the ply Entscheidungshalbzug gives.
inline constexpr bool IstGewinn(int wert) { return wert > Drohwert; }
inline constexpr bool IstVerlust(int wert) { return wert < -Drohwert; }
inline constexpr bool Entschieden(int wert) { return IstGewinn(wert) || IstVerlust(wert); }
inline constexpr int Entscheidungshalbzug(int wert) { return Unendlich - (wert < 0 ? -wert : wert); }
// The moves of the side the score is seen from up to the end, the deciding
// one included: it moves at plies 1, 3, 5, ..., so the N of "won (or lost)
// in N moves". 0 for a score that decides nothing.
inline constexpr int ZuegeBisEntscheidung(int wert) {
    if (!Entschieden(wert)) return 0;
    const int halbzug = Entscheidungshalbzug(wert);
    return halbzug < 1 ? 0 : (halbzug + 1) / 2;
}

// No move is made below this ply; the search tables have one row per ply
// 0..TiefsterHalbzug.
inline constexpr int TiefsterHalbzug = 99;
inline constexpr int Halbzuege = TiefsterHalbzug + 1;

// Move characters of the command line and the tests: '1'..'9' are columns
// 1..9, 'a'..'g' (or 'A'..'G') columns 10..16.
inline constexpr int SpalteVonZeichen(char z) {
    if (z >= '1' && z <= '9') return z - '0';
    if (z >= 'a' && z <= 'g') return z - 'a' + 10;
    if (z >= 'A' && z <= 'G') return z - 'A' + 10;
    return 0;
}
inline constexpr char ZeichenVonSpalte(int spalte) {
    return static_cast<char>(spalte <= 9 ? '0' + spalte : 'a' + spalte - 10);
}

// Brett[spalte][zeile], both counted from 1 (index 0 unused): column by
// column, so a whole board copies as one value.
using BrettTyp = std::array<std::array<Zelle, MaxZeilen + 1>, MaxSpalten + 1>;

// A board without stones.
inline constexpr BrettTyp LeeresBrett = [] {
    BrettTyp b{};
    for (auto& spalte : b) spalte.fill(Leer);
    return b;
}();

}  // namespace zorvan
