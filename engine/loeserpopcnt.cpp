// The search again, built with -mpopcnt (see loeserkern.h); run only
// where the processor has the instruction.
#include "loeserkern.h"

namespace zorvan::loeser {

const Kerne KerneMitPopcnt = AlleKerne();

}  // namespace zorvan::loeser
