// The position: the new-game reset, make and unmake, the game record and
// the game-over test.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fenster_test.h"

namespace zorvan::test {
namespace {

using Art = ProtokollFenster::Art;

// Fixture that gives each test a fresh 7 x 6 engine with the top-row rule off, wired to a
// recording window. Tests set fields directly or call the engine, then check two things: the
// engine's fields and the calls the window recorded. Reset, making and unmaking a move, the game
// record and the game-over test are covered through these same two objects.
class MoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset below already calls the window, so the recorder gets its engine first. Leeren
        // then drops those calls, so that a test counts from zero.
        fenster.engine = &e;
        e.NeuesSpiel(7, 6, false);
        fenster.Leeren();
    }

    // Declared before the engine, which receives its address on construction; members are
    // destroyed in reverse order, so the window also outlives the engine.
    ProtokollFenster fenster;
    Engine e{&fenster};
};

TEST_F(MoveTest, NeuesSpielClearsTheGameAndKeepsTheRest) {
    // Dirty everything first, on and off the board.
    for (int c = 1; c <= MaxSpalten; ++c) {
        // Odd sums of column and row give Rot, even ones Gelb: (1,1) is Gelb, (1,2) Rot. No cell
        // stays Leer, so a cell the reset skips shows up.
        for (int r = 1; r <= MaxZeilen; ++r) e.Brett[c][r] = (c + r) % 2 ? Rot : Gelb;
        e.Hoehe[c] = 9;
    }
    e.AmZug = Gelb;
    e.SpielEnde = true;
    e.Abbruch = true;
    for (auto& z : e.Zugliste) z = {5, 77};
    for (int h = 0; h < 100; ++h) {
        // h + 1 rather than h, because entry 0 would otherwise already hold the 0 that the reset
        // is expected to write.
        e.ListenAnfang[h] = static_cast<Ganzzahl>(h + 1);
        e.Killer[h] = {3, 4};
        e.Hauptvariante[h].fill(6);
    }
    e.PartieLaenge = 30;
    e.PartiePosition = 20;
    e.AnalyseWert = 55;
    e.AnalyseAlpha = 1;
    e.AnalyseBeta = 2;
    e.AnalyseMarke = '!';
    // What the reset must leave alone.
    e.Halbzug = 7;
    e.Knoten = 123456;
    e.Rechnet = true;
    e.MarkSpalte = 3;
    e.MarkZeile = 2;
    e.AnalyseTiefe = 6;
    e.Rechenzeit = 0.25;
    e.BrettKopie[2][3] = Gelb;
    const BrettTyp kopie = e.BrettKopie;
    e.Stufe = 5;
    e.ObenVerliert = true;

    // The form without arguments keeps the board size and the top-row rule; both are checked at
    // the end.
    e.NeuesSpiel();

    // Runs over the whole array and not just 7 x 6, so stones left outside the current board would
    // be found too.
    for (int c = 1; c <= MaxSpalten; ++c) {
        for (int r = 1; r <= MaxZeilen; ++r) ASSERT_EQ(e.Brett[c][r], Leer) << c << "," << r;
        EXPECT_EQ(e.Hoehe[c], 0) << "column " << c;
    }
    EXPECT_EQ(e.AmZug, Rot);
    EXPECT_FALSE(e.SpielEnde);
    EXPECT_FALSE(e.Abbruch);
    for (int i = 0; i <= 1000; ++i) {
        ASSERT_EQ(e.Zugliste[i].Spalte, 0) << "entry " << i;
        ASSERT_EQ(e.Zugliste[i].Wert, Genommen) << "entry " << i;
    }
    for (int h = 0; h < 100; ++h) {
        ASSERT_EQ(e.ListenAnfang[h], 0) << "ply " << h;
        ASSERT_EQ(e.Killer[h][0], 0) << "ply " << h;
        ASSERT_EQ(e.Killer[h][1], 0) << "ply " << h;
        for (int k = 0; k < 100; ++k) ASSERT_EQ(e.Hauptvariante[h][k], 0) << h << "," << k;
    }
    EXPECT_EQ(e.PartieLaenge, 0);
    EXPECT_EQ(e.PartiePosition, 0);
    EXPECT_EQ(e.AnalyseWert, 0);
    EXPECT_EQ(e.AnalyseAlpha, -Unendlich);
    EXPECT_EQ(e.AnalyseBeta, Unendlich);
    EXPECT_EQ(e.AnalyseMarke, '\0');

    // From here on the values must equal those set before the reset. Halbzug staying at 7 means
    // that a caller who needs ply 0 after a new game has to set it.
    EXPECT_EQ(e.Halbzug, 7);
    EXPECT_EQ(e.Knoten, 123456);
    EXPECT_TRUE(e.Rechnet);
    EXPECT_EQ(e.MarkSpalte, 3);
    EXPECT_EQ(e.MarkZeile, 2);
    EXPECT_EQ(e.AnalyseTiefe, 6);
    EXPECT_EQ(e.Rechenzeit, 0.25);
    EXPECT_TRUE(GleichesBrett(e.BrettKopie, kopie));
    EXPECT_EQ(e.Spalten, 7);
    EXPECT_EQ(e.Zeilen, 6);
    EXPECT_EQ(e.Stufe, 5);
    EXPECT_TRUE(e.ObenVerliert);
}

// The stone in column 4 and the altered record make the order visible: the board must already be
// empty when Brettausgabe is called, and the analysis fields already cleared when AnalyseAnzeigen
// is called.
TEST_F(MoveTest, NeuesSpielRepaintsDrawsTheEmptyBoardAndShowsTheClearedRecord) {
    e.MenschZug(4);
    e.AnalyseWert = 12;
    e.AnalyseMarke = '?';
    fenster.Leeren();

    e.NeuesSpiel();

    const auto& ev = fenster.aufrufe;
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].art, Art::NeuZeichnen);
    ASSERT_EQ(ev[1].art, Art::Brettausgabe);
    EXPECT_TRUE(GleichesBrett(ev[1].brett, BrettAus({}))) << Zeigen(ev[1].brett, 7, 6);
    ASSERT_EQ(ev[2].art, Art::AnalyseAnzeigen);
    ASSERT_EQ(fenster.analysen.size(), 1u);
    const auto& a = fenster.analysen[0];
    EXPECT_EQ(a.wert, 0);
    EXPECT_EQ(a.alpha, -Unendlich);
    EXPECT_EQ(a.beta, Unendlich);
    EXPECT_EQ(a.marke, '\0');
    EXPECT_EQ(a.phase, Suchphase::Keine);
    EXPECT_FALSE(a.spielEnde);
    EXPECT_EQ(a.amZug, Rot);
    EXPECT_EQ(a.partieLaenge, 0);
}

TEST_F(MoveTest, SpaltenwertForEveryWidth) {
    // One digit per column 1..Spalten.
    const std::vector<std::string> erwartet = {
        "0220",           "01210",           "012210",           "0123210",      "01233210",
        "012333210",      "0123333210",      "01233333210",      "012333333210", "0123333333210",
        "01233333333210", "012333333333210", "0123333333333210",
    };
    // From width 5 on, the value is the distance to the nearer edge, capped at 3. For 7 columns,
    // column 3 gives min(3, 2, 4) = 2 and column 4 gives 3. Width 4 is the exception: its middle
    // columns have 2, not 1.
    for (int spalten = 4; spalten <= 16; ++spalten) {
        SCOPED_TRACE("Spalten = " + std::to_string(spalten));
        // Start from another width so nothing is left over by accident.
        e.NeuesSpiel(spalten == 16 ? 4 : 16, e.Zeilen, false);
        e.NeuesSpiel(spalten, e.Zeilen, false);
        const std::string& soll = erwartet[spalten - 4];
        std::string ist;
        for (int c = 1; c <= spalten; ++c) ist += static_cast<char>('0' + e.Spaltenwert[c]);
        EXPECT_EQ(ist, soll);
        // Columns beyond the board hold 3. After width 16, columns 14 to 16 held 2, 1 and 0, so
        // going to width 7 has to set them back.
        for (int c = spalten + 1; c <= MaxSpalten; ++c) EXPECT_EQ(e.Spaltenwert[c], 3) << "column " << c;
    }
}

TEST_F(MoveTest, MovesInOneColumnStackAndUnmakeRestores) {
    // Rows are given from the bottom up, so column 3 starts with Gelb in row 1 and Rot in row 2,
    // and Rot is to move.
    Aufstellen(e, 7, 6, {"..G", "..R"});
    e.Zugliste[0].Spalte = 3;
    e.Zugliste[1].Spalte = 3;
    const BrettTyp vorher = e.Brett;

    e.ZugAusfuehren(0);
    EXPECT_EQ(e.Halbzug, 1);
    EXPECT_EQ(e.AmZug, Gelb);
    e.ZugAusfuehren(1);
    EXPECT_EQ(e.Halbzug, 2);
    EXPECT_EQ(e.AmZug, Rot);
    EXPECT_EQ(e.Hoehe[3], 4);
    EXPECT_TRUE(GleichesBrett(e.Brett, BrettAus({"..G", "..R", "..R", "..G"}))) << Zeigen(e.Brett, 7, 6);

    // Last move first: unmaking takes the top stone of the entry's column, so the height goes 4,
    // 3, 2 and the side to move flips back each time.
    e.ZugZuruecknehmen(1);
    e.ZugZuruecknehmen(0);
    EXPECT_TRUE(GleichesBrett(e.Brett, vorher)) << Zeigen(e.Brett, 7, 6);
    EXPECT_EQ(e.Hoehe[3], 2);
    EXPECT_EQ(e.AmZug, Rot);
    EXPECT_EQ(e.Halbzug, 0);
}

// Random games on many sizes, made with ZugAusfuehren and taken back in
// reverse; every step is checked against a snapshot.
TEST_F(MoveTest, RandomGamesUnmakeExactly) {
    // The position before a move; staende[i] belongs to move i, both when checking the move and
    // when taking it back.
    struct Stand {
        BrettTyp brett;
        std::array<std::uint8_t, MaxSpalten + 1> hoehe;
        Zelle amZug;
        Ganzzahl halbzug;
    };
    const std::vector<std::pair<int, int>> groessen = {{4, 4}, {5, 12}, {7, 6}, {7, 7}, {9, 8}, {12, 5}, {16, 16}};
    // A fixed seed repeats the same games on every run with the same standard library. The
    // distribution's mapping is left to the library, so another one may play other games.
    std::mt19937 zufall(20240517);

    for (auto [spalten, zeilen] : groessen) {
        for (int partie = 0; partie < 10; ++partie) {
            SCOPED_TRACE(std::to_string(spalten) + "x" + std::to_string(zeilen) + " game " + std::to_string(partie));
            e.NeuesSpiel(spalten, zeilen, e.ObenVerliert);
            // NeuesSpiel leaves Halbzug alone, so the ply count is put to 0 by hand.
            e.Halbzug = 0;
            std::vector<Stand> staende;
            // A 4 x 4 game can last 16 moves and a 9 x 8 game 72; 16 x 16 would allow 256 and is
            // cut to 99, which keeps Halbzug below 100.
            const int laenge = std::min(99, spalten * zeilen);
            for (int i = 0; i < laenge; ++i) {
                std::vector<int> frei;
                for (int c = 1; c <= spalten; ++c)
                    if (e.Hoehe[c] < zeilen) frei.push_back(c);
                // frei can't be empty here: i stones lie on the board and i is less than the
                // number of cells. With an empty list, size() - 1 would wrap around.
                const int c = frei[std::uniform_int_distribution<std::size_t>(0, frei.size() - 1)(zufall)];
                staende.push_back({e.Brett, e.Hoehe, e.AmZug, e.Halbzug});
                e.Zugliste[i].Spalte = static_cast<std::uint8_t>(c);
                e.ZugAusfuehren(i);

                const Stand& v = staende.back();
                // The expected board is the snapshot plus one stone on top of column c, so a
                // change to another cell fails as well.
                BrettTyp soll = v.brett;
                soll[c][v.hoehe[c] + 1] = v.amZug;
                ASSERT_TRUE(GleichesBrett(e.Brett, soll)) << "move " << i << " in column " << c;
                ASSERT_EQ(e.Hoehe[c], v.hoehe[c] + 1);
                ASSERT_EQ(e.AmZug, Gegner(v.amZug));
                ASSERT_EQ(e.Halbzug, v.halbzug + 1);
                // The move that completes a line already has its snapshot, so it is taken back
                // with the rest.
                if (e.PruefeReihen(false)) break;
            }
            // The index is signed on purpose: an unsigned one would never fall below 0 and the
            // loop would not end.
            for (int i = static_cast<int>(staende.size()) - 1; i >= 0; --i) {
                e.ZugZuruecknehmen(i);
                const Stand& v = staende[i];
                ASSERT_TRUE(GleichesBrett(e.Brett, v.brett)) << "unmake " << i;
                ASSERT_EQ(e.Hoehe, v.hoehe) << "unmake " << i;
                ASSERT_EQ(e.AmZug, v.amZug) << "unmake " << i;
                ASSERT_EQ(e.Halbzug, v.halbzug) << "unmake " << i;
            }
        }
    }
}

// The record counts from 1: the first move is in Partie[1], and PartieLaenge is also the index of
// the last move.
TEST_F(MoveTest, ZugNotierenAppendsToTheRecord) {
    for (int c : {4, 4, 5}) e.ZugNotieren(c);
    EXPECT_EQ(e.Partie[1], 4);
    EXPECT_EQ(e.Partie[2], 4);
    EXPECT_EQ(e.Partie[3], 5);
    EXPECT_EQ(e.PartieLaenge, 3);
    EXPECT_EQ(e.PartiePosition, 3);
}

TEST_F(MoveTest, ResetToASmallerBoardClearsOnlyItsShareOfTheRecord) {
    Aufstellen(e, 9, 8, {});
    // k % 9 + 1 lies between 1 and 9, so a written entry can't be mistaken for a cleared one.
    for (int k = 1; k <= 50; ++k) e.ZugNotieren(k % 9 + 1);

    e.NeuesSpiel(7, 6, false);

    // The new size decides how much is cleared: 7 * 6 = 42 entries. Entry 43 still holds 43 % 9 +
    // 1 = 8, so the length, not the contents, tells where the record ends.
    for (int k = 1; k <= 42; ++k) EXPECT_EQ(e.Partie[k], 0) << "entry " << k;
    for (int k = 43; k <= 50; ++k) EXPECT_EQ(e.Partie[k], k % 9 + 1) << "entry " << k;
    EXPECT_EQ(e.PartieLaenge, 0);
    EXPECT_EQ(e.PartiePosition, 0);
}

// A line-free full 7 x 6 board.
const std::vector<std::string> kVollRemis = {"RGGGRGR", "GRRRGGR", "RRGGRRG", "RGRGRGG", "RRGGRRR", "GRGRGGG"};

// A full board ends the game through SpielEnde alone; the blinking calls belong to a completed
// line.
TEST_F(MoveTest, FullBoardWithoutLineIsADrawWithoutBlinking) {
    Aufstellen(e, 7, 6, kVollRemis);
    const BrettTyp vorher = e.Brett;
    fenster.Leeren();

    e.PruefeSpielEnde();

    EXPECT_TRUE(e.SpielEnde);
    EXPECT_EQ(fenster.Anzahl(Art::Brettausgabe), 0);
    EXPECT_EQ(fenster.Anzahl(Art::Warten), 0);
    EXPECT_TRUE(GleichesBrett(e.Brett, vorher));
}

TEST_F(MoveTest, LastFreeCellCompletingLinesStillBlinks) {
    // (4, 6) was the last cell: a horizontal five in row 6 and a vertical
    // four in column 4 at once.
    std::vector<std::string> reihen = kVollRemis;
    // Index 5 is row 6, and just column 4 changes, from Rot to Gelb. That joins columns 3 to 7 in
    // the row and rows 3 to 6 in the column.
    reihen[5] = "GRGGGGG";
    Aufstellen(e, 7, 6, reihen);
    const BrettTyp vorher = e.Brett;
    fenster.Leeren();

    e.PruefeSpielEnde();

    EXPECT_TRUE(e.SpielEnde);
    // Five cells plus four make eight and not nine, because (4,6) belongs to both lines and is
    // listed once.
    ErwarteBlinken(fenster.aufrufe, {{3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {4, 3}, {4, 4}, {4, 5}}, vorher, 7, 6);
    EXPECT_TRUE(GleichesBrett(e.Brett, vorher));
}

TEST_F(MoveTest, TopRowRule) {
    struct Fall {
        const char* name;
        int spalten, zeilen;
        bool oben;
        std::vector<std::string> reihen;
        // Kept apart from blinkt because the top-row rule can end the game without a line. In the
        // last case both apply, and the line still blinks.
        bool spielEnde;
        bool blinkt;
    };
    const std::vector<Fall> faelle = {
        {"top-row stone, rule on", 7, 6, true, {"R", "G", "R", "G", "R", "G"}, true, false},
        {"top-row stone, rule off", 7, 6, false, {"R", "G", "R", "G", "R", "G"}, false, false},
        {"one below the top, rule on", 7, 6, true, {"R", "G", "R", "G", "R"}, false, false},
        {"row 6 of a 7-row board, rule on", 7, 7, true, {"R", "G", "R", "G", "R", "G"}, false, false},
        {"top-row stone in the last column, rule on",
         9,
         8,
         true,
         {"........R", "........G", "........R", "........G", "........R", "........G", "........R", "........G"},
         true,
         false},
        {"top-row stone completing a diagonal, rule on", 4, 4, true, {"RGGG", ".RGR", "..RG", "...R"}, true, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, f.spalten, f.zeilen, f.reihen, f.oben);
        fenster.Leeren();
        e.PruefeSpielEnde();
        EXPECT_EQ(e.SpielEnde, f.spielEnde);
        // One blink sequence draws the board six times.
        EXPECT_EQ(fenster.Anzahl(Art::Brettausgabe), f.blinkt ? 6 : 0);
    }
}

// The human-move helper that the front ends and other tests use to set up
// games: the stone goes in for the side to move, then the side flips.
TEST_F(MoveTest, MenschZugPlaysLikeAPerson) {
    // A value other than 0 shows that a person's move doesn't count as a search ply.
    e.Halbzug = 5;
    const std::vector<int> zuege = {4, 5, 4, 5, 4, 5};
    for (int c : zuege) {
        const Zelle farbe = e.AmZug;
        const int zeile = e.Hoehe[c] + 1;
        e.MenschZug(c);
        ASSERT_EQ(e.Brett[c][zeile], farbe);
        ASSERT_EQ(e.Hoehe[c], zeile);
        ASSERT_EQ(e.AmZug, Gegner(farbe));
        ASSERT_FALSE(e.SpielEnde);
    }
    EXPECT_EQ(e.PartieLaenge, 6);
    for (std::size_t k = 0; k < zuege.size(); ++k) EXPECT_EQ(e.Partie[k + 1], zuege[k]);
    EXPECT_EQ(e.Halbzug, 5);
    EXPECT_EQ(fenster.Anzahl(Art::Brettausgabe), 0);

    const BrettTyp vorVier = e.Brett;
    // The seventh move puts Rot's fourth stone in column 4. The side to move flips even though the
    // game is over, hence Gelb below.
    e.MenschZug(4);
    EXPECT_TRUE(e.SpielEnde);
    EXPECT_EQ(e.AmZug, Gelb);
    BrettTyp nachher = vorVier;
    nachher[4][4] = Rot;
    ErwarteBlinken(fenster.aufrufe, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}, nachher, 7, 6);
}

TEST_F(MoveTest, MenschZugWithoutBlinkingStillEndsTheGame) {
    // The second argument turns off the drawing and waiting, not the game-over test.
    for (int c : {4, 5, 4, 5, 4, 5}) e.MenschZug(c, false);
    e.MenschZug(4, false);
    EXPECT_TRUE(e.SpielEnde);
    EXPECT_EQ(fenster.Anzahl(Art::Brettausgabe), 0);
    EXPECT_EQ(fenster.Anzahl(Art::Warten), 0);
}

// A move string is played up to the first move that cannot be played, and
// that move leaves the position as it was.
TEST_F(MoveTest, ZuegeSpielenStopsBeforeTheFirstUnplayableMove) {
    struct Fall {
        const char* name;
        int spalten, zeilen;
        const char* zuege;
        int gespielt;
    };
    // In "12121213" Rot completes column 1 with the seventh move, so the 3 is refused. In "111112"
    // the fifth stone finds four rows full, and the playable 2 after it is not tried.
    const Fall faelle[] = {
        {"all playable, columns above 9 included", 16, 4, "1a9g", 4},
        {"upper-case letters", 16, 4, "AG", 2},
        {"not a move character", 7, 6, "44x4", 2},
        {"a digit that names no column", 7, 6, "404", 1},
        {"off the board", 7, 6, "448", 2},
        {"a full column", 7, 4, "111112", 4},
        {"after the game has ended", 7, 6, "12121213", 7},
        {"empty string", 7, 6, "", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        e.NeuesSpiel(f.spalten, f.zeilen, false);
        auto vergleich = std::make_unique<Engine>(&fenster);
        Engine& bis = *vergleich;
        bis.NeuesSpiel(f.spalten, f.zeilen, false);
        // The reference plays just the accepted characters, one MenschZug each, so ZuegeSpielen
        // has to match single moves in board, heights, side to move and game end.
        for (int k = 0; k < f.gespielt; ++k) bis.MenschZug(SpalteVonZeichen(f.zuege[k]), false);

        EXPECT_EQ(e.ZuegeSpielen(f.zuege), f.gespielt);
        EXPECT_EQ(e.Brett, bis.Brett);
        EXPECT_EQ(e.Hoehe, bis.Hoehe);
        EXPECT_EQ(e.AmZug, bis.AmZug);
        // A refused move must not be recorded either.
        EXPECT_EQ(e.PartieLaenge, f.gespielt);
        EXPECT_EQ(e.SpielEnde, bis.SpielEnde);
    }
}

}  // namespace
}  // namespace zorvan::test
