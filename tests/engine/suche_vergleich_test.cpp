// The fast search against the plain one: from the same random
// positions both must play the same moves with the same scores, node
// counts, lines, killers and analysis updates, move after move within a
// game (the tables carry over), and after the changes a game allows
// between computer moves. ZORVAN_DIFF_SEARCHES raises the number of games.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "aufstellung.h"
#include "engine.h"

namespace zorvan {
namespace {

struct Groesse {
    int spalten, zeilen, hoechsteStufe;
};

// The presets, the narrowest and the widest boards; deep levels only where
// the plain search stays quick.
constexpr Groesse kGroessen[] = {{7, 6, 8}, {7, 7, 8}, {9, 8, 7},  {4, 4, 8},  {5, 4, 8},
                                 {6, 5, 8}, {8, 7, 7}, {12, 5, 6}, {4, 12, 8}, {16, 16, 4}};

long Anzahl(long standard) {
    if (const char* s = std::getenv("ZORVAN_DIFF_SEARCHES")) {
        const long n = std::atol(s);
        if (n > 0) return n;
    }
    return standard;
}

// Every analysis update of a search, as a display gets it.
class Analysen : public StillesFenster {
public:
    std::vector<Analysestand> staende;
    void AnalyseAnzeigen(const Analysestand& s) override {
        staende.push_back(s);
        staende.back().Rechenzeit = 0.0;  // the one figure the two searches need not share
    }
};

void ErwarteGleicheAnalysen(const Analysen& schnell, const Analysen& einfach) {
    ASSERT_EQ(schnell.staende.size(), einfach.staende.size()) << "number of analysis updates";
    for (std::size_t k = 0; k < einfach.staende.size(); ++k)
        if (!(schnell.staende[k] == einfach.staende[k])) {
            const auto& a = schnell.staende[k];
            const auto& b = einfach.staende[k];
            ADD_FAILURE() << "analysis update " << k << ": depth " << a.Tiefe << "/" << b.Tiefe << " score " << a.Wert
                          << "/" << b.Wert << " window " << a.Alpha << ".." << a.Beta << "/" << b.Alpha << ".."
                          << b.Beta << " nodes " << a.Knoten << "/" << b.Knoten << " principal variation length "
                          << int{a.HVarLaenge} << "/" << int{b.HVarLaenge};
            return;
        }
}

// Everything a search leaves behind that a later move or the front end reads.
void ErwarteGleich(const Engine& schnell, const Engine& einfach, const std::string& wo) {
    SCOPED_TRACE(wo);
    ASSERT_EQ(schnell.PartieLaenge, einfach.PartieLaenge);
    EXPECT_EQ(schnell.Partie[schnell.PartieLaenge], einfach.Partie[einfach.PartieLaenge]);
    EXPECT_EQ(schnell.AnalyseWert, einfach.AnalyseWert);
    EXPECT_EQ(schnell.AnalyseAlpha, einfach.AnalyseAlpha);
    EXPECT_EQ(schnell.AnalyseBeta, einfach.AnalyseBeta);
    EXPECT_EQ(schnell.AnalyseMarke, einfach.AnalyseMarke);
    EXPECT_EQ(schnell.AnalyseTiefe, einfach.AnalyseTiefe);
    EXPECT_EQ(schnell.Iteration, einfach.Iteration);
    EXPECT_EQ(schnell.Knoten, einfach.Knoten);
    for (int h = 0; h < 100; ++h) {
        EXPECT_EQ(schnell.Killer[h], einfach.Killer[h]) << "killers of ply " << h;
        for (int k = 0; k < 100; ++k)
            if (schnell.Hauptvariante[h][k] != einfach.Hauptvariante[h][k]) {
                ADD_FAILURE() << "Hauptvariante[" << h << "][" << k << "]: " << schnell.Hauptvariante[h][k] << " vs "
                              << einfach.Hauptvariante[h][k];
                return;
            }
    }
    EXPECT_EQ(schnell.SpielEnde, einfach.SpielEnde);
    EXPECT_EQ(schnell.Brett, einfach.Brett);
    for (int j = 0; j < einfach.ListenAnfang[1]; ++j)
        EXPECT_EQ(schnell.Zugliste[j].Spalte, einfach.Zugliste[j].Spalte) << "root entry " << j;
}

TEST(FastSearch, PlaysLikeThePlainSearch) {
    std::mt19937 zufall(20261222);
    const long spiele = Anzahl(120);
    Analysen analysenSchnell, analysenEinfach;
    auto schnell = std::make_unique<Engine>(&analysenSchnell);
    auto einfach = std::make_unique<Engine>(&analysenEinfach);
    einfach->Schnell = false;

    for (long n = 0; n < spiele; ++n) {
        const Groesse g = kGroessen[n % std::size(kGroessen)];
        const bool oben = zufall() % 2 == 0;
        const int stufe = 1 + static_cast<int>(zufall() % g.hoechsteStufe);
        const bool mischen = zufall() % 3 == 0;
        const std::uint32_t seed = zufall();
        for (Engine* e : {schnell.get(), einfach.get()}) {
            e->Stufe = static_cast<std::uint8_t>(stufe);
            e->Mischen = mischen;
            e->Seed(seed);
            e->NeuesSpiel(g.spalten, g.zeilen, oben);
        }

        // A random opening, then a few computer moves for both sides.
        std::string zuege;
        const int eroeffnung = static_cast<int>(zufall() % (g.spalten * g.zeilen / 2));
        for (int k = 0; k < eroeffnung && !einfach->SpielEnde; ++k) {
            const int c = 1 + static_cast<int>(zufall() % g.spalten);
            if (einfach->Hoehe[c] >= g.zeilen) continue;
            schnell->MenschZug(c, false);
            einfach->MenschZug(c, false);
            zuege += std::to_string(c) + ' ';
        }
        for (int zug = 0; zug < 4 && !einfach->SpielEnde; ++zug) {
            analysenSchnell.staende.clear();
            analysenEinfach.staende.clear();
            schnell->ComputerZug();
            einfach->ComputerZug();
            ErwarteGleicheAnalysen(analysenSchnell, analysenEinfach);
            ErwarteGleich(*schnell, *einfach,
                          std::to_string(g.spalten) + "x" + std::to_string(g.zeilen) + (oben ? " oben" : "") +
                              " level " + std::to_string(stufe) + (mischen ? " shuffled" : "") + " after " + zuege +
                              "computer move " + std::to_string(zug + 1));
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

// Computer moves in a row on the same two engines, with what a game can
// change between them: a human move, a new game, the level, the top-row
// rule. The fast search keeps the scores of leaves it has evaluated; one
// kept from an earlier computer move would be a stale score here (another
// ply for a line on the board, another parity rule) and show as a
// different score, principal variation or node count.
struct Ablauf {
    const char* name;
    int spalten, zeilen;
    bool oben;
    int stufe;
    // C computer move, 1-9 a human move in that column, N new game,
    // O top-row rule switched, + and - level up or down by two.
    const char* schritte;
};

void PrintTo(const Ablauf& a, std::ostream* os) { *os << a.name << " (" << a.schritte << ")"; }

constexpr Ablauf kAblaeufe[] = {
    {"human moves between computer moves", 7, 6, false, 8, "44C5C3C4C"},
    {"computer against computer", 7, 6, false, 9, "4CCCCCC"},
    {"top-row rule switched between moves", 7, 6, true, 8, "4453COCOCOC"},
    {"level changed between moves", 7, 6, false, 6, "44C+C+C-C"},
    {"new game with the same opening and the other rule", 7, 6, false, 8, "4453CCNO4453CC"},
    {"new game after a finished one", 4, 4, false, 8, "CCCCCCCCNCC"},
    {"two-word board", 9, 8, false, 6, "55C6COC+C"},
    {"7 x 7 with the rule switched", 7, 7, false, 7, "4C3OC2C"},
    {"narrow and tall", 4, 12, true, 8, "2C2OCC"},
    {"widest board", 16, 16, false, 3, "8C6OC+C"},
};

class CacheAcrossMoves : public ::testing::TestWithParam<Ablauf> {};

TEST_P(CacheAcrossMoves, PlaysLikeThePlainSearch) {
    const Ablauf& a = GetParam();
    Analysen analysenSchnell, analysenEinfach;
    auto schnell = std::make_unique<Engine>(&analysenSchnell);
    auto einfach = std::make_unique<Engine>(&analysenEinfach);
    einfach->Schnell = false;
    for (Engine* e : {schnell.get(), einfach.get()}) {
        e->Stufe = static_cast<std::uint8_t>(a.stufe);
        e->Mischen = false;
        e->NeuesSpiel(a.spalten, a.zeilen, a.oben);
    }
    int computerZuege = 0;
    for (const char* s = a.schritte; *s; ++s) {
        for (Engine* e : {schnell.get(), einfach.get()}) {
            switch (*s) {
            case 'C': break;
            case 'N': e->NeuesSpiel(); break;
            case 'O': e->ObenVerliert = !e->ObenVerliert; break;
            case '+': e->Stufe = static_cast<std::uint8_t>(e->Stufe + 2); break;
            case '-': e->Stufe = static_cast<std::uint8_t>(e->Stufe - 2); break;
            default: {
                ASSERT_FALSE(e->SpielEnde) << "step " << *s;
                e->MenschZug(SpalteVonZeichen(*s), false);
            }
            }
        }
        if (*s != 'C') continue;
        ASSERT_FALSE(einfach->SpielEnde) << "a computer move after the end of the game";
        analysenSchnell.staende.clear();
        analysenEinfach.staende.clear();
        schnell->ComputerZug();
        einfach->ComputerZug();
        ++computerZuege;
        ErwarteGleicheAnalysen(analysenSchnell, analysenEinfach);
        ErwarteGleich(*schnell, *einfach, "computer move " + std::to_string(computerZuege));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, CacheAcrossMoves, ::testing::ValuesIn(kAblaeufe),
                         [](const ::testing::TestParamInfo<Ablauf>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

// A stop request at any node ends both searches alike, also one that
// falls on a leaf: the fast search tells the window of its leaves together
// with the next node, which is where either search first reacts to it. The
// window asks for its next call exactly at the stop, so the fast search
// calls it only there and at the root.
class StoppFenster : public Analysen {
public:
    Engine* engine = nullptr;
    long stoppBei = 0;  // the node (counted from 1) whose call sets Abbruch; 0 = never
    long knoten = 0;    // nodes told of so far
    int NachrichtenVerarbeiten(int n) override {
        const long vorher = knoten;
        knoten += n;
        if (vorher < stoppBei && knoten >= stoppBei) engine->Abbruch = true;
        return knoten < stoppBei ? static_cast<int>(stoppBei - knoten) : 1 << 20;
    }
};

TEST(FastSearch, StopAtAnyNodeEndsLikeThePlainSearch) {
    struct Fall {
        int spalten, zeilen;
        bool oben;
        int stufe;
        const char* zuege;
    };
    std::mt19937 zufall(20261223);
    for (const Fall f : {Fall{7, 6, false, 8, "4453"}, Fall{7, 6, true, 7, "443"}, Fall{9, 8, false, 6, "55"}}) {
        SCOPED_TRACE(f.zuege);
        struct Lauf {
            StoppFenster fenster;
            std::unique_ptr<Engine> e;
            Lauf(const Fall& f, bool schnell, long stoppBei) : e(std::make_unique<Engine>(&fenster)) {
                fenster.engine = e.get();
                fenster.stoppBei = stoppBei;
                e->Stufe = static_cast<std::uint8_t>(f.stufe);
                e->Mischen = false;
                e->Schnell = schnell;
                e->NeuesSpiel(f.spalten, f.zeilen, f.oben);
                e->ZuegeSpielen(f.zuege);
                e->ComputerZug();
            }
        };
        const long alle = Lauf(f, false, 0).fenster.knoten;
        // The first nodes one by one (the root's first leaves among them),
        // then nodes all over the search.
        std::vector<long> stopps;
        for (long k = 1; k <= 30; ++k) stopps.push_back(k);
        for (int k = 0; k < 30; ++k) stopps.push_back(1 + static_cast<long>(zufall() % alle));
        for (const long k : stopps) {
            SCOPED_TRACE(k);
            const Lauf schnell(f, true, k), einfach(f, false, k);
            EXPECT_TRUE(einfach.e->Abbruch);
            EXPECT_EQ(schnell.fenster.knoten, einfach.fenster.knoten);
            ErwarteGleicheAnalysen(schnell.fenster, einfach.fenster);
            ErwarteGleich(*schnell.e, *einfach.e, "stopped at node " + std::to_string(k));
            if (HasFailure()) return;
        }
    }
}

// Inside the tree a line can only be the last move's, but the node a
// search starts from has a parent nobody looked at: a board set up with a
// line already on it, of the side to move or of the other.
TEST(FastSearch, BoardThatAlreadyHoldsALineSearchesLikeThePlainSearch) {
    struct Fall {
        const char* name;
        const char* unten;  // row 1, then row 2: R, G or .
        const char* zweite;
        Zelle amZug;
        bool wurzel;  // ComputerZug; else AlphaBeta at ply 0
    };
    for (const Fall f : {Fall{"the other side's line, computer move", "GGGGRR.", "RR.....", Rot, true},
                         Fall{"own line, computer move", "RRRRGG.", "GG.....", Rot, true},
                         Fall{"own line, direct search", "RRRRGG.", "GG.....", Rot, false},
                         Fall{"the other side's line, direct search", "GGGGRR.", "RRR....", Gelb, false}}) {
        SCOPED_TRACE(f.name);
        auto schnell = std::make_unique<Engine>();
        auto einfach = std::make_unique<Engine>();
        einfach->Schnell = false;
        Ganzzahl werte[2] = {};
        for (Engine* e : {schnell.get(), einfach.get()}) {
            e->Stufe = 4;
            e->Mischen = false;
            e->Aufstellen({.brett = test::BrettAus({f.unten, f.zweite}), .amZug = f.amZug});
            if (f.wurzel) {
                e->ComputerZug();
            } else {
                e->Knoten = 0;
                werte[e == einfach.get()] = e->AlphaBeta(-Unendlich, Unendlich, 3);
            }
        }
        EXPECT_EQ(werte[0], werte[1]);
        ErwarteGleich(*schnell, *einfach, f.name);
    }
}

// A direct search from ply 0 finds in the principal variation's first cell
// whatever the search before left there (its best move), and the node's
// start empties that cell before its move order reads it: every stale
// column, at every depth, orders like nothing there.
TEST(FastSearch, DirectSearchFromPlyZeroIgnoresAStalePrincipalVariation) {
    for (int tiefe = 1; tiefe <= 5; ++tiefe)
        for (int alt = 1; alt <= 7; ++alt) {
            SCOPED_TRACE("depth " + std::to_string(tiefe) + ", column " + std::to_string(alt) + " left in the cell");
            auto schnell = std::make_unique<Engine>();
            auto einfach = std::make_unique<Engine>();
            einfach->Schnell = false;
            Ganzzahl werte[2] = {};
            for (Engine* e : {schnell.get(), einfach.get()}) {
                e->NeuesSpiel();
                e->ZuegeSpielen("4435");
                e->Halbzug = 0;  // the search starts at ply 0
                e->Hauptvariante[0][0] = static_cast<Ganzzahl>(alt);
                werte[e == einfach.get()] = e->AlphaBeta(-Unendlich, Unendlich, static_cast<Ganzzahl>(tiefe));
            }
            // Below the root driver only the plain search fills the move list.
            EXPECT_EQ(werte[0], werte[1]);
            EXPECT_EQ(schnell->Knoten, einfach->Knoten);
            EXPECT_EQ(schnell->Killer, einfach->Killer);
            EXPECT_EQ(schnell->Hauptvariante, einfach->Hauptvariante);
        }
}

// A position set up by hand with a stone above an empty cell: two such
// positions can hold the same stones at different heights, so the cache
// stays out of the search, which still plays like the plain one.
TEST(FastSearch, PositionWithAGapPlaysLikeThePlainSearch) {
    auto schnell = std::make_unique<Engine>();
    auto einfach = std::make_unique<Engine>();
    einfach->Schnell = false;
    for (Engine* e : {schnell.get(), einfach.get()}) {
        e->Stufe = 7;
        e->Mischen = false;
        // Column 4 holds Rot in rows 1 and 3, nothing in row 2.
        e->Aufstellen({.brett = test::BrettAus({"..GR...", ".......", "...R..."})});
        e->ComputerZug();
    }
    ErwarteGleich(*schnell, *einfach, "position with a gap");
}

}  // namespace
}  // namespace zorvan
