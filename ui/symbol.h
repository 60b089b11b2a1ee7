// The program's icon: a 4 x 4 board in the board's colours.
#pragma once

#include <QIcon>

namespace zorvan {

// Drawn for 16, 22, 24, 32, 48, 64, 128 and 256 pixels.
QIcon Programmsymbol();
QPixmap Programmsymbol(int groesse);

}  // namespace zorvan
