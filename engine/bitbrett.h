// Bitboard mirror of the position, kept in step with Brett by the engine's
// make/unmake; the fast evaluation reads it. The evaluation itself is in
// bitbewertung.cpp, the rest in bitbrett.cpp, and both are written in the
// word arithmetic of bitworte.h.
//
// Layout: column by column, with one always-empty sentinel bit above the
// top row of every column. Cell (c, r) is bit (c - 1) * S + (r - 1) with the
// stride S = Zeilen + 1. On 7 x 6 (S = 7):
//
//               column  1   2   3   4   5   6   7
//     sentinel          6  13  20  27  34  41  48
//     row 6             5  12  19  26  33  40  47
//     row 5             4  11  18  25  32  39  46
//     row 4             3  10  17  24  31  38  45
//     row 3             2   9  16  23  30  37  44
//     row 2             1   8  15  22  29  36  43
//     row 1             0   7  14  21  28  35  42
//                       (bits 49..63 lie beyond column 7)
//
// Neighbours are then fixed offsets (up 1, right S, up-right S + 1,
// down-right S - 1), and a step off the board always lands on a sentinel,
// below bit 0 or beyond the last column: bits that are never set. A
// pattern whose cells are combined from its anchor outwards is therefore
// killed by its first cell off the board.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "groessen.h"
#include "typen.h"

namespace zorvan {

namespace bitkern {
struct Kern;
}  // namespace bitkern

class BitBrett {
public:
    static constexpr int MaxWorte = zorvan::MaxWorte;
    using Worte = std::array<std::uint64_t, MaxWorte>;
    using Hoehen = std::array<std::uint8_t, MaxSpalten + 1>;

    // Returned by Bewerten when lines of four of both colours stand on the
    // board (never reached in play): which one counts depends on the scan
    // order, and the caller settles it with the plain scan.
    static constexpr std::int32_t BeideFarben = INT32_MIN;

    BitBrett() { Groesse(7, 6); }

    // Empty board of this size. The size tables are rebuilt only when the
    // size changes.
    void Groesse(int spalten, int zeilen);

    // A stone of colour farbe now stands in (spalte, zeile), the lowest
    // empty cell of that column, and leaves it again as the top stone. The
    // fast search names the board's size class K (groessen.h), so that the
    // cell's bit and word are plain arithmetic.
    template <Groessenklasse K = JedeGroesse>
    void Setzen(int spalte, int zeile, Zelle farbe) {
        assert(spalte >= 1 && spalte <= spalten_ && zeile >= 1 && zeile <= zeilen_ && farbe != Leer);
        const int b = (spalte - 1) * K.Stride(stride_) + zeile - 1;
        const int w = K.WortVon(b), w1 = K.WortVon(b + 1);
        steine_[farbe][w] |= Bit(b);
        spielbar_[w] &= ~Bit(b);
        // The sentinel above the top row never becomes playable.
        spielbar_[w1] |= Bit(b + 1) & maske_[w1];
    }
    template <Groessenklasse K = JedeGroesse>
    void Entfernen(int spalte, int zeile, Zelle farbe) {
        assert(spalte >= 1 && spalte <= spalten_ && zeile >= 1 && zeile <= zeilen_ && farbe != Leer);
        const int b = (spalte - 1) * K.Stride(stride_) + zeile - 1;
        const int w = K.WortVon(b), w1 = K.WortVon(b + 1);
        steine_[farbe][w] &= ~Bit(b);
        spielbar_[w] |= Bit(b);
        spielbar_[w1] &= ~Bit(b + 1);
    }

    // The same on boards of one word (Groessenklasse::ZugPerBit), by the cell's bit: SpielbarIn gives
    // the lowest empty cell of column c (0 for a full column), and the
    // stone goes there and leaves it again. The playable cell moves up by
    // an add: the cell above the stone is empty, so the carry stops there.
    std::uint64_t SpielbarIn(int spalte) const { return spielbar_[0] & spalte1_[spalte]; }
    void SetzenBit(std::uint64_t p, Zelle farbe) {
        steine_[farbe][0] |= p;
        spielbar_[0] = (spielbar_[0] + p) & maske_[0];
    }
    void EntfernenBit(std::uint64_t p, Zelle farbe) {
        steine_[farbe][0] &= ~p;
        spielbar_[0] = (spielbar_[0] & ~(p << 1)) | p;
    }
    bool InObersterZeile(std::uint64_t p) const { return (p & oben_[0]) != 0; }

    // Takes over a whole position (columns 1..Spalten, rows 1..Zeilen of
    // brett; hoehe per column 1..Spalten) of the current size; Zeigt tells
    // whether the mirror holds exactly that position.
    void Uebernehmen(const BrettTyp& brett, const Hoehen& hoehe);
    bool Zeigt(const BrettTyp& brett, const Hoehen& hoehe) const;

    // The evaluation of the position, seen from amZug, with the same value
    // as the plain scan; BeideFarben when that scan has to decide.
    std::int32_t Bewerten(Zelle amZug, bool obenVerliert, int halbzug) const {
        return bewerter_(*this, amZug, obenVerliert, halbzug, nullptr, 0);
    }

    // The same for the leaves of one node: the mirror holds the node's
    // position, and the leaf has one stone more of the side that moves
    // there, in the cell `zelle` (bit number), the lowest empty one of its
    // column; amZug is the side to move at the leaf. The stone is added in
    // registers, so the evaluation reads only words written long before
    // (a board written word by word just before it is read back as vectors
    // stalls the large boards). The leaves share the other side's stones, and the work on them is
    // done at the first leaf and kept in a Vorarbeit, one per node (fresh:
    // fertig false). On boards of four words and more the work on the
    // moving side's stones of the node is kept as well, and each leaf adds
    // only what its stone changes along its four lines. The node must have
    // no line of four: the value is then the one of Bewerten and never
    // BeideFarben.
    //
    // There the nodes below one node G (the leaves' grandparent) share work
    // too: the side that moves at them has G's stones, and the other side
    // G's and the stone G played. A node whose grosseltern is G's Vorarbeit (fresh
    // at G, zug the cell of the stone that led from G to the node) takes
    // both sides' work from it, done once for G's position, and adds that
    // stone's lines. G's Vorarbeit keeps the sides as its grandchildren see
    // them: droh, jetzt and terme are the side that moves at G.
    struct Vorarbeit {
        Worte droh, jetzt;  // the other side's threat cells, and with the vertical ones
        int terme;
        Worte eigenDroh;  // the moving side's threat cells and terms at the node
        int eigenTerme;
        // On boards of up to two words: the other side's threat cells
        // along the two diagonals (which scans it resets).
        std::array<std::uint64_t, 2> drohF, drohL;
        bool fertig = false;
        Vorarbeit* grosseltern;  // none when null
        int zug;                 // read only with grosseltern
        Vorarbeit() : grosseltern(nullptr) {}
        // Without grosseltern, for a caller that sets it or whose boards have up to
        // three words, where it is never read: a store less per node, which
        // 12 x 12 felt.
        struct OhneGrosseltern {};
        explicit Vorarbeit(OhneGrosseltern) {}
    };
    std::int32_t BewertenBlatt(Zelle amZug, bool obenVerliert, int halbzug, Vorarbeit& vorarbeit, int zelle) const {
        return blattBewerter_(*this, amZug, obenVerliert, halbzug, &vorarbeit, zelle);
    }

    // The instructions the evaluation is compiled for, beyond the oldest
    // x86-64: the bit count, and AVX2 with BMI2. Each board takes the most
    // its processor has, unless told to take fewer (so that tests compare
    // every variant with the plain scan on one machine).
    enum class Befehle : std::uint8_t { Grund, Popcnt, Avx2 };
    static Befehle Moeglich();
    void Beschraenken(Befehle hoechstens);
    Befehle Befehlssatz() const { return befehle_; }

    // A stone in the top row; a line of four of one colour or of either
    // anywhere. What the top-row rule of the search asks at every node.
    // (N the board's width in words: the fast search asks it at every node,
    // and with the rule most nodes near the end of a game have such a
    // stone.)
    template <int N = MaxWorte>
    bool ObenBelegt() const {
        std::uint64_t belegt = 0;
        for (int i = 0; i < N; ++i) belegt |= (steine_[Rot][i] | steine_[Gelb][i]) & oben_[i];
        return belegt != 0;
    }
    bool HatReihe(Zelle farbe) const;
    bool HatReihe() const { return HatReihe(Rot) || HatReihe(Gelb); }

    // Whether cell (c, r) lies on a diagonal of at least four cells, the
    // ones the evaluation's scans walk: of constant c + r (AufDiag3) or
    // c - r (AufDiag4).
    static constexpr bool AufDiag3(int c, int r, int spalten, int zeilen) {
        return c + r >= 5 && c + r <= spalten + zeilen - 3;
    }
    static constexpr bool AufDiag4(int c, int r, int spalten, int zeilen) {
        return c - r >= 4 - zeilen && c - r <= spalten - 4;
    }

    int Spalten() const { return spalten_; }
    int Zeilen() const { return zeilen_; }
    // Stones of one colour, and the lowest empty cell of every column with
    // room (bit layout as above).
    const Worte& Steine(Zelle farbe) const { return steine_[farbe]; }
    const Worte& Spielbar() const { return spielbar_; }

private:
    static constexpr std::uint64_t Bit(int b) { return std::uint64_t{1} << (b & 63); }

    friend struct bitkern::Kern;  // the evaluation itself (bitkern.h)
    using Bewerter = std::int32_t (*)(const BitBrett&, Zelle, bool, int, Vorarbeit*, int);
    void Tabellen(int spalten, int zeilen);
    void Abbilden(const BrettTyp& brett, const Hoehen& hoehe, std::array<Worte, 3>& steine, Worte& spielbar) const;
    template <bool Blatt>
    Bewerter Waehlen() const;
    void Waehlen();

    // --- Position ---
    // Indexed by cell code. The Leer entry is never read; Setzen and
    // Entfernen assert a colour, and without asserts the entry keeps a
    // removal of an empty cell harmless.
    std::array<Worte, 3> steine_{};
    Worte spielbar_{};

    // --- Size tables, built by Groesse ---
    int spalten_ = 0, zeilen_ = 0, stride_ = 0, worte_ = 1;
    Befehle befehle_ = Moeglich();
    Bewerter bewerter_ = nullptr, blattBewerter_ = nullptr;  // the evaluation compiled for this size
    std::array<int, MaxSpalten + 2> basis_{};                // first bit of column c
    std::array<std::uint64_t, MaxSpalten + 1> spalte1_{};    // on one word: the cells of column c and its sentinel
    Worte maske_{};                                          // every board cell
    Worte unten_{};                                          // row 1 of every column
    Worte oben_{};                                           // row Zeilen of every column
    Worte wert1_{}, wert2_{};                                // column value has bit 1 / bit 2 set
    Worte diag3_{}, diag4_{};                                // cells of the walked diagonals (>= 4 cells)
    std::array<Worte, 2> gunst_{};                           // favoured rows, without / with ObenVerliert
    std::array<Zelle, 2> bevorzugt_{};                       // favoured side, likewise

    // Pieces of the "later in walk order" masks.
    std::array<Worte, MaxZeilen + 1> zeile_{}, ueberZeile_{};             // row j; rows > j
    std::array<Worte, MaxSpalten + 2> spaltenNach_{}, spaltenVor_{};      // columns > i; < i
    std::array<Worte, MaxSpalten + MaxZeilen + 1> anti_{}, ueberAnti_{};  // i + j = D; > D
    std::array<Worte, MaxSpalten + MaxZeilen + 1> diag_{}, unterDiag_{};  // i - j + 16 = d; < d

    // Per bit: column and row (0 for sentinels and bits beyond the board).
    std::array<std::uint8_t, 64 * MaxWorte> spalteVon_{}, zeileVon_{};
};

}  // namespace zorvan
