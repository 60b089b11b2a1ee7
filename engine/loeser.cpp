#include "loeser.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "loeserkern.h"

namespace zorvan::loeser {

namespace {

// The cells of the board in the solver's own order: column by column from
// the left, each column's rows from the bottom and then its guard cell.
int Zellen(int spalten, int zeilen) { return spalten * (zeilen + 1); }

// A line of four of one colour on a board given as a grid; for the end of
// the game, not for the search.
bool HatReihe(const Stellung& s, bool rot) {
    auto stein = [&](int c, int r) {
        if (c < 0 || c >= s.spalten || r < 0 || r >= s.hoehe[c]) return false;
        return ((s.rot[c] >> r) & 1) == (rot ? 1 : 0);
    };
    constexpr int Richtung[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int c = 0; c < s.spalten; ++c)
        for (int r = 0; r < s.hoehe[c]; ++r) {
            if (!stein(c, r)) continue;
            for (const auto& d : Richtung) {
                int k = 1;
                while (k < 4 && stein(c + k * d[0], r + k * d[1])) ++k;
                if (k == 4) return true;
            }
        }
    return false;
}

}  // namespace

int Stellung::Steine() const {
    int n = 0;
    for (int c = 0; c < spalten; ++c) n += hoehe[c];
    return n;
}

bool Stellung::RotAmZug() const { return Steine() % 2 == 0; }

bool Stellung::Spielen(int spalte) {
    if (spalte < 0 || spalte >= spalten || hoehe[spalte] >= zeilen) return false;
    if (RotAmZug()) rot[spalte] = static_cast<std::uint16_t>(rot[spalte] | (1u << hoehe[spalte]));
    ++hoehe[spalte];
    return true;
}

std::size_t Stellung::ZuegeSpielen(const char* zuege) {
    std::size_t k = 0;
    for (; zuege[k]; ++k) {
        const char z = zuege[k];
        const int spalte = z >= '1' && z <= '9' ? z - '1' : z >= 'a' && z <= 'g' ? z - 'a' + 9 : -1;
        if (Beendet(*this) || !Spielen(spalte)) break;
    }
    return k;
}

bool Passt(int spalten, int zeilen) {
    return spalten >= 1 && spalten <= MaxSpalten && zeilen >= 1 && zeilen <= MaxZeilen &&
           Zellen(spalten, zeilen) <= 128;
}

bool Beendet(const Stellung& s) {
    if (HatReihe(s, true) || HatReihe(s, false)) return true;
    if (s.Steine() == s.spalten * s.zeilen) return true;
    if (s.obenVerliert)
        for (int c = 0; c < s.spalten; ++c)
            if (s.hoehe[c] == s.zeilen) return true;
    return false;
}

namespace {

// The public score of a fine one: half of it, toward zero.
int Punkte(int fein) { return fein / 2; }

// The search built for this processor, chosen once.
const Kerne& Kernwahl() {
#if defined(__x86_64__) || defined(__i386__)
    static const Kerne& kerne = __builtin_cpu_supports("popcnt") ? KerneMitPopcnt : KerneOhnePopcnt;
    return kerne;
#else
    return KerneOhnePopcnt;
#endif
}

}  // namespace

const Kerne KerneOhnePopcnt = AlleKerne();

Loeser::Loeser(std::size_t tabellenBytes) {
    // At least a few thousand entries of the largest kind, in whole large
    // pages on a large-page boundary, and asked for as large pages: the
    // table is read at random, and every read would otherwise wait for the
    // address translation too. Touched once here, so that no page is
    // faulted in during a solve.
    constexpr std::size_t GrosseSeite = std::size_t{2} << 20;
    const std::size_t bytes =
        (std::max<std::size_t>(tabellenBytes, 3 * 8 * 4096) + GrosseSeite - 1) / GrosseSeite * GrosseSeite;
    worte_ = bytes / sizeof(std::uint64_t);
    speicher_.reset(static_cast<std::uint64_t*>(std::aligned_alloc(GrosseSeite, bytes)));
    if (!speicher_) throw std::bad_alloc();
    madvise(speicher_.get(), bytes, MADV_HUGEPAGE);
    std::memset(speicher_.get(), 0, bytes);
}

void Loeser::Freigabe::operator()(std::uint64_t* p) const { std::free(p); }

Loeser::~Loeser() = default;

void Loeser::TabelleLeeren() {
    if (++generation_ == 0) {
        std::memset(speicher_.get(), 0, worte_ * sizeof(std::uint64_t));
        generation_ = 1;
    }
}

Loesung Loeser::Loese(const Stellung& s, bool schwach) { return Zugwert(s, -1, schwach); }

Loesung Loeser::Zugwert(const Stellung& s, int spalte, bool schwach) {
    // The game's three sizes compiled specially.
    if (s.spalten == 7 && s.zeilen == 6) return Rechne<std::uint64_t, 7, 6>(s, spalte, schwach);
    if (s.spalten == 7 && s.zeilen == 7) return Rechne<std::uint64_t, 7, 7>(s, spalte, schwach);
    if (s.spalten == 9 && s.zeilen == 8) return Rechne<Wort128, 9, 8>(s, spalte, schwach);
    if (Zellen(s.spalten, s.zeilen) <= 64) return Rechne<std::uint64_t, 0, 0>(s, spalte, schwach);
    return Rechne<Wort128, 0, 0>(s, spalte, schwach);
}

template <class Wort, int FW, int FH>
Loesung Loeser::Rechne(const Stellung& s, int spalte, bool schwach) {
    assert(Passt(s.spalten, s.zeilen) && !Beendet(s));
    // Entries of another board or rule hold nothing of use, and their keys
    // would mean other positions; entries of another key width are laid out
    // differently, and all of their words are cleared.
    constexpr int Schluesselworte = sizeof(Wort) / 8;
    const int form = (s.spalten * 32 + s.zeilen) * 2 + (s.obenVerliert ? 1 : 0);
    if (form != letzteForm_) {
        TabelleLeeren();
        letzteForm_ = form;
    }
    if (Schluesselworte != letzteBreite_) {
        if (letzteBreite_ != 0) {
            std::memset(speicher_.get(), 0, worte_ * sizeof(std::uint64_t));
            generation_ = 1;
        }
        letzteBreite_ = Schluesselworte;
    }
    Zustand z;
    z.tabelle = speicher_.get();
    const std::size_t eintraege = worte_ / (Schluesselworte + 1);
    z.volleMaske = (std::uint64_t{1} << (std::bit_width(eintraege) - 1)) - 1;
    z.tabellenMaske = std::min<std::uint64_t>(z.volleMaske, (1u << 15) - 1);
    z.nahMaske = std::min<std::uint64_t>(z.volleMaske, NahEintraege - 1);
    z.generation = generation_;
    z.abbruch = abbruch_;
    z.hatFrist = hatFrist_;
    z.frist = frist_;
    z.knotenGrenze = knotenGrenze_;
    if (buch_ && buch_->Fuer(s.spalten, s.zeilen, s.obenVerliert) && Schluesselworte == 1) {
        z.buch = buch_;
        z.buchTiefe = buch_->Tiefe();
    }

    constexpr Kernsuche Kerne::*suche = FW == 7 && FH == 6     ? &Kerne::k7x6
                                        : FW == 7 && FH == 7   ? &Kerne::k7x7
                                        : FW == 9 && FH == 8   ? &Kerne::k9x8
                                        : Schluesselworte == 1 ? &Kerne::k64
                                                               : &Kerne::k128;
    int lo = 0, hi = 0;
    (Kernwahl().*suche)(s, z, spalte, schwach, lo, hi);

    Loesung l;
    l.knoten = z.knoten;
    l.exakt = lo == hi;
    if (schwach) {
        lo = (lo > 0) - (lo < 0);
        hi = (hi > 0) - (hi < 0);
        l.untere = lo;
        l.obere = hi;
        l.punkte = lo;
        return l;
    }
    l.untere = Punkte(lo);
    l.obere = Punkte(hi);
    l.punkte = l.untere;
    if (l.exakt) {
        const int n = s.Steine(), N = s.spalten * s.zeilen;
        l.halbzuege = lo == 0 ? N - n : N + 2 - (lo < 0 ? -lo : lo) - n;
    }
    return l;
}

}  // namespace zorvan::loeser
