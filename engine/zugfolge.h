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
#include <cstdint>

#include "bewertungscache.h"
#include "engine.h"
#include "groessen.h"

namespace zorvan {

class SchnelleZugfolge {
public:
    // wertfolge: columns 1..Spalten by falling column value; rang[c]: the
    // place of column c in it.
    SchnelleZugfolge(const Engine& e, const std::array<std::uint8_t, MaxSpalten>& wertfolge,
                     const std::array<std::uint8_t, MaxSpalten + 1>& rang, int hvar, int killer1, int killer2)
        : e_(e), wertfolge_(wertfolge) {
        // The bonus columns in front, the others as a set of places in
        // wertfolge, so that the next one is the lowest place left.
        std::uint32_t bonus = 0;
        for (int c : {hvar, killer1, killer2}) {
            if (c < 1 || c > e.Spalten || (bonus >> rang[c] & 1)) continue;
            bonus |= std::uint32_t{1} << rang[c];
            if (e.Hoehe[c] < e.Zeilen) vorn_[vornAnzahl_++] = static_cast<std::uint8_t>(c);
        }
        rest_ = ((std::uint32_t{1} << e.Spalten) - 1) & ~bonus;
    }

    // The next column to search; 0 when none is left.
    int Naechste() {
        if (vornPos_ < vornAnzahl_) return vorn_[vornPos_++];
        while (rest_) {
            const int c = wertfolge_[std::countr_zero(rest_)];
            rest_ &= rest_ - 1;
            if (e_.Hoehe[c] < e_.Zeilen) return c;
        }
        return 0;
    }

private:
    const Engine& e_;
    const std::array<std::uint8_t, MaxSpalten>& wertfolge_;
    std::uint32_t rest_ = 0;
    std::uint8_t vorn_[3] = {};
    int vornAnzahl_ = 0, vornPos_ = 0;
};

// The move order of a node whose children are the nodes right above the
// leaves: when vorladen (the cache serves the search), every column comes
// with its child's key and cache entry (Platz), and the entry of the column
// after it is fetched from memory while this one's child is searched, so
// each child finds its entry at hand. Otherwise it is SchnelleZugfolge.
template <int N, int S0>
class ZugfolgeMitVorladen {
public:
    ZugfolgeMitVorladen(const Engine& e, const Bewertungscache& cache, bool vorladen,
                        const std::array<std::uint8_t, MaxSpalten>& wertfolge,
                        const std::array<std::uint8_t, MaxSpalten + 1>& rang, int hvar, int killer1, int killer2)
        : e_(e), cache_(cache), folge_(e, wertfolge, rang, hvar, killer1, killer2), vorladen_(vorladen) {
        if (vorladen_) hier_ = cache_.SchluesselVon<N>(e.Bits());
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
    const Bewertungscache::Platz<N>& Platz() const { return jetzt_; }

private:
    // The column after the current one, and its child's entry requested.
    void Vorausschauen() {
        danach_ = folge_.Naechste();
        spaeter_ = {};
        if (vorladen_ && danach_) {
            const int zelle = (danach_ - 1) * Stride<S0>(e_.Zeilen + 1) + e_.Hoehe[danach_];
            spaeter_ = cache_.Anfordern(Bewertungscache::NachZug(hier_, zelle, e_.AmZug));
        }
    }

    const Engine& e_;
    const Bewertungscache& cache_;
    SchnelleZugfolge folge_;
    const bool vorladen_;
    Bewertungscache::Schluessel<N> hier_{};  // this node's key
    int danach_ = 0;                         // the column after the current one
    Bewertungscache::Platz<N> jetzt_{}, spaeter_{};
};

}  // namespace zorvan
