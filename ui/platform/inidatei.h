// An INI file's text, read and edited line by line.
//
// Reading follows the Windows rules: sections and keys without regard to
// letter case, spaces and tabs around "=" and the value ignored, the first
// of a doubled section and the first of a doubled key counting. Editing
// changes only the lines of the values it sets and keeps every other byte:
// comments, notes without "=", blank lines, keys before any section, other
// sections, the line-end style, a byte-order mark, and everything from a
// NUL byte on (the readable text ends there). A general INI library
// re-serialises the whole file and cannot promise that, and reading must
// pick the very line that editing changes; hence this small editor.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvan {

class IniText {
public:
    explicit IniText(std::string_view text);

    // The value of a key in the first section of that name, trimmed;
    // nullopt without such a section or key.
    std::optional<std::string_view> Wert(std::string_view abschnitt, std::string_view schluessel) const;

    // The text with the given values in the first section of that name: a
    // key's first line there gets the new value in place of the old one;
    // missing keys are added in the given order after the section's last
    // key line; a missing section is added at the end of the readable text.
    // New lines get the line end of the line they follow, or else the
    // file's first (LF in a file without one).
    std::string MitWerten(std::string_view abschnitt,
                          const std::vector<std::pair<std::string_view, std::string>>& werte) const;

private:
    struct Zeile {
        std::size_t anfang, ende, naechste;  // the text is [anfang, ende), the line end [ende, naechste)
        enum Art { Sonst, Abschnitt, Schluessel } art;
        std::string_view name;             // section or key, trimmed
        std::size_t wertAnfang, wertEnde;  // the trimmed value of a key line
    };
    // The lines of the first section of that name: header and end (exclusive),
    // or nullopt.
    std::optional<std::pair<std::size_t, std::size_t>> Bereich(std::string_view abschnitt) const;
    const Zeile* Finde(std::pair<std::size_t, std::size_t> bereich, std::string_view schluessel) const;

    std::string_view text_;
    std::size_t lesbar_;  // the readable text ends here: at the first NUL, or at the end
    std::size_t start_;   // after a byte-order mark
    std::string_view zeilenende_;
    std::vector<Zeile> zeilen_;
};

}  // namespace zorvan
