// The computer move: locking and playing in order, iterative deepening
// with its aspiration window, the analysis record, the stop request, the
// shuffle, and the tables that carry over from move to move.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "aufstellung.h"
#include "fenster_test.h"

namespace zorvan::test {
namespace {

using Art = ProtokollFenster::Art;

// An engine with its own recording window.
struct Lauf {
    ProtokollFenster fenster;
    std::unique_ptr<Engine> e;

    Lauf() : e(std::make_unique<Engine>(&fenster)) { fenster.engine = e.get(); }
    // A copy of another engine's whole state, searching through this window.
    explicit Lauf(const Engine& vorlage) : e(std::make_unique<Engine>(vorlage)) {
        e->SetzeOberflaeche(&fenster);
        fenster.engine = e.get();
    }

    // One computer move; returns its column.
    int Rechnen() {
        fenster.Leeren();
        fenster.start = e->Brett;
        e->ComputerZug();
        return e->Partie[e->PartieLaenge];
    }
};

// A new 7 x 6 game (or another size) with reproducible root order.
void Neu(Engine& e, const char* zuege, int stufe, int spalten = 7, int zeilen = 6, bool oben = false) {
    Aufstellen(e, spalten, zeilen, {}, oben);
    e.Mischen = false;
    e.Stufe = static_cast<std::uint8_t>(stufe);
    MenschZuege(e, zuege);
}

// The best static score after one move, and the first column reaching it.
struct Stufe1 {
    int wert = -Unendlich;
    int spalte = 0;
    int gleich = 0;  // columns sharing the best score
};
Stufe1 BesterStatischerZug(const Engine& e) {
    Stufe1 s;
    for (int c = 1; c <= e.Spalten; ++c) {
        if (e.Hoehe[c] >= e.Zeilen) continue;
        const int v = WertNachZug(e, c);
        if (v > s.wert)
            s = {v, c, 1};
        else if (v == s.wert)
            ++s.gleich;
    }
    return s;
}

// The first analysis snapshot of iteration i, or nullptr.
const ProtokollFenster::Analyse* IterationsBeginn(const ProtokollFenster& f, int i) {
    for (const auto& a : f.analysen)
        if (a.iteration == i) return &a;
    return nullptr;
}

// --- Playing the move ----------------------------------------------------

struct ZugFall {
    const char* name;
    const char* zuege;
    int stufe;
    bool ton;
};

TEST(RootMove, LocksSearchesAndPlaysInOrder) {
    const std::vector<ZugFall> faelle = {
        {"Rot moves, sound off", "", 3, false},
        {"Gelb moves, sound on", "4", 3, true},
        {"deeper search, sound on", "4453", 5, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Lauf l;
        Neu(*l.e, f.zuege, f.stufe);
        l.fenster.ton = f.ton;
        Engine& e = *l.e;
        const Zelle wer = e.AmZug;
        const int laenge = e.PartieLaenge;
        const BrettTyp vorher = e.Brett;
        const auto hoeheVorher = e.Hoehe;

        const int c = l.Rechnen();

        ASSERT_GE(c, 1);
        ASSERT_LE(c, 7);
        const int r = e.Hoehe[c];
        const auto folge = l.fenster.Folge();
        ASSERT_GE(folge.size(), 4u);
        EXPECT_EQ(folge[0], "Sperren");
        EXPECT_EQ(folge[1], "Sanduhr(an)");
        const auto aus = std::find(folge.begin(), folge.end(), "Sanduhr(aus)");
        ASSERT_NE(aus, folge.end());
        // While the hourglass shows: only the search and the analysis hook.
        int iterationen = 0, laeufe = 0;
        for (auto it = folge.begin() + 2; it != aus; ++it) {
            EXPECT_TRUE(*it == "AnalyseAnzeigen" || *it == "Nachrichten") << *it;
            iterationen += *it == "AnalyseAnzeigen";
            laeufe += *it == "Nachrichten";
        }
        EXPECT_GE(iterationen, 1);
        EXPECT_GE(laeufe, 1);
        // Messages once before every root move of every iteration and once
        // at every counted node.
        const auto n = static_cast<std::size_t>(e.ListenAnfang[1]);
        EXPECT_EQ(l.fenster.wurzel.size(), n * static_cast<std::size_t>(e.Iteration));
        EXPECT_EQ(l.fenster.nachrichten, e.Knoten + static_cast<long>(l.fenster.wurzel.size()));

        std::vector<std::string> ende = {"Sanduhr(aus)", "ClearMark(0,0)"};
        if (f.ton) ende.push_back("Piep");
        ende.push_back(std::string("SteinFallen(") + (wer == Rot ? "Rot" : "Gelb") + "," + std::to_string(c) + ")");
        ende.push_back("MarkSquare(" + std::to_string(c) + "," + std::to_string(r) + ")");
        ende.push_back("AnalyseAnzeigen");
        ende.push_back("Entsperren");
        EXPECT_EQ(std::vector<std::string>(aus, folge.end()), ende);

        // The updates tell a display where the move stands: the first starts
        // it, the last (after the move is played) ends it.
        const auto& an = l.fenster.analysen;
        ASSERT_GE(an.size(), 2u);
        EXPECT_EQ(an.front().phase, Suchphase::Beginn);
        EXPECT_EQ(an.front().iteration, 1);
        for (std::size_t k = 1; k + 1 < an.size(); ++k) EXPECT_EQ(an[k].phase, Suchphase::Laeuft) << "update " << k;
        EXPECT_EQ(an.back().phase, Suchphase::Ende);
        EXPECT_EQ(an.back().amZug, Gegner(wer));

        // Rechnet from before the lock to after the unlock; repaints would
        // have shown the board as it was when the move started.
        for (const auto& a : l.fenster.aufrufe) {
            EXPECT_TRUE(a.rechnet) << ProtokollFenster::Text(a);
            EXPECT_TRUE(a.kopieWieStart) << ProtokollFenster::Text(a);
        }
        EXPECT_FALSE(e.Rechnet);
        EXPECT_TRUE(e.BrettKopie == vorher);

        // Exactly one stone for the side that was to move, recorded.
        EXPECT_EQ(r, hoeheVorher[c] + 1);
        BrettTyp soll = vorher;
        soll[c][r] = wer;
        EXPECT_TRUE(GleichesBrett(e.Brett, soll)) << Zeigen(e.Brett, 7, 6);
        EXPECT_EQ(e.AmZug, Gegner(wer));
        EXPECT_EQ(e.PartieLaenge, laenge + 1);
        EXPECT_EQ(e.PartiePosition, laenge + 1);
        EXPECT_EQ(e.MarkSpalte, c);
        EXPECT_EQ(e.MarkZeile, r);
        EXPECT_FALSE(e.SpielEnde);
        EXPECT_FALSE(e.Abbruch);
    }
}

TEST(RootMove, WinningMoveBlinksAfterTheMarkAndEndsTheGame) {
    Lauf l;
    Neu(*l.e, "121213", 5);  // Rot completes column 1
    l.Rechnen();
    const auto folge = l.fenster.Folge();
    const auto aus = std::find(folge.begin(), folge.end(), "Sanduhr(aus)");
    ASSERT_NE(aus, folge.end());
    std::vector<std::string> ende = {"Sanduhr(aus)", "ClearMark(0,0)", "SteinFallen(Rot,1)", "MarkSquare(1,4)"};
    for (int k = 0; k < 6; ++k) {
        ende.push_back("Brettausgabe");
        ende.push_back("Warten(100)");
    }
    ende.push_back("AnalyseAnzeigen");
    ende.push_back("Entsperren");
    EXPECT_EQ(std::vector<std::string>(aus, folge.end()), ende);
    EXPECT_TRUE(l.e->SpielEnde);
}

// The cell of the move's one ClearMark call, as "c,r".
std::string GeloeschteMarke(const ProtokollFenster& f) {
    std::string zelle;
    for (const auto& a : f.aufrufe) {
        if (a.art != Art::ClearMark) continue;
        if (!zelle.empty()) return "twice";
        zelle = std::to_string(a.a) + "," + std::to_string(a.b);
    }
    return zelle;
}

std::string ZellText(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

TEST(RootMove, MarkMovesToEachComputerStoneAndSurvivesANewGame) {
    Lauf l;
    Engine& e = *l.e;
    Neu(e, "", 2);
    const int c1 = l.Rechnen();
    EXPECT_EQ(GeloeschteMarke(l.fenster), "0,0") << "no mark yet after construction";
    const int r1 = e.Hoehe[c1];
    EXPECT_EQ(e.MarkSpalte, c1);
    EXPECT_EQ(e.MarkZeile, r1);

    e.MenschZug(1, false);  // a person's move leaves the mark alone
    EXPECT_EQ(e.MarkSpalte, c1);
    EXPECT_EQ(e.MarkZeile, r1);

    const int c2 = l.Rechnen();
    const int r2 = e.Hoehe[c2];
    EXPECT_EQ(GeloeschteMarke(l.fenster), ZellText(c1, r1));

    e.NeuesSpiel();
    EXPECT_EQ(e.MarkSpalte, c2);
    EXPECT_EQ(e.MarkZeile, r2);
    const int c3 = l.Rechnen();
    EXPECT_EQ(GeloeschteMarke(l.fenster), ZellText(c2, r2)) << "the old game's last computer stone";
    EXPECT_EQ(e.MarkSpalte, c3);
    EXPECT_EQ(e.MarkZeile, 1);
}

// --- Deepening and the analysis record ------------------------------------

struct TiefenFall {
    const char* name;
    const char* zuege;
    int stufe;
    int stufe1;  // score of the first iteration; 0: not checked
    int letzteIteration;
    int wert;  // final score; 0: not checked
};

TEST(RootDeepening, DeepeningEndsAtTheLevelOrBeyondDrohwert) {
    const std::vector<TiefenFall> faelle = {
        {"immediate win", "121213", 6, Gewinnwert(1), 1, Gewinnwert(1)},
        // Rot threatens (2,1) and (6,3) at once: every Gelb move scores
        // exactly -Drohwert statically, which does not end the deepening; depth
        // 2 sees the line.
        {"-Drohwert goes on", "77364716755", 8, -Drohwert, 2, -Gewinnwert(2)},
        {"calm position runs to the level", "4453", 4, 0, 4, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Lauf l;
        Neu(*l.e, f.zuege, f.stufe);
        l.e->AnalyseTiefe = 77;  // as a previous move might have left it
        const Stufe1 statisch = BesterStatischerZug(*l.e);
        if (f.stufe1 != 0) {
            ASSERT_EQ(statisch.wert, f.stufe1);
        }

        l.Rechnen();

        EXPECT_EQ(l.e->Iteration, f.letzteIteration);
        for (int i = 1; i <= f.letzteIteration; ++i) EXPECT_NE(IterationsBeginn(l.fenster, i), nullptr) << i;
        EXPECT_EQ(IterationsBeginn(l.fenster, f.letzteIteration + 1), nullptr);
        EXPECT_EQ(l.e->AnalyseTiefe, f.letzteIteration > 1 ? f.letzteIteration : 77);
        if (f.wert != 0) {
            EXPECT_EQ(l.e->AnalyseWert, f.wert);
        }
        if (f.letzteIteration >= 2) {
            // The second iteration starts from the first one's score.
            const auto* zwei = IterationsBeginn(l.fenster, 2);
            ASSERT_NE(zwei, nullptr);
            EXPECT_EQ(zwei->wert, statisch.wert);
        }
    }
}

TEST(RootDeepening, FirstIterationShowsThePreviousMovesDepthAndScore) {
    Lauf l;
    Engine& e = *l.e;
    Neu(e, "43", 3);
    l.Rechnen();
    const int tiefe1 = e.AnalyseTiefe;
    const int wert1 = e.AnalyseWert;
    ASSERT_EQ(tiefe1, 3);

    e.MenschZug(2, false);
    e.Stufe = 2;
    const Stufe1 statisch = BesterStatischerZug(e);
    // The same state searched one level deeper shows this move's final
    // score as the score that its last iteration starts from.
    Lauf tiefer(e);
    tiefer.e->Stufe = 3;

    l.Rechnen();
    tiefer.Rechnen();

    const auto& an = l.fenster.analysen;
    ASSERT_GE(an.size(), 3u);
    EXPECT_EQ(an[0].iteration, 1);
    EXPECT_EQ(an[0].alpha, -Unendlich);
    EXPECT_EQ(an[0].beta, Unendlich);
    EXPECT_EQ(an[0].marke, '\0');
    for (const auto& a : an) {
        if (a.iteration != 1) break;
        EXPECT_EQ(a.tiefe, tiefe1);
        EXPECT_EQ(a.wert, wert1);
    }
    const auto* zwei = IterationsBeginn(l.fenster, 2);
    ASSERT_NE(zwei, nullptr);
    EXPECT_EQ(zwei->tiefe, 2);
    EXPECT_EQ(zwei->wert, statisch.wert);
    EXPECT_EQ(zwei->alpha, statisch.wert - 5);
    EXPECT_EQ(zwei->beta, statisch.wert + 5);
    EXPECT_EQ(zwei->marke, '\0');

    const auto* drei = IterationsBeginn(tiefer.fenster, 3);
    ASSERT_NE(drei, nullptr);
    EXPECT_EQ(e.AnalyseWert, drei->wert);
    EXPECT_EQ(an.back().wert, e.AnalyseWert) << "the hook after the move shows it";
}

struct MarkenFall {
    const char* zuege;
    int stufe;
    char marke;
};

TEST(RootDeepening, FirstRootMoveOutsideTheWindowIsSearchedAgain) {
    // Positions where the previous best move falls below ('?') or rises
    // above ('!') the window of +-5 at some depth.
    for (const MarkenFall f : {MarkenFall{"43742114", 4, '?'}, MarkenFall{"4426463", 2, '?'},
                               MarkenFall{"4323444431", 3, '!'}, MarkenFall{"657532236231", 3, '!'}}) {
        SCOPED_TRACE(f.zuege);
        Lauf l;
        Neu(*l.e, f.zuege, f.stufe);
        l.Rechnen();
        const auto& an = l.fenster.analysen;
        const auto markiert =
            std::find_if(an.begin(), an.end(), [&](const ProtokollFenster::Analyse& a) { return a.marke == f.marke; });
        ASSERT_NE(markiert, an.end());
        ASSERT_NE(markiert, an.begin());
        const auto& beginn = *(markiert - 1);
        EXPECT_GE(markiert->iteration, 2);
        EXPECT_EQ(beginn.iteration, markiert->iteration) << "right after the iteration's first move";
        EXPECT_EQ(beginn.marke, '\0');
        EXPECT_EQ(beginn.alpha, beginn.wert - 5);
        EXPECT_EQ(beginn.beta, beginn.wert + 5);
        EXPECT_EQ(markiert->vorne, beginn.vorne) << "entry 0 is searched again, nothing moved";
        if (f.marke == '?') {
            EXPECT_EQ(markiert->alpha, -Unendlich);
            EXPECT_LT(markiert->beta, beginn.alpha);
        } else {
            EXPECT_GE(markiert->alpha, beginn.beta);
            EXPECT_EQ(markiert->beta, Unendlich);
        }
    }
}

TEST(RootDeepening, OnlyOneColumnWithRoomStillIterates) {
    Lauf l;
    Engine& e = *l.e;
    // Columns 1..6 full without any line, column 7 empty.
    Aufstellen(e, 7, 6, {"RGRGRG", "RGRGRG", "GRGRGR", "GRGRGR", "RGRGRG", "RGRGRG"});
    ASSERT_FALSE(e.PruefeReihen(false));
    e.Mischen = true;
    e.Seed(5);
    e.Stufe = 6;

    EXPECT_EQ(l.Rechnen(), 7);
    EXPECT_EQ(e.ListenAnfang[1], 1);
    EXPECT_EQ(e.Iteration, 6);
    for (int i = 1; i <= 6; ++i) EXPECT_NE(IterationsBeginn(l.fenster, i), nullptr) << i;
    EXPECT_GT(e.Knoten, 6);
}

struct Stufe1Fall {
    const char* zuege;
    bool gleichstand;  // the best score is shared
    int knoten;
};

TEST(RootDeepening, LevelOneTakesTheFirstHighestStaticScore) {
    // One depth-0 node per root move, and one more for each move that beats
    // all before it in the list: it passed the one-point test and is
    // searched again. The empty board: column values 0 1 2 3 2 1 0 in
    // column order, so 7 nodes and 3 more for columns 2, 3 and 4.
    for (const Stufe1Fall f : {Stufe1Fall{"", false, 10}, Stufe1Fall{"43", true, 9}, Stufe1Fall{"64742", true, 9},
                               Stufe1Fall{"1761723", true, 9}, Stufe1Fall{"5445646", false, 11}}) {
        SCOPED_TRACE(f.zuege);
        Lauf l;
        Neu(*l.e, f.zuege, 1);
        const Stufe1 soll = BesterStatischerZug(*l.e);
        ASSERT_EQ(soll.gleich > 1, f.gleichstand);

        EXPECT_EQ(l.Rechnen(), soll.spalte);
        EXPECT_EQ(l.e->AnalyseWert, soll.wert);
        EXPECT_EQ(l.e->Knoten, f.knoten);
        EXPECT_EQ(l.e->Iteration, 1);
        // The single iteration ran with the full window; then the move's hook.
        ASSERT_EQ(l.fenster.analysen.size(), 2u);
        EXPECT_EQ(l.fenster.analysen[0].alpha, -Unendlich);
        EXPECT_EQ(l.fenster.analysen[0].beta, Unendlich);
    }
}

TEST(RootDeepening, TopRowMovesAtTheRootWinOrLoseAtOnce) {
    struct Fall {
        const char* name;
        std::vector<std::string> reihen;
        int spalte, wert;
    };
    const std::vector<Fall> faelle = {
        // Rot completes column 1 or 3 in the top row: a win, not a loss.
        {"top-row stone completing a line", {"RGRG", "RGRG", "RGRG"}, 1, Gewinnwert(1)},
        // No move completes anything: all lose alike, the first is played.
        {"every move loses", {"RGRG", "RGRG", "GRGR"}, 1, -Gewinnwert(1)},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Lauf l;
        Aufstellen(*l.e, 4, 4, f.reihen, /*obenVerliert=*/true);
        ASSERT_FALSE(l.e->PruefeReihen(false));
        l.e->Mischen = false;
        l.e->Stufe = 5;
        EXPECT_EQ(l.Rechnen(), f.spalte);
        EXPECT_EQ(l.e->AnalyseWert, f.wert);
        EXPECT_EQ(l.e->Iteration, 1) << "decided at once";
        EXPECT_EQ(l.e->Knoten, 0) << "top-row nodes are not counted";
        EXPECT_TRUE(l.e->SpielEnde);
    }
}

TEST(RootDeepening, BetterRootMoveGoesToTheFrontAndTheRestKeepTheirOrder) {
    int weitHinten = 0;  // moves taken from position 2 or later
    for (const char* zuege : {"", "43", "64436413"}) {
        SCOPED_TRACE(zuege);
        Lauf l;
        Neu(*l.e, zuege, 6);
        l.Rechnen();
        const auto& w = l.fenster.wurzel;
        ASSERT_GE(w.size(), 2u);
        // Call k - 1 came just before the root move at position j; call k
        // comes after it, in the same iteration or at the next one's start.
        int j = 0;
        for (std::size_t k = 1; k < w.size(); ++k, ++j) {
            if (w[k].iteration != w[k - 1].iteration) {
                ASSERT_EQ(j + 1, static_cast<int>(w[k - 1].wurzelliste.size())) << "every root move searched";
            }
            std::string vorn = w[k - 1].wurzelliste;
            std::rotate(vorn.begin(), vorn.begin() + j, vorn.begin() + j + 1);
            EXPECT_TRUE(w[k].wurzelliste == w[k - 1].wurzelliste || w[k].wurzelliste == vorn)
                << "call " << w[k].nummer << ": " << w[k - 1].wurzelliste << " -> " << w[k].wurzelliste;
            if (w[k].wurzelliste != w[k - 1].wurzelliste && j >= 2) ++weitHinten;
            if (w[k].iteration != w[k - 1].iteration) j = -1;
        }
    }
    EXPECT_GT(weitHinten, 0);
}

// Whole searches of the shuffle-free driver, for both integer widths: the
// column, final score, nodes, last depth and principal variation of the move.
struct Referenz {
    int spalten, zeilen;
    bool oben;
    const char* zuege;
    int stufe;
    int spalte, wert, knoten, tiefe;
    const char* hvar;
};

TEST(RootDeepening, ReferenceSearches) {
    const std::vector<Referenz> faelle = {
        {7, 6, false, "64436413", 6, 2, -37, 4458, 6, "233644"},       // fails low
        {7, 6, true, "75565151656", 4, 3, 127, 250, 4, "34"},          // fails high
        {7, 7, false, "57127", 7, 5, 2, 8878, 7, "5533444"},           // best move changes
        {4, 4, true, "2442332", 7, 3, Gewinnwert(6), 131, 6, "31"},    // won before the level
        {9, 8, true, "792956544669", 8, 9, 19, 61496, 8, "97552647"},  // fails low and high
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zuege);
        Lauf l;
        Neu(*l.e, f.zuege, f.stufe, f.spalten, f.zeilen, f.oben);
        ASSERT_FALSE(l.e->SpielEnde);
        EXPECT_EQ(l.Rechnen(), f.spalte);
        EXPECT_EQ(l.e->AnalyseWert, f.wert);
        EXPECT_EQ(l.e->Knoten, f.knoten);
        EXPECT_EQ(l.e->Iteration, f.tiefe);
        std::string hvar(1, ZeichenVonSpalte(f.spalte));
        for (int k = 1; k < 100 && l.e->Hauptvariante[0][k] != 0; ++k)
            hvar += ZeichenVonSpalte(l.e->Hauptvariante[0][k]);
        EXPECT_EQ(hvar, f.hvar);
    }
}

// --- Stop -------------------------------------------------------------------

void ErwarteGespielt(const Lauf& l, int spalte) {
    const Engine& e = *l.e;
    EXPECT_EQ(e.Partie[e.PartieLaenge], spalte);
    EXPECT_EQ(e.MarkSpalte, spalte);
    EXPECT_TRUE(e.Abbruch) << "the request stays set after the move";
    EXPECT_FALSE(e.Rechnet);
    EXPECT_GE(e.Rechenzeit, 0.0) << "the time is stored";
    const auto folge = l.fenster.Folge();
    ASSERT_GE(folge.size(), 3u);
    EXPECT_EQ(folge[folge.size() - 2], "AnalyseAnzeigen");
    EXPECT_EQ(folge.back(), "Entsperren");
    EXPECT_NE(std::find(folge.begin(), folge.end(),
                        "MarkSquare(" + std::to_string(spalte) + "," + std::to_string(e.Hoehe[spalte]) + ")"),
              folge.end());
}

TEST(RootStop, StopInTheFirstIterationPlaysEntryZero) {
    struct Fall {
        long stoppBei;  // 1: before the first root move; 2: inside its search
        int knoten;
    };
    for (const Fall f : {Fall{1, 0}, Fall{2, 1}}) {
        SCOPED_TRACE(f.stoppBei);
        Lauf l;
        Neu(*l.e, "", 6);
        const int nachEins = WertNachZug(*l.e, 1);
        l.e->Abbruch = true;  // left over from before: forgotten at the start
        l.e->Rechenzeit = -1.0;
        l.fenster.stoppBei = f.stoppBei;

        EXPECT_EQ(l.Rechnen(), 1) << "entry 0 of the unshuffled list";
        ErwarteGespielt(l, 1);
        EXPECT_EQ(l.e->Knoten, f.knoten);
        EXPECT_EQ(l.e->Iteration, 1);
        // Before any root move the window's lower bound is all there is.
        EXPECT_EQ(l.e->AnalyseWert, f.stoppBei == 1 ? -Unendlich : nachEins);
    }

    // With the shuffle it is entry 0 of the shuffled list.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Lauf l;
        Neu(*l.e, "", 6);
        l.e->Mischen = true;
        l.e->Seed(seed);
        l.fenster.stoppBei = 1;
        const int c = l.Rechnen();
        ASSERT_FALSE(l.fenster.analysen.empty());
        EXPECT_EQ(c, l.fenster.analysen[0].wurzelliste[0] - '0');
    }
}

TEST(RootStop, StopInALaterIterationPlaysTheBestMoveSoFar) {
    Lauf vorlage;
    Neu(*vorlage.e, "43", 6);

    // A whole search first, to find where a later iteration moves a new
    // best move to the front of the root list.
    Lauf ganz(*vorlage.e);
    ganz.Rechnen();
    const auto& w = ganz.fenster.wurzel;
    std::size_t k = 1;
    while (k < w.size() &&
           !(w[k].iteration >= 2 && w[k].iteration == w[k - 1].iteration && w[k].vorne != w[k - 1].vorne))
        ++k;
    ASSERT_LT(k, w.size()) << "no change of the best move in a later iteration";
    const int iteration = w[k].iteration;
    const auto* beginn = IterationsBeginn(ganz.fenster, iteration);
    ASSERT_NE(beginn, nullptr);
    std::size_t erster = 0;
    while (w[erster].iteration != iteration) ++erster;
    ASSERT_EQ(w[erster].vorne, w[k - 1].vorne) << "first change within the iteration";

    struct Fall {
        const char* name;
        long stoppBei;
        int spalte;
    };
    const std::vector<Fall> faelle = {
        {"before the iteration's first root move", w[erster].nummer, w[erster].vorne},
        {"before the move that will be better", w[k - 1].nummer, w[k - 1].vorne},
        {"after it was moved to the front", w[k].nummer, w[k].vorne},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Lauf l(*vorlage.e);
        l.e->Rechenzeit = -1.0;
        l.fenster.stoppBei = f.stoppBei;
        EXPECT_EQ(l.Rechnen(), f.spalte);
        ErwarteGespielt(l, f.spalte);
        EXPECT_EQ(l.e->Iteration, iteration);
    }
    // The previous iteration's best is what the interrupted one started with.
    EXPECT_EQ(beginn->vorne, w[erster].vorne);
    EXPECT_NE(w[k].vorne, w[erster].vorne);

    // Stopped before any root move of the iteration: its window was already
    // set around the previous score, and alpha is the lower bound.
    {
        Lauf l(*vorlage.e);
        l.fenster.stoppBei = w[erster].nummer;
        l.Rechnen();
        EXPECT_EQ(l.e->AnalyseWert, beginn->wert - 5);
    }
}

TEST(RootStop, StopAtTheFirstNodeOfALaterIterationStillComparesThatMove) {
    // The cut-short search of the iteration's first root move returns its
    // child's static score; that score is compared with the window around
    // the previous score as usual (and searched again just as shallowly).
    struct Fall {
        const char* zuege;
        int iteration;
        char marke;
    };
    for (const Fall f : {Fall{"11434351176567", 3, '!'}, Fall{"64436413", 6, '!'}, Fall{"43", 2, '\0'}}) {
        SCOPED_TRACE(f.zuege);
        Lauf vorlage;
        Neu(*vorlage.e, f.zuege, 6);
        Lauf ganz(*vorlage.e);
        ganz.Rechnen();
        const auto* beginn = IterationsBeginn(ganz.fenster, f.iteration);
        ASSERT_NE(beginn, nullptr);
        const auto erster = std::find_if(ganz.fenster.wurzel.begin(), ganz.fenster.wurzel.end(),
                                         [&](const auto& w) { return w.iteration == f.iteration; });
        ASSERT_NE(erster, ganz.fenster.wurzel.end());
        const int statisch = WertNachZug(*vorlage.e, erster->vorne);
        const char marke = statisch < beginn->wert - 5 ? '?' : statisch >= beginn->wert + 5 ? '!' : '\0';
        ASSERT_EQ(marke, f.marke) << "the position no longer shows what it was chosen for";

        Lauf l(*vorlage.e);
        l.fenster.stoppBei = erster->nummer + 1;
        EXPECT_EQ(l.Rechnen(), erster->vorne);
        EXPECT_EQ(l.e->AnalyseWert, statisch);
        ASSERT_FALSE(l.fenster.analysen.empty());
        EXPECT_EQ(l.fenster.analysen.back().marke, marke);
        EXPECT_EQ(l.e->Iteration, f.iteration);
    }
}

// --- Tables that live for the whole game ----------------------------------

TEST(RootTables, PrincipalVariationsAndKillersCarryOverUntilANewGame) {
    Lauf l;
    Engine& e = *l.e;
    Neu(e, "", 5);
    l.Rechnen();
    bool killer = false;
    for (int h = 1; h < 100; ++h) killer = killer || e.Killer[h][0] != 0;
    ASSERT_TRUE(killer);
    const auto killerVorher = e.Killer;
    const auto hvarVorher = e.Hauptvariante;

    // A level-1 move searches no node below ply 1: nothing may be cleared.
    e.MenschZug(1, false);
    e.Stufe = 1;
    l.Rechnen();
    EXPECT_TRUE(e.Killer == killerVorher);
    for (int h = 2; h < 100; ++h) EXPECT_TRUE(e.Hauptvariante[h] == hvarVorher[h]) << "row " << h;

    e.NeuesSpiel();
    for (int h = 0; h < 100; ++h) {
        EXPECT_EQ(e.Killer[h], (std::array<Ganzzahl, 2>{0, 0}));
        for (int j = 0; j < 100; ++j) ASSERT_EQ(e.Hauptvariante[h][j], 0);
    }
}

TEST(RootTables, SecondMoveOfAGameSearchesWithTheFirstMovesTables) {
    Lauf spiel;
    Neu(*spiel.e, "", 6);
    const int c1 = spiel.Rechnen();
    spiel.e->MenschZug(4, false);
    spiel.Rechnen();
    const auto knotenImSpiel = spiel.e->Knoten;

    const std::string zuege = {static_cast<char>('0' + c1), '4'};
    Lauf frisch;
    Neu(*frisch.e, zuege.c_str(), 6);
    frisch.Rechnen();
    EXPECT_NE(knotenImSpiel, frisch.e->Knoten) << "the tables of the first move changed the move order";

    // A new game forgets them: the same position now searches like a fresh one.
    spiel.e->NeuesSpiel();
    MenschZuege(*spiel.e, zuege.c_str());
    EXPECT_EQ(spiel.Rechnen(), frisch.e->Partie[frisch.e->PartieLaenge]);
    EXPECT_EQ(spiel.e->Knoten, frisch.e->Knoten);
}

// --- Shuffle -------------------------------------------------------------------

TEST(RootShuffle, WithoutShuffleTheRootListIsInColumnOrder) {
    Lauf l;
    Neu(*l.e, "777777", 1);  // column 7 full
    l.Rechnen();
    ASSERT_FALSE(l.fenster.analysen.empty());
    EXPECT_EQ(l.fenster.analysen[0].wurzelliste, "123456");
}

TEST(RootShuffle, TheSeedDecidesTheWholeGame) {
    bool jemalsGemischt = false;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Lauf a, b;
        for (Lauf* l : {&a, &b}) {
            Neu(*l->e, "", 3);
            l->e->Mischen = true;
            l->e->Seed(seed);
        }
        for (int zug = 0; zug < 6 && !a.e->SpielEnde; ++zug) {
            a.Rechnen();
            b.Rechnen();
            ASSERT_FALSE(a.fenster.analysen.empty());
            ASSERT_FALSE(b.fenster.analysen.empty());
            const std::string& liste = a.fenster.analysen[0].wurzelliste;
            EXPECT_EQ(liste, b.fenster.analysen[0].wurzelliste);
            std::string sortiert = liste;
            std::sort(sortiert.begin(), sortiert.end());
            std::string offen;
            for (int c = 1; c <= 7; ++c)
                if (a.fenster.start[c][6] == Leer) offen += static_cast<char>('0' + c);
            EXPECT_EQ(sortiert, offen) << "a permutation of the open columns";
            jemalsGemischt = jemalsGemischt || liste != offen;
            EXPECT_EQ(a.e->Knoten, b.e->Knoten);
        }
        EXPECT_TRUE(a.e->Partie == b.e->Partie);
        EXPECT_EQ(a.e->PartieLaenge, b.e->PartieLaenge);
    }
    EXPECT_TRUE(jemalsGemischt);
}

TEST(RootShuffle, EqualScoresGoToTheFirstInTheShuffledList) {
    // Columns 3, 4 and 5 share the best static score.
    std::vector<int> gespielt;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Lauf l;
        Neu(*l.e, "64742", 1);
        l.e->Mischen = true;
        l.e->Seed(seed);
        const Stufe1 beste = BesterStatischerZug(*l.e);
        ASSERT_EQ(beste.gleich, 3);
        std::array<int, 8> wert{};
        for (int c = 1; c <= 7; ++c) wert[c] = WertNachZug(*l.e, c);

        const int c = l.Rechnen();
        ASSERT_FALSE(l.fenster.analysen.empty());
        int erste = 0;
        for (char z : l.fenster.analysen[0].wurzelliste)
            if (erste == 0 && wert[z - '0'] == beste.wert) erste = z - '0';
        EXPECT_EQ(c, erste);
        gespielt.push_back(c);
    }
    EXPECT_NE(std::count(gespielt.begin(), gespielt.end(), gespielt.front()), static_cast<long>(gespielt.size()))
        << "the shuffle varies which of them is played";
}

}  // namespace
}  // namespace zorvan::test
