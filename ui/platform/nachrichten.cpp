#include "nachrichten.h"

#include <QCoreApplication>

namespace zorvan {

// Plain processEvents: excluding user input would hold a click back until
// some later event of the window system arrives.
void Nachrichtentor::Jetzt() { QCoreApplication::processEvents(); }

}  // namespace zorvan
