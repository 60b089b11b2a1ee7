// The exact solver: who wins a position with perfect play, and how fast.
// It stands beside the game's engine and shares nothing with it: its own
// bitboards (one word of 64 bits, or 128 bits for boards that need them),
// its own transposition table, allocated once when the solver is made.
// It may search on several threads over that one table, made with it and
// parked between solves.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zorvan::loeser {

inline constexpr int MaxSpalten = 16;
inline constexpr int MaxZeilen = 16;

class Buch;

// A position to solve: per column the number of stones and, bit r for row
// r counted from 0 at the bottom, where Rot's stones are. Rot moves first,
// so Rot is to move when both sides have as many stones.
struct Stellung {
    int spalten = 7;
    int zeilen = 6;
    bool obenVerliert = false;
    std::uint8_t hoehe[MaxSpalten] = {};
    std::uint16_t rot[MaxSpalten] = {};

    int Steine() const;
    bool RotAmZug() const;
    // Drops a stone of the side to move into spalte (0-based); false when
    // the column is off the board or full. It does not look at the end of
    // the game.
    bool Spielen(int spalte);
    // Plays a move string, one character per move: '1'..'9' for columns
    // 1..9, 'a'..'g' for 10..16. Returns how many moves were played; it stops
    // before a move that does not fit or after the move that ends the game.
    std::size_t ZuegeSpielen(const char* zuege);
};

// Whether the solver takes boards of this size: one guard cell per column
// above its cells, and all of it in 128 bits.
bool Passt(int spalten, int zeilen);
// Whether the game is over in this position: a line of four, a full board,
// or under the top-row rule a stone in the top row.
bool Beendet(const Stellung& s);

struct Loesung {
    // False when the solve was stopped (cancel flag, node or time budget)
    // before the result was proved; then only the bounds hold.
    bool exakt = false;
    // Score for the side to move, as the public test sets count it:
    // 1 + floor((W*H - E) / 2) for a win, E the stones on the board when the
    // game is decided; negative for a loss, 0 for a draw. A weak solve gives
    // only its sign (1, 0, -1).
    int punkte = 0;
    // Half-moves to the end with best play (the winner as fast as it can,
    // the loser as slow), the deciding stone or the last cell included; -1
    // after a weak solve.
    int halbzuege = -1;
    // What was proved of punkte: exactly punkte when exakt.
    int untere = 0, obere = 0;
    std::uint64_t knoten = 0;
};

class Loeser {
public:
    // The table: 64 MiB unless told otherwise (rounded up to whole 2 MiB
    // pages), of which the largest power of two of entries that fits is
    // used. It is allocated here and never again. With faeden > 1 every
    // solve searches on that many threads (the caller's and faeden - 1
    // made here), all over this table; the result is the same as on one.
    static constexpr std::size_t StandardTabelle = std::size_t{64} << 20;
    // A table for so many threads: each brings its share, up to 1 GiB (with
    // 64 MiB, 8 threads took 1.3 times the nodes of 512 on the empty 7 x 7
    // board).
    static constexpr std::size_t TabelleFuer(int faeden) {
        return std::min(StandardTabelle * static_cast<std::size_t>(faeden < 1 ? 1 : faeden), std::size_t{1} << 30);
    }
    explicit Loeser(std::size_t tabellenBytes = StandardTabelle, int faeden = 1);
    // Waits for the helper threads to end (they are parked between solves).
    ~Loeser();
    Loeser(const Loeser&) = delete;
    Loeser& operator=(const Loeser&) = delete;

    // Forgets every stored result, in constant time (the whole table is
    // wiped once in four billion clears).
    void TabelleLeeren();

    // Looked at every 1024 nodes by every thread: a set flag stops the
    // solve well within a millisecond (its bounds so far are returned).
    // nullptr for none.
    void Abbruch(const std::atomic<bool>* flag) { abbruch_ = flag; }
    // Gives up at this point in time, and after about this many nodes (0:
    // no limit; of all threads together) per call of Loese or Zugwert.
    void Frist(std::chrono::steady_clock::time_point t) {
        frist_ = t;
        hatFrist_ = true;
    }
    void KeineFrist() { hatFrist_ = false; }
    void Knotengrenze(std::uint64_t knoten) { knotenGrenze_ = knoten; }
    // An opening book of exact results (buch.h), looked up at every node of
    // at most its depth in stones when it is of the position's board and
    // rule; nullptr for none. It must outlive the solves.
    void BuchNutzen(const Buch* buch) { buch_ = buch; }

    // The position's result for the side to move; weak: win, draw or loss
    // only. The position fits (Passt) and the game is not over (Beendet).
    Loesung Loese(const Stellung& s, bool schwach = false);
    // The result of the side to move playing spalte (0-based, a column with
    // room), from that side's view; -1 for the position itself.
    Loesung Zugwert(const Stellung& s, int spalte, bool schwach = false);

    struct Zustand;  // what one solve shares among its nodes

private:
    template <class Wort, int FW, int FH>
    Loesung Rechne(const Stellung& s, int spalte, bool schwach);

    int faeden_ = 1;
    // Written by every thread of a solve, on a line apart from the rest:
    // their nodes, the flag that stops them, the interval of the score they
    // narrow and each one's probe in it.
    alignas(64) std::atomic<std::uint64_t> alleKnoten_{0};
    std::atomic<bool> fertig_{false};
    std::atomic<int> unten_{0}, oben_{0};
    std::unique_ptr<std::atomic<int>[]> proben_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> imGange_;

    struct Freigabe {
        void operator()(std::uint64_t* p) const;
    };
    std::unique_ptr<std::uint64_t[], Freigabe> speicher_;
    std::size_t worte_ = 0;
    std::uint32_t generation_ = 1;
    int letzteBreite_ = 0;  // words per key of the entries last written
    int letzteForm_ = 0;    // board size and rule of the entries last written

    const std::atomic<bool>* abbruch_ = nullptr;
    std::chrono::steady_clock::time_point frist_{};
    bool hatFrist_ = false;
    std::uint64_t knotenGrenze_ = 0;
    const Buch* buch_ = nullptr;

    // The parked threads (loeser.cpp); the last member, so that they end
    // before anything they use is gone.
    struct Helfer;
    std::unique_ptr<Helfer> helfer_;
};

}  // namespace zorvan::loeser
