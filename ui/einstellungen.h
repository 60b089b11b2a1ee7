// The settings file: an INI file with the section "Optionen", read once at
// start and written on close. Other sections, keys and comments of the file
// survive a write.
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

// Where the file lives for the program at programmPfad: beside it, named
// after it with ".Ini"; when that folder is not writable, under the same
// name in $XDG_CONFIG_HOME/zorvan (~/.config/zorvan by default).
QString EinstellungsDatei(const QString& programmPfad);

// Stufe, ObenVerliert, Ton and Autoantwort from the file; a missing or
// unreadable file, section, key or number gives the default.
Einstellungen LiesEinstellungen(const QString& pfad);

// Writes all six settings into the file, keeping the rest of it, through a
// temporary file that replaces the old one only when complete. Returns an
// empty string, or the message "Kann nicht nach <pfad> schreiben.".
QString SchreibeEinstellungen(const QString& pfad, const Einstellungen& e);

// The same on the file's bytes, for the tests and the fuzz target.
Einstellungen LiesEinstellungenAusText(std::string_view text);
std::string EinstellungenEinfuegen(std::string_view text, const Einstellungen& e);

}  // namespace zorvan
