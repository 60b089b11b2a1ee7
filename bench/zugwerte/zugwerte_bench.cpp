// The move values as the analysis window gets them: all values of a
// position at level 12 from the worker thread, and how long the window's
// thread goes without running its timer meanwhile (a 5 ms timer; the
// longest gap between two ticks is the worst frame time). Each position is
// run several times; the best time and the worst gap are printed. Then the
// same for perfect play: every column's weak and exact result from the
// solver's worker with its table of the window's size, once from a fresh
// table, alone and beside the move values.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Laeufe = 3;
    zorvan::Zugwertrechner rechner;
    auto e = std::make_unique<zorvan::Engine>();

    for (const Fall& f : kFaelle) {
        e->Stufe = 12;
        e->Aufstellen({.spalten = f.spalten, .zeilen = f.zeilen, .zuege = f.zuege});
        const zorvan::Zugwertauftrag auftrag = zorvan::Zugwertauftrag::Von(*e);

        double besteMs = 1e9, schlimmsteLuecke = 0;
        for (int lauf = 0; lauf < Laeufe; ++lauf) {
            QElapsedTimer uhr, tick;
            double luecke = 0;
            bool fertig = false;
            QTimer takt;
            takt.setInterval(5);
            QObject::connect(&takt, &QTimer::timeout, [&] {
                luecke = std::max(luecke, tick.nsecsElapsed() / 1e6);
                tick.restart();
            });
            const auto verbindung = QObject::connect(&rechner, &zorvan::Zugwertrechner::Fertig, [&] { fertig = true; });
            rechner.Abbrechen();
            uhr.start();
            tick.start();
            takt.start();
            rechner.Rechne(auftrag);
            while (!fertig) app.processEvents(QEventLoop::WaitForMoreEvents);
            const double ms = uhr.nsecsElapsed() / 1e6;
            takt.stop();
            QObject::disconnect(verbindung);
            besteMs = std::min(besteMs, ms);
            schlimmsteLuecke = std::max(schlimmsteLuecke, luecke);
        }
        std::printf("pos=%s size=%dx%d level=12 ms=%.0f max_tick_gap_ms=%.1f\n", f.name, f.spalten, f.zeilen, besteMs,
                    schlimmsteLuecke);
        std::fflush(stdout);
    }
    PerfektesSpiel(app, rechner, false);
    PerfektesSpiel(app, rechner, true);
    return 0;
}
