// Whole computer moves, plain and fast search side by side on the
// positions of `zorvan-cli bench`, so the ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "benchfaelle.h"
#include "engine.h"

namespace {

void Suche(benchmark::State& state) {
    const zorvan::BenchFall& f = zorvan::BenchFaelle[state.range(0)];
    const bool schnell = state.range(1) != 0;
    state.SetLabel(std::string(f.name) + (schnell ? " fast" : " plain"));
    auto engine = std::make_unique<zorvan::Engine>();
    std::int64_t knoten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine->Stufe = static_cast<std::uint8_t>(f.stufe);
        engine->Mischen = false;
        engine->Schnell = schnell;
        engine->NeuesSpiel(f.spalten, f.zeilen, f.oben);
        engine->ZuegeSpielen(f.zuege);
        state.ResumeTiming();
        engine->ComputerZug();
        knoten += engine->Knoten;
    }
    state.counters["knoten/s"] = benchmark::Counter(static_cast<double>(knoten), benchmark::Counter::kIsRate);
}

void Faelle(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(zorvan::BenchFaelle)); ++i)
        for (int schnell : {0, 1}) b->Args({i, schnell});
}

BENCHMARK(Suche)->Apply(Faelle)->Unit(benchmark::kMillisecond);

}  // namespace
