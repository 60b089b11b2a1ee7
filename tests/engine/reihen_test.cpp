// Line detection: which boards hold a line of four, which cells blink, and
// what the blinking leaves on the board.
#include <set>
#include <string>
#include <vector>

#include "fenster_test.h"

namespace zorvan::test {
namespace {

using Art = ProtokollFenster::Art;

// Rows (bottom first) with Rot stones on the given cells, for lines on
// large boards that would be tedious to type out.
std::vector<std::string> RotAuf(int spalten, int zeilen, const Zellen& zellen) {
    std::vector<std::string> reihen(zeilen, std::string(spalten, '.'));
    for (auto [c, r] : zellen) reihen[r - 1][c - 1] = 'R';
    return reihen;
}

class LineTest : public ::testing::Test {
protected:
    ProtokollFenster fenster;
    Engine e{&fenster};
};

struct Fall {
    const char* name;
    int spalten, zeilen;
    std::vector<std::string> reihen;
    bool reihe;
    Zellen zellen;  // the cells that must blink (each once, order free)
};

// A line of Rot stones on these cells and nothing else: the cells are the
// board and the cells that must blink.
Fall RotReihe(const char* name, int spalten, int zeilen, const Zellen& zellen) {
    return {name, spalten, zeilen, RotAuf(spalten, zeilen, zellen), true, zellen};
}

// Stones above empty cells are fine here: only the vertical scan stops at
// the first empty cell, and the vertical cases stand on the floor.
const std::vector<Fall> kFaelle = {
    {"empty board", 7, 6, {}, false, {}},
    {"horizontal three", 7, 6, {"RRR.GGG"}, false, {}},
    {"vertical three", 7, 6, {"R", "R", "R"}, false, {}},
    {"rising diagonal three", 7, 6, {"RGG", ".RG", "..R"}, false, {}},
    {"falling diagonal three", 7, 6, {"GGR", "GR", "R"}, false, {}},
    {"four in row 1, columns 2..5", 7, 6, {".RRRR"}, true, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    {"five in row 1, columns 1..5", 7, 6, {"RRRRR"}, true, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    {"vertical four in column 3", 7, 6, {"..G", "..G", "..G", "..G"}, true, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
    {"vertical four on a stone of the other colour",
     7,
     6,
     {"..R", "..G", "..G", "..G", "..G"},
     true,
     {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
    {"horizontal four in the top row, right edge",
     7,
     6,
     {"", "", "", "", "", "...GGGG"},
     true,
     {{4, 6}, {5, 6}, {6, 6}, {7, 6}}},
    RotReihe("falling diagonal from (1,4), the first start", 7, 6, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}),
    RotReihe("falling diagonal into the bottom right corner", 7, 6, {{4, 4}, {5, 3}, {6, 2}, {7, 1}}),
    RotReihe("falling diagonal from (4,6), the last start", 7, 6, {{4, 6}, {5, 5}, {6, 4}, {7, 3}}),
    RotReihe("rising diagonal from the bottom left corner", 7, 6, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}),
    RotReihe("rising diagonal into the top right corner", 7, 6, {{4, 3}, {5, 4}, {6, 5}, {7, 6}}),
    RotReihe("rising diagonal from (1,3) to the top row", 7, 6, {{1, 3}, {2, 4}, {3, 5}, {4, 6}}),
    RotReihe("4x4: the falling diagonal", 4, 4, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}),
    RotReihe("4x4: the rising diagonal", 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}),
    RotReihe("5x9: falling diagonal from the last start (2,9)", 5, 9, {{2, 9}, {3, 8}, {4, 7}, {5, 6}}),
    RotReihe("9x5: rising diagonal ending at the last start (4,5)", 9, 5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}),
    RotReihe("16x16: falling diagonal in the top right corner", 16, 16, {{13, 16}, {14, 15}, {15, 14}, {16, 13}}),
    RotReihe("16x16: rising diagonal into the top right corner", 16, 16, {{13, 13}, {14, 14}, {15, 15}, {16, 16}}),
    RotReihe("16x16: horizontal four at the right end of the top row", 16, 16,
             {{13, 16}, {14, 16}, {15, 16}, {16, 16}}),
    {"one stone completes a horizontal and a diagonal line",
     7,
     6,
     {"RRRRGGG", "....RGG", ".....RG", "......R"},
     true,
     {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 3}, {7, 4}}},
    // Lines of both colours (set up by hand): all their cells blink together
    // and every stone gets its own colour back, so no stone changes sides.
    {"Rot then Gelb in row 1",
     9,
     8,
     {"RRRRGGGG."},
     true,
     {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
    {"Gelb column, then Rot in row 1",
     7,
     6,
     {"GRRRR", "G", "G", "G"},
     true,
     {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
};

TEST_F(LineTest, FindsLinesAndBlinksExactlyTheirCells) {
    for (const auto& f : kFaelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, f.spalten, f.zeilen, f.reihen);
        const BrettTyp vorher = e.Brett;
        const auto hoehe = e.Hoehe;

        fenster.Leeren();
        EXPECT_EQ(e.PruefeReihen(false), f.reihe) << Zeigen(vorher, f.spalten, f.zeilen);
        EXPECT_TRUE(fenster.aufrufe.empty()) << "no drawing or waiting without blinking";
        EXPECT_TRUE(GleichesBrett(e.Brett, vorher));

        // The reading form lists the cells that blink.
        Reihenfelder felder;
        EXPECT_EQ(e.ReihenSuchen(felder), f.reihe);
        std::set<std::pair<int, int>> gelistet, soll(f.zellen.begin(), f.zellen.end());
        for (int k = 0; k < felder.Anzahl; ++k) gelistet.insert({felder.Felder[k].Spalte, felder.Felder[k].Zeile});
        EXPECT_EQ(gelistet, soll);

        EXPECT_EQ(e.PruefeReihen(true), f.reihe);
        if (f.reihe) {
            ErwarteBlinken(fenster.aufrufe, f.zellen, vorher, f.spalten, f.zeilen);
        } else {
            EXPECT_TRUE(fenster.aufrufe.empty()) << "nothing to blink";
        }
        EXPECT_TRUE(GleichesBrett(e.Brett, vorher)) << Zeigen(e.Brett, f.spalten, f.zeilen);
        EXPECT_EQ(e.Hoehe, hoehe);
    }
}

// Boards with far more line cells than any played game can produce: the
// result stays true, the blinking only empties stones for a moment (it need
// not reach every line cell) and leaves the board exactly as it was.
TEST_F(LineTest, MoreLineCellsThanPlayCanProduce) {
    struct Grossfall {
        const char* name;
        int spalten, zeilen;
        std::vector<std::string> reihen;
    };
    const std::string rot16(16, 'R'), gelb16(16, 'G');
    const std::vector<Grossfall> faelle = {
        {"16x16, rows 1..4 Rot", 16, 16, {rot16, rot16, rot16, rot16}},
        {"16x16, rows 1..2 Rot, rows 3..4 Gelb", 16, 16, {rot16, rot16, gelb16, gelb16}},
        {"7x6 full of Gelb", 7, 6, {"GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG", "GGGGGGG"}},
        {"16x16 full, Rot and Gelb in alternate pairs of rows",
         16,
         16,
         {rot16, rot16, gelb16, gelb16, rot16, rot16, gelb16, gelb16, rot16, rot16, gelb16, gelb16, rot16, rot16,
          gelb16, gelb16}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, f.spalten, f.zeilen, f.reihen);
        const BrettTyp vorher = e.Brett;
        const auto hoehe = e.Hoehe;
        fenster.Leeren();

        EXPECT_TRUE(e.PruefeReihen(false));
        EXPECT_TRUE(e.PruefeReihen(true));

        int zeichnungen = 0;
        for (const auto& ev : fenster.aufrufe) {
            if (ev.art == Art::Warten) {
                EXPECT_EQ(ev.a, 100);
                continue;
            }
            if (ev.art != Art::Brettausgabe) continue;
            ++zeichnungen;
            for (int c = 1; c <= MaxSpalten; ++c)
                for (int r = 1; r <= MaxZeilen; ++r)
                    if (ev.brett[c][r] != vorher[c][r] && !(vorher[c][r] != Leer && ev.brett[c][r] == Leer))
                        ADD_FAILURE() << "drawing " << zeichnungen << ": cell (" << c << "," << r << ") changed from "
                                      << Zeichen(vorher[c][r]) << " to " << Zeichen(ev.brett[c][r]);
        }
        EXPECT_EQ(zeichnungen, 6);
        EXPECT_EQ(fenster.Anzahl(Art::Warten), 6);
        EXPECT_TRUE(GleichesBrett(e.Brett, vorher)) << Zeigen(e.Brett, f.spalten, f.zeilen);
        EXPECT_EQ(e.Hoehe, hoehe);
    }
}

// How a game ended, for games played to their end: the query reads the
// board and the rule only, so it agrees with the game-over test.
TEST_F(LineTest, TheOutcomeNamesTheWinnerAndHowTheGameEnded) {
    struct Ausgangsfall {
        const char* name;
        int spalten, zeilen;
        bool oben;
        const char* zuege;
        Spielende ende;
        Zelle sieger;
        Zellen reihe;  // the line's cells, bottom first
    };
    const Ausgangsfall faelle[] = {
        {"game still open", 7, 6, false, "4433", Spielende::Offen, Leer, {}},
        {"Rot's line in row 1", 7, 6, false, "1122334", Spielende::Reihe, Rot, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"Gelb's line in column 2", 7, 6, false, "12121232", Spielende::Reihe, Gelb, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"Gelb puts a stone into the top row and loses", 4, 4, true, "1111", Spielende::Oben, Rot, {}},
        {"the same stone without the rule", 4, 4, false, "1111", Spielende::Offen, Leer, {}},
        {"a line that reaches the top row wins",
         4,
         4,
         true,
         "1212121",
         Spielende::Reihe,
         Rot,
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"full board without a line", 4, 4, false, "4321311144234232", Spielende::Voll, Leer, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, f.spalten, f.zeilen, {}, f.oben);
        MenschZuege(e, f.zuege);
        ASSERT_EQ(e.SpielEnde, f.ende != Spielende::Offen) << "the game-over test after " << f.zuege;
        const BrettTyp vorher = e.Brett;
        fenster.Leeren();
        const Spielausgang a = e.Ausgang();
        EXPECT_EQ(a.Ende, f.ende);
        EXPECT_EQ(a.Sieger, f.sieger);
        Zellen reihe;
        for (int k = 0; k < a.Reihe.Anzahl; ++k) reihe.push_back({a.Reihe.Felder[k].Spalte, a.Reihe.Felder[k].Zeile});
        EXPECT_EQ(reihe, f.reihe);
        EXPECT_TRUE(GleichesBrett(e.Brett, vorher));
        EXPECT_TRUE(fenster.aufrufe.empty()) << "the query neither draws nor waits";
    }
}

}  // namespace
}  // namespace zorvan::test
