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
class TZugwertliste;
class Zugwertrechner;
struct Zugwertauftrag;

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

    // The move values: the section below the figures and the worker thread
    // that computes them for it.
    TZugwertliste* Zugwerte;
    Zugwertrechner* Rechner;
    // The position whose move values are wanted now, or none (nullptr: not
    // the player's turn). Values are computed only while the window is
    // shown; a new position cancels the old one's at once, and the same
    // position again keeps what is computed.
    void ZugwerteFuer(const Zugwertauftrag* auftrag);

signals:
    // Shown again (also by the window system): the main window decides
    // whether values are wanted.
    void Gezeigt();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Uhr();
    void Zaehler(const Engine& e, double sekunden);

    QElapsedTimer uhr_;
    QTimer* ticker_;  // refreshes nodes and time during long iterations
    const Engine* engine_ = nullptr;
    bool laeuft_ = false;  // a search is running, timed by uhr_
    int seite_ = 1;        // the side of the last search (Rot): the score's point of view
};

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
