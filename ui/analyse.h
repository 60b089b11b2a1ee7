// The analysis window: what the computer thinks, while it thinks. It only
// reads the engine; the main window's AnalyseAnzeigen passes every change
// of the analysis record on to Aktualisieren.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QTimer;

namespace zorvan {

class Engine;
class TPanel;

class TFAnalyse : public QDialog {
    Q_OBJECT
public:
    explicit TFAnalyse(QWidget* parent = nullptr);

    TPanel* Panel1;
    QLabel* Label1;  // the fixed note above the figures
    // The figures, each a value beside its caption.
    QLabel *LAmZug, *LTiefe, *LFenster, *LWert, *LErgebnis, *LKnoten, *LTempo, *LZeit, *LVariante;

    // Cheap: sets texts and leaves the painting to the next pass of the
    // event loop. Changes nothing in the engine.
    void Aktualisieren(const Engine& e);

    // Shows the window and brings it to the front: beside `haupt` until the
    // player has moved it, then where they left it.
    void Zeigen(const QWidget* haupt);
    // Stays on top of other windows: not while a modal box is open, which
    // would open beneath it.
    bool ObenAuf() const { return !gesenkt_; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    void Uhr();
    void Zaehler(const Engine& e, double sekunden);
    void Obenhalten(bool an);

    QElapsedTimer uhr_;
    QTimer* ticker_;  // refreshes nodes and time during long iterations
    const Engine* engine_ = nullptr;
    bool laeuft_ = false;      // a search is running, timed by uhr_
    int seite_ = 1;            // the side of the last search (Rot): the score's point of view
    bool gerechnet_ = false;   // a search has run in this game: its figures are shown
    QPoint platz_;             // where the window was put beside the main window
    bool verschoben_ = false;  // the player moved it from there
    bool gesenkt_ = false;     // not on top while a modal box is open
};

// Where a window of frame size `fenster` goes beside the main window's frame
// `haupt` on the work area `schirm`: to its right where there is room, else
// to its left, else where it covers least of the main window. Top edges
// aligned, and all of it on the screen where it fits.
QPoint PlatzNeben(const QRect& haupt, const QSize& fenster, const QRect& schirm);

// A score beyond +-30000 is a decided game: a line of four at ply h below
// the searched position, worth 32000 - h to its maker (or, under "Oben
// verliert", a stone put into the top row). The side the score is seen from
// moves at plies 1, 3, 5, ..., so it makes (h + 1) / 2 moves of its own up
// to the end, the deciding one included: the N of "win (or loss) in N
// moves". 0 for every other score.
int ZuegeBisEntscheidung(int wert);
// "Gewinn in 3 Zügen", "Verlust in 1 Zug", or "offen".
QString Ergebnistext(int wert);

}  // namespace zorvan
