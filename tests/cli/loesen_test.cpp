// zorvan-cli solve: its lines, --columns, --weak, --batch on the public
// test positions, the budget, Ctrl+C and the inputs it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lauf.h"

namespace zorvan::testcli {
namespace {

struct Fall {
    const char* name;
    std::string argumente;
    std::string ausgabe;  // the lines, joined by " | "
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name << ": " << f.argumente; }

std::string Verbunden(const std::string& aus) {
    std::string text;
    for (const auto& z : Zeilen(aus)) text += (text.empty() ? "" : " | ") + z;
    return text;
}

const std::vector<Fall> kFaelle = {
    // Rot completes a line with its 4th stone: score 18, three plies.
    {"WinSoon", "solve --moves 4455", "score=18 result=win plies=3"},
    // Rot's next stone completes a line whatever Gelb does.
    {"LossNext", "solve --moves 44455554221", "score=-15 result=loss plies=2"},
    {"WinNow", "solve --moves 445566", "score=18 result=win plies=1"},
    // The empty 4 x 4 board fills up; under the top-row rule Gelb's stone
    // in the top row decides it, the 13th.
    {"Draw", "solve --size 4x4", "score=0 result=draw plies=16"},
    {"TopRow", "solve --size 4x4 --oben", "score=-2 result=loss plies=13"},
    {"Weak", "solve --weak --moves 4455", "result=win"},
    {"WeakDraw", "solve --weak --size 4x4", "result=draw"},
    // A board position, and a board of 128-bit words, a
    // line of a public 10 x 6 set.
    {"Board", "solve --board RRGG.../GRRG.../RGGR.../GRRG.../RGG..../GRR....", "score=-3 result=loss plies=16"},
    {"LargeBoard", "solve --size 10x6 --moves 1a2a512115929197592a59a583598281a362a8477", "score=8 result=win plies=5"},
    // Every column. Rot's third stone in column 1 leaves Gelb the choice of
    // blocking in the top row (a loss at once) or letting Rot complete the
    // line there: a win with the 7th stone.
    {"Columns", "solve --columns --size 4x4 --oben --moves 1213",
     "col=1 score=5 result=win plies=3 | col=2 score=3 result=win plies=7 | "
     "col=3 score=3 result=win plies=7 | col=4 score=2 result=win plies=9 | best=1"},
    {"ColumnsWeak", "solve --columns --weak --moves 44455554221",
     "col=1 result=loss | col=2 result=loss | col=3 result=loss | col=4 result=loss | col=5 result=loss | "
     "col=6 result=loss | col=7 result=loss | best=1,2,3,4,5,6,7"},
    // Column 1 is full.
    {"ColumnsFull", "solve --columns --size 4x4 --moves 1111232",
     "col=2 score=0 result=draw plies=9 | col=3 score=-1 result=loss plies=8 | "
     "col=4 score=-1 result=loss plies=8 | best=2"},
};

class Solve : public testing::TestWithParam<Fall> {};

TEST_P(Solve, PrintsItsLines) {
    const Fall& f = GetParam();
    const Lauf lauf = Starte(Woerter(f.argumente));
    ASSERT_EQ(lauf.problem, "");
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    EXPECT_EQ(Verbunden(lauf.aus), f.ausgabe);
}

INSTANTIATE_TEST_SUITE_P(Cases, Solve, testing::ValuesIn(kFaelle),
                         [](const testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

// The position's line is its best column's, one ply shorter.
TEST(SolveColumns, AgreeWithThePosition) {
    for (const std::string stellung : {"--moves 52753311433677442422", "--oben --moves 527533114336774424",
                                       "--size 10x6 --moves 1a2a512115929197592a59a583598281a362"}) {
        SCOPED_TRACE(stellung);
        const Lauf ganz = Starte(Woerter("solve " + stellung));
        const Lauf spalten = Starte(Woerter("solve --columns " + stellung));
        ASSERT_EQ(ganz.status, 0);
        ASSERT_EQ(spalten.status, 0);
        int punkte = 0, halbzuege = 0;
        ASSERT_EQ(std::sscanf(ganz.aus.c_str(), "score=%d result=%*s plies=%d", &punkte, &halbzuege), 2);
        const auto zeilen = Zeilen(spalten.aus);
        ASSERT_GE(zeilen.size(), 2u);
        const std::string best = zeilen.back().substr(5);
        const int erste = std::stoi(best);
        bool gefunden = false;
        for (const auto& z : zeilen) {
            int c = 0, p = 0, h = 0;
            if (std::sscanf(z.c_str(), "col=%d score=%d result=%*s plies=%d", &c, &p, &h) != 3 || c != erste) continue;
            EXPECT_EQ(p, punkte) << z;
            EXPECT_EQ(h, halbzuege) << z;
            gefunden = true;
        }
        EXPECT_TRUE(gefunden) << spalten.aus;
    }
}

TEST(SolveVerbose, AddsNodesAndTime) {
    const Lauf lauf = Starte(Woerter("solve --verbose --moves 4455"));
    long knoten = -1, ms = -1;
    EXPECT_EQ(std::sscanf(lauf.aus.c_str(), "score=18 result=win plies=3 nodes=%ld ms=%ld", &knoten, &ms), 2)
        << lauf.aus;
    EXPECT_GT(knoten, 0);
    EXPECT_GE(ms, 0);
}

// The empty 9 x 8 board is far beyond a few milliseconds: the bounds it
// proved, and still exit status 0.
TEST(SolveBudget, GivesBounds) {
    for (const char* befehl : {"solve --size 9x8 --budget-ms 50", "solve --size 9x8 --budget-ms 50 --threads 4"}) {
        const Lauf lauf = Starte(Woerter(befehl));
        EXPECT_EQ(lauf.status, 0) << befehl;
        int unten = 0, oben = 0;
        ASSERT_EQ(std::sscanf(lauf.aus.c_str(), "result=unknown score>=%d score<=%d", &unten, &oben), 2) << lauf.aus;
        EXPECT_LE(unten, oben);
        EXPECT_GE(unten, -37);
        EXPECT_LE(oben, 37);
    }
}

TEST(SolveBudget, ColumnsWithoutBest) {
    const Lauf lauf = Starte(Woerter("solve --columns --size 9x8 --budget-ms 30"));
    EXPECT_EQ(lauf.status, 0);
    const auto zeilen = Zeilen(lauf.aus);
    ASSERT_EQ(zeilen.size(), 10u) << lauf.aus;
    EXPECT_EQ(zeilen.back(), "best=unknown");
}

// Public positions fed as they stand: the output repeats each line.
TEST(SolveBatch, PublicPositions) {
    for (const char* datei : {"/solver/7x6/Test_L3_R1", "/solver/7x6/Test_L2_R1"}) {
        const std::string pfad = std::string(ZORVAN_DATA_DIR) + datei;
        Steuerung steuerung;
        steuerung.eingabe = pfad.c_str();
        const Lauf lauf = Starte(Woerter("solve --batch"), steuerung);
        ASSERT_EQ(lauf.problem, "");
        EXPECT_EQ(lauf.status, 0) << lauf.fehler;
        std::ifstream ein(pfad);
        std::string erwartet, zeile;
        while (std::getline(ein, zeile)) erwartet += zeile + "\n";
        EXPECT_EQ(lauf.aus, erwartet) << datei;
    }
}

// --threads: the lines of one thread, for a position, its columns, weak,
// and a batch of the public positions that take longer.
TEST(SolveThreads, SameLinesAsOneThread) {
    for (const std::string befehl :
         {"solve --moves 2416615552", "solve --columns --moves 2416615552", "solve --weak --oben --moves 44444"}) {
        SCOPED_TRACE(befehl);
        const Lauf eins = Starte(Woerter(befehl));
        const Lauf vier = Starte(Woerter(befehl + " --threads 4"));
        ASSERT_EQ(eins.status, 0);
        EXPECT_EQ(vier.status, 0) << vier.fehler;
        EXPECT_EQ(vier.aus, eins.aus);
    }
    const std::string pfad = testing::TempDir() + "solve_threads.txt";
    std::string erwartet;
    {
        std::ifstream ein(std::string(ZORVAN_DATA_DIR) + "/solver/7x6/Test_L1_R2");
        std::ofstream aus(pfad);
        std::string zeile;
        for (int k = 0; k < 8 && std::getline(ein, zeile); ++k) {
            aus << zeile << "\n";
            erwartet += zeile + "\n";
        }
    }
    Steuerung steuerung;
    steuerung.eingabe = pfad.c_str();
    const Lauf lauf = Starte(Woerter("solve --batch --threads 4"), steuerung);
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, erwartet);
    std::remove(pfad.c_str());
}

// A bad line stops the batch with the line's number, after the lines
// before it.
TEST(SolveBatch, BadLine) {
    const std::string pfad = testing::TempDir() + "solve_batch_bad.txt";
    {
        std::ofstream aus(pfad);
        aus << "1213 whatever\n\n121\n12125\n4\n";
    }
    Steuerung steuerung;
    steuerung.eingabe = pfad.c_str();
    const Lauf lauf = Starte(Woerter("solve --batch --weak --size 4x4"), steuerung);
    EXPECT_EQ(lauf.status, 2);
    // An empty line is the empty board.
    EXPECT_EQ(lauf.aus, "1213 0\n 0\n121 0\n");
    EXPECT_EQ(lauf.fehler, "zorvan-cli: solve: line 4: --moves: move 5 ('5'): column 5 is off the 4x4 board\n");
    std::remove(pfad.c_str());
}

TEST(SolveCtrlC, Stops) {
    for (const char* befehl : {"solve --size 9x8", "solve --size 9x8 --threads 4"}) {
        const Lauf lauf = Starte(Woerter(befehl), {false, "", 300});
        ASSERT_EQ(lauf.problem, "") << befehl;
        EXPECT_EQ(lauf.status, 130) << befehl;
        EXPECT_EQ(lauf.fehler, "zorvan-cli: solve: stopped by Ctrl+C\n") << befehl;
        EXPECT_EQ(lauf.aus, "") << befehl;
    }
}

struct Falsch {
    std::string argumente;
    std::string meldungEnthaelt;
};

void PrintTo(const Falsch& f, std::ostream* os) { *os << f.argumente; }

class SolveRefuses : public testing::TestWithParam<Falsch> {};

TEST_P(SolveRefuses, WithOneLine) {
    const Lauf lauf = Starte(Woerter(GetParam().argumente));
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.aus, "");
    const auto zeilen = Zeilen(lauf.fehler);
    ASSERT_EQ(zeilen.size(), 1u) << lauf.fehler;
    EXPECT_EQ(zeilen[0].rfind("zorvan-cli: ", 0), 0u) << zeilen[0];
    EXPECT_NE(zeilen[0].find(GetParam().meldungEnthaelt), std::string::npos) << zeilen[0];
}

INSTANTIATE_TEST_SUITE_P(Inputs, SolveRefuses,
                         testing::Values(Falsch{"solve --size 10x12", "the 10x12 board is too large for the solver"},
                                         Falsch{"solve --size 16x16 --moves 1", "too large"},
                                         Falsch{"solve --moves 1212121", "solve: the game is already over"},
                                         Falsch{"solve --oben --moves 111111", "solve: the game is already over"},
                                         Falsch{"solve --moves 12128", "column 8 is off the 7x6 board"},
                                         Falsch{"solve --batch --moves 1",
                                                "--batch reads the positions from standard input"},
                                         Falsch{"solve --batch --columns", "--batch and --columns exclude each other"},
                                         Falsch{"solve --threads 0", "--threads '0': must be 1..256"},
                                         Falsch{"solve --table-mb lots", "--table-mb 'lots': not a number"},
                                         Falsch{"solve --budget-ms", "--budget-ms needs a value"},
                                         Falsch{"eval --columns", "--columns does not apply to eval"},
                                         Falsch{"values --level 3 --weak", "--weak does not apply to values"}));

}  // namespace
}  // namespace zorvan::testcli
