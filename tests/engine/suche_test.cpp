// The search below the root: node ends, the top-row rule, cut-offs with
// their killers and lines, move ordering, and the stop request.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "aufstellung.h"
#include "fenster_test.h"

namespace zorvan::test {
namespace {

// Every case runs against both searches: the fast one and the plain one it
// must match.
class SearchTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        e.Schnell = GetParam();
        fenster.engine = &e;
        Aufstellen(e, 7, 6, {});
        e.Halbzug = 0;
        fenster.Leeren();
    }

    // Moves down from the root as the search does: generate at the current
    // ply, make the entry of that column.
    void Absteigen(const std::vector<int>& spalten) {
        for (int c : spalten) {
            e.GeneriereZuege();
            const int h = e.Halbzug;
            int index = -1;
            for (int i = e.ListenAnfang[h]; i < e.ListenAnfang[h + 1]; ++i)
                if (e.Zugliste[i].Spalte == c) index = i;
            ASSERT_GE(index, 0) << "column " << c << " has no room";
            e.ZugAusfuehren(index);
        }
    }

    // The entries of ply h as (column, score) pairs.
    std::vector<std::pair<int, int>> Liste(int h) const {
        std::vector<std::pair<int, int>> l;
        for (int i = e.ListenAnfang[h]; i < e.ListenAnfang[h + 1]; ++i)
            l.push_back({e.Zugliste[i].Spalte, e.Zugliste[i].Wert});
        return l;
    }

    void ErwarteStellungUnveraendert(const BrettTyp& brett, Zelle amZug, int halbzug) {
        EXPECT_TRUE(GleichesBrett(e.Brett, brett)) << Zeigen(e.Brett, e.Spalten, e.Zeilen);
        EXPECT_TRUE(Lueckenlos(e));
        EXPECT_EQ(e.AmZug, amZug);
        EXPECT_EQ(e.Halbzug, halbzug);
    }

    ProtokollFenster fenster;
    Engine e{&fenster};
};

// --- Nodes that end before generating moves ---------------------------

struct EndFall {
    const char* name;
    const char* zuege;
    int halbzug;
    int tiefe;
    bool abbruch;
    int reihenwert;  // the score a line on the board must give; 0 = no line
};

TEST_P(SearchTest, NodesThatReturnTheirEvaluationWithoutSearching) {
    const std::vector<EndFall> faelle = {
        {"depth 0", "43", 2, 0, false, 0},
        // Rot's vertical four; Gelb to move, so the line scores -Gewinnwert(h).
        {"vertical four on the board", "1212121", 3, 4, false, -Gewinnwert(3)},
        {"horizontal four on the board", "1122334", 5, 3, false, -Gewinnwert(5)},
        {"ply 99 is a hard floor", "43", 99, 5, false, 0},
        {"stop requested", "43", 2, 5, true, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, 7, 6, {});
        MenschZuege(e, f.zuege);
        e.Halbzug = static_cast<Ganzzahl>(f.halbzug);
        e.Abbruch = f.abbruch;
        const int h = f.halbzug;
        e.Hauptvariante[h][h] = 9;
        e.Knoten = 41;
        const auto zugliste = e.Zugliste;
        const auto listenAnfang = e.ListenAnfang;
        const BrettTyp brett = e.Brett;
        const Zelle amZug = e.AmZug;
        const int statisch = e.Stellungsbewertung();
        fenster.Leeren();

        const int v = e.AlphaBeta(-Unendlich, Unendlich, static_cast<Ganzzahl>(f.tiefe));

        EXPECT_EQ(v, statisch);
        if (f.reihenwert != 0) {
            EXPECT_EQ(v, f.reihenwert);
        }
        EXPECT_EQ(e.Knoten, 42);
        EXPECT_EQ(e.Hauptvariante[h][h], 0);
        EXPECT_EQ(fenster.nachrichten, 1) << "messages are processed once per node";
        EXPECT_TRUE(GleicheZugliste(e.Zugliste, zugliste)) << "no move was generated";
        EXPECT_TRUE(e.ListenAnfang == listenAnfang);
        ErwarteStellungUnveraendert(brett, amZug, h);
    }
}

TEST_P(SearchTest, FullBoardWithoutLineIsADraw) {
    // Its static score is not 0, so the 0 comes from having no move.
    Aufstellen(e, 4, 4, {"RGGR", "GRGR", "GRRR", "GRGG"});
    ASSERT_FALSE(e.PruefeReihen(false));
    e.Halbzug = 1;
    ASSERT_NE(e.Stellungsbewertung(), 0);
    e.Knoten = 0;

    EXPECT_EQ(e.AlphaBeta(-Unendlich, Unendlich, 3), 0);
    EXPECT_EQ(e.Knoten, 1);
    EXPECT_EQ(e.ListenAnfang[2], e.ListenAnfang[1]) << "no entries for a full board";
}

// --- The top-row rule --------------------------------------------------

struct ObenFall {
    const char* name;
    int spalten, zeilen;
    const char* zuege;
    int halbzug;
    int erwartet;
};

TEST_P(SearchTest, TopRowStoneEndsTheNodeBeforeAnythingElse) {
    const std::vector<ObenFall> faelle = {
        // Gelb's stone in row 6 of column 1 completes nothing: it loses for
        // Gelb, so Rot, to move, scores Gewinnwert(h).
        {"top stone without a line", 7, 6, "111111", 2, Gewinnwert(2)},
        // Rot's fourth stone in column 1 reaches the top row of a 4-row
        // board and completes a vertical four.
        {"top stone completing a line", 7, 4, "1213141", 2, -Gewinnwert(2)},
        {"the same one ply deeper", 7, 4, "1213141", 7, -Gewinnwert(7)},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, f.spalten, f.zeilen, {}, /*obenVerliert=*/true);
        MenschZuege(e, f.zuege);
        const int h = f.halbzug;
        e.Halbzug = static_cast<Ganzzahl>(h);
        e.Hauptvariante[h][h] = 5;
        e.Knoten = 0;
        const auto zugliste = e.Zugliste;
        fenster.Leeren();

        EXPECT_EQ(e.AlphaBeta(-Unendlich, Unendlich, 3), f.erwartet);
        EXPECT_EQ(e.Knoten, 0) << "such a node is not counted";
        EXPECT_EQ(e.Hauptvariante[h][h], 5) << "its principal variation is not cleared";
        EXPECT_EQ(fenster.nachrichten, 0) << "no messages are processed";
        EXPECT_TRUE(GleicheZugliste(e.Zugliste, zugliste));
    }

    // Without the rule the first position is an ordinary node.
    Aufstellen(e, 7, 6, {});
    MenschZuege(e, "111111");
    e.Halbzug = 2;
    e.Knoten = 0;
    e.AlphaBeta(-Unendlich, Unendlich, 0);
    EXPECT_EQ(e.Knoten, 1);
}

TEST_P(SearchTest, ChildEndedByTheTopRowRuleHandsUpItsOldPrincipalVariation) {
    // Every column of the 4 x 4 board holds three stones, so every move
    // reaches the top row. Rot completes a vertical four in columns 1 and
    // 3; in columns 2 and 4 it just loses.
    Aufstellen(e, 4, 4, {}, /*obenVerliert=*/true);
    MenschZuege(e, "123412341234");
    e.Halbzug = 1;
    // What an earlier node at ply 2 left behind.
    e.Hauptvariante[2][2] = 4;
    e.Hauptvariante[2][3] = 1;
    e.Hauptvariante[2][4] = 0;
    for (int j = 2; j <= 6; ++j) e.Hauptvariante[1][j] = 9;
    e.Knoten = 0;

    // Column 2 comes first (-Gewinnwert(2), raises alpha), then column 3 wins.
    EXPECT_EQ(e.AlphaBeta(-Unendlich, Unendlich, 2), Gewinnwert(2));
    EXPECT_EQ(e.Knoten, 1) << "only the node itself counts";
    const std::array<int, 5> zeile = {e.Hauptvariante[1][1], e.Hauptvariante[1][2], e.Hauptvariante[1][3],
                                      e.Hauptvariante[1][4], e.Hauptvariante[1][5]};
    EXPECT_EQ(zeile, (std::array<int, 5>{3, 4, 1, 0, 9}));
}

// --- Cut-offs, killers and lines ----------------------------------------

TEST_P(SearchTest, BetaCutOffOnTheFirstMoveShiftsTheKillers) {
    Absteigen({4, 4});
    const int h = 2;
    ASSERT_EQ(e.Halbzug, h);
    const BrettTyp brett = e.Brett;
    // The principal variation's move comes first and cuts; the killers are searched never.
    e.Hauptvariante[0][h] = 7;
    e.Killer[h] = {3, 5};
    for (int j = h + 1; j <= h + 3; ++j) e.Hauptvariante[h][j] = 9;
    e.Knoten = 0;
    const int nachSieben = WertNachZug(e, 7);
    ASSERT_GE(nachSieben, -Drohwert);

    const int v = e.AlphaBeta(-Unendlich, -Drohwert, 1);

    EXPECT_EQ(v, nachSieben) << "fail-soft: the cutting value, not beta";
    EXPECT_EQ(e.Knoten, 2) << "the node and its first child only";
    EXPECT_EQ(e.Killer[h][0], 7);
    EXPECT_EQ(e.Killer[h][1], 3);
    // Column 7 and the child's empty principal variation; the copy stops after the 0.
    EXPECT_EQ(e.Hauptvariante[h][h], 7);
    EXPECT_EQ(e.Hauptvariante[h][h + 1], 0);
    EXPECT_EQ(e.Hauptvariante[h][h + 2], 9);
    for (const auto& [c, wert] : Liste(h)) {
        if (c == 7)
            EXPECT_EQ(wert, Genommen) << "taken";
        else
            EXPECT_GT(wert, Genommen) << "column " << c << " was not taken";
    }
    ErwarteStellungUnveraendert(brett, Rot, h);

    // The same column cuts again: it is now both killers.
    e.AlphaBeta(-Unendlich, -Drohwert, 1);
    EXPECT_EQ(e.Killer[h][0], 7);
    EXPECT_EQ(e.Killer[h][1], 7);
    EXPECT_EQ(e.Killer[1], (std::array<Ganzzahl, 2>{0, 0})) << "other plies are untouched";
}

TEST_P(SearchTest, ValueEqualToAlphaDoesNotTakeThePrincipalVariation) {
    Absteigen({4, 3});
    const int h = 2;
    int a = -Unendlich;
    for (int c = 1; c <= 7; ++c) a = std::max(a, WertNachZug(e, c));
    // The first column in search order with the best value.
    int erste = 0;
    for (int c : {4, 3, 5, 2, 6, 1, 7})
        if (erste == 0 && WertNachZug(e, c) == a) erste = c;

    e.Hauptvariante[h][h] = 9;
    EXPECT_EQ(e.AlphaBeta(static_cast<Ganzzahl>(a), Unendlich, 1), a) << "best may equal alpha";
    EXPECT_EQ(e.Hauptvariante[h][h], 0) << "alpha was never raised";

    EXPECT_EQ(e.AlphaBeta(static_cast<Ganzzahl>(a - 1), Unendlich, 1), a);
    EXPECT_EQ(e.Hauptvariante[h][h], erste) << "equal later values do not replace the first";
    EXPECT_EQ(e.Hauptvariante[h][h + 1], 0);
}

TEST_P(SearchTest, QuickestWinIsFoundAndItsMoveBecomesThePrincipalVariation) {
    // Rot has three in column 1 and is to move.
    MenschZuege(e, "121213");
    e.Halbzug = 1;
    for (int tiefe : {1, 3}) {
        SCOPED_TRACE(tiefe);
        EXPECT_EQ(e.AlphaBeta(-Unendlich, Unendlich, static_cast<Ganzzahl>(tiefe)), Gewinnwert(2));
        EXPECT_EQ(e.Hauptvariante[1][1], 1);
        EXPECT_EQ(e.Hauptvariante[1][2], 0);
    }
}

// The named scores read back: every ply a line can be found at, from both
// sides, and the edge between a threat and a decided game.
TEST(Scores, WinsAndLossesReadBackToTheirPly) {
    for (int h = 1; h <= TiefsterHalbzug; ++h) {
        SCOPED_TRACE(h);
        const int gewinn = Gewinnwert(h), verlust = -Gewinnwert(h);
        EXPECT_TRUE(IstGewinn(gewinn) && !IstVerlust(gewinn) && Entschieden(gewinn));
        EXPECT_TRUE(IstVerlust(verlust) && !IstGewinn(verlust) && Entschieden(verlust));
        EXPECT_EQ(Entscheidungshalbzug(gewinn), h);
        EXPECT_EQ(Entscheidungshalbzug(verlust), h);
        EXPECT_EQ(ZuegeBisEntscheidung(gewinn), (h + 1) / 2);
        EXPECT_EQ(ZuegeBisEntscheidung(verlust), (h + 1) / 2);
    }
    for (int w : {int{Drohwert}, -Drohwert, 0, 1, -1, Drohwert - 1}) {
        EXPECT_FALSE(Entschieden(w)) << w;
        EXPECT_EQ(ZuegeBisEntscheidung(w), 0) << w;
    }
    EXPECT_TRUE(IstGewinn(Drohwert + 1));
    EXPECT_TRUE(IstVerlust(-Drohwert - 1));
}

TEST_P(SearchTest, StopTurnsEveryLaterNodeIntoALeaf) {
    // Node at ply 1, all seven columns open, depth 4. After the stop each
    // open node still walks its remaining moves, one counted call each.
    struct Fall {
        long stoppBei;
        int knoten;
    };
    for (const Fall f : {Fall{1, 1}, Fall{2, 1 + 7}, Fall{3, 1 + (1 + 7) + 6}}) {
        SCOPED_TRACE(f.stoppBei);
        Aufstellen(e, 7, 6, {});
        e.Halbzug = 0;
        e.Abbruch = false;
        Absteigen({4});
        const BrettTyp brett = e.Brett;
        e.Knoten = 0;
        fenster.Leeren();
        fenster.stoppBei = f.stoppBei;

        e.AlphaBeta(-Unendlich, Unendlich, 4);

        EXPECT_EQ(e.Knoten, f.knoten);
        EXPECT_EQ(fenster.nachrichten, f.knoten) << "every counted node processes messages";
        EXPECT_TRUE(e.Abbruch);
        ErwarteStellungUnveraendert(brett, Gelb, 1);
    }
}

// --- Move generation and ordering ----------------------------------------

TEST_P(SearchTest, GeneriereZuegeAddsPrincipalVariationAndKillerBonuses) {
    // Column 7 is full; the node sits at ply 2.
    MenschZuege(e, "777777");
    Absteigen({4, 3});
    const int h = 2;
    struct Fall {
        const char* name;
        int hvar, killer1, killer2;
        std::array<int, 6> werte;  // columns 1..6; Spaltenwert 0 1 2 3 2 1
    };
    const std::vector<Fall> faelle = {
        {"no principal variation, no killers", 0, 0, 0, {0, 1, 2, 3, 2, 1}},
        {"principal variation move precedes the killers", 4, 4, 2, {0, 11, 2, 23, 2, 1}},
        {"principal variation move on an edge column", 1, 5, 5, {20, 1, 2, 3, 17, 1}},
        {"two killers", 0, 3, 6, {0, 1, 17, 3, 2, 11}},
        {"principal variation move and both killers on one column", 6, 6, 6, {0, 1, 2, 3, 2, 21}},
        {"a full column earns nothing", 7, 7, 2, {0, 11, 2, 3, 2, 1}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        e.Hauptvariante[0][h] = static_cast<Ganzzahl>(f.hvar);
        e.Killer[h] = {static_cast<Ganzzahl>(f.killer1), static_cast<Ganzzahl>(f.killer2)};
        const int anfang = e.ListenAnfang[h];
        e.GeneriereZuege();
        EXPECT_EQ(e.ListenAnfang[h], anfang);
        ASSERT_EQ(e.ListenAnfang[h + 1], anfang + 6);
        std::vector<std::pair<int, int>> soll;
        for (int c = 1; c <= 6; ++c) soll.push_back({c, f.werte[c - 1]});
        EXPECT_EQ(Liste(h), soll);
    }
}

TEST_P(SearchTest, MovesComeHighestColumnValueFirstThenLowestColumn) {
    struct Fall {
        int spalten;
        const char* reihenfolge;
    };
    for (const Fall f : {Fall{7, "4352617"}, Fall{9, "456372819"}, Fall{5, "32415"}, Fall{4, "2314"}}) {
        SCOPED_TRACE(f.spalten);
        Aufstellen(e, f.spalten, 6, {});
        e.Halbzug = 0;
        Absteigen({1});
        const int h = 1;
        e.GeneriereZuege();
        std::string reihenfolge;
        for (int m = e.NaechstbesterZug(); m >= 0; m = e.NaechstbesterZug()) {
            ASSERT_GE(m, e.ListenAnfang[h]);
            ASSERT_LT(m, e.ListenAnfang[h + 1]);
            EXPECT_EQ(e.Zugliste[m].Wert, Genommen) << "marked as taken";
            reihenfolge += static_cast<char>('0' + e.Zugliste[m].Spalte);
            ASSERT_LE(reihenfolge.size(), static_cast<std::size_t>(f.spalten));
        }
        EXPECT_EQ(reihenfolge, f.reihenfolge);
        EXPECT_EQ(e.NaechstbesterZug(), -1) << "stays exhausted";
        // Taken entries keep their columns.
        for (int i = e.ListenAnfang[h]; i < e.ListenAnfang[h + 1]; ++i)
            EXPECT_EQ(e.Zugliste[i].Spalte, i - e.ListenAnfang[h] + 1);
    }
}

TEST_P(SearchTest, KopiereHVarCopiesTheChildsPrincipalVariationUpToItsZero) {
    struct Fall {
        int h;
        std::vector<int> kind;  // row h + 1 from position h + 1 on
        std::vector<int> soll;  // row h from position h on
    };
    const std::vector<Fall> faelle = {
        {3, {5, 2, 0, 7}, {6, 5, 2, 0, 9}},
        {3, {0, 7}, {6, 0, 9}},
        {98, {0}, {6, 0}},  // position 99 ends every principal variation
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.h);
        e.Halbzug = static_cast<Ganzzahl>(f.h);
        for (int j = f.h; j < 100 && j <= f.h + 5; ++j) e.Hauptvariante[f.h][j] = 9;
        for (std::size_t k = 0; k < f.kind.size(); ++k)
            e.Hauptvariante[f.h + 1][f.h + 1 + k] = static_cast<Ganzzahl>(f.kind[k]);
        e.Zugliste[10].Spalte = 6;
        e.KopiereHVar(10);
        std::vector<int> ist;
        for (std::size_t k = 0; k < f.soll.size(); ++k) ist.push_back(e.Hauptvariante[f.h][f.h + k]);
        EXPECT_EQ(ist, f.soll);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSearches, SearchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "fast" : "plain"; });

}  // namespace
}  // namespace zorvan::test
