// One analysis update: what the computer thinks, as a display shows it.
// The engine hands one to its window whenever the analysis record or the
// game changes; it holds plain values, so a display needs nothing else of
// the engine.
#pragma once

#include <array>
#include <cstdint>

#include "typen.h"

namespace zorvan {

// Where an update stands in a computer move.
enum class Suchphase : std::uint8_t {
    Keine,   // no computer move runs: a new game, a person's move, the options
    Beginn,  // a computer move starts: its first search window, no node yet
    Laeuft,  // a later search window of the running computer move
    Ende,    // the move is played and the game-over test has run
};

struct Analysestand {
    Suchphase Phase = Suchphase::Keine;
    Zelle AmZug = Rot;       // the side to move
    std::uint8_t Stufe = 0;  // the level the computer searches to
    // The iteration being searched, the first one included (the record's
    // AnalyseTiefe skips it); 0 before the first computer move.
    Ganzzahl Tiefe = 0;
    Ganzzahl Alpha = 0;  // the root search window
    Ganzzahl Beta = 0;
    char Marke = '\0';  // '\0', '?' (failed low, searched again) or '!' (failed high)
    // During a search the score of the last completed iteration; after the
    // move, the score of the move played.
    Ganzzahl Wert = 0;
    std::int32_t Knoten = 0;  // nodes of this computer move so far
    double Rechenzeit = 0.0;  // days; the last computer move's, set at its end
    // The principal variation as Engine::HVarZeigen gives it: the best root
    // move so far, then the moves the search expects behind it.
    std::array<std::uint8_t, Halbzuege> Hauptvariante{};
    std::uint8_t HVarLaenge = 0;
    // Moves played in this game: 0 outside a search is a new game, whose
    // display shows no figures of the game before.
    Ganzzahl PartieLaenge = 0;

    bool operator==(const Analysestand&) const = default;
};

}  // namespace zorvan
