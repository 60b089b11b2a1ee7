// The analysis window against the engine's own record.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QLabel>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

#include "analyse.h"
#include "engine.h"
#include "panel.h"
#include "schriftwahl.h"

namespace zorvan {
namespace {

// The engine's window for these tests: silent, but it passes the analysis
// hook on to the analysis window and keeps what the window showed each time.
class AnalyseFenster : public StillesFenster {
public:
    explicit AnalyseFenster(TFAnalyse& a) : analyse(a) {}
    void AnalyseAnzeigen(const Analysestand& s) override {
        analyse.Aktualisieren(s);
        tiefen.push_back(analyse.LTiefe->text());
    }
    TFAnalyse& analyse;
    std::vector<QString> tiefen;
};

QString Gruppiert(long n) { return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qlonglong>(n)); }

// The line as the engine holds it: the move in front of the root list,
// then the rest of the root row.
QString Linie(const Engine& e) {
    QString s = QString::number(e.Zugliste[0].Spalte);
    for (int k = 1; k < 100 && e.Hauptvariante[0][k] != 0; ++k) s += ' ' + QString::number(e.Hauptvariante[0][k]);
    return s;
}

struct Aufbau {
    TFAnalyse analyse;
    AnalyseFenster fenster{analyse};
    std::unique_ptr<Engine> e = std::make_unique<Engine>(&fenster);

    Aufbau(int spalten, int zeilen, int stufe, const std::string& zuege = "") {
        e->Mischen = false;
        e->Stufe = static_cast<std::uint8_t>(stufe);
        e->NeuesSpiel(spalten, zeilen, false);
        e->ZuegeSpielen(zuege);
    }
};

TEST(AnalysisWindow, FiguresAfterAComputerMoveMatchTheEnginesRecord) {
    Aufbau a(7, 6, 7, "43");
    const Zelle rechnend = a.e->AmZug;
    a.e->ComputerZug();
    const Engine& e = *a.e;
    const TFAnalyse& w = a.analyse;

    EXPECT_EQ(w.LAmZug->text(), e.AmZug == Rot ? "Rot" : "Gelb");
    EXPECT_EQ(w.LTiefe->text(), QString::number(e.AnalyseTiefe));
    EXPECT_EQ(e.AnalyseTiefe, 7);
    const QString wert = (e.AnalyseWert > 0 ? "+" : "") + QString::number(e.AnalyseWert);
    EXPECT_EQ(w.LWert->text(), wert + (rechnend == Rot ? " für Rot" : " für Gelb"));
    EXPECT_EQ(w.LErgebnis->text(), "offen");
    EXPECT_EQ(w.LKnoten->text(), Gruppiert(e.Knoten));
    EXPECT_GT(e.Knoten, 1000);
    EXPECT_EQ(w.LVariante->text(), Linie(e));
    EXPECT_TRUE(w.LVariante->text().startsWith(QString::number(e.Partie[e.PartieLaenge]) + ' '));
    EXPECT_EQ(w.LFenster->text(), QString("%1 … %2").arg(e.AnalyseAlpha).arg(e.AnalyseBeta) +
                                      (e.AnalyseMarke ? QString("  ") + QLatin1Char(e.AnalyseMarke) : QString()));
    EXPECT_EQ(w.LZeit->text(), QLocale(QLocale::German).toString(e.Rechenzeit * 86400.0, 'f', 2) + " s");

    // During the search the depth counted up to the level, from the first
    // iteration on (which the record's own depth skips).
    const auto& t = a.fenster.tiefen;
    EXPECT_NE(std::find(t.begin(), t.end(), "1 von 7"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "7 von 7"), t.end());
}

TEST(AnalysisWindow, WatchingDoesNotChangeTheComputersMove) {
    Aufbau a(9, 8, 8, "5544");
    a.e->ComputerZug();
    StillesFenster still;
    Engine ohne(&still);
    ohne.Mischen = false;
    ohne.Stufe = 8;
    ohne.NeuesSpiel(9, 8, false);
    ohne.ZuegeSpielen("5544");
    ohne.ComputerZug();
    EXPECT_EQ(a.e->Partie[a.e->PartieLaenge], ohne.Partie[ohne.PartieLaenge]);
    EXPECT_EQ(a.e->AnalyseWert, ohne.AnalyseWert);
    EXPECT_EQ(a.e->Knoten, ohne.Knoten);
    EXPECT_EQ(a.e->Brett, ohne.Brett);
    EXPECT_EQ(a.e->Hauptvariante[0], ohne.Hauptvariante[0]);
}

// Scores beyond +-30000: a line at ply h is worth 32000 - h; the side the
// score belongs to moves at plies 1, 3, 5, ...
TEST(AnalysisWindow, DecidedScoresReadAsMovesToTheEnd) {
    struct Fall {
        int wert;
        const char* text;
    };
    const Fall faelle[] = {
        {31999, "Gewinn in 1 Zug"},      // own line with the next move
        {31997, "Gewinn in 2 Zügen"},    // ply 3: the second own move
        {31998, "Gewinn in 1 Zug"},      // ply 2: the opponent must play into the top row
        {-31998, "Verlust in 1 Zug"},    // the opponent's line at ply 2
        {-31996, "Verlust in 2 Zügen"},  // ... at ply 4, after two own moves
        {-31999, "Verlust in 1 Zug"},    // the own next move goes into the top row
        {31901, "Gewinn in 50 Zügen"},   // ply 99, the deepest there is
        {30000, "offen"},                // a threat, not yet a win
        {-30000, "offen"},
        {0, "offen"},
        {-15, "offen"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Ergebnistext(f.wert), QString::fromUtf8(f.text)) << f.wert;
}

TEST(AnalysisWindow, AForcedWinAndAForcedLossAreShownAsSuch) {
    // Red to move with stones on 3 and 4 of the bottom row, yellow on top of
    // them: red makes an open three and wins with its second move.
    Aufbau gewinn(7, 6, 8, "3344");
    gewinn.e->ComputerZug();
    EXPECT_EQ(gewinn.e->AnalyseWert, 31997);
    EXPECT_EQ(gewinn.analyse.LErgebnis->text(), "Gewinn in 2 Zügen");
    EXPECT_EQ(gewinn.analyse.LWert->text(), "+31997 für Rot");
    // The search stopped at the decisive depth, not at the level.
    EXPECT_EQ(gewinn.analyse.LTiefe->text(), "3");

    // Yellow to move after red's open three: whatever it does, red wins.
    Aufbau verlust(7, 6, 8, "33442");
    verlust.e->ComputerZug();
    EXPECT_EQ(verlust.e->AnalyseWert, -31998);
    EXPECT_EQ(verlust.analyse.LErgebnis->text(), "Verlust in 1 Zug");
    EXPECT_EQ(verlust.analyse.LWert->text(), "-31998 für Gelb");
}

TEST(AnalysisWindow, StaysOpenOnTopThroughLaterMovesAndKeepsItsPlace) {
    Aufbau a(7, 6, 4);
    TFAnalyse& w = a.analyse;
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.isModal());
    w.move(123, 145);
    w.show();
    const QPoint platz = w.pos();
    for (int zug = 0; zug < 4; ++zug) {
        a.e->ComputerZug();
        EXPECT_TRUE(w.isVisible());
        // It kept showing each move.
        EXPECT_EQ(w.LKnoten->text(), Gruppiert(a.e->Knoten));
        EXPECT_EQ(w.LVariante->text(), Linie(*a.e));
    }
    EXPECT_EQ(a.e->PartieLaenge, 4);
    EXPECT_EQ(w.pos(), platz);
    w.hide();
    a.e->ComputerZug();  // updates while hidden are harmless
    w.show();
    EXPECT_EQ(w.pos(), platz);
    EXPECT_EQ(w.LKnoten->text(), Gruppiert(a.e->Knoten));
    EXPECT_FALSE(w.testAttribute(Qt::WA_DeleteOnClose));
}

TEST(AnalysisWindow, TheNoteStaysAboveTheFigures) {
    // As laid out, in a face whose note fits it.
    test::Schriftwahl schrift(test::PassendeSchrift);
    TFAnalyse w;
    EXPECT_EQ(w.objectName(), "FAnalyse");
    EXPECT_EQ(w.windowTitle(), "Analyse");
    EXPECT_EQ(w.Label1->geometry(), QRect(10, 10, 222, 52));
    EXPECT_FALSE(w.Label1->text().isEmpty());
    EXPECT_LE(w.Label1->heightForWidth(w.Label1->width()), w.Label1->height());
    const QString note = w.Label1->text();
    Aufbau a(7, 6, 3);
    a.e->ComputerZug();
    EXPECT_EQ(a.analyse.Label1->text(), note);
    for (QLabel* l :
         {w.LAmZug, w.LTiefe, w.LFenster, w.LWert, w.LErgebnis, w.LKnoten, w.LTempo, w.LZeit, w.LVariante}) {
        EXPECT_GE(l->y(), w.Label1->geometry().bottom());
        EXPECT_LE(l->geometry().bottom(), w.Panel1->height());
        EXPECT_LE(l->geometry().right(), w.Panel1->width());
    }
    EXPECT_LE(w.Panel1->geometry().bottom(), w.height());
}

}  // namespace
}  // namespace zorvan

namespace zorvan {
namespace {

// A new game clears every figure of the last search, not only the window,
// value and line that the engine resets itself; they stay clear through the
// human moves until the computer searches again.
TEST(AnalysisWindow, ANewGameClearsEveryFigureOfTheLastSearch) {
    Aufbau a(7, 6, 5, "4");
    a.e->ComputerZug();
    TFAnalyse& w = a.analyse;
    ASSERT_EQ(w.LTiefe->text(), "5");
    ASSERT_NE(w.LKnoten->text(), "–");
    QLabel* figuren[] = {w.LTiefe, w.LFenster, w.LWert, w.LKnoten, w.LTempo, w.LZeit, w.LVariante};
    std::vector<QString> alsErstes;
    {
        TFAnalyse frisch;
        Aufbau neu(7, 6, 5);
        for (QLabel* l : {neu.analyse.LTiefe, neu.analyse.LFenster, neu.analyse.LWert, neu.analyse.LKnoten,
                          neu.analyse.LTempo, neu.analyse.LZeit, neu.analyse.LVariante})
            alsErstes.push_back(l->text());
    }

    a.e->NeuesSpiel();
    for (std::size_t i = 0; i < std::size(figuren); ++i) EXPECT_EQ(figuren[i]->text(), alsErstes[i]) << i;
    for (QLabel* l : {w.LTiefe, w.LKnoten, w.LTempo, w.LZeit}) EXPECT_EQ(l->text(), "–");

    a.e->ZuegeSpielen("3");
    w.Aktualisieren(a.e->Analyse());
    for (QLabel* l : {w.LTiefe, w.LKnoten, w.LTempo, w.LZeit}) EXPECT_EQ(l->text(), "–") << "after a human move";

    a.e->ComputerZug();
    EXPECT_EQ(w.LTiefe->text(), "5");
    EXPECT_EQ(w.LKnoten->text(), Gruppiert(a.e->Knoten));
}

}  // namespace
}  // namespace zorvan
