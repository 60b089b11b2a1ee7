// The section "Perfektes Spiel" of the analysis window: what it shows
// against a solver of the test's own, the order of its work, its cancel on
// every change, when it runs at all, and boards too large for the solver.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QLabel>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <string>

#include "analyse.h"
#include "hauptfenster.h"
#include "loeser.h"
#include "loesungen.h"
#include "loesungsliste.h"
#include "warten.h"
#include "zugwerte.h"

namespace zorvan {
namespace {

using test::Warte;

QString Ohne(const QString& text) {
    QString t = text;
    t.remove(QStringLiteral("  ◀"));
    return t;
}

int Rang(const loeser::Loesung& l) {
    return l.punkte > 0 ? 1000 - l.halbzuege : l.punkte < 0 ? -1000 + l.halbzuege : 0;
}

// A main window whose game has reached a position by the player's moves
// alone, and its analysis window.
struct Spiel {
    test::Hauptfenster h;
    TFAnalyse& analyse = h.analyse;
    TLoesungsliste& liste = *h.analyse.Loesung;
    std::string zuege;

    Spiel(int spalten, int zeilen, bool oben, const char* z = "") {
        h.engine.Stufe = 3;  // cheap move values beside
        h.fenster.Autoantwort1->setChecked(false);
        h.engine.NeuesSpiel(spalten, zeilen, oben);
        h.fenster.FormResize();
        Ziehen(z);
    }
    void Ziehen(const char* z) {
        for (; *z; ++z) {
            h.Klick(SpalteVonZeichen(*z));
            zuege += *z;
        }
    }
    void Oeffnen() { h.fenster.AnalysFenster1Click(); }
    bool Geloest() {
        QSignalSpy fertig(analyse.Loeser, &Loesungsrechner::Fertig);
        return Warte([&] { return analyse.Loeser->Vollstaendig() || fertig.count() > 0; });
    }

    // The position by the moves played, as the solver's own.
    loeser::Stellung Stellung() const {
        loeser::Stellung s;
        s.spalten = h.engine.Spalten;
        s.zeilen = h.engine.Zeilen;
        s.obenVerliert = h.engine.ObenVerliert;
        EXPECT_EQ(s.ZuegeSpielen(zuege.c_str()), zuege.size());
        return s;
    }

    // The section shows what a solver of the test's own finds: every
    // column's result, the position's, and the best columns marked.
    void ErwarteLoesung() {
        const loeser::Stellung s = Stellung();
        loeser::Loeser loeser(std::size_t{16} << 20);
        std::array<loeser::Loesung, MaxSpalten + 1> soll{};
        int best = -2000;
        for (int c = 1; c <= s.spalten; ++c)
            if (s.hoehe[c - 1] < s.zeilen) {
                soll[c] = loeser.Zugwert(s, c - 1);
                ASSERT_TRUE(soll[c].exakt);
                best = std::max(best, Rang(soll[c]));
            }
        for (int c = 1; c <= s.spalten; ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            const bool frei = s.hoehe[c - 1] < s.zeilen;
            ASSERT_TRUE(liste.Werte[c]->isVisibleTo(&analyse));
            EXPECT_EQ(Ohne(liste.Werte[c]->text()),
                      frei ? Loesungstext(soll[c].punkte, soll[c].halbzuege, s.spalten > 9) : QStringLiteral("voll"));
            EXPECT_EQ(liste.Beste[c], frei && Rang(soll[c]) == best);
            EXPECT_EQ(liste.Werte[c]->text().endsWith(QStringLiteral("◀")), liste.Beste[c]);
        }
        const loeser::Loesung stellung = loeser.Loese(s);
        EXPECT_EQ(liste.StellungWert->text(), Loesungstext(stellung.punkte, stellung.halbzuege));
        EXPECT_EQ(liste.Stand->text(), h.engine.AmZug == Rot ? "für Rot" : "für Gelb");
    }
};

// Positions near the end, with and without the top-row rule: won, drawn
// and lost ones, a full column. The weak results come first, column by
// column, then the exact ones.
TEST(PerfectPlayWindow, FillsInWhatTheSolverFinds) {
    struct Fall {
        int spalten, zeilen;
        bool oben;
        const char* zuege;
        const char* stellung;  // the position's result
    };
    const Fall faelle[] = {
        {7, 6, false, "52753311433677442422121", "Gewinn in 3 Zügen"},
        {7, 6, false, "5554224333234511764415115", "Gewinn in 6 Zügen"},
        {7, 6, false, "274552224131661", "Remis"},
        {7, 6, false, "5455174361263362", "Verlust in 13 Zügen"},
        {7, 6, true, "52753311433677442422121", "Gewinn in 2 Zügen"},
        {7, 7, true, "53637676615726121352", "Gewinn in 1 Zug"},
        {9, 8, false, "28511386615847245297723795971847783115274425", "Gewinn in 1 Zug"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.spalten) + "x" + std::to_string(f.zeilen) + (f.oben ? " oben " : " ") + f.zuege);
        Spiel s(f.spalten, f.zeilen, f.oben, f.zuege);
        ASSERT_FALSE(s.h.engine.SpielEnde);
        QSignalSpy ergebnisse(s.analyse.Loeser, &Loesungsrechner::Ergebnis);
        s.Oeffnen();
        ASSERT_TRUE(s.Geloest());
        s.ErwarteLoesung();
        EXPECT_EQ(s.liste.StellungWert->text(), QString::fromUtf8(f.stellung));

        // First every column with room weakly, in order; then exactly
        // those won or lost, each once.
        const loeser::Stellung st = s.Stellung();
        int frei = 0, entschieden = 0;
        for (int c = 1; c <= f.spalten; ++c)
            if (st.hoehe[c - 1] < st.zeilen) {
                ASSERT_LT(frei, ergebnisse.count());
                EXPECT_EQ(ergebnisse[frei][0].toInt(), c);
                const int punkte = ergebnisse[frei][1].toInt(), halbzuege = ergebnisse[frei][2].toInt();
                EXPECT_TRUE(punkte == 0 ? halbzuege >= 0 : halbzuege == -1) << "column " << c;
                entschieden += punkte != 0;
                ++frei;
            }
        EXPECT_EQ(ergebnisse.count(), frei + entschieden);
        for (int k = frei; k < ergebnisse.count(); ++k) EXPECT_GE(ergebnisse[k][2].toInt(), 0);
    }
}

// A move, a new game or a new board while the solver works: the section
// starts afresh at once, and ends with the new position's results only.
TEST(PerfectPlayWindow, EveryChangeCancelsTheWorkInProgress) {
    // Minutes for the weak results alone, and no opening book of 9 x 8.
    Spiel s(9, 8, false, "55");
    s.Oeffnen();
    QSignalSpy begonnen(s.analyse.Loeser, &Loesungsrechner::Begonnen);
    ASSERT_TRUE(Warte([&] { return begonnen.count() > 0; }));
    ASSERT_FALSE(s.analyse.Loeser->Vollstaendig()) << "the test needs a slower position";

    s.Ziehen("3");
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(s.liste.Werte[c]->text(), "…") << c;
    EXPECT_EQ(s.liste.StellungWert->text(), "…");
    EXPECT_EQ(s.liste.Stand->text(), "für Gelb, rechnet …");

    // A new game and the moves to a quick position, the solver called
    // after each.
    s.h.engine.NeuesSpiel();
    s.zuege.clear();
    s.Ziehen("28511386615847245297723795971847783115274425");
    ASSERT_TRUE(s.Geloest());
    s.ErwarteLoesung();

    // A new board size ("Du gibst auf?" answered yes).
    s.h.fenster.N7x61Click();
    s.zuege.clear();
    EXPECT_EQ(s.liste.Werte[7]->text(), "…");
    QSignalSpy ergebnisse(s.analyse.Loeser, &Loesungsrechner::Ergebnis);
    s.Ziehen("52753311433677442422121");
    const int vorher = static_cast<int>(ergebnisse.count());
    ASSERT_TRUE(s.Geloest());
    s.ErwarteLoesung();
    // Seven weak and seven exact results of the last position, nothing
    // else after its job began.
    EXPECT_EQ(ergebnisse.count() - vorher, 14);
}

// Hidden, nothing is solved; shown again, it is; a computer move, the end
// of the game clear it; a new level keeps the results.
TEST(PerfectPlayWindow, OnlyWhileShownAndThePlayersTurn) {
    Spiel s(7, 6, false, "52753311433677442422");
    QSignalSpy ergebnisse(s.analyse.Loeser, &Loesungsrechner::Ergebnis);
    s.Ziehen("1");
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.analyse.Loeser->Aktiv());
    EXPECT_EQ(ergebnisse.count(), 0);

    s.Oeffnen();
    EXPECT_TRUE(s.analyse.Loeser->Aktiv());
    ASSERT_TRUE(s.Geloest());
    s.ErwarteLoesung();

    // The level means nothing to the solver.
    ergebnisse.clear();
    s.h.engine.Stufe = 4;
    s.h.fenster.ZugwerteAnstossen();
    EXPECT_TRUE(s.analyse.Loeser->Vollstaendig());
    QCoreApplication::processEvents();
    EXPECT_EQ(ergebnisse.count(), 0);

    s.analyse.hide();
    EXPECT_FALSE(s.analyse.Loeser->Aktiv());
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(s.liste.Werte[c]->text(), "") << c;
    EXPECT_EQ(s.liste.Stand->text(), "–");
    s.Ziehen("2");
    QCoreApplication::processEvents();
    EXPECT_EQ(ergebnisse.count(), 0);

    s.analyse.show();
    EXPECT_TRUE(s.analyse.Loeser->Aktiv());
    ASSERT_TRUE(s.Geloest());
    s.ErwarteLoesung();

    // The computer to move: nothing solved while it thinks, and what was
    // solved is gone.
    bool waehrendDesZuges = true;
    s.h.beimWarten = [&] {
        waehrendDesZuges = waehrendDesZuges && !s.analyse.Loeser->Aktiv() && s.liste.Werte[1]->text().isEmpty();
    };
    s.h.fenster.Ziehe1Click();
    s.h.beimWarten = nullptr;
    EXPECT_TRUE(waehrendDesZuges);
    ASSERT_GT(s.h.wartezeiten.size(), 0u) << "the move animated";

    // A game that is over is not solved.
    s.h.engine.NeuesSpiel();
    s.zuege.clear();
    s.Ziehen("1212121");
    ASSERT_TRUE(s.h.engine.SpielEnde);
    EXPECT_FALSE(s.analyse.Loeser->Aktiv());
    EXPECT_EQ(s.liste.Stand->text(), "–");
}

// A board the solver does not take shows one line instead of its columns;
// the move values go on.
TEST(PerfectPlayWindow, ABoardTooLargeForTheSolverSaysSo) {
    Spiel s(16, 16, false);
    s.Oeffnen();
    EXPECT_FALSE(s.analyse.Loeser->Aktiv());
    EXPECT_TRUE(s.analyse.Rechner->Aktiv());
    EXPECT_TRUE(s.liste.Hinweis->isVisibleTo(&s.analyse));
    EXPECT_EQ(s.liste.Hinweis->text(), "Das Brett ist zu groß zum Lösen.");
    EXPECT_FALSE(s.liste.StellungWert->isVisibleTo(&s.analyse));
    for (int c = 1; c <= 16; ++c) EXPECT_FALSE(s.liste.Werte[c]->isVisibleTo(&s.analyse)) << c;

    // The largest board that fits: 16 x 7, in two columns of entries.
    s.h.engine.NeuesSpiel(16, 7, false);
    s.h.fenster.FormResize();
    s.Ziehen("3bbcgf339g32afadc1863a281463g487g92399a749gb6f98e954245561ec568158e7a4ff1ddcbcc2dgc1556g226e");
    ASSERT_FALSE(s.h.engine.SpielEnde);
    EXPECT_FALSE(s.liste.Hinweis->isVisibleTo(&s.analyse));
    EXPECT_TRUE(s.analyse.Loeser->Aktiv());
    ASSERT_TRUE(s.Geloest());
    s.ErwarteLoesung();
}

// The worker alone: a long solve is stopped at once by the next job or a
// cancel, and destroyed in the middle of one it does not wait for it.
TEST(PerfectPlayWorker, CancelStopsALongSolve) {
    Loesungsrechner rechner(nullptr, std::size_t{16} << 20);
    QSignalSpy ergebnisse(&rechner, &Loesungsrechner::Ergebnis), fertig(&rechner, &Loesungsrechner::Fertig);
    Loesungsauftrag lang;  // the empty board: minutes
    lang.Brett = LeeresBrett;
    rechner.Rechne(lang);
    QThread::msleep(100);

    Loesungsauftrag kurz = lang;
    loeser::Stellung s;
    ASSERT_EQ(s.ZuegeSpielen("5455174361263362"), 16u);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= s.hoehe[c - 1]; ++r) kurz.Brett[c][r] = (s.rot[c - 1] >> (r - 1) & 1) ? Rot : Gelb;
    kurz.AmZug = Rot;
    const auto vergleich = kurz.AlsStellung();
    EXPECT_EQ(std::memcmp(vergleich.hoehe, s.hoehe, sizeof s.hoehe), 0);
    EXPECT_EQ(std::memcmp(vergleich.rot, s.rot, sizeof s.rot), 0);

    rechner.Rechne(kurz);
    ASSERT_TRUE(Warte([&] { return fertig.count() > 0; }));
    ASSERT_EQ(ergebnisse.count(), 14) << "seven columns, each lost: weak, then exact";
    EXPECT_EQ(ergebnisse[0][0].toInt(), 1);
    EXPECT_EQ(ergebnisse[8][0].toInt(), 2);
    EXPECT_EQ(ergebnisse[8][1].toInt(), -1);
    EXPECT_EQ(ergebnisse[8][2].toInt(), 26);

    // Cancelled, nothing more arrives; the same job again is solved anew.
    rechner.Rechne(lang);
    QThread::msleep(50);
    rechner.Abbrechen();
    ergebnisse.clear();
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(ergebnisse.count(), 0);
    EXPECT_FALSE(rechner.Aktiv());
    fertig.clear();
    rechner.Rechne(kurz);
    ASSERT_TRUE(Warte([&] { return fertig.count() > 0; }));
    EXPECT_EQ(ergebnisse.count(), 14);
    rechner.Rechne(lang);
}

}  // namespace
}  // namespace zorvan
