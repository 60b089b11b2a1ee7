// The positions that both benchmarks of whole computer moves search:
// `zorvan-cli bench` (its node total is the reference figure) and the
// search benchmark of zorvan_bench. Standard library only.
#pragma once

namespace zorvan {

struct BenchFall {
    const char* name;
    int spalten;
    int zeilen;
    bool oben;
    int stufe;
    const char* zuege;  // from a new game, one move character each
};

// Real positions: the empty board and middle games of the shared list on
// 7x6, the larger board at a lower level, and the top-row rule.
inline constexpr BenchFall BenchFaelle[] = {
    {"leer-7x6", 7, 6, false, 12, ""},
    {"mitte-7x6-a", 7, 6, false, 12, "555317266147361"},
    {"mitte-7x6-b", 7, 6, false, 12, "214644735611711"},
    {"mitte-7x6-c", 7, 6, false, 12, "746173754326277"},
    {"mitte-7x6-d", 7, 6, false, 12, "651173365733134"},
    {"mitte-7x6-e", 7, 6, false, 12, "1644512363271225114"},
    {"mitte-7x6-f", 7, 6, false, 12, "274552224131661"},
    {"mitte-7x6-g", 7, 6, false, 12, "2531433343131451454271645"},
    {"mitte-7x6-h", 7, 6, false, 12, "52446155614451175"},
    {"leer-9x8", 9, 8, false, 10, ""},
    {"eroeffnung-9x8-a", 9, 8, false, 10, "5"},
    {"eroeffnung-9x8-b", 9, 8, false, 10, "4567"},
    {"mitte-9x8", 9, 8, false, 10, "393295761841"},
    {"oben-leer-7x6", 7, 6, true, 12, ""},
    {"oben-7x6", 7, 6, true, 12, "44343"},
};

}  // namespace zorvan
