// Sets up the position that the command line describes on an engine.
#pragma once

#include <optional>
#include <string>

#include "befehlszeile.h"
#include "engine.h"

namespace zorvan::cli {

// The position of o (board size and rule, then its moves or its board) set
// up on the engine with Aufstellen. Stufe is the caller's, set before. On a
// bad move or board, returns the message; the engine then holds a partial
// position or none.
std::optional<std::string> StellungAufbauen(Engine& engine, const Optionen& o);

}  // namespace zorvan::cli
