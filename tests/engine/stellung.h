// Helpers for the engine tests: positions written as rows of text and a
// window that records what the engine draws and how long it waits.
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

// Starts a game of this size and puts the stones of `reihen` (see BrettAus)
// on the board. Hoehe becomes the highest occupied row of each column, so
// stones above a gap are allowed (only the line detection tests use that).
inline void Aufstellen(Engine& e, int spalten, int zeilen, const std::vector<std::string>& reihen,
                       bool obenVerliert = false) {
    e.Spalten = static_cast<std::uint8_t>(spalten);
    e.Zeilen = static_cast<std::uint8_t>(zeilen);
    e.ObenVerliert = obenVerliert;
    e.NeuesSpiel();
    if (reihen.size() > static_cast<std::size_t>(zeilen)) ADD_FAILURE() << "more rows than the board has";
    for (const auto& reihe : reihen)
        if (reihe.size() > static_cast<std::size_t>(spalten)) ADD_FAILURE() << "row wider than the board: " << reihe;
    const BrettTyp b = BrettAus(reihen);
    for (int c = 1; c <= MaxSpalten; ++c) {
        int hoehe = 0;
        for (int r = 1; r <= MaxZeilen; ++r) {
            e.Brett[c][r] = b[c][r];
            if (b[c][r] != Leer) hoehe = r;
        }
        e.Hoehe[c] = static_cast<std::uint8_t>(hoehe);
    }
    e.Abgleichen();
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

// Records the calls that show something: repaint, board drawings (with a
// copy of the board drawn), waits, and the analysis hook (with the record
// as it stood at the call).
class Aufzeichner : public StillesFenster {
public:
    enum class Art { NeuZeichnen, Brettausgabe, Warten, AnalyseAnzeigen };

    struct Analyse {
        int wert = 0, alpha = 0, beta = 0;
        char marke = '\0';
        bool spielEnde = false;
        Zelle amZug = Leer;
        int partieLaenge = 0;
    };

    struct Ereignis {
        Art art;
        BrettTyp brett{};
        int ms = 0;
        Analyse analyse{};
    };

    std::vector<Ereignis> ereignisse;

    void NeuZeichnen() override { ereignisse.push_back({Art::NeuZeichnen}); }
    void Brettausgabe(const BrettTyp& brett) override {
        Ereignis e{Art::Brettausgabe};
        e.brett = brett;
        ereignisse.push_back(e);
    }
    void Warten(int millisekunden) override {
        Ereignis e{Art::Warten};
        e.ms = millisekunden;
        ereignisse.push_back(e);
    }
    void AnalyseAnzeigen(const Engine& engine) override {
        Ereignis e{Art::AnalyseAnzeigen};
        e.analyse = {engine.AnalyseWert, engine.AnalyseAlpha, engine.AnalyseBeta, engine.AnalyseMarke,
                     engine.SpielEnde,   engine.AmZug,        engine.PartieLaenge};
        ereignisse.push_back(e);
    }

    int Anzahl(Art art) const {
        int n = 0;
        for (const auto& e : ereignisse) n += e.art == art;
        return n;
    }
};

// The blinking of a line: three times the board with `zellen` emptied,
// 100 ms, the board with them restored (`nachher`), 100 ms.
inline void ErwarteBlinken(const std::vector<Aufzeichner::Ereignis>& ereignisse, const Zellen& zellen,
                           const BrettTyp& nachher, int spalten, int zeilen) {
    using Art = Aufzeichner::Art;
    std::vector<Aufzeichner::Ereignis> sichtbar;
    for (const auto& e : ereignisse)
        if (e.art == Art::Brettausgabe || e.art == Art::Warten) sichtbar.push_back(e);
    ASSERT_EQ(sichtbar.size(), 12u) << "three blinks of two drawings and two waits each";
    const BrettTyp dunkel = OhneZellen(nachher, zellen);
    for (std::size_t k = 0; k < 12; ++k) {
        const auto& e = sichtbar[k];
        if (k % 2 == 1) {
            EXPECT_EQ(e.art, Art::Warten) << "step " << k;
            EXPECT_EQ(e.ms, 100) << "step " << k;
            continue;
        }
        ASSERT_EQ(e.art, Art::Brettausgabe) << "step " << k;
        const BrettTyp& soll = k % 4 == 0 ? dunkel : nachher;
        EXPECT_TRUE(GleichesBrett(e.brett, soll)) << "step " << k << ", drawn:\n"
                                                  << Zeigen(e.brett, spalten, zeilen) << "expected:\n"
                                                  << Zeigen(soll, spalten, zeilen);
    }
}

}  // namespace zorvan::test
