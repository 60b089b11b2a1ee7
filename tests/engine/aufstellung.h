// Helpers for the engine tests: positions written as rows of text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine.h"

namespace zorvan::test {

// Cells as (column, row), both counted from 1.
using Zellen = std::vector<std::pair<int, int>>;

// A board from rows given bottom row first, one character per column from
// the left: 'R' (Rot), 'G' (Gelb) or '.' (empty). Cells not named are Leer.
inline BrettTyp BrettAus(const std::vector<std::string>& reihen) {
    BrettTyp b{};
    for (auto& spalte : b) spalte.fill(Leer);
    for (std::size_t j = 0; j < reihen.size(); ++j) {
        for (std::size_t i = 0; i < reihen[j].size(); ++i) {
            const char ch = reihen[j][i];
            if (ch != 'R' && ch != 'G' && ch != '.') {
                ADD_FAILURE() << "unknown cell character '" << ch << "'";
                continue;
            }
            if (i + 1 > MaxSpalten || j + 1 > MaxZeilen) {
                ADD_FAILURE() << "row text does not fit a 16 x 16 board";
                continue;
            }
            b[i + 1][j + 1] = ch == 'R' ? Rot : ch == 'G' ? Gelb : Leer;
        }
    }
    return b;
}

// Compares the playing area 1..16 x 1..16 only; index 0 is not part of it.
inline bool GleichesBrett(const BrettTyp& a, const BrettTyp& b) {
    for (int c = 1; c <= MaxSpalten; ++c)
        for (int r = 1; r <= MaxZeilen; ++r)
            if (a[c][r] != b[c][r]) return false;
    return true;
}

inline char Zeichen(Zelle z) { return z == Rot ? 'R' : z == Gelb ? 'G' : '.'; }

// Top row first, for failure messages.
inline std::string Zeigen(const BrettTyp& b, int spalten, int zeilen) {
    std::string s;
    for (int r = zeilen; r >= 1; --r) {
        s += "  ";
        for (int c = 1; c <= spalten; ++c) s += Zeichen(b[c][r]);
        s += '\n';
    }
    return s;
}

// Sets up a game of this size with the stones of `reihen` (see BrettAus),
// Rot to move (Engine::Aufstellen). Hoehe becomes the highest occupied row
// of each column, so stones above a gap are allowed (only the line
// detection tests use that).
inline void Aufstellen(Engine& e, int spalten, int zeilen, const std::vector<std::string>& reihen,
                       bool obenVerliert = false) {
    if (reihen.size() > static_cast<std::size_t>(zeilen)) ADD_FAILURE() << "more rows than the board has";
    for (const auto& reihe : reihen)
        if (reihe.size() > static_cast<std::size_t>(spalten)) ADD_FAILURE() << "row wider than the board: " << reihe;
    e.Aufstellen({.spalten = spalten, .zeilen = zeilen, .obenVerliert = obenVerliert, .brett = BrettAus(reihen)});
}

// Every column holds stones exactly in rows 1..Hoehe, and nothing lies
// outside the board: the consistency the evaluation relies on.
inline bool Lueckenlos(const Engine& e) {
    for (int c = 1; c <= MaxSpalten; ++c)
        for (int r = 1; r <= MaxZeilen; ++r) {
            const bool stein = e.Brett[c][r] != Leer;
            const bool soll = c <= e.Spalten && r <= e.Hoehe[c];
            if (stein != soll) return false;
        }
    return true;
}

inline BrettTyp OhneZellen(BrettTyp b, const Zellen& zellen) {
    for (auto [c, r] : zellen) b[c][r] = Leer;
    return b;
}

}  // namespace zorvan::test
