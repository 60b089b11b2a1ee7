// The move order of the fast search, taken straight from what the ordering
// scores of GeneriereZuege imply instead of generating and scanning the
// list: the bonuses outweigh every column value, so the order is the
// principal variation's move, the first killer, the second killer (each
// once, if it has room), then the other columns by falling column value,
// the lower column first. Columns are picked one at a time, so a cut-off
// skips the rest. ZugfolgeMitVorladen hands each column out with its
// child's cache entry already on its way from memory.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "bewertungscache.h"
#include "engine.h"
#include "groessen.h"
#include "schnellsuche.h"

namespace zorvan {

class SchnelleZugfolge {
public:
    // wertfolge: columns 1..Spalten by falling column value; platz[c]: the
    // place of column c in it as a bit, none for any other c (0 included);
    // offen: the places of the columns with room.
    SchnelleZugfolge(std::uint32_t offen, const std::array<std::uint8_t, MaxSpalten>& wertfolge,
                     const std::array<std::uint32_t, MaxSpalten + 1>& platz, int hvar, int killer1, int killer2)
        : wertfolge_(wertfolge) {
        // The bonus columns in front, each once and only with room (a column
        // off the board has no room); the others as a set of places in
        // wertfolge, so that the next one is the lowest place left.
        assert(hvar >= 0 && hvar <= MaxSpalten && killer1 >= 0 && killer1 <= MaxSpalten && killer2 >= 0 &&
               killer2 <= MaxSpalten);
        const std::uint32_t b1 = platz[hvar] & offen;
        const std::uint32_t b2 = platz[killer1] & offen & ~b1;
        const std::uint32_t b3 = platz[killer2] & offen & ~(b1 | b2);
        // The bonus columns as a queue of bytes, the next one lowest: one
        // register, where an array with a count and a position lived on the
        // stack.
        std::uint32_t vorn = b3 ? static_cast<std::uint32_t>(killer2) : 0;
        vorn = b2 ? vorn << 8 | static_cast<std::uint32_t>(killer1) : vorn;
        vorn_ = b1 ? vorn << 8 | static_cast<std::uint32_t>(hvar) : vorn;
        rest_ = offen & ~(b1 | b2 | b3);
    }

    // The next column to search; 0 when none is left.
    int Naechste() {
        if (vorn_) {
            const int c = static_cast<int>(vorn_ & 0xff);
            vorn_ >>= 8;
            return c;
        }
        if (!rest_) return 0;
        const int c = wertfolge_[std::countr_zero(rest_)];
        rest_ &= rest_ - 1;
        return c;
    }

private:
    const std::array<std::uint8_t, MaxSpalten>& wertfolge_;
    std::uint32_t rest_ = 0;
    std::uint32_t vorn_ = 0;
};

// The move order of a node whose children are the nodes right above the
// leaves: when vorladen (the cache serves the search), every column comes
// with its child's key and cache entry (Platz), and the entry of the column
// after it is fetched from memory while this one's child is searched, so
// each child finds its entry at hand. The first column's entry is fetched
// as the order is made, which the node does before its own tests for a
// line and for messages, so that it has that much longer to come: every
// such node searches its first child, and about 40 % of the nodes right
// above the leaves are first children. Without vorladen it is
// SchnelleZugfolge.
template <Groessenklasse K>
class ZugfolgeMitVorladen {
public:
    ZugfolgeMitVorladen(const Engine& e, const Bewertungscache& cache, bool vorladen, std::uint32_t offen,
                        const std::array<std::uint8_t, MaxSpalten>& wertfolge,
                        const std::array<std::uint32_t, MaxSpalten + 1>& platz, int hvar, int killer1, int killer2)
        : e_(e), cache_(cache), folge_(offen, wertfolge, platz, hvar, killer1, killer2), vorladen_(vorladen) {
        if (vorladen_) hier_ = cache_.SchluesselVon<K.worte>(e.Bits());
        Vorausschauen();
    }

    // The next column to search; 0 when none is left.
    int Naechste() {
        const int c = danach_;
        jetzt_ = spaeter_;
        if (c) Vorausschauen();
        return c;
    }
    // The key and entry of the child of the column Naechste gave last; no
    // entry without vorladen.
    const Bewertungscache::Platz<K.worte>& Platz() const { return jetzt_; }

private:
    // The column after the current one, and its child's entry requested.
    void Vorausschauen() {
        danach_ = folge_.Naechste();
        spaeter_ = {};
        if (vorladen_ && danach_) {
            if constexpr (K.ZugPerBit()) {
                spaeter_ = cache_.Anfordern(Bewertungscache::NachZug(hier_, e_.Bits().SpielbarIn(danach_), e_.AmZug));
            } else {
                const int zelle = SchnelleSuche::FreieZelle<K>(e_, danach_);
                spaeter_ = cache_.Anfordern(Bewertungscache::NachZug(hier_, zelle, e_.AmZug));
            }
        }
    }

    const Engine& e_;
    const Bewertungscache& cache_;
    SchnelleZugfolge folge_;
    const bool vorladen_;
    Bewertungscache::Schluessel<K.worte> hier_{};  // this node's key
    int danach_ = 0;                               // the column after the current one
    Bewertungscache::Platz<K.worte> jetzt_{}, spaeter_{};
};

}  // namespace zorvan
