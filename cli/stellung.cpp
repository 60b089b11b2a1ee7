/*
 * Turns the position given on the command line into engine state: it sizes the engine, starts a
 * new game, then either plays a move string or writes a drawn board straight into the cells. Input
 * is checked piece by piece as it is applied, and the first fault comes back as a finished
 * message, with the stones placed before it still on the engine. The board path sets the side to
 * move and the end of the game itself, since it places stones without playing moves.
 */
#include "stellung.h"

#include <vector>

namespace zorvan::cli {

namespace {

std::string Groesse(const Engine& e) { return std::to_string(e.Spalten) + "x" + std::to_string(e.Zeilen); }

std::optional<std::string> ZuegeSpielen(Engine& e, const std::string& zuege) {
    for (std::size_t k = 0; k < zuege.size(); ++k) {
        const char z = zuege[k];
        const std::string wo = "--moves: move " + std::to_string(k + 1) + " ('" + Zeigbar(z) + "'): ";
        // The order of these checks matters: 0 and columns past the board are turned away before c
        // indexes Hoehe. With k moves played, the refused one is number k + 1, so a game ended by
        // move 7 is reported at move 8.
        const int c = SpalteVonZeichen(z);
        if (c == 0) return wo + "not a column (1-9, a-g)";
        if (c > e.Spalten) return wo + "column " + std::to_string(c) + " is off the " + Groesse(e) + " board";
        if (e.SpielEnde) return wo + "the game is already over after move " + std::to_string(k);
        if (e.Hoehe[c] >= e.Zeilen) return wo + "column " + std::to_string(c) + " is full";
        e.MenschZug(c, /*blinken=*/false);
    }
    return std::nullopt;
}

std::optional<std::string> BrettSetzen(Engine& e, const std::string& text, std::optional<Zelle> amZug) {
    std::vector<std::string> reihen;
    std::size_t anfang = 0;
    for (;;) {
        const auto strich = text.find('/', anfang);
        reihen.push_back(text.substr(anfang, strich == std::string::npos ? std::string::npos : strich - anfang));
        if (strich == std::string::npos) break;
        anfang = strich + 1;
    }
    // Fewer rows than the board has are accepted, and the rows above stay as NeuesSpiel left them.
    // Empty text still yields one row, of 0 cells, which the width check below refuses.
    if (reihen.size() > e.Zeilen)
        return "--board: " + std::to_string(reihen.size()) + " rows, the " + Groesse(e) + " board has " +
               std::to_string(e.Zeilen);

    int anzahl[2] = {0, 0};
    for (std::size_t r = 0; r < reihen.size(); ++r) {
        const std::string& reihe = reihen[r];
        const int zeile = static_cast<int>(r) + 1;
        const std::string wo = "--board: row " + std::to_string(zeile);
        if (reihe.size() != e.Spalten)
            return wo + " ('" + Zeigbar(reihe) + "'): " + std::to_string(reihe.size()) + " cells, the " + Groesse(e) +
                   " board has " + std::to_string(e.Spalten) + " columns";
        for (int c = 1; c <= e.Spalten; ++c) {
            const char z = reihe[c - 1];
            const std::string feld = wo + ", column " + std::to_string(c);
            if (z == '.') continue;
            if (z != 'R' && z != 'G') return feld + ": '" + Zeigbar(z) + "' is not R, G or .";
            // Rows come bottom first, so Hoehe[c] equals zeile - 1 only while column c has no gap.
            // With "R....../......./R......" the third row finds Hoehe[1] at 1 instead of 2.
            if (e.Hoehe[c] != zeile - 1) return feld + ": stone above an empty cell";
            const Zelle farbe = z == 'R' ? Rot : Gelb;
            e.Brett[c][zeile] = farbe;
            e.Hoehe[c] = static_cast<std::uint8_t>(zeile);
            ++anzahl[farbe];
        }
    }

    // Without --to-move: Rot when both colours have as many stones, else Gelb.
    if (amZug)
        e.AmZug = *amZug;
    else
        e.AmZug = anzahl[Rot] == anzahl[Gelb] ? Rot : Gelb;
    // The stones went into Brett and Hoehe directly, so Abgleichen has to run before SpielIstAus
    // looks for lines.
    e.Abgleichen();
    e.SpielEnde = SpielIstAus(e);
    return std::nullopt;
}

}  // namespace

int SpalteVonZeichen(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'g') return c - 'a' + 10;
    if (c >= 'A' && c <= 'G') return c - 'A' + 10;
    // Columns count from 1, so 0 cannot be mistaken for one; the character '0' ends here too.
    return 0;
}

bool SpielIstAus(Engine& e) {
    bool voll = true;
    for (int c = 1; c <= e.Spalten; ++c)
        if (e.Hoehe[c] < e.Zeilen) voll = false;
    // Not PruefeSpielEnde: its blinking restores every listed cell to the
    // colour of the first, which would repaint a hand-made board that holds
    // lines of both colours.
    const bool reihe = e.PruefeReihen(/*blinken=*/false);
    // A stone in the top row matters only under the ObenVerliert rule; without it, only a full
    // board or a line ends the game.
    return voll || reihe || (e.ObenVerliert && e.ObenBelegt());
}

std::optional<std::string> StellungAufbauen(Engine& e, const Optionen& o) {
    // NeuesSpiel takes no arguments here, so size and rule must be in the fields first. The casts
    // keep only eight bits, so o must already hold sizes that fit.
    e.Spalten = static_cast<std::uint8_t>(o.spalten);
    e.Zeilen = static_cast<std::uint8_t>(o.zeilen);
    e.ObenVerliert = o.oben;
    e.NeuesSpiel();
    if (o.zuege) {
        if (auto fehler = ZuegeSpielen(e, *o.zuege)) return fehler;
        e.Abgleichen();
    } else if (o.brett) {
        if (auto fehler = BrettSetzen(e, *o.brett, o.amZug)) return fehler;
    }
    return std::nullopt;
}

}  // namespace zorvan::cli
