// Scores of leaves already evaluated in the same computer move, kept with
// the node above them. The root driver's re-searches (outside the
// aspiration window, and of a root move that beat the one-point window)
// and the several move orders that reach a position visit most such nodes
// again, and their leaves with them.
//
// An entry holds the whole position, never just a hash of it: a collision
// would change the move. Within one computer move the stones alone decide
// everything the evaluation reads: the settings are fixed, the ply is the
// number of stones played since the root, and the side to move follows from
// it (it is part of the entry all the same). Entries of an earlier computer
// move never count (a generation number in every entry), so nothing
// carries over to a position whose ply, rules or size differ.
//
// The table is one block, allocated when the engine is made (and left to
// the system to zero); a computer move allocates nothing.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bitbrett.h"
#include "typen.h"

namespace zorvan {

class Bewertungscache {
public:
    // One entry per node right above the leaves: its position, and the
    // score of every child leaf the search has evaluated there. Such a node
    // is met several times in one computer move, and one entry serves all
    // its leaves with a single fetch from memory; keyed by the leaves, the
    // search would evaluate a little less but fetch about twice as often.
    //
    // 2 MB: 32 768 entries of 64 bytes on 9 x 8; boards of one word (7 x 6,
    // 7 x 7) use a quarter of it, 16 384 entries of 32 bytes, which stay in
    // the processor's own cache (see Groesse). A larger table hardly gains
    // and waits longer for memory.
    static constexpr int TafelBits = 18;
    static constexpr std::size_t TafelWorte = std::size_t{1} << TafelBits;
    static constexpr std::size_t Bytes = TafelWorte * sizeof(std::uint64_t);

    Bewertungscache();
    // A copied engine gets a table of its own; entries never outlive the
    // computer move that made them, so there is nothing to take over.
    Bewertungscache(const Bewertungscache&) : Bewertungscache() {}
    Bewertungscache& operator=(const Bewertungscache&) {
        aktiv_ = false;
        return *this;
    }

    // Start of a computer move from the position on b with these column
    // heights: a new generation, and the cache serves the search. A
    // position that is not built from the bottom of its columns, or whose
    // heights do not match its stones (only a position set up by hand can
    // be either), would let two positions with the same key differ, so the
    // cache stays off for it.
    void Beginnen(const BitBrett& b, const std::array<std::uint8_t, MaxSpalten + 1>& hoehe);
    // End of the search: direct searches outside a computer move neither
    // read nor fill the cache.
    void Beenden() { aktiv_ = false; }
    bool Aktiv() const { return aktiv_; }

    // --- For boards of N words (N fixed where the search calls these) ---

    // The key of a position: Rot's stones, and above the stones of every
    // column one marker bit, so that the height is part of it. With Gelb's
    // stones being the rest below the marker, this is the whole position
    // in as many words as one colour's board. On 7 x 6 after the moves 4,
    // 4, 3 (bit numbers as drawn in bitbrett.h):
    //
    //     position          key
    //     . . . . . . .     . . . 1 . . .    row 3
    //     . . . G . . .     . . 1 0 . . .    row 2
    //     . . R R . . .     1 1 1 1 1 1 1    row 1
    //
    // that is bits 0, 7, 14, 15, 21, 23, 28, 35 and 42: the markers of the
    // empty columns in row 1, Rot's stones 14 and 21, the markers 15 and 23
    // above columns 3 and 4; Gelb's stone (22) lies below a marker.
    template <int N>
    struct Schluessel {
        std::uint64_t w[N];
    };
    template <int N>
    Schluessel<N> SchluesselVon(const BitBrett& b) const;

    // The entry where the node with key k is kept, fetched from memory
    // ahead of its use by Vorladen.
    template <int N>
    std::uint64_t* Eintrag(const Schluessel<N>& k) const;
    // A key with its entry, as a node hands them to its child; no entry
    // (null) where the cache is off.
    template <int N>
    struct Platz {
        Schluessel<N> schluessel;
        std::uint64_t* eintrag;
    };
    // The key with its entry, which is on its way from memory from now on.
    template <int N>
    Platz<N> Anfordern(const Schluessel<N>& k) const {
        const Platz<N> p{k, Eintrag(k)};
        Vorladen<N>(p.eintrag);
        return p;
    }
    template <int N>
    static void Vorladen(const std::uint64_t* eintrag) {
#if defined(__GNUC__)
        // GCC drops a prefetch whose address nothing else reads; the empty
        // statement reads it.
        asm volatile("" : : "r"(eintrag));
        // Entries are aligned to their size, a power of two of at most
        // N + 5 words: one 64-byte block up to three words of board.
        __builtin_prefetch(eintrag);
        if constexpr (N + 5 > 8) __builtin_prefetch(eintrag + 8);
#else
        (void)eintrag;
#endif
    }

    // The key after a stone of amZug in the cell `zelle` (bit index) that
    // holds the marker of its column now: the stone takes the marker's
    // cell (a key bit only for Rot), and the marker moves up one. A node two
    // plies above the leaves fetches its next child's entry with it while
    // it searches the child before, so the child finds its entry at hand.
    template <int N>
    static Schluessel<N> NachZug(Schluessel<N> k, int zelle, Zelle amZug) {
        assert((k.w[zelle >> 6] >> (zelle & 63) & 1) && "zelle holds its column's marker");
        if (amZug == Gelb) k.w[zelle >> 6] &= ~(std::uint64_t{1} << (zelle & 63));
        k.w[(zelle + 1) >> 6] |= std::uint64_t{1} << ((zelle + 1) & 63);
        return k;
    }
    // The same on boards of one word with the cell as its bit.
    static Schluessel<1> NachZug(Schluessel<1> k, std::uint64_t zelle, Zelle amZug) {
        assert((k.w[0] & zelle) && "zelle holds its column's marker");
        k.w[0] = (amZug == Gelb ? k.w[0] & ~zelle : k.w[0]) | zelle << 1;
        return k;
    }

    // Whether the entry is the one of key k with amZug to move; Oeffnen
    // makes it so: kept when it is already, else taken over with no leaf
    // score known (Uebernehmen).
    template <int N>
    bool Haelt(const std::uint64_t* eintrag, const Schluessel<N>& k, Zelle amZug) const;
    template <int N>
    void Uebernehmen(std::uint64_t* eintrag, const Schluessel<N>& k, Zelle amZug);
    template <int N>
    void Oeffnen(std::uint64_t* eintrag, const Schluessel<N>& k, Zelle amZug) {
        if (!Haelt(eintrag, k, amZug)) Uebernehmen(eintrag, k, amZug);
    }

    // The leaf scores of an open entry, as its node reads and writes them
    // (null without an entry): the field of column c starts at byte 2 * c,
    // so each leaf finds its field in one step.
    template <int N>
    static unsigned char* Felder(std::uint64_t* eintrag) {
        assert((!eintrag || eintrag[N] != 0) && "an open entry");
        return eintrag ? reinterpret_cast<unsigned char*>(eintrag + N + 1) - 2 : nullptr;
    }
    // The score of the leaf after a stone in column c (1..16), if it is
    // known, and entering it.
    static bool Lesen(const unsigned char* felder, int c, Ganzzahl& wert) {
        assert(c >= 1 && c <= MaxSpalten);
        std::uint16_t roh;
        std::memcpy(&roh, felder + 2 * c, sizeof roh);
        wert = static_cast<Ganzzahl>(static_cast<std::int16_t>(roh));
        return roh != Unbekannt;
    }
    static void Schreiben(unsigned char* felder, int c, Ganzzahl wert) {
        assert(c >= 1 && c <= MaxSpalten && wert > -Unendlich && wert < Unendlich);
        const auto roh = static_cast<std::uint16_t>(static_cast<std::int16_t>(wert));
        std::memcpy(felder + 2 * c, &roh, sizeof roh);
    }

private:
    // An entry is N words of key, one word of tag (generation and side to
    // move; 0 in an entry never written) and four 16-bit leaf scores a word
    // for columns 1..16, rounded up to a power of two of words. Every score
    // fits in 16 bits; the one that never occurs marks a leaf not yet
    // evaluated. On 7 x 6 (N = 1, 32 bytes):
    //
    //     word 0    the key
    //     word 1    generation << 1 | side to move
    //     word 2    the scores after a stone in column 1, 2, 3, 4
    //     word 3    ... in column 5, 6, 7; one field unused
    static constexpr std::uint16_t Unbekannt = 0x8000;
    static constexpr std::uint64_t AlleUnbekannt = 0x8000800080008000ull;

    void Groesse(const BitBrett& b);
    void Leeren();
    std::uint64_t Marke(Zelle amZug) const { return std::uint64_t{generation_} << 1 | amZug; }

    struct Freigeben {
        void operator()(std::uint64_t* p) const;
    };
    std::unique_ptr<std::uint64_t, Freigeben> speicher_;
    std::uint64_t* tafel_;          // speicher_: 2 MB, aligned to 2 MB
    std::uint32_t generation_ = 0;  // 0 marks an entry never written
    bool leer_ = true;              // no entry written since the last clearing
    bool aktiv_ = false;

    // Layout for the board size the table was last used with.
    int spalten_ = 0, zeilen_ = 0;
    int eintragWorte_ = 4;  // a power of two, so an entry never straddles more 64-byte blocks than it must
    std::uint64_t eintragMaske_ =
        (TafelWorte / 4 - 1) & ~std::uint64_t{3};  // the words used, less the place inside an entry
    BitBrett::Worte unten_{};                      // row 1 of every column
};

template <int N>
inline Bewertungscache::Schluessel<N> Bewertungscache::SchluesselVon(const BitBrett& b) const {
    const BitBrett::Worte& rot = b.Steine(Rot);
    const BitBrett::Worte& gelb = b.Steine(Gelb);
    Schluessel<N> k;
    std::uint64_t uebertrag = 0;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t besetzt = rot[i] | gelb[i];
        k.w[i] = rot[i] | (((besetzt << 1) | uebertrag | unten_[i]) & ~besetzt);
        uebertrag = besetzt >> 63;
    }
    return k;
}

template <int N>
inline std::uint64_t* Bewertungscache::Eintrag(const Schluessel<N>& k) const {
    std::uint64_t h = k.w[0] * 0x9E3779B97F4A7C15ull;
    for (int i = 1; i < N; ++i) h = (h ^ (h >> 29) ^ k.w[i]) * 0xBF58476D1CE4E5B9ull;
    // The top bits of h number the entry; taken as a word index with the
    // entry's low bits cleared, the same entry needs no multiply.
    return tafel_ + ((h >> (64 - TafelBits)) & eintragMaske_);
}

template <int N>
inline bool Bewertungscache::Haelt(const std::uint64_t* p, const Schluessel<N>& k, Zelle amZug) const {
    assert(aktiv_ && p == Eintrag(k) && amZug != Leer);
    bool gleich = p[N] == Marke(amZug);
    for (int i = 0; i < N; ++i) gleich &= p[i] == k.w[i];
    return gleich;
}

template <int N>
inline void Bewertungscache::Uebernehmen(std::uint64_t* p, const Schluessel<N>& k, Zelle amZug) {
    assert(aktiv_ && p == Eintrag(k) && amZug != Leer);
    for (int i = 0; i < N; ++i) p[i] = k.w[i];
    p[N] = Marke(amZug);
    for (int i = N + 1; i < eintragWorte_; ++i) p[i] = AlleUnbekannt;
}

}  // namespace zorvan
