// The fast search: AlphaBetaEinfach node for node, with the same scores,
// principal variations, killers and node counts. What makes it faster:
// - the bitboard evaluation, and the top-row rule on the bitboards;
// - SchnelleZugfolge (zugfolge.h), the move order without a list;
// - inside the tree, a test for a line of four instead of the whole
//   evaluation, and of the side that just moved only (ReiheNachZug);
// - the nodes right above the leaves search their leaves in place, with
//   the evaluation cache: one entry per node holds its leaves' scores, and
//   the node above fetches it from memory ahead of its use;
// - the window is called only as often as it asks (NachrichtenMelden);
// - all of it compiled per board width in words (and per preset stride).
// The ply's entries of Zugliste are not written; nothing reads them below
// the root.
#include "engine.h"
#include "vierer.h"
#include "zugfolge.h"

namespace zorvan {

template <int N, int S0>
ZV_INLINE bool Engine::ReiheNachZug() const {
    // A node searched from the root driver or from AlphaBeta has a parent
    // the search never looked at. Any other node's parent had no line of
    // either colour (it would have returned), so a line can only be the
    // last move's.
    return Halbzug <= ganzBis_ ? vierer::Hat<N, S0>(bits_) : vierer::HatFarbe<N, S0>(bits_, Gegner(AmZug));
}

// The score of a node where a line stands, as the evaluation gives it.
// Below the nodes that test both colours the line is the last move's, a
// loss for the side to move, and the board need not be evaluated.
ZV_INLINE Ganzzahl Engine::ReihenWert() {
    return Halbzug > ganzBis_ ? static_cast<Ganzzahl>(-Gewinnwert(Halbzug)) : BitBewertung();
}

template <int N, int S0>
Ganzzahl Engine::SchnellSuche(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    const int h = Halbzug;
    if (ObenVerliert && bits_.ObenBelegt())
        return static_cast<Ganzzahl>(bits_.HatReihe() ? -Gewinnwert(h) : Gewinnwert(h));

    ++Knoten;
    Hauptvariante[h][h] = 0;
    if (depth == 0 || h >= TiefsterHalbzug) {
        const Ganzzahl e = BitBewertung();
        NachrichtenMelden();
        return e;
    }
    // Inside the tree the score is returned only when a line stands (the
    // evaluation gives Gewinnwert(h) then, and at most Drohwert otherwise)
    // or when a stop request has come in; the messages cannot change it, so
    // it is computed only in those cases.
    const bool reihe = ReiheNachZug<N, S0>();
    const Ganzzahl e = reihe ? ReihenWert() : 0;
    NachrichtenMelden();
    if (reihe) return e;
    if (Abbruch) return BitBewertung();

    SchnelleZugfolge folge(*this, wertfolge_, rang_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    // Two plies above the leaves, every child finds its cache entry
    // fetched while the child before it was searched.
    const bool vorblaetter = depth == 2 && h + 1 < TiefsterHalbzug;
    const bool vorladen = vorblaetter && cache_.Aktiv();
    const int stride = Stride<S0>(Zeilen + 1);
    const auto hier = vorladen ? cache_.SchluesselVon<N>(bits_) : Bewertungscache::Schluessel<N>{};
    using Platz = Bewertungscache::Platz<N>;
    // The child's key and entry, handed to it with the entry on its way.
    const auto platz = [&](int spalte) {
        Platz p{Bewertungscache::Kind(hier, (spalte - 1) * stride + Hoehe[spalte], AmZug), nullptr};
        p.eintrag = cache_.Eintrag(p.schluessel);
        cache_.Vorladen<N>(p.eintrag);
        return p;
    };
    int c = folge.Naechste();
    Platz jetzt{};
    if (vorladen && c) jetzt = platz(c);
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    while (c) {
        const int danach = folge.Naechste();
        Platz spaeter{};
        if (vorladen && danach) spaeter = platz(danach);
        Setze<N, S0>(c);
        const Ganzzahl v = vorblaetter
                               ? Kind<&Engine::VorBlaettern<N, S0>>(alpha, beta, depth, vorladen ? &jetzt : nullptr)
                               : Kind<&Engine::SchnellSuche<N, S0>>(alpha, beta, depth);
        Nimm<N, S0>(c);
        if (v > best) {
            best = v;
            if (v >= beta) {
                KopiereHVarSpalte(c);
                Killer[h][1] = Killer[h][0];
                Killer[h][0] = static_cast<Ganzzahl>(c);
                break;
            }
            if (v > alpha) {
                KopiereHVarSpalte(c);
                alpha = v;
            }
        }
        c = danach;
        jetzt = spaeter;
    }
    return best;
}

// SchnellSuche at depth 1 and its leaves at depth 0: most nodes of a search
// are these.
template <int N, int S0>
Ganzzahl Engine::VorBlaettern(Ganzzahl alpha, Ganzzahl beta, Ganzzahl, const Bewertungscache::Platz<N>* platz) {
    const int h = Halbzug;
    if (ObenVerliert && bits_.ObenBelegt())
        return static_cast<Ganzzahl>(bits_.HatReihe() ? -Gewinnwert(h) : Gewinnwert(h));

    ++Knoten;
    Hauptvariante[h][h] = 0;
    // This node's key and entry in the cache, from the parent or found
    // here; the entry is on its way from memory while the move order is
    // set up and the board is tested for a line.
    const bool gemerkt = cache_.Aktiv();
    Bewertungscache::Platz<N> hier{};
    if (platz) {
        hier = *platz;
    } else if (gemerkt) {
        hier.schluessel = cache_.SchluesselVon<N>(bits_);
        hier.eintrag = cache_.Eintrag(hier.schluessel);
        cache_.Vorladen<N>(hier.eintrag);
    }
    std::uint64_t* const eintrag = hier.eintrag;

    SchnelleZugfolge folge(*this, wertfolge_, rang_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    // As in SchnellSuche: the score only when a line stands or a stop
    // request has come in.
    const bool reihe = ReiheNachZug<N, S0>();
    const Ganzzahl e = reihe ? ReihenWert() : 0;
    NachrichtenMelden();
    if (reihe) return e;
    if (Abbruch) return BitBewertung();
    if (gemerkt) cache_.Oeffnen(eintrag, hier.schluessel, AmZug);

    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    const int hk = h + 1;
    const Zelle amZugKind = Gegner(AmZug);
    BitBrett::Vorarbeit vorarbeit;
    while (c) {
        // The leaf: SchnellSuche at depth 0. Its score takes only the
        // bitboards with the stone on them, and none at all when the cache
        // holds it, so Brett, Hoehe and the side to move stay as they are.
        // This node has no line and no stone in the top row, so the leaf
        // has a line only through this stone, and a stone in the top row
        // exactly when this one goes there.
        Ganzzahl v;
        const int r = Hoehe[c] + 1;
        const bool oben = ObenVerliert && r == Zeilen;
        if (oben) {
            bits_.Setzen<N, S0>(c, r, AmZug);
            v = static_cast<Ganzzahl>(vierer::HatFarbe<N, S0>(bits_, AmZug) ? Gewinnwert(hk) : -Gewinnwert(hk));
            bits_.Entfernen<N, S0>(c, r, AmZug);
        } else {
            Ganzzahl w;
            if (!gemerkt || !Bewertungscache::Lesen<N>(eintrag, c, w)) {
                // The leaves share the work on the stones of the side to
                // move there, and this node has no line.
                bits_.Setzen<N, S0>(c, r, AmZug);
                w = static_cast<Ganzzahl>(bits_.BewertenBlatt(amZugKind, ObenVerliert, hk, vorarbeit));
                bits_.Entfernen<N, S0>(c, r, AmZug);
                if (gemerkt) Bewertungscache::Schreiben<N>(eintrag, c, w);
            }
            ++Knoten;  // told of with the next node
            Hauptvariante[hk][hk] = 0;
            v = static_cast<Ganzzahl>(-w);
        }

        if (v > best) {
            best = v;
            // The leaf's line is empty, unless the top-row rule ended it
            // and left the row as it was.
            const auto linie = [&] {
                if (oben) {
                    KopiereHVarSpalte(c);
                } else {
                    Hauptvariante[h][h] = static_cast<Ganzzahl>(c);
                    Hauptvariante[h][hk] = 0;
                }
            };
            if (v >= beta) {
                linie();
                Killer[h][1] = Killer[h][0];
                Killer[h][0] = static_cast<Ganzzahl>(c);
                break;
            }
            if (v > alpha) {
                linie();
                alpha = v;
            }
        }
        c = folge.Naechste();
    }
    return best;
}

// The variant for the bitboards' size.
Ganzzahl Engine::AlphaBetaSchnell(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    return NachGroesse(bits_.Spalten(), bits_.Zeilen(), [&]<int N, int S0>() {
        return depth == 1 && Halbzug < TiefsterHalbzug ? VorBlaettern<N, S0>(alpha, beta, depth)
                                                       : SchnellSuche<N, S0>(alpha, beta, depth);
    });
}

}  // namespace zorvan
