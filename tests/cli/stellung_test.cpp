// Positions given as a board, the side to move, the end of a self-play game,
// the analysis trace and the seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lauf.h"
#include "typen.h"

namespace zorvan::testcli {

using zorvan::SpalteVonZeichen;
namespace {

struct Spiel {
    int spalten;
    int zeilen;
    bool oben;
    std::string zuege;
};

// The --board text of the position the moves reach, up to its highest stone.
std::string BrettVon(const Spiel& s) {
    std::vector<std::string> reihen;
    std::vector<int> hoehe(s.spalten + 1, 0);
    bool rot = true;
    for (char z : s.zuege) {
        const int c = SpalteVonZeichen(z);
        const int r = hoehe[c]++;
        if (r >= static_cast<int>(reihen.size())) reihen.emplace_back(s.spalten, '.');
        reihen[r][c - 1] = rot ? 'R' : 'G';
        rot = !rot;
    }
    std::string text;
    for (const auto& reihe : reihen) text += (text.empty() ? "" : "/") + reihe;
    return text;
}

std::vector<std::string> Mit(std::vector<std::string> kopf, const Spiel& s, bool alsBrett) {
    kopf.push_back("--size");
    kopf.push_back(std::to_string(s.spalten) + "x" + std::to_string(s.zeilen));
    if (s.oben) kopf.push_back("--oben");
    kopf.push_back(alsBrett ? "--board" : "--moves");
    kopf.push_back(alsBrett ? BrettVon(s) : s.zuege);
    return kopf;
}

// A board says everything a search and the evaluation read, so both ways of
// giving a position must print the same, also when the game is over.
TEST(BoardOption, GivesTheSameAsTheMoves) {
    const Spiel spiele[] = {
        {7, 6, false, "11434351176567"},
        {7, 6, true, "75565151656"},
        {9, 8, true, "792956544669"},
        {5, 4, false, "5325554423221411"},
        {7, 7, false, "137522633276747"},  // holds a line
        {4, 7, false, "421141412232132334323421441"},
        {16, 16, false, "4gg26b2f983569g6517242571ffdf75ga4c5c6f5edaace1gab7a24b16a87767e5e"},
    };
    const std::vector<std::vector<std::string>> befehle = {
        {"eval"}, {"eval", "--halbzug", "5"}, {"search", "--level", "4", "--no-shuffle"}};
    for (const Spiel& s : spiele)
        for (const auto& befehl : befehle) {
            const auto mitZuegen = Mit(befehl, s, false);
            const auto mitBrett = Mit(befehl, s, true);
            SCOPED_TRACE(befehl[0] + " " + s.zuege + " as --board " + mitBrett.back());
            const Lauf a = Starte(mitZuegen), b = Starte(mitBrett);
            ASSERT_EQ(a.problem, "");
            ASSERT_EQ(b.problem, "");
            EXPECT_EQ(b.status, a.status) << b.fehler;
            EXPECT_EQ(OhneZeit(b.aus), OhneZeit(a.aus));
        }
}

TEST(BoardOption, SideToMoveFollowsTheStoneCounts) {
    struct Fall {
        std::vector<std::string> argumente;
        std::string ausgabe;
    };
    // One centre stone is worth its column value 3 to its owner. Rot
    // moves first: equal counts mean Rot to move, one Rot stone more Gelb.
    const Fall faelle[] = {
        {{"eval", "--board", "...R..."}, "score=-3\n"},
        {{"eval", "--board", "...R...", "--to-move", "G"}, "score=-3\n"},
        {{"eval", "--board", "...RG.."}, "score=1\n"},
        {{"eval", "--board", "...GR.."}, "score=-1\n"},
        {{"eval", "--board", "...RG..", "--to-move", "R"}, "score=1\n"},
        {{"eval", "--board", "......."}, "score=0\n"},
        {{"eval"}, "score=0\n"},
    };
    for (const Fall& f : faelle) {
        const Lauf lauf = Starte(f.argumente);
        ASSERT_EQ(lauf.problem, "");
        EXPECT_EQ(lauf.status, 0) << lauf.fehler;
        EXPECT_EQ(lauf.aus, f.ausgabe) << f.argumente.back();
    }
}

TEST(BoardOption, ToMoveWithUnequalCounts) {
    // Rot 3 + 3 in column 4, Gelb 2 in column 5: Gelb to move sees -4.
    const Lauf lauf = Starte({"eval", "--board", "...RG../...R...", "--to-move", "G"});
    ASSERT_EQ(lauf.problem, "");
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, "score=-4\n");
}

// How a self-play game ended and who won it, for each kind of end.
TEST(Selfplay, EndAndWinner) {
    struct Fall {
        std::vector<std::string> argumente;
        std::string erster;  // start of the only move line
        std::string ende;
    };
    const Fall faelle[] = {
        {{"--moves", "121212"}, "move=1 ", "end=line winner=R"},
        {{"--moves", "1212123"}, "move=2 ", "end=line winner=G"},
        // Every column has one free cell, in the top row, and none completes a line.
        {{"--size", "4x4", "--oben", "--board", "RRGG/GGRR/RRGG"}, "move=", "end=top winner=G"},
        {{"--size", "5x4", "--oben", "--board", "RRGGR/GGRRG/RRGGR"}, "move=", "end=top winner=R"},
        // The last free cell, no line: a draw.
        {{"--size", "4x4", "--board", "RRGG/GGRR/RRGG/RRG."}, "move=4 ", "end=full winner=none"},
    };
    for (const Fall& f : faelle) {
        auto argumente = f.argumente;
        argumente.insert(argumente.begin(), {"selfplay", "--level", "3", "--no-shuffle"});
        const Lauf lauf = Starte(argumente);
        ASSERT_EQ(lauf.problem, "");
        EXPECT_EQ(lauf.status, 0) << lauf.fehler;
        const auto zeilen = Zeilen(lauf.aus);
        ASSERT_EQ(zeilen.size(), 2u) << lauf.aus;
        EXPECT_EQ(zeilen[0].rfind(f.erster, 0), 0u) << zeilen[0];
        EXPECT_EQ(zeilen[1], f.ende);
    }
}

bool IstZahl(const std::string& s, bool vorzeichen) {
    std::size_t k = vorzeichen && !s.empty() && s[0] == '-' ? 1 : 0;
    if (k == s.size()) return false;
    for (; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    return true;
}

// depth=N window=A..B marker=none|?|! score=N nodes=N pv=C,C,...
bool IstSpurzeile(const std::string& zeile) {
    const auto felder = Woerter(zeile);
    const char* namen[] = {"depth=", "window=", "marker=", "score=", "nodes=", "pv="};
    if (felder.size() != 6) return false;
    std::string wert[6];
    for (int k = 0; k < 6; ++k) {
        if (felder[k].rfind(namen[k], 0) != 0) return false;
        wert[k] = felder[k].substr(std::string(namen[k]).size());
    }
    const auto punkte = wert[1].find("..");
    if (punkte == std::string::npos || !IstZahl(wert[1].substr(0, punkte), true) ||
        !IstZahl(wert[1].substr(punkte + 2), true))
        return false;
    if (wert[2] != "none" && wert[2] != "?" && wert[2] != "!") return false;
    std::string spalten = wert[5];
    for (char& c : spalten)
        if (c == ',') c = ' ';
    for (const auto& spalte : Woerter(spalten))
        if (!IstZahl(spalte, false)) return false;
    return IstZahl(wert[0], false) && IstZahl(wert[3], true) && IstZahl(wert[4], false) && !wert[5].empty();
}

TEST(Verbose, TraceOnStderrOutputUnchanged) {
    const std::vector<std::string> suche = {"search", "--level", "5", "--no-shuffle", "--moves", "4453"};
    auto laut = suche;
    laut.push_back("--verbose");
    const Lauf still = Starte(suche), spur = Starte(laut);
    ASSERT_EQ(still.problem, "");
    ASSERT_EQ(spur.problem, "");
    EXPECT_EQ(spur.status, 0);
    EXPECT_EQ(OhneZeit(spur.aus), OhneZeit(still.aus));

    const auto zeilen = Zeilen(spur.fehler);
    ASSERT_FALSE(zeilen.empty());
    for (const auto& z : zeilen) EXPECT_TRUE(IstSpurzeile(z)) << z;
    // Every iteration reports at least once.
    for (int tiefe = 1; tiefe <= 5; ++tiefe)
        EXPECT_NE(spur.fehler.find("depth=" + std::to_string(tiefe) + " "), std::string::npos) << tiefe;
}

TEST(Seed, SameSeedSameSearch) {
    const std::vector<std::string> argumente = {"search", "--level", "5", "--seed", "12345", "--moves", "4"};
    const Lauf a = Starte(argumente), b = Starte(argumente);
    ASSERT_EQ(a.problem, "");
    EXPECT_EQ(a.status, 0) << a.fehler;
    EXPECT_EQ(OhneZeit(a.aus), OhneZeit(b.aus));
    EXPECT_EQ(a.aus.rfind("move=", 0), 0u);
}

}  // namespace
}  // namespace zorvan::testcli

namespace zorvan::testcli {
namespace {

// The move line shown after the move that ends a game carries no move
// beyond it (the top-row rule's nodes leave older lines in the search's
// own table).
TEST(Selfplay, ShownPrincipalVariationEndsWithTheGame) {
    const Lauf lauf = Starte({"selfplay", "--oben", "--size", "4x4", "--level", "2", "--no-shuffle"});
    ASSERT_EQ(lauf.problem, "");
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const auto zeilen = Zeilen(lauf.aus);
    ASSERT_GE(zeilen.size(), 2u);
    EXPECT_EQ(OhneZeit(zeilen[zeilen.size() - 2]), "move=1 score=-31999 nodes=0 depth=1 pv=1");
    EXPECT_EQ(zeilen.back(), "end=top winner=G");
}

// Ctrl+C during a search, and the status line on a terminal. The empty
// 16 x 16 board at level 12 searches for minutes: only Ctrl+C ends it soon.
TEST(CtrlC, StopsTheSearchAndPlaysTheMoveFoundSoFar) {
    struct Fall {
        const char* name;
        const char* befehl;
        Steuerung steuerung;
        int status;
        std::string fehlerEnde;  // standard error after the status line was cleared
    };
    const std::string geloescht = "\r\033[K";
    const std::vector<Fall> faelle = {
        {"search, standard error a terminal", "search", {true, "searching: depth=", 0}, 0, ""},
        {"selfplay, standard error a terminal",
         "selfplay",
         {true, "searching: depth=", 0},
         130,
         "zorvan-cli: selfplay: stopped by Ctrl+C after move 1\r\n"},
        // Not a terminal: no status line, even after more than a second.
        {"search, standard error a pipe", "search", {false, "", 1500}, 0, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Lauf lauf = Starte({f.befehl, "--size", "16x16", "--level", "12", "--no-shuffle"}, f.steuerung);
        ASSERT_EQ(lauf.problem, "");
        EXPECT_EQ(lauf.status, f.status) << lauf.fehler;
        const auto zeilen = Zeilen(lauf.aus);
        ASSERT_EQ(zeilen.size(), 1u) << lauf.aus;
        EXPECT_EQ(zeilen[0].rfind("move=", 0), 0u) << zeilen[0];
        if (f.steuerung.fehlerAufTerminal) {
            const auto ende = lauf.fehler.rfind(geloescht);
            ASSERT_NE(ende, std::string::npos) << "the status line is cleared: " << lauf.fehler;
            EXPECT_EQ(lauf.fehler.substr(ende + geloescht.size()), f.fehlerEnde);
            EXPECT_EQ(lauf.fehler.substr(0, ende).find('\n'), std::string::npos) << "the status line stays one line";
        } else {
            EXPECT_EQ(lauf.fehler, f.fehlerEnde);
        }
    }
}

}  // namespace
}  // namespace zorvan::testcli
