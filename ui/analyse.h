// The analysis window: what the computer thinks, while it thinks. The main
// window's AnalyseAnzeigen passes every analysis update on to
// Aktualisieren; the window needs nothing else of the engine.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <functional>

#include "analysestand.h"

class QDockWidget;
class QLabel;
class QMainWindow;
class QTimer;

namespace zorvan {

class Loesungsrechner;
class TLoesungsliste;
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
    // event loop.
    void Aktualisieren(const Analysestand& stand);

    // The running search's node count, read during long iterations between
    // updates; empty: the count of the last update.
    std::function<std::int32_t()> Knotenstand;

    // Shows the window and brings it to the front: beside `haupt` until the
    // player has moved it, then where they left it. Docked, it shows its
    // dock, the main window growing by its width.
    void Zeigen(const QWidget* haupt);

    // Puts the window into a dock at the right edge of `haupt`, closed with
    // the dock's own button. For window systems where a program cannot place
    // its windows nor show one without the keyboard (Wayland): a window of
    // its own would open over the board and take the digit keys.
    void Andocken(QMainWindow* haupt);
    QDockWidget* Dock() const { return dock_; }
    // Stays on top of other windows: not while a modal box is open, which
    // would open beneath it.
    bool ObenAuf() const { return !gesenkt_; }

    // The move values: the section below the figures and the worker thread
    // that computes them for it.
    TZugwertliste* Zugwerte;
    Zugwertrechner* Rechner;
    // The section "Perfektes Spiel" below them and its worker thread, with
    // an exact solver of its own.
    TLoesungsliste* Loesung;
    Loesungsrechner* Loeser;
    // The position whose move values and exact results are wanted now, or
    // none (nullptr: not the player's turn). They are computed only while
    // the window is shown; a new position cancels the old one's at once,
    // and the same position again keeps what is computed.
    void ZugwerteFuer(const Zugwertauftrag* auftrag);

signals:
    // Shown again (also by the window system): the main window decides
    // whether values are wanted.
    void Gezeigt();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* e) override;
    // Also: nothing is computed for a window nobody sees.
    void hideEvent(QHideEvent* ereignis) override;

private:
    void Uhr();
    void Zaehler(std::int32_t knoten, double sekunden);
    void Obenhalten(bool an);

    QElapsedTimer uhr_;
    QTimer* ticker_;           // refreshes nodes and time during long iterations
    std::int32_t knoten_ = 0;  // the last update's
    bool laeuft_ = false;      // a search is running, timed by uhr_
    int seite_ = 1;            // the side of the last search (Rot): the score's point of view
    bool gerechnet_ = false;   // a search has run in this game: its figures are shown
    QPoint platz_;             // where the window was put beside the main window
    bool verschoben_ = false;  // the player moved it from there
    bool gesenkt_ = false;     // not on top while a modal box is open
    QDockWidget* dock_ = nullptr;
    int angebaut_ = 0;  // the width the main window grew by for the dock
};

// Whether the window system lets a program place its windows and show one
// without taking the keyboard: not so on Wayland.
bool FensterFreiPlatzierbar();

// Where a window of frame size `fenster` goes beside the main window's frame
// `haupt` on the work area `schirm`: to its right where there is room, else
// to its left, else where it covers least of the main window. Top edges
// aligned, and all of it on the screen where it fits.
QPoint PlatzNeben(const QRect& haupt, const QSize& fenster, const QRect& schirm);

// What a score says of the game's end (see ZuegeBisEntscheidung):
// "Gewinn in 3 Zügen", "Verlust in 1 Zug", or "offen"; kurz, for the half
// width of a list of more than nine columns: "Gewinn 3", "Verlust 1".
QString Ergebnistext(int wert, bool kurz = false);

}  // namespace zorvan
