#include "loeser.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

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

// Nodes a solve on several threads searches on the first one alone; a few
// milliseconds.
constexpr std::uint64_t AlleinKnoten = std::uint64_t{1} << 17;
// Marks of the nodes in work near the root (loeserkern.h, Aufschieben).
constexpr std::size_t ImGange = std::size_t{1} << 14;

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

// The helper threads: each waits for a job, searches the same position as
// the first thread over the same table, and waits again. Whichever thread
// finishes first raises the flag that stops the others (every thread's
// result is the exact one, or bounds that hold).
struct Loeser::Helfer {
    struct Auftrag {
        Kernsuche suche = nullptr;
        Stellung s;
        int spalte = -1;
        bool schwach = false;
        Zustand z;
    };
    struct Ergebnis {
        int lo = 0, hi = 0;
        std::uint64_t knoten = 0;
    };

    Helfer(int anzahl, std::atomic<bool>& fertig) : ergebnisse(static_cast<std::size_t>(anzahl)) {
        for (int k = 0; k < anzahl; ++k) faeden.emplace_back([this, k, &fertig] { Lauf(k, fertig); });
    }
    ~Helfer() {
        {
            std::lock_guard<std::mutex> sperre(mutex);
            ende = true;
        }
        wecker.notify_all();
        for (std::thread& f : faeden) f.join();
    }

    // On the first thread: every helper starts on this job.
    void Beginnen(const Auftrag& a) {
        {
            std::lock_guard<std::mutex> sperre(mutex);
            auftrag = a;
            ++nummer;
            laufend = static_cast<int>(faeden.size());
        }
        wecker.notify_all();
    }

    // On the first thread, once the flag is up: waits until every helper is
    // parked again, and adds what they proved to lo..hi.
    void Abwarten(int& lo, int& hi, std::uint64_t& knoten) {
        std::unique_lock<std::mutex> sperre(mutex);
        zurueck.wait(sperre, [this] { return laufend == 0; });
        for (const Ergebnis& e : ergebnisse) {
            lo = std::max(lo, e.lo);
            hi = std::min(hi, e.hi);
            knoten += e.knoten;
        }
    }

    void Lauf(int k, std::atomic<bool>& fertig) {
        std::uint64_t gesehen = 0;
        for (;;) {
            Auftrag a;
            {
                std::unique_lock<std::mutex> sperre(mutex);
                wecker.wait(sperre, [&] { return ende || nummer != gesehen; });
                if (ende) return;
                gesehen = nummer;
                a = auftrag;
            }
            a.z.helfer = k + 1;
            a.z.knoten = 0;
            Ergebnis e;
            a.suche(a.s, a.z, a.spalte, a.schwach, e.lo, e.hi);
            e.knoten = a.z.knoten;
            fertig.store(true, std::memory_order_relaxed);
            std::lock_guard<std::mutex> sperre(mutex);
            ergebnisse[static_cast<std::size_t>(k)] = e;
            if (--laufend == 0) zurueck.notify_one();
        }
    }

    std::mutex mutex;
    std::condition_variable wecker, zurueck;
    Auftrag auftrag;
    std::uint64_t nummer = 0;  // of the last job
    int laufend = 0;           // helpers still on it
    bool ende = false;
    std::vector<Ergebnis> ergebnisse;
    std::vector<std::thread> faeden;
};

Loeser::Loeser(std::size_t tabellenBytes, int faeden) {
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
    if (faeden > 1) {
        faeden_ = faeden;
        proben_ = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(faeden));
        imGange_ = std::make_unique<std::atomic<std::uint64_t>[]>(ImGange);
        helfer_ = std::make_unique<Helfer>(faeden - 1, fertig_);
    }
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
    z.tabelle = z.nahTabelle = speicher_.get();
    const std::size_t eintraege = worte_ / (Schluesselworte + 1);
    z.volleMaske = (std::uint64_t{1} << (std::bit_width(eintraege) - 1)) - 1;
    z.tabellenMaske = std::min<std::uint64_t>(z.volleMaske, (1u << 15) - 1);
    z.nahMaske = std::min<std::uint64_t>(z.volleMaske, NahEintraege - 1);
    z.generation = generation_;
    z.abbruch = abbruch_;
    z.hatFrist = hatFrist_;
    z.frist = frist_;
    z.knotenGrenze = knotenGrenze_;
    alleKnoten_.store(0, std::memory_order_relaxed);
    fertig_.store(false, std::memory_order_relaxed);
    z.alleKnoten = &alleKnoten_;
    z.fertig = &fertig_;
    if (buch_ && buch_->Fuer(s.spalten, s.zeilen, s.obenVerliert) && Schluesselworte == 1) {
        z.buch = buch_;
        z.buchTiefe = buch_->Tiefe();
    }

    constexpr Kernsuche Kernsatz::*suche = FW == 7 && FH == 6     ? &Kernsatz::k7x6
                                           : FW == 7 && FH == 7   ? &Kernsatz::k7x7
                                           : FW == 9 && FH == 8   ? &Kernsatz::k9x8
                                           : Schluesselworte == 1 ? &Kernsatz::k64
                                                                  : &Kernsatz::k128;
    const Kernsuche kern = Kernwahl().allein.*suche, mehr = Kernwahl().mehr.*suche;
    int lo = 0, hi = 0;
    std::uint64_t knoten = 0;
    if (!helfer_) {
        kern(s, z, spalte, schwach, lo, hi);
        knoten = z.knoten;
    } else {
        // A small solve stays on this thread: waking the helpers and waiting
        // for them would cost more than they save. A larger one goes on from
        // where this one stopped, its entries in the table.
        const bool knapp = knotenGrenze_ && knotenGrenze_ <= AlleinKnoten;
        if (!knapp) z.knotenGrenze = AlleinKnoten;
        kern(s, z, spalte, schwach, lo, hi);
        const bool weiter = lo != hi && !knapp && !(abbruch_ && abbruch_->load(std::memory_order_relaxed)) &&
                            !(hatFrist_ && std::chrono::steady_clock::now() >= frist_);
        if (weiter) {
            z.knotenGrenze = knotenGrenze_;
            z.abgebrochen = false;
            alleKnoten_.store(z.knoten, std::memory_order_relaxed);
            unten_.store(-1000, std::memory_order_relaxed);
            oben_.store(1000, std::memory_order_relaxed);
            for (int k = 0; k < faeden_; ++k) proben_[k].store(KeineProbe, std::memory_order_relaxed);
            z.unten = &unten_;
            z.oben = &oben_;
            z.proben = proben_.get();
            z.faeden = faeden_;
            for (std::size_t k = 0; k < ImGange; ++k) imGange_[k].store(0, std::memory_order_relaxed);
            z.imGange = imGange_.get();
            z.imGangeMaske = ImGange - 1;
            helfer_->Beginnen({mehr, s, spalte, schwach, z});
            int wlo = 0, whi = 0;
            mehr(s, z, spalte, schwach, wlo, whi);
            fertig_.store(true, std::memory_order_relaxed);
            lo = std::max(lo, wlo);
            hi = std::min(hi, whi);
            helfer_->Abwarten(lo, hi, knoten);
        }
        knoten += z.knoten;
    }

    Loesung l;
    l.knoten = knoten;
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
