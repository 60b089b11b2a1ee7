#include "befehle.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine.h"
#include "stellung.h"

namespace zorvan::cli {

namespace {

// Appends "c,c,..." to a fixed buffer: the analysis hook runs inside the
// search, which must not allocate.
class Linie {
public:
    void Anhaengen(int spalte) {
        const int n = std::snprintf(text_ + laenge_, sizeof text_ - laenge_, laenge_ ? ",%d" : "%d", spalte);
        if (n > 0 && laenge_ + n < static_cast<int>(sizeof text_)) laenge_ += n;
    }
    const char* Text() const { return laenge_ ? text_ : "-"; }

private:
    char text_[512] = {};
    int laenge_ = 0;
};

// Analysis updates on standard error, for --verbose.
class Protokoll : public StillesFenster {
public:
    void AnalyseAnzeigen(const Engine& e) override {
        // The driver clears the first cell of the root line before every root
        // move; the best move so far is always the front of the root list.
        Linie linie;
        linie.Anhaengen(e.Zugliste[0].Spalte);
        for (int k = 1; k < 100 && e.Hauptvariante[0][k] != 0; ++k) linie.Anhaengen(e.Hauptvariante[0][k]);
        const char* marke = e.AnalyseMarke == '?' ? "?" : e.AnalyseMarke == '!' ? "!" : "none";
        std::fprintf(stderr, "depth=%d window=%d..%d marker=%s score=%d nodes=%ld line=%s\n",
                     static_cast<int>(e.Iteration), static_cast<int>(e.AnalyseAlpha), static_cast<int>(e.AnalyseBeta),
                     marke, static_cast<int>(e.AnalyseWert), static_cast<long>(e.Knoten), linie.Text());
    }
};

// The engine is large; it lives on the heap and is made before any search.
struct Sitzung {
    StillesFenster still;
    Protokoll protokoll;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(&still);
};

void SuchzeileAusgeben(const Engine& e) {
    Linie pv;
    pv.Anhaengen(e.Partie[e.PartieLaenge]);
    for (int k = 1; k < 100 && e.Hauptvariante[0][k] != 0; ++k) pv.Anhaengen(e.Hauptvariante[0][k]);
    std::printf("move=%d score=%d nodes=%ld depth=%d pv=%s ms=%lld\n", static_cast<int>(e.Partie[e.PartieLaenge]),
                static_cast<int>(e.AnalyseWert), static_cast<long>(e.Knoten), static_cast<int>(e.Iteration), pv.Text(),
                std::llround(e.Rechenzeit * 86400000.0));
    std::fflush(stdout);
}

bool HatPlatz(const Engine& e) {
    for (int c = 1; c <= e.Spalten; ++c)
        if (e.Hoehe[c] < e.Zeilen) return true;
    return false;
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
    if (o.bewertung == Bewertung::Literal) e.Schnell = false;
    if (o.verbose) e.SetzeOberflaeche(&s.protokoll);
    return true;
}

struct BenchFall {
    const char* name;
    int spalten;
    int zeilen;
    bool oben;
    int stufe;
    const char* zuege;
};

// Real positions: the empty board and middle games of the shared list on
// 7x6, the larger board at a lower level, and the top-row rule.
constexpr BenchFall kBench[] = {
    {"leer-7x6", 7, 6, false, 12, ""},
    {"mitte-7x6-a", 7, 6, false, 12, "555317266147361"},
    {"mitte-7x6-b", 7, 6, false, 12, "214644735611711"},
    {"mitte-7x6-c", 7, 6, false, 12, "746173754326277"},
    {"mitte-7x6-d", 7, 6, false, 12, "651173365733134"},
    {"mitte-7x6-e", 7, 6, false, 12, "1644512363271225114"},
    {"mitte-7x6-f", 7, 6, false, 12, "274552224131661"},
    {"mitte-7x6-g", 7, 6, false, 12, "2531433343131451454271645"},
    {"mitte-7x6-h", 7, 6, false, 12, "52446155614451175"},
    {"leer-9x8", 9, 8, false, 10, ""},
    {"eroeffnung-9x8-a", 9, 8, false, 10, "5"},
    {"eroeffnung-9x8-b", 9, 8, false, 10, "4567"},
    {"mitte-9x8", 9, 8, false, 10, "393295761841"},
    {"oben-leer-7x6", 7, 6, true, 12, ""},
    {"oben-7x6", 7, 6, true, 12, "44343"},
};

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
    s.engine->ComputerZug();
    SuchzeileAusgeben(*s.engine);
    return 0;
}

int Selfplay(const Optionen& o) {
    Sitzung s;
    if (!SucheVorbereiten(s, o, "selfplay")) return 2;
    Engine& e = *s.engine;
    while (!e.SpielEnde) {
        if (!HatPlatz(e)) {
            Melde("selfplay: the board is full but the game was not ended");
            return 1;
        }
        e.ComputerZug();
        SuchzeileAusgeben(e);
    }
    // The last mover made any line on the board; a top-row stone without a
    // line loses for its player, who is no longer to move.
    const char* ende = "full";
    const char* sieger = "none";
    if (e.PruefeReihen(/*blinken=*/false)) {
        ende = "line";
        sieger = e.AmZug == Rot ? "G" : "R";
    } else if (e.ObenVerliert && e.ObenBelegt()) {
        ende = "top";
        sieger = e.AmZug == Rot ? "R" : "G";
    }
    std::printf("end=%s winner=%s\n", ende, sieger);
    return 0;
}

int Bench(const Optionen& o) {
    Sitzung s;
    Engine& e = *s.engine;
    // With --compare every position is searched with both evaluations, one
    // right after the other, so the ratio holds on a busy machine.
    const bool literalAllein = o.bewertung == Bewertung::Literal;  // never with --compare
    struct Summe {
        long long knoten = 0;
        double sekunden = 0.0;
        long long Nps() const { return sekunden > 0 ? std::llround(static_cast<double>(knoten) / sekunden) : 0LL; }
    } haupt, literal;

    auto suche = [&](const BenchFall& fall, bool schnell, Summe& summe) {
        Optionen stellung;
        stellung.spalten = fall.spalten;
        stellung.zeilen = fall.zeilen;
        stellung.oben = fall.oben;
        stellung.zuege = fall.zuege;
        e.Stufe = static_cast<std::uint8_t>(fall.stufe);
        if (auto fehler = StellungAufbauen(e, stellung); fehler || e.SpielEnde) {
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
                    fall.oben ? " oben" : "", fall.stufe, o.vergleich && !schnell ? " literal" : "",
                    static_cast<int>(e.Partie[e.PartieLaenge]), static_cast<long>(e.Knoten),
                    std::llround(dauer.count() * 1000.0));
        std::fflush(stdout);
        return true;
    };

    for (const BenchFall& fall : kBench) {
        if (!suche(fall, !literalAllein, haupt)) return 1;
        if (o.vergleich && !suche(fall, false, literal)) return 1;
    }
    std::printf("total nodes=%lld ms=%lld\n", haupt.knoten, std::llround(haupt.sekunden * 1000.0));
    if (o.vergleich)
        std::printf("literal nps=%lld ratio=%.2f\n", literal.Nps(),
                    literal.Nps() > 0 ? static_cast<double>(haupt.Nps()) / static_cast<double>(literal.Nps()) : 0.0);
    std::printf("nps=%lld\n", haupt.Nps());
    return 0;
}

}  // namespace zorvan::cli
