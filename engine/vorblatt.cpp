// The fast search at the nodes right above the leaves (depth 1), with
// their leaves searched in place: most nodes of a search are these. It is
// AlphaBetaSchnell at depth 1 and 0, node for node, compiled per board
// width in words (and per preset stride), with the evaluation cache: one
// entry per node holds the scores of its leaves.
#include "engine.h"
#include "vierer.h"
#include "zugfolge.h"

namespace zorvan {

template <int N, int S0>
Ganzzahl Engine::VorBlaettern(Ganzzahl alpha, Ganzzahl beta) {
    const int h = Halbzug;
    if (ObenVerliert && bits_.ObenBelegt())
        return static_cast<Ganzzahl>(bits_.HatReihe() ? -Gewinnwert(h) : Gewinnwert(h));

    ++Knoten;
    Hauptvariante[h][h] = 0;
    // This node's entry in the cache, on its way from memory while the
    // move order is set up and the board is tested for a line.
    const bool gemerkt = cache_.Aktiv();
    const auto hier = gemerkt ? cache_.SchluesselVon<N>(bits_) : Bewertungscache::Schluessel<N>{};
    std::uint64_t* eintrag = gemerkt ? cache_.Eintrag(hier) : nullptr;
    if (gemerkt) cache_.Vorladen(eintrag);

    SchnelleZugfolge folge(*this, wertfolge_, rang_, Hauptvariante[0][h], Killer[h][0], Killer[h][1]);
    // As in AlphaBetaSchnell: the score only when a line stands or a stop
    // request has come in.
    const bool reihe = vierer::Hat<N, S0>(bits_);
    const Ganzzahl e = reihe ? BitBewertung() : 0;
    NachrichtenMelden();
    if (reihe) return e;
    if (Abbruch) return BitBewertung();
    if (gemerkt) cache_.Oeffnen(eintrag, hier, AmZug);

    int c = folge.Naechste();
    Ganzzahl best = c ? -Unendlich : 0;  // no move left: a full board, a draw
    const int hk = h + 1;
    while (c) {
        // The leaf: AlphaBetaSchnell at depth 0. Its score takes only the
        // bitboards with the stone on them, and none at all when the cache
        // holds it, so Brett, Hoehe and the side to move stay as they are;
        // the move is made in full only for the top-row rule. This node has
        // no stone in the top row, so the leaf has one exactly when this
        // stone goes there.
        Ganzzahl v;
        const bool oben = ObenVerliert && Hoehe[c] == Zeilen - 1;
        if (oben) {
            Setze(c);
            v = static_cast<Ganzzahl>(bits_.HatReihe() ? Gewinnwert(hk) : -Gewinnwert(hk));
            Nimm(c);
        } else {
            Ganzzahl w;
            if (!gemerkt || !Bewertungscache::Lesen<N>(eintrag, c, w)) {
                const Zelle amZugKind = Gegner(AmZug);
                const int r = Hoehe[c] + 1;
                bits_.Setzen(c, r, AmZug);
                std::int32_t roh = bits_.Bewerten(amZugKind, ObenVerliert, hk);
                bits_.Entfernen(c, r, AmZug);
                if (roh == BitBrett::BeideFarben) {  // the plain scan decides, on Brett
                    Setze(c);
                    roh = Stellungsbewertung();
                    Nimm(c);
                }
                w = static_cast<Ganzzahl>(roh);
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
Ganzzahl Engine::AlphaBetaVorBlaettern(Ganzzahl alpha, Ganzzahl beta, Ganzzahl) {
    const int spalten = bits_.Spalten(), zeilen = bits_.Zeilen();
    if (spalten == 7 && zeilen == 6) return VorBlaettern<1, 7>(alpha, beta);
    if (spalten == 9 && zeilen == 8) return VorBlaettern<2, 9>(alpha, beta);
    if (spalten == 7 && zeilen == 7) return VorBlaettern<1, 8>(alpha, beta);
    switch ((spalten * (zeilen + 1) + 63) / 64) {
    case 1: return VorBlaettern<1, 0>(alpha, beta);
    case 2: return VorBlaettern<2, 0>(alpha, beta);
    case 3: return VorBlaettern<3, 0>(alpha, beta);
    case 4: return VorBlaettern<4, 0>(alpha, beta);
    default: return VorBlaettern<5, 0>(alpha, beta);
    }
}

}  // namespace zorvan
