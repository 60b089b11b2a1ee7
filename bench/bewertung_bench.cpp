// The two evaluations side by side on the same positions, so their ratio
// holds on a noisy machine. Each pass walks whole games with make/unmake
// and evaluates after every move, as the search does; the pass without
// evaluation measures what the walk itself costs.
//
// Positions: on 7 x 6 the middle games of middle-7x6.txt, each played on
// to a full board by random moves that avoid completing a line while they
// can (fixed seed); on 9 x 8 such random games from the empty board. So
// every stage appears, from the opening to nearly full boards, and the
// last position of a game may hold a line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine.h"

namespace {

using zorvan::Engine;
using zorvan::Zelle;

struct Satz {
    int spalten = 0, zeilen = 0;
    std::vector<std::vector<std::uint8_t>> partien;
    long stellungen = 0;
    std::string fehler;
};

// Plays `anfang`, then random moves that avoid a line while any move
// does; a move that has to complete one is played and ends the game.
std::vector<std::uint8_t> Weiterspielen(Engine& e, int spalten, int zeilen, const std::string& anfang,
                                        std::mt19937& zufall) {
    e.NeuesSpiel(spalten, zeilen, false);
    std::vector<std::uint8_t> zuege;
    for (char z : anfang) {
        const int c = zorvan::SpalteVonZeichen(z);
        e.MenschZug(c, false);
        zuege.push_back(static_cast<std::uint8_t>(c));
        if (e.SpielEnde) return zuege;
    }
    for (;;) {
        std::vector<int> frei, ohne;
        for (int c = 1; c <= e.Spalten; ++c) {
            if (e.Hoehe[c] >= e.Zeilen) continue;
            frei.push_back(c);
            // The board holds no line yet, so any line now is this stone's.
            e.Brett[c][e.Hoehe[c] + 1] = e.AmZug;
            if (!e.PruefeReihen(/*blinken=*/false)) ohne.push_back(c);
            e.Brett[c][e.Hoehe[c] + 1] = zorvan::Leer;
        }
        if (frei.empty()) return zuege;
        const auto& wahl = ohne.empty() ? frei : ohne;
        const int c = wahl[std::uniform_int_distribution<int>(0, static_cast<int>(wahl.size()) - 1)(zufall)];
        e.MenschZug(c, false);
        zuege.push_back(static_cast<std::uint8_t>(c));
        if (ohne.empty()) return zuege;  // that move completed a line
    }
}

Satz Bauen(int spalten, int zeilen) {
    Satz s;
    s.spalten = spalten;
    s.zeilen = zeilen;
    auto e = std::make_unique<Engine>();
    std::mt19937 zufall(4711);
    std::vector<std::string> anfaenge;
    if (spalten == 7 && zeilen == 6) {
        const std::string pfad = std::string(ZORVAN_DATA_DIR) + "/middle-7x6.txt";
        std::ifstream datei(pfad);
        for (std::string zeile; std::getline(datei, zeile);)
            if (!zeile.empty()) anfaenge.push_back(zeile);
        if (anfaenge.empty()) s.fehler = "cannot read " + pfad;
    } else {
        anfaenge.assign(60, "");
    }
    for (const auto& a : anfaenge) {
        s.partien.push_back(Weiterspielen(*e, spalten, zeilen, a, zufall));
        s.stellungen += static_cast<long>(s.partien.back().size());
    }
    return s;
}

const Satz& SatzFuer(int groesse) {
    static const Satz saetze[2] = {Bauen(7, 6), Bauen(9, 8)};
    return saetze[groesse];
}

enum Art { Einfach = 0, Schnell = 1, NurZuege = 2 };

void Bewertung(benchmark::State& state) {
    const Satz& s = SatzFuer(static_cast<int>(state.range(0)));
    const Art art = static_cast<Art>(state.range(1));
    if (!s.fehler.empty()) {
        state.SkipWithError(s.fehler.c_str());
        return;
    }
    state.SetLabel(std::to_string(s.spalten) + "x" + std::to_string(s.zeilen) + " " +
                   (art == Einfach   ? "plain"
                    : art == Schnell ? "fast"
                                     : "moves only") +
                   ", " + std::to_string(s.stellungen) + " positions");
    auto e = std::make_unique<Engine>();
    e->NeuesSpiel(s.spalten, s.zeilen, false);
    e->Halbzug = 0;
    for (auto _ : state) {
        for (const auto& partie : s.partien) {
            const int n = static_cast<int>(partie.size());
            for (int k = 0; k < n; ++k) {
                e->Zugliste[k].Spalte = partie[k];
                e->ZugAusfuehren(k);
                if (art == Einfach)
                    benchmark::DoNotOptimize(e->Stellungsbewertung());
                else if (art == Schnell)
                    benchmark::DoNotOptimize(e->StellungsbewertungSchnell());
                benchmark::ClobberMemory();
            }
            for (int k = n - 1; k >= 0; --k) e->ZugZuruecknehmen(k);
        }
    }
    state.SetItemsProcessed(state.iterations() * s.stellungen);
    // The inverted rate: time per position.
    state.counters["proStellung"] = benchmark::Counter(static_cast<double>(state.iterations() * s.stellungen),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Faelle(benchmark::internal::Benchmark* b) {
    for (int groesse : {0, 1})
        for (int art : {Einfach, Schnell, NurZuege}) b->Args({groesse, art});
}

BENCHMARK(Bewertung)->Apply(Faelle)->ArgNames({"groesse", "art"});

}  // namespace
