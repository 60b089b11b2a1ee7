// The size tables the kernel reads: from the board, or for a class with
// TafelnKonstant as constants.
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <cstdint>

#include "bewertung.h"
#include "bitbrett.h"
#include "bitworte.h"
#include "groessen.h"

namespace zorvan::bitkern {

// The size tables of a class with TafelnKonstant, as constants. Built as
// BitBrett::Tabellen does.
struct Konstanten {
    std::uint64_t maske, unten, wert1, wert2, diag3, diag4;
    std::uint64_t gunst[2];
    Zelle bevorzugt[2];
};
constexpr Konstanten KonstantenVon(Groessenklasse m) {
    Konstanten k{};
    const int spalten = m.spalten, zeilen = m.zeilen;
    for (int o = 0; o < 2; ++o) k.bevorzugt[o] = ParitaetsBevorzugung(spalten, zeilen, o == 1).seite;
    for (int c = 1; c <= spalten; ++c) {
        const int wert = SpaltenwertVon(c, spalten);
        for (int r = 1; r <= zeilen; ++r) {
            const std::uint64_t b = std::uint64_t{1} << ((c - 1) * (zeilen + 1) + r - 1);
            k.maske |= b;
            if (r == 1) k.unten |= b;
            if (wert & 1) k.wert1 |= b;
            if (wert & 2) k.wert2 |= b;
            if (BitBrett::AufDiag3(c, r, spalten, zeilen)) k.diag3 |= b;
            if (BitBrett::AufDiag4(c, r, spalten, zeilen)) k.diag4 |= b;
            for (int o = 0; o < 2; ++o)
                if ((r % 2 != 0) == ParitaetsBevorzugung(spalten, zeilen, o == 1).ungeradeZeilen) k.gunst[o] |= b;
        }
    }
    return k;
}
template <Groessenklasse K>
constexpr Konstanten Konst = KonstantenVon(K);

// A size table, from the board or as the constant.
template <Groessenklasse K, std::uint64_t Konstanten::*Feld>
ZV_INLINE Bits<K.worte> Tafel(const BitBrett::Worte& w) {
    if constexpr (K.TafelnKonstant())
        return Bits<K.worte>{{Konst<K>.*Feld}};
    else
        return Laden<K.worte>(w);
}

}  // namespace zorvan::bitkern
