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
//
// A file that starts with a UTF-16 byte-order mark (FF FE little-endian,
// FE FF big-endian), as a Windows editor saves "Unicode", is read and
// edited in its own encoding, as the Windows INI service does: each code
// unit is edited as the UTF-8 form of its value, and the result goes back
// with the same mark and byte order. Every sequence of code units comes
// back unchanged, unpaired surrogates too, and so does an odd last byte; a
// NUL code unit ends the readable text. Any other file is taken as bytes:
// ASCII, UTF-8 with or without its mark, or anything else, since the editor
// looks at ASCII only.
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
    // The file's bytes, which must outlive the object.
    explicit IniText(std::string_view datei);
    // Its views point into itself for a UTF-16 file.
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    // The value of a key in the first section of that name, trimmed (UTF-8
    // for a UTF-16 file); nullopt without such a section or key.
    std::optional<std::string_view> Wert(std::string_view abschnitt, std::string_view schluessel) const;

    // The text with the given values in the first section of that name: a
    // key's first line there gets the new value in place of the old one;
    // missing keys are added in the given order after the section's last
    // key line; a missing section is added at the end of the readable text.
    // New lines get the line end of the line they follow, or else the
    // file's first (LF in a file without one). The result is the file's
    // bytes, in its own encoding.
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

    enum class Kodierung { Bytes, Utf16LE, Utf16BE } kodierung_ = Kodierung::Bytes;
    std::string dekodiert_;   // a UTF-16 file's text, each code unit as UTF-8
    std::string_view ueber_;  // a UTF-16 file's odd last byte, kept as it is
    std::string_view text_;   // what is edited: the file's bytes, or dekodiert_
    std::size_t lesbar_;      // the readable text ends here: at the first NUL, or at the end
    std::size_t start_;       // after a byte-order mark
    std::string_view zeilenende_;
    std::vector<Zeile> zeilen_;
};

}  // namespace zorvan
