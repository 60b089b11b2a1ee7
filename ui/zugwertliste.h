// The analysis window's section "Zugwerte": one entry per column, its
// number and its value for the side to move, filled in as the values come
// and the best ones marked once all are known.
#pragma once

#include <QWidget>

#include <array>

#include "typen.h"

class QLabel;

namespace zorvan {

struct Zugwertauftrag;

class TZugwertliste : public QWidget {
    Q_OBJECT
public:
    explicit TZugwertliste(QWidget* parent = nullptr);

    // Height for the title and nine entries (the widest board of the menu);
    // wider boards put their entries in two columns. Rows of Zeilenhoehe,
    // or as tall as the font needs.
    static constexpr int Zeilenhoehe = 15;
    static constexpr int Eintraege = 9;
    int Hoehe() const { return (Eintraege + 1) * zeile_; }

    // A new job: an entry per column, "…" for each with room, "voll" for a
    // full one.
    void Beginnen(const Zugwertauftrag& auftrag);
    void Wert(int spalte, int wert);
    void Fertig();
    // No values: not the player's turn, the game is over, or the window is
    // hidden.
    void Leeren();

    QLabel* Titel;
    QLabel* Stand;                                          // whose values and how far, beside the title
    std::array<QLabel*, MaxSpalten + 1> Nummer{}, Werte{};  // [1..16]

    // The columns marked best (empty until all are known), for tests.
    std::array<bool, MaxSpalten + 1> Beste{};

private:
    void Anordnen(int spalten);

    std::array<int, MaxSpalten + 1> wert_{};
    std::array<bool, MaxSpalten + 1> bekannt_{};
    int zeile_ = Zeilenhoehe;
    int spalten_ = 0;
    bool leer_ = false;
    Zelle seite_ = Rot;
};

}  // namespace zorvan
