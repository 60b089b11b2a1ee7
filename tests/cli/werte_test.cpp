// zorvan-cli values: positions whose values follow from the rules, the
// level-1 values against the evaluation itself, --verbose and Ctrl+C.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lauf.h"
#include "typen.h"

namespace zorvan::testcli {
namespace {

// Wins and losses as the search scores them: a line at ply h below the
// position is worth 32000 - h.
const std::string Sieg1 = "31999", Verlust2 = "-31998", Oben1 = "-31999";

struct Bekannt {
    const char* name;
    std::string argumente;
    // Values the rules fix, by column; "" for a column that has no line,
    // as it has no room. Columns not named are left unchecked.
    std::map<int, std::string> werte;
    std::string best;
};

void PrintTo(const Bekannt& b, std::ostream* os) { *os << b.name << ": values " << b.argumente; }

const std::vector<Bekannt> kBekannt = {
    // Gelb completes column 2 at once; anything else lets Rot complete
    // column 1, at every level from 2 on.
    {"ImmediateWin",
     "--level 3 --moves 1212123",
     {{2, Sieg1}, {3, Verlust2}, {4, Verlust2}, {5, Verlust2}, {6, Verlust2}, {7, Verlust2}},
     "2"},
    {"ImmediateWinAtTopLevel",
     "--level 12 --moves 1212123",
     {{2, Sieg1}, {3, Verlust2}, {4, Verlust2}, {5, Verlust2}, {6, Verlust2}, {7, Verlust2}},
     "2"},
    // A line at ply 1 counts also where the search looks no deeper.
    {"ImmediateWinAtLevelOne", "--level 1 --moves 1212123", {{2, Sieg1}}, "2"},
    // Rot's open three in the bottom row: Gelb loses whatever it plays,
    // and every column is among the best.
    {"ForcedLoss",
     "--level 3 --moves 44335",
     {{1, Verlust2}, {2, Verlust2}, {3, Verlust2}, {4, Verlust2}, {5, Verlust2}, {6, Verlust2}, {7, Verlust2}},
     "1,2,3,4,5,6,7"},
    // Column 4 is full: no line for it.
    {"FullColumn",
     "--level 3 --moves 444444121212",
     {{1, Sieg1}, {3, Verlust2}, {4, ""}, {5, Verlust2}, {6, Verlust2}, {7, Verlust2}},
     "1"},
    // Top-row rule: a stone in the top row loses, unless it completes a
    // line (here column 1 of a 4 x 4 board).
    {"TopRowLoses", "--level 3 --oben --moves 11111", {{1, Oben1}}, "3,4,5"},
    {"TopRowLineWins", "--level 3 --size 4x4 --oben --moves 121314", {{1, Sieg1}}, "1"},
    // One cell left: the last stone fills the board without a line, a draw
    // (at level 1 the child's evaluation would count instead).
    {"LastCellOfTheBoard", "--level 3 --size 4x4 --moves 223411432243431", {{1, "0"}, {2, ""}, {3, ""}, {4, ""}}, "1"},
};

// "col=C score=S" lines by column, and the best= line.
struct Werte {
    std::map<int, std::string> werte;
    std::string best;
    bool inOrdnung = true;  // column order, one best= line at the end
};

Werte Lies(const std::string& ausgabe) {
    Werte w;
    const auto zeilen = Zeilen(ausgabe);
    int vorige = 0;
    for (std::size_t k = 0; k < zeilen.size(); ++k) {
        const std::string& z = zeilen[k];
        if (k + 1 == zeilen.size()) {
            if (z.rfind("best=", 0) != 0) w.inOrdnung = false;
            w.best = z.substr(5);
            break;
        }
        int spalte = 0;
        char wert[16] = {};
        if (std::sscanf(z.c_str(), "col=%d score=%15s", &spalte, wert) != 2 || spalte <= vorige) w.inOrdnung = false;
        vorige = spalte;
        w.werte[spalte] = wert;
    }
    return w;
}

class KnownValues : public testing::TestWithParam<Bekannt> {};

TEST_P(KnownValues, AsTheRulesFixThem) {
    const Bekannt& b = GetParam();
    for (const char* suche : {"", " --plain"}) {
        SCOPED_TRACE(std::string("zorvan-cli values ") + b.argumente + suche);
        const Lauf lauf = Starte(Woerter("values " + b.argumente + suche));
        ASSERT_EQ(lauf.problem, "");
        EXPECT_EQ(lauf.status, 0) << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "");
        const Werte w = Lies(lauf.aus);
        EXPECT_TRUE(w.inOrdnung) << lauf.aus;
        EXPECT_EQ(w.best, b.best) << lauf.aus;
        for (const auto& [spalte, wert] : b.werte) {
            const auto gefunden = w.werte.find(spalte);
            if (wert.empty())
                EXPECT_EQ(gefunden, w.werte.end()) << "column " << spalte << " is full:\n" << lauf.aus;
            else if (gefunden == w.werte.end())
                ADD_FAILURE() << "no value for column " << spalte << ":\n" << lauf.aus;
            else
                EXPECT_EQ(gefunden->second, wert) << "column " << spalte;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KnownValues, testing::ValuesIn(kBekannt),
                         [](const testing::TestParamInfo<Bekannt>& info) { return std::string(info.param.name); });

// At level 1 a column's value is the evaluation of the position after it,
// at ply 1, negated: the same number eval prints for that position.
TEST(Values, LevelOneIsTheNegatedEvaluationOfTheChild) {
    for (const std::string stellung :
         {"--moves 4453", "--moves 1212123", "--size 9x8 --moves 393295761841", "--size 5x4 --moves 5325554"}) {
        SCOPED_TRACE(stellung);
        const Lauf lauf = Starte(Woerter("values --level 1 " + stellung));
        ASSERT_EQ(lauf.problem, "");
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        const Werte w = Lies(lauf.aus);
        ASSERT_FALSE(w.werte.empty());
        for (const auto& [spalte, wert] : w.werte) {
            const Lauf kind = Starte(Woerter("eval --halbzug 1 " + stellung + ZeichenVonSpalte(spalte)));
            ASSERT_EQ(kind.status, 0) << kind.fehler;
            ASSERT_EQ(kind.aus.rfind("score=", 0), 0u);
            EXPECT_EQ(std::stol(wert), -std::stol(kind.aus.substr(6))) << "column " << spalte;
        }
    }
}

TEST(Values, VerboseAddsNodesAndTimeAndKeepsTheValues) {
    const std::string argumente = "values --level 6 --size 9x8 --moves 5544";
    const Lauf still = Starte(Woerter(argumente)), laut = Starte(Woerter(argumente + " --verbose"));
    ASSERT_EQ(laut.problem, "");
    EXPECT_EQ(laut.status, 0) << laut.fehler;
    EXPECT_EQ(laut.fehler, "");
    const auto zeilen = Zeilen(laut.aus), stille = Zeilen(still.aus);
    ASSERT_EQ(zeilen.size(), stille.size());
    for (std::size_t k = 0; k + 1 < zeilen.size(); ++k) {
        long knoten = -1, ms = -1;
        const auto feld = zeilen[k].find(" nodes=");
        ASSERT_NE(feld, std::string::npos) << zeilen[k];
        EXPECT_EQ(zeilen[k].substr(0, feld), stille[k]);
        EXPECT_EQ(std::sscanf(zeilen[k].c_str() + feld, " nodes=%ld ms=%ld", &knoten, &ms), 2) << zeilen[k];
        EXPECT_GT(knoten, 0);
        EXPECT_GE(ms, 0);
    }
    EXPECT_EQ(zeilen.back(), stille.back());
}

// The empty 16 x 16 board at level 12 takes minutes: Ctrl+C ends it, the
// columns already done stay printed, and no best= line claims a result.
TEST(Values, CtrlCStops) {
    const Lauf lauf = Starte(Woerter("values --size 16x16 --level 12"), {false, "", 500});
    ASSERT_EQ(lauf.problem, "");
    EXPECT_EQ(lauf.status, 130);
    EXPECT_EQ(lauf.fehler, "zorvan-cli: values: stopped by Ctrl+C\n");
    EXPECT_EQ(lauf.aus.find("best="), std::string::npos) << lauf.aus;
}

}  // namespace
}  // namespace zorvan::testcli
