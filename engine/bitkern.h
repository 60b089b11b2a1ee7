// The kernel of the bitboard evaluation. It gives exactly the value of the
// plain scan in bewertung.cpp, but from whole-board masks: the scan's
// per-cell tests become shifted ANDs, its sums become bit counts, and only
// the order-dependent part (where the last reset to +-Drohwert falls) looks
// at single cells, the few pairs that cause a reset. A leaf and any
// position each begin in their own way and end alike (Abschluss: the
// resets, the parity rule and the clamp).
// Part of the bitboard evaluation: included by bitbewertung.cpp alone,
// which compiles it for three instruction sets.
#pragma once

#include <cassert>
#include <cstdint>

#include "bewertung.h"
#include "bitbrett.h"
#include "bitlinien.h"
#include "bitquer.h"
#include "bitrichtungen.h"
#include "bittafeln.h"
#include "bitworte.h"
#include "groessen.h"

namespace zorvan::bitkern {

// What the kernel reads of the board: the stones, the board's cells and
// the size tables, and the stride.
template <int N>
struct Eingaben {
    Bits<N> rot, gelb, maske;
    Tafeln<N> t;
    int S;
};

// K: the size class (groessen.h). Fest: the side to move when fixed at
// compile time (Rot or Gelb), else -1. Aussen: with K.BlattZufuegen(), the
// parts of the leaf kept apart from the kernel, compiled for the same
// processor. Quer: one word in the vector form (AVX2).
struct Kern {
    // Any position (BitBrett::Bewerten).
    template <Groessenklasse K, bool Quer>
    static ZV_INLINE std::int32_t Stellung(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug);
    // A leaf with the work of its node in va (BitBrett::BewertenBlatt).
    template <Groessenklasse K, int Fest, typename Aussen, bool Quer>
    static ZV_INLINE std::int32_t Blatt(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug,
                                        BitBrett::Vorarbeit& va, int zelle);
    // The end of both, from the two colours' parts fr and fg: the resets,
    // the parity rule and the clamp. Blatt: called by Blatt.
    template <Groessenklasse K, bool Blatt, int Fest, typename Aussen>
    static ZV_INLINE std::int32_t Abschluss(const BitBrett& b, Zelle amZug, bool obenVerliert,
                                            const Eingaben<K.worte>& e, const Farbe<K.worte>& fr,
                                            const Farbe<K.worte>& fg);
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

private:
    template <Groessenklasse K>
    static ZV_INLINE Eingaben<K.worte> Lesen(const BitBrett& b) {
        const Bits<K.worte> maske = Tafel<K, &Konstanten::maske>(b.maske_);
        return {Laden<K.worte>(b.steine_[Rot]),
                Laden<K.worte>(b.steine_[Gelb]),
                maske,
                {Laden<K.worte>(b.spielbar_), Tafel<K, &Konstanten::wert1>(b.wert1_),
                 Tafel<K, &Konstanten::wert2>(b.wert2_), Tafel<K, &Konstanten::diag3>(b.diag3_),
                 Tafel<K, &Konstanten::diag4>(b.diag4_)},
                K.Stride(b.stride_)};
    }
};

template <Groessenklasse K, bool Quer>
ZV_INLINE std::int32_t Kern::Stellung(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug) {
    const Eingaben<K.worte> e = Lesen<K>(b);
    // A line of four ends the evaluation before anything else counts.
    const bool vierR = VierVon<K.worte, Quer>(e.rot, e.S), vierG = VierVon<K.worte, Quer>(e.gelb, e.S);
    if (vierR || vierG) {
        if (vierR && vierG) return BitBrett::BeideFarben;
        const std::int32_t w = Gewinnwert(halbzug);
        return (vierR ? Rot : Gelb) == amZug ? w : -w;
    }
    const Farbe<K.worte> fr = AuswertenVon<K.worte, Quer>(e.rot, e.t, e.S);
    const Farbe<K.worte> fg = AuswertenVon<K.worte, Quer>(e.gelb, e.t, e.S);
    return Abschluss<K, false, -1, void>(b, amZug, obenVerliert, e, fr, fg);
}

template <Groessenklasse K, int Fest, typename Aussen, bool Quer>
ZV_INLINE std::int32_t Kern::Blatt(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug,
                                   BitBrett::Vorarbeit& va, int zelle) {
    using B = Bits<K.worte>;
    Eingaben<K.worte> e = Lesen<K>(b);
    const int S = e.S;
    const int kH = S, kF = S - 1, kL = S + 1;
    constexpr bool rotAm = Fest == Rot;
    // The leaf's stone, for the side that does not move at the leaf; the
    // cell above it becomes playable unless it is the sentinel.
    {
        const int w = K.WortVon(zelle), w1 = K.WortVon(zelle + 1);
        const std::uint64_t stein = std::uint64_t{1} << (zelle & 63);
        (rotAm ? e.gelb : e.rot).w[w] |= stein;
        if constexpr (K.ZugPerBit()) {
            // The stone's cell is the column's playable one: the add moves it up.
            e.t.spielbar.w[0] = (e.t.spielbar.w[0] + stein) & e.maske.w[0];
        } else {
            e.t.spielbar.w[w] &= ~stein;
            e.t.spielbar.w[w1] |= (std::uint64_t{1} << ((zelle + 1) & 63)) & e.maske.w[w1];
        }
    }

    // The side to move has the same stones at every leaf and no line of
    // four (the node had none); its terms are taken from the node, and only
    // the side that just moved can have made a line.
    const B x = rotAm ? e.rot : e.gelb, y = rotAm ? e.gelb : e.rot;
    Farbe<K.worte> fx, fy{};
    // With K.BlattZufuegen() the new stone changes only its four lines: the
    // line test, the threat cells and the diagonal terms of its side are the
    // node's, done at the first leaf from its stones without the new one
    // (Knotenarbeit, with the other side's), plus what the patterns along
    // these lines add. (The side's threat cells playable now are never
    // asked: the side to move decides the resets.)
    constexpr bool zufuegen = K.BlattZufuegen();
    if constexpr (zufuegen) {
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
    if (!zufuegen && VierVon<K.worte, Quer>(y, S)) return -Gewinnwert(halbzug);
    if (zufuegen || va.fertig) {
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
        fx = AuswertenVon<K.worte, Quer, false>(x, e.t, S);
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
    fx.jetzt = fx.jetzt & e.t.spielbar;
    if (!zufuegen) fy = AuswertenVon<K.worte, Quer>(y, e.t, S);
    return Abschluss<K, true, Fest, Aussen>(b, amZug, obenVerliert, e, rotAm ? fx : fy, rotAm ? fy : fx);
}

template <Groessenklasse K, bool Blatt, int Fest, typename Aussen>
ZV_INLINE std::int32_t Kern::Abschluss(const BitBrett& b, Zelle amZug, bool obenVerliert, const Eingaben<K.worte>& e,
                                       const Farbe<K.worte>& fr, const Farbe<K.worte>& fg) {
    using B = Bits<K.worte>;
    const B &rot = e.rot, &gelb = e.gelb, &maske = e.maske;
    const bool rotAm = Fest < 0 ? amZug == Rot : Fest == Rot;
    std::int32_t summe;
    if (!Irgend(rotAm ? fr.jetzt : fg.jetzt)) {
        summe = fr.terme - fg.terme;
    } else if constexpr (Blatt && K.BlattZufuegen()) {
        summe = Aussen::template Ruecksetzen<Fest>(b, amZug, rot, gelb, e.t, e.S);
    } else if constexpr (K.DiagonalenGetrennt()) {
        const Farbe<K.worte>& fx = rotAm ? fr : fg;
        summe = Ruecksetzen<K, Fest, true>(b, amZug, rot, gelb, e.t, e.S, fx.drohF, fx.drohL);
    } else {
        summe = Ruecksetzen<K, Fest>(b, amZug, rot, gelb, e.t, e.S);
    }

    // Parity of the threats that cannot be played yet: per column the
    // lowest cell at which one of the three tests applies.
    const B leer = Ohne(maske, rot | gelb);
    const B spaeter = leer & Bei<-1>(leer, 1);  // empty above empty
    const int o = obenVerliert ? 1 : 0;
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
        const int hauptdrohungen = Anzahl(haupt);
        const int gegendrohungen = Anzahl(gegen);
        const int nebendrohungen = Anzahl(neben);
        using namespace gewicht;
        const int fuerF =
            Drohung * hauptdrohungen + Nachbar * Anzahl(haupt & (Bei<-1>(karteF, 1) | Bei<+1>(karteF, 1)));
        const int fuerO = Drohung * gegendrohungen +
                          Nachbar * Anzahl(gegen & (Bei<-1>(karteO, 1) | Bei<+1>(karteO, 1))) + Neben * nebendrohungen;
        const int ausgang = ParitaetsAusgang(hauptdrohungen, gegendrohungen, Anzahl(gegen & karteF), nebendrohungen);
        summe += rotF ? fuerF - fuerO + ausgang : fuerO - fuerF - ausgang;
    }
    return Begrenzt(summe, rotAm);
}

}  // namespace zorvan::bitkern
