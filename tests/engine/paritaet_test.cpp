// The parity term on hand-made threat maps.
#include <vector>

#include "aufstellung.h"

namespace zorvan::test {
namespace {

struct Fall {
    const char* name;
    int spalten, zeilen;
    bool oben;
    Zellen rot, gelb;  // not yet playable threats of each colour
    int erwartet;
};

// Who is favoured: even usable rows -> Rot on odd rows; odd usable rows
// and odd width -> Gelb on even rows; odd usable rows, even width -> Rot on
// even rows.
const std::vector<Fall> kFaelle = {
    {"no threats", 7, 6, false, {}, {}, 0},
    {"Rot (4,3)", 7, 6, false, {{4, 3}}, {}, 130},
    {"Rot (4,3), top-row rule: an other-parity threat of Gelb's opponent", 7, 6, true, {{4, 3}}, {}, 65},
    {"Rot (4,3) and (4,4): neighbour above", 7, 6, false, {{4, 3}, {4, 4}}, {}, 145},
    {"Rot (4,2): own threat on the other parity", 7, 6, false, {{4, 2}}, {}, 0},
    {"Rot (4,2) and (4,5): the pass goes on past row 2", 7, 6, false, {{4, 2}, {4, 5}}, {}, 130},
    {"both threaten (4,3)", 7, 6, false, {{4, 3}}, {{4, 3}}, 100},
    {"shared cell with two Gelb threats", 7, 6, false, {{2, 5}, {4, 3}}, {{4, 3}, {6, 3}}, 0},
    {"three Gelb threats: a lead of two or more counts for Rot", 7, 6, false, {}, {{1, 3}, {2, 5}, {6, 3}}, 210},
    {"Gelb (3,3)", 7, 6, false, {}, {{3, 3}}, -30},
    {"Gelb (2,4): other parity", 7, 6, false, {}, {{2, 4}}, -65},
    {"Gelb (2,4) and (2,5): the column ends at row 4", 7, 6, false, {}, {{2, 4}, {2, 5}}, -65},
    {"Rot (3,6), top row, even", 7, 6, false, {{3, 6}}, {}, 0},
    {"7x7: Gelb (4,4)", 7, 7, false, {}, {{4, 4}}, -130},
    {"7x7: Gelb (4,4), Rot (5,3)", 7, 7, false, {{5, 3}}, {{4, 4}}, -115},
    {"8x7: Rot (4,4)", 8, 7, false, {{4, 4}}, {}, 130},
    {"8x7: Rot (4,4), Gelb (2,3)", 8, 7, false, {{4, 4}}, {{2, 3}}, 115},
    // Threats in row Zeilen: the row above reads clear, the one below counts.
    {"7x6, top-row rule: Gelb (3,6) in the top row", 7, 6, true, {}, {{3, 6}}, -130},
    {"16x16, top-row rule: Rot (5,15) and (5,16)", 16, 16, true, {{5, 15}, {5, 16}}, {}, 145},
};

class ParityTest : public ::testing::Test {
protected:
    Engine e;
};

TEST_F(ParityTest, WorkedMaps) {
    for (const auto& f : kFaelle) {
        SCOPED_TRACE(f.name);
        e.NeuesSpiel(f.spalten, f.zeilen, f.oben);
        Drohungen rot{}, gelb{};
        for (auto [c, r] : f.rot) rot[c][r] = true;
        for (auto [c, r] : f.gelb) gelb[c][r] = true;
        EXPECT_EQ(e.BewerteParitaet(rot, gelb), f.erwartet);
    }
}

}  // namespace
}  // namespace zorvan::test
