// The fast search against the plain one: from the same random
// positions both must play the same moves with the same scores, node
// counts, lines and killers, move after move within a game (the tables
// carry over). ZORVAN_DIFF_SEARCHES raises the number of games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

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
    auto schnell = std::make_unique<Engine>();
    auto einfach = std::make_unique<Engine>();
    einfach->Schnell = false;

    for (long n = 0; n < spiele; ++n) {
        const Groesse g = kGroessen[n % std::size(kGroessen)];
        const bool oben = zufall() % 2 == 0;
        const int stufe = 1 + static_cast<int>(zufall() % g.hoechsteStufe);
        const bool mischen = zufall() % 3 == 0;
        const std::uint32_t seed = zufall();
        for (Engine* e : {schnell.get(), einfach.get()}) {
            e->Spalten = static_cast<std::uint8_t>(g.spalten);
            e->Zeilen = static_cast<std::uint8_t>(g.zeilen);
            e->ObenVerliert = oben;
            e->Stufe = static_cast<std::uint8_t>(stufe);
            e->Mischen = mischen;
            e->Seed(seed);
            e->NeuesSpiel();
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
            schnell->ComputerZug();
            einfach->ComputerZug();
            ErwarteGleich(*schnell, *einfach,
                          std::to_string(g.spalten) + "x" + std::to_string(g.zeilen) + (oben ? " oben" : "") +
                              " level " + std::to_string(stufe) + (mischen ? " shuffled" : "") + " after " + zuege +
                              "computer move " + std::to_string(zug + 1));
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace zorvan
