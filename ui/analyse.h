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

private:
    void Uhr();
    void Zaehler(const Engine& e, double sekunden);

    QElapsedTimer uhr_;
    QTimer* ticker_;  // refreshes nodes and time during long iterations
    const Engine* engine_ = nullptr;
    bool laeuft_ = false;  // a search is running, timed by uhr_
    int seite_ = 1;        // the side of the last search (Rot): the score's point of view
};

// What a score says of the game's end (see ZuegeBisEntscheidung):
// "Gewinn in 3 Zügen", "Verlust in 1 Zug", or "offen".
QString Ergebnistext(int wert);

}  // namespace zorvan
