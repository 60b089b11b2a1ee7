/*
 * Turns the position options into a position on the engine and words the message when that fails.
 * StellungAufbauen fills in the board size and rule, then hands over to the move path or the board
 * path, or sets up an empty board. Moves are tried by the engine first and explained only if it
 * stops early, while a board is checked row by row before the engine sees it. Callers must still
 * test SpielEnde themselves, because a finished game is no error here.
 */
#include "stellungaufbau.h"

#include <array>
#include <vector>

namespace zorvan::cli {

namespace {

std::string Groesse(const Stellung& s) { return std::to_string(s.spalten) + "x" + std::to_string(s.zeilen); }

// The engine plays the moves; a move it stops before is explained here.
std::optional<std::string> ZuegeSpielen(Engine& e, Stellung s, const std::string& zuege) {
    s.zuege = zuege;
    // Aufstellen returns how many moves it played, so k is also the index of the first one
    // refused. It is below zuege.size() from here on, which makes zuege[k] valid.
    const std::size_t k = static_cast<std::size_t>(e.Aufstellen(s));
    if (k == zuege.size()) return std::nullopt;
    const std::string wo = "--moves: move " + std::to_string(k + 1) + " (" + ZeichenZitat(zuege, k) + "): ";
    const int c = SpalteVonZeichen(zuege[k]);
    if (c == 0) return wo + "not a column (1-9, a-g)";
    if (c > s.spalten) return wo + "column " + std::to_string(c) + " is off the " + Groesse(s) + " board";
    // Asked before the full column, which is the cause left over when nothing else fits.
    // "12121213" stops at k = 7: move 7 made four in column 1, so move 8 is reported as coming
    // after the end.
    if (e.SpielEnde) return wo + "the game is already over after move " + std::to_string(k);
    return wo + "column " + std::to_string(c) + " is full";
}

// Rows are separated by '/' and start at the bottom; rows left out at the top stay empty. On a
// 7-column board, "RG...../R......" puts a second R on the first, and with two R to one G it is
// Gelb's move.
std::optional<std::string> BrettSetzen(Engine& e, Stellung s, const std::string& text, std::optional<Zelle> amZug) {
    std::vector<std::string> reihen;
    std::size_t anfang = 0;
    // A '/' at the end, or an empty text, yields an empty row, which the cell count below then
    // rejects.
    for (;;) {
        const auto strich = text.find('/', anfang);
        reihen.push_back(text.substr(anfang, strich == std::string::npos ? std::string::npos : strich - anfang));
        if (strich == std::string::npos) break;
        anfang = strich + 1;
    }
    if (reihen.size() > static_cast<std::size_t>(s.zeilen))
        return "--board: " + std::to_string(reihen.size()) + " rows, the " + Groesse(s) + " board has " +
               std::to_string(s.zeilen);

    // Indexed by Zelle, so Rot and Gelb must be 0 and 1.
    int anzahl[2] = {0, 0};
    std::array<int, MaxSpalten + 1> hoehe{};
    for (std::size_t r = 0; r < reihen.size(); ++r) {
        const std::string& reihe = reihen[r];
        const int zeile = static_cast<int>(r) + 1;
        const std::string wo = "--board: row " + std::to_string(zeile);
        // A wrong character first: a character of several bytes would
        // otherwise show as a wrong number of cells.
        for (std::size_t k = 0; k < reihe.size(); ++k)
            if (reihe[k] != 'R' && reihe[k] != 'G' && reihe[k] != '.')
                return wo + ", column " + std::to_string(k + 1) + ": " + ZeichenZitat(reihe, k) + " is not R, G or .";
        if (reihe.size() != static_cast<std::size_t>(s.spalten))
            return wo + " (" + Zitat(reihe) + "): " + std::to_string(reihe.size()) + " cells, the " + Groesse(s) +
                   " board has " + std::to_string(s.spalten) + " columns";
        for (int c = 1; c <= s.spalten; ++c) {
            const char z = reihe[c - 1];
            const std::string feld = wo + ", column " + std::to_string(c);
            if (z == '.') continue;
            // hoehe[c] is the row of the topmost stone so far. A stone in row 3 over a height of 1
            // means that row 2 is empty.
            if (hoehe[c] != zeile - 1) return feld + ": stone above an empty cell";
            const Zelle farbe = z == 'R' ? Rot : Gelb;
            s.brett[c][zeile] = farbe;
            hoehe[c] = zeile;
            ++anzahl[farbe];
        }
    }

    // Rot moves first, so a game leaves Rot as many stones as Gelb (Rot to
    // move) or one more (Gelb to move).
    const std::string steine = " (R " + std::to_string(anzahl[Rot]) + ", G " + std::to_string(anzahl[Gelb]) + ")";
    if (anzahl[Gelb] > anzahl[Rot])
        return "--board: Gelb has more stones than Rot" + steine + "; Rot moves first, so no game reaches this";
    if (anzahl[Rot] > anzahl[Gelb] + 1)
        return "--board: Rot has more than one stone more than Gelb" + steine + "; no game reaches this";
    const Zelle nachSteinen = anzahl[Rot] == anzahl[Gelb] ? Rot : Gelb;
    if (amZug && *amZug != nachSteinen)
        return std::string("--to-move ") + (*amZug == Rot ? "R" : "G") + ": the stones" + steine + " say " +
               (nachSteinen == Rot ? "Rot" : "Gelb") + " is to move";
    s.amZug = nachSteinen;

    // The lines are read from the engine's own bits, so the position has to be set up first and
    // stays there even when this test fails. Lines of a single colour pass.
    e.Aufstellen(s);
    if (e.Bits().HatReihe(Rot) && e.Bits().HatReihe(Gelb))
        return "--board: lines of four of both colours; a game ends at the first line";
    return std::nullopt;
}

}  // namespace

// Moves win over a board when both are set, and Stapel relies on that. amZug is looked at only
// together with a board.
std::optional<std::string> StellungAufbauen(Engine& e, const Optionen& o) {
    const Stellung neu{.spalten = o.spalten, .zeilen = o.zeilen, .obenVerliert = o.oben};
    if (o.zuege) return ZuegeSpielen(e, neu, *o.zuege);
    if (o.brett) return BrettSetzen(e, neu, *o.brett, o.amZug);
    e.Aufstellen(neu);
    return std::nullopt;
}

}  // namespace zorvan::cli
