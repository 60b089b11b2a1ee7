// The fast search: AlphaBetaEinfach node for node, with the same scores,
// principal variations, killers and node counts. What makes it faster:
// - the bitboard evaluation, and the top-row rule on the bitboards;
// - SchnelleZugfolge (zugfolge.h), the move order without a list;
// - inside the tree, a test for a line of four instead of the whole
//   evaluation, and of the side that just moved only (ReiheNachZug);
// - the nodes right above the leaves search their leaves in place, with
//   the evaluation cache: one entry per node holds its leaves' scores, and
//   the node above fetches it from memory ahead of its use
//   (ZugfolgeMitVorladen); a node whose entry is open already has no line
//   to test for;
// - on boards of one word, make and unmake keep only the mirror;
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

template <Groessenklasse K>
ZV_INLINE bool Engine::ReiheNachZug(int h) const {
    // A node searched from the root driver or from AlphaBeta has a parent
    // the search never looked at. Any other node's parent had no line of
    // either colour (it would have returned), so a line can only be the
    // last move's.
    return h <= beideFarbenBis_ ? vierer::Hat<K>(bits_) : vierer::HatFarbe<K>(bits_, Gegner(AmZug));
}

// The score of a node where a line stands, as the evaluation gives it.
// Below the nodes that test both colours the line is the last move's, a
// loss for the side to move, and the board need not be evaluated.
ZV_INLINE Ganzzahl Engine::ReihenWert(int h) {
    return h > beideFarbenBis_ ? static_cast<Ganzzahl>(-Gewinnwert(h)) : BitBewertung();
}

// As AlphaBetaEinfach begins, after the top-row rule (which the parent
// applies, see KindOben, and AlphaBetaSchnell at the first node): the
// node's count and its empty principal variation, then the end of the
// search here, at a leaf, at a line of four or at a stop request. A node
// right above the leaves (UeberBlaettern) is never a leaf itself: its
// callers see to that.
template <Groessenklasse K, bool UeberBlaettern>
ZV_INLINE bool Engine::EndetSofort(int h, Ganzzahl depth, Ganzzahl& wert, bool ohneReihe) {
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
    const bool reihe = !ohneReihe && ReiheNachZug<K>(h);
    wert = reihe ? ReihenWert(h) : 0;
    NachrichtenMelden();
    if (reihe) return true;
    if (Abbruch) {
        wert = BitBewertung();
        return true;
    }
    return false;
}

template <Groessenklasse K, bool ObenRegel>
Ganzzahl Engine::SchnellSuche(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Lage lage) {
    const int h = lage.h;
    assert(Halbzug == h);
    Ganzzahl wert;
    if (depth == 2 && h + 1 < TiefsterHalbzug) {
        // The first child's entry is requested before this node's own
        // tests, which gives it that much longer to come from memory. They
        // empty this ply's cell of the principal variation, which at ply 0
        // is the one the move order reads first.
        ZugfolgeMitVorladen<K> folge(*this, cache_, cache_.Aktiv(), lage.offen, wertfolge_, platz_,
                                     h == 0 ? 0 : Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
        if (EndetSofort<K>(h, depth, wert)) return wert;
        if constexpr (K.BlattZufuegen()) {
            // What the leaves' evaluations of all children share.
            BitBrett::Vorarbeit oben;
            return SchnellZuege<K, ObenRegel, true>(alpha, beta, depth, folge, lage, &oben);
        }
        return SchnellZuege<K, ObenRegel, true>(alpha, beta, depth, folge, lage);
    }
    if (EndetSofort<K>(h, depth, wert)) return wert;
    SchnelleZugfolge folge(lage.offen, wertfolge_, platz_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    return SchnellZuege<K, ObenRegel, false>(alpha, beta, depth, folge, lage);
}

// The moves of SchnellSuche in the order folge gives; with UeberBlaettern
// the children are the nodes right above the leaves, each handed its key
// and cache entry. A child with a stone in the top row is decided here
// (KindOben), without make, unmake and call.
template <Groessenklasse K, bool ObenRegel, bool UeberBlaettern, typename Folge>
ZV_INLINE Ganzzahl Engine::SchnellZuege(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Folge& folge, Lage lage,
                                        BitBrett::Vorarbeit* oben) {
    const int h = lage.h;
    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        Ganzzahl v;
        if (ObenRegel && ObenNaechster<K>(c)) {
            v = KindOben<K>(c, h);
        } else {
            const int zelle = K.BlattZufuegen() ? FreieZelle<K>(c) : 0;
            const std::uint64_t p = Setze<K, false>(c);
            const Lage kind{h + 1, VollNach<K>(c, p) ? lage.offen & ~platz_[c] : lage.offen};
            if constexpr (UeberBlaettern && K.BlattZufuegen())
                v = Kind<&Engine::SucheUeberBlaettern<K, ObenRegel>>(alpha, beta, folge.Platz(), kind, oben, zelle);
            else if constexpr (UeberBlaettern)
                v = Kind<&Engine::SucheUeberBlaettern<K, ObenRegel>>(alpha, beta, folge.Platz(), kind, nullptr, 0);
            else
                v = Kind<&Engine::SchnellSuche<K, ObenRegel>>(alpha, beta, depth - 1, kind);
            Nimm<K, false>(c, p);
        }
        // AlphaBetaEinfach's tests in another order: best never exceeds
        // alpha, so a move above alpha is above best too, and best takes its
        // maximum without a branch.
        best = std::max(best, v);
        if (v > alpha) {
            KopiereHVarSpalte(c);
            if (v >= beta) {
                KillerMerken(c, h);
                break;
            }
            alpha = v;
        }
        c = folge.Naechste();
    }
    return best;
}

// SchnellSuche at depth 1 with the leaves (depth 0) searched in place: most
// nodes of a search are these and their leaves. Compiled into the move loop
// of its parent, which spares a call and the saving of registers per node
// (3.6 % of the instructions on 7 x 6, 9 x 8 about 8 % faster).
template <Groessenklasse K, bool ObenRegel>
ZV_INLINE Ganzzahl Engine::SucheUeberBlaettern(Ganzzahl alpha, Ganzzahl beta, Bewertungscache::Platz<K.worte> hier,
                                               Lage lage, BitBrett::Vorarbeit* oben, int zug) {
    const int h = lage.h;
    assert(Halbzug == h && h < TiefsterHalbzug);
    // An entry is opened only after the test for a line, so a node whose
    // entry the parent found open has none. (The cache serves only the root
    // driver's searches, whose nodes can have a line of the last move's
    // colour only.)
    const bool eintragOffen = hier.eintrag && cache_.Haelt(hier.eintrag, hier.schluessel, AmZug);
    Ganzzahl wert;
    if (EndetSofort<K, true>(h, 1, wert, eintragOffen)) return wert;
    // This node's entry in the cache, as the parent fetched it or found
    // here.
    if (!hier.eintrag && cache_.Aktiv()) {
        hier = cache_.Anfordern(cache_.SchluesselVon<K.worte>(bits_));
        cache_.Oeffnen(hier.eintrag, hier.schluessel, AmZug);
    } else if (hier.eintrag && !eintragOffen) {
        cache_.Uebernehmen(hier.eintrag, hier.schluessel, AmZug);
    }

    unsigned char* const felder = Bewertungscache::Felder<K.worte>(hier.eintrag);
    SchnelleZugfolge folge(lage.offen, wertfolge_, platz_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    BitBrett::Vorarbeit vorarbeit{BitBrett::Vorarbeit::OhneOben{}};  // what the leaves' evaluations share
    if constexpr (K.BlattZufuegen()) {
        vorarbeit.oben = oben;
        vorarbeit.zug = zug;
    }
    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        // This node has no stone in the top row, so the leaf has one
        // exactly when this stone goes there.
        const bool oben = ObenRegel && ObenNaechster<K>(c);
        const Ganzzahl v = oben ? KindOben<K>(c, h) : Blatt<K, ObenRegel>(c, h, felder, vorarbeit);
        best = std::max(best, v);  // as in SchnellZuege
        if (v > alpha) {
            KopiereHVarBlatt(c, oben, h);
            if (v >= beta) {
                KillerMerken(c, h);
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
template <Groessenklasse K, bool ObenRegel>
ZV_INLINE Ganzzahl Engine::Blatt(int c, int h, unsigned char* felder, BitBrett::Vorarbeit& vorarbeit) {
    const int hk = h + 1;
    Ganzzahl w;
    if (!felder || !Bewertungscache::Lesen(felder, c, w)) {
        w = static_cast<Ganzzahl>(bits_.BewertenBlatt(Gegner(AmZug), ObenRegel, hk, vorarbeit, FreieZelle<K>(c)));
        if (felder) Bewertungscache::Schreiben(felder, c, w);
    }
    ++Knoten;  // told of with the next node
    Hauptvariante[hk][hk] = 0;
    return static_cast<Ganzzahl>(-w);
}

// The child after a stone in the top row: the top-row rule ends it before
// it is counted, a loss for the stone's side unless the stone completed a
// line; it leaves its row of the principal variation as it was. This node
// has neither a line nor a stone in the top row (it would have ended), so
// the stone is the only one there, and a line can only be the stone's.
template <Groessenklasse K>
ZV_INLINE Ganzzahl Engine::KindOben(int c, int h) {
    const int hk = h + 1;
    const bool reihe = vierer::HatFarbeMit<K>(bits_, AmZug, FreieZelle<K>(c));
    return static_cast<Ganzzahl>(reihe ? Gewinnwert(hk) : -Gewinnwert(hk));
}

// The variant for the bitboards' size.
Ganzzahl Engine::AlphaBetaSchnell(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    Lage lage{Halbzug, 0};
    for (int c = 1; c <= Spalten; ++c)
        if (Hoehe[c] < Zeilen) lage.offen |= platz_[c];
    return NachGroesse(bits_.Spalten(), bits_.Zeilen(), [&]<Groessenklasse K>() {
        // The top-row rule compiled in or out. Below this node it is applied
        // by the parent (KindOben): a loss for the stone's side unless it
        // completed a line, which can only be one that ReiheNachZug looks
        // for.
        const auto suche = [&]<bool ObenRegel>() {
            const int h = Halbzug;
            if (ObenRegel && bits_.ObenBelegt<K.worte>())
                return static_cast<Ganzzahl>(ReiheNachZug<K>(h) ? -Gewinnwert(h) : Gewinnwert(h));
            return depth == 1 && h < TiefsterHalbzug ? SucheUeberBlaettern<K, ObenRegel>(alpha, beta, {}, lage)
                                                     : SchnellSuche<K, ObenRegel>(alpha, beta, depth, lage);
        };
        return ObenVerliert ? suche.template operator()<true>() : suche.template operator()<false>();
    });
}

}  // namespace zorvan
