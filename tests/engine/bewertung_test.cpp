// The static evaluation on hand-made 7 x 6 positions, worked out term by
// term; the fast evaluation must give the same value everywhere.
#include <string>
#include <vector>

#include "aufstellung.h"

namespace zorvan::test {
namespace {

struct Fall {
    const char* name;
    std::vector<std::string> reihen;  // bottom row first
    Zelle amZug;
    int halbzug;
    bool oben;
    int erwartet;
};

// 7 x 6, Spaltenwert 0 1 2 3 2 1 0.
const std::vector<Fall> kFaelle = {
    {"empty board, Rot to move", {}, Rot, 0, false, 0},
    {"empty board, Gelb to move", {}, Gelb, 0, false, 0},
    {"one Rot stone in the centre, Gelb to move", {"...R"}, Gelb, 0, false, -3},
    {"one Rot stone in the centre, Rot to move", {"...R"}, Rot, 0, false, 3},

    // The three at (2,1),(3,1) resets to Drohwert after the 1 of (2,1); then
    // +2 -2 -1 follow.
    {"RRR.GGG, Rot to move: reset, then later column values", {"RRR.GGG"}, Rot, 0, false, Drohwert - 1},
    // Rot's three is ignored; Gelb's resets at its last pair, nothing after.
    {"RRR.GGG, Gelb to move", {"RRR.GGG"}, Gelb, 0, false, Drohwert},

    {"vertical four, Gelb to move, Halbzug 3", {"RG", "RG", "RG", "R"}, Gelb, 3, false, -Gewinnwert(3)},
    {"vertical four, Rot to move, Halbzug 3", {"RG", "RG", "RG", "R"}, Rot, 3, false, Gewinnwert(3)},

    // Column values 0, diagonal pairs +1 +1 -1, Rot's not yet playable
    // (4,3) worth 130 to the parity step (65 under the top-row rule).
    {"mixed position, Rot to move", {"GRGG", "GGR", "RRR"}, Rot, 0, false, 131},
    {"mixed position, Gelb to move", {"GRGG", "GGR", "RRR"}, Gelb, 0, false, -131},
    {"mixed position, top-row rule, Rot to move", {"GRGG", "GGR", "RRR"}, Rot, 0, true, 66},
    {"mixed position, top-row rule, Gelb to move", {"GRGG", "GGR", "RRR"}, Gelb, 0, true, -66},

    // Split three with a playable gap: reset (dropping the 2 of (3,1)),
    // then +3: Drohwert + 3, clamped.
    {"split three R.RR, Rot to move", {"R.RR"}, Rot, 0, false, Drohwert},
    {"split three R.RR, Gelb to move", {"R.RR"}, Gelb, 0, false, -5},

    // Gelb's three has playable ends on both sides.
    {"Gelb three with playable ends, Rot to move: no reset", {".GGG..R", ".R.R"}, Rot, 0, false, -2},
    // Reset at the pair (3,1),(4,1), then -3 +1 +3 after it.
    {"the same, Gelb to move: terms after the reset count", {".GGG..R", ".R.R"}, Gelb, 0, false, Drohwert - 1},

    {"vertical three at the top of a full column: no reset",
     {"G.....G", "R.....G", "G", "R", "R", "R"},
     Rot,
     0,
     false,
     0},
    // The vertical scan comes first, so every column value follows the reset.
    {"vertical three with room, Rot to move", {"RGGG", "R", "R"}, Rot, 0, false, 29994},
    // Gelb's row-1 three resets to -Drohwert, then -3: -(Drohwert + 3), clamped.
    {"the same, Gelb to move", {"RGGG", "R", "R"}, Gelb, 0, false, Drohwert},
    {"vertical three under an empty cell, other side to move", {"..GRG", "...R", "...R"}, Gelb, 0, false, -5},
    {"the same, its owner to move", {"..GRG", "...R", "...R"}, Rot, 0, false, Drohwert},

    // A line of four ends the evaluation whatever was reset before it.
    {"Gelb four in row 1 after Rot's vertical reset, Halbzug 5", {"RGGGG", "RR", "R"}, Rot, 5, false, -Gewinnwert(5)},
    {"Rot falling diagonal four, Rot to move, Halbzug 7", {"GRGRGG", "RGR", "GR", "R"}, Rot, 7, false, Gewinnwert(7)},
    {"Gelb rising diagonal four, Rot to move, Halbzug 4",
     {"GRRR", ".GRG", "..GR", "...G"},
     Rot,
     4,
     false,
     -Gewinnwert(4)},
};

class EvaluationTest : public ::testing::Test {
protected:
    Engine e;
};

TEST_F(EvaluationTest, WorkedPositions) {
    for (const auto& f : kFaelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, 7, 6, f.reihen, f.oben);
        ASSERT_TRUE(Lueckenlos(e)) << "test position has a gap";
        e.AmZug = f.amZug;
        e.Halbzug = static_cast<Ganzzahl>(f.halbzug);
        const BrettTyp vorher = e.Brett;
        const auto hoehe = e.Hoehe;

        EXPECT_EQ(e.Stellungsbewertung(), f.erwartet) << Zeigen(vorher, 7, 6);
        EXPECT_EQ(e.StellungsbewertungSchnell(), f.erwartet) << "fast evaluation";
        EXPECT_TRUE(GleichesBrett(e.Brett, vorher)) << "the evaluation writes nothing";
        EXPECT_EQ(e.Hoehe, hoehe);
        EXPECT_EQ(e.AmZug, f.amZug);
        EXPECT_EQ(e.Halbzug, f.halbzug);
    }
}

}  // namespace
}  // namespace zorvan::test
