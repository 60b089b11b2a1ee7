// The analysis window's section "Perfektes Spiel": what the position and
// every column give the side to move with perfect play on both sides,
// filled in as the solver proves it: first "Gewinn", "Remis" or "Verlust",
// then the moves to the end ("Gewinn in 5 Zügen"). An open column shows
// "…", the one in work also the time spent on it; the best columns are
// marked once the position's result is known.
#pragma once

#include <QElapsedTimer>

#include <array>

#include "spaltenliste.h"

class QTimer;

namespace zorvan {

struct Loesungsauftrag;

class TLoesungsliste : public TSpaltenliste {
    Q_OBJECT
public:
    explicit TLoesungsliste(QWidget* parent = nullptr);

    // A new job: an entry per column, "…" for each with room, "voll" for a
    // full one.
    void Beginnen(const Loesungsauftrag& auftrag);
    // The solver's reports (Loesungsrechner's signals).
    void Begonnen(int spalte);
    void Ergebnis(int spalte, int punkte, int halbzuege);
    void Fertig();
    // A board the solver does not take: one line that says so.
    void ZuGross();
    // Nothing: not the player's turn, the game is over, or the window is
    // hidden.
    void Leeren();

    QLabel* StellungName;  // "Stellung:"
    QLabel* StellungWert;  // the position's result, from its columns
    QLabel* Hinweis;       // the board is too large

private:
    enum class Fortschritt { Voll, Offen, Schwach, Genau };
    QString Eintrag(int spalte) const;
    void Zeigen(int spalte);
    void Auswerten();
    void Uhr();

    std::array<Fortschritt, MaxSpalten + 1> stand_{};
    std::array<int, MaxSpalten + 1> punkte_{}, halbzuege_{};
    Zelle seite_ = Rot;
    int inArbeit_ = 0;  // the column being solved, 0 for none
    QElapsedTimer seit_;
    QTimer* ticker_;  // the time of the column in work
    bool leer_ = false;
};

// A result as the section words it: "Gewinn in 3 Zügen", "Verlust in 1
// Zug", "Remis"; weak (halbzuege < 0): "Gewinn", "Verlust"; kurz as
// Ergebnistext.
QString Loesungstext(int punkte, int halbzuege, bool kurz = false);
// An open entry with the time spent on it: "Gewinn … 2,5 s"; kurz in whole
// seconds, minutes or hours: "Gewinn … 2 s", "… 12 min", "… 10 h".
QString MitZeit(const QString& eintrag, qint64 ms, bool kurz = false);

}  // namespace zorvan
