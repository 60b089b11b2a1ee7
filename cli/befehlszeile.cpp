/*
 * Turns the words of the command line into an Optionen, or into the text of one error message,
 * where an empty optional means success. Two constant tables name the options and the commands,
 * and a bit mask on each option says which commands accept it. LiesOptionen walks the words, looks
 * them up in the tables and has Uebernehmen convert and store each value. Whether the options suit
 * the command and each other is checked after the walk, since options may stand before the
 * command. Rejected text goes into the messages through Zitat, which keeps it printable and short.
 */
#include "befehlszeile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace zorvan::cli {

namespace {

// Bits for the commands an option belongs to.
constexpr unsigned BEval = 1, BSearch = 2, BSelfplay = 4, BBench = 8, BValues = 16, BSolve = 32, BBook = 64;
// The commands that take one position from the command line. bench and book are left out, so book
// is added by hand to the options it shares, such as --size.
constexpr unsigned BStellung = BEval | BSearch | BSelfplay | BValues | BSolve;
// values also searches, but it is not part of this mask: --no-shuffle and --seed do not apply to
// it. Options that suit it name BValues as well.
constexpr unsigned BSuche = BSearch | BSelfplay;

// The key that joins a row of kOptionen to its case in Uebernehmen. A new option needs an entry
// here, a row there, a case and a line in the help text.
enum class Opt {
    Size,
    Oben,
    Moves,
    Board,
    ToMove,
    Halbzug,
    Level,
    NoShuffle,
    Seed,
    Verbose,
    Plain,
    Fast,
    Compare,
    Columns,
    Weak,
    Batch,
    Threads,
    TableMb,
    BudgetMs,
    Book,
    Depth,
    Out,
    Check,
    Sample,
    Help
};

// With mitWert set, the word after the option is consumed as its value. befehle is a sum of the B
// bits above, tested once the command is known.
struct OptionInfo {
    const char* name;
    Opt opt;
    bool mitWert;
    unsigned befehle;
};

// The row number is also the index into the gesehen array of LiesOptionen. Rows may be reordered
// freely, but when several options do not suit the command, the one that stands first here is
// reported.
constexpr OptionInfo kOptionen[] = {
    {"--size", Opt::Size, true, BStellung | BBook},
    {"--oben", Opt::Oben, false, BStellung | BBook},
    {"--moves", Opt::Moves, true, BStellung},
    {"--board", Opt::Board, true, BStellung},
    {"--to-move", Opt::ToMove, true, BStellung},
    {"--halbzug", Opt::Halbzug, true, BEval},
    {"--level", Opt::Level, true, BSuche | BValues},
    {"--no-shuffle", Opt::NoShuffle, false, BSuche},
    {"--seed", Opt::Seed, true, BSuche | BBook},
    {"--verbose", Opt::Verbose, false, BSuche | BValues | BSolve},
    {"--plain", Opt::Plain, false, BSuche | BValues | BBench},
    {"--fast", Opt::Fast, false, BEval},
    {"--compare", Opt::Compare, false, BBench},
    {"--columns", Opt::Columns, false, BSolve},
    {"--weak", Opt::Weak, false, BSolve},
    {"--batch", Opt::Batch, false, BSolve},
    {"--threads", Opt::Threads, true, BSolve | BBook},
    {"--table-mb", Opt::TableMb, true, BSolve | BBook},
    {"--budget-ms", Opt::BudgetMs, true, BSolve},
    {"--book", Opt::Book, true, BSolve},
    {"--depth", Opt::Depth, true, BBook},
    {"--out", Opt::Out, true, BBook},
    {"--check", Opt::Check, true, BBook},
    {"--sample", Opt::Sample, true, BBook},
    {"--help", Opt::Help, false, BStellung | BBench | BBook},
};

// Taken from the table itself, so the gesehen array and the loop over it grow with each new row.
constexpr int kAnzahlOptionen = sizeof kOptionen / sizeof kOptionen[0];

// befehl is what the caller gets in Optionen; bit is the single flag compared with an option's
// befehle mask.
struct BefehlInfo {
    const char* name;
    Befehl befehl;
    unsigned bit;
};

// The names are typed out again in two error messages of LiesOptionen and in the help text, so a
// new command has to be added there too.
constexpr BefehlInfo kBefehle[] = {
    {"eval", Befehl::Eval, BEval},       {"search", Befehl::Search, BSearch}, {"selfplay", Befehl::Selfplay, BSelfplay},
    {"values", Befehl::Values, BValues}, {"bench", Befehl::Bench, BBench},    {"solve", Befehl::Solve, BSolve},
    {"book", Befehl::Book, BBook},
};

// The name must match exactly and in the same case; short forms and "--size=7x6" are not found.
// The loop binds by reference because the caller subtracts the start of kOptionen from the
// returned pointer to get the row number.
const OptionInfo* FindeOption(std::string_view name) {
    for (const auto& info : kOptionen)
        if (name == info.name) return &info;
    return nullptr;
}

// Exact match as for options. LiesOptionen also calls this when it already has a command, to tell
// a second command from a stray word.
const BefehlInfo* FindeBefehl(std::string_view name) {
    for (const auto& info : kBefehle)
        if (name == info.name) return &info;
    return nullptr;
}

// A whole decimal number within [min, max]; anything else is an error.
std::optional<std::string> LiesZahl(const char* option, const std::string& text, long long min, long long max,
                                    long long& wert) {
    // On an error wert keeps its old value; it is written only after both tests below have passed.
    long long w = 0;
    const char* anfang = text.data();
    const char* ende = anfang + text.size();
    auto [p, ec] = std::from_chars(anfang, ende, w);
    // Form is tested before range. from_chars stops at the first character that is not part of the
    // number, so "12a" leaves p short of ende and is no number. A number too large for long long
    // still moves p past all its digits, so it gets by this test and receives the range message
    // below.
    if (text.empty() || ec == std::errc::invalid_argument || p != ende)
        return std::string(option) + " " + Zitat(text) + ": not a number";
    // The overflow code must be tested as well as the limits: from_chars leaves w at 0 then, which
    // would pass for --seed, whose minimum is 0.
    if (ec == std::errc::result_out_of_range || w < min || w > max)
        return std::string(option) + " " + Zitat(text) + ": must be " + std::to_string(min) + ".." +
               std::to_string(max);
    wert = w;
    return std::nullopt;
}

// Splits at the first 'x', so "7x6" gives "7" and "6". spalten and zeilen are set together at the
// end, so a bad row count does not leave a new column count behind.
std::optional<std::string> LiesGroesse(const std::string& text, int& spalten, int& zeilen) {
    const auto x = text.find('x');
    // Refuses a text without 'x' and one with an empty side, such as "x6" or "7x".
    if (x == std::string::npos || x == 0 || x + 1 == text.size())
        return "--size " + Zitat(text) + ": expected CxR, for example 7x6";
    const std::string c = text.substr(0, x), r = text.substr(x + 1);
    long long sc = 0, sr = 0;
    // Only digits may pass. LiesZahl alone would read the "-7" of "-7x6" as a number and complain
    // about its range. In "7x6x5" the second part is "6x5", whose 'x' is caught here.
    for (const std::string* teil : {&c, &r}) {
        for (char ch : *teil)
            if (ch < '0' || ch > '9') return "--size " + Zitat(text) + ": expected CxR, for example 7x6";
    }
    // Both parts are non-empty and all digits by now, so LiesZahl can fail only on the range. Its
    // text is dropped for one that quotes the whole size and says which half is wrong.
    if (LiesZahl("--size", c, MinSpalten, MaxSpalten, sc))
        return "--size " + Zitat(text) + ": columns must be " + std::to_string(MinSpalten) + ".." +
               std::to_string(MaxSpalten);
    if (LiesZahl("--size", r, MinZeilen, MaxZeilen, sr))
        return "--size " + Zitat(text) + ": rows must be " + std::to_string(MinZeilen) + ".." +
               std::to_string(MaxZeilen);
    spalten = static_cast<int>(sc);
    zeilen = static_cast<int>(sr);
    return std::nullopt;
}

// Stores one option in o; wert is empty for options that take none. Only the value itself is
// judged here. Conflicts with other options or with the command are left to LiesOptionen, which
// has seen the whole line.
std::optional<std::string> Uebernehmen(Opt opt, const char* name, const std::string& wert, Optionen& o) {
    long long zahl = 0;
    switch (opt) {
    case Opt::Size: return LiesGroesse(wert, o.spalten, o.zeilen);
    case Opt::Oben: o.oben = true; return std::nullopt;
    // Kept as raw text, like --board: whether the moves can be played is not checked while the
    // line is read.
    case Opt::Moves: o.zuege = wert; return std::nullopt;
    case Opt::Board: o.brett = wert; return std::nullopt;
    case Opt::ToMove:
        if (wert == "R")
            o.amZug = Rot;
        else if (wert == "G")
            o.amZug = Gelb;
        else
            return std::string(name) + " " + Zitat(wert) + ": must be R or G";
        return std::nullopt;
    case Opt::Halbzug:
        if (auto f = LiesZahl(name, wert, 0, TiefsterHalbzug, zahl)) return f;
        o.halbzug = static_cast<int>(zahl);
        return std::nullopt;
    case Opt::Level:
        // The limits 1..12 are repeated in the "needs --level" message and in the help text;
        // change them together.
        if (auto f = LiesZahl(name, wert, 1, 12, zahl)) return f;
        o.stufe = static_cast<int>(zahl);
        return std::nullopt;
    case Opt::NoShuffle: o.mischenAus = true; return std::nullopt;
    case Opt::Seed:
        // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing.
        if (auto f = LiesZahl(name, wert, 0, 4294967295LL, zahl)) return f;
        o.seed = static_cast<std::uint32_t>(zahl);
        return std::nullopt;
    case Opt::Verbose: o.verbose = true; return std::nullopt;
    // --plain and --fast write the same field. They cannot overwrite each other in an accepted
    // line, because their masks share no command: --fast is for eval alone, which does not take
    // --plain.
    case Opt::Plain: o.bewertung = Bewertung::Einfach; return std::nullopt;
    case Opt::Fast: o.bewertung = Bewertung::Schnell; return std::nullopt;
    case Opt::Compare: o.vergleich = true; return std::nullopt;
    case Opt::Columns: o.spaltenweise = true; return std::nullopt;
    case Opt::Weak: o.schwach = true; return std::nullopt;
    case Opt::Batch: o.stapel = true; return std::nullopt;
    case Opt::Threads:
        if (auto f = LiesZahl(name, wert, 1, 256, zahl)) return f;
        o.threads = static_cast<int>(zahl);
        return std::nullopt;
    case Opt::TableMb:
        if (auto f = LiesZahl(name, wert, 1, 65536, zahl)) return f;
        o.tabelleMb = static_cast<int>(zahl);
        return std::nullopt;
    case Opt::BudgetMs:
        // The limit is 365 days, 31536000000 ms. That does not fit in 32 bits, so the LL is needed
        // for the product.
        if (auto f = LiesZahl(name, wert, 1, 86400000LL * 365, zahl)) return f;
        o.budgetMs = zahl;
        return std::nullopt;
    case Opt::Book: o.buch = wert; return std::nullopt;
    case Opt::Depth:
        if (auto f = LiesZahl(name, wert, 0, 20, zahl)) return f;
        o.buchTiefe = static_cast<int>(zahl);
        return std::nullopt;
    case Opt::Out: o.buchAus = wert; return std::nullopt;
    case Opt::Check: o.buchPruefen = wert; return std::nullopt;
    case Opt::Sample:
        if (auto f = LiesZahl(name, wert, 1, 100000000, zahl)) return f;
        o.stichprobe = static_cast<std::size_t>(zahl);
        return std::nullopt;
    case Opt::Help: o.hilfe = true; return std::nullopt;
    }
    // Each case above returns, so this is reached only with a value outside the enumeration.
    return std::nullopt;
}

}  // namespace

namespace {

// A byte as it may be shown inside quotes.
std::string Zeigbar(char c) {
    // Where char is signed, a byte from 0x80 up would be negative and %02x would print it with
    // leading f digits. The quote and the backslash are escaped too, so the closing quote of a
    // message stays unambiguous: a tab becomes \x09, a quote \x27.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\'' && c != '\\') return std::string(1, c);
    char puffer[8];
    std::snprintf(puffer, sizeof puffer, "\\x%02x", u);
    return puffer;
}

// The code point of the UTF-8 sequence at byte k, or -1 when none starts
// there (a stray or cut-off byte, an overlong form, a surrogate).
long Codepunkt(const std::string& s, std::size_t k) {
    // Gives the bytes as unsigned, for the same reason as in Zeigbar: the comparisons and shifts
    // below need 0..255.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char u = b(k);
    int folge = 0;
    long cp = 0;
    // The first byte tells how many bytes follow and supplies the top bits. 0xc0 and 0xc1 could
    // only start overlong forms, and 0xf5 and above would exceed U+10FFFF. Plain ASCII also ends
    // in -1, which sends ZeichenZitat to Zeigbar.
    if (u >= 0xc2 && u <= 0xdf)
        folge = 1, cp = u & 0x1f;
    else if (u >= 0xe0 && u <= 0xef)
        folge = 2, cp = u & 0x0f;
    else if (u >= 0xf0 && u <= 0xf4)
        folge = 3, cp = u & 0x07;
    else
        return -1;
    // k + folge is the index of the last byte of the sequence; it must lie inside s before the
    // loop reads it.
    if (k + folge >= s.size()) return -1;
    for (int i = 1; i <= folge; ++i) {
        // Following bytes have the form 10xxxxxx and add six bits each. For 0xc3 0xa4, cp starts
        // as 3 and becomes 3 * 64 + 0x24 = 0xe4.
        if ((b(k + i) & 0xc0) != 0x80) return -1;
        cp = (cp << 6) | (b(k + i) & 0x3f);
    }
    // The smallest code point that needs 1, 2 or 3 following bytes; entry 0 is not used. 0xe0 0x80
    // 0x80 decodes to 0, below 0x800, and is refused as overlong.
    constexpr long kleinster[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kleinster[folge] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
    return cp;
}

// Characters that are shown only by their code point: C1 controls and the
// invisible ones that change how the rest of a line is shown.
bool Unsichtbar(long cp) {
    // Codepunkt returns nothing from 0 to 0x7f, so the first test means 0x80..0x9f. The ranges
    // after it include the soft hyphen, zero-width characters, line separators and the marks that
    // switch the writing direction.
    return cp < 0xa0 || cp == 0xad || (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202e) ||
           (cp >= 0x2060 && cp <= 0x206f) || cp == 0xfeff || (cp >= 0xfff9 && cp <= 0xfffb);
}

}  // namespace

// Works byte by byte, so a letter outside ASCII appears as its \x codes; ZeichenZitat is the one
// that shows whole characters.
std::string Zitat(const std::string& s) {
    // Long enough for any sound value; a long argument is cut, so that the
    // message stays one short line.
    constexpr std::size_t Gezeigt = 40;
    std::string aus(1, '\'');
    // The limit counts bytes of s, not characters printed: 40 tabs give 160 characters. From a
    // text of 45 bytes the first 40 are shown, followed by "...' (45 bytes)".
    for (std::size_t k = 0; k < s.size() && k < Gezeigt; ++k) aus += Zeigbar(s[k]);
    if (s.size() <= Gezeigt) return aus + "'";
    return aus + "...' (" + std::to_string(s.size()) + " bytes)";
}

// Names the character that starts at byte k, which must lie within s. 'x' stays 'x', the bytes
// 0xc3 0xa4 give U+00E4 and the letter in quotes, and a zero-width space gives U+200B alone.
std::string ZeichenZitat(const std::string& s, std::size_t k) {
    // Built by appending: GCC 12 warns falsely about "'" + std::string.
    std::string aus(1, '\'');
    const long cp = Codepunkt(s, k);
    // Taken for ASCII as well as for broken UTF-8, so exactly one byte is shown.
    if (cp < 0) return aus.append(Zeigbar(s[k])).append(1, '\'');
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", cp);
    if (Unsichtbar(cp)) return name;
    // The byte count follows from the code point because Codepunkt has refused overlong forms;
    // 0xe4 is below 0x800 and takes 2 bytes.
    const std::size_t laenge = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    return std::string(name).append(" '").append(s, k, laenge).append(1, '\'');
}

// After an error o may hold the options read up to then, so it is usable only when nothing is
// returned. argv[0], the program's name, is skipped.
std::optional<std::string> LiesOptionen(int argc, const char* const* argv, Optionen& o) {
    o = Optionen{};

    // --help wins over everything else on the line, also over errors.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            // befehl keeps its default on this path, so hilfe has to be looked at before it. The
            // word counts even where a value is expected, as in "--out --help".
            o.hilfe = true;
            return std::nullopt;
        }

    const BefehlInfo* befehl = nullptr;
    // One flag per row of kOptionen, used twice: to refuse repeats in the loop and to test the
    // options against the command after it.
    bool gesehen[kAnzahlOptionen] = {};

    for (int i = 1; i < argc; ++i) {
        const std::string wort = argv[i];
        // Values never reach this test, since the branch for mitWert skips over them. A lone "-"
        // counts as an unknown option.
        if (wort.size() >= 1 && wort[0] == '-') {
            const OptionInfo* info = FindeOption(wort);
            if (!info) return "unknown option " + Zitat(wort);
            const auto index = static_cast<int>(info - kOptionen);
            if (gesehen[index]) return wort + " given twice";
            gesehen[index] = true;
            std::string wert;
            if (info->mitWert) {
                if (i + 1 >= argc) return wort + " needs a value";
                wert = argv[++i];
                // A word with two dashes is taken for the next option, so "--moves --board"
                // reports the missing value. One dash is let through: "--seed -1" reaches LiesZahl
                // and gets the message with the allowed range.
                if (wert.size() >= 2 && wert[0] == '-' && wert[1] == '-') return wort + " needs a value";
            }
            // Values are judged as they are read, so a bad value is reported before a missing
            // command or an option that does not suit it.
            if (auto fehler = Uebernehmen(info->opt, info->name, wert, o)) return fehler;
        } else {
            // Looked up before asking whether a command is already set, so that "search eval" is
            // reported as two commands and "search 5" as an unexpected argument.
            const BefehlInfo* b = FindeBefehl(wort);
            if (befehl) {
                if (b) return std::string("two commands, '") + befehl->name + "' and " + Zitat(wort);
                return "unexpected argument " + Zitat(wort);
            }
            if (!b)
                return "unknown command " + Zitat(wort) + " (commands: eval, search, selfplay, values, bench, solve, book)";
            befehl = b;
        }
    }

    if (!befehl) return "no command given (eval, search, selfplay, values, bench, solve or book; see --help)";
    o.befehl = befehl->befehl;

    // Has to wait until here because the command may be the last word. With eval (1), --level (2 +
    // 4 + 16) shares no bit and is refused.
    for (int k = 0; k < kAnzahlOptionen; ++k)
        if (gesehen[k] && !(kOptionen[k].befehle & befehl->bit))
            return std::string(kOptionen[k].name) + " does not apply to " + befehl->name;

    // The rules between options come after the test against the command, so they speak only of
    // options that the command accepts.
    if (o.zuege && o.brett) return "--moves and --board exclude each other";
    if (o.amZug && !o.brett) return "--to-move needs --board (with --moves the moves decide it)";
    if (o.mischenAus && o.seed) return "--no-shuffle and --seed exclude each other";
    // Bench would otherwise run both of its searches per position with the plain evaluation, and
    // their speed ratio would say nothing.
    if (o.vergleich && o.bewertung == Bewertung::Einfach) return "--compare and --plain exclude each other";
    // --to-move needs no mention: it was refused above unless --board is given, and --board is
    // refused here.
    if (o.stapel && (o.zuege || o.brett))
        return "--batch reads the positions from standard input, not from --moves or --board";
    if (o.stapel && o.spaltenweise) return "--batch and --columns exclude each other";
    // SucheVorbereiten dereferences stufe without testing it, so these three commands must not get
    // past this point without a level.
    if ((o.befehl == Befehl::Search || o.befehl == Befehl::Selfplay || o.befehl == Befehl::Values) && !o.stufe)
        return std::string(befehl->name) + " needs --level N (1..12)";
    // book has two modes, making and checking. The first test keeps them apart and the second
    // demands one of them in full, so "book --depth 8" alone is refused for want of --out.
    if (o.befehl == Befehl::Book) {
        if (o.buchPruefen && (o.buchAus || o.buchTiefe)) return "book: --check excludes --out and --depth";
        if (!o.buchPruefen && (!o.buchAus || !o.buchTiefe))
            return "book needs --depth D and --out FILE, or --check FILE";
        if (o.stichprobe && !o.buchPruefen) return "--sample needs --check FILE";
    }
    return std::nullopt;
}

// Returns a string literal, which lives as long as the program and must not be freed. Limits and
// defaults are typed out as text, so a changed range in Uebernehmen has to be carried over by
// hand.
const char* Hilfetext() {
    return "Usage: zorvan-cli COMMAND [OPTIONS]   (options may stand before or after COMMAND)\n"
           "\n"
           "Commands:\n"
           "  eval        score the position for the side to move:  score=N\n"
           "  search      let the computer choose one move for the side to move:\n"
           "              move=C score=N nodes=N depth=N pv=C,C,... ms=N\n"
           "  selfplay    let the computer play both sides to the end: one search line\n"
           "              per move, then  end=line|full|top winner=R|G|none\n"
           "  values      the value of every column with room for the side to move, as\n"
           "              the computer's search sees it:  col=C score=N  per column, then\n"
           "              best=C[,C...]  (the columns of the highest value)\n"
           "  bench       a fixed set of searches; one line per position, then  nps=N\n"
           "              (--compare: also with the plain evaluation, and the speed\n"
           "              ratio of the two)\n"
           "  solve       the exact result with perfect play for the side to move:\n"
           "              score=S result=win|draw|loss plies=H  (S as in the public test\n"
           "              sets, H the half-moves to the end)\n"
           "  book        make an opening book of exact results, or check one\n"
           "\n"
           "Position (eval, search, selfplay, values, solve):\n"
           "  --size CxR      C columns and R rows, 4..16 each (default 7x6)\n"
           "  --oben          top-row rule \"Oben verliert\": a stone in the top row ends\n"
           "                  the game\n"
           "  --moves S       moves from a new game, Rot first, one character per move:\n"
           "                  1-9 for columns 1-9, a-g (or A-G) for columns 10-16\n"
           "  --board ROWS    rows from the bottom, separated by '/', each C characters of\n"
           "                  R, G or . (empty); rows left out are empty\n"
           "  --to-move R|G   side to move with --board; the stones decide it anyway:\n"
           "                  Rot when both colours have as many, Gelb when Rot has one\n"
           "                  more (other counts, and lines of both colours, are refused)\n"
           "\n"
           "eval:\n"
           "  --halbzug N     ply at which the position is scored, 0..99 (default 0)\n"
           "  --fast          score with the fast evaluation on bitboards (same value)\n"
           "\n"
           "search, selfplay, values:\n"
           "  --level N       deepest iteration, 1..12 (required); a column's value is\n"
           "                  the score of the search below it at depth N - 1\n"
           "  --no-shuffle    search the root moves in column order (reproducible;\n"
           "                  not values, whose columns come in order anyway)\n"
           "  --seed S        seed the root shuffle (default: seeded from the clock)\n"
           "  --verbose       print every analysis update to standard error; values:\n"
           "                  add  nodes=N ms=N  to each column's line\n"
           "  --plain         search with the plain evaluation (same result; also values,\n"
           "                  bench)\n"
           "\n"
           "solve:\n"
           "  --columns       the result of every column with room:\n"
           "                  col=C score=S result=... plies=H, then  best=C[,C...]\n"
           "  --weak          win, draw or loss only (faster):  result=...\n"
           "  --budget-ms T   give up after T ms:  result=unknown score>=A score<=B\n"
           "                  (with --batch, T for each position)\n"
           "  --batch         positions from standard input, one a line: MOVES (as for\n"
           "                  --moves) and anything after a space; prints  MOVES SCORE,\n"
           "                  each solved from a cleared table\n"
           "  --table-mb M    the table's size in MiB (default 64 a thread, at most 1024;\n"
           "                  book: 256 per solver, two solvers per thread)\n"
           "  --book FILE     look positions of the opening up in this book (made by\n"
           "                  book); a damaged or missing one is reported and not used\n"
           "  --threads N     search on N threads over the one table, 1..256 (default 1;\n"
           "                  also --batch): the same results, sooner\n"
           "  --verbose       add  nodes=N ms=N  to each line\n"
           "  Boards whose cells and one guard cell per column exceed 128 (9x8 fits)\n"
           "  are refused.\n"
           "\n"
           "book (--size, --oben as above):\n"
           "  --depth D --out FILE  solve every position of at most D stones (0..20)\n"
           "                  whose game is not over, a mirror image once, and write\n"
           "                  them to FILE; a progress line on standard error. Ctrl+C\n"
           "                  keeps what is solved in FILE.teil, and the same command\n"
           "                  goes on from there. Prints  positions=N bytes=N\n"
           "  --threads N     solve on N threads (default 1)\n"
           "  --check FILE --sample N  re-check N random entries (default 100) against\n"
           "                  their columns, each solved without the book; prints\n"
           "                  checked=N  (exit status 1 and the entry when one is wrong)\n"
           "  --seed S        the sample's seed (default 1)\n"
           "\n"
           "  Ctrl+C during a search stops it: the move found so far is played and\n"
           "  printed, and selfplay ends after it; a second Ctrl+C ends the program.\n"
           "  A search that runs longer than a second shows a status line on standard\n"
           "  error when that is a terminal. Large boards are slow at high levels.\n"
           "\n"
           "  --help          print this text\n"
           "\n"
           "Exit status: 0 done, 2 bad input (one line on standard error), 1 other failure,\n"
           "130 selfplay, values, bench, solve or book stopped by Ctrl+C.\n";
}

}  // namespace zorvan::cli
