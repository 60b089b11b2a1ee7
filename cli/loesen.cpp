// zorvan-cli solve: the exact solver on one position, on every column of
// it, or on the positions of standard input.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "befehle.h"
#include "buch.h"
#include "engine.h"
#include "loeser.h"
#include "stellungaufbau.h"

namespace zorvan::cli {

namespace {

using Uhr = std::chrono::steady_clock;

// A signal handler may do very little; a store to a lock-free atomic is allowed. The work itself
// stops where the flag is polled.
void BeiCtrlC(int) { gestoppt.store(true, std::memory_order_relaxed); }

}  // namespace

std::atomic<bool> gestoppt{false};
// With a lock inside the atomic, the store in BeiCtrlC would not be permitted in a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);

void CtrlCStopptLoeser() {
    struct sigaction aktion = {};
    aktion.sa_handler = BeiCtrlC;
    sigemptyset(&aktion.sa_mask);
    // SA_RESETHAND restores the default action after the first signal, so a second Ctrl+C ends the
    // program at once. SA_RESTART lets an interrupted system call such as a read go on instead of
    // failing.
    aktion.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &aktion, nullptr);
}

namespace {

// The position the engine holds, in the solver's terms.
loeser::Stellung AlsStellung(const Engine& e) {
    loeser::Stellung s;
    s.spalten = e.Spalten;
    s.zeilen = e.Zeilen;
    s.obenVerliert = e.ObenVerliert;
    // The engine counts columns and rows from 1, the solver's arrays and bits from 0. Red stones
    // in rows 1 and 3 of column 3 set rot[2] to binary 101, which is 5. A clear bit below the
    // column's height is a Gelb stone, and 16 bits hold up to 16 rows.
    for (int c = 1; c <= e.Spalten; ++c) {
        s.hoehe[c - 1] = e.Hoehe[c];
        for (int r = 1; r <= e.Hoehe[c]; ++r)
            if (e.Brett[c][r] == Rot) s.rot[c - 1] = static_cast<std::uint16_t>(s.rot[c - 1] | (1u << (r - 1)));
    }
    return s;
}

const char* Art(int punkte) { return punkte > 0 ? "win" : punkte < 0 ? "loss" : "draw"; }

// "score=S result=R plies=H", "result=R" (weak) or the proved bounds.
std::string Ergebnis(const loeser::Loesung& l, bool schwach) {
    // Tested first, because punkte and halbzuege are used only for an exact result; otherwise the
    // bounds are all that is proved.
    if (!l.exakt) return "result=unknown score>=" + std::to_string(l.untere) + " score<=" + std::to_string(l.obere);
    if (schwach) return std::string("result=") + Art(l.punkte);
    return "score=" + std::to_string(l.punkte) + " result=" + Art(l.punkte) + " plies=" + std::to_string(l.halbzuege);
}

// The text starts with a space so that callers can append it directly to a result, or an empty
// string in its place.
std::string Aufwand(const loeser::Loesung& l, Uhr::time_point start) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - start).count();
    return " nodes=" + std::to_string(l.knoten) + " ms=" + std::to_string(ms);
}

// Orders exact results for the side that chooses: a win sooner, a loss
// later, is better.
int Rang(const loeser::Loesung& l) {
    // A win in 5 plies ranks 995 and one in 9 ranks 991; a loss in 10 ranks -990, above a loss in
    // 4 at -996. Draws stay between them as long as halbzuege is below 1000. Only exact results
    // may be passed.
    if (l.punkte > 0) return 1000 - l.halbzuege;
    if (l.punkte < 0) return -1000 + l.halbzuege;
    return 0;
}

// A result proved before Ctrl+C still counts; the next one is not begun.
bool Gestoppt(const loeser::Loesung& l) { return !l.exakt && gestoppt.load(std::memory_order_relaxed); }
bool Gestoppt() { return gestoppt.load(std::memory_order_relaxed); }

// Prints a line for each column that is not full, then the best ones, counted from 1 in the
// output. The deadline, if there is one, was set once by Solve and covers all columns together. A
// column without an exact result does not end the loop, but it makes the final line
// "best=unknown", since that column might be the best.
int Spalten(loeser::Loeser& loeser, const loeser::Stellung& s, const Optionen& o) {
    std::string best;
    int bester = 0;
    bool alleExakt = true, erste = true;
    for (int c = 0; c < s.spalten; ++c) {
        if (s.hoehe[c] >= s.zeilen) continue;
        if (Gestoppt()) {
            Melde("solve: stopped by Ctrl+C");
            return 130;
        }
        const auto start = Uhr::now();
        const loeser::Loesung l = loeser.Zugwert(s, c, o.schwach);
        if (Gestoppt(l)) {
            Melde("solve: stopped by Ctrl+C");
            return 130;
        }
        std::printf("col=%d %s%s\n", c + 1, Ergebnis(l, o.schwach).c_str(), o.verbose ? Aufwand(l, start).c_str() : "");
        std::fflush(stdout);
        if (!l.exakt) {
            alleExakt = false;
            continue;
        }
        const int rang = o.schwach ? l.punkte : Rang(l);
        // erste is needed because bester starts at 0, which a losing rank could never exceed. If
        // columns 1, 2 and 4 rank 0, 991 and 991, best goes from "1" to "2" and then to "2,4".
        if (erste || rang > bester) {
            bester = rang;
            best.clear();
            erste = false;
        }
        if (rang == bester) best.append(best.empty() ? "" : ",").append(std::to_string(c + 1));
    }
    std::printf("best=%s\n", alleExakt ? best.c_str() : "unknown");
    return 0;
}

// Reads one position per line and answers each before reading the next. The first bad or finished
// position ends the batch with 2; the results already printed stand.
int Stapel(loeser::Loeser& loeser, Engine& e, const Optionen& o) {
    std::string zeile;
    for (long nummer = 1; std::getline(std::cin, zeile); ++nummer) {
        if (Gestoppt()) {
            Melde("solve: stopped by Ctrl+C at line " + std::to_string(nummer));
            return 130;
        }
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        // Only the text up to the first space or tab is used, so "4433 note" is solved as "4433".
        // An empty line gives no moves and therefore the empty board.
        const std::string zuege = zeile.substr(0, zeile.find_first_of(" \t"));
        Optionen eine = o;
        // StellungAufbauen looks at zuege before brett, so the line takes precedence over a board
        // given in the options.
        eine.zuege = zuege;
        const std::string wo = "solve: line " + std::to_string(nummer) + ": ";
        if (auto fehler = StellungAufbauen(e, eine)) {
            Melde(wo + *fehler);
            return 2;
        }
        if (e.SpielEnde) {
            Melde(wo + "the game is already over in this position");
            return 2;
        }
        // Entries from the line before are dropped, so the effort shown belongs to this position
        // alone. Clearing comes before start is taken and so uses up none of the budget, which is
        // granted anew for each line.
        loeser.TabelleLeeren();
        const auto start = Uhr::now();
        if (o.budgetMs) loeser.Frist(start + std::chrono::milliseconds(*o.budgetMs));
        const loeser::Loesung l = loeser.Loese(AlsStellung(e), o.schwach);
        if (Gestoppt(l)) {
            Melde("solve: stopped by Ctrl+C at line " + std::to_string(nummer));
            return 130;
        }
        // An exact result is the bare score, in weak mode too; otherwise the bounds are written
        // out.
        const std::string wert = l.exakt ? std::to_string(l.punkte) : Ergebnis(l, o.schwach);
        std::printf("%s %s%s\n", zuege.c_str(), wert.c_str(), o.verbose ? Aufwand(l, start).c_str() : "");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int Solve(const Optionen& o) {
    if (!loeser::Passt(o.spalten, o.zeilen)) {
        Melde("solve: the " + std::to_string(o.spalten) + "x" + std::to_string(o.zeilen) +
              " board is too large for the solver (its cells and one more per column must fit in 128, as 9x8 "
              "does)");
        return 2;
    }
    auto e = std::make_unique<Engine>();
    loeser::Stellung s;
    // In batch mode s stays unfilled: Stapel builds a position from each input line and returns
    // before s would be read.
    if (!o.stapel) {
        if (auto fehler = StellungAufbauen(*e, o)) {
            Melde(*fehler);
            return 2;
        }
        if (e->SpielEnde) {
            Melde("solve: the game is already over in this position");
            return 2;
        }
        s = AlsStellung(*e);
    }

    // Before the table is made: touching a large one takes a while, and a
    // Ctrl+C then ended the program without its line.
    CtrlCStopptLoeser();
    const std::size_t bytes =
        o.tabelleMb ? static_cast<std::size_t>(*o.tabelleMb) << 20 : loeser::Loeser::TabelleFuer(o.threads);
    loeser::Loeser loeser(bytes, o.threads);
    loeser.Abbruch(&gestoppt);
    // The solver is handed a pointer to buch, so buch has to live in this scope, through whichever
    // of the three ways of solving follows.
    loeser::Buch buch;
    if (o.buch) {
        // The solver is right without the book, only slower.
        if (auto fehler = buch.Oeffnen(*o.buch))
            Melde("solve: " + *fehler + "; solving without it");
        else if (!buch.Fuer(o.spalten, o.zeilen, o.oben))
            Melde("solve: book " + *o.buch + " is for another board or rule; solving without it");
        else
            loeser.BuchNutzen(&buch);
    }
    if (o.stapel) return Stapel(loeser, *e, o);

    // Taken after the table and the book are ready, so neither counts towards the budget or the
    // time shown.
    const auto start = Uhr::now();
    if (o.budgetMs) loeser.Frist(start + std::chrono::milliseconds(*o.budgetMs));
    if (o.spaltenweise) return Spalten(loeser, s, o);
    const loeser::Loesung l = loeser.Loese(s, o.schwach);
    // Running out of budget is not a stop: the proved bounds are printed and the status is 0.
    if (Gestoppt(l)) {
        Melde("solve: stopped by Ctrl+C");
        return 130;
    }
    std::printf("%s%s\n", Ergebnis(l, o.schwach).c_str(), o.verbose ? Aufwand(l, start).c_str() : "");
    return 0;
}

}  // namespace zorvan::cli
