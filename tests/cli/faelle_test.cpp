// The shared table of engine cases, run through zorvan-cli: one test per row,
// named after its line in the file.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "lauf.h"

namespace zorvan::testcli {
namespace {

// Each table row holds the arguments, a TAB and the expected output. LiesFaelle turns the rows
// into test parameters before any test runs, so it cannot fail a test itself: a file problem
// travels in the row and both test bodies assert on it first. Both then hand their arguments to
// PruefeLauf, which starts the program and compares its output.
const char* const kDatei = ZORVAN_DATA_DIR "/engine-cases.tsv";

struct Fall {
    int zeile = 0;
    std::string argumente;
    std::string erwartet;
    std::string problem;  // the file could not be read
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fall.
void PrintTo(const Fall& f, std::ostream* os) { *os << "line " << f.zeile << ": " << f.argumente; }

std::string Befehlswort(const std::string& argumente) {
    const auto w = Woerter(argumente);
    return w.empty() ? "empty" : w.front();
}

std::vector<Fall> LiesFaelle() {
    std::vector<Fall> faelle;
    std::ifstream datei(kDatei);
    if (!datei) {
        faelle.push_back({0, "", "", std::string("cannot read ") + kDatei});
        return faelle;
    }
    std::string text;
    // Skipped lines count too, so the number matches the line in the file.
    for (int nummer = 1; std::getline(datei, text); ++nummer) {
        if (text.empty() || text[0] == '#') continue;
        // Only the first TAB separates; later ones belong to the expected output.
        const auto tab = text.find('\t');
        if (tab == std::string::npos) {
            faelle.push_back({nummer, text, "", "no TAB in line " + std::to_string(nummer) + " of " + kDatei});
            continue;
        }
        faelle.push_back({nummer, text.substr(0, tab), text.substr(tab + 1), ""});
    }
    // Without this row an empty table would yield no tests and no failure.
    if (faelle.empty()) faelle.push_back({0, "", "", std::string("no cases in ") + kDatei});
    return faelle;
}

std::string Name(const testing::TestParamInfo<Fall>& info) {
    const Fall& f = info.param;
    if (f.zeile == 0) return "File";
    std::string name = "Line" + std::to_string(f.zeile) + "_" + Befehlswort(f.argumente);
    const auto w = Woerter(f.argumente);
    // Written as k + 1 because size() - 1 would wrap around for an empty list; a trailing --size
    // without a value is passed over.
    for (std::size_t k = 0; k + 1 < w.size(); ++k)
        if (w[k] == "--size") {
            name += '_';
            for (char c : w[k + 1])
                if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
    return name;
}

void PruefeLauf(const Fall& f, const std::vector<std::string>& argumente) {
    const Lauf lauf = Starte(argumente);
    ASSERT_EQ(lauf.problem, "");
    EXPECT_EQ(lauf.status, 0) << "stderr: " << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    // Checked on the raw output, since getline has stripped the line end from the expected text.
    EXPECT_TRUE(!lauf.aus.empty() && lauf.aus.back() == '\n') << "output does not end in a line end";
    EXPECT_EQ(OhneZeit(lauf.aus), f.erwartet);
}

class EngineCases : public testing::TestWithParam<Fall> {};

TEST_P(EngineCases, AsExpected) {
    const Fall& f = GetParam();
    ASSERT_EQ(f.problem, "");
    SCOPED_TRACE("line " + std::to_string(f.zeile) + ": zorvan-cli " + f.argumente);
    PruefeLauf(f, Woerter(f.argumente));
}

// The same row with the other evaluation: eval scores with the bitboard
// one, a search with the plain one. Both must agree everywhere.
TEST_P(EngineCases, OtherEvaluationAgrees) {
    const Fall& f = GetParam();
    ASSERT_EQ(f.problem, "");
    auto argumente = Woerter(f.argumente);
    const std::string befehl = Befehlswort(f.argumente);
    if (befehl == "eval")
        argumente.push_back("--fast");
    else if (befehl == "search" || befehl == "selfplay")
        argumente.push_back("--plain");
    else
        GTEST_SKIP() << "no second evaluation for " << befehl;
    SCOPED_TRACE("line " + std::to_string(f.zeile) + ": zorvan-cli " + f.argumente + " " + argumente.back());
    PruefeLauf(f, argumente);
}

INSTANTIATE_TEST_SUITE_P(Table, EngineCases, testing::ValuesIn(LiesFaelle()), Name);

}  // namespace
}  // namespace zorvan::testcli
