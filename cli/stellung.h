// Sets up the position that the command line describes on an engine.
#pragma once

#include <optional>
#include <string>

#include "engine.h"
#include "optionen.h"

namespace zorvan::cli {

// Column of one move character: '1'..'9' are 1..9, 'a'..'g' / 'A'..'G'
// are 10..16; 0 for any other character.
int SpalteVonZeichen(char c);

// Board size and rule from o, NeuesSpiel, then the moves or the board of o.
// Stufe is the caller's, set before. On a bad move or board row, returns
// the message; the engine then holds a partial position.
std::optional<std::string> StellungAufbauen(Engine& engine, const Optionen& o);

// The game-over test of a played move, without blinking: a full board, a
// line of four, or a top-row stone under the top-row rule.
bool SpielIstAus(Engine& engine);

}  // namespace zorvan::cli
