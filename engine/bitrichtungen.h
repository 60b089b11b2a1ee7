// What one colour's stones make along the four directions: pairs, threat
// cells, triggers of a reset, the terms; the line test.
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <cstdint>

#include "bewertung.h"
#include "bitbrett.h"
#include "bitworte.h"
#include "groessen.h"

namespace zorvan::bitkern {

// The pairs of a scan direction s = Vz * k: bit p when p and p + s hold
// stones of x.
template <int Vz, int N>
ZV_INLINE Bits<N> Paare(Bits<N> x, int k) {
    return x & Bei<Vz>(x, k);
}

// Cells t where a stone of x completes four along s: three stones of x in
// one of the four windows through t (whether t itself is empty is the
// caller's test). paare are the pairs of x along s.
template <int Vz, int N>
ZV_INLINE Bits<N> Drohfelder(Bits<N> x, Bits<N> paare, int k) {
    // paare(t + s) = x(t + s) x(t + 2s); paare(t - 2s) = x(t - 2s) x(t - s)
    return (Bei<Vz>(paare, k) & (Bei<Vz>(x, 3 * k) | Bei<-Vz>(x, k))) |
           (Bei<-Vz>(paare, 2 * k) & (Bei<-Vz>(x, 3 * k) | Bei<Vz>(x, k)));
}

// The pairs p of x (the side to move) at which the scan along s resets
// the sum: with a run of two (p - s not x) the split threes x _ x x and
// x x _ x whose gap is playable now, with a run of three either end.
template <int Vz, int N>
ZV_INLINE void Ausloeser(Bits<N> x, Bits<N> paare, Bits<N> spielbar, int k, Bits<N>& eins, Bits<N>& zwei) {
    const Bits<N> davor = Bei<-Vz>(paare, k);  // the pair p - s
    eins = Ohne(paare, davor) &
           ((Bei<-Vz>(spielbar, k) & Bei<-Vz>(x, 2 * k)) | (Bei<Vz>(spielbar, 2 * k) & Bei<Vz>(x, 3 * k)));
    zwei = paare & davor & (Bei<-Vz>(spielbar, 2 * k) | Bei<Vz>(spielbar, 2 * k));
}

// Whether boards of N words keep the diagonal threat cells apart
// (Groessenklasse::DiagonalenGetrennt).
template <int N>
constexpr bool Diagonal = Groessenklasse::Breite(N).DiagonalenGetrennt();

// What one colour contributes when no reset intervenes. Computed colour
// by colour, so that few boards are alive at once.
template <int N, bool MitDiagonalen = Diagonal<N>>
struct Farbe {
    Bits<N> droh;   // threat cells along rows and diagonals (occupied ones too)
    Bits<N> jetzt;  // threat cells, vertical ones included, playable now
    int terme;      // column values, diagonal pairs and threes
};
template <int N>
struct Farbe<N, true> : Farbe<N, false> {
    Bits<N> drohF, drohL;  // threat cells along the two diagonals
};

template <int N>
struct Tafeln {
    Bits<N> spielbar, wert1, wert2, diag3, diag4;
};

// The diagonal terms as the bitboards count them (gewicht::Paar and
// DreierPaar): every pair on a walked diagonal is worth PaarTerm, and every
// one that continues a run (a three) DreierTerm more.
inline constexpr int PaarTerm = gewicht::Paar;
inline constexpr int DreierTerm = gewicht::DreierPaar - gewicht::Paar;

// Diagonal pairs p (pairs on a walked diagonal) and the pairs among them
// that continue a run (a three).
template <int Vz, int N>
ZV_INLINE void Diagonalterme(Bits<N> paare, Bits<N> diag, int k, Bits<N>& p, Bits<N>& zwei) {
    p = paare & diag;
    zwei = p & Bei<-Vz>(p, k);
}

// Pairs along each scan's walking direction: up, right, down-right,
// down-left (phases 1 to 4).
template <int N>
struct Richtungen {
    Bits<N> v, h, r, l;
};
template <int N>
ZV_INLINE Richtungen<N> PaareVon(Bits<N> x, int S) {
    return {Paare<+1>(x, 1), Paare<+1>(x, S), Paare<+1>(x, S - 1), Paare<-1>(x, S + 1)};
}

template <int N>
ZV_INLINE bool Vier(Bits<N> x, int S) {
    const int kH = S, kF = S - 1, kL = S + 1;  // horizontal, falling right, falling left
    const auto [v, h, r, l] = PaareVon(x, S);
    return Irgend((v & Bei<+1>(v, 2)) | (h & Bei<+1>(h, 2 * kH)) | (r & Bei<+1>(r, 2 * kF)) | (l & Bei<-1>(l, 2 * kL)));
}

// MitSpielbar false: jetzt holds the threat cells whether playable or not.
template <int N, bool MitSpielbar = true>
ZV_INLINE Farbe<N> Auswerten(Bits<N> x, const Tafeln<N>& t, int S) {
    const int kH = S, kF = S - 1, kL = S + 1;
    const auto [v, h, r, l] = PaareVon(x, S);
    Farbe<N> f;
    const Bits<N> drohF = Drohfelder<+1>(x, r, kF), drohL = Drohfelder<-1>(x, l, kL);
    f.droh = Drohfelder<+1>(x, h, kH) | drohF | drohL;
    if constexpr (Diagonal<N>) {
        f.drohF = drohF;
        f.drohL = drohL;
    }
    f.jetzt = f.droh | (Bei<-1>(v, 2) & Bei<-1>(x, 3));
    if (MitSpielbar) f.jetzt = f.jetzt & t.spielbar;
    Bits<N> p3, z3, p4, z4;
    Diagonalterme<+1>(r, t.diag3, kF, p3, z3);
    Diagonalterme<-1>(l, t.diag4, kL, p4, z4);
    f.terme = Anzahl(x & t.wert1) + 2 * Anzahl(x & t.wert2) + PaarTerm * (Anzahl(p3) + Anzahl(p4)) +
              DreierTerm * (Anzahl(z3) + Anzahl(z4));
    return f;
}

}  // namespace zorvan::bitkern
