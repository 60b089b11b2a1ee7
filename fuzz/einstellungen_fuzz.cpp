// Any bytes as a settings file: reading must not crash or hang, and writing
// the settings into the bytes must give a file that reads back what was
// written and keeps its lines when written again (SimpleIni may place the
// blank lines differently the second time).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "einstellungen.h"

using zorvan::Einstellungen;

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The lines that are not blank.
std::vector<std::string_view> Zeilen(std::string_view text) {
    std::vector<std::string_view> zeilen;
    while (!text.empty()) {
        const auto ende = std::min(text.find('\n'), text.size());
        if (ende > 0) zeilen.push_back(text.substr(0, ende));
        text.remove_prefix(std::min(ende + 1, text.size()));
    }
    return zeilen;
}

bool Gleich(const Einstellungen& a, const Einstellungen& b) {
    return a.Stufe == b.Stufe && a.ObenVerliert == b.ObenVerliert && a.Ton == b.Ton &&
           a.Autoantwort == b.Autoantwort;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    const Einstellungen gelesen = zorvan::LiesEinstellungenAusText(text);

    // Other values than the file holds, so that every key changes.
    Einstellungen e = gelesen;
    e.Spalten = 4 + static_cast<int>(groesse % 13);
    e.Stufe = gelesen.Stufe == 12 ? 1 : 12;
    e.ObenVerliert = !gelesen.ObenVerliert;
    e.Ton = !gelesen.Ton;
    e.Autoantwort = !gelesen.Autoantwort;

    const std::string neu = zorvan::EinstellungenEinfuegen(text, e);
    if (!Gleich(zorvan::LiesEinstellungenAusText(neu), e)) __builtin_trap();
    // A byte-order mark inside the file can begin a key that is first in the
    // written file, where SimpleIni then skips it as the file's mark.
    if (text.find(Bom, 1) != std::string_view::npos) return 0;
    if (Zeilen(zorvan::EinstellungenEinfuegen(neu, e)) != Zeilen(neu)) __builtin_trap();
    return 0;
}
