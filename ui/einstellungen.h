// The settings file: an INI file with the section "Optionen", read once at
// start and written on close. Only the lines of its six keys change; every
// other byte of the file survives a write.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvan {

struct Einstellungen {
    // Written, never read: every start is on the 7 x 6 board.
    int Spalten = 7;
    int Zeilen = 6;
    // Read raw; the level's spin edit clamps it to 1..12.
    std::int32_t Stufe = 4;
    bool ObenVerliert = false;
    bool Ton = false;
    bool Autoantwort = true;
};

// A value of the file as an integer: decimal with an optional sign, or
// hexadecimal after "$", "0x" or "0X". Anything else, and any number outside
// the 32-bit range, gives vorgabe.
std::int32_t LiesGanzzahl(std::string_view text, std::int32_t vorgabe);
// Booleans are integers; every value but 0 is true.
bool LiesSchalter(std::string_view text, bool vorgabe);

// Where the file lives for the program at programmPfad, named after it with
// ".Ini": beside a program run from its build folder; for an installed
// program (the marker below lies at that place relative to its folder), and
// for one whose folder is not writable, in $XDG_CONFIG_HOME/zorvan
// (~/.config/zorvan without it). A relative XDG_CONFIG_HOME or HOME counts
// as unset; without either the result is the relative text
// "$XDG_CONFIG_HOME/zorvan/<name>.Ini", which is no place: reading it gives
// the defaults, and writing it fails with a message that names it.
QString EinstellungsDatei(const QString& programmPfad);
// The marker `cmake --install` puts into the prefix, relative to bin/.
extern const char* const Installationsmarke;

// A file larger than this is not read, and not overwritten; a write whose
// result would be larger is refused. Bytes of the file as stored, in UTF-16
// as in any other encoding.
constexpr long long GroessteEinstellungsDatei = 1 << 20;

// Stufe, ObenVerliert, Ton and Autoantwort from the file; a missing,
// unreadable or too large file, a missing section, key or number gives the
// default. Only a regular file is read, or one that a link points to.
Einstellungen LiesEinstellungen(const QString& pfad);

// Writes all six settings into the file, keeping the rest of it byte for
// byte. The new file is written and synced beside the old one, with its
// owner and mode, and then renamed over it, so a reader sees the old or the
// new file whole; on any failure the old file stays as it was. A link to a
// regular file is written through; a link to anything else, a FIFO, a
// device or a folder is never written. A file in UTF-16 stays in UTF-16
// (see IniText). A write also removes the new files that writes killed
// before their rename left beside the file. Returns an empty string, or the
// message "Kann nicht nach <pfad> schreiben.". Not for several threads at
// once: a file-size limit signal is ignored while it writes.
QString SchreibeEinstellungen(const QString& pfad, const Einstellungen& e);

// The same on the file's bytes, for the tests and the fuzz target.
Einstellungen LiesEinstellungenAusText(std::string_view text);
std::string EinstellungenEinfuegen(std::string_view text, const Einstellungen& e);

}  // namespace zorvan
