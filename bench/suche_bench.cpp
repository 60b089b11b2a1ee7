// Whole computer moves, plain and fast search side by side on the
// same positions, so the ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine.h"

namespace {

struct Suchfall {
    const char* name;
    int spalten, zeilen;
    bool oben;
    int stufe;
    const char* zuege;
};

// Real positions: the empty board, middle games from played games, and the
// larger preset.
constexpr Suchfall suchfaelle[] = {
    {"7x6_leer_s12", 7, 6, false, 12, ""},
    {"7x6_mitte_a_s12", 7, 6, false, 12, "274552224131661"},
    {"7x6_mitte_b_s12", 7, 6, false, 12, "5455174361263362"},
    {"7x6_mitte_c_s12", 7, 6, false, 12, "6614446666373154"},
    {"7x6_oben_s10", 7, 6, true, 10, "2531276566711153"},
    {"9x8_leer_s10", 9, 8, false, 10, ""},
    {"9x8_leer_s12", 9, 8, false, 12, ""},
    {"9x8_mitte_s10", 9, 8, false, 10, "5564433"},
};

void Suche(benchmark::State& state) {
    const Suchfall& f = suchfaelle[state.range(0)];
    const bool schnell = state.range(1) != 0;
    state.SetLabel(std::string(f.name) + (schnell ? " fast" : " plain"));
    auto engine = std::make_unique<zorvan::Engine>();
    std::int64_t knoten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine->Spalten = static_cast<std::uint8_t>(f.spalten);
        engine->Zeilen = static_cast<std::uint8_t>(f.zeilen);
        engine->ObenVerliert = f.oben;
        engine->Stufe = static_cast<std::uint8_t>(f.stufe);
        engine->Mischen = false;
        engine->Schnell = schnell;
        engine->NeuesSpiel();
        for (const char* z = f.zuege; *z; ++z) engine->MenschZug(zorvan::SpalteVonZeichen(*z), false);
        state.ResumeTiming();
        engine->ComputerZug();
        knoten += engine->Knoten;
    }
    state.counters["knoten/s"] = benchmark::Counter(static_cast<double>(knoten), benchmark::Counter::kIsRate);
}

void Faelle(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(suchfaelle)); ++i)
        for (int schnell : {0, 1}) b->Args({i, schnell});
}

BENCHMARK(Suche)->Apply(Faelle)->Unit(benchmark::kMillisecond);

}  // namespace
