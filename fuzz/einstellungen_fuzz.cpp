// Any bytes as a settings file. Writing the settings into them must give a
// file that reads back what was written, in which every line but those of
// our six keys is the old one byte for byte (new lines for missing keys or
// the section aside), whose part from the first NUL on is the old one, and
// which a second write leaves as it is.
//
// A file with a UTF-16 byte-order mark is checked through an image of its
// code units in bytes, made here without the editor's own conversion: the
// file must read as its image reads, and be written as the image is, in
// UTF-16 again with the same mark, byte order and odd last byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "einstellungen.h"
#include "inidatei.h"

using zorvan::Einstellungen;

namespace {

constexpr std::array<std::string_view, 6> Schluessel = {"Spalten",      "Zeilen", "Stufe",
                                                        "ObenVerliert", "Ton",    "Autoantwort"};

struct Zeile {
    std::string_view inhalt, ende;
};

// Lines end at LF, CR LF or a lone CR; the text ends at the first NUL.
std::vector<Zeile> Zeilen(std::string_view text) {
    std::vector<Zeile> zeilen;
    while (!text.empty()) {
        const std::size_t i = std::min(text.find_first_of("\r\n"), text.size());
        std::size_t n = i < text.size() ? 1 : 0;
        if (n && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') n = 2;
        zeilen.push_back({text.substr(0, i), text.substr(i, n)});
        text.remove_prefix(i + n);
    }
    return zeilen;
}

bool GleichOhneFall(std::string_view a, std::string_view b) {
    const auto klein = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return klein(x) == klein(y); });
}

std::string_view Trimmen(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Which of our keys a line of "key = value" holds, or -1; with the value's
// place.
int Unser(std::string_view inhalt, std::size_t& von, std::size_t& bis) {
    const std::size_t gleich = inhalt.find('=');
    if (gleich == std::string_view::npos) return -1;
    const std::string_view wert = Trimmen(inhalt.substr(gleich + 1));
    von = wert.empty() ? inhalt.size() : static_cast<std::size_t>(wert.data() - inhalt.data());
    bis = von + wert.size();
    for (std::size_t k = 0; k < Schluessel.size(); ++k)
        if (GleichOhneFall(Trimmen(inhalt.substr(0, gleich)), Schluessel[k])) return static_cast<int>(k);
    return -1;
}

[[noreturn]] void Fehler() { __builtin_trap(); }

// Writes other values into a file taken as bytes and checks the result
// (see the top); gives the values and the written file.
std::pair<Einstellungen, std::string> Pruefe(std::string_view text) {
    const Einstellungen gelesen = zorvan::LiesEinstellungenAusText(text);

    // Values other than the file holds, so that every key changes.
    const zorvan::IniText alt(text);
    const auto anders = [&](std::string_view schluessel, int a, int b) {
        return alt.Wert("Optionen", schluessel) == std::to_string(a) ? b : a;
    };
    Einstellungen e;
    e.Spalten = anders("Spalten", 4 + static_cast<int>(text.size() % 13), 16);
    e.Zeilen = anders("Zeilen", 6, 7);
    e.Stufe = gelesen.Stufe == 12 ? 1 : 12;
    e.ObenVerliert = !gelesen.ObenVerliert;
    e.Ton = !gelesen.Ton;
    e.Autoantwort = !gelesen.Autoantwort;
    const std::array<std::string, 6> soll = {std::to_string(e.Spalten), std::to_string(e.Zeilen),
                                             std::to_string(e.Stufe),   std::to_string(e.ObenVerliert),
                                             std::to_string(e.Ton),     std::to_string(e.Autoantwort)};

    std::string neu = zorvan::EinstellungenEinfuegen(text, e);

    // Read back: our values, all six of them.
    const Einstellungen zurueck = zorvan::LiesEinstellungenAusText(neu);
    if (zurueck.Stufe != e.Stufe || zurueck.ObenVerliert != e.ObenVerliert || zurueck.Ton != e.Ton ||
        zurueck.Autoantwort != e.Autoantwort)
        Fehler();
    const zorvan::IniText ini(neu);
    for (std::size_t k = 0; k < Schluessel.size(); ++k)
        if (ini.Wert("Optionen", Schluessel[k]) != soll[k]) Fehler();

    // From the first NUL on, the old bytes; a byte-order mark stays.
    const std::size_t nul = std::min(text.find('\0'), text.size());
    const std::string_view rest = text.substr(nul);
    if (!std::string_view(neu).ends_with(rest)) Fehler();
    std::string_view lesbar(neu.data(), neu.size() - rest.size());
    std::string_view lesbarAlt = text.substr(0, nul);
    if (lesbarAlt.starts_with("\xEF\xBB\xBF")) {
        if (!lesbar.starts_with("\xEF\xBB\xBF")) Fehler();
        lesbar.remove_prefix(3);
        lesbarAlt.remove_prefix(3);
    }

    // Line by line: each old line is there as it was, or, once per key, with
    // only our value changed; the lines between are new ones of ours.
    const auto vorher = Zeilen(lesbarAlt);
    const auto nachher = Zeilen(lesbar);
    std::array<int, 6> geaendert{};
    std::size_t i = 0;
    for (std::size_t j = 0; j < nachher.size(); ++j) {
        const Zeile& n = nachher[j];
        std::size_t von = 0, bis = 0;
        const int k = Unser(n.inhalt, von, bis);
        if (i < vorher.size()) {
            const Zeile& v = vorher[i];
            // The last old line may get a line end before new lines.
            const bool endeGleich = v.ende == n.ende || (i + 1 == vorher.size() && v.ende.empty());
            if (v.inhalt == n.inhalt && endeGleich) {
                ++i;
                continue;
            }
            std::size_t avon = 0, abis = 0;
            if (k >= 0 && endeGleich && Unser(v.inhalt, avon, abis) == k && avon == von &&
                n.inhalt.substr(0, von) == v.inhalt.substr(0, avon) && n.inhalt.substr(bis) == v.inhalt.substr(abis) &&
                n.inhalt.substr(von, bis - von) == soll[k]) {
                if (++geaendert[k] > 1) Fehler();
                ++i;
                continue;
            }
        }
        // A new line: the section's header or "Key=value".
        if (n.inhalt == "[Optionen]") continue;
        if (k < 0 || n.inhalt != std::string(Schluessel[k]) + "=" + soll[k] || ++geaendert[k] > 1) Fehler();
    }
    if (i != vorher.size()) Fehler();

    // A second write changes nothing.
    if (zorvan::EinstellungenEinfuegen(neu, e) != neu) Fehler();
    return {e, std::move(neu)};
}

// The image of UTF-16 code units in bytes: ASCII as itself, any other unit
// as three bytes of 0x80 and up (a lead of 0xF0..0xF3, then 7 bits each),
// so that lines, sections and keys stand where they stand in the file. A
// U+FEFF first (a second mark) becomes the UTF-8 mark: the editor skips it.
std::string Abbild(std::string_view einheiten, bool gross) {
    std::string bild;
    for (std::size_t i = 0; i + 1 < einheiten.size(); i += 2) {
        const auto a = static_cast<unsigned char>(einheiten[i]), b = static_cast<unsigned char>(einheiten[i + 1]);
        const unsigned u = gross ? (a << 8 | b) : (b << 8 | a);
        if (i == 0 && u == 0xFEFF)
            bild += "\xEF\xBB\xBF";
        else if (u < 0x80)
            bild += static_cast<char>(u);
        else
            bild += {static_cast<char>(0xF0 | u >> 14), static_cast<char>(0x80 | (u >> 7 & 0x7F)),
                     static_cast<char>(0x80 | (u & 0x7F))};
    }
    return bild;
}

// The reverse, back to UTF-16 bytes.
std::string AusAbbild(std::string_view bild, bool gross) {
    std::string einheiten;
    const auto einheit = [&](unsigned u) {
        einheiten += static_cast<char>(gross ? u >> 8 : u & 0xFF);
        einheiten += static_cast<char>(gross ? u & 0xFF : u >> 8);
    };
    std::size_t i = 0;
    if (bild.starts_with("\xEF\xBB\xBF")) {
        einheit(0xFEFF);
        i = 3;
    }
    for (; i < bild.size();) {
        const auto c = static_cast<unsigned char>(bild[i]);
        if (c < 0x80) {
            einheit(c);
            ++i;
            continue;
        }
        if (c < 0xF0 || i + 2 >= bild.size()) Fehler();
        einheit((c & 0x03) << 14 | (static_cast<unsigned char>(bild[i + 1]) & 0x7F) << 7 |
                (static_cast<unsigned char>(bild[i + 2]) & 0x7F));
        i += 3;
    }
    return einheiten;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    if (!text.starts_with("\xFF\xFE") && !text.starts_with("\xFE\xFF")) {
        Pruefe(text);
        return 0;
    }
    const bool gross = text[0] == '\xFE';
    const std::string_view marke = text.substr(0, 2), ueber = text.substr(2 + (groesse - 2) / 2 * 2);
    const std::string bild = Abbild(text.substr(2, groesse - 2 - ueber.size()), gross);

    const Einstellungen gelesen = zorvan::LiesEinstellungenAusText(text),
                        bildGelesen = zorvan::LiesEinstellungenAusText(bild);
    if (gelesen.Stufe != bildGelesen.Stufe || gelesen.ObenVerliert != bildGelesen.ObenVerliert ||
        gelesen.Ton != bildGelesen.Ton || gelesen.Autoantwort != bildGelesen.Autoantwort)
        Fehler();
    const auto [e, bildNeu] = Pruefe(bild);
    const std::string neu = zorvan::EinstellungenEinfuegen(text, e);
    if (neu != std::string(marke) + AusAbbild(bildNeu, gross) + std::string(ueber)) Fehler();
    if (zorvan::EinstellungenEinfuegen(neu, e) != neu) Fehler();
    return 0;
}
