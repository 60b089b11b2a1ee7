// The static evaluation on bitboards. It gives exactly the value of the
// plain scan in bewertung.cpp, but from whole-board masks: the scan's
// per-cell tests become shifted ANDs, its sums become bit counts, and only
// the order-dependent part (where the last reset to +-Drohwert falls) looks at
// single cells, the few pairs that cause a reset.
#include <algorithm>
#include <cassert>

#include "bewertung.h"
#include "bitworte.h"
#include "engine.h"
#include "groessen.h"

namespace zorvan {

namespace {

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

}  // namespace

namespace {
struct Linie;
}  // namespace

struct BitBrettKern {
    // K: the size class (groessen.h).
    // Blatt: a leaf with the work of its node in vorarbeit (see
    // BitBrett::BewertenBlatt); else any position (vorarbeit unused).
    // Fest: the side to move when fixed at compile time (Rot or Gelb), else
    // -1.
    // Aussen: at the leaves of boards of four words and more, the parts
    // kept apart from the kernel, compiled for the same processor.
    // Quer: one word in the vector form (AVX2).
    template <Groessenklasse K, bool Blatt = false, int Fest = -1, typename Aussen = void, bool Quer = false>
    static ZV_INLINE std::int32_t Rechnen(const BitBrett& b, Zelle amZug, bool oben, int halbzug,
                                          BitBrett::Vorarbeit* vorarbeit = nullptr, int zelle = 0);
    // Diagonalen: drohF and drohL are the side to move's threat cells
    // along the two diagonals (else unknown and unused).
    template <Groessenklasse K, int Fest, bool Diagonalen = false, typename T>
    static ZV_INLINE std::int32_t Ruecksetzen(const BitBrett& b, Zelle amZug, const Bits<K.worte>& rot,
                                              const Bits<K.worte>& gelb, const T& t, int S, Bits<K.worte> drohF = {},
                                              Bits<K.worte> drohL = {});
    // The work the leaves of the mirror's node share, on boards of four
    // words and more: xFarbe is the side to move at the leaves.
    template <Groessenklasse K>
    static ZV_INLINE void Knotenarbeit(const BitBrett& b, BitBrett::Vorarbeit& va, Zelle xFarbe);
    // What a stone at cell g adds to its side along the lines lh, lf and
    // ll (its patterns horizontally and along the two diagonals): the threat
    // cells, entered into droh, and the terms, returned.
    static ZV_INLINE int Zufuegen(const BitBrett& b, int g, int S, const Linie& lh, const Linie& lf, const Linie& ll,
                                  BitBrett::Worte& droh);
};

namespace {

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

// Diagonal pairs p (pairs on a walked diagonal) and the pairs among them
// that continue a run (a three): a run of two is worth 1, of three 1 + 3.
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
    f.terme = Anzahl(x & t.wert1) + 2 * Anzahl(x & t.wert2) + Anzahl(p3) + 2 * Anzahl(z3) + Anzahl(p4) + 2 * Anzahl(z4);
    return f;
}

#if defined(ZV_POPCNT_WAHL)
// One word with its four directions side by side in the lanes of a vector
// (up, right, down-right, up-right: steps 1, S, S - 1, S + 1), for
// processors with AVX2, where a shift by each lane's own step is one
// instruction. Lines of four, threat cells and the counts of pairs and
// threes do not depend on the way a line is walked, so every lane looks
// along its step upwards.
#define ZV_QUER 1
using V4 = std::uint64_t __attribute__((vector_size(32)));
// (Vectors neither passed nor returned: that would change the ABI.)
#define ZV_SCHRITTE(S) (V4{1, std::uint64_t(S), std::uint64_t(S) - 1, std::uint64_t(S) + 1})

ZV_INLINE bool VierQuer(std::uint64_t x, int S) {
    const V4 k = ZV_SCHRITTE(S), X = {x, x, x, x};
    const V4 p = X & (X >> k);
    const V4 vier = p & (p >> (k + k));
    // Halves first: fewer moves out of the vector.
    const V2 o = __builtin_shufflevector(vier, vier, 0, 1) | __builtin_shufflevector(vier, vier, 2, 3);
    return (o[0] | o[1]) != 0;
}

template <bool MitSpielbar>
ZV_INLINE Farbe<1> AuswertenQuer(std::uint64_t x, const Tafeln<1>& t, int S) {
    const V4 k = ZV_SCHRITTE(S), k2 = k + k, k3 = k2 + k, X = {x, x, x, x};
    const V4 p = X & (X >> k);
    // As Drohfelder, lane by lane.
    const V4 droh = ((p >> k) & ((X >> k3) | (X << k))) | ((p << k2) & ((X << k3) | (X >> k)));
    Farbe<1> f;
    f.drohF = {{droh[2]}};
    f.drohL = {{droh[3]}};
    // The up lane adds to the empty cells exactly the vertical threats (the
    // cells above three of x), and cells of stones else: droh is read only
    // at empty cells above empty ones, where it adds nothing, and so it is
    // jetzt too.
    const V2 o = __builtin_shufflevector(droh, droh, 0, 1) | __builtin_shufflevector(droh, droh, 2, 3);
    f.droh = {{o[0] | o[1]}};
    f.jetzt = MitSpielbar ? f.droh & t.spielbar : f.droh;
    // As Diagonalterme: the pairs on walked diagonals, and the threes.
    const V4 paare = p & V4{0, 0, t.diag3.w[0], t.diag4.w[0]};
    const V4 drei = paare & (paare >> k);
    f.terme = std::popcount(x & t.wert1.w[0]) + 2 * std::popcount(x & t.wert2.w[0]) + std::popcount(paare[2]) +
              std::popcount(paare[3]) + 2 * (std::popcount(drei[2]) + std::popcount(drei[3]));
    return f;
}
#undef ZV_SCHRITTE
#endif

// The line test and a colour's part for the kernel: Quer picks the
// vector form on one word.
template <int N, bool Quer>
ZV_INLINE bool VierVon(Bits<N> x, int S) {
#if defined(ZV_QUER)
    if constexpr (Quer && N == 1) return VierQuer(x.w[0], S);
#endif
    return Vier(x, S);
}
template <int N, bool Quer, bool MitSpielbar = true>
ZV_INLINE Farbe<N> AuswertenVon(Bits<N> x, const Tafeln<N>& t, int S) {
#if defined(ZV_QUER)
    if constexpr (Quer && N == 1) return AuswertenQuer<MitSpielbar>(x.w[0], t, S);
#endif
    return Auswerten<N, MitSpielbar>(x, t, S);
}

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
    const std::uint64_t unten = u.Ab(b - 3 * k), oben = u.Ab(b + k);
    return static_cast<int>((unten & 1) | ((unten >> (k - 1)) & 2) | ((unten >> (2 * k - 2)) & 4) | 8 |
                            ((oben & 1) << 4) | (((oben >> k) & 1) << 5) | (((oben >> (2 * k)) & 1) << 6));
}

// What a stone at the centre of a pattern makes of its line: a line of
// four through it; the cells (pattern bits) that become threat cells, the
// other three cells of one of their windows being stones; and, on a walked
// diagonal, the terms it adds: 1 per new pair, 2 more per new three.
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
        l.terme =
            static_cast<std::uint8_t>(hat(2) + hat(4) + 2 * (hat(1) * hat(2) + hat(2) * hat(4) + hat(4) * hat(5)));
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

}  // namespace

ZV_INLINE int BitBrettKern::Zufuegen(const BitBrett& b, int g, int S, const Linie& lh, const Linie& lf, const Linie& ll,
                                     BitBrett::Worte& droh) {
    Eintragen(droh, lh.neu, g, S);
    Eintragen(droh, lf.neu, g, S - 1);
    Eintragen(droh, ll.neu, g, S + 1);
    const auto bit = [g](const BitBrett::Worte& w)
                         ZV_LAMBDA_INLINE { return static_cast<int>((w[g >> 6] >> (g & 63)) & 1); };
    return bit(b.wert1_) + 2 * bit(b.wert2_) + bit(b.diag3_) * lf.terme + bit(b.diag4_) * ll.terme;
}

// The sum when the side to move has a threat cell it can play now: it
// resets the scan, and only the terms after the last reset count.
template <Groessenklasse K, int Fest, bool Diagonalen, typename T>
ZV_INLINE std::int32_t BitBrettKern::Ruecksetzen(const BitBrett& b, Zelle amZug, const Bits<K.worte>& rot,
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
        return Anzahl(pr & a) - Anzahl(pg & a) + 2 * (Anzahl(zr & a) - Anzahl(zg & a));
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
        // At a run of two the pair's own 1 is added after the reset.
        summe += diagonal(pr4, zr4, pg4, zg4, danach) + (Hat(eins, p) ? vz : 0);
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
            summe += diagonal(pr3, zr3, pg3, zg3, danach) + (Hat(eins, p) ? vz : 0) + alles4;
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

template <Groessenklasse K>
ZV_INLINE void BitBrettKern::Knotenarbeit(const BitBrett& b, BitBrett::Vorarbeit& va, Zelle xFarbe) {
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
    if (!va.oben) {
        ablegen(va, Auswerten<K.worte, false>(x, t, S), Auswerten<K.worte, false>(y, t, S));
        return;
    }
    // The grandparent's work, done at the first of its grandchildren's
    // leaves that is evaluated, from its position: this node's without the
    // stone at z.
    BitBrett::Vorarbeit& o = *va.oben;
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

template <Groessenklasse K, bool Blatt, int Fest, typename Aussen, bool Quer>
ZV_INLINE std::int32_t BitBrettKern::Rechnen(const BitBrett& b, Zelle amZug, bool oben, int halbzug,
                                             BitBrett::Vorarbeit* vorarbeit, int zelle) {
    using B = Bits<K.worte>;
    const int S = K.Stride(b.stride_);
    const int kH = S, kF = S - 1, kL = S + 1;
    B rot = Laden<K.worte>(b.steine_[Rot]);
    B gelb = Laden<K.worte>(b.steine_[Gelb]);
    const B maske = Tafel<K, &Konstanten::maske>(b.maske_);
    Tafeln<K.worte> t{Laden<K.worte>(b.spielbar_), Tafel<K, &Konstanten::wert1>(b.wert1_),
                      Tafel<K, &Konstanten::wert2>(b.wert2_), Tafel<K, &Konstanten::diag3>(b.diag3_),
                      Tafel<K, &Konstanten::diag4>(b.diag4_)};
    if constexpr (Blatt) {
        // The leaf's stone, for the side that does not move at the leaf; the
        // cell above it becomes playable unless it is the sentinel.
        const bool rotAm = Fest < 0 ? amZug == Rot : Fest == Rot;
        const int w = K.WortVon(zelle), w1 = K.WortVon(zelle + 1);
        const std::uint64_t stein = std::uint64_t{1} << (zelle & 63);
        (rotAm ? gelb : rot).w[w] |= stein;
        if constexpr (K.ZugPerBit()) {
            // The stone's cell is the column's playable one: the add moves it up.
            t.spielbar.w[0] = (t.spielbar.w[0] + stein) & maske.w[0];
        } else {
            t.spielbar.w[w] &= ~stein;
            t.spielbar.w[w1] |= (std::uint64_t{1} << ((zelle + 1) & 63)) & maske.w[w1];
        }
    }

    Farbe<K.worte> fr, fg;
    if constexpr (Blatt) {
        // A leaf of the node the work was done for: the side to move has
        // the same stones at every leaf and no line of four (the node had
        // none); its terms are taken from the node, and only the side that
        // just moved can have made a line.
        const bool rotAm = Fest < 0 ? amZug == Rot : Fest == Rot;
        const B x = rotAm ? rot : gelb, y = rotAm ? gelb : rot;
        BitBrett::Vorarbeit& va = *vorarbeit;
        Farbe<K.worte> fx, fy{};
        // On boards of four words and more (fewer are quicker done in
        // full) the new stone changes only its four lines: the line test,
        // the threat cells and the diagonal terms of its side are the
        // node's, done at the first leaf from its stones without the new
        // one (Knotenarbeit, with the other side's), plus what the patterns
        // along these lines add. (The side's threat cells playable now are
        // never asked: the side to move decides the resets.)
        constexpr bool schritt = K.BlattZufuegen();
        if constexpr (schritt) {
            const int g = zelle;
            assert(Hat(y, g));
            const Umgebung u = Umgebung::Von<K.worte>(b.steine_[rotAm ? Gelb : Rot]);
            const Linie& lh = Linien[Muster(u, g, kH)];
            const Linie& lf = Linien[Muster(u, g, kF)];
            const Linie& ll = Linien[Muster(u, g, kL)];
            // The stone is the top one of its column: a vertical line ends there.
            const bool senkrecht = (u.Ab(g - 3) & 7) == 7;
            if (lh.vier || lf.vier || ll.vier || senkrecht) return -Gewinnwert(halbzug);
            if (!va.fertig) Aussen::Knotenarbeit(b, va, rotAm ? Rot : Gelb);
            BitBrett::Worte droh = va.eigenDroh;
            fy.terme = va.eigenTerme + Zufuegen(b, g, S, lh, lf, ll, droh);
            fy.droh = Laden<K.worte>(droh);
        }
        if (!schritt && VierVon<K.worte, Quer>(y, S)) return -Gewinnwert(halbzug);
        if (schritt || va.fertig) {
            fx.droh = Laden<K.worte>(va.droh);
            fx.jetzt = Laden<K.worte>(va.jetzt);
            fx.terme = va.terme;
            if constexpr (K.DiagonalenGetrennt())
                for (int i = 0; i < K.worte; ++i) {
                    fx.drohF.w[i] = va.drohF[i];
                    fx.drohL.w[i] = va.drohL[i];
                }
        } else {
            assert(!Vier(x, S));
            fx = AuswertenVon<K.worte, Quer, false>(x, t, S);
            for (int i = 0; i < K.worte; ++i) {
                va.droh[i] = fx.droh.w[i];
                va.jetzt[i] = fx.jetzt.w[i];
            }
            if constexpr (K.DiagonalenGetrennt())
                for (int i = 0; i < K.worte; ++i) {
                    va.drohF[i] = fx.drohF.w[i];
                    va.drohL[i] = fx.drohL.w[i];
                }
            va.terme = fx.terme;
            va.fertig = true;
        }
        fx.jetzt = fx.jetzt & t.spielbar;
        if (!schritt) fy = AuswertenVon<K.worte, Quer>(y, t, S);
        fr = rotAm ? fx : fy;
        fg = rotAm ? fy : fx;
    } else {
        // A line of four ends the evaluation before anything else counts.
        const bool vierR = VierVon<K.worte, Quer>(rot, S), vierG = VierVon<K.worte, Quer>(gelb, S);
        if (vierR || vierG) {
            if (vierR && vierG) return BitBrett::BeideFarben;
            const std::int32_t w = Gewinnwert(halbzug);
            return (vierR ? Rot : Gelb) == amZug ? w : -w;
        }
        fr = AuswertenVon<K.worte, Quer>(rot, t, S);
        fg = AuswertenVon<K.worte, Quer>(gelb, t, S);
    }

    const bool rotAm = Fest < 0 ? amZug == Rot : Fest == Rot;
    std::int32_t summe;
    if (!Irgend(rotAm ? fr.jetzt : fg.jetzt)) {
        summe = fr.terme - fg.terme;
    } else if constexpr (Blatt && K.BlattZufuegen()) {
        summe = Aussen::template Ruecksetzen<Fest>(b, amZug, rot, gelb, t, S);
    } else if constexpr (K.DiagonalenGetrennt()) {
        const Farbe<K.worte>& fx = rotAm ? fr : fg;
        summe = Ruecksetzen<K, Fest, true>(b, amZug, rot, gelb, t, S, fx.drohF, fx.drohL);
    } else {
        summe = Ruecksetzen<K, Fest>(b, amZug, rot, gelb, t, S);
    }

    // Parity of the threats that cannot be played yet: per column the
    // lowest cell at which one of the three tests applies.
    const B leer = Ohne(maske, rot | gelb);
    const B spaeter = leer & Bei<-1>(leer, 1);  // empty above empty
    const int o = oben ? 1 : 0;
    bool rotF;
    B gunst;
    if constexpr (K.TafelnKonstant()) {
        rotF = Konst<K>.bevorzugt[o] == Rot;
        gunst = B{{Konst<K>.gunst[o]}};
    } else {
        rotF = b.bevorzugt_[o] == Rot;
        gunst = Laden<K.worte>(b.gunst_[o]);
    }
    const B karteF = (rotF ? fr.droh : fg.droh) & spaeter;
    const B karteO = (rotF ? fg.droh : fr.droh) & spaeter;
    const B anwendbar = (karteF & gunst) | karteO;
    if (Irgend(anwendbar)) {
        // Adding 1 at the bottom of every column to the cells where no test
        // applies carries up to the lowest one that does.
        const B unterste = Plus(Ohne(maske, anwendbar), Tafel<K, &Konstanten::unten>(b.unten_)) & anwendbar;
        const B haupt = unterste & karteF & gunst;
        const B gegen = unterste & karteO & gunst;
        const B neben = Ohne(unterste & karteO, gunst);
        int hauptdrohungen = Anzahl(haupt);
        int gegendrohungen = Anzahl(gegen);
        const int doppeldrohungen = Anzahl(gegen & karteF);
        const int nebendrohungen = Anzahl(neben);
        int fuerF = 30 * hauptdrohungen + 15 * Anzahl(haupt & (Bei<-1>(karteF, 1) | Bei<+1>(karteF, 1)));
        int fuerO =
            30 * gegendrohungen + 15 * Anzahl(gegen & (Bei<-1>(karteO, 1) | Bei<+1>(karteO, 1))) + 15 * nebendrohungen;
        if (doppeldrohungen > 0) {
            if (gegendrohungen > 1)
                hauptdrohungen -= doppeldrohungen;
            else
                gegendrohungen -= doppeldrohungen;
        }
        const int d = hauptdrohungen - gegendrohungen;
        if (d <= -2)
            fuerF += 100 * -d;
        else if (d <= 0)
            fuerO += 50 * nebendrohungen;
        else
            fuerF += 100 * d;
        summe += rotF ? fuerF - fuerO : fuerO - fuerF;
    }

    if (summe > Drohwert || summe < -Drohwert) return (summe > 0) == rotAm ? Drohwert : -Drohwert;
    return rotAm ? summe : -summe;
}

namespace {

// The kernel; at the leaves compiled once for either side to move, so
// that the choices between the colours' masks are made at compile time.
template <Groessenklasse K, bool Blatt, typename Aussen, bool Quer = false>
ZV_INLINE std::int32_t Rechnen(const BitBrett& b, Zelle amZug, bool oben, int halbzug, BitBrett::Vorarbeit* v,
                               int zelle) {
    if constexpr (Blatt) {
        if (amZug == Rot) return BitBrettKern::Rechnen<K, true, Rot, Aussen, Quer>(b, amZug, oben, halbzug, v, zelle);
        return BitBrettKern::Rechnen<K, true, Gelb, Aussen, Quer>(b, amZug, oben, halbzug, v, zelle);
    } else {
        return BitBrettKern::Rechnen<K, false, -1, void, Quer>(b, amZug, oben, halbzug, v);
    }
}

// The parts of the leaf kernel of large boards kept apart from it: the
// leaves' shared work (at one leaf in three on 16 x 16) and the resets (at
// about every other). Inlined, they crowd the registers of every leaf, and
// the kernel kept its boards on the stack.
#define ZV_AUSSEN(Name, ...)                                                                                         \
    template <Groessenklasse K>                                                                                      \
    struct Name {                                                                                                    \
        __VA_ARGS__ __attribute__((noinline)) static void Knotenarbeit(const BitBrett& b, BitBrett::Vorarbeit& v,    \
                                                                       Zelle x) {                                    \
            BitBrettKern::Knotenarbeit<K>(b, v, x);                                                                  \
        }                                                                                                            \
        template <int Fest>                                                                                          \
        __VA_ARGS__ __attribute__((noinline)) static std::int32_t Ruecksetzen(const BitBrett& b, Zelle amZug,        \
                                                                              Bits<K.worte> rot, Bits<K.worte> gelb, \
                                                                              const Tafeln<K.worte>& t, int S) {     \
            return BitBrettKern::Ruecksetzen<K, Fest>(b, amZug, rot, gelb, t, S);                                    \
        }                                                                                                            \
    };

// The evaluation for any processor.
ZV_AUSSEN(AussenAllgemein)
template <Groessenklasse K, bool Blatt>
std::int32_t Allgemein(const BitBrett& b, Zelle amZug, bool oben, int halbzug, BitBrett::Vorarbeit* v, int zelle) {
    return Rechnen<K, Blatt, AussenAllgemein<K>>(b, amZug, oben, halbzug, v, zelle);
}

#if defined(ZV_POPCNT_WAHL)
// The same code compiled for processors with a bit-count instruction,
// chosen at run time, so the program still runs on the oldest x86-64.
ZV_AUSSEN(AussenPopcnt, __attribute__((target("popcnt"))))
template <Groessenklasse K, bool Blatt>
__attribute__((target("popcnt"))) std::int32_t MitPopcnt(const BitBrett& b, Zelle amZug, bool oben, int halbzug,
                                                         BitBrett::Vorarbeit* v, int zelle) {
    return Rechnen<K, Blatt, AussenPopcnt<K>>(b, amZug, oben, halbzug, v, zelle);
}
// And for processors with AVX2 and BMI2 (from 2013 on): three-operand
// vector logic and shifts by a register's count, which the boards of two
// words and more use everywhere (fewer instructions by a tenth on 9 x 8, a
// fifth on 16 x 16). One word takes its four directions as the lanes of
// one vector instead (AuswertenQuer).
ZV_AUSSEN(AussenAvx2, __attribute__((target("avx2,bmi,bmi2,popcnt"))))
template <Groessenklasse K, bool Blatt>
__attribute__((target("avx2,bmi,bmi2,popcnt"))) std::int32_t MitAvx2(const BitBrett& b, Zelle amZug, bool oben,
                                                                     int halbzug, BitBrett::Vorarbeit* v, int zelle) {
    return Rechnen<K, Blatt, AussenAvx2<K>, K.Quer()>(b, amZug, oben, halbzug, v, zelle);
}
#endif
#undef ZV_AUSSEN

}  // namespace

BitBrett::Befehle BitBrett::Moeglich() {
#if defined(ZV_POPCNT_WAHL)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
        __builtin_cpu_supports("popcnt"))
        return Befehle::Avx2;
    if (__builtin_cpu_supports("popcnt")) return Befehle::Popcnt;
#endif
    return Befehle::Grund;
}

// The variants for this size and the instructions allowed, chosen once per
// size: for any position, and for the leaves of a node.
template <bool Blatt>
BitBrett::Bewerter BitBrett::Waehlen() const {
    return NachGroesse(spalten_, zeilen_, [this]<Groessenklasse K>() -> Bewerter {
#if defined(ZV_POPCNT_WAHL)
        if (befehle_ >= Befehle::Avx2) return MitAvx2<K, Blatt>;
        if (befehle_ >= Befehle::Popcnt) return MitPopcnt<K, Blatt>;
#endif
        return Allgemein<K, Blatt>;
    });
}

void BitBrett::Waehlen() {
    bewerter_ = Waehlen<false>();
    blattBewerter_ = Waehlen<true>();
}

void BitBrett::Beschraenken(Befehle hoechstens) {
    befehle_ = std::min(hoechstens, Moeglich());
    Waehlen();
}

Ganzzahl Engine::BitBewertung() {
    const std::int32_t w = bits_.Bewerten(AmZug, ObenVerliert, Halbzug);
    if (w == BitBrett::BeideFarben) return Stellungsbewertung();
    return static_cast<Ganzzahl>(w);
}

Ganzzahl Engine::StellungsbewertungSchnell() {
    assert(SpiegelStimmt() && "Brett was written directly: call Abgleichen first");
    return BitBewertung();
}

}  // namespace zorvan
