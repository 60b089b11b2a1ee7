// The move values against their definition: for every column with room,
// the plain search's full-window score below it at ply 1, depth Stufe - 1,
// negated. Random positions on many board sizes, with and without the
// top-row rule, several positions of one game on one engine (the tables
// and the cache carry over), and a stop in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine.h"

namespace zorvan {
namespace {

struct Groesse {
    int spalten, zeilen, hoechsteStufe;
};

constexpr Groesse kGroessen[] = {{7, 6, 8}, {7, 7, 7}, {9, 8, 6},  {4, 4, 8},  {5, 4, 8},
                                 {6, 5, 7}, {8, 7, 6}, {12, 5, 5}, {4, 12, 7}, {16, 16, 3}};

long Anzahl(long standard) {
    if (const char* s = std::getenv("ZORVAN_DIFF_SEARCHES")) {
        const long n = std::atol(s);
        if (n > 0) return n;
    }
    return standard;
}

constexpr Ganzzahl Keiner = -Unendlich;  // a column without a value

// What Zugwerte tells, by column.
struct Liste : Zugwertziel {
    std::array<Ganzzahl, MaxSpalten + 1> werte{};
    std::vector<int> reihenfolge;
    Liste() { werte.fill(Keiner); }
    void Zugwert(int spalte, Ganzzahl wert) override {
        werte[spalte] = wert;
        reihenfolge.push_back(spalte);
    }
};

// The definition, literally: the plain search from the position after the
// column.
std::array<Ganzzahl, MaxSpalten + 1> Referenz(Engine& e) {
    std::array<Ganzzahl, MaxSpalten + 1> werte{};
    werte.fill(Keiner);
    for (int c = 1; c <= e.Spalten; ++c) {
        if (e.Hoehe[c] >= e.Zeilen) continue;
        // The column as the only root entry; ply 1's moves go behind it.
        e.Halbzug = 0;
        e.ListenAnfang[0] = 0;
        e.ListenAnfang[1] = 1;
        e.Zugliste[0].Spalte = static_cast<std::uint8_t>(c);
        e.ZugAusfuehren(0);
        werte[c] = static_cast<Ganzzahl>(-e.AlphaBeta(-Unendlich, Unendlich, static_cast<Ganzzahl>(e.Stufe - 1)));
        e.ZugZuruecknehmen(0);
    }
    return werte;
}

std::string Zeigen(const std::array<Ganzzahl, MaxSpalten + 1>& w, int spalten) {
    std::string s;
    for (int c = 1; c <= spalten; ++c) s.append(" ").append(w[c] == Keiner ? std::string("-") : std::to_string(w[c]));
    return s;
}

void Einrichten(Engine& e, const Groesse& g, bool oben) { e.NeuesSpiel(g.spalten, g.zeilen, oben); }

TEST(MoveValues, EqualThePlainSearchBelowEachColumn) {
    std::mt19937 zufall(20261225);
    const long spiele = Anzahl(40);
    auto werte = std::make_unique<Engine>();
    auto referenz = std::make_unique<Engine>();
    referenz->Schnell = false;
    for (long n = 0; n < spiele; ++n) {
        const Groesse g = kGroessen[n % std::size(kGroessen)];
        const bool oben = zufall() % 2 == 0;
        Einrichten(*werte, g, oben);
        Einrichten(*referenz, g, oben);
        std::string zuege;
        // Several positions of one game on the same engines.
        while (!werte->SpielEnde) {
            const int stufe = 1 + static_cast<int>(zufall() % g.hoechsteStufe);
            werte->Stufe = referenz->Stufe = static_cast<std::uint8_t>(stufe);
            if (zufall() % 3 == 0) {
                // Built by appending: GCC 12 warns falsely about chains of +.
                SCOPED_TRACE(std::to_string(g.spalten)
                                 .append("x")
                                 .append(std::to_string(g.zeilen))
                                 .append(oben ? " oben" : "")
                                 .append(" level ")
                                 .append(std::to_string(stufe))
                                 .append(" moves ")
                                 .append(zuege));
                const BrettTyp vorher = werte->Brett;
                const auto hoehe = werte->Hoehe;
                const Zelle amZug = werte->AmZug;
                Liste liste;
                ASSERT_TRUE(werte->Zugwerte(liste));
                const auto soll = Referenz(*referenz);
                ASSERT_EQ(Zeigen(liste.werte, g.spalten), Zeigen(soll, g.spalten));
                for (std::size_t k = 1; k < liste.reihenfolge.size(); ++k)
                    EXPECT_LT(liste.reihenfolge[k - 1], liste.reihenfolge[k]) << "column order";
                EXPECT_EQ(werte->Brett, vorher);
                EXPECT_EQ(werte->Hoehe, hoehe);
                EXPECT_EQ(werte->AmZug, amZug);
                EXPECT_TRUE(werte->SpiegelStimmt());
            }
            std::vector<int> frei;
            for (int c = 1; c <= g.spalten; ++c)
                if (werte->Hoehe[c] < g.zeilen) frei.push_back(c);
            const int c = frei[zufall() % frei.size()];
            zuege += ZeichenVonSpalte(c);
            werte->MenschZug(c, false);
            referenz->MenschZug(c, false);
        }
    }
}

// A window that asks for a stop once the search has told it of so many
// nodes, as the worker's window does when the position has changed.
class StoppFenster : public StillesFenster {
public:
    Engine* engine = nullptr;
    long bisStopp = 0;
    long gezaehlt = 0;
    int NachrichtenVerarbeiten(int knoten) override {
        gezaehlt += knoten;
        if ((bisStopp -= knoten) <= 0) engine->Abbruch = true;
        return 64;
    }
};

TEST(MoveValues, StopEndsThemAndTellsOnlyFinishedColumns) {
    StoppFenster fenster;
    auto e = std::make_unique<Engine>(&fenster);
    fenster.engine = e.get();
    e->Stufe = 9;
    e->NeuesSpiel(9, 8, false);
    for (const char z : std::string("5544")) e->MenschZug(SpalteVonZeichen(z), false);
    const BrettTyp vorher = e->Brett;

    fenster.bisStopp = 1L << 40;
    Liste ganz;
    ASSERT_TRUE(e->Zugwerte(ganz));
    ASSERT_EQ(ganz.reihenfolge.size(), 9u);

    // Stops early, in the middle and late; the stop request of the run
    // before never carries over.
    const long alle = fenster.gezaehlt;
    for (const long stopp : {1L, alle / 2, alle * 9 / 10}) {
        SCOPED_TRACE(std::string("stop after ").append(std::to_string(stopp)).append(" nodes"));
        fenster.bisStopp = stopp;
        Liste teil;
        EXPECT_FALSE(e->Zugwerte(teil));
        EXPECT_LT(teil.reihenfolge.size(), 9u);
        for (int c : teil.reihenfolge) EXPECT_EQ(teil.werte[c], ganz.werte[c]) << "column " << c;
        EXPECT_EQ(e->Brett, vorher);
        EXPECT_EQ(e->Halbzug, 0);
    }
    fenster.bisStopp = 1L << 40;
    Liste wieder;
    ASSERT_TRUE(e->Zugwerte(wieder));
    EXPECT_EQ(Zeigen(wieder.werte, 9), Zeigen(ganz.werte, 9));
}

// The columns the target names, in its order, full ones passed over, the
// first outside the board ending them: each with the value it has among all
// columns, whatever was computed before on the same engine. This is what
// lets engines share one position's columns.
TEST(MoveValues, TheColumnsTheTargetNamesHaveTheirValuesInAnyOrder) {
    struct Auswahl : Liste {
        std::vector<int> folge;
        std::size_t naechste = 0;
        int NaechsteSpalte(int) override { return naechste < folge.size() ? folge[naechste++] : 0; }
    };
    std::mt19937 zufall(1207);
    auto alle = std::make_unique<Engine>();
    auto teil = std::make_unique<Engine>();
    for (int n = 0; n < 12; ++n) {
        const Groesse g = kGroessen[n % std::size(kGroessen)];
        const bool oben = n % 3 == 2;
        // Column 1 full (the top-row rule allows none), then six random
        // moves that do not end the game.
        std::string zuege;
        for (int versuch = 0; versuch < 100; ++versuch) {
            zuege = oben ? "" : std::string(static_cast<std::size_t>(g.zeilen), '1');
            for (int k = 0; k < 6; ++k) zuege += ZeichenVonSpalte(2 + static_cast<int>(zufall() % (g.spalten - 1)));
            if (alle->Aufstellen({.spalten = g.spalten, .zeilen = g.zeilen, .obenVerliert = oben, .zuege = zuege}) ==
                    static_cast<int>(zuege.size()) &&
                !alle->SpielEnde)
                break;
        }
        ASSERT_FALSE(alle->SpielEnde);
        const int stufe = std::min(g.hoechsteStufe, 6);
        for (Engine* e : {alle.get(), teil.get()}) {
            e->Stufe = static_cast<std::uint8_t>(stufe);
            e->Aufstellen({.spalten = g.spalten, .zeilen = g.zeilen, .obenVerliert = oben, .zuege = zuege});
        }
        SCOPED_TRACE(
            std::to_string(g.spalten).append("x").append(std::to_string(g.zeilen)).append(" moves ").append(zuege));
        Liste soll;
        ASSERT_TRUE(alle->Zugwerte(soll));

        // Every column, full ones among them, in a shuffled order.
        Auswahl gemischt;
        for (int c = 1; c <= g.spalten; ++c) gemischt.folge.push_back(c);
        std::shuffle(gemischt.folge.begin(), gemischt.folge.end(), zufall);
        ASSERT_TRUE(teil->Zugwerte(gemischt));
        EXPECT_EQ(Zeigen(gemischt.werte, g.spalten), Zeigen(soll.werte, g.spalten));
        std::vector<int> erwartet;
        for (int c : gemischt.folge)
            if (soll.werte[c] != Keiner) erwartet.push_back(c);
        EXPECT_EQ(gemischt.reihenfolge, erwartet);

        // Two columns, then one outside the board: nothing after it.
        Auswahl zwei;
        zwei.folge = {g.spalten, 1, g.spalten + 1, 2};
        ASSERT_TRUE(teil->Zugwerte(zwei));
        for (int c = 1; c <= g.spalten; ++c)
            EXPECT_EQ(zwei.werte[c], c == 1 || c == g.spalten ? soll.werte[c] : Keiner) << "column " << c;
    }
}

}  // namespace
}  // namespace zorvan
