#include "bewertungscache.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "engine.h"

namespace zorvan {

static_assert(sizeof(Engine) + Bewertungscache::Bytes < std::size_t{64} << 20, "the whole engine stays under 64 MB");

namespace {
constexpr std::size_t GrosseSeite = std::size_t{2} << 20;
static_assert(Bewertungscache::Bytes == GrosseSeite, "the table is one large page");
}  // namespace

// The table is read at random, one entry per node, and with 4 KB pages
// most of those reads also had to wait for the address translation. So it
// starts on a 2 MB boundary and asks for one large page (a hint the system
// may ignore). The pages come fresh from the system and read as zero
// until they are first written, so nothing clears them here: a process
// pays only for what its searches touch (clearing would make every process
// write the whole table at its start).
Bewertungscache::Bewertungscache() {
    const std::size_t umfang = Bytes + GrosseSeite;
    void* p = mmap(nullptr, umfang, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Keep the aligned 2 MB and give the rest back.
    const auto anfang = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t tafel = (anfang + GrosseSeite - 1) & ~(GrosseSeite - 1);
    if (tafel > anfang) munmap(p, tafel - anfang);
    if (anfang + umfang > tafel + Bytes)
        munmap(reinterpret_cast<void*>(tafel + Bytes), anfang + umfang - (tafel + Bytes));
    tafel_ = reinterpret_cast<std::uint64_t*>(tafel);
    speicher_.reset(tafel_);
    madvise(tafel_, Bytes, MADV_HUGEPAGE);
}

void Bewertungscache::Freigeben::operator()(std::uint64_t* p) const { munmap(p, Bytes); }

void Bewertungscache::Leeren() {
    if (!leer_) std::fill_n(tafel_, TafelWorte, std::uint64_t{0});
    leer_ = true;
}

void Bewertungscache::Groesse(const BitBrett& b) {
    spalten_ = b.Spalten();
    zeilen_ = b.Zeilen();
    const int stride = zeilen_ + 1;
    // Key, tag and the scores of spalten_ columns, rounded up to a power
    // of two.
    const int worte = (spalten_ * stride + 63) / 64 + 1 + (spalten_ + 3) / 4;
    eintragWorte_ = static_cast<int>(std::bit_ceil(static_cast<unsigned>(worte)));
    // On boards of one word a leaf is cheap to evaluate, and a quarter of
    // the table (512 KB), which stays in the processor's own cache, saves
    // more waiting for memory than the extra evaluations of a smaller
    // table cost, the more so while other programs share the memory;
    // larger boards evaluate dearly and take the whole table.
    const std::size_t worteGenutzt = (spalten_ * stride + 63) / 64 == 1 ? TafelWorte / 4 : TafelWorte;
    eintragMaske_ = (worteGenutzt - 1) & ~static_cast<std::uint64_t>(eintragWorte_ - 1);
    unten_.fill(0);
    for (int c = 1; c <= spalten_; ++c) {
        const int bit = (c - 1) * stride;
        unten_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    // Entries of another layout would be read at the wrong offsets.
    Leeren();
}

void Bewertungscache::Beginnen(const BitBrett& b, const std::array<std::uint8_t, MaxSpalten + 1>& hoehe) {
    if (b.Spalten() != spalten_ || b.Zeilen() != zeilen_) Groesse(b);
    if (++generation_ >= 0x80000000u) {  // the tag keeps 31 bits of it
        Leeren();
        generation_ = 1;
    }

    // Every stone stands on the bottom or on another stone, the colours do
    // not overlap, and the playable cells are the ones right above.
    const BitBrett::Worte& rot = b.Steine(Rot);
    const BitBrett::Worte& gelb = b.Steine(Gelb);
    const BitBrett::Worte& spielbar = b.Spielbar();
    const int stride = zeilen_ + 1;
    const int worte = (spalten_ * stride + 63) / 64;
    bool lueckenlos = true;
    std::uint64_t uebertrag = 0;
    for (int i = 0; i < worte; ++i) {
        const std::uint64_t besetzt = rot[i] | gelb[i];
        const std::uint64_t getragen = (besetzt << 1) | uebertrag | unten_[i];
        std::uint64_t oben = 0;  // the sentinel cells above the top rows
        for (int c = 1; c <= spalten_; ++c) {
            const int bit = c * stride - 1;
            if (bit >> 6 == i) oben |= std::uint64_t{1} << (bit & 63);
        }
        lueckenlos = lueckenlos && (rot[i] & gelb[i]) == 0 && (besetzt & oben) == 0 && (besetzt & ~getragen) == 0 &&
                     spielbar[i] == (getragen & ~besetzt & ~oben);
        uebertrag = besetzt >> 63;
    }
    // Nothing beyond the last column.
    for (int i = worte; i < BitBrett::MaxWorte; ++i) lueckenlos = lueckenlos && (rot[i] | gelb[i] | spielbar[i]) == 0;
    const int letztes = spalten_ * stride;  // first bit after the board
    if (letztes & 63) {
        const std::uint64_t jenseits = ~std::uint64_t{0} << (letztes & 63);
        lueckenlos = lueckenlos && ((rot[worte - 1] | gelb[worte - 1] | spielbar[worte - 1]) & jenseits) == 0;
    }
    // The search derives the keys of children from the heights.
    for (int c = 1; c <= spalten_ && lueckenlos; ++c) {
        int steine = 0;
        for (int r = 0; r < zeilen_; ++r) {
            const int bit = (c - 1) * stride + r;
            steine += static_cast<int>(((rot[bit >> 6] | gelb[bit >> 6]) >> (bit & 63)) & 1);
        }
        lueckenlos = steine == hoehe[c];
    }
    if (lueckenlos) leer_ = false;
    aktiv_ = lueckenlos;
}

}  // namespace zorvan
