#include "befehle.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "benchfaelle.h"
#include "engine.h"
#include "stellungaufbau.h"

namespace zorvan::cli {

namespace {

// Set by the first Ctrl+C and read at every search node; the handler does
// nothing else. It is installed to run once, so the second Ctrl+C ends the
// program the usual way.
volatile std::sig_atomic_t unterbrochen = 0;

void BeiCtrlC(int) { unterbrochen = 1; }

void CtrlCAbfangen() {
    struct sigaction aktion = {};
    aktion.sa_handler = BeiCtrlC;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &aktion, nullptr);
}

// The principal variation of an update as "c,c,...", in a fixed buffer:
// the analysis hook runs inside the search, which must not allocate.
class HVarText {
public:
    explicit HVarText(const Analysestand& s) {
        for (int k = 0; k < s.HVarLaenge; ++k) {
            const int m =
                std::snprintf(text_ + laenge_, sizeof text_ - laenge_, laenge_ ? ",%d" : "%d", s.Hauptvariante[k]);
            if (m > 0 && laenge_ + m < static_cast<int>(sizeof text_)) laenge_ += m;
        }
    }
    const char* Text() const { return laenge_ ? text_ : "-"; }

private:
    char text_[512] = {};
    int laenge_ = 0;
};

// What zorvan-cli shows of a search: Ctrl+C stops it (as "S&top" does in
// the game window); while it runs longer than a second, a status line on
// standard error when that is a terminal; with --verbose, every analysis
// update on standard error.
class Konsole : public StillesFenster {
public:
    Engine* engine = nullptr;
    bool verbose = false;

    Konsole() : statusErlaubt_(isatty(STDERR_FILENO) == 1) {}

    void Sperren() override {
        start_ = Uhr::now();
        naechsterStatus_ = start_ + std::chrono::seconds(1);
        bisZurUhr_ = UhrAbstand;
    }
    void Entsperren() override { StatusWeg(); }

    int NachrichtenVerarbeiten(int knoten) override {
        // Ctrl+C is seen within a few thousand nodes.
        if (unterbrochen) engine->Abbruch = true;
        if (!statusErlaubt_) return UhrAbstand;
        if ((bisZurUhr_ -= knoten) > 0) return bisZurUhr_;
        // The clock is read every few thousand nodes only.
        bisZurUhr_ = UhrAbstand;
        const auto jetzt = Uhr::now();
        if (jetzt < naechsterStatus_) return UhrAbstand;
        naechsterStatus_ = jetzt + std::chrono::milliseconds(250);
        const std::chrono::duration<double> dauer = jetzt - start_;
        char zeile[128];
        std::snprintf(zeile, sizeof zeile, "\rsearching: depth=%d nodes=%ld time=%.1fs\033[K",
                      static_cast<int>(engine->Iteration), static_cast<long>(engine->Knoten), dauer.count());
        std::fputs(zeile, stderr);
        status_ = true;
        return UhrAbstand;
    }

    void AnalyseAnzeigen(const Analysestand& s) override {
        if (!verbose) return;
        StatusWeg();
        const HVarText hvar(s);
        const char* marke = s.Marke == '?' ? "?" : s.Marke == '!' ? "!" : "none";
        std::fprintf(stderr, "depth=%d window=%d..%d marker=%s score=%d nodes=%ld pv=%s\n", static_cast<int>(s.Tiefe),
                     static_cast<int>(s.Alpha), static_cast<int>(s.Beta), marke, static_cast<int>(s.Wert),
                     static_cast<long>(s.Knoten), hvar.Text());
    }

private:
    using Uhr = std::chrono::steady_clock;
    static constexpr int UhrAbstand = 4096;

    void StatusWeg() {
        if (!status_) return;
        std::fputs("\r\033[K", stderr);
        status_ = false;
    }

    const bool statusErlaubt_;
    bool status_ = false;
    int bisZurUhr_ = UhrAbstand;
    Uhr::time_point start_{}, naechsterStatus_{};
};

// The engine is large; it lives on the heap and is made before any search.
struct Sitzung {
    Konsole konsole;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(&konsole);
    Sitzung() { konsole.engine = engine.get(); }
};

void SuchzeileAusgeben(const Engine& e) {
    const Analysestand s = e.Analyse();
    const HVarText hvar(s);
    std::printf("move=%d score=%d nodes=%ld depth=%d pv=%s ms=%lld\n", static_cast<int>(e.Partie[e.PartieLaenge]),
                static_cast<int>(s.Wert), static_cast<long>(s.Knoten), static_cast<int>(s.Tiefe), hvar.Text(),
                std::llround(s.Rechenzeit * 86400000.0));
    std::fflush(stdout);
}

// Setup shared by search and selfplay; false when the error line is written.
bool SucheVorbereiten(Sitzung& s, const Optionen& o, const char* befehl) {
    Engine& e = *s.engine;
    e.Stufe = static_cast<std::uint8_t>(*o.stufe);
    if (auto fehler = StellungAufbauen(e, o)) {
        Melde(*fehler);
        return false;
    }
    if (e.SpielEnde) {
        Melde(std::string(befehl) + ": the game is already over in this position");
        return false;
    }
    if (o.mischenAus) e.Mischen = false;
    if (o.seed) e.Seed(*o.seed);
    if (o.bewertung == Bewertung::Einfach) e.Schnell = false;
    s.konsole.verbose = o.verbose;
    CtrlCAbfangen();
    return true;
}

}  // namespace

void Melde(const std::string& text) { std::fprintf(stderr, "zorvan-cli: %s\n", text.c_str()); }

int Eval(const Optionen& o) {
    Sitzung s;
    Engine& e = *s.engine;
    if (auto fehler = StellungAufbauen(e, o)) {
        Melde(*fehler);
        return 2;
    }
    e.Halbzug = static_cast<Ganzzahl>(o.halbzug);
    const Ganzzahl wert = o.bewertung == Bewertung::Schnell ? e.StellungsbewertungSchnell() : e.Stellungsbewertung();
    std::printf("score=%d\n", static_cast<int>(wert));
    return 0;
}

int Search(const Optionen& o) {
    Sitzung s;
    if (!SucheVorbereiten(s, o, "search")) return 2;
    // Stopped by Ctrl+C or not, the line shows the move that was played.
    s.engine->ComputerZug();
    SuchzeileAusgeben(*s.engine);
    return 0;
}

int Selfplay(const Optionen& o) {
    Sitzung s;
    if (!SucheVorbereiten(s, o, "selfplay")) return 2;
    Engine& e = *s.engine;
    while (!e.SpielEnde) {
        if (e.BrettVoll()) {
            Melde("selfplay: the board is full but the game was not ended");
            return 1;
        }
        if (!unterbrochen) {
            e.ComputerZug();
            SuchzeileAusgeben(e);
        }
        // Like "S&top" in computer-against-computer play: no further move.
        if (unterbrochen) {
            Melde("selfplay: stopped by Ctrl+C after move " + std::to_string(e.PartieLaenge));
            return 130;
        }
    }
    const Spielausgang ausgang = e.Ausgang();
    const char* ende = ausgang.Ende == Spielende::Reihe ? "line" : ausgang.Ende == Spielende::Oben ? "top" : "full";
    const char* sieger = ausgang.Sieger == Rot ? "R" : ausgang.Sieger == Gelb ? "G" : "none";
    std::printf("end=%s winner=%s\n", ende, sieger);
    return 0;
}

int Values(const Optionen& o) {
    Sitzung s;
    if (!SucheVorbereiten(s, o, "values")) return 2;
    Engine& e = *s.engine;
    // Each column's line as soon as its value is known; the best ones at
    // the end.
    class Ausgabe : public Zugwertziel {
    public:
        Ausgabe(const Engine& e, bool verbose) : e_(e), verbose_(verbose) {}
        void Zugwert(int spalte, Ganzzahl wert) override {
            const auto jetzt = std::chrono::steady_clock::now();
            if (verbose_)
                std::printf("col=%d score=%d nodes=%ld ms=%lld\n", spalte, static_cast<int>(wert),
                            static_cast<long>(e_.Knoten),
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::milliseconds>(jetzt - start_).count()));
            else
                std::printf("col=%d score=%d\n", spalte, static_cast<int>(wert));
            std::fflush(stdout);
            start_ = jetzt;
            if (!gesehen_ || wert > best_) {
                best_ = wert;
                gesehen_ = true;
                bester_.clear();
            }
            if (wert == best_) bester_.append(bester_.empty() ? "" : ",").append(std::to_string(spalte));
        }
        std::string bester_;

    private:
        const Engine& e_;
        const bool verbose_;
        std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
        Ganzzahl best_ = 0;
        bool gesehen_ = false;
    } ausgabe(e, o.verbose);
    // The analysis trace of --verbose belongs to search and selfplay.
    s.konsole.verbose = false;
    if (!e.Zugwerte(ausgabe)) {
        Melde("values: stopped by Ctrl+C");
        return 130;
    }
    std::printf("best=%s\n", ausgabe.bester_.c_str());
    return 0;
}

int Bench(const Optionen& o) {
    Sitzung s;
    Engine& e = *s.engine;
    // With --compare every position is searched with both evaluations, one
    // right after the other, so the ratio holds on a busy machine.
    const bool einfachAllein = o.bewertung == Bewertung::Einfach;  // never with --compare
    struct Summe {
        long long knoten = 0;
        double sekunden = 0.0;
        long long Nps() const { return sekunden > 0 ? std::llround(static_cast<double>(knoten) / sekunden) : 0LL; }
    } haupt, einfach;

    auto suche = [&](const BenchFall& fall, bool schnell, Summe& summe) {
        e.Stufe = static_cast<std::uint8_t>(fall.stufe);
        e.NeuesSpiel(fall.spalten, fall.zeilen, fall.oben);
        if (e.ZuegeSpielen(fall.zuege) != static_cast<int>(std::strlen(fall.zuege)) || e.SpielEnde) {
            Melde(std::string("bench: position ") + fall.name + " is not playable");
            return false;
        }
        e.Mischen = false;
        e.Schnell = schnell;

        const auto start = std::chrono::steady_clock::now();
        e.ComputerZug();
        const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - start;

        summe.knoten += e.Knoten;
        summe.sekunden += dauer.count();
        std::printf("pos=%s size=%dx%d%s level=%d%s move=%d nodes=%ld ms=%lld\n", fall.name, fall.spalten, fall.zeilen,
                    fall.oben ? " oben" : "", fall.stufe, o.vergleich && !schnell ? " plain" : "",
                    static_cast<int>(e.Partie[e.PartieLaenge]), static_cast<long>(e.Knoten),
                    std::llround(dauer.count() * 1000.0));
        std::fflush(stdout);
        return true;
    };

    CtrlCAbfangen();
    for (const BenchFall& fall : BenchFaelle) {
        if (!suche(fall, !einfachAllein, haupt)) return 1;
        if (o.vergleich && !suche(fall, false, einfach)) return 1;
        if (unterbrochen) {
            Melde(std::string("bench: stopped by Ctrl+C at ") + fall.name);
            return 130;
        }
    }
    std::printf("total nodes=%lld ms=%lld\n", haupt.knoten, std::llround(haupt.sekunden * 1000.0));
    if (o.vergleich)
        std::printf("plain nps=%lld ratio=%.2f\n", einfach.Nps(),
                    einfach.Nps() > 0 ? static_cast<double>(haupt.Nps()) / static_cast<double>(einfach.Nps()) : 0.0);
    std::printf("nps=%lld\n", haupt.Nps());
    return 0;
}

}  // namespace zorvan::cli
