// The exact solver against a plain minimax of its own on small boards (with
// and without the top-row rule), against the public test positions, and
// against itself (weak and strong, a column against the position after it).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "loeser.h"

namespace zorvan::loeser {
namespace {

// Plain minimax over the whole game tree, remembering each position's
// value: nothing but the rules. Values are seen from the side to move: a
// game decided with E stones on the board is worth W*H + 2 - E to the
// winner and the negative to the loser, a draw 0.
class Minimax {
public:
    Minimax(int spalten, int zeilen, bool oben) : W_(spalten), H_(zeilen), oben_(oben) {}

    int Wert(const Stellung& s) {
        Laden(s);
        return Suche(s.Steine());
    }
    // The value of the side to move playing column c.
    int Zugwert(const Stellung& s, int c) {
        Laden(s);
        return NachZug(c, s.Steine());
    }

private:
    void Laden(const Stellung& s) {
        for (int c = 0; c < W_; ++c) {
            hoehe_[c] = s.hoehe[c];
            for (int r = 0; r < H_; ++r) zelle_[c][r] = r < s.hoehe[c] ? ((s.rot[c] >> r) & 1 ? 'R' : 'G') : '.';
        }
    }

    std::uint64_t Schluessel() const {
        std::uint64_t k = 0;
        // Each column in 3 + H bits: its height, then its cells.
        for (int c = 0; c < W_; ++c) {
            k = k * 8 + hoehe_[c];
            for (int r = 0; r < H_; ++r) k = k * 2 + (zelle_[c][r] == 'R');
        }
        return k;
    }

    bool Reihe(int c, int r) const {
        constexpr int Richtung[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& d : Richtung) {
            int anzahl = 1;
            for (int seite : {1, -1})
                for (int k = 1;; ++k) {
                    const int x = c + seite * k * d[0], y = r + seite * k * d[1];
                    if (x < 0 || x >= W_ || y < 0 || y >= H_ || zelle_[x][y] != zelle_[c][r]) break;
                    ++anzahl;
                }
            if (anzahl >= 4) return true;
        }
        return false;
    }

    int Suche(int n) {
        const std::uint64_t k = Schluessel();
        if (auto it = gemerkt_.find(k); it != gemerkt_.end()) return it->second;
        int best = -1000;
        for (int c = 0; c < W_; ++c)
            if (hoehe_[c] < H_) best = std::max(best, NachZug(c, n));
        gemerkt_[k] = best;
        return best;
    }

    int NachZug(int c, int n) {
        const int N = W_ * H_;
        const int r = hoehe_[c]++;
        zelle_[c][r] = n % 2 == 0 ? 'R' : 'G';
        int wert;
        if (Reihe(c, r))
            wert = N + 2 - (n + 1);
        else if (oben_ && r == H_ - 1)
            wert = -(N + 2 - (n + 1));
        else if (n + 1 == N)
            wert = 0;
        else
            wert = -Suche(n + 1);
        zelle_[c][r] = '.';
        --hoehe_[c];
        return wert;
    }

    int W_, H_;
    bool oben_;
    int hoehe_[MaxSpalten] = {};
    char zelle_[MaxSpalten][MaxZeilen] = {};
    std::unordered_map<std::uint64_t, int> gemerkt_;
};

// A solver's result as the minimax counts it.
int Fein(const Stellung& s, const Loesung& l) {
    if (l.punkte == 0) return 0;
    const int betrag = s.spalten * s.zeilen + 2 - s.Steine() - l.halbzuege;
    return l.punkte > 0 ? betrag : -betrag;
}

// A position of random play with `steine` stones, or with fewer where the
// game ended: the last one that was not over.
Stellung Zufaellig(std::mt19937& zufall, int spalten, int zeilen, bool oben, int steine) {
    Stellung s;
    s.spalten = spalten;
    s.zeilen = zeilen;
    s.obenVerliert = oben;
    for (int k = 0; k < steine; ++k) {
        Stellung weiter = s;
        int c;
        do c = static_cast<int>(zufall() % static_cast<unsigned>(spalten));
        while (weiter.hoehe[c] >= zeilen);
        weiter.Spielen(c);
        if (Beendet(weiter)) break;
        s = weiter;
    }
    return s;
}

// The position after these moves; it holds as many stones as moves when
// all of them could be played.
Stellung Gespielt(int spalten, int zeilen, bool oben, const char* zuege) {
    Stellung s;
    s.spalten = spalten;
    s.zeilen = zeilen;
    s.obenVerliert = oben;
    s.ZuegeSpielen(zuege);
    return s;
}

std::string Text(const Stellung& s) {
    std::string t = std::to_string(s.spalten) + "x" + std::to_string(s.zeilen) + (s.obenVerliert ? " oben" : "");
    for (int r = s.zeilen - 1; r >= 0; --r) {
        t += "\n";
        for (int c = 0; c < s.spalten; ++c) t += r < s.hoehe[c] ? ((s.rot[c] >> r) & 1 ? 'R' : 'G') : '.';
    }
    return t;
}

struct Brettart {
    int spalten, zeilen;
    bool oben;
    int vonSteinen;  // random positions from this many stones on
};

void PrintTo(const Brettart& b, std::ostream* os) { *os << b.spalten << "x" << b.zeilen << (b.oben ? " oben" : ""); }

class GegenMinimax : public testing::TestWithParam<Brettart> {};

// Score and plies of random positions and of each of their columns, and of
// the empty board where the minimax reaches it.
TEST_P(GegenMinimax, ScoresPliesAndColumnsAgree) {
    const Brettart b = GetParam();
    Minimax minimax(b.spalten, b.zeilen, b.oben);
    Loeser loeser(std::size_t{1} << 20);
    std::mt19937 zufall(27);
    const int N = b.spalten * b.zeilen;
    for (int k = 0; k < 60; ++k) {
        const int steine = b.vonSteinen + static_cast<int>(zufall() % static_cast<unsigned>(N - b.vonSteinen));
        // Random play often ends early; such a short game would take the
        // minimax too long on the larger boards.
        Stellung s;
        do s = Zufaellig(zufall, b.spalten, b.zeilen, b.oben, k == 0 ? b.vonSteinen : steine);
        while (s.Steine() < b.vonSteinen);
        SCOPED_TRACE(Text(s));
        loeser.TabelleLeeren();
        const Loesung l = loeser.Loese(s);
        ASSERT_TRUE(l.exakt);
        EXPECT_EQ(Fein(s, l), minimax.Wert(s));
        for (int c = 0; c < s.spalten; ++c) {
            if (s.hoehe[c] >= s.zeilen) continue;
            const Loesung z = loeser.Zugwert(s, c);
            ASSERT_TRUE(z.exakt);
            const int erwartet = minimax.Zugwert(s, c);
            EXPECT_EQ(Fein(s, z), erwartet) << "column " << c + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, GegenMinimax,
                         testing::Values(Brettart{4, 4, false, 0}, Brettart{4, 4, true, 0}, Brettart{5, 4, false, 4},
                                         Brettart{5, 4, true, 0}, Brettart{4, 5, true, 0}, Brettart{6, 4, false, 8},
                                         Brettart{4, 6, false, 6}, Brettart{6, 5, false, 14}, Brettart{6, 5, true, 10},
                                         Brettart{7, 6, false, 26}, Brettart{7, 6, true, 20}),
                         [](const testing::TestParamInfo<Brettart>& i) {
                             return std::to_string(i.param.spalten) + "x" + std::to_string(i.param.zeilen) +
                                    (i.param.oben ? "_oben" : "");
                         });

// --- The public test positions ---

struct Testsatz {
    const char* datei;  // below data/solver/
    int spalten, zeilen;
    bool nullBasiert;  // digits 0.. for the columns
    int zeilenZahl;    // how many of its lines the test solves
    std::size_t tabelle = std::size_t{16} << 20;
    int faeden = 1;
};

void PrintTo(const Testsatz& t, std::ostream* os) { *os << t.datei; }

class Oeffentlich : public testing::TestWithParam<Testsatz> {};

// Every line solved from a cleared table, as the sets are meant; a weak
// solve of each line gives its sign.
TEST_P(Oeffentlich, ScoresMatch) {
    const Testsatz t = GetParam();
    std::ifstream ein(std::string(ZORVAN_DATA_DIR) + "/solver/" + t.datei);
    ASSERT_TRUE(ein) << t.datei;
    Loeser loeser(t.tabelle, t.faeden);
    std::string zeile;
    int gelesen = 0;
    std::uint64_t meisteKnoten = 0;
    while (gelesen < t.zeilenZahl && std::getline(ein, zeile)) {
        ++gelesen;
        const auto leer = zeile.find(' ');
        std::string zuege = zeile.substr(0, leer);
        const int erwartet = std::stoi(zeile.substr(leer + 1));
        if (t.nullBasiert)
            for (char& z : zuege) z = z == '9' ? 'a' : static_cast<char>(z + 1);
        Stellung s;
        s.spalten = t.spalten;
        s.zeilen = t.zeilen;
        ASSERT_EQ(s.ZuegeSpielen(zuege.c_str()), zuege.size()) << zeile;
        loeser.TabelleLeeren();
        const Loesung l = loeser.Loese(s);
        ASSERT_TRUE(l.exakt) << zeile;
        EXPECT_EQ(l.punkte, erwartet) << zeile;
        meisteKnoten = std::max(meisteKnoten, l.knoten);
        if (gelesen % 10 == 0) {
            loeser.TabelleLeeren();
            EXPECT_EQ(loeser.Loese(s, true).punkte, (erwartet > 0) - (erwartet < 0)) << "weak: " << zeile;
        }
    }
    EXPECT_EQ(gelesen, t.zeilenZahl);
    // A small table is there to be filled: then its entries far from the
    // end share pairs.
    if (t.tabelle < std::size_t{16} << 20) {
        EXPECT_GT(meisteKnoten, t.tabelle / 16) << "the table was never full";
    }
}

std::string SatzName(const testing::TestParamInfo<Testsatz>& i) {
    std::string name = i.param.datei;
    if (i.param.faeden > 1) name.append("_").append(std::to_string(i.param.faeden)).append("_threads");
    for (char& z : name)
        if (!std::isalnum(static_cast<unsigned char>(z))) z = '_';
    return name;
}

// The fast sets whole, a part of the slower ones; all of them through
// zorvan-cli solve --batch (see the README).
INSTANTIATE_TEST_SUITE_P(
    Sets, Oeffentlich,
    testing::Values(Testsatz{"7x6/Test_L3_R1", 7, 6, false, 300}, Testsatz{"7x6/Test_L2_R1", 7, 6, false, 300},
                    Testsatz{"7x6/Test_L1_R1", 7, 6, false, 60}, Testsatz{"7x6/Test_L2_R2", 7, 6, false, 20},
                    Testsatz{"7x6/Test_L1_R2", 7, 6, false, 3}, Testsatz{"9x5/endgame_L1.txt", 9, 5, true, 300},
                    Testsatz{"9x5/midgame_L1.txt", 9, 5, true, 30}, Testsatz{"10x6/endgame_L1.txt", 10, 6, true, 300},
                    Testsatz{"10x6/midgame_L1.txt", 10, 6, true, 10}),
    SatzName);

// Solves of ten times the nodes the table holds, on one thread and on
// four, with keys of one word and of two.
constexpr std::size_t KleinsteTabelle = std::size_t{2} << 20;
INSTANTIATE_TEST_SUITE_P(
    FullTable, Oeffentlich,
    testing::Values(Testsatz{"7x6/Test_L1_R2", 7, 6, false, 6, KleinsteTabelle, 1},
                    Testsatz{"7x6/Test_L1_R2", 7, 6, false, 6, KleinsteTabelle, 4},
                    Testsatz{"10x6/midgame_L1.txt", 10, 6, true, 5, KleinsteTabelle, 1},
                    Testsatz{"10x6/midgame_L1.txt", 10, 6, true, 5, KleinsteTabelle, 4}),
    SatzName);

// --- The solver against itself ---

// A weak solve gives the sign of the strong one, with and without the
// top-row rule, on boards of one word and of two.
TEST(Weak, AgreesWithStrong) {
    const Brettart arten[] = {{7, 6, false, 16}, {7, 6, true, 12}, {9, 8, true, 30}, {10, 6, false, 36}};
    Loeser loeser(std::size_t{16} << 20);
    std::mt19937 zufall(5);
    for (const Brettart& b : arten)
        for (int k = 0; k < 25; ++k) {
            Stellung s;
            do s = Zufaellig(zufall, b.spalten, b.zeilen, b.oben, b.vonSteinen + static_cast<int>(zufall() % 8));
            while (s.Steine() < b.vonSteinen);
            SCOPED_TRACE(Text(s));
            loeser.TabelleLeeren();
            const Loesung stark = loeser.Loese(s);
            loeser.TabelleLeeren();
            const Loesung schwach = loeser.Loese(s, true);
            ASSERT_TRUE(stark.exakt && schwach.exakt);
            EXPECT_EQ(schwach.punkte, (stark.punkte > 0) - (stark.punkte < 0));
            EXPECT_EQ(schwach.halbzuege, -1);
            if (b.oben) {
                EXPECT_NE(stark.punkte, 0) << "the top-row rule leaves no draw";
            }
        }
}

// The position's result is its best column's, also with a table that
// still holds the columns' searches.
TEST(Columns, BestColumnIsThePositionsResult) {
    Loeser loeser(std::size_t{16} << 20);
    std::mt19937 zufall(9);
    for (const bool oben : {false, true})
        for (int k = 0; k < 20; ++k) {
            Stellung s;
            do s = Zufaellig(zufall, 7, 6, oben, 14 + static_cast<int>(zufall() % 10));
            while (s.Steine() < 14);
            SCOPED_TRACE(Text(s));
            loeser.TabelleLeeren();
            int best = -1000;
            for (int c = 0; c < s.spalten; ++c)
                if (s.hoehe[c] < s.zeilen) best = std::max(best, Fein(s, loeser.Zugwert(s, c)));
            EXPECT_EQ(Fein(s, loeser.Loese(s)), best);
        }
}

// Positions of another size, rule or key width one after the other in the
// same table, without clearing it: nothing of one leaks into the other.
TEST(Table, SharedAcrossBoardsAndRules) {
    struct Fall {
        int spalten, zeilen;
        bool oben;
        const char* zuege;
        int punkte, halbzuege;
    };
    const Fall faelle[] = {
        {7, 6, false, "52753311433677442422121", 8, 5},
        {7, 6, true, "52753311433677442422121", 9, 3},
        {9, 5, false, "6862261646278997351243442483357", 3, 9},
        {4, 4, false, "", 0, 16},
        {4, 4, true, "", -2, 13},
        {10, 6, false, "1a2a512115929197592a59a583598281a362a8477", 8, 5},
    };
    Loeser loeser(std::size_t{4} << 20);
    for (int runde = 0; runde < 2; ++runde)
        for (const Fall& f : faelle) {
            const Stellung s = Gespielt(f.spalten, f.zeilen, f.oben, f.zuege);
            ASSERT_EQ(static_cast<std::size_t>(s.Steine()), std::strlen(f.zuege));
            const Loesung l = loeser.Loese(s);
            EXPECT_EQ(l.punkte, f.punkte) << f.zuege;
            EXPECT_EQ(l.halbzuege, f.halbzuege) << f.zuege;
        }
}

// --- Limits ---

TEST(Limits, BoardSizes) {
    EXPECT_TRUE(Passt(7, 6));
    EXPECT_TRUE(Passt(7, 7));
    EXPECT_TRUE(Passt(9, 8));
    EXPECT_TRUE(Passt(16, 7));  // 128 cells with the guards
    EXPECT_FALSE(Passt(16, 8));
    EXPECT_FALSE(Passt(10, 12));
}

TEST(Limits, GameOver) {
    Stellung s;
    EXPECT_FALSE(Beendet(s));
    EXPECT_EQ(s.ZuegeSpielen("1212121"), 7u);
    EXPECT_TRUE(Beendet(s));
    EXPECT_EQ(s.ZuegeSpielen("2"), 0u) << "no move after the line";
    Stellung oben;
    oben.obenVerliert = true;
    EXPECT_EQ(oben.ZuegeSpielen("1111111"), 6u) << "the game ends with the stone in the top row";
    EXPECT_TRUE(Beendet(oben));
}

// A node budget or the cancel flag ends a long solve with bounds that hold:
// the empty 7 x 6 board is won by Rot with its last stone (score 1).
TEST(Limits, BudgetAndCancelKeepSoundBounds) {
    Loeser loeser(std::size_t{16} << 20);
    const Stellung leer;
    loeser.Knotengrenze(50000);
    const Loesung knapp = loeser.Loese(leer);
    EXPECT_FALSE(knapp.exakt);
    EXPECT_LE(knapp.untere, 1);
    EXPECT_GE(knapp.obere, 1);
    EXPECT_LE(knapp.knoten, 50000u + 1024u);
    loeser.Knotengrenze(0);

    std::atomic<bool> stopp{false};
    loeser.Abbruch(&stopp);
    std::thread ausloeser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stopp = true;
    });
    loeser.TabelleLeeren();
    const Loesung gestoppt = loeser.Loese(leer);
    ausloeser.join();
    EXPECT_FALSE(gestoppt.exakt);
    EXPECT_LE(gestoppt.untere, 1);
    EXPECT_GE(gestoppt.obere, 1);

    // Once the flag is down again, the same solver finishes a position.
    stopp = false;
    Stellung s;
    s.ZuegeSpielen("4455");
    loeser.TabelleLeeren();
    const Loesung l = loeser.Loese(s);
    EXPECT_TRUE(l.exakt);
    EXPECT_EQ(l.punkte, 18);
    EXPECT_EQ(l.halbzuege, 3);
}

// --- Several threads ---

// The threads share the table and split the work, never the answer: scores,
// plies and bounds as on one thread, on one word and two, with the top-row
// rule, weak, and for a column. Every case takes one thread past the
// 131 072 nodes a solve on several threads first searches alone.
TEST(Threads, SameResultsAsOneThread) {
    struct Fall {
        int spalten, zeilen;
        bool oben;
        const char* zuege;
        int spalte;  // -1: the position
        bool schwach;
    };
    const Fall faelle[] = {
        {7, 6, false, "2416615552", -1, false},
        {7, 6, false, "23156612526", -1, false},
        {7, 6, false, "2416615552", 3, false},
        {7, 6, false, "241661555", -1, true},
        {7, 6, true, "44444", -1, false},
        {7, 6, true, "44444", -1, true},
        {7, 6, true, "44444", 2, false},
        {9, 8, false, "2114418777245625617234211883948943", -1, false},
        {9, 8, false, "4224969799515962921372897913284", -1, true},
    };
    Loeser eins(std::size_t{16} << 20), vier(std::size_t{16} << 20, 4);
    for (const Fall& f : faelle) {
        const Stellung s = Gespielt(f.spalten, f.zeilen, f.oben, f.zuege);
        ASSERT_EQ(static_cast<std::size_t>(s.Steine()), std::strlen(f.zuege));
        SCOPED_TRACE(Text(s) + (f.schwach ? "\nweak" : "") + "\ncolumn " + std::to_string(f.spalte + 1));
        for (const bool leeren : {true, false}) {
            if (leeren) {
                eins.TabelleLeeren();
                vier.TabelleLeeren();
            }
            const Loesung a = eins.Zugwert(s, f.spalte, f.schwach);
            const Loesung b = vier.Zugwert(s, f.spalte, f.schwach);
            ASSERT_TRUE(a.exakt && b.exakt);
            EXPECT_EQ(b.punkte, a.punkte);
            EXPECT_EQ(b.halbzuege, a.halbzuege);
            EXPECT_EQ(b.untere, a.untere);
            EXPECT_EQ(b.obere, a.obere);
            if (leeren) {
                EXPECT_GT(a.knoten, 1u << 17) << "too small to bring the helpers in";
            }
        }
    }
}

// The cancel flag, a node budget and a deadline stop every thread: the
// solve returns only once all of them are parked again, with bounds that
// hold (the empty 7 x 6 board is a win with Rot's last stone, score 1),
// and the same solver and threads then solve the next position.
TEST(Threads, CancelBudgetAndDeadlineStopThemAll) {
    Loeser loeser(std::size_t{16} << 20, 4);
    const Stellung leer;
    std::atomic<bool> stopp{false};
    loeser.Abbruch(&stopp);
    auto gesund = [](const Loesung& l) {
        EXPECT_FALSE(l.exakt);
        EXPECT_LE(l.untere, 1);
        EXPECT_GE(l.obere, 1);
    };
    {
        SCOPED_TRACE("cancel");
        std::thread ausloeser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stopp = true;
        });
        const Loesung l = loeser.Loese(leer);
        ausloeser.join();
        gesund(l);
        // Raised before the solve: nothing is searched.
        loeser.TabelleLeeren();
        gesund(loeser.Loese(leer));
        stopp = false;
    }
    {
        SCOPED_TRACE("budget");
        loeser.TabelleLeeren();
        loeser.Knotengrenze(2'000'000);
        const Loesung l = loeser.Loese(leer);
        gesund(l);
        // Of all threads together, each of which may pass a check or two.
        EXPECT_LE(l.knoten, 2'000'000u + 4 * 2048u);
        loeser.Knotengrenze(0);
    }
    {
        SCOPED_TRACE("deadline");
        loeser.TabelleLeeren();
        loeser.Frist(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
        gesund(loeser.Loese(leer));
        loeser.KeineFrist();
    }
    Stellung s;
    ASSERT_EQ(s.ZuegeSpielen("2416615552"), 10u);
    loeser.TabelleLeeren();
    const Loesung l = loeser.Loese(s);
    EXPECT_TRUE(l.exakt);
    EXPECT_EQ(l.punkte, 4);
}

}  // namespace
}  // namespace zorvan::loeser
