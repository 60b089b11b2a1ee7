// Scores of leaves already evaluated in the same computer move. Many
// leaves of the search are reached by several move orders, and the
// re-searches of the root driver visit them again.
//
// An entry holds the whole position, never just a hash of it: a collision
// would change the move. Within one computer move the stones alone decide
// everything the evaluation reads: the settings are fixed, the ply is the
// number of stones played since the root, and the side to move follows from
// it (it is part of the entry all the same). Entries of an earlier computer
// move never count (a generation number in every entry), so nothing
// carries over to a position whose ply, rules or size differ.
//
// The table is one block, allocated when the engine is made; a computer
// move allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "bitbrett.h"
#include "typen.h"

namespace zorvan {

class Bewertungscache {
public:
    // 2^15 lines of 64 bytes (2 MB): four entries a line on boards of one
    // word (7 x 6, 7 x 7), two on boards of two words (9 x 8). At level 12
    // one iteration from the empty board meets about 70 000 distinct leaves
    // on 7 x 6 and 350 000 on 9 x 8. On 7 x 6 the time hardly changes from 256 KB to
    // 4 MB; 9 x 8 gains up to 4 MB; beyond that, and under load from other
    // programs, every lookup waits for memory longer than the evaluation it
    // saves.
    static constexpr int LinienBits = 15;
    static constexpr std::size_t Linien = std::size_t{1} << LinienBits;
    static constexpr int LinienWorte = 8;  // 64 bytes
    static constexpr std::size_t Bytes = Linien * LinienWorte * sizeof(std::uint64_t);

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
    // in as many words as one colour's board.
    template <int N>
    struct Schluessel {
        std::uint64_t w[N];
    };
    template <int N>
    Schluessel<N> SchluesselVon(const BitBrett& b) const;
    // The key after a stone of amZug in the cell `zelle` (bit index) that
    // holds the marker of its column now: the stone takes the marker's
    // cell (a key bit only for Rot), and the marker moves up one.
    template <int N>
    static Schluessel<N> Kind(Schluessel<N> k, int zelle, Zelle amZug);

    // The table line (64 bytes) where key k is kept; fetching it early
    // hides the wait for memory.
    template <int N>
    std::uint64_t* Linie(const Schluessel<N>& k) const;
    static void Vorladen(const std::uint64_t* linie) {
#if defined(__GNUC__)
        __builtin_prefetch(linie);
#else
        (void)linie;
#endif
    }

    // The score of key k with amZug to move, if the line holds it.
    template <int N>
    bool Suchen(const std::uint64_t* linie, const Schluessel<N>& k, Zelle amZug, Ganzzahl& wert) const;
    // Enters it in front; the oldest entry of the line makes room.
    template <int N>
    void Eintragen(std::uint64_t* linie, const Schluessel<N>& k, Zelle amZug, Ganzzahl wert);

private:
    // An entry is N words of key and one word with the tag in its high
    // half and the score in its low half; a line holds as many entries as
    // fit, the newest first.
    static constexpr std::uint64_t TagMaske = 0xFFFFFFFF00000000ull;

    void Groesse(const BitBrett& b);
    void Leeren();
    std::uint64_t Marke(Zelle amZug) const { return (std::uint64_t{generation_} << 1 | amZug) << 32; }

    std::unique_ptr<std::uint64_t[]> tafel_;
    std::uint32_t generation_ = 0;  // 0 marks an entry never written
    bool leer_ = true;              // no entry written since the last clearing
    bool aktiv_ = false;

    // Layout for the board size the table was last used with.
    int spalten_ = 0, zeilen_ = 0;
    BitBrett::Worte unten_{};  // row 1 of every column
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
inline Bewertungscache::Schluessel<N> Bewertungscache::Kind(Schluessel<N> k, int zelle, Zelle amZug) {
    if constexpr (N == 1) {
        const std::uint64_t bit = std::uint64_t{1} << zelle;
        k.w[0] = (amZug == Gelb ? k.w[0] & ~bit : k.w[0]) | bit << 1;
    } else {
        const int oben = zelle + 1;
        for (int i = 0; i < N; ++i) {
            if (amZug == Gelb && i == zelle >> 6) k.w[i] &= ~(std::uint64_t{1} << (zelle & 63));
            if (i == oben >> 6) k.w[i] |= std::uint64_t{1} << (oben & 63);
        }
    }
    return k;
}

template <int N>
inline std::uint64_t* Bewertungscache::Linie(const Schluessel<N>& k) const {
    std::uint64_t h = k.w[0] * 0x9E3779B97F4A7C15ull;
    for (int i = 1; i < N; ++i) h = (h ^ (h >> 29) ^ k.w[i]) * 0xBF58476D1CE4E5B9ull;
    return tafel_.get() + (h >> (64 - LinienBits)) * LinienWorte;
}

template <int N>
inline bool Bewertungscache::Suchen(const std::uint64_t* linie, const Schluessel<N>& k, Zelle amZug,
                                    Ganzzahl& wert) const {
    constexpr int E = N + 1, J = LinienWorte / E;
    const std::uint64_t marke = Marke(amZug);
    for (int e = 0; e < J; ++e) {
        const std::uint64_t* p = linie + e * E;
        bool gleich = (p[N] & TagMaske) == marke;
        for (int i = 0; i < N; ++i) gleich &= p[i] == k.w[i];
        if (gleich) {
            wert = static_cast<Ganzzahl>(static_cast<std::int32_t>(static_cast<std::uint32_t>(p[N])));
            return true;
        }
    }
    return false;
}

template <int N>
inline void Bewertungscache::Eintragen(std::uint64_t* p, const Schluessel<N>& k, Zelle amZug, Ganzzahl wert) {
    constexpr int E = N + 1, J = LinienWorte / E;
    for (int e = J - 1; e > 0; --e)
        for (int i = 0; i < E; ++i) p[e * E + i] = p[(e - 1) * E + i];
    for (int i = 0; i < N; ++i) p[i] = k.w[i];
    p[N] = Marke(amZug) | static_cast<std::uint32_t>(static_cast<std::int32_t>(wert));
}

}  // namespace zorvan
