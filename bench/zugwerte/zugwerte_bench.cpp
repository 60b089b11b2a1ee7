// The move values as the analysis window gets them: all values of a
// position at level 12 from the workers, and how long the window's thread
// goes without running its timer meanwhile (a 5 ms timer; the longest gap
// between two ticks is the worst frame time). Each position is run several
// times with one worker, with four and with the window's number (the
// machine's cores less one), in turn, so that all see the same load; the
// best time and the worst gap are printed, then per set of positions the
// worst and the mean with each number of workers and their ratios to one
// worker's. The sets: fixed positions, and twelve middle positions of 7 x 6
// and of 9 x 8 reached by random play from a fixed seed. Then the same for
// perfect play: every column's weak and exact result from the solver's
// worker with its table of the window's size, once from a fresh table,
// alone and beside the move values.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine.h"
#include "loesungen.h"
#include "zugwerte.h"

namespace {

struct Fall {
    const char* name;
    int spalten, zeilen;
    const char* zuege;
};

constexpr Fall kFaelle[] = {
    {"mitte-7x6-a", 7, 6, "555317266147361"}, {"mitte-7x6-b", 7, 6, "214644735611711"},
    {"mitte-7x6-c", 7, 6, "746173754326277"}, {"mitte-7x6-d", 7, 6, "651173365733134"},
    {"mitte-7x6-f", 7, 6, "274552224131661"}, {"eroeffnung-7x6", 7, 6, "4"},
    {"mitte-9x8", 9, 8, "393295761841"},      {"eroeffnung-9x8-a", 9, 8, "5"},
    {"eroeffnung-9x8-b", 9, 8, "4567"},
};

constexpr Fall kLoesungsfaelle[] = {
    {"ende-7x6-a", 7, 6, "52753311433677442422121"},
    {"ende-7x6-b", 7, 6, "5554224333234511764415115"},
    {"mitte-7x6-a", 7, 6, "274552224131661"},
    {"mitte-7x6-b", 7, 6, "5455174361263362"},
    {"mitte-7x6-c", 7, 6, "32164625"},
    {"eroeffnung-7x6", 7, 6, "444433"},
};

// The window thread's longest gap between two ticks of a 5 ms timer until
// `fertig` holds.
template <class Bedingung>
double Luecke(QApplication& app, Bedingung fertig) {
    QElapsedTimer tick;
    double luecke = 0;
    QTimer takt;
    takt.setInterval(5);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        luecke = std::max(luecke, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    tick.start();
    takt.start();
    while (!fertig()) app.processEvents(QEventLoop::WaitForMoreEvents);
    return std::max(luecke, tick.nsecsElapsed() / 1e6);
}

void PerfektesSpiel(QApplication& app, zorvan::Zugwertrechner& werte, bool mitWerten) {
    auto e = std::make_unique<zorvan::Engine>();
    for (const Fall& f : kLoesungsfaelle) {
        e->Stufe = 12;
        e->Aufstellen({.spalten = f.spalten, .zeilen = f.zeilen, .zuege = f.zuege});
        const zorvan::Zugwertauftrag auftrag = zorvan::Zugwertauftrag::Von(*e);
        zorvan::Loesungsrechner rechner;
        // The table is made with the first job, outside the time.
        zorvan::Loesungsauftrag klein;
        klein.Spalten = 4;
        klein.Zeilen = 4;
        klein.Brett = zorvan::LeeresBrett;
        klein.Brett[1][1] = klein.Brett[2][1] = klein.Brett[3][1] = zorvan::Rot;
        klein.Brett[1][2] = klein.Brett[2][2] = klein.Brett[3][2] = zorvan::Gelb;
        bool fertig = false;
        QObject::connect(&rechner, &zorvan::Loesungsrechner::Fertig, [&] { fertig = true; });
        rechner.Rechne(klein);
        while (!fertig) app.processEvents(QEventLoop::WaitForMoreEvents);

        QElapsedTimer uhr;
        double schwachMs = 0;
        int schwach = 0, offen = 0;
        for (int c = 1; c <= f.spalten; ++c) offen += e->Hoehe[c] < f.zeilen;
        const auto verbindung = QObject::connect(&rechner, &zorvan::Loesungsrechner::Ergebnis, [&](int, int, int) {
            if (++schwach == offen) schwachMs = uhr.nsecsElapsed() / 1e6;
        });
        fertig = false;
        bool werteFertig = !mitWerten;
        const auto w = QObject::connect(&werte, &zorvan::Zugwertrechner::Fertig, [&] { werteFertig = true; });
        werte.Abbrechen();
        uhr.start();
        if (mitWerten) werte.Rechne(auftrag);
        rechner.Rechne(zorvan::Loesungsauftrag::Von(auftrag));
        const double luecke = Luecke(app, [&] { return fertig && werteFertig; });
        const double ms = uhr.nsecsElapsed() / 1e6;
        QObject::disconnect(verbindung);
        QObject::disconnect(w);
        std::printf("perfect pos=%s size=%dx%d%s weak_ms=%.0f all_ms=%.0f max_tick_gap_ms=%.1f\n", f.name, f.spalten,
                    f.zeilen, mitWerten ? " with_values_level12" : "", schwachMs, ms, luecke);
        std::fflush(stdout);
    }
}

// Middle positions by random play: `anzahl` games of von..bis stones that
// are not over, from a fixed seed, so every run measures the same ones.
std::vector<std::string> Zufallsstellungen(zorvan::Engine& e, int spalten, int zeilen, int von, int bis, int anzahl) {
    std::mt19937 zufall(20260512);
    std::vector<std::string> stellungen;
    while (static_cast<int>(stellungen.size()) < anzahl) {
        const int steine = von + static_cast<int>(zufall() % static_cast<unsigned>(bis - von + 1));
        std::string zuege;
        for (int k = 0; k < steine; ++k) zuege += static_cast<char>('1' + zufall() % static_cast<unsigned>(spalten));
        if (e.Aufstellen({.spalten = spalten, .zeilen = zeilen, .zuege = zuege}) == steine && !e.SpielEnde)
            stellungen.push_back(zuege);
    }
    return stellungen;
}

struct Messung {
    double ms = 1e9, luecke = 0;
};

// The best of `laeufe` runs of the whole job, and the worst gap among them.
Messung Messen(QApplication& app, zorvan::Zugwertrechner& rechner, const zorvan::Zugwertauftrag& auftrag, int laeufe) {
    Messung m;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        bool fertig = false;
        const auto verbindung = QObject::connect(&rechner, &zorvan::Zugwertrechner::Fertig, [&] { fertig = true; });
        rechner.Abbrechen();
        QElapsedTimer uhr;
        uhr.start();
        rechner.Rechne(auftrag);
        const double luecke = Luecke(app, [&] { return fertig; });
        m.ms = std::min(m.ms, uhr.nsecsElapsed() / 1e6);
        QObject::disconnect(verbindung);
        m.luecke = std::max(m.luecke, luecke);
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Laeufe = 3;
    auto e = std::make_unique<zorvan::Engine>();

    std::vector<int> helfer = {1, 4};
    if (zorvan::Zugwertrechner::Standardhelfer() != 1 && zorvan::Zugwertrechner::Standardhelfer() != 4)
        helfer.push_back(zorvan::Zugwertrechner::Standardhelfer());
    std::vector<std::unique_ptr<zorvan::Zugwertrechner>> rechner;
    for (const int n : helfer) rechner.push_back(std::make_unique<zorvan::Zugwertrechner>(n));

    struct Satz {
        std::string name;
        int spalten, zeilen;
        std::vector<std::string> zuege;
        std::vector<std::string> namen;
    };
    std::vector<Satz> saetze;
    saetze.push_back({"fest", 0, 0, {}, {}});
    for (const Fall& f : kFaelle) {
        saetze.back().zuege.push_back(f.zuege);
        saetze.back().namen.push_back(f.name);
    }
    for (const auto& [spalten, zeilen, von, bis] : {std::tuple{7, 6, 8, 16}, std::tuple{9, 8, 10, 20}}) {
        const std::string name = "mitte-" + std::to_string(spalten) + "x" + std::to_string(zeilen) + "-zufall";
        saetze.push_back({name, spalten, zeilen, Zufallsstellungen(*e, spalten, zeilen, von, bis, 12), {}});
        for (std::size_t k = 0; k < saetze.back().zuege.size(); ++k)
            saetze.back().namen.push_back(name + "-" + std::to_string(k + 1));
    }

    for (const Satz& satz : saetze) {
        std::vector<double> schlimmste(helfer.size(), 0), summe(helfer.size(), 0), luecke(helfer.size(), 0);
        for (std::size_t k = 0; k < satz.zuege.size(); ++k) {
            const Fall* fest = satz.spalten == 0 ? &kFaelle[k] : nullptr;
            const int spalten = fest ? fest->spalten : satz.spalten, zeilen = fest ? fest->zeilen : satz.zeilen;
            e->Stufe = 12;
            e->Aufstellen({.spalten = spalten, .zeilen = zeilen, .zuege = satz.zuege[k]});
            const zorvan::Zugwertauftrag auftrag = zorvan::Zugwertauftrag::Von(*e);
            for (std::size_t h = 0; h < helfer.size(); ++h) {
                const Messung m = Messen(app, *rechner[h], auftrag, Laeufe);
                std::printf("pos=%s moves=%s size=%dx%d level=12 workers=%d ms=%.0f max_tick_gap_ms=%.1f\n",
                            satz.namen[k].c_str(), satz.zuege[k].c_str(), spalten, zeilen, helfer[h], m.ms, m.luecke);
                std::fflush(stdout);
                schlimmste[h] = std::max(schlimmste[h], m.ms);
                summe[h] += m.ms;
                luecke[h] = std::max(luecke[h], m.luecke);
            }
        }
        const double n = static_cast<double>(satz.zuege.size());
        for (std::size_t h = 0; h < helfer.size(); ++h)
            std::printf(
                "set=%s positions=%zu workers=%d worst_ms=%.0f mean_ms=%.0f worst_ratio=%.2f mean_ratio=%.2f "
                "max_tick_gap_ms=%.1f\n",
                satz.name.c_str(), satz.zuege.size(), helfer[h], schlimmste[h], summe[h] / n,
                schlimmste[h] / schlimmste[0], summe[h] / summe[0], luecke[h]);
        std::fflush(stdout);
    }
    // Perfect play beside the window's number of workers.
    zorvan::Zugwertrechner& imFenster =
        *rechner[std::find(helfer.begin(), helfer.end(), zorvan::Zugwertrechner::Standardhelfer()) - helfer.begin()];
    PerfektesSpiel(app, imFenster, false);
    PerfektesSpiel(app, imFenster, true);
    return 0;
}
