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
// - with the top-row rule on, a node decides a child whose stone lands in
//   the top row itself, without visiting it (KindOben);
// - on boards of one word, make and unmake keep only the mirror (Setze,
//   Nimm);
// - the window is called only as often as it asks (NachrichtenMelden);
// - all of it compiled per size class (groessen.h) and with the top-row
//   rule on or off.
// The ply's entries of Zugliste are not written; nothing reads them below
// the root.
//
// Its functions work on the engine's state (the engine is a friend) and
// take it first, as a member takes this; Engine::AlphaBetaSchnell picks the
// variant. Suche is a node; SucheUeberBlaettern its node right above the
// leaves (depth 1), with its leaves searched in place, compiled into the
// move loop of its parent; Zuege the move loop of Suche in the order folge
// gives (SchnelleZugfolge or ZugfolgeMitVorladen), compiled apart for the
// nodes whose children are SucheUeberBlaettern, so neither loop tests the
// depth per move. All of them get the node's Lage from the parent, and the
// helpers take its ply h: read back from memory right after the parent's
// make wrote them, ply and open columns held up every node's first steps.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "bewertungscache.h"
#include "bitbrett.h"
#include "engine.h"
#include "groessen.h"
#include "typen.h"

namespace zorvan {

struct SchnelleSuche {
    struct Lage {
        std::int32_t h;       // the ply, Halbzug
        std::uint32_t offen;  // the places (platz_) of the columns with room
    };

    // The mirror's bit number of the lowest empty cell of column c; with
    // K.ZugPerBit() it is read off the mirror, as Hoehe is not kept there.
    template <Groessenklasse K>
    static int FreieZelle(const Engine& e, int c) {
        if constexpr (K.ZugPerBit()) return std::countr_zero(e.bits_.SpielbarIn(c));
        return (c - 1) * K.Stride(e.Zeilen + 1) + e.Hoehe[c];
    }

    // Make and unmake as Engine::Setze and Nimm without Brett. With
    // K.ZugPerBit() they leave Hoehe alone too: the cell is the column's
    // playable bit, which Setze returns and Nimm takes back (0 elsewhere).
    template <Groessenklasse K>
    static std::uint64_t Setze(Engine& e, int c) {
        if constexpr (K.ZugPerBit()) {
            const std::uint64_t p = e.bits_.SpielbarIn(c);
            assert(c >= 1 && c <= e.Spalten && p);
            ++e.Halbzug;
            e.bits_.SetzenBit(p, e.AmZug);
            e.AmZug = Gegner(e.AmZug);
            return p;
        }
        e.Setze<K, false>(c);
        return 0;
    }
    template <Groessenklasse K>
    static void Nimm(Engine& e, int c, [[maybe_unused]] std::uint64_t p) {
        if constexpr (K.ZugPerBit()) {
            const Zelle farbe = Gegner(e.AmZug);  // the last move's
            assert(c >= 1 && c <= e.Spalten && p && (e.bits_.Steine(farbe)[0] & p));
            --e.Halbzug;
            e.bits_.EntfernenBit(p, farbe);
            e.AmZug = farbe;
            return;
        }
        e.Nimm<K, false>(c);
    }
    // Whether column c is full after Setze put the stone p there, and
    // whether the next stone in column c goes to the top row.
    template <Groessenklasse K>
    static bool VollNach(const Engine& e, int c, std::uint64_t p) {
        if constexpr (K.ZugPerBit()) return e.bits_.InObersterZeile(p);
        return e.Hoehe[c] == e.Zeilen;
    }
    template <Groessenklasse K>
    static bool ObenNaechster(const Engine& e, int c) {
        if constexpr (K.ZugPerBit()) return e.bits_.InObersterZeile(e.bits_.SpielbarIn(c));
        return e.Hoehe[c] + 1 == e.Zeilen;
    }
    // KopiereHVarSpalte for a child that is a leaf of this node: its row is
    // empty, so the principal variation is the move alone; only a leaf that
    // the top-row rule ended keeps its row as it was, and that is copied.
    static void KopiereHVarBlatt(Engine& e, int spalte, bool obenEnde, int h) {
        if (obenEnde) {
            e.KopiereHVarSpalte(spalte);
            return;
        }
        e.Hauptvariante[h][h] = static_cast<Ganzzahl>(spalte);
        e.Hauptvariante[h][h + 1] = 0;
    }

    // The nodes, with the top-row rule (ObenRegel, ObenVerliert) or
    // without.
    template <Groessenklasse K, bool ObenRegel>
    static Ganzzahl Suche(Engine& e, Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Lage lage);
    template <Groessenklasse K, bool ObenRegel, bool UeberBlaettern, typename Folge>
    static Ganzzahl Zuege(Engine& e, Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth, Folge& folge, Lage lage,
                          BitBrett::Vorarbeit* grosseltern = nullptr);
    // hier: the node's key and cache entry when the parent has them.
    // grosseltern and zug: with K.BlattZufuegen(), the parent's Vorarbeit,
    // shared by its children, and the cell of its stone that led here (see
    // BitBrett::Vorarbeit).
    template <Groessenklasse K, bool ObenRegel>
    static Ganzzahl SucheUeberBlaettern(Engine& e, Ganzzahl alpha, Ganzzahl beta, Bewertungscache::Platz<K.worte> hier,
                                        Lage lage, BitBrett::Vorarbeit* grosseltern = nullptr, int zug = 0);
    // What every node does before its moves; true when the node ends there,
    // with its score in wert. ohneReihe: the node is known to have no line
    // of four.
    template <Groessenklasse K, bool UeberBlaettern = false>
    static bool EndetSofort(Engine& e, int h, Ganzzahl depth, Ganzzahl& wert, bool ohneReihe = false);
    // The leaves of SucheUeberBlaettern after a stone of AmZug in column c,
    // seen from their parent: Blatt an ordinary one (felder are the leaf
    // scores of the parent's cache entry, or null; vorarbeit the parent's,
    // shared by its leaves). KindOben: any child that the top-row rule
    // ends, leaf or not.
    template <Groessenklasse K, bool ObenRegel>
    static Ganzzahl Blatt(Engine& e, int c, int h, unsigned char* felder, BitBrett::Vorarbeit& vorarbeit);
    template <Groessenklasse K>
    static Ganzzahl KindOben(const Engine& e, int c, int h);
    // Whether the move that led to this node made a line of four.
    template <Groessenklasse K>
    static bool ReiheNachZug(const Engine& e, int h);
    // The score of a node where a line of four stands.
    static Ganzzahl ReihenWert(Engine& e, int h);
};

}  // namespace zorvan
