// The fast search: AlphaBetaEinfach node for node, with the same scores,
// principal variations, killers and node counts. What makes it faster:
// - the bitboard evaluation, and the top-row rule on the bitboards;
// - SchnelleZugfolge (zugfolge.h), the move order without a list;
// - inside the tree, a test for a line of four instead of the whole
//   evaluation, and of the side that just moved only (ReiheNachZug);
// - the nodes right above the leaves search their leaves in place, with
//   the evaluation cache: one entry per node holds its leaves' scores, and
//   the node above fetches it from memory ahead of its use
//   (ZugfolgeMitVorladen);
// - the window is called only as often as it asks (NachrichtenMelden);
// - all of it compiled per board width in words (and per preset stride).
// The ply's entries of Zugliste are not written; nothing reads them below
// the root.
#include <algorithm>
#include <cassert>

#include "engine.h"
#include "groessen.h"
#include "vierer.h"
#include "zugfolge.h"

namespace zorvan {

template <int N, int S0>
ZV_INLINE bool Engine::ReiheNachZug() const {
    // A node searched from the root driver or from AlphaBeta has a parent
    // the search never looked at. Any other node's parent had no line of
    // either colour (it would have returned), so a line can only be the
    // last move's.
    return Halbzug <= beideFarbenBis_ ? vierer::Hat<N, S0>(bits_) : vierer::HatFarbe<N, S0>(bits_, Gegner(AmZug));
}

// The score of a node where a line stands, as the evaluation gives it.
// Below the nodes that test both colours the line is the last move's, a
// loss for the side to move, and the board need not be evaluated.
ZV_INLINE Ganzzahl Engine::ReihenWert() {
    return Halbzug > beideFarbenBis_ ? static_cast<Ganzzahl>(-Gewinnwert(Halbzug)) : BitBewertung();
}

// As AlphaBetaEinfach begins: the top-row rule, the node's count and its
// empty principal variation, then the end of the search here, at a leaf,
// at a line of four or at a stop request. A node right above the leaves
// (UeberBlaettern) is never a leaf itself: its callers see to that.
template <int N, int S0, bool UeberBlaettern>
ZV_INLINE bool Engine::EndetSofort(Ganzzahl depth, Ganzzahl& wert) {
    const int h = Halbzug;
    if (ObenVerliert && bits_.ObenBelegt()) {
        wert = static_cast<Ganzzahl>(bits_.HatReihe() ? -Gewinnwert(h) : Gewinnwert(h));
        return true;
    }
    ++Knoten;
    Hauptvariante[h][h] = 0;
    if (!UeberBlaettern && (depth == 0 || h >= TiefsterHalbzug)) {
        wert = BitBewertung();
        NachrichtenMelden();
        return true;
    }
    // Inside the tree the score is returned only when a line stands (the
    // evaluation gives Gewinnwert(h) then, and at most Drohwert otherwise)
    // or when a stop request has come in; the messages cannot change it, so
    // it is computed only in those cases.
    const bool reihe = ReiheNachZug<N, S0>();
    wert = reihe ? ReihenWert() : 0;
    NachrichtenMelden();
    if (reihe) return true;
    if (Abbruch) {
        wert = BitBewertung();
        return true;
    }
    return false;
}

template <int N, int S0>
Ganzzahl Engine::SchnellSuche(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    Ganzzahl wert;
    const int h = Halbzug;
    if (depth == 2 && h + 1 < TiefsterHalbzug) {
        // The first child's entry is requested before this node's own
        // tests, which gives it that much longer to come from memory. They
        // empty this ply's cell of the principal variation, which at ply 0
        // is the one the move order reads first.
        ZugfolgeMitVorladen<N, S0> folge(*this, cache_, cache_.Aktiv(), offen_, wertfolge_, rang_,
                                         h == 0 ? 0 : Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
        if (EndetSofort<N, S0>(depth, wert)) return wert;
        if constexpr (N > 3) {
            // What the leaves' evaluations of all children share.
            BitBrett::Vorarbeit oben;
            return SchnellZuege<N, S0, true>(alpha, beta, depth, folge, &oben);
        }
        return SchnellZuege<N, S0, true>(alpha, beta, depth, folge);
    }
    if (EndetSofort<N, S0>(depth, wert)) return wert;
    SchnelleZugfolge folge(offen_, wertfolge_, rang_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    return SchnellZuege<N, S0, false>(alpha, beta, depth, folge);
}

// The moves of SchnellSuche in the order folge gives; with UeberBlaettern
// the children are the nodes right above the leaves, each handed its key
// and cache entry.
template <int N, int S0, bool UeberBlaettern, typename Folge>
ZV_INLINE Ganzzahl Engine::SchnellZuege(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Folge& folge,
                                        BitBrett::Vorarbeit* oben) {
    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        const int zelle = FreieZelle<S0>(c);
        Setze<N, S0, false>(c);
        Ganzzahl v;
        if constexpr (UeberBlaettern && N > 3)
            v = Kind<&Engine::SucheUeberBlaettern<N, S0>>(alpha, beta, folge.Platz(), oben, zelle);
        else if constexpr (UeberBlaettern)
            v = Kind<&Engine::SucheUeberBlaettern<N, S0>>(alpha, beta, folge.Platz(), nullptr, 0);
        else
            v = Kind<&Engine::SchnellSuche<N, S0>>(alpha, beta, depth - 1);
        Nimm<N, S0, false>(c);
        // AlphaBetaEinfach's tests in another order: best never exceeds
        // alpha, so a move above alpha is above best too, and best takes its
        // maximum without a branch.
        best = std::max(best, v);
        if (v > alpha) {
            KopiereHVarSpalte(c);
            if (v >= beta) {
                KillerMerken(c);
                break;
            }
            alpha = v;
        }
        c = folge.Naechste();
    }
    return best;
}

// SchnellSuche at depth 1 with the leaves (depth 0) searched in place: most
// nodes of a search are these and their leaves.
template <int N, int S0>
Ganzzahl Engine::SucheUeberBlaettern(Ganzzahl alpha, Ganzzahl beta, Bewertungscache::Platz<N> hier,
                                     BitBrett::Vorarbeit* oben, int zug) {
    assert(Halbzug < TiefsterHalbzug);
    Ganzzahl wert;
    if (EndetSofort<N, S0, true>(1, wert)) return wert;
    // This node's entry in the cache, as the parent fetched it or found
    // here.
    if (!hier.eintrag && cache_.Aktiv()) hier = cache_.Anfordern(cache_.SchluesselVon<N>(bits_));
    if (hier.eintrag) cache_.Oeffnen(hier.eintrag, hier.schluessel, AmZug);

    const int h = Halbzug;
    SchnelleZugfolge folge(offen_, wertfolge_, rang_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    BitBrett::Vorarbeit vorarbeit;  // what the leaves' evaluations share
    if constexpr (N > 3) {
        vorarbeit.oben = oben;
        vorarbeit.zug = zug;
    }
    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        // This node has no stone in the top row, so the leaf has one
        // exactly when this stone goes there.
        const bool oben = ObenVerliert && Hoehe[c] + 1 == Zeilen;
        const Ganzzahl v = oben ? BlattOben<N, S0>(c) : Blatt<N, S0>(c, hier.eintrag, vorarbeit);
        best = std::max(best, v);  // as in SchnellZuege
        if (v > alpha) {
            KopiereHVarBlatt(c, oben);
            if (v >= beta) {
                KillerMerken(c);
                break;
            }
            alpha = v;
        }
        c = folge.Naechste();
    }
    return best;
}

// SchnellSuche at depth 0 in the leaf's place. Its score takes only the
// bitboards with the stone on them, and none at all when the cache holds
// it, so Brett, Hoehe and the side to move stay as they are. The parent has
// no line, so the leaf has one only through this stone; the leaves of one
// parent share the work on the other side's stones (vorarbeit).
template <int N, int S0>
ZV_INLINE Ganzzahl Engine::Blatt(int c, std::uint64_t* eintrag, BitBrett::Vorarbeit& vorarbeit) {
    const int hk = Halbzug + 1;
    Ganzzahl w;
    if (!eintrag || !Bewertungscache::Lesen<N>(eintrag, c, w)) {
        w = static_cast<Ganzzahl>(bits_.BewertenBlatt(Gegner(AmZug), ObenVerliert, hk, vorarbeit, FreieZelle<S0>(c)));
        if (eintrag) Bewertungscache::Schreiben<N>(eintrag, c, w);
    }
    ++Knoten;  // told of with the next node
    Hauptvariante[hk][hk] = 0;
    return static_cast<Ganzzahl>(-w);
}

// The leaf after a stone in the top row: the top-row rule ends it before
// it is counted, a loss for the stone's side unless the stone completed a
// line.
template <int N, int S0>
ZV_INLINE Ganzzahl Engine::BlattOben(int c) {
    const int hk = Halbzug + 1;
    bits_.Setzen<N, S0>(c, Zeilen, AmZug);
    const bool reihe = vierer::HatFarbe<N, S0>(bits_, AmZug);
    bits_.Entfernen<N, S0>(c, Zeilen, AmZug);
    return static_cast<Ganzzahl>(reihe ? Gewinnwert(hk) : -Gewinnwert(hk));
}

// The variant for the bitboards' size.
Ganzzahl Engine::AlphaBetaSchnell(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    // From here on Setze and Nimm keep it.
    offen_ = 0;
    for (int c = 1; c <= Spalten; ++c)
        if (Hoehe[c] < Zeilen) offen_ |= std::uint32_t{1} << rang_[c];
    return NachGroesse(bits_.Spalten(), bits_.Zeilen(), [&]<int N, int S0>() {
        return depth == 1 && Halbzug < TiefsterHalbzug ? SucheUeberBlaettern<N, S0>(alpha, beta)
                                                       : SchnellSuche<N, S0>(alpha, beta, depth);
    });
}

}  // namespace zorvan
