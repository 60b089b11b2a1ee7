// The move values: the exact score of every column at the current level,
// each from one full-window search below it. Iterative deepening with an
// aspiration window around the previous score was tried for the move
// order; it searched about as many nodes on 7 x 6 and nearly twice as many
// on 9 x 8 at level 12, as every iteration needs the exact score again.
// What one column's search leaves behind serves the next: the killers, and
// the cache of leaf scores, which holds for the whole root.
#include <cassert>

#include "engine.h"

namespace zorvan {

bool Engine::Zugwerte(Zugwertziel& ziel) {
    Abgleichen();
    Abbruch = false;
    Halbzug = 0;
    // Within one root a leaf's ply follows from its stones, so one cache
    // serves all columns.
    SucheBeginnen(1, /*wurzel=*/true);
    // No line is expected below any column: move order by killers and
    // column values only.
    Hauptvariante[0].fill(0);
    bool fertig = true;
    for (int c = ziel.NaechsteSpalte(0); c >= 1 && c <= Spalten; c = ziel.NaechsteSpalte(c)) {
        if (Hoehe[c] >= Zeilen) continue;
        Knoten = 0;
        gemeldet_ = 0;
        NachrichtenJetzt();
        if (Abbruch) {
            fertig = false;
            break;
        }
        Setze(c);
        const Ganzzahl wert = Kind<&Engine::Unterbaum>(-Unendlich, Unendlich, static_cast<Ganzzahl>(Stufe - 1));
        NachrichtenNachholen();
        Nimm(c);
        if (Abbruch) {
            fertig = false;
            break;
        }
        ziel.Zugwert(c, wert);
    }
    cache_.Beenden();
    assert(SpiegelStimmt());
    return fertig;
}

}  // namespace zorvan
