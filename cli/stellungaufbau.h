// Sets up the position that the command line describes on an engine.
#pragma once

#include <optional>
#include <string>

#include "befehlszeile.h"
#include "engine.h"

namespace zorvan::cli {

// Board size and rule from o, NeuesSpiel, then the moves or the board of o,
// and SpielEnde for the position reached. Stufe is the caller's, set
// before. On a bad move or board, returns the message; the engine then
// holds a partial position.
std::optional<std::string> StellungAufbauen(Engine& engine, const Optionen& o);

}  // namespace zorvan::cli
