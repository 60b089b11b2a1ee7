/*
 * Reads INI text into a table of lines with offsets, looks values up in it and produces a new text
 * with some values changed. Changes are cut in at those offsets, so comments, blanks, order and
 * line ends elsewhere stay as they were. UTF-16 input is first recoded so that the same byte-wise
 * parser serves it, and is coded back on output. Reading and writing find their line through the
 * same two searches, so a change hits the line that a lookup reads.
 */
#include "inidatei.h"

#include <algorithm>

namespace zorvan {
namespace {

bool Leer(char c) { return c == ' ' || c == '\t'; }

// Only narrows the view, so the result still points into the original text; the constructor relies
// on this to compute a value's offset.
std::string_view Trimmen(std::string_view s) {
    while (!s.empty() && Leer(s.front())) s.remove_prefix(1);
    while (!s.empty() && Leer(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char Klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool GleichOhneFall(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Klein(x) == Klein(y); });
}

// Where char is signed, a byte such as 0xFF would otherwise widen to a negative number and spoil
// the shifts and comparisons.
unsigned Byte(char c) { return static_cast<unsigned char>(c); }

// Each code unit becomes the UTF-8 form of its own value, a surrogate too
// (a pair gives two sequences of three bytes): the editor sees the ASCII it
// looks for, and Utf16 gives back every sequence of code units as it was.
std::string AusUtf16(std::string_view bytes, bool grossEndian) {
    std::string text;
    text.reserve(bytes.size() / 2 * 3);
    // Takes whole pairs only; an odd last byte is left out. Example: 0x00FC becomes C3 BC, from
    // 0xC0 | 3 and 0x80 | 0x3C.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned u =
            grossEndian ? Byte(bytes[i]) << 8 | Byte(bytes[i + 1]) : Byte(bytes[i + 1]) << 8 | Byte(bytes[i]);
        if (u < 0x80) {
            text += static_cast<char>(u);
        } else if (u < 0x800) {
            text += static_cast<char>(0xC0 | u >> 6);
            text += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | u >> 12);
            text += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return text;
}

// The reverse, for a text of AusUtf16's sequences and ASCII.
std::string Utf16(std::string_view text, bool grossEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const unsigned c = Byte(text[i]);
        const std::size_t laenge = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        // Yields 0 beyond the end, so a sequence cut short is not read past the text. C3 BC gives
        // 3 << 6 | 0x3C = 0xFC again.
        const auto folge = [&](std::size_t k) { return i + k < text.size() ? Byte(text[i + k]) & 0x3F : 0u; };
        const unsigned u = laenge == 1   ? c
                           : laenge == 2 ? (c & 0x1F) << 6 | folge(1)
                                         : (c & 0x0F) << 12 | folge(1) << 6 | folge(2);
        i += laenge;
        const char hoch = static_cast<char>(u >> 8), tief = static_cast<char>(u & 0xFF);
        bytes += grossEndian ? hoch : tief;
        bytes += grossEndian ? tief : hoch;
    }
    return bytes;
}

}  // namespace

IniText::IniText(std::string_view datei) : text_(datei) {
    if (datei.starts_with("\xFF\xFE") || datei.starts_with("\xFE\xFF")) {
        kodierung_ = datei[0] == '\xFF' ? Kodierung::Utf16LE : Kodierung::Utf16BE;
        // Rounded down to whole units. Of a file of 7 bytes, 2 are the mark, 4 are decoded and 1
        // goes to ueber_, which MitWerten appends unchanged.
        const std::string_view einheiten = datei.substr(2, (datei.size() - 2) / 2 * 2);
        ueber_ = datei.substr(2 + einheiten.size());
        dekodiert_ = AusUtf16(einheiten, kodierung_ == Kodierung::Utf16BE);
        text_ = dekodiert_;
    }
    const std::string_view text = text_;
    // Parsing stops at the first NUL; without one, find gives npos and min the full size. What
    // follows the NUL stays in the text and is written out again.
    lesbar_ = std::min(text.find('\0'), text.size());
    // The UTF-8 mark is skipped for parsing, or it would hide a "[" at the very start, but it
    // stays in text_ and so in the output.
    start_ = text.starts_with("\xEF\xBB\xBF") && lesbar_ >= 3 ? 3 : 0;
    // A line ends at LF, CR LF or a lone CR.
    for (std::size_t i = start_; i < lesbar_;) {
        Zeile z{};
        z.anfang = i;
        while (i < lesbar_ && text[i] != '\n' && text[i] != '\r') ++i;
        z.ende = i;
        if (i < lesbar_ && text[i] == '\r') ++i;
        // Takes an LF only as the line end itself or right after its CR. "\r\r\n" is thus two
        // lines, one ended by CR and an empty one ended by CR LF.
        if (i < lesbar_ && text[i] == '\n' && (i == z.ende || text[i - 1] == '\r')) ++i;
        // Equal to ende only for a last line without a line end; MitWerten tests for exactly that.
        z.naechste = i;
        if (zeilenende_.empty() && z.naechste > z.ende) zeilenende_ = text.substr(z.ende, z.naechste - z.ende);

        const std::string_view inhalt = text.substr(z.anfang, z.ende - z.anfang);
        const std::size_t erstes = std::min(inhalt.find_first_not_of(" \t"), inhalt.size());
        const std::size_t klammer = inhalt.find(']');
        // The first "=" divides, so "a=b=c" has the key "a" and the value "b=c".
        const std::size_t gleich = inhalt.find('=');
        if (erstes < inhalt.size() && inhalt[erstes] == '[' && klammer != std::string_view::npos) {
            // A "[" without its "]" makes no section: the lines after it
            // stay in the section before.
            z.art = Zeile::Abschnitt;
            z.name = Trimmen(inhalt.substr(erstes + 1, klammer - erstes - 1));
        } else if (erstes < inhalt.size() && inhalt[erstes] != ';' && gleich != std::string_view::npos) {
            z.art = Zeile::Schluessel;
            z.name = Trimmen(inhalt.substr(0, gleich));
            const std::string_view wert = Trimmen(inhalt.substr(gleich + 1));
            // For "Ton = 1 " at offset 0 the value spans 6 to 7, so blanks around it survive a
            // change. An empty value sits at the end of the line, behind any blanks.
            z.wertAnfang = wert.empty() ? z.ende : static_cast<std::size_t>(wert.data() - text.data());
            z.wertEnde = z.wertAnfang + wert.size();
        } else {
            z.art = Zeile::Sonst;
        }
        zeilen_.push_back(z);
    }
    if (zeilenende_.empty()) zeilenende_ = "\n";
}

// Gives the index of the header and the index after the section's last line. Of several sections
// with the same name only the first counts.
std::optional<std::pair<std::size_t, std::size_t>> IniText::Bereich(std::string_view abschnitt) const {
    for (std::size_t i = 0; i < zeilen_.size(); ++i) {
        if (zeilen_[i].art != Zeile::Abschnitt || !GleichOhneFall(zeilen_[i].name, abschnitt)) continue;
        std::size_t ende = i + 1;
        while (ende < zeilen_.size() && zeilen_[ende].art != Zeile::Abschnitt) ++ende;
        return std::pair{i, ende};
    }
    return std::nullopt;
}

// Begins behind the header; with a repeated key the first one wins.
const IniText::Zeile* IniText::Finde(std::pair<std::size_t, std::size_t> bereich, std::string_view schluessel) const {
    for (std::size_t i = bereich.first + 1; i < bereich.second; ++i)
        if (zeilen_[i].art == Zeile::Schluessel && GleichOhneFall(zeilen_[i].name, schluessel)) return &zeilen_[i];
    return nullptr;
}

// nullopt means that section or key is absent; "key=" gives an empty view instead. The view lasts
// only as long as the text it points into.
std::optional<std::string_view> IniText::Wert(std::string_view abschnitt, std::string_view schluessel) const {
    const auto bereich = Bereich(abschnitt);
    const Zeile* z = bereich ? Finde(*bereich, schluessel) : nullptr;
    if (!z) return std::nullopt;
    return text_.substr(z->wertAnfang, z->wertEnde - z->wertAnfang);
}

// Leaves the object as it is. All changes are noted with offsets into the old text and applied in
// one pass, so no change shifts the place of another.
std::string IniText::MitWerten(std::string_view abschnitt,
                               const std::vector<std::pair<std::string_view, std::string>>& werte) const {
    struct Aenderung {
        std::size_t von, bis;
        std::string text;
    };
    std::vector<Aenderung> aenderungen;
    std::string neu;  // the lines to add
    std::string_view ende = zeilenende_;
    // Holds ende by reference, so the line end chosen further down applies to the lines added
    // after it.
    const auto zeile = [&](std::string_view links, std::string_view mitte, std::string_view rechts) {
        neu.append(links).append(mitte).append(rechts).append(ende);
    };

    const auto bereich = Bereich(abschnitt);
    std::size_t einfuegen = lesbar_;  // where new lines go
    bool abgeschlossen = zeilen_.empty() || zeilen_.back().naechste > zeilen_.back().ende;
    if (bereich) {
        // After the section's last key line, or after its header.
        const Zeile* letzte = &zeilen_[bereich->first];
        for (std::size_t i = bereich->first + 1; i < bereich->second; ++i)
            if (zeilen_[i].art == Zeile::Schluessel) letzte = &zeilen_[i];
        // Blank lines and comments after the last key thus stay behind the new lines. Adding y=2
        // to "[A]\nx=1" gives "[A]\nx=1\ny=2\n".
        einfuegen = letzte->naechste;
        abgeschlossen = letzte->naechste > letzte->ende;
        // The line end of the line they follow: in a file of mixed line
        // ends, a lone CR before an old LF would join them into one.
        if (abgeschlossen) ende = text_.substr(letzte->ende, letzte->naechste - letzte->ende);
        for (const auto& [schluessel, wert] : werte) {
            if (const Zeile* z = Finde(*bereich, schluessel))
                aenderungen.push_back({z->wertAnfang, z->wertEnde, wert});
            else
                zeile(schluessel, "=", wert);
        }
    } else {
        zeile("[", abschnitt, "]");
        for (const auto& [schluessel, wert] : werte) zeile(schluessel, "=", wert);
    }
    if (!neu.empty()) {
        // A last line without its line end gets one before the new lines.
        if (!abgeschlossen) neu.insert(0, ende);
        aenderungen.push_back({einfuegen, einfuegen, neu});
    }

    // A value at the very end of the readable text goes before new lines there.
    std::stable_sort(aenderungen.begin(), aenderungen.end(),
                     [](const Aenderung& a, const Aenderung& b) { return a.von < b.von; });
    std::string ergebnis;
    ergebnis.reserve(text_.size() + neu.size() + 64);
    std::size_t bisher = 0;
    for (const Aenderung& a : aenderungen) {
        // Copies the untouched stretch before the change. This needs ascending ranges that do not
        // overlap, as the length is unsigned.
        ergebnis.append(text_.substr(bisher, a.von - bisher));
        ergebnis += a.text;
        bisher = a.bis;
    }
    ergebnis.append(text_.substr(bisher));
    if (kodierung_ == Kodierung::Bytes) return ergebnis;
    const bool gross = kodierung_ == Kodierung::Utf16BE;
    // The byte order mark was cut off before decoding and is put back here.
    return (gross ? "\xFE\xFF" : "\xFF\xFE") + Utf16(ergebnis, gross) + std::string(ueber_);
}

}  // namespace zorvan
