// The work the leaves of one node share on boards of four words and
// more, and what a stone adds along its lines.
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <cassert>
#include <cstdint>

#include "bitkern.h"

namespace zorvan::bitkern {

ZV_INLINE int Kern::Zufuegen(const BitBrett& b, int g, int S, const Linie& lh, const Linie& lf, const Linie& ll,
                             BitBrett::Worte& droh) {
    Eintragen(droh, lh.neu, g, S);
    Eintragen(droh, lf.neu, g, S - 1);
    Eintragen(droh, ll.neu, g, S + 1);
    const auto bit = [g](const BitBrett::Worte& w)
                         ZV_LAMBDA_INLINE { return static_cast<int>((w[g >> 6] >> (g & 63)) & 1); };
    return bit(b.wert1_) + 2 * bit(b.wert2_) + bit(b.diag3_) * lf.terme + bit(b.diag4_) * ll.terme;
}

template <Groessenklasse K>
ZV_INLINE void Kern::Knotenarbeit(const BitBrett& b, BitBrett::Vorarbeit& va, Zelle xFarbe) {
    using B = Bits<K.worte>;
    const int S = K.Stride(b.stride_);
    const int kH = S, kF = S - 1, kL = S + 1;
    const Tafeln<K.worte> t{Laden<K.worte>(b.spielbar_), Laden<K.worte>(b.wert1_), Laden<K.worte>(b.wert2_),
                            Laden<K.worte>(b.diag3_), Laden<K.worte>(b.diag4_)};
    const B x = Laden<K.worte>(b.steine_[xFarbe]), y = Laden<K.worte>(b.steine_[Gegner(xFarbe)]);
    const auto ablegen = [](BitBrett::Vorarbeit& v, const Farbe<K.worte>& fx, const Farbe<K.worte>& fy)
                             ZV_LAMBDA_INLINE {
                                 for (int i = 0; i < K.worte; ++i) {
                                     v.droh[i] = fx.droh.w[i];
                                     v.jetzt[i] = fx.jetzt.w[i];
                                     v.eigenDroh[i] = fy.droh.w[i];
                                 }
                                 v.terme = fx.terme;
                                 v.eigenTerme = fy.terme;
                                 v.fertig = true;
                             };
    assert(!Vier(x, S) && !Vier(y, S));
    if (!va.grosseltern) {
        ablegen(va, Auswerten<K.worte, false>(x, t, S), Auswerten<K.worte, false>(y, t, S));
        return;
    }
    // The grandparent's work, done at the first of its grandchildren's
    // leaves that is evaluated, from its position: this node's without the
    // stone at z.
    BitBrett::Vorarbeit& o = *va.grosseltern;
    const int z = va.zug;
    assert(Hat(x, z));
    if (!o.fertig) {
        B xo = x;
        xo.w[z >> 6] &= ~(std::uint64_t{1} << (z & 63));
        ablegen(o, Auswerten<K.worte, false>(xo, t, S), Auswerten<K.worte, false>(y, t, S));
    }
    // The stone at z adds along its lines what a leaf's stone adds (the
    // node has no line), and a vertical threat above it on two of its own.
    const Umgebung u = Umgebung::Von<K.worte>(b.steine_[xFarbe]);
    const Linie& lh = Linien[Muster(u, z, kH)];
    const Linie& lf = Linien[Muster(u, z, kF)];
    const Linie& ll = Linien[Muster(u, z, kL)];
    va.droh = o.droh;
    va.terme = o.terme + Zufuegen(b, z, S, lh, lf, ll, va.droh);
    for (int i = 0; i < K.worte; ++i) va.jetzt[i] = o.jetzt[i] | va.droh[i];
    if ((u.Ab(z - 2) & 3) == 3) Eintragen(va.jetzt, 1 << 4, z, 1);
    va.eigenDroh = o.eigenDroh;
    va.eigenTerme = o.eigenTerme;
    va.fertig = true;
}

}  // namespace zorvan::bitkern
