// The solver's search, compiled twice: once for the baseline processor
// and once with the POPCNT instruction (loeserpopcnt.cpp), which the
// ordering of moves counts bits with at every node; without it each count
// is a library call, and the search took about a tenth longer. Everything
// here lies in an unnamed namespace, so each of the two gets its own copy
// and neither's code is ever linked in for the other's. Only this file and
// the two that build the search include it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>

#include "buch.h"
#include "loeser.h"

namespace zorvan::loeser {

__extension__ typedef unsigned __int128 Wort128;

// Scores inside the search are finer than the public ones, so that the
// top-row rule's losses (decided by the loser's stone) and its wins stay
// apart: a game decided with E stones on the board is worth W*H + 2 - E to
// the winner and the negative to the loser, a draw 0. The public score is
// half of it, rounded toward zero, and E tells the half-moves to the end.
struct Loeser::Zustand {
    std::uint64_t* tabelle = nullptr;
    std::uint64_t* nahTabelle = nullptr;
    // The part of the table in use: a small solve keeps its entries close
    // together, in the processor's caches; the part doubles as the nodes
    // grow, and an entry stays where it was for half of the keys.
    std::uint64_t tabellenMaske = 0, volleMaske = 0, nahMaske = 0;
    // Once the whole table is in use, entries far from the end come in
    // pairs (loeserkern.h, Speichern).
    bool paare = false;
    std::uint32_t generation = 1;
    const std::atomic<bool>* abbruch = nullptr;
    bool hatFrist = false;
    std::chrono::steady_clock::time_point frist{};
    std::uint64_t knotenGrenze = 0;
    std::uint64_t knoten = 0;  // this thread's
    bool abgebrochen = false;
    // What the threads of one solve share: their nodes together, which the
    // part of the table in use and the node budget follow, so that every
    // thread finds an entry where another put it; and the flag that stops
    // the others once one of them has the result.
    std::atomic<std::uint64_t>* alleKnoten = nullptr;
    const std::atomic<bool>* fertig = nullptr;
    // 0 for the calling thread, 1.. for the helpers.
    int helfer = 0;
    // With several threads: the interval of the root's score they narrow
    // together, each thread's probe (the search window's lower end;
    // KeineProbe: none) and this thread's, and whether it stopped only
    // because that probe is decided.
    std::atomic<int>*unten = nullptr, *oben = nullptr;
    std::atomic<int>* proben = nullptr;
    int faeden = 1;
    int probe = 0;
    bool veraltet = false;
    // The nodes of fewer stones than teilenBis, at most Marken below the
    // root, mark themselves in imGange while their moves are searched
    // (Aufschieben); marken the thread's, by depth below the root.
    static constexpr int Marken = 16;
    std::atomic<std::uint64_t>* imGange = nullptr;
    std::uint64_t imGangeMaske = 0;
    int teilenBis = 0;
    struct Marke {
        std::atomic<std::uint64_t>* platz;
        std::uint64_t wert;
    } marken[Marken] = {};
    int markiert = 0;
    // The book, and the most stones of a position it holds (-1: none).
    const Buch* buch = nullptr;
    int buchTiefe = -1;
};

// One search per board size compiled specially: the result of the position
// (spalte < 0) or of the side to move playing spalte, in fine scores; lo..hi
// what was proved.
using Kernsuche = void (*)(const Stellung& s, Loeser::Zustand& z, int spalte, bool schwach, int& lo, int& hi);
struct Kernsatz {
    Kernsuche k7x6, k7x7, k9x8, k64, k128;
};
// Each built twice: for one thread alone, and for several, whose work
// (the marks, the probes given up, the parts of the table of the helpers)
// the one thread does not pay for.
struct Kerne {
    Kernsatz allein, mehr;
};
extern const Kerne KerneOhnePopcnt;  // loeser.cpp
extern const Kerne KerneMitPopcnt;   // loeserpopcnt.cpp

namespace {

// The builtin, not std::popcount: an inline library function might be
// emitted out of line by both copies, and the linker keep the one with
// the instruction for the baseline too.
inline int Bits(std::uint64_t w) { return __builtin_popcountll(w); }
inline int Bits(Wort128 w) {
    return __builtin_popcountll(static_cast<std::uint64_t>(w)) +
           __builtin_popcountll(static_cast<std::uint64_t>(w >> 64));
}

// A table entry: the key in one or two words, then one word with the lower
// and upper bound, the best column (0xff: none) and the generation that
// wrote it (0: never written), in 32 bits: with 8 the whole table was wiped
// every 255 clears, which on a set of short solves took three times as
// long as the solves.
constexpr int UnbekanntUnten = -127, UnbekanntOben = 127;
constexpr int KeineProbe = -1000;
// How many stones below the root the threads mark the nodes they search
// (Aufschieben); measured on 7x6 positions of 2 stones, 8 threads: 4 and
// 8 took 1.3 to 1.5 times as long as 12 to 20, 26 longer again.
constexpr int TeilenSteine = Loeser::Zustand::Marken;
constexpr std::uint8_t KeinZug = 0xff;
// How many empty cells a node needs to look up its children's entries first;
// with fewer, down to EtcBreitLeer, a node of at least EtcBreitZuege moves
// does too: a wide node's subtrees are large enough for the reads (9x8
// columns of 36 stones took about 0.95 of the time, the 7x6 sets as long).
// ETC at every node of more than 14 empty cells took 9x8 columns 0.93, but
// the 7x6 sets up to 1.07 of the time; more than 5 empty cells with at
// least 5 moves 0.95 on 9x8 and 1.04 on Test_L1_R1.
constexpr int EtcLeer = 20, EtcBreitLeer = 12, EtcBreitZuege = 6;
// Nodes with at most this many empty cells keep their entries in the first
// NahEintraege of the table, which stay in the processor's caches: there
// are most of the nodes, each with a small subtree, and a read from memory
// would cost more than the subtree. Without it, the public sets of 15 to
// 28 plies took about 1.15 times as long.
constexpr int NahLeer = 16;
// Nodes with at most this many empty cells keep their own key, not the
// smaller of it and its mirror image's: near the end a position and its
// mirror image are rarely both reached, and mirroring the key (a shift per
// column) at every node and child cost more than the entries it shared: the
// 7x6 sets took about 1.05, 9x8 positions of 36 stones 1.2 times as long.
// With 12 it saved nothing, with 20 less than with 16.
constexpr int SpiegelLeer = 16;
constexpr std::uint64_t NahEintraege = std::uint64_t{1} << 17;
// See Mitte.
constexpr int NaheRemis = 10;

// FW x FH: a board size compiled specially, its shifts and loops fixed;
// 0 x 0 takes the size from the position. Mehr: one of several threads.
template <class Wort, int FW, int FH, bool Mehr>
class Kern {
public:
    static constexpr int Schluesselworte = sizeof(Wort) / 8;
    static constexpr int Eintragsworte = Schluesselworte + 1;

    Kern(const Stellung& s, Loeser::Zustand& z) : z_(z) {
        W_ = s.spalten;
        H_ = s.zeilen;
        H1_ = H_ + 1;
        N_ = W_ * H_;
        oben_ = s.obenVerliert;
        const Wort eins = 1;
        spalte0_ = (eins << H_) - 1;
        for (int c = 0; c < W_; ++c) {
            spalte_[c] = spalte0_ << (c * H1_);
            unten_ |= eins << (c * H1_);
            obereReihe_ |= eins << (c * H1_ + H_ - 1);
            for (int r = 1; r < H_; r += 2) geradeZeilen_ |= eins << (c * H1_ + r);
        }
        brett_ = unten_ * spalte0_;
        // The centre columns first, they take part in the most lines, then
        // outward by turns: 3 2 4 1 5 0 6 on 7 columns, 1 2 0 3 on 4.
        for (int k = 0; k < W_; ++k) {
            const int seite = (k % 2 ? -1 : 1) * (W_ % 2 ? 1 : -1);
            reihenfolge_[k] = (W_ - 1) / 2 + seite * ((k + 1) / 2);
        }

        const bool rotAmZug = s.RotAmZug();
        for (int c = 0; c < W_; ++c) {
            const Wort spalteBits = (eins << s.hoehe[c]) - 1;
            const Wort rotBits = static_cast<Wort>(s.rot[c]) & spalteBits;
            maske_ |= spalteBits << (c * H1_);
            eigene_ |= (rotAmZug ? rotBits : spalteBits & ~rotBits) << (c * H1_);
        }
        n_ = s.Steine();
    }

    // The result of the position, or of the side to move playing spalte
    // (>= 0), in fine scores; lo..hi what was proved.
    void Rechne(int spalte, bool schwach, int& lo, int& hi) {
        if (spalte < 0) {
            Bewerte(eigene_, maske_, n_, schwach, lo, hi);
            return;
        }
        const Wort zug = Moeglich(maske_) & spalte_[spalte];
        assert(zug);
        const int jetzt = N_ + 1 - n_;  // decided by this very stone
        if (Gewinnfelder(eigene_, maske_) & zug) {
            lo = hi = jetzt;
        } else if (oben_ && (zug & obereReihe_)) {
            lo = hi = -jetzt;
        } else if (n_ + 1 == N_) {
            lo = hi = 0;
        } else {
            int klo = 0, khi = 0;
            Bewerte(eigene_ ^ maske_, maske_ | zug, n_ + 1, schwach, klo, khi);
            lo = -khi;
            hi = -klo;
        }
    }

    int Steine() const { return n_; }
    int Zellen() const { return N_; }

private:
    int Breite() const { return FW ? FW : W_; }
    int Hoehe() const { return FH ? FH : H_; }

    Wort Moeglich(Wort maske) const { return (maske + unten_) & brett_; }

    // The empty cells where a stone of pos would complete a line.
    Wort Gewinnfelder(Wort pos, Wort maske) const {
        const int H = Hoehe(), H1 = H + 1;
        Wort r = (pos << 1) & (pos << 2) & (pos << 3);
        for (const int s : {H1, H, H1 + 1}) {
            Wort p = (pos << s) & (pos << (2 * s));
            r |= p & (pos << (3 * s));
            r |= p & (pos >> s);
            p = (pos >> s) & (pos >> (2 * s));
            r |= p & (pos << s);
            r |= p & (pos >> (3 * s));
        }
        return r & (brett_ ^ maske);
    }

    // Whether the stones of pos's opponent leave pos some line of four
    // still to complete: four cells in a row that hold none of them.
    bool KannGewinnen(Wort gegner) const {
        const int H = Hoehe(), H1 = H + 1;
        const Wort frei = brett_ & ~gegner;
        Wort r = frei & (frei >> 1) & (frei >> 2) & (frei >> 3);
        for (const int s : {H1, H, H1 + 1}) r |= frei & (frei >> s) & (frei >> (2 * s)) & (frei >> (3 * s));
        return r != 0;
    }

    // The second player to move, with an even number of rows: the first player
    // may answer every move right above it. The columns of an even height then
    // stay even, and their odd rows (counted from 1) go to the second player;
    // those of an odd height stay odd, but for one whose top the second player
    // takes, which the first answers in another odd one: any of their cells may
    // be the second player's. In one of them, an empty cell in an odd row where
    // the first player completes a line comes to it, as the second player must
    // fill the column below it first, at the latest once all other columns are
    // full. If the second player has no line among what may be its cells, the
    // first wins there: an upper bound of the side to move's score, given only
    // where it cuts.
    // (9x8 columns of 36 stones took 0.88 of the nodes and 0.87 of the time,
    // the first 100 lines of Test_L1_R3 0.87, Test_L2_R2 0.94, Test_L1_R2 0.96,
    // the other 7x6 sets as long. A threat in a column of an even height, in an
    // even row, is the first player's as well, but there the top of the last
    // odd column leaves it no answer that keeps the others' parity.)
    int Zugzwang(Wort eigene, Wort maske, Wort moeglich, Wort gegnerGewinn, int n, int alpha) const {
        const int N = Breite() * Hoehe();
        int max = N - 1 - n;
        const Wort wild = Darueber(moeglich & geradeZeilen_);
        const Wort drohungen = gegnerGewinn & wild & ~geradeZeilen_;
        if (!drohungen) return max;
        const Wort leer = brett_ & ~maske;
        const Wort basis = eigene | (leer & ~wild & ~geradeZeilen_) | wild;
        for (int c = 0; c < Breite(); ++c) {
            const Wort d = drohungen & spalte_[c];
            if (!d) continue;
            const Wort t = d & (~d + 1);
            const Wort bis = spalte_[c] & (t | (t - 1));
            const int spaetestens = n + Bits(leer & ~spalte_[c]) + Bits(leer & bis);
            const int wert = -(N + 2 - spaetestens);
            if (wert > alpha || wert >= max) continue;
            const Wort vielleichtEigene =
                (basis & ~spalte_[c]) | (eigene & spalte_[c]) | (leer & bis & ~t & geradeZeilen_);
            if (!KannGewinnen(brett_ & ~vielleichtEigene)) max = wert;
        }
        return max;
    }

    // Whether some move of the candidates leaves the opponent no answer
    // after which the side to move cannot complete a line at once.
    bool Doppelt(Wort eigene, Wort maske, Wort kandidaten) const {
        for (int c = 0; c < Breite(); ++c) {
            const Wort bit = kandidaten & spalte_[c];
            if (!bit) continue;
            const Wort gewinn = Gewinnfelder(eigene | bit, maske | bit);
            const Wort danach = Moeglich(maske | bit);
            const Wort jetzt = gewinn & danach;
            if ((jetzt & (jetzt - 1)) || (jetzt & (gewinn >> 1)) || !(danach & ~(gewinn >> 1))) return true;
        }
        return false;
    }

    // The cells of x's columns from x up.
    Wort Darueber(Wort x) const {
        for (int r = 1; r < Hoehe(); ++r) x |= (x << 1) & brett_;
        return x;
    }

    Wort Spiegel(Wort schluessel) const {
        const int W = Breite(), H1 = Hoehe() + 1;
        const Wort spalte = (Wort{1} << H1) - 1;
        Wort m = 0;
        for (int c = 0; c < W; ++c) m |= ((schluessel >> (c * H1)) & spalte) << ((W - 1 - c) * H1);
        return m;
    }

    // A position and its mirror image share one entry, under the smaller
    // key.
    Wort Kanonisch(Wort schluessel) const { return std::min(schluessel, Spiegel(schluessel)); }

    // The key of a node with n stones; the child's key follows the same
    // rule, so that its entry is found where the child stored it.
    Wort Schluessel(Wort roh, int n) const { return n >= Breite() * Hoehe() - SpiegelLeer ? roh : Kanonisch(roh); }

    // The low bits of the entry's place depend on every bit of the key: the
    // part of the table in use is chosen by them.
    std::uint64_t Index(Wort schluessel, int n) const {
        std::uint64_t h = static_cast<std::uint64_t>(schluessel) * 0x9e3779b97f4a7c15ULL;
        if constexpr (Schluesselworte == 2) h ^= static_cast<std::uint64_t>(schluessel >> 64) * 0xc2b2ae3d27d4eb4fULL;
        h ^= h >> 32;
        h *= 0xd6e8feb86659fd93ULL;
        return (h ^ (h >> 32)) & (Weit(n) ? z_.tabellenMaske : z_.nahMaske);
    }

    // A node of n stones far from the end: its entry is not in the part
    // kept in the caches.
    bool Weit(int n) const { return n < Breite() * Hoehe() - NahLeer; }
    // Its entry is one of a pair (Speichern).
    bool Paar(int n) const { return z_.paare && Weit(n); }

    // The place of a node's entry; of a pair, the first.
    std::uint64_t* Eintrag(Wort schluessel, int n) const {
        std::uint64_t i = Index(schluessel, n);
        if (Paar(n)) i &= ~std::uint64_t{1};
        if constexpr (!Mehr) return z_.tabelle + i * Eintragsworte;
        return (Weit(n) ? z_.tabelle : z_.nahTabelle) + i * Eintragsworte;
    }

    // Several threads read and write the table without a lock, each word on
    // its own (relaxed atomics: plain moves on x86), so an entry may be
    // read half before and half after another thread's write. A key word
    // therefore holds the key XOR a mix of the data word: words of two
    // writes give a key that is not the reader's, but for a chance of the
    // order of 2^-64. (The data itself XORed in would leave more: two
    // entries written in one solve differ in their low 24 bits only, and so
    // may keys that share a place. Shifts and XORs around the
    // multiplication cost the search on one thread 1.5 % more instructions.)
    static std::uint64_t Mischung(std::uint64_t d) { return d * 0xbf58476d1ce4e5b9ULL; }
    static std::uint64_t Laden(const std::uint64_t& w) {
        return std::atomic_ref<const std::uint64_t>(w).load(std::memory_order_relaxed);
    }
    static void Ablegen(std::uint64_t& w, std::uint64_t wert) {
        std::atomic_ref<std::uint64_t>(w).store(wert, std::memory_order_relaxed);
    }

    // Whether e holds this key's entry of this solve; d its data word: the
    // lower bound (bits 0..7), the upper (8..15), the best move (16..23),
    // the node's stones (24..31) and the generation.
    bool Lesen(const std::uint64_t* e, Wort schluessel, std::uint64_t& d) const {
        d = Laden(e[Schluesselworte]);
        const std::uint64_t m = Mischung(d);
        // One test of both, which a branch each made slower.
        std::uint64_t anders = (Laden(e[0]) ^ m ^ static_cast<std::uint64_t>(schluessel)) | ((d >> 32) ^ z_.generation);
        if constexpr (Schluesselworte == 2) anders |= Laden(e[1]) ^ m ^ static_cast<std::uint64_t>(schluessel >> 64);
        return anders == 0;
    }

    // The entry of the node of n stones with this key at e (from Eintrag),
    // or nullptr; d its data word.
    const std::uint64_t* Finden(const std::uint64_t* e, Wort schluessel, int n, std::uint64_t& d) const {
        if (Lesen(e, schluessel, d)) return e;
        if (Paar(n) && Lesen(e + Eintragsworte, schluessel, d)) return e + Eintragsworte;
        return nullptr;
    }

    void Speichern(Wort schluessel, int n, int lo, int hi, int zug) {
        std::uint64_t* e = Eintrag(schluessel, n);
        std::uint64_t d;
        if (const std::uint64_t* alt = Finden(e, schluessel, n, d)) {
            e = const_cast<std::uint64_t*>(alt);
            lo = std::max(lo, static_cast<int>(static_cast<std::int8_t>(d & 0xff)));
            hi = std::min(hi, static_cast<int>(static_cast<std::int8_t>((d >> 8) & 0xff)));
            if (zug == KeinZug) zug = static_cast<int>((d >> 16) & 0xff);
        } else if (Paar(n)) {
            // The first of a pair keeps the node of the fewer stones, whose
            // subtree is the larger; the second takes what it gives way to,
            // or the newer node. Until the table is full an entry is rarely
            // lost, and pairs from the start cost the 7x6 sets 1 to 5 % of
            // their time for no node saved; once it is full, the empty 7x6
            // board took 0.88 of the nodes on 64 MiB, the empty 7x7 on 8
            // threads and 2 GiB 0.65.
            std::uint64_t* zweiter = e + Eintragsworte;
            const std::uint64_t erster = Laden(e[Schluesselworte]);
            if ((erster >> 32) == z_.generation) {
                if (static_cast<int>((erster >> 24) & 0xff) < n)
                    e = zweiter;
                else
                    for (int k = 0; k < Eintragsworte; ++k) Ablegen(zweiter[k], Laden(e[k]));
            }
        }
        d = static_cast<std::uint64_t>(static_cast<std::uint8_t>(lo)) |
            static_cast<std::uint64_t>(static_cast<std::uint8_t>(hi)) << 8 |
            static_cast<std::uint64_t>(zug & 0xff) << 16 | static_cast<std::uint64_t>(n) << 24 |
            static_cast<std::uint64_t>(z_.generation) << 32;
        const std::uint64_t m = Mischung(d);
        Ablegen(e[0], static_cast<std::uint64_t>(schluessel) ^ m);
        if constexpr (Schluesselworte == 2) Ablegen(e[1], static_cast<std::uint64_t>(schluessel >> 64) ^ m);
        Ablegen(e[Schluesselworte], d);
    }

    // Near the root on several threads: a thread that finds a child in
    // another thread's search takes the others first, so that the threads
    // spread over the siblings rather than all search the same one. A
    // thread's marks are the nodes on its path: marking a node takes back
    // its marks at that depth and deeper, whose searches are over. (Taking
    // each back as its node returns cost the search on one thread, which
    // marks nothing, a hundredth of its time, for the flag it kept.)
    std::atomic<std::uint64_t>& Platz(Wort schluessel, std::uint64_t& marke) const {
        std::uint64_t h = static_cast<std::uint64_t>(schluessel) * 0xd6e8feb86659fd93ULL;
        if constexpr (Schluesselworte == 2) h ^= static_cast<std::uint64_t>(schluessel >> 64) * 0x9e3779b97f4a7c15ULL;
        marke = (h ^ (h >> 29)) | 1;
        return z_.imGange[(marke >> 7) & z_.imGangeMaske];
    }
    // Out of line, as Aufschieben: inlined, they cost the search on one
    // thread, which never calls them, its registers.
    __attribute__((noinline)) void Markieren(Wort schluessel, int n) {
        const int tiefe = n - (z_.teilenBis - Loeser::Zustand::Marken);
        // A node with one move left marks nothing: its depth may be empty.
        for (int k = tiefe; k < z_.markiert; ++k) {
            Loeser::Zustand::Marke& m = z_.marken[k];
            if (m.platz && m.platz->load(std::memory_order_relaxed) == m.wert)
                m.platz->store(0, std::memory_order_relaxed);
            m.platz = nullptr;
        }
        std::uint64_t marke;
        std::atomic<std::uint64_t>& platz = Platz(schluessel, marke);
        platz.store(marke, std::memory_order_relaxed);
        z_.marken[tiefe] = {&platz, marke};
        z_.markiert = tiefe + 1;
    }
    // The first move stays first; of the others, those in another thread's
    // search go last.
    template <class Zug>
    __attribute__((noinline)) void Aufschieben(Zug* zuege, int anzahl) const {
        Zug spaeter[MaxSpalten];
        int frei = 1, belegt = 0;
        for (int i = 1; i < anzahl; ++i) {
            std::uint64_t marke;
            if (Platz(zuege[i].schluessel, marke).load(std::memory_order_relaxed) == marke)
                spaeter[belegt++] = zuege[i];
            else
                zuege[frei++] = zuege[i];
        }
        std::copy(spaeter, spaeter + belegt, zuege + frei);
    }

    // Every 1024 nodes: the part of the table in use grows with the nodes,
    // and the cancel flag, the deadline and the node budget are looked at.
    bool Abbrechen() {
        if ((++z_.knoten & 1023) != 0) return z_.abgebrochen;
        const std::uint64_t alle = Mehr ? z_.alleKnoten->fetch_add(1024, std::memory_order_relaxed) + 1024 : z_.knoten;
        if (alle > z_.tabellenMaske / 2 && z_.tabellenMaske < z_.volleMaske)
            z_.tabellenMaske = z_.tabellenMaske * 2 + 1;
        if (z_.tabellenMaske == z_.volleMaske && alle > z_.volleMaske) z_.paare = true;
        if (z_.abbruch && z_.abbruch->load(std::memory_order_relaxed)) z_.abgebrochen = true;
        if constexpr (Mehr) {
            if (z_.fertig->load(std::memory_order_relaxed)) z_.abgebrochen = true;
            if (!z_.abgebrochen && (z_.probe < z_.unten->load(std::memory_order_relaxed) ||
                                    z_.probe >= z_.oben->load(std::memory_order_relaxed)))
                z_.abgebrochen = z_.veraltet = true;
        }
        if (z_.knotenGrenze && alle >= z_.knotenGrenze) z_.abgebrochen = true;
        if (z_.hatFrist && std::chrono::steady_clock::now() >= z_.frist) z_.abgebrochen = true;
        return z_.abgebrochen;
    }

    // The side to move has no line to complete at once. Returns a bound of
    // the fine score in the window: at most alpha means the value is at most
    // that, at least beta that it is at least that.
    int Negamax(Wort eigene, Wort maske, int n, int alpha, int beta) {
        if (Abbrechen()) return 0;
        const int W = Breite(), N = W * Hoehe();
        const Wort moeglich = Moeglich(maske);
        const Wort gegnerGewinn = Gewinnfelder(eigene ^ maske, maske);
        Wort kandidaten = moeglich;
        int min, max;
        if (oben_) {
            // A stone in the top row loses at once; never play one while
            // there is another move.
            kandidaten &= ~obereReihe_;
            if (!kandidaten) return -(N + 1 - n);
            const Wort erzwungen = moeglich & gegnerGewinn;
            if (erzwungen) {
                // Blocking in the top row loses sooner than not blocking.
                if ((erzwungen & (erzwungen - 1)) || (erzwungen & obereReihe_)) return -(N - n);
                kandidaten = erzwungen;
            }
            kandidaten &= ~(gegnerGewinn >> 1);
            if (!kandidaten) return -(N - n);
            // The opponent may be left only top-row moves; the side to move
            // may have to take one on its next move.
            min = -(N - 1 - n);
            max = N - n;
        } else {
            const Wort erzwungen = moeglich & gegnerGewinn;
            if (erzwungen) {
                if (erzwungen & (erzwungen - 1)) return -(N - n);
                kandidaten = erzwungen;
            }
            // Never under the opponent's winning cell.
            kandidaten &= ~(gegnerGewinn >> 1);
            if (!kandidaten) return -(N - n);
            if (n >= N - 2) return 0;
            min = -(N - 2 - n);
            max = N - 1 - n;
            // A side without a line left to complete cannot win. With an even
            // number of rows and as many stones of each side, the opponent may
            // also answer every move right above it (a move into an even row by
            // one into another such row: there are as many), and so keeps the
            // even cells not playable now; a line among its cells then is
            // completed before the board is full. Where one of those cells
            // completes a line of the opponent's, no cell above it can be the
            // side to move's: its column is filled up to it first, and the
            // opponent wins there, with at least one cell fewer left empty than
            // there are from the lowest such cell up in each of their columns.
            // (9x8 columns of 36 stones took 0.93 of the time, the 7x6 sets
            // 0.84 to 0.98. Measured and left out: the same test one move
            // earlier, for each move of the second player, 0.94 of the nodes
            // but as long; two playable cells in odd rows kept one each, and
            // the two above them, by answering a move into one by the other,
            // 0.96 of the nodes and as long; lines of the opponent's with two
            // empty kept cells, refuting lines of the side to move with cells
            // above both, and the lowest row of kept cells that holds such a
            // line as the latest end, hardly a node fewer; the fewest stones
            // either side still needs for a line as a bound near the end, as
            // many nodes, 1.1 times as long; no table and no ordering at 6 or
            // 10 empty cells and fewer, 1.03 and 1.04 times as long. Where the
            // follow-up fails, the side to move nearly always has a line in odd
            // rows: one only a search refutes.)
            const bool folgen = Hoehe() % 2 == 0 && n % 2 == 0;
            if (folgen) {
                const Wort gehalten = geradeZeilen_ & ~maske & ~moeglich;
                const Wort drohung = gegnerGewinn & gehalten;
                const Wort darueber = drohung ? Darueber(drohung) : Wort{0};
                const int spaetestens = -1 - Bits(darueber);
                if (alpha >= -2 || (drohung && spaetestens <= alpha)) {
                    const Wort gegner = (eigene ^ maske) | gehalten;
                    if (!KannGewinnen(gegner) || (drohung && !KannGewinnen(gegner | darueber)))
                        max = drohung ? spaetestens : KannGewinnen(brett_ & ~gegner) ? -2 : 0;
                }
            } else {
                if (alpha >= 0 && !KannGewinnen(eigene ^ maske)) max = 0;
                // With an even number of rows the second player is to move
                // here. Zugzwang's bound is at least 1 - H: the first player's
                // win leaves only the cells above its threat empty, at most
                // H - 3.
                // (Asked at every such node, Test_L2_R1 and Test_L1_R1 took
                // 1.1 times as long.)
                if (Hoehe() % 2 == 0 && alpha >= 1 - Hoehe())
                    max = std::min(max, Zugzwang(eigene, maske, moeglich, gegnerGewinn, n, alpha));
            }
            if (min < 0 && beta <= 0 && !KannGewinnen(eigene)) min = 0;
            // Its next-but-one stone wins only after a move that leaves the
            // opponent no answer but below a winning cell of its: there are two
            // it could play next, or one with another right above, or every cell
            // it could play is right below one. (Asked only where the search
            // window needs that soonest win: the 7x6 sets took 0.86 to 0.95 of
            // the time, 9x8 columns of 36 stones 0.88 of the nodes and 0.98 of
            // the time. Asked at every node, the endgame sets took 1.3 to 1.6
            // times as long; the win it finds returned at once saved 3 % of the
            // nodes and no clear time.)
            if (alpha >= N - 3 - n && !Doppelt(eigene, maske, kandidaten)) max = std::min(max, N - 3 - n);
        }
        if (alpha < min) {
            alpha = min;
            if (alpha >= beta) return alpha;
        }
        if (beta > max) {
            beta = max;
            if (alpha >= beta) return beta;
        }
        // One move left: its value is the node's, and the child has an
        // entry of its own; this one would only cost a read and a write.
        if (!(kandidaten & (kandidaten - 1))) return -Negamax(eigene ^ maske, maske | kandidaten, n + 1, -beta, -alpha);

        const Wort roh = eigene + maske + unten_;
        // A book's keys are the canonical ones of the search, of boards that
        // fit 64 bits; near the end the search keys its own position.
        if (n <= z_.buchTiefe) {
            const int f = z_.buch->FeinNachSchluessel(static_cast<std::uint64_t>(Kanonisch(roh)));
            if (f != Buch::Keins) return f;
        }
        const Wort schluessel = Schluessel(roh, n);
        const bool spiegel = schluessel != roh;
        int ttZug = KeinZug;
        {
            if (std::uint64_t d; Finden(Eintrag(schluessel, n), schluessel, n, d)) {
                const int lo = static_cast<std::int8_t>(d & 0xff);
                const int hi = static_cast<std::int8_t>((d >> 8) & 0xff);
                if (lo > alpha) {
                    alpha = lo;
                    if (alpha >= beta) return alpha;
                }
                if (hi < beta) {
                    beta = hi;
                    if (alpha >= beta) return beta;
                }
                ttZug = static_cast<int>((d >> 16) & 0xff);
                if (ttZug != KeinZug && spiegel) ttZug = W - 1 - ttZug;
            }
        }

        // Moves by the winning cells they create, the stored best first.
        struct Zug {
            Wort bit, schluessel;
            int spalte, wert;
        } zuege[MaxSpalten];
        int anzahl = 0;
        for (int k = 0; k < W; ++k) {
            const int c = reihenfolge_[k];
            const Wort bit = kandidaten & spalte_[c];
            if (!bit) continue;
            // The child's entry is fetched from memory while the others are
            // ordered and searched.
            const Wort kind = Schluessel((eigene ^ maske) + (maske | bit) + unten_, n + 1);
            __builtin_prefetch(Eintrag(kind, n + 1));
            // Winning cells right above the opponent's do not count: the
            // opponent's stone there comes first. Those right above a cell
            // the opponent could play next count twice, as that cell is
            // closed to it. (Counting the others too, at half weight, took
            // a quarter more nodes on positions 29 plies and more from the end.
            // Breaking ties by a history of cut-off moves instead of centre
            // first took the 7x6 sets 1.3 to 2.9 and 9x8 columns 1.2 to 1.5
            // times as long; the stone right above the opponent's last one,
            // its follow-up, tried early (for the second player or for both,
            // among equals or before all) 1.1 to 2.3 times as long.)
            const Wort nuetzlich = Gewinnfelder(eigene | bit, maske) & ~(gegnerGewinn << 1);
            const Wort danach = Moeglich(maske | bit);
            const int wert = c == ttZug ? 1000 : 2 * Bits(nuetzlich) + Bits(nuetzlich & (danach << 1));
            int i = anzahl++;
            for (; i > 0 && zuege[i - 1].wert < wert; --i) zuege[i] = zuege[i - 1];
            zuege[i] = {bit, kind, c, wert};
        }

        // On several threads, near the root: another thread's child last.
        if constexpr (Mehr) {
            if (n < N - EtcLeer && n < z_.teilenBis) {
                Aufschieben(zuege, anzahl);
                Markieren(schluessel, n);
            }
        }
        // A child whose stored upper bound already refutes it for the
        // opponent cuts off without a search; worth its reads only where the
        // subtrees are large.
        if (n < N - EtcLeer || (n < N - EtcBreitLeer && anzahl >= EtcBreitZuege)) {
            for (int i = 0; i < anzahl; ++i) {
                std::uint64_t d;
                if (!Finden(Eintrag(zuege[i].schluessel, n + 1), zuege[i].schluessel, n + 1, d)) continue;
                const int wert = -static_cast<int>(static_cast<std::int8_t>((d >> 8) & 0xff));
                if (wert >= beta) {
                    const int spalte = spiegel ? W - 1 - zuege[i].spalte : zuege[i].spalte;
                    Speichern(schluessel, n, wert, UnbekanntOben, spalte);
                    return wert;
                }
            }
        }

        const int alpha0 = alpha;
        int best = -1000, bestZug = KeinZug;
        for (int i = 0; i < anzahl; ++i) {
            const int wert = -Negamax(eigene ^ maske, maske | zuege[i].bit, n + 1, -beta, -alpha);
            if (z_.abgebrochen) return 0;
            if (wert > best) {
                best = wert;
                bestZug = zuege[i].spalte;
            }
            if (wert >= beta) break;
            if (wert > alpha) alpha = wert;
        }
        const int gespeicherterZug = bestZug == KeinZug ? KeinZug : spiegel ? W - 1 - bestZug : bestZug;
        if (best >= beta)
            Speichern(schluessel, n, best, UnbekanntOben, gespeicherterZug);
        else if (best > alpha0)
            Speichern(schluessel, n, best, best, gespeicherterZug);
        else
            Speichern(schluessel, n, UnbekanntUnten, best, gespeicherterZug);
        return best;
    }

    // The game is not over; lo..hi what the search proved (lo == hi when
    // exact). A weak solve proves only the sign.
    void Bewerte(Wort eigene, Wort maske, int n, bool schwach, int& lo, int& hi) {
        if (Gewinnfelder(eigene, maske) & Moeglich(maske)) {
            lo = hi = N_ + 1 - n;
            return;
        }
        if constexpr (Mehr) {
            Teilen(eigene, maske, n, schwach, lo, hi);
            return;
        }
        if (schwach) {
            // Is it a win? Then a loss? Draws do not exist under the top-row
            // rule.
            lo = -1;
            hi = 1;
            if (Negamax(eigene, maske, n, 0, 1) >= 1) {
                if (!z_.abgebrochen) lo = 1;
                return;
            }
            if (z_.abgebrochen) return;
            hi = 0;
            if (oben_ || Negamax(eigene, maske, n, -1, 0) < 0) {
                if (!z_.abgebrochen) hi = -1;
                return;
            }
            if (!z_.abgebrochen) lo = 0;
            return;
        }
        lo = -(N_ + 1 - n);
        hi = N_ - n;
        while (lo < hi) {
            const int med = Mitte(lo, hi);
            const int r = Negamax(eigene, maske, n, med, med + 1);
            if (z_.abgebrochen) return;
            if (r <= med)
                hi = std::max(r, lo);
            else
                lo = std::min(r, hi);
        }
    }

    // The next probe of one thread alone in lo..hi. Each test halves the
    // distance from the draw to the bound on its side (first half a loss,
    // then half a win): a test far from the value fails at once, and most
    // values lie near the draw. The last tests, next to the value, take most
    // of the nodes: even the exact value given as the first guess saved at
    // most a quarter of them on the slowest 9x8 columns, mostly nothing. A
    // larger table did not help those columns either (256 MiB as many nodes
    // as 64, 1 GiB more): the part in use grows with them. Once the value is
    // known to lie within NaheRemis of the draw, the draw is asked first: a
    // win? if not, a loss? (The empty 7x6 board took 0.91 of the nodes,
    // Test_L1_R3 0.93, 9x8 columns 0.98, Test_L1_R2 1.01; within 6 less was
    // saved, within 22 Test_L1_R2 took 1.12.)
    int Mitte(int lo, int hi) const {
        if (-NaheRemis <= lo && hi <= NaheRemis) {
            if (lo < 0 && 0 < hi) return 0;
            if (lo < 0 && hi == 0) return -1;
        }
        int med = lo + (hi - lo) / 2;
        if (med <= 0 && lo / 2 < med)
            med = lo / 2;
        else if (med >= 0 && hi / 2 > med)
            med = hi / 2;
        return med;
    }

    // The search window's lower end of the next probe in lo..hi: the
    // first thread narrows as one thread alone does (Bewerte); a helper
    // takes the value nearest the draw that the fewest other threads are
    // probing, so that the probes one thread makes one after the other
    // run side by side, near the draw, where they cost most, first. (More
    // threads on the probes nearest the draw, each further one counted as
    // worth one more thread, took the empty 7x6 board on 8 threads 1.2
    // times as long; the first thread choosing as a helper did, as long.)
    int Probe(int lo, int hi, int n, bool schwach) const {
        if (z_.helfer == 0) {
            if (schwach) return lo <= 0 && 0 < hi ? 0 : -1;
            const int med = Mitte(lo, hi);
            // The same question as the helpers ask it, so that they see it
            // taken: is the value at least the next one it may have?
            int frage = med;
            while (frage + 1 < hi && !Erreichbar(frage + 1, n, schwach)) ++frage;
            return frage + 1 < hi || Erreichbar(frage + 1, n, schwach) ? frage : med;
        }
        int beste = lo, wenigste = 1 << 30;
        for (int d = 0; d < 2 * (hi - lo) + 2; ++d) {
            const int m = d % 2 ? -(d + 1) / 2 : d / 2;  // 0, -1, 1, -2, ...
            if (m < lo || m >= hi || !Erreichbar(m + 1, n, schwach)) continue;
            int andere = 0;
            for (int k = 0; k < z_.faeden; ++k)
                if (k != z_.helfer && z_.proben[k].load(std::memory_order_relaxed) == m) ++andere;
            if (andere < wenigste) {
                beste = m;
                wenigste = andere;
                if (andere == 0) break;
            }
        }
        return beste;
    }

    // On several threads: all of them narrow the one interval z_.unten ..
    // z_.oben of the root's score, each by probes of its own (Probe); a
    // probe that another thread's result has made needless is given up.
    // A weak solve narrows -1..1, the sign.
    void Teilen(Wort eigene, Wort maske, int n, bool schwach, int& lo, int& hi) {
        lo = schwach ? -1 : -(N_ + 1 - n);
        hi = schwach ? 1 : N_ - n;
        Hoechstens(*z_.oben, hi);
        Mindestens(*z_.unten, lo);
        std::atomic<int>& meine = z_.proben[z_.helfer];
        for (;;) {
            lo = z_.unten->load(std::memory_order_relaxed);
            hi = z_.oben->load(std::memory_order_relaxed);
            if (lo >= hi) break;
            const int m = Probe(lo, hi, n, schwach);
            z_.probe = m;
            meine.store(m, std::memory_order_relaxed);
            const int r = Negamax(eigene, maske, n, m, m + 1);
            if (z_.abgebrochen) {
                if (!z_.veraltet) break;
                z_.abgebrochen = z_.veraltet = false;
                continue;
            }
            if (r <= m) {
                // Draws do not exist under the top-row rule.
                Hoechstens(*z_.oben, schwach ? (oben_ && m == 0 ? -1 : m) : std::max(r, lo));
            } else {
                Mindestens(*z_.unten, schwach ? (oben_ && m == -1 ? 1 : m + 1) : std::min(r, hi));
            }
        }
        meine.store(KeineProbe, std::memory_order_relaxed);
        lo = z_.unten->load(std::memory_order_relaxed);
        hi = z_.oben->load(std::memory_order_relaxed);
    }
    // Whether the root of n stones may be worth v: a win of the side to
    // move is decided by one of its own stones, a loss by one of the
    // opponent's, so their fine scores have a parity each; under the
    // top-row rule either side's stone may decide, and nothing is a draw.
    // Probes whose next possible value above is the same ask the same.
    bool Erreichbar(int v, int n, bool schwach) const {
        if (schwach || (v == 0 && !oben_)) return true;
        // The deciding stone is at most the board's last: never 1 or -1.
        if (v == 1 || v == -1) return false;
        if (oben_) return v != 0;
        return v > 0 ? (v - (N_ + 1 - n)) % 2 == 0 : (-v - (N_ + 2 - n)) % 2 == 0;
    }
    static void Hoechstens(std::atomic<int>& a, int wert) {
        int alt = a.load(std::memory_order_relaxed);
        while (wert < alt && !a.compare_exchange_weak(alt, wert, std::memory_order_relaxed)) {
        }
    }
    static void Mindestens(std::atomic<int>& a, int wert) {
        int alt = a.load(std::memory_order_relaxed);
        while (wert > alt && !a.compare_exchange_weak(alt, wert, std::memory_order_relaxed)) {
        }
    }

    Loeser::Zustand& z_;
    int W_ = 0, H_ = 0, H1_ = 0, N_ = 0;
    bool oben_ = false;
    Wort spalte0_ = 0, unten_ = 0, brett_ = 0, obereReihe_ = 0, geradeZeilen_ = 0;
    Wort spalte_[MaxSpalten] = {};
    int reihenfolge_[MaxSpalten] = {};
    Wort eigene_ = 0, maske_ = 0;
    int n_ = 0;
};

template <class Wort, int FW, int FH, bool Mehr>
void Suche(const Stellung& s, Loeser::Zustand& z, int spalte, bool schwach, int& lo, int& hi) {
    // A helper keeps the entries of nodes near the end in a part of the
    // table of its own, from the top down, where the table has room: there
    // the threads wrote and read the same few cache lines all the time, and
    // every thread searched at about two thirds of its speed alone; those
    // subtrees are small, and shared they saved little. (Shared from 13 or
    // 15 empty cells up, the empty 7x6 board on 8 threads took 0.95 of the
    // nodes and 1.1 to 1.2 times as long.)
    const std::uint64_t nah = z.nahMaske + 1, platz = static_cast<std::uint64_t>(z.helfer + 1) * nah;
    if (z.helfer && platz <= z.volleMaske + 1)
        z.nahTabelle = z.tabelle + (z.volleMaske + 1 - platz + nah) * Kern<Wort, FW, FH, Mehr>::Eintragsworte;
    z.teilenBis = s.Steine() + (spalte >= 0) + TeilenSteine;
    Kern<Wort, FW, FH, Mehr> kern(s, z);
    kern.Rechne(spalte, schwach, lo, hi);
}

template <bool Mehr>
constexpr Kernsatz Satz() {
    return {&Suche<std::uint64_t, 7, 6, Mehr>, &Suche<std::uint64_t, 7, 7, Mehr>, &Suche<Wort128, 9, 8, Mehr>,
            &Suche<std::uint64_t, 0, 0, Mehr>, &Suche<Wort128, 0, 0, Mehr>};
}

constexpr Kerne AlleKerne() { return {Satz<false>(), Satz<true>()}; }

}  // namespace

}  // namespace zorvan::loeser
