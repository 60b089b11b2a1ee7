// The opening book: the exact result of every position of the first moves,
// for the solver to look up instead of searching.
//
// The file, all numbers little-endian:
//   bytes  0..7   magic "ZORVBUCH"
//   bytes  8..9   format version (1)
//   byte   10     columns W        byte 11  rows H
//   byte   12     1 with the top-row rule, else 0
//   byte   13     depth D: every position of at most D stones whose game is
//                 not over is in the book
//   byte   14     bytes per entry B = ceil((W*(H+1) + 7) / 8): 7 on 7x6
//   byte   15     0
//   bytes 16..23  number of entries
//   bytes 24..31  checksum of the entries (Pruefsumme below)
//   then the entries, B bytes each, sorted by value: an entry is the number
//   key * 128 + (score + 64) in B bytes.
// The key is the position's with the smaller value of it and its mirror
// image's, so a position and its mirror image share one entry. A position's
// key has W*(H+1) bits, H+1 per column from the left: the stones of the side
// to move, then a 1 just above the column's top stone. The score is the
// solver's fine score of the side to move (a game decided by the E-th stone
// is worth W*H + 2 - E to the winner, the negative to the loser, a draw 0);
// the public score is half of it, rounded toward zero. Sorted values put
// the keys in order, so a lookup is a binary search in the mapped file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvan::loeser {

struct Stellung;

// Whether a book of this board can be made: a key and a score in 64 bits.
bool BuchPasst(int spalten, int zeilen);

// The key of a position (for a board the book fits), and the canonical one
// of it and its mirror image.
std::uint64_t BuchSchluessel(const Stellung& s);
std::uint64_t Kanonisch(std::uint64_t schluessel, int spalten, int zeilen);
// The position of a key; the inverse of BuchSchluessel.
Stellung AusSchluessel(std::uint64_t schluessel, int spalten, int zeilen, bool oben);

// The checksum of a book's entries: a 64-bit mix of their bytes, eight at
// a time.
std::uint64_t Pruefsumme(const unsigned char* daten, std::size_t bytes);

class Buch {
public:
    // What FeinNachSchluessel returns for a key not in the book.
    static constexpr int Keins = -128;

    Buch() = default;
    ~Buch();
    Buch(const Buch&) = delete;
    Buch& operator=(const Buch&) = delete;

    // Maps the file and checks it; on failure the book stays empty and the
    // reason comes back as one line.
    std::optional<std::string> Oeffnen(const std::string& pfad);
    // A book in memory from (canonical key, fine score) pairs, in any order;
    // for a book that is still being made.
    void Setzen(int spalten, int zeilen, bool oben, int tiefe,
                std::vector<std::pair<std::uint64_t, int>> eintraege);

    bool Leer() const { return anzahl_ == 0; }
    std::size_t Anzahl() const { return anzahl_; }
    int Spalten() const { return spalten_; }
    int Zeilen() const { return zeilen_; }
    bool ObenVerliert() const { return oben_; }
    int Tiefe() const { return tiefe_; }
    int Eintragsbytes() const { return breite_; }

    // Whether the book holds positions of this board and rule.
    bool Fuer(int spalten, int zeilen, bool oben) const {
        return anzahl_ != 0 && spalten == spalten_ && zeilen == zeilen_ && oben == oben_;
    }
    // The public score of the side to move, when the position is in the
    // book.
    std::optional<int> Punkte(const Stellung& s) const;
    // The fine score of the side to move, when the position is in the book.
    std::optional<int> Fein(const Stellung& s) const;
    // The fine score of a canonical key, or Keins; for the search.
    int FeinNachSchluessel(std::uint64_t kanonisch) const;
    // Entry i in key order: its canonical key and its fine score.
    std::pair<std::uint64_t, int> Eintrag(std::size_t i) const;

private:
    void Schliessen();
    std::uint64_t Wert(std::size_t i) const;

    const unsigned char* eintraege_ = nullptr;
    std::size_t anzahl_ = 0;
    int breite_ = 0;
    int spalten_ = 0, zeilen_ = 0, tiefe_ = -1;
    bool oben_ = false;
    void* abbild_ = nullptr;  // the mapped file
    std::size_t abbildBytes_ = 0;
    std::vector<unsigned char> speicher_;  // a book set in memory
};

// Writes a book file: the entries (canonical key, fine score), in any order.
// Written beside the file and renamed onto it, so that a reader never sees
// half of one. The error in one line, or nothing.
std::optional<std::string> BuchSchreiben(const std::string& pfad, int spalten, int zeilen, bool oben, int tiefe,
                                         std::vector<std::pair<std::uint64_t, int>> eintraege);

}  // namespace zorvan::loeser
