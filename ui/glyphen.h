// The pictures of the toolbar's buttons, drawn by the program: each a
// 16 x 16 glyph for the normal and one for the disabled state.
#pragma once

#include <QIcon>

namespace zorvan {

enum class Glyphe { NeuesSpiel, ZugZurueck, ZugVor, Rechne, Optionen };

QIcon Knopfbild(Glyphe welche);

}  // namespace zorvan
