// What the window costs a search: the same computer moves with the
// window's message processing and with none, side by side; and how soon a
// stop request and a repaint are answered during a long search.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

#include "engine.h"
#include "leinwand.h"
#include "nachrichten.h"

namespace {

using namespace zorvan;

// Only the message processing of the main window; no drawing, no waits.
class TorFenster : public StillesFenster {
public:
    int NachrichtenVerarbeiten(int knoten) override { return tor.Verarbeiten(knoten); }
    void Sperren() override { tor.Zugbeginn(); }
    Nachrichtentor tor;
};

struct Fall {
    const char* name;
    int spalten, zeilen, stufe;
    const char* zuege;
};
constexpr Fall faelle[] = {
    {"7x6_leer_s12", 7, 6, 12, ""},
    {"7x6_mitte_s12", 7, 6, 12, "274552224131661"},
    {"9x8_leer_s12", 9, 8, 12, ""},
};

void Aufstellen(Engine& e, const Fall& f) {
    e.Stufe = static_cast<std::uint8_t>(f.stufe);
    e.Mischen = false;
    e.NeuesSpiel(f.spalten, f.zeilen, false);
    e.ZuegeSpielen(f.zuege);
}

void Nachrichten(benchmark::State& state) {
    const Fall& f = faelle[state.range(0)];
    const bool mitFenster = state.range(1) != 0;
    state.SetLabel(std::string(f.name) + (mitFenster ? " fenster" : " still"));
    TorFenster fenster;
    auto engine = std::make_unique<Engine>(mitFenster ? &fenster : nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        Aufstellen(*engine, f);
        state.ResumeTiming();
        engine->ComputerZug();
    }
}
BENCHMARK(Nachrichten)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

constexpr int Ausloesen = 30;  // ms after the search started

// From a stop request, due 30 ms into a search of the empty 9 x 8 board at
// level 12, to the search returning.
void Stopp(benchmark::State& state) {
    TorFenster fenster;
    auto engine = std::make_unique<Engine>(&fenster);
    for (auto _ : state) {
        Aufstellen(*engine, faelle[2]);
        QElapsedTimer uhr;
        QTimer::singleShot(Ausloesen, [&] { engine->Abbruch = true; });
        uhr.start();
        engine->ComputerZug();
        state.SetIterationTime(static_cast<double>(uhr.nsecsElapsed()) / 1e9 - Ausloesen / 1000.0);
    }
}
BENCHMARK(Stopp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From a repaint request due 30 ms into the same search to the paint.
void Neuzeichnen(benchmark::State& state) {
    TorFenster fenster;
    auto engine = std::make_unique<Engine>(&fenster);
    TPaintBox box;
    box.resize(200, 200);
    box.show();
    QElapsedTimer uhr;
    qint64 gemalt = -1;
    box.OnPaint = [&] {
        if (gemalt < 0) gemalt = uhr.nsecsElapsed();
    };
    for (auto _ : state) {
        Aufstellen(*engine, faelle[2]);
        QApplication::processEvents();
        gemalt = -1;
        QTimer::singleShot(Ausloesen, [&] { box.update(); });
        QTimer::singleShot(Ausloesen + 100, [&] { engine->Abbruch = true; });
        uhr.start();
        engine->ComputerZug();
        state.SetIterationTime(static_cast<double>(gemalt) / 1e9 - Ausloesen / 1000.0);
    }
}
BENCHMARK(Neuzeichnen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
