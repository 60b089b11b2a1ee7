// The analysis window's section "Zugwerte": one entry per column, its
// number and its value for the side to move, filled in as the values come
// and the best ones marked once all are known.
#pragma once

#include <array>

#include "spaltenliste.h"

namespace zorvan {

struct Zugwertauftrag;

class TZugwertliste : public TSpaltenliste {
    Q_OBJECT
public:
    explicit TZugwertliste(QWidget* parent = nullptr);

    // A new job: an entry per column, "…" for each with room, "voll" for a
    // full one.
    void Beginnen(const Zugwertauftrag& auftrag);
    void Wert(int spalte, int wert);
    void Fertig();
    // No values: not the player's turn, the game is over, or the window is
    // hidden.
    void Leeren();

private:
    std::array<int, MaxSpalten + 1> wert_{};
    std::array<bool, MaxSpalten + 1> bekannt_{};
    bool leer_ = false;
    Zelle seite_ = Rot;
};

}  // namespace zorvan
