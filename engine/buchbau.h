// Making and checking an opening book (buch.h): every position of at most
// D stones solved on several threads, kept in a journal so that a stopped
// run goes on where it was.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "loeser.h"

namespace zorvan::loeser {

class Buch;

// The positions of at most tiefe stones whose game is not over, one of a
// position and its mirror image, by stones: [n] those of n stones, in the
// order a depth-first walk from the empty board meets them.
std::vector<std::vector<Stellung>> Eroeffnungen(int spalten, int zeilen, bool oben, int tiefe);

// The fine score (buch.h) of an exact solve of a position of steine stones
// on a board of zellen cells, or of a move in it (Zugwert).
int FeinAus(const Loesung& l, int steine, int zellen);

struct Buchstand {
    std::size_t fertig = 0;  // positions solved, those of the journal included
    std::size_t gesamt = 0;
    std::size_t zuvor = 0;   // found in the journal at the start
    bool vollstaendig = false;
    bool widerspruch = false;  // the error is two solves that disagree
};

struct Buchauftrag {
    int spalten = 7, zeilen = 6;
    bool oben = false;
    int tiefe = 4;
    int threads = 1;
    std::size_t tabellenBytes = std::size_t{256} << 20;  // per solver; two per thread
    // The book's file; the journal lies beside it, ziel + ".teil", until
    // the book is written.
    std::string ziel;
    const std::atomic<bool>* abbruch = nullptr;
    // Called after each position solved, by the thread that solved it, one
    // at a time.
    std::function<void(const Buchstand&)> melden;
};

// The journal's file beside a book's.
std::string Journal(const std::string& ziel);

// Solves the positions deepest first, so that those of fewer stones find
// their children in the book made so far. Each is solved twice: those of
// the full depth strongly and weakly, on two solvers of their own tables
// (the signs must agree); the others strongly and column by column, both
// with the book below them (the scores must agree). Stopped by the flag,
// stand.vollstaendig stays false and the journal keeps what was solved.
// The error in one line, or nothing.
std::optional<std::string> BuchBauen(const Buchauftrag& a, Buchstand& stand);

struct Pruefauftrag {
    std::size_t stichprobe = 100;  // entries; all of them when the book has fewer
    std::uint32_t seed = 1;
    int threads = 1;
    std::size_t tabellenBytes = std::size_t{256} << 20;
    const std::atomic<bool>* abbruch = nullptr;
    std::function<void(std::size_t geprueft, std::size_t gesamt)> melden;  // as Buchauftrag::melden
};

// Re-checks a random sample of the book: each entry's score against the
// best of its columns, each column solved by plain search without the book
// (a move that ends the game scored at once). The first disagreement in
// one line, or nothing; geprueft says how many were checked before a stop.
std::optional<std::string> BuchPruefen(const Buch& buch, const Pruefauftrag& a, std::size_t& geprueft);

}  // namespace zorvan::loeser
