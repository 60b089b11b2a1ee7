// What the engine asks of the window it plays in. The main window
// implements it; StillesFenster does nothing and serves the headless front
// end and the tests.
#pragma once

#include "analysestand.h"
#include "typen.h"

namespace zorvan {

class Fenster {
public:
    virtual ~Fenster() = default;

    // Repaint the board area at once (the cleared board of a new game).
    virtual void NeuZeichnen() = 0;
    // Draw this board on the window (also used while blinking a line).
    virtual void Brettausgabe(const BrettTyp& brett) = 0;
    // Wait so a person can see the blink (100 ms steps).
    virtual void Warten(int millisekunden) = 0;
    // Let pending window messages run. The search calls it at every node,
    // or once for several: knoten is the number of nodes the call stands
    // for. The answer is how many more nodes may pass before the window
    // needs the next call (at least 1); the fast search counts them and
    // calls only then, with all of them, so a window that wants every node
    // answers 1.
    virtual int NachrichtenVerarbeiten(int knoten) = 0;
    // Lock / unlock the commands that could start a game or a move.
    virtual void Sperren() = 0;
    virtual void Entsperren() = 0;
    virtual void Sanduhr(bool an) = 0;
    virtual bool TonAn() = 0;
    virtual void Piep() = 0;
    // Drop animation of a stone of this colour down the column.
    virtual void SteinFallen(Zelle farbe, int spalte) = 0;
    virtual void ClearMark(int spalte, int zeile) = 0;
    virtual void MarkSquare(int spalte, int zeile) = 0;
    // The analysis record or the game changed; must not change the game.
    virtual void AnalyseAnzeigen(const Analysestand& stand) = 0;
};

class StillesFenster : public Fenster {
public:
    void NeuZeichnen() override {}
    void Brettausgabe(const BrettTyp&) override {}
    void Warten(int) override {}
    int NachrichtenVerarbeiten(int) override { return 1 << 20; }
    void Sperren() override {}
    void Entsperren() override {}
    void Sanduhr(bool) override {}
    bool TonAn() override { return false; }
    void Piep() override {}
    void SteinFallen(Zelle, int) override {}
    void ClearMark(int, int) override {}
    void MarkSquare(int, int) override {}
    void AnalyseAnzeigen(const Analysestand&) override {}
};

}  // namespace zorvan
