// The exact solver on the public 7 x 6 sets: one thread, the table cleared
// before every position, as the public figures are counted. One iteration
// solves the whole set (or its first lines); us_per_position is the mean.
// The first 100 lines of Test_L1_R3 and the empty board (also on 2, 4 and
// 8 threads) take minutes: they run only with ZORVAN_LOESER_LANG=1 in the
// environment. Loeser/CancelThreads is how soon a solve on 1 or 8 threads
// returns after its cancel flag, all threads parked again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loeser.h"

namespace {

using zorvan::loeser::Loeser;
using zorvan::loeser::Stellung;

std::vector<Stellung> Lies(const char* datei, int hoechstens) {
    std::vector<Stellung> stellungen;
    std::ifstream ein(std::string(ZORVAN_DATA_DIR) + "/solver/7x6/" + datei);
    std::string zeile;
    while (static_cast<int>(stellungen.size()) < hoechstens && std::getline(ein, zeile)) {
        Stellung s;
        s.ZuegeSpielen(zeile.substr(0, zeile.find(' ')).c_str());
        stellungen.push_back(s);
    }
    return stellungen;
}

Loeser& EinLoeser() {
    static const auto loeser = std::make_unique<Loeser>();
    return *loeser;
}

void Satz(benchmark::State& state, const char* datei, int hoechstens) {
    const std::vector<Stellung> stellungen = datei ? Lies(datei, hoechstens) : std::vector<Stellung>(1);
    if (stellungen.empty()) {
        state.SkipWithError("no positions (ZORVAN_DATA_DIR/solver/7x6)");
        return;
    }
    Loeser& loeser = EinLoeser();
    double knoten = 0.0;
    for (auto _ : state)
        for (const Stellung& s : stellungen) {
            loeser.TabelleLeeren();
            const auto l = loeser.Loese(s);
            knoten += static_cast<double>(l.knoten);
            benchmark::DoNotOptimize(l);
        }
    const double anzahl = static_cast<double>(stellungen.size()) * static_cast<double>(state.iterations());
    state.counters["positions"] = static_cast<double>(stellungen.size());
    state.counters["us_per_position"] =
        benchmark::Counter(anzahl * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["nodes_per_position"] = knoten / anzahl;
}

// The empty board of range(1) rows, its table as the command line's.
void Leer(benchmark::State& state) {
    const int faeden = static_cast<int>(state.range(0));
    Loeser loeser(Loeser::TabelleFuer(faeden), faeden);
    Stellung leer;
    leer.zeilen = static_cast<int>(state.range(1));
    for (auto _ : state) {
        loeser.TabelleLeeren();
        benchmark::DoNotOptimize(loeser.Loese(leer));
    }
}

// The empty board, the flag raised after 200 ms by another thread; the
// time from the flag to the solve's return.
void Abbrechen(benchmark::State& state) {
    Loeser loeser(Loeser::StandardTabelle, static_cast<int>(state.range(0)));
    std::atomic<bool> stopp{false};
    loeser.Abbruch(&stopp);
    double laengste = 0.0;
    for (auto _ : state) {
        stopp = false;
        loeser.TabelleLeeren();
        std::atomic<std::chrono::steady_clock::time_point::rep> gesetzt{0};
        std::thread ausloeser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gesetzt = std::chrono::steady_clock::now().time_since_epoch().count();
            stopp = true;
        });
        benchmark::DoNotOptimize(loeser.Loese(Stellung{}));
        const auto zurueck = std::chrono::steady_clock::now().time_since_epoch().count();
        ausloeser.join();
        const double sekunden =
            std::chrono::duration<double>(std::chrono::steady_clock::duration(zurueck - gesetzt.load())).count();
        laengste = std::max(laengste, sekunden);
        state.SetIterationTime(sekunden);
    }
    state.counters["longest_ms"] = laengste * 1e3;
}

const bool lang = [] {
    const char* wert = std::getenv("ZORVAN_LOESER_LANG");
    return wert && std::string(wert) == "1";
}();

void Anmelden(const char* name, const char* datei, int hoechstens) {
    benchmark::RegisterBenchmark(name, Satz, datei, hoechstens)->Iterations(1)->Unit(benchmark::kMillisecond);
}

const int angemeldet = [] {
    Anmelden("Loeser/Test_L3_R1", "Test_L3_R1", 300);
    Anmelden("Loeser/Test_L2_R1", "Test_L2_R1", 300);
    Anmelden("Loeser/Test_L1_R1", "Test_L1_R1", 300);
    Anmelden("Loeser/Test_L2_R2", "Test_L2_R2", 300);
    Anmelden("Loeser/Test_L1_R2", "Test_L1_R2", lang ? 300 : 20);
    if (lang) {
        Anmelden("Loeser/Test_L1_R3_first100", "Test_L1_R3", 100);
        Anmelden("Loeser/EmptyBoard", nullptr, 1);
        benchmark::RegisterBenchmark("Loeser/EmptyBoard/threads", Leer)
            ->ArgsProduct({{1, 2, 4, 8}, {6}})
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("Loeser/EmptyBoard7x7/threads", Leer)
            ->Args({8, 7})
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::RegisterBenchmark("Loeser/CancelThreads", Abbrechen)
        ->Arg(1)
        ->Arg(8)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
