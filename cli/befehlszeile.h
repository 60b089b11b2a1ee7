// Command line of zorvan-cli: the command word and its options, checked
// completely before anything is played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "typen.h"

namespace zorvan::cli {

enum class Befehl { Keiner, Eval, Search, Selfplay, Values, Bench, Solve, Book };

// Which evaluation a command uses: the plain one (--plain) or the fast
// one (--fast); Vorgabe leaves the command's own choice.
enum class Bewertung { Vorgabe, Einfach, Schnell };

struct Optionen {
    Befehl befehl = Befehl::Keiner;
    bool hilfe = false;

    // Position
    int spalten = 7;
    int zeilen = 6;
    bool oben = false;
    std::optional<std::string> zuege;  // --moves
    std::optional<std::string> brett;  // --board
    std::optional<Zelle> amZug;        // --to-move

    // eval
    int halbzug = 0;

    // search, selfplay, values
    std::optional<int> stufe;
    bool mischenAus = false;
    std::optional<std::uint32_t> seed;
    bool verbose = false;

    Bewertung bewertung = Bewertung::Vorgabe;
    bool vergleich = false;  // bench --compare

    // solve
    bool spaltenweise = false;  // --columns
    bool schwach = false;       // --weak
    bool stapel = false;        // --batch
    int threads = 1;
    std::optional<int> tabelleMb;
    std::optional<long long> budgetMs;
    std::optional<std::string> buch;  // solve --book

    // book
    std::optional<int> buchTiefe;            // --depth
    std::optional<std::string> buchAus;      // --out
    std::optional<std::string> buchPruefen;  // --check
    std::optional<std::size_t> stichprobe;   // --sample
};

// Reads argv[1..argc-1] into o. Returns the message for the one error line
// (without the program prefix), or nothing when the command line is sound.
std::optional<std::string> LiesOptionen(int argc, const char* const* argv, Optionen& o);

// The usage text printed by --help.
const char* Hilfetext();

// A piece of the command line as a message shows it: in quotes, with
// unprintable bytes escaped, and cut short when it is long.
std::string Zitat(const std::string& s);
// The character that starts at byte k of s, named for a message: quoted
// when it is printable ASCII, by its code point (and quoted unless it is
// invisible) when it is any other UTF-8 character, as an escaped byte
// otherwise.
std::string ZeichenZitat(const std::string& s, std::size_t k);

}  // namespace zorvan::cli
