// The fast search's nodes (schnellsuche.h tells its design).
#include <algorithm>
#include <cassert>

#include "engine.h"
#include "groessen.h"
#include "schnellsuche.h"
#include "vierer.h"
#include "zugfolge.h"

namespace zorvan {

template <Groessenklasse K>
ZV_INLINE bool SchnelleSuche::ReiheNachZug(const Engine& e, int h) {
    // A node searched from the root driver or from AlphaBeta has a parent
    // the search never looked at. Any other node's parent had no line of
    // either colour (it would have returned), so a line can only be the
    // last move's.
    return h <= e.beideFarbenBis_ ? vierer::Hat<K>(e.bits_) : vierer::HatFarbe<K>(e.bits_, Gegner(e.AmZug));
}

// The score of a node where a line stands, as the evaluation gives it.
// Below the nodes that test both colours the line is the last move's, a
// loss for the side to move, and the board need not be evaluated.
ZV_INLINE Ganzzahl SchnelleSuche::ReihenWert(Engine& e, int h) {
    return h > e.beideFarbenBis_ ? static_cast<Ganzzahl>(-Gewinnwert(h)) : e.BitBewertung();
}

// As AlphaBetaEinfach begins, after the top-row rule (which the parent
// applies, see KindOben, and AlphaBetaSchnell at the first node): the
// node's count and its empty principal variation, then the end of the
// search here, at a leaf, at a line of four or at a stop request. A node
// right above the leaves (UeberBlaettern) is never a leaf itself: its
// callers see to that.
template <Groessenklasse K, bool UeberBlaettern>
ZV_INLINE bool SchnelleSuche::EndetSofort(Engine& e, int h, Ganzzahl depth, Ganzzahl& wert, bool ohneReihe) {
    ++e.Knoten;
    e.Hauptvariante[h][h] = 0;
    if (!UeberBlaettern && (depth == 0 || h >= TiefsterHalbzug)) {
        wert = e.BitBewertung();
        e.NachrichtenMelden();
        return true;
    }
    // Inside the tree the score is returned only when a line stands (the
    // evaluation gives Gewinnwert(h) then, and at most Drohwert otherwise)
    // or when a stop request has come in; the messages cannot change it, so
    // it is computed only in those cases.
    const bool reihe = !ohneReihe && ReiheNachZug<K>(e, h);
    wert = reihe ? ReihenWert(e, h) : 0;
    e.NachrichtenMelden();
    if (reihe) return true;
    if (e.Abbruch) {
        wert = e.BitBewertung();
        return true;
    }
    return false;
}

template <Groessenklasse K, bool ObenRegel>
Ganzzahl SchnelleSuche::Suche(Engine& e, Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Lage lage) {
    const int h = lage.h;
    assert(e.Halbzug == h);
    Ganzzahl wert;
    if (depth == 2 && h + 1 < TiefsterHalbzug) {
        // The first child's entry is requested before this node's own
        // tests, which gives it that much longer to come from memory. They
        // empty this ply's cell of the principal variation, which at ply 0
        // is the one the move order reads first.
        ZugfolgeMitVorladen<K> folge(e, e.cache_, e.cache_.Aktiv(), lage.offen, e.wertfolge_, e.platz_,
                                     h == 0 ? 0 : e.Hauptvariante[0][h], e.Killer[h][0], e.Killer[h][1]);
        if (EndetSofort<K>(e, h, depth, wert)) return wert;
        if constexpr (K.BlattZufuegen()) {
            // What the leaves' evaluations of all children share.
            BitBrett::Vorarbeit grosseltern;
            return Zuege<K, ObenRegel, true>(e, alpha, beta, depth, folge, lage, &grosseltern);
        }
        return Zuege<K, ObenRegel, true>(e, alpha, beta, depth, folge, lage);
    }
    if (EndetSofort<K>(e, h, depth, wert)) return wert;
    SchnelleZugfolge folge(lage.offen, e.wertfolge_, e.platz_, e.Hauptvariante[0][h], e.Killer[h][0], e.Killer[h][1]);
    return Zuege<K, ObenRegel, false>(e, alpha, beta, depth, folge, lage);
}

// The moves of Suche in the order folge gives; with UeberBlaettern
// the children are the nodes right above the leaves, each handed its key
// and cache entry. A child with a stone in the top row is decided here
// (KindOben), without make, unmake and call.
template <Groessenklasse K, bool ObenRegel, bool UeberBlaettern, typename Folge>
ZV_INLINE Ganzzahl SchnelleSuche::Zuege(Engine& e, Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Folge& folge,
                                        Lage lage, BitBrett::Vorarbeit* grosseltern) {
    const int h = lage.h;
    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        Ganzzahl v;
        if (ObenRegel && ObenNaechster<K>(e, c)) {
            v = KindOben<K>(e, c, h);
        } else {
            const int zelle = K.BlattZufuegen() ? FreieZelle<K>(e, c) : 0;
            const std::uint64_t p = Setze<K>(e, c);
            const Lage kind{h + 1, VollNach<K>(e, c, p) ? lage.offen & ~e.platz_[c] : lage.offen};
            if constexpr (UeberBlaettern && K.BlattZufuegen())
                v = e.Kind<&SchnelleSuche::SucheUeberBlaettern<K, ObenRegel>>(alpha, beta, folge.Platz(), kind,
                                                                              grosseltern, zelle);
            else if constexpr (UeberBlaettern)
                v = e.Kind<&SchnelleSuche::SucheUeberBlaettern<K, ObenRegel>>(alpha, beta, folge.Platz(), kind, nullptr,
                                                                              0);
            else
                v = e.Kind<&SchnelleSuche::Suche<K, ObenRegel>>(alpha, beta, depth - 1, kind);
            Nimm<K>(e, c, p);
        }
        // AlphaBetaEinfach's tests in another order: best never exceeds
        // alpha, so a move above alpha is above best too, and best takes its
        // maximum without a branch.
        best = std::max(best, v);
        if (v > alpha) {
            e.KopiereHVarSpalte(c);
            if (v >= beta) {
                e.KillerMerken(c, h);
                break;
            }
            alpha = v;
        }
        c = folge.Naechste();
    }
    return best;
}

// Suche at depth 1 with the leaves (depth 0) searched in place: most
// nodes of a search are these and their leaves. Compiled into the move loop
// of its parent, which spares a call and the saving of registers per node
// (3.6 % of the instructions on 7 x 6, 9 x 8 about 8 % faster).
template <Groessenklasse K, bool ObenRegel>
ZV_INLINE Ganzzahl SchnelleSuche::SucheUeberBlaettern(Engine& e, Ganzzahl alpha, Ganzzahl beta,
                                                      Bewertungscache::Platz<K.worte> hier, Lage lage,
                                                      BitBrett::Vorarbeit* grosseltern, int zug) {
    const int h = lage.h;
    assert(e.Halbzug == h && h < TiefsterHalbzug);
    // An entry is opened only after the test for a line, so a node whose
    // entry the parent found open has none. (The cache serves only the root
    // driver's searches, whose nodes can have a line of the last move's
    // colour only.)
    const bool eintragOffen = hier.eintrag && e.cache_.Haelt(hier.eintrag, hier.schluessel, e.AmZug);
    Ganzzahl wert;
    if (EndetSofort<K, true>(e, h, 1, wert, eintragOffen)) return wert;
    // This node's entry in the cache, as the parent fetched it or found
    // here.
    if (!hier.eintrag && e.cache_.Aktiv()) {
        hier = e.cache_.Anfordern(e.cache_.SchluesselVon<K.worte>(e.bits_));
        e.cache_.Oeffnen(hier.eintrag, hier.schluessel, e.AmZug);
    } else if (hier.eintrag && !eintragOffen) {
        e.cache_.Uebernehmen(hier.eintrag, hier.schluessel, e.AmZug);
    }

    unsigned char* const felder = Bewertungscache::Felder<K.worte>(hier.eintrag);
    SchnelleZugfolge folge(lage.offen, e.wertfolge_, e.platz_, e.Hauptvariante[0][h], e.Killer[h][0], e.Killer[h][1]);
    BitBrett::Vorarbeit vorarbeit{BitBrett::Vorarbeit::OhneGrosseltern{}};  // what the leaves' evaluations share
    if constexpr (K.BlattZufuegen()) {
        vorarbeit.grosseltern = grosseltern;
        vorarbeit.zug = zug;
    }
    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        // This node has no stone in the top row, so the leaf has one
        // exactly when this stone goes there.
        const bool obenEnde = ObenRegel && ObenNaechster<K>(e, c);
        const Ganzzahl v = obenEnde ? KindOben<K>(e, c, h) : Blatt<K, ObenRegel>(e, c, h, felder, vorarbeit);
        best = std::max(best, v);  // as in Zuege
        if (v > alpha) {
            KopiereHVarBlatt(e, c, obenEnde, h);
            if (v >= beta) {
                e.KillerMerken(c, h);
                break;
            }
            alpha = v;
        }
        c = folge.Naechste();
    }
    return best;
}

// Suche at depth 0 in the leaf's place. Its score takes only the
// bitboards with the stone on them, and none at all when the cache holds
// it, so Brett, Hoehe and the side to move stay as they are. The parent has
// no line, so the leaf has one only through this stone; the leaves of one
// parent share the work on the other side's stones (vorarbeit).
template <Groessenklasse K, bool ObenRegel>
ZV_INLINE Ganzzahl SchnelleSuche::Blatt(Engine& e, int c, int h, unsigned char* felder,
                                        BitBrett::Vorarbeit& vorarbeit) {
    const int hk = h + 1;
    Ganzzahl w;
    if (!felder || !Bewertungscache::Lesen(felder, c, w)) {
        w = static_cast<Ganzzahl>(
            e.bits_.BewertenBlatt(Gegner(e.AmZug), ObenRegel, hk, vorarbeit, FreieZelle<K>(e, c)));
        if (felder) Bewertungscache::Schreiben(felder, c, w);
    }
    ++e.Knoten;  // told of with the next node
    e.Hauptvariante[hk][hk] = 0;
    return static_cast<Ganzzahl>(-w);
}

// The child after a stone in the top row: the top-row rule ends it before
// it is counted, a loss for the stone's side unless the stone completed a
// line; it leaves its row of the principal variation as it was. This node
// has neither a line nor a stone in the top row (it would have ended), so
// the stone is the only one there, and a line can only be the stone's.
template <Groessenklasse K>
ZV_INLINE Ganzzahl SchnelleSuche::KindOben(const Engine& e, int c, int h) {
    const int hk = h + 1;
    const bool reihe = vierer::HatFarbeMit<K>(e.bits_, e.AmZug, FreieZelle<K>(e, c));
    return static_cast<Ganzzahl>(reihe ? Gewinnwert(hk) : -Gewinnwert(hk));
}

// The variant for the bitboards' size.
Ganzzahl Engine::AlphaBetaSchnell(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    using S = SchnelleSuche;
    S::Lage lage{Halbzug, 0};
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
                return static_cast<Ganzzahl>(S::ReiheNachZug<K>(*this, h) ? -Gewinnwert(h) : Gewinnwert(h));
            return depth == 1 && h < TiefsterHalbzug
                       ? S::SucheUeberBlaettern<K, ObenRegel>(*this, alpha, beta, {}, lage)
                       : S::Suche<K, ObenRegel>(*this, alpha, beta, depth, lage);
        };
        return ObenVerliert ? suche.template operator()<true>() : suche.template operator()<false>();
    });
}

}  // namespace zorvan
