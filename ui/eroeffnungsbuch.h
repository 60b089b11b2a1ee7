// The opening book of exact results for the section "Perfektes Spiel": a
// file shipped with the program, mapped once and read by every solver of
// the window (the mapping is never written).
#pragma once

#include <QString>

namespace zorvan {

namespace loeser {
class Buch;
}

// Where the book of a program lies: beside an installed program's marker in
// its data folder, else beside the program itself (a build's folder, where
// the build copies it).
QString Buchpfad(const QString& programmPfad);

// The book of this program, opened on the first call; nullptr when it is
// missing or damaged, which is said once on standard error in one line:
// the solver is right without it, only slower in the opening.
const loeser::Buch* Eroeffnungsbuch();

}  // namespace zorvan
