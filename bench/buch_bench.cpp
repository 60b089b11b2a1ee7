// The opening book: opening a book file (map, header, checksum of every
// entry) and a lookup in it, on books of the 7 x 6 positions of at most D
// stones (D = 4, 8, 10; scores made up). The file stays in the page cache,
// as it is after the first start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "buch.h"
#include "buchbau.h"
#include "loeser.h"

namespace {

using namespace zorvan::loeser;

struct Testbuch {
    std::string pfad;
    std::vector<Stellung> stellungen;
};

const Testbuch& BuchDerTiefe(int tiefe) {
    static std::map<int, Testbuch> buecher;
    auto [it, neu] = buecher.try_emplace(tiefe);
    if (neu) {
        it->second.pfad = "/tmp/zorvan_buch_bench_" + std::to_string(tiefe) + ".bin";
        std::vector<std::pair<std::uint64_t, int>> eintraege;
        for (const auto& schicht : Eroeffnungen(7, 6, false, tiefe))
            for (const Stellung& s : schicht) {
                eintraege.emplace_back(Kanonisch(BuchSchluessel(s), 7, 6), static_cast<int>(eintraege.size() % 61) - 30);
                it->second.stellungen.push_back(s);
            }
        if (auto f = BuchSchreiben(it->second.pfad, 7, 6, false, tiefe, std::move(eintraege))) std::fputs(f->c_str(), stderr);
    }
    return it->second;
}

void BuchOeffnen(benchmark::State& state) {
    const Testbuch& t = BuchDerTiefe(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Buch buch;
        if (buch.Oeffnen(t.pfad)) state.SkipWithError("cannot open the book");
        benchmark::DoNotOptimize(buch.Anzahl());
    }
    state.counters["entries"] = static_cast<double>(t.stellungen.size());
}
BENCHMARK(BuchOeffnen)->Arg(4)->Arg(8)->Arg(10)->Unit(benchmark::kMicrosecond);

void BuchNachschlagen(benchmark::State& state) {
    const Testbuch& t = BuchDerTiefe(static_cast<int>(state.range(0)));
    Buch buch;
    if (buch.Oeffnen(t.pfad)) state.SkipWithError("cannot open the book");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buch.Punkte(t.stellungen[i]));
        i = (i + 7919) % t.stellungen.size();
    }
}
BENCHMARK(BuchNachschlagen)->Arg(8)->Arg(10);

}  // namespace
