// What the analysis window's two sections of columns share: a title in
// bold with a note beside it, rows above the entries that the section
// fills itself, and one entry per column, its number and its text; the
// best entries in bold and marked "◀".
#pragma once

#include <QWidget>

#include <array>

#include "analysemasse.h"
#include "typen.h"

class QLabel;

namespace zorvan {

class TSpaltenliste : public QWidget {
public:
    // Rows of Zeilenhoehe, or as tall as the font needs; nine entries (the
    // widest board of the menu) in one column, wider boards in two.
    static constexpr int Eintraege = 9;
    // The title, the rows above the entries and nine entries.
    int Hoehe() const { return (1 + vorne_ + Eintraege) * zeile_; }

    QLabel* Titel;
    QLabel* Stand;                                          // beside the title
    std::array<QLabel*, MaxSpalten + 1> Nummer{}, Werte{};  // [1..16]
    // The columns marked best, for tests.
    std::array<bool, MaxSpalten + 1> Beste{};

protected:
    // `vorne` rows between the title and the entries.
    TSpaltenliste(QWidget* parent, const QString& titel, int vorne);

    // An entry for each of the board's columns, in normal type and empty.
    void Anordnen(int spalten);
    // Marks the column best, with its text.
    void AlsBeste(int spalte, const QString& text);
    // The entries stand in two columns, each half as wide.
    bool Schmal() const { return spalten_ > Eintraege; }
    // The top of row `zeile` of those above the entries (0: the first).
    int Vorne(int zeile) const { return (1 + zeile) * zeile_; }

    int zeile_ = Zeilenhoehe;
    int spalten_ = 0;

private:
    int vorne_;
};

}  // namespace zorvan
