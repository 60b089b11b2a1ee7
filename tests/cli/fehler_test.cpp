// Bad command lines: each one ends with status 2, one "zorvan-cli: " line
// on standard error naming the fault, and nothing on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lauf.h"

namespace zorvan::testcli {
namespace {

// Drives the program with a table of faulty command lines and holds each to the same contract. A
// row carries the arguments and a piece of the expected message; the parameterised test starts the
// program with them, then looks at status, standard output and the single error line in turn. Rows
// share no state, so they can be added or reordered freely, and a new kind of fault needs only a
// new row. The help test at the end covers the opposite case, where a request for help succeeds
// even beside a bad option.
struct Falsch {
    // Handed to Starte as separate strings, not split from one line, so that an empty argument, a
    // space or a newline inside an argument can be tested. The program name is not among them; an
    // empty list is the bare call.
    std::vector<std::string> argumente;
    std::string meldungEnthaelt;  // a part of the message that says what and where
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter when a
// test fails. Without it the struct would appear as a dump of its raw bytes.
void PrintTo(const Falsch& f, std::ostream* os) {
    *os << "zorvan-cli";
    for (const auto& a : f.argumente) {
        *os << " '";
        // Only the newline is replaced, which keeps the printed command on one line; other bytes
        // go out as they are.
        for (char c : a) *os << (c == '\n' ? std::string("\\n") : std::string(1, c));
        *os << "'";
    }
}

// Many rows pin the place of the fault as well as its kind. Moves count from 1: on the 7x6 board
// 12121212 completes four in column 1 with move 7, so move 8 is refused, and with --oben 1111112
// is over once move 6 fills the top cell of column 1. Board rows count from the bottom, so
// ......./...R... has its stone in row 2 above an empty cell. Limits are tried just outside the
// range, such as levels 0 and 13 for 1..12, and a column count of twenty digits must get the range
// message too.
const std::vector<Falsch> kFalsch = {
    // Command words
    {{}, "no command"},
    {{"frobnicate"}, "unknown command 'frobnicate'"},
    {{"eval", "search"}, "two commands"},
    {{"eval", "extra"}, "unexpected argument 'extra'"},
    {{"--size", "7x6"}, "no command"},
    // Options
    {{"eval", "--frob"}, "unknown option '--frob'"},
    {{"eval", "-"}, "unknown option '-'"},
    {{"eval", "--size=7x6"}, "unknown option"},
    {{"eval", "--size"}, "--size needs a value"},
    {{"search", "--level"}, "--level needs a value"},
    {{"search", "--level", "--no-shuffle"}, "--level needs a value"},
    {{"eval", "--size", "7x6", "--size", "9x8"}, "--size given twice"},
    {{"eval", "--level", "3"}, "--level does not apply to eval"},
    {{"eval", "--plain"}, "--plain does not apply to eval"},
    {{"search", "--level", "3", "--halbzug", "2"}, "--halbzug does not apply to search"},
    {{"bench", "--size", "7x6"}, "--size does not apply to bench"},
    {{"bench", "--level", "3"}, "--level does not apply to bench"},
    // Board size
    {{"eval", "--size", "3x6"}, "columns must be 4..16"},
    {{"eval", "--size", "17x6"}, "columns must be 4..16"},
    {{"eval", "--size", "7x3"}, "rows must be 4..16"},
    {{"eval", "--size", "7x17"}, "rows must be 4..16"},
    {{"eval", "--size", "7by6"}, "expected CxR"},
    {{"eval", "--size", "x6"}, "expected CxR"},
    {{"eval", "--size", "7x"}, "expected CxR"},
    {{"eval", "--size", "7x6x"}, "expected CxR"},
    {{"eval", "--size", "-7x6"}, "expected CxR"},
    {{"eval", "--size", "99999999999999999999x6"}, "columns must be 4..16"},
    // Moves
    {{"eval", "--moves", "1238"}, "--moves: move 4 ('8'): column 8 is off the 7x6 board"},
    {{"eval", "--size", "9x8", "--moves", "5a"}, "--moves: move 2 ('a'): column 10 is off the 9x8 board"},
    {{"eval", "--moves", "1111111"}, "--moves: move 7 ('1'): column 1 is full"},
    {{"eval", "--moves", "12121212"}, "--moves: move 8 ('2'): the game is already over"},
    {{"eval", "--oben", "--moves", "1111112"}, "--moves: move 7 ('2'): the game is already over"},
    {{"eval", "--moves", "12x"}, "--moves: move 3 ('x'): not a column"},
    {{"eval", "--moves", "120"}, "--moves: move 3 ('0'): not a column"},
    {{"eval", "--size", "16x16", "--moves", "h"}, "--moves: move 1 ('h'): not a column"},
    {{"eval", "--moves", "4 4"}, "--moves: move 2 (' '): not a column"},
    {{"eval", "--moves", "1", "--board", "R......"}, "--moves and --board exclude each other"},
    // Board rows
    {{"eval", "--board", "RRR"}, "--board: row 1 ('RRR'): 3 cells"},
    {{"eval", "--board", ""}, "--board: row 1 (''): 0 cells"},
    {{"eval", "--board", "R....../"}, "--board: row 2 (''): 0 cells"},
    {{"eval", "--board", "......./........"}, "--board: row 2 ('........'): 8 cells"},
    {{"eval", "--board", "......./......./......./......./......./......./......."}, "7 rows"},
    {{"eval", "--size", "4x4", "--board", "RG../GR../RG../GR../...."}, "5 rows"},
    {{"eval", "--board", "......./...R..."}, "--board: row 2, column 4: stone above an empty cell"},
    {{"eval", "--board", "R....../......./G......"}, "--board: row 3, column 1: stone above an empty cell"},
    {{"eval", "--board", "...X..."}, "--board: row 1, column 4: 'X' is not R, G or ."},
    {{"eval", "--board", "..r...."}, "--board: row 1, column 3: 'r' is not R, G or ."},
    {{"eval", "--to-move", "R"}, "--to-move needs --board"},
    {{"eval", "--moves", "4", "--to-move", "G"}, "--to-move needs --board"},
    {{"eval", "--board", ".......", "--to-move", "X"}, "--to-move 'X': must be R or G"},
    // Numbers
    {{"search", "--level", "abc"}, "--level 'abc': not a number"},
    {{"search", "--level", "1e1"}, "--level '1e1': not a number"},
    {{"search", "--level", ""}, "--level '': not a number"},
    {{"search", "--level", "0"}, "--level '0': must be 1..12"},
    {{"search", "--level", "13"}, "--level '13': must be 1..12"},
    {{"search", "--level", "-3"}, "--level '-3': must be 1..12"},
    {{"selfplay", "--level", "99"}, "must be 1..12"},
    {{"search", "--level", "3", "--seed", "4294967296"}, "--seed '4294967296': must be 0..4294967295"},
    {{"search", "--level", "3", "--seed", "x"}, "--seed 'x': not a number"},
    {{"search", "--level", "3", "--no-shuffle", "--seed", "5"}, "--no-shuffle and --seed exclude each other"},
    {{"bench", "--compare", "--plain"}, "--compare and --plain exclude each other"},
    {{"search", "--level", "3", "--compare"}, "--compare"},
    {{"eval", "--halbzug", "100"}, "--halbzug '100': must be 0..99"},
    {{"eval", "--halbzug", "1x"}, "--halbzug '1x': not a number"},
    // Searches that cannot run
    {{"search", "--moves", "4"}, "search needs --level"},
    {{"selfplay"}, "selfplay needs --level"},
    {{"search", "--level", "3", "--moves", "1212121"}, "search: the game is already over"},
    {{"selfplay", "--level", "3", "--moves", "1212121"}, "selfplay: the game is already over"},
    {{"values", "--moves", "4"}, "values needs --level"},
    {{"values", "--level", "3", "--no-shuffle"}, "--no-shuffle does not apply to values"},
    {{"values", "--level", "3", "--seed", "1"}, "--seed does not apply to values"},
    {{"values", "--level", "3", "--moves", "1212121"}, "values: the game is already over"},
    {{"values", "--level", "2", "--size", "4x4", "--board", "RGRG/RGRG/GRGR/GRGR"}, "values: the game is already over"},
    {{"search", "--level", "3", "--board", "RRRRGGG"}, "search: the game is already over"},
    {{"search", "--level", "3", "--size", "4x4", "--oben", "--board", "RG../GR../RG../R..."},
     "search: the game is already over"},
    {{"search", "--level", "2", "--size", "4x4", "--board", "RGRG/RGRG/GRGR/GRGR"}, "search: the game is already over"},
    // Positions no game reaches
    {{"eval", "--board", "...G..."}, "--board: Gelb has more stones than Rot (R 0, G 1)"},
    {{"selfplay", "--level", "2", "--board", "GGG...."}, "--board: Gelb has more stones than Rot (R 0, G 3)"},
    {{"eval", "--board", "RRR...."}, "--board: Rot has more than one stone more than Gelb (R 3, G 0)"},
    {{"eval", "--board", "...R...", "--to-move", "R"}, "--to-move R: the stones (R 1, G 0) say Gelb is to move"},
    {{"eval", "--board", "...RG..", "--to-move", "G"}, "--to-move G: the stones (R 1, G 1) say Rot is to move"},
    {{"eval", "--board", "RRRRGGG/GGGGRRR"}, "--board: lines of four of both colours"},
    {{"eval", "--size", "4x5", "--board", "RGRG/RGRG/RGRG/RGRG"}, "--board: lines of four of both colours"},
    // The opening book
    {{"book"}, "book needs --depth D and --out FILE, or --check FILE"},
    {{"book", "--depth", "3"}, "book needs --depth D and --out FILE"},
    {{"book", "--check", "b.bin", "--depth", "3"}, "--check excludes --out and --depth"},
    {{"book", "--sample", "3", "--depth", "2", "--out", "b.bin"}, "--sample needs --check"},
    {{"book", "--depth", "21", "--out", "b.bin"}, "--depth '21': must be 0..20"},
    {{"book", "--size", "9x8", "--depth", "2", "--out", "b.bin"}, "too large for a book"},
    {{"book", "--size", "4x4", "--depth", "16", "--out", "b.bin"}, "must be less than the board's 16 cells"},
    {{"book", "--check", "/nonexistent/b.bin"}, "book /nonexistent/b.bin: No such file or directory"},
    {{"book", "--check", "/dev/null"}, "too short for a book"},
    {{"book", "--size", "4x4", "--depth", "2", "--out", "/nonexistent/b.bin"}, "cannot write journal"},
    {{"book", "--moves", "4", "--check", "b.bin"}, "--moves does not apply to book"},
    {{"solve", "--depth", "3"}, "--depth does not apply to solve"},
    // Unprintable characters are shown escaped, still on one line
    {{"eval", "--moves", "1\n2"}, "--moves: move 2 ('\\x0a'): not a column"},
    {{"eval", "--moves", "12\xff"}, "--moves: move 3 ('\\xff'): not a column"},
    // Other characters by name
    {{"eval", "--moves", "\xc3\xa9"}, "--moves: move 1 (U+00E9 '\xc3\xa9'): not a column"},
    {{"eval", "--moves", "4\xe2\x80\x8f"}, "--moves: move 2 (U+200F): not a column"},
    {{"eval", "--board", "..\xc3\xa9...."}, "--board: row 1, column 3: U+00E9 '\xc3\xa9' is not R, G or ."},
    // Long arguments are cut in the message
    {{"eval", "-" + std::string(10000, 'x')}, "unknown option '-" + std::string(39, 'x') + "...' (10001 bytes)"},
    {{"eval", "--board", std::string(50, 'R')},
     "--board: row 1 ('" + std::string(40, 'R') + "...' (50 bytes)): 50 cells"},
};

// Carries no fixture state; the class only gives the test below its parameter type.
class BadInput : public testing::TestWithParam<Falsch> {};

TEST_P(BadInput, StatusTwoAndOneLine) {
    const Falsch& f = GetParam();
    const Lauf lauf = Starte(f.argumente);
    // A run with a problem of its own ends the test here, before its status and output are
    // compared.
    ASSERT_EQ(lauf.problem, "");
    // Syntax faults, finished games, impossible positions and unreadable books share this one
    // status, so only the message tells them apart.
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.aus, "");
    const auto zeilen = Zeilen(lauf.fehler);
    // Has to stop the test on failure: the checks below read the last character of the error text
    // and its first line, and neither exists when nothing was printed.
    ASSERT_EQ(zeilen.size(), 1u) << "stderr: " << lauf.fehler;
    // Zeilen gives the lines, so the closing newline is checked on the raw text.
    EXPECT_EQ(lauf.fehler.back(), '\n');
    EXPECT_EQ(zeilen[0].rfind("zorvan-cli: ", 0), 0u) << zeilen[0];
    // A search for a part, not a comparison of the whole, so a row may give as little as "7 rows"
    // and leave the wording around it open.
    EXPECT_NE(zeilen[0].find(f.meldungEnthaelt), std::string::npos) << zeilen[0];
    // Holds for the longest input too: the option of 10001 bytes is shown as its first 40, the
    // dash and 39 times x, followed by its length.
    EXPECT_LT(zeilen[0].size(), 200u) << "a message stays one short line";
}

// Makes one test for each row, named by its index in the table, so a row put in the middle shifts
// the names of those after it.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(kFalsch));

TEST(Help, ListsCommandsAndOptions) {
    // The first element spells out its type because the list's element type is deduced from it;
    // the bare braces after it then convert to the same type. The third case shows that --help
    // wins over an unknown option, which alone would end with status 2.
    for (const std::vector<std::string>& argumente :
         {std::vector<std::string>{"--help"}, {"eval", "--help"}, {"search", "--bogus", "--help"}}) {
        const Lauf lauf = Starte(argumente);
        ASSERT_EQ(lauf.problem, "");
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.fehler, "");
        // The same words are expected whichever command stands before --help, so "eval --help"
        // must also list options that eval refuses, such as --level. Each missing word is reported
        // by itself, as the loop goes on after a failure.
        for (const char* wort : {"eval", "search", "selfplay", "values", "bench", "--size", "--oben", "--moves",
                                 "--board", "--to-move", "--halbzug", "--level", "--no-shuffle", "--seed", "--verbose"})
            EXPECT_NE(lauf.aus.find(wort), std::string::npos) << wort;
    }
}

}  // namespace
}  // namespace zorvan::testcli
