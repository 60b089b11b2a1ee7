// zorvan-cli book: the opening book made on several threads, or a sample of
// one re-checked.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "befehle.h"
#include "buch.h"
#include "buchbau.h"

namespace zorvan::cli {

namespace {

using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::time_point seit) { return std::chrono::duration<double>(Uhr::now() - seit).count(); }

// "1:02:03" or "2:03".
std::string Dauer(double sekunden) {
    // Adding 0.5 before the truncating cast rounds to the nearest second, so 3599.6 becomes 3600
    // and prints as "1:00:00" rather than "60:00".
    const long s = static_cast<long>(sekunden + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// The progress line on standard error: redrawn in place about once a
// second on a terminal, a line every half minute into a file.
class Fortschritt {
public:
    explicit Fortschritt(const char* was) : was_(was), terminal_(isatty(STDERR_FILENO) == 1) {}

    // The rate counts only what this run did, fertig minus zuvor, so work taken over from before
    // does not make the estimate too hopeful. With 500 of 2000 done, 200 of them before, and 100 s
    // gone, the rate is 3/s and the remaining 1500 take "8:20". The counts are unsigned: fertig
    // must be at least zuvor and at most gesamt, or the differences wrap. With immer set, the time
    // limit is skipped.
    void Melden(std::size_t fertig, std::size_t gesamt, std::size_t zuvor, bool immer = false) {
        const double t = cli::Sekunden(start_);
        if (!immer && t - zuletzt_ < (terminal_ ? 1.0 : 30.0)) return;
        zuletzt_ = t;
        const double rate = t > 0 ? static_cast<double>(fertig - zuvor) / t : 0;
        const std::string rest = rate > 0 ? Dauer(static_cast<double>(gesamt - fertig) / rate) : "?";
        // On a terminal "\r" goes back to the start of the line and "\033[K" erases what a longer
        // earlier text left behind.
        std::fprintf(stderr, "%szorvan-cli: %s: %zu/%zu done, %.1f/s, %s left, %s so far%s", terminal_ ? "\r" : "",
                     was_, fertig, gesamt, rate, rest.c_str(), Dauer(t).c_str(), terminal_ ? "\033[K" : "\n");
        gezeigt_ = true;
    }
    // Ends a line redrawn in place, before any other output.
    void Schluss() {
        // Only a line redrawn in place is still open; in a file each line already ended with its
        // own newline. Clearing gezeigt_ makes a second call print nothing.
        if (terminal_ && gezeigt_) std::fputc('\n', stderr);
        gezeigt_ = false;
    }
    double Sekunden() const { return cli::Sekunden(start_); }

private:
    const char* was_;
    bool terminal_;
    bool gezeigt_ = false;
    Uhr::time_point start_ = Uhr::now();
    double zuletzt_ = 0;
};

// The cast comes before the shift, so that megabytes become bytes in size_t: 2048 << 20 would
// overflow an int. Without a table option, 256 MB give 268435456 bytes.
std::size_t Tabelle(const Optionen& o) {
    return static_cast<std::size_t>(o.tabelleMb ? *o.tabelleMb : 256) << 20;
}

// Returns 2 when the book cannot be opened, 1 when the check reports an error, 130 after Ctrl+C
// and 0 otherwise. The error is tested before the stop flag, so a fault found is still reported
// when Ctrl+C came as well.
int Pruefen(const Optionen& o) {
    loeser::Buch buch;
    const auto start = Uhr::now();
    if (auto fehler = buch.Oeffnen(*o.buchPruefen)) {
        Melde("book: " + *fehler);
        return 2;
    }
    const auto ladeUs = std::chrono::duration_cast<std::chrono::microseconds>(Uhr::now() - start).count();
    loeser::Pruefauftrag a;
    a.stichprobe = o.stichprobe ? *o.stichprobe : 100;
    a.seed = o.seed ? *o.seed : 1;
    a.threads = o.threads;
    a.tabellenBytes = Tabelle(o);
    a.abbruch = &gestoppt;
    Fortschritt f("book --check");
    // The callback holds f by reference, so f must outlive BuchPruefen. A check starts from
    // nothing, hence zuvor is 0.
    a.melden = [&](std::size_t geprueft, std::size_t gesamt) { f.Melden(geprueft, gesamt, 0); };
    CtrlCStopptLoeser();
    std::size_t geprueft = 0;
    const auto fehler = loeser::BuchPruefen(buch, a, geprueft);
    f.Schluss();
    if (fehler) {
        Melde("book: " + *o.buchPruefen + ": " + *fehler);
        return 1;
    }
    if (gestoppt.load()) {
        Melde("book: stopped by Ctrl+C after " + std::to_string(geprueft) + " entries checked");
        return 130;
    }
    std::printf("checked=%zu entries=%zu depth=%d load_us=%lld s=%.0f\n", geprueft, buch.Anzahl(), buch.Tiefe(),
                static_cast<long long>(ladeUs), f.Sekunden());
    return 0;
}

}  // namespace

// Without buchPruefen, both buchTiefe and buchAus are dereferenced untested, so they must be set
// before this is called.
int Book(const Optionen& o) {
    if (o.buchPruefen) return Pruefen(o);
    // 7x6 needs 7 * 7 + 7 = 56 bits and fits; 8x7 needs 8 * 8 + 7 = 71 and does not.
    if (!loeser::BuchPasst(o.spalten, o.zeilen)) {
        Melde("book: the " + std::to_string(o.spalten) + "x" + std::to_string(o.zeilen) +
              " board is too large for a book (its cells and one more per column, and 7 bits, must fit in 64)");
        return 2;
    }
    if (*o.buchTiefe >= o.spalten * o.zeilen) {
        Melde("book: --depth " + std::to_string(*o.buchTiefe) + ": must be less than the board's " +
              std::to_string(o.spalten * o.zeilen) + " cells");
        return 2;
    }
    loeser::Buchauftrag a;
    a.spalten = o.spalten;
    a.zeilen = o.zeilen;
    a.oben = o.oben;
    a.tiefe = *o.buchTiefe;
    a.threads = o.threads;
    a.tabellenBytes = Tabelle(o);
    a.ziel = *o.buchAus;
    a.abbruch = &gestoppt;
    Fortschritt f("book");
    a.melden = [&](const loeser::Buchstand& s) { f.Melden(s.fertig, s.gesamt, s.zuvor); };
    CtrlCStopptLoeser();
    loeser::Buchstand stand;
    const auto fehler = loeser::BuchBauen(a, stand);
    // Forced past the time limit, so that the final count appears even after a run shorter than
    // one interval. It must come before Schluss, which ends the line.
    if (!fehler) f.Melden(stand.fertig, stand.gesamt, stand.zuvor, true);
    f.Schluss();
    if (fehler) {
        Melde("book: " + *fehler);
        return stand.widerspruch ? 1 : 2;
    }
    if (!stand.vollstaendig) {
        Melde("book: stopped by Ctrl+C; " + std::to_string(stand.fertig) + " of " + std::to_string(stand.gesamt) +
              " positions kept in " + loeser::Journal(a.ziel) + ", the same command goes on from there");
        return 130;
    }
    // The finished file is opened again, so the figures printed come from what can be read back,
    // and a book that cannot be opened ends with 1.
    loeser::Buch buch;
    if (auto f2 = buch.Oeffnen(a.ziel)) {
        Melde("book: " + *f2);
        return 1;
    }
    std::printf("positions=%zu bytes=%zu depth=%d s=%.0f\n", buch.Anzahl(),
                32 + buch.Anzahl() * static_cast<std::size_t>(buch.Eintragsbytes()), buch.Tiefe(), f.Sekunden());
    return 0;
}

}  // namespace zorvan::cli
