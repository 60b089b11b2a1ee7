// The move values in the analysis window: what it shows against the
// engine's own values, the computer's play unchanged by them, and their
// cancellation when the position changes or the window is hidden.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyse.h"
#include "engine.h"
#include "hauptfenster.h"
#include "warten.h"
#include "zugwerte.h"
#include "zugwertliste.h"

namespace zorvan {
namespace {

using test::Warte;

struct Werte : Zugwertziel {
    std::array<int, MaxSpalten + 1> wert{};
    std::array<bool, MaxSpalten + 1> da{};
    void Zugwert(int spalte, Ganzzahl w) override {
        wert[spalte] = w;
        da[spalte] = true;
    }
};

// The values of the game's position from an engine of the test's own.
Werte Referenz(const Engine& spiel) {
    auto e = std::make_unique<Engine>();
    e->Stufe = spiel.Stufe;
    e->NeuesSpiel(spiel.Spalten, spiel.Zeilen, spiel.ObenVerliert);
    for (int k = 1; k <= spiel.PartieLaenge; ++k) e->MenschZug(spiel.Partie[k], false);
    Werte w;
    EXPECT_TRUE(e->Zugwerte(w));
    return w;
}

// The value's text as the list shows it, without the mark of the best.
QString Ohne(const QString& text) {
    QString t = text;
    t.remove(QStringLiteral("  ◀"));
    return t;
}

// Each of the columns 1..spalten once among the reported values.
::testing::AssertionResult JedeSpalteEinmal(const QSignalSpy& werte, int spalten) {
    std::array<int, MaxSpalten + 1> gemeldet{};
    for (const auto& w : werte) {
        const int c = w[0].toInt();
        if (c < 1 || c > spalten) return ::testing::AssertionFailure() << "column " << c << " reported";
        ++gemeldet[c];
    }
    for (int c = 1; c <= spalten; ++c)
        if (gemeldet[c] != 1)
            return ::testing::AssertionFailure() << "column " << c << " reported " << gemeldet[c] << " times";
    return ::testing::AssertionSuccess();
}

QString Erwartet(int wert) {
    if (ZuegeBisEntscheidung(wert) != 0) return Ergebnistext(wert);
    return wert > 0 ? QStringLiteral("+%1").arg(wert) : QString::number(wert);
}

// A main window with its analysis window; the analysis window is opened
// as the player opens it.
struct Spiel {
    test::Hauptfenster h;
    TFAnalyse& analyse = h.analyse;
    Spiel(int spalten, int zeilen, int stufe) {
        h.engine.Stufe = static_cast<std::uint8_t>(stufe);
        h.engine.NeuesSpiel(spalten, zeilen, h.engine.ObenVerliert);
        h.fenster.FormResize();
    }
    void Oeffnen() { h.fenster.AnalysFenster1Click(); }
    // Waits for every value of the current position; they may be there
    // already.
    bool Fertig() {
        QSignalSpy fertig(analyse.Rechner, &Zugwertrechner::Fertig);
        return Warte([&] { return analyse.Rechner->Vollstaendig() || fertig.count() > 0; });
    }
    // The list shows exactly the values of the position on the board.
    void ErwarteWerteDerStellung() {
        const Werte soll = Referenz(h.engine);
        const TZugwertliste& l = *analyse.Zugwerte;
        int best = -Unendlich;
        for (int c = 1; c <= h.engine.Spalten; ++c)
            if (soll.da[c] && soll.wert[c] > best) best = soll.wert[c];
        for (int c = 1; c <= h.engine.Spalten; ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            ASSERT_TRUE(l.Werte[c]->isVisibleTo(&analyse));
            EXPECT_EQ(Ohne(l.Werte[c]->text()), soll.da[c] ? Erwartet(soll.wert[c]) : QStringLiteral("voll"));
            EXPECT_EQ(l.Beste[c], soll.da[c] && soll.wert[c] == best);
            EXPECT_EQ(l.Werte[c]->text().endsWith(QStringLiteral("◀")), l.Beste[c]);
        }
    }
};

TEST(MoveValuesWindow, AfterTheComputersAnswerEveryColumnHasItsValue) {
    Spiel s(7, 6, 7);
    s.Oeffnen();
    s.h.Klick(4);
    ASSERT_EQ(s.h.engine.PartieLaenge, 2);
    ASSERT_TRUE(s.Fertig());
    s.ErwarteWerteDerStellung();
    EXPECT_EQ(s.analyse.Zugwerte->Stand->text(), s.h.engine.AmZug == Rot ? "für Rot" : "für Gelb");

    // A full column has no value; 9 x 8 shows nine entries.
    Spiel voll(9, 8, 5);
    voll.h.fenster.Autoantwort1->setChecked(false);
    voll.Oeffnen();
    for (int k = 0; k < 8; ++k) voll.h.Klick(9);
    ASSERT_TRUE(voll.Fertig());
    voll.ErwarteWerteDerStellung();
    EXPECT_EQ(voll.analyse.Zugwerte->Werte[9]->text(), "voll");
}

// The same games, one with the values shown and computed after every
// move, one without: the computer plays the same moves with the same
// scores, nodes, lines and killers. Some moves are made while the values
// are still being computed.
TEST(MoveValuesWindow, TheComputersPlayIsTheSameWithAndWithoutThem) {
    for (const auto& [spalten, zeilen, stufe] : {std::tuple{7, 6, 7}, std::tuple{9, 8, 6}}) {
        SCOPED_TRACE(std::to_string(spalten) + "x" + std::to_string(zeilen));
        Spiel mit(spalten, zeilen, stufe), ohne(spalten, zeilen, stufe);
        mit.Oeffnen();
        for (Spiel* s : {&mit, &ohne}) {
            s->h.engine.Mischen = true;
            s->h.engine.Seed(20261225);
        }
        QSignalSpy werte(mit.analyse.Rechner, &Zugwertrechner::Zugwert);
        std::mt19937 zufall(7);
        int zuege = 0;
        while (!mit.h.engine.SpielEnde && zuege < 12) {
            std::vector<int> frei;
            for (int c = 1; c <= spalten; ++c)
                if (mit.h.engine.Hoehe[c] < zeilen) frei.push_back(c);
            const int c = frei[zufall() % frei.size()];
            if (zuege % 2 == 0) mit.Fertig();
            mit.h.Klick(c);
            ohne.h.Klick(c);
            ++zuege;
            const Engine &a = mit.h.engine, &b = ohne.h.engine;
            SCOPED_TRACE("after the player's move " + std::to_string(zuege));
            ASSERT_EQ(a.PartieLaenge, b.PartieLaenge);
            ASSERT_EQ(a.Partie, b.Partie);
            EXPECT_EQ(a.AnalyseWert, b.AnalyseWert);
            EXPECT_EQ(a.AnalyseTiefe, b.AnalyseTiefe);
            EXPECT_EQ(a.AnalyseAlpha, b.AnalyseAlpha);
            EXPECT_EQ(a.AnalyseBeta, b.AnalyseBeta);
            EXPECT_EQ(a.AnalyseMarke, b.AnalyseMarke);
            EXPECT_EQ(a.Iteration, b.Iteration);
            EXPECT_EQ(a.Knoten, b.Knoten);
            EXPECT_EQ(a.Hauptvariante, b.Hauptvariante);
            EXPECT_EQ(a.Killer, b.Killer);
            EXPECT_EQ(a.Brett, b.Brett);
            EXPECT_EQ(a.SpielEnde, b.SpielEnde);
        }
        if (!mit.h.engine.SpielEnde) {
            ASSERT_TRUE(mit.Fertig());
            mit.ErwarteWerteDerStellung();
        }
        EXPECT_GT(werte.count(), 0);
    }
}

// A move made while the values are computed: the old ones are dropped at
// once, and the list ends with the values of the new position only.
TEST(MoveValuesWindow, AMoveCancelsTheValuesInWork) {
    Spiel s(9, 8, 11);
    s.h.fenster.Autoantwort1->setChecked(false);
    s.Oeffnen();
    s.h.Klick(5);
    QSignalSpy werte(s.analyse.Rechner, &Zugwertrechner::Zugwert);
    ASSERT_TRUE(Warte([&] { return werte.count() > 0; }));
    ASSERT_LT(werte.count(), 9) << "the values were done before the move; the test needs a slower position";

    s.h.Klick(4);
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(s.analyse.Zugwerte->Werte[c]->text(), "…") << c;
    werte.clear();
    ASSERT_TRUE(s.Fertig());
    // Only the new position's columns were reported, each once.
    ASSERT_EQ(werte.count(), 9);
    const Werte soll = Referenz(s.h.engine);
    std::array<int, MaxSpalten + 1> gemeldet{};
    for (int k = 0; k < werte.count(); ++k) {
        const int c = werte[k][0].toInt();
        ASSERT_TRUE(c >= 1 && c <= 9) << c;
        ++gemeldet[c];
        EXPECT_EQ(werte[k][1].toInt(), soll.wert[c]) << "column " << c;
    }
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(gemeldet[c], 1) << "column " << c;
    s.ErwarteWerteDerStellung();
}

// Hidden, the window gets no values and none are computed; shown again, it
// computes them; a computer move or the end of the game clears them.
TEST(MoveValuesWindow, OnlyWhileShownAndThePlayersTurn) {
    Spiel s(7, 6, 5);
    QSignalSpy werte(s.analyse.Rechner, &Zugwertrechner::Zugwert);
    s.h.Klick(4);
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.analyse.Rechner->Aktiv());
    EXPECT_EQ(werte.count(), 0);

    s.Oeffnen();
    EXPECT_TRUE(s.analyse.Rechner->Aktiv());
    ASSERT_TRUE(s.Fertig());
    s.ErwarteWerteDerStellung();

    s.analyse.hide();
    EXPECT_FALSE(s.analyse.Rechner->Aktiv());
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(s.analyse.Zugwerte->Werte[c]->text(), "") << c;
    werte.clear();
    s.h.Klick(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(werte.count(), 0);

    // Shown by the window system again (the main window restored, say).
    s.analyse.show();
    EXPECT_TRUE(s.analyse.Rechner->Aktiv());
    ASSERT_TRUE(s.Fertig());
    s.ErwarteWerteDerStellung();

    // The computer to move: nothing computed while it thinks.
    bool waehrendDesZuges = true;
    s.h.beimWarten = [&] { waehrendDesZuges = waehrendDesZuges && !s.analyse.Rechner->Aktiv(); };
    s.h.fenster.Ziehe1Click();
    EXPECT_TRUE(waehrendDesZuges);
    s.h.beimWarten = nullptr;

    // A game that is over has no values.
    s.h.fenster.Autoantwort1->setChecked(false);
    s.h.engine.NeuesSpiel();
    for (const int c : {1, 2, 1, 2, 1, 2, 1}) s.h.Klick(c);
    ASSERT_TRUE(s.h.engine.SpielEnde);
    EXPECT_FALSE(s.analyse.Rechner->Aktiv());
    EXPECT_EQ(s.analyse.Zugwerte->Stand->text(), "–");
}

// The cancel request reaches a long search at once: the empty 16 x 16
// board at level 12 takes minutes, the job after it is done soon.
TEST(MoveValuesWorker, CancelStopsALongSearch) {
    Zugwertrechner rechner;
    QSignalSpy werte(&rechner, &Zugwertrechner::Zugwert), fertig(&rechner, &Zugwertrechner::Fertig);
    Zugwertauftrag lang;
    lang.Spalten = 16;
    lang.Zeilen = 16;
    lang.Stufe = 12;
    for (auto& spalte : lang.Brett) spalte.fill(Leer);
    rechner.Rechne(lang);
    QThread::msleep(100);

    Zugwertauftrag kurz = lang;
    kurz.Spalten = 7;
    kurz.Zeilen = 6;
    kurz.Stufe = 4;
    rechner.Rechne(kurz);
    ASSERT_TRUE(Warte([&] { return fertig.count() > 0; }, 30000));
    EXPECT_TRUE(JedeSpalteEinmal(werte, 7));

    // Cancelled, nothing more arrives; the same job again is computed anew.
    rechner.Rechne(lang);
    QThread::msleep(50);
    rechner.Abbrechen();
    werte.clear();
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(werte.count(), 0);
    EXPECT_FALSE(rechner.Aktiv());
    fertig.clear();
    rechner.Rechne(kurz);
    ASSERT_TRUE(Warte([&] { return fertig.count() > 0; }, 30000));
    EXPECT_TRUE(JedeSpalteEinmal(werte, 7));
    // Destroyed in the middle of a long job, it ends without waiting for it.
    rechner.Rechne(lang);
}

// The values of one job spread over several workers are those of one
// engine computing every column, whatever the number of workers: each
// column with room once, never a full one, and Fertig once, after the last.
// Every job follows a long one still in work, whose values must not show.
TEST(MoveValuesWorker, SeveralWorkersGiveTheValuesOfOneEngine) {
    struct Fall {
        int spalten, zeilen, stufe;
        bool oben;
        const char* zuege;
    };
    const Fall faelle[] = {
        {7, 6, 9, false, "555317266147361"},
        {9, 8, 8, false, "393295761841"},
        {9, 8, 7, false, "11111111222222225"},  // two full columns
        {7, 6, 9, false, "1111112222223"},
        {7, 6, 9, true, "4444"},
        {9, 8, 7, true, "5555555"},  // the next stone in 5 reaches the top row
        {4, 5, 10, false, "1234"},   // fewer columns than workers
        {16, 4, 5, false, "8899"},   // more
    };
    Zugwertauftrag lang;
    lang.Spalten = 16;
    lang.Zeilen = 16;
    lang.Stufe = 12;
    lang.Brett = LeeresBrett;

    for (const int helfer : {1, 3, Zugwertrechner::Standardhelfer()}) {
        SCOPED_TRACE(std::to_string(helfer) + " workers");
        Zugwertrechner rechner(helfer);
        EXPECT_EQ(rechner.Helfer(), std::min(helfer, MaxSpalten));
        QSignalSpy werte(&rechner, &Zugwertrechner::Zugwert), fertig(&rechner, &Zugwertrechner::Fertig);
        int werteBeiFertig = -1;
        QObject::connect(&rechner, &Zugwertrechner::Fertig, [&] { werteBeiFertig = static_cast<int>(werte.count()); });
        auto e = std::make_unique<Engine>();
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::to_string(f.spalten) + "x" + std::to_string(f.zeilen) + (f.oben ? " oben " : " ") +
                         f.zuege);
            e->Stufe = static_cast<std::uint8_t>(f.stufe);
            ASSERT_EQ(
                e->Aufstellen({.spalten = f.spalten, .zeilen = f.zeilen, .obenVerliert = f.oben, .zuege = f.zuege}),
                static_cast<int>(std::string(f.zuege).size()));
            const Zugwertauftrag auftrag = Zugwertauftrag::Von(*e);
            Werte soll;
            ASSERT_TRUE(e->Zugwerte(soll));

            rechner.Rechne(lang);
            QThread::msleep(20);
            QCoreApplication::processEvents();
            werte.clear();
            fertig.clear();
            rechner.Rechne(auftrag);
            ASSERT_TRUE(Warte([&] { return fertig.count() > 0; }));
            // Done, no worker goes on, none is left on the long job, and
            // nothing more arrives.
            ASSERT_TRUE(Warte([&] { return rechner.Rechnend() == 0; }));
            QCoreApplication::processEvents();
            EXPECT_EQ(fertig.count(), 1);
            EXPECT_TRUE(rechner.Vollstaendig());

            std::array<int, MaxSpalten + 1> gemeldet{};
            for (const auto& w : werte) {
                const int c = w[0].toInt();
                ASSERT_TRUE(c >= 1 && c <= f.spalten) << c;
                ++gemeldet[c];
                EXPECT_EQ(w[1].toInt(), soll.wert[c]) << "column " << c;
            }
            int offen = 0;
            for (int c = 1; c <= f.spalten; ++c) {
                EXPECT_EQ(gemeldet[c], soll.da[c] ? 1 : 0) << "column " << c;
                offen += soll.da[c];
            }
            EXPECT_EQ(werteBeiFertig, offen);
        }
    }
    // Asked for none or too many, it takes one or one per column.
    EXPECT_EQ(Zugwertrechner(0).Helfer(), 1);
    EXPECT_EQ(Zugwertrechner(100).Helfer(), MaxSpalten);
}

// While the computer searches its move, no worker computes beside it: the
// values in work when the move starts stop at once and start again only
// when the player is to move. The empty 16 x 16 board at level 12 takes
// minutes, so only a cancel ends the workers' job, and the computer's move
// ends by "Stop".
TEST(MoveValuesWindow, NoWorkerRunsWhileTheComputerSearches) {
    Spiel s(16, 16, 12);
    s.h.fenster.Autoantwort1->setChecked(false);
    s.Oeffnen();
    ASSERT_TRUE(s.analyse.Rechner->Aktiv());
    ASSERT_TRUE(Warte([&] { return s.analyse.Rechner->Rechnend() > 0; }));

    // Fires at the search's message processing.
    QTimer probe;
    probe.setInterval(0);
    int nachher = 0;
    const int gestoppt = s.analyse.Rechner->Gestoppt();
    bool ruhig = false, wieder = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!s.h.engine.Rechnet) return;
        if (!ruhig) {
            // A cancelled worker stops within a few thousand nodes; bounded
            // only so that one that never stops fails instead of hanging.
            QElapsedTimer uhr;
            uhr.start();
            while (s.analyse.Rechner->Rechnend() > 0 && uhr.elapsed() < 20000) QThread::msleep(1);
            // Stopped, not done with their columns.
            ruhig = s.analyse.Rechner->Rechnend() == 0 && s.analyse.Rechner->Gestoppt() > gestoppt;
            if (!ruhig) s.h.fenster.Stop1->trigger();
        } else {
            wieder = wieder || s.analyse.Rechner->Rechnend() > 0;
            if (++nachher == 20) s.h.fenster.Stop1->trigger();
        }
    });
    probe.start();
    s.h.fenster.Ziehe1Click();
    probe.stop();

    EXPECT_TRUE(ruhig);
    EXPECT_GE(nachher, 20);
    EXPECT_FALSE(wieder);
    EXPECT_EQ(s.h.engine.PartieLaenge, 1);
    // The player's turn again: the values of the new position are in work.
    EXPECT_TRUE(s.analyse.Rechner->Aktiv());
    EXPECT_EQ(s.analyse.Rechner->Auftrag(), Zugwertauftrag::Von(s.h.engine));
    EXPECT_TRUE(Warte([&] { return s.analyse.Rechner->Rechnend() > 0; }));
}

}  // namespace
}  // namespace zorvan
