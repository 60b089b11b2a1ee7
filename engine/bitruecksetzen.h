// The resets: the sum when the side to move has a threat cell it can
// play now, from the last pair in walk order that resets the scan.
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <cassert>
#include <cstdint>

#include "bitkern.h"

namespace zorvan::bitkern {

// The last pair of t in a scan's walk order, by a key per bit; Groesser
// picks the largest key, else the smallest.
template <bool Groesser, int N, typename Schluessel>
ZV_INLINE int Letzter(Bits<N> t, Schluessel schluessel) {
    int best = 0, bestSchluessel = Groesser ? -1 : 1 << 30;
    for (int i = 0; i < N; ++i)
        for (std::uint64_t w = t.w[i]; w; w &= w - 1) {
            const int p = i * 64 + std::countr_zero(w);
            const int s = schluessel(p);
            if (Groesser ? s > bestSchluessel : s < bestSchluessel) bestSchluessel = s, best = p;
        }
    return best;
}

// The sum when the side to move has a threat cell it can play now: it
// resets the scan, and only the terms after the last reset count.
template <Groessenklasse K, int Fest, bool Diagonalen, typename T>
ZV_INLINE std::int32_t Kern::Ruecksetzen(const BitBrett& b, Zelle amZug, const Bits<K.worte>& rot,
                                         const Bits<K.worte>& gelb, const T& t, int S, Bits<K.worte> drohF,
                                         Bits<K.worte> drohL) {
    using B = Bits<K.worte>;
    const int kH = S, kF = S - 1, kL = S + 1;
    const bool rotAm = Fest < 0 ? amZug == Rot : Fest == Rot;
    const int vz = rotAm ? 1 : -1;
    // The last reset lies in the last scan that has one, at the last of its
    // pairs in walk order.
    std::int32_t summe = Drohwert * vz;
    const B xAm = rotAm ? rot : gelb;
    const auto& spalteVon = b.spalteVon_;
    const auto& zeileVon = b.zeileVon_;
    // Both colours' diagonal terms of one scan within mask a.
    const auto diagonal = [&](B pr, B zr, B pg, B zg, B a) ZV_LAMBDA_INLINE {
        return PaarTerm * (Anzahl(pr & a) - Anzahl(pg & a)) + DreierTerm * (Anzahl(zr & a) - Anzahl(zg & a));
    };
    B pr4, zr4, pg4, zg4;
    Diagonalterme<-1>(Paare<-1>(rot, kL), t.diag4, kL, pr4, zr4);
    Diagonalterme<-1>(Paare<-1>(gelb, kL), t.diag4, kL, pg4, zg4);
    // A scan resets exactly when the side has a threat cell along it that
    // it can play now (its pairs next to that cell are the triggers), so
    // known threat cells spare the search for triggers in the scans
    // without one.
    B eins{}, zwei{};
    bool hier = !Diagonalen || Irgend(drohL & t.spielbar);
    if (hier) {
        Ausloeser<-1>(xAm, Paare<-1>(xAm, kL), t.spielbar, kL, eins, zwei);
        assert(!Diagonalen || Irgend(eins | zwei));
        hier = Irgend(eins | zwei);
    }
    if (hier) {
        // Diagonals i - j from high to low, each from right to left.
        const int p = Letzter<false>(
            eins | zwei, [&](int q) ZV_LAMBDA_INLINE { return (spalteVon[q] - zeileVon[q] + 16) * 32 + spalteVon[q]; });
        const int c = spalteVon[p], d = c - zeileVon[p] + 16;
        const B danach =
            Laden<K.worte>(b.unterDiag_[d]) | (Laden<K.worte>(b.diag_[d]) & Laden<K.worte>(b.spaltenVor_[c]));
        // At a run of two the pair's own term is added after the reset.
        summe += diagonal(pr4, zr4, pg4, zg4, danach) + (Hat(eins, p) ? vz * PaarTerm : 0);
    } else {
        const B alle = Tafel<K, &Konstanten::maske>(b.maske_);
        const int alles4 = diagonal(pr4, zr4, pg4, zg4, alle);
        B pr3, zr3, pg3, zg3;
        Diagonalterme<+1>(Paare<+1>(rot, kF), t.diag3, kF, pr3, zr3);
        Diagonalterme<+1>(Paare<+1>(gelb, kF), t.diag3, kF, pg3, zg3);
        hier = !Diagonalen || Irgend(drohF & t.spielbar);
        if (hier) {
            Ausloeser<+1>(xAm, Paare<+1>(xAm, kF), t.spielbar, kF, eins, zwei);
            assert(!Diagonalen || Irgend(eins | zwei));
            hier = Irgend(eins | zwei);
        }
        if (hier) {
            // Diagonals i + j from low to high, each from left to right.
            const int p = Letzter<true>(
                eins | zwei, [&](int q) ZV_LAMBDA_INLINE { return (spalteVon[q] + zeileVon[q]) * 32 + spalteVon[q]; });
            const int c = spalteVon[p], d = c + zeileVon[p];
            const B danach =
                Laden<K.worte>(b.ueberAnti_[d]) | (Laden<K.worte>(b.anti_[d]) & Laden<K.worte>(b.spaltenNach_[c]));
            summe += diagonal(pr3, zr3, pg3, zg3, danach) + (Hat(eins, p) ? vz * PaarTerm : 0) + alles4;
        } else {
            const int alles3 = diagonal(pr3, zr3, pg3, zg3, alle);
            Ausloeser<+1>(xAm, Paare<+1>(xAm, kH), t.spielbar, kH, eins, zwei);
            // Without a horizontal reset only vertical threes reset,
            // before the first term: every column value counts.
            B danach = alle;
            if (Irgend(eins | zwei)) {
                // Rows from the bottom, each from left to right. The
                // column value of the pair's first cell came before
                // the reset.
                const int p =
                    Letzter<true>(eins | zwei, [&](int q) ZV_LAMBDA_INLINE { return zeileVon[q] * 32 + spalteVon[q]; });
                const int c = spalteVon[p], j = zeileVon[p];
                danach = Laden<K.worte>(b.ueberZeile_[j]) |
                         (Laden<K.worte>(b.zeile_[j]) & Laden<K.worte>(b.spaltenNach_[c]));
            }
            const B r = rot & danach, g = gelb & danach;
            summe += Anzahl(r & t.wert1) - Anzahl(g & t.wert1) + 2 * (Anzahl(r & t.wert2) - Anzahl(g & t.wert2)) +
                     alles3 + alles4;
        }
    }
    return summe;
}

}  // namespace zorvan::bitkern
