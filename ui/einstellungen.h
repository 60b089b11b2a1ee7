// The settings file: an INI file with the section "Optionen", read once at
// start and written on close. Only the lines of its six keys change; every
// other byte of the file survives a write.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "typen.h"

namespace zorvan {

// The six settings, with their defaults.
struct Einstellungen {
    // Written, never read: every start is on the 7 x 6 board.
    std::int32_t Spalten = 7;
    std::int32_t Zeilen = 6;
    // Read raw; the level's spin edit clamps it to its range.
    std::int32_t Stufe = 4;
    bool ObenVerliert = false;
    bool Ton = false;
    bool Autoantwort = true;
};

// One key of the section "Optionen": its name, the setting it holds, and
// the range the options dialog offers for it. The file holds every value
// as an integer, a switch as 0 or 1.
struct Schluessel {
    std::string_view name;
    std::variant<std::int32_t Einstellungen::*, bool Einstellungen::*> feld;
    std::int32_t kleinste, groesste;
    bool gelesen;  // read at start, and not only written

    std::int32_t Wert(const Einstellungen& e) const {
        return std::visit([&](auto f) -> std::int32_t { return e.*f; }, feld);
    }
    // A switch is on for every value but 0.
    void Setze(Einstellungen& e, std::int32_t wert) const {
        std::visit([&](auto f) { e.*f = static_cast<std::remove_reference_t<decltype(e.*f)>>(wert); }, feld);
    }
};

// Every key, in the order a new file lists them: what is read, what is
// written and what the options dialog offers; a key's default is its
// field's initializer above.
inline constexpr std::array<Schluessel, 6> AlleSchluessel{{
    {"Spalten", &Einstellungen::Spalten, MinSpalten, MaxSpalten, false},
    {"Zeilen", &Einstellungen::Zeilen, MinZeilen, MaxZeilen, false},
    {"Stufe", &Einstellungen::Stufe, 1, 12, true},
    {"ObenVerliert", &Einstellungen::ObenVerliert, 0, 1, true},
    {"Ton", &Einstellungen::Ton, 0, 1, true},
    {"Autoantwort", &Einstellungen::Autoantwort, 0, 1, true},
}};

// The key of a setting; a setting without one does not compile.
template <class T>
consteval const Schluessel& SchluesselVon(T Einstellungen::*feld) {
    for (const Schluessel& k : AlleSchluessel)
        // Not get_if: its null test on a pointer is no constant expression
        // under the undefined-behaviour sanitizer.
        if (std::holds_alternative<T Einstellungen::*>(k.feld) && std::get<T Einstellungen::*>(k.feld) == feld)
            return k;
    throw "a setting without a key";
}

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
// byte: replaced whole and safely as ErsetzeDatei does it, a file in UTF-16
// staying in UTF-16 (see IniText). Returns an empty string, or the message
// "Kann nicht nach <pfad> schreiben.".
QString SchreibeEinstellungen(const QString& pfad, const Einstellungen& e);

// The same on the file's bytes, for the tests and the fuzz target.
Einstellungen LiesEinstellungenAusText(std::string_view text);
std::string EinstellungenEinfuegen(std::string_view text, const Einstellungen& e);

}  // namespace zorvan
