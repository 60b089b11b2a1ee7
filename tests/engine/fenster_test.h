// The recording window of the engine tests: it keeps a log of what the
// engine asks of it (with a copy of every board drawn), so tests can check
// the order of the calls and what the engine state was at each one, and it
// can press "stop" after a chosen number of message-processing calls.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aufstellung.h"
#include "engine.h"

namespace zorvan::test {

class ProtokollFenster : public StillesFenster {
public:
    enum class Art {
        NeuZeichnen,
        Brettausgabe,
        Warten,
        Nachrichten,  // one entry for a run of consecutive calls
        Sperren,
        Entsperren,
        Sanduhr,
        Piep,
        SteinFallen,
        ClearMark,
        MarkSquare,
        AnalyseAnzeigen,
    };

    struct Aufruf {
        Art art;
        int a = 0, b = 0;  // the call's arguments; Warten: the milliseconds
        bool rechnet = false;
        bool kopieWieStart = false;  // BrettKopie equal to `start` at the call
        BrettTyp brett{};            // Brettausgabe: the board drawn
    };

    // The update the hook got, with the engine's record and root list
    // beside it (those only when `engine` is set).
    struct Analyse {
        int iteration = 0, tiefe = 0, wert = 0, alpha = 0, beta = 0;
        char marke = '\0';
        Suchphase phase = Suchphase::Keine;
        int vorne = 0;            // Zugliste[0].Spalte
        long nachrichten = 0;     // nodes the message processing was told of so far
        std::string wurzelliste;  // root list in order, one move character each
        bool spielEnde = false;
        Zelle amZug = Leer;
        int partieLaenge = 0;
    };

    // A message-processing call made by the root driver itself (Halbzug 0),
    // just before it searches the next root move.
    struct Wurzelaufruf {
        long nummer = 0;  // nodes told of so far, this call's own included
        int iteration = 0;
        int vorne = 0;
        std::string wurzelliste;  // as in Analyse
    };

    // Set after the engine exists; the window reads its state at each call.
    Engine* engine = nullptr;
    // The board a computer move starts from, to compare BrettKopie with.
    BrettTyp start{};
    bool ton = false;
    // Sets Abbruch at the call that tells of this node (counted from 1,
    // the root driver's own calls included); 0 = never.
    long stoppBei = 0;

    std::vector<Aufruf> aufrufe;
    std::vector<Analyse> analysen;
    std::vector<Wurzelaufruf> wurzel;
    long nachrichten = 0;

    // Reserved up front, so that recording a move does not grow anything
    // in the usual case.
    ProtokollFenster() {
        aufrufe.reserve(4096);
        analysen.reserve(1024);
        wurzel.reserve(4096);
    }

    void Leeren() {
        aufrufe.clear();
        analysen.clear();
        wurzel.clear();
        nachrichten = 0;
    }

    void NeuZeichnen() override { Merken(Art::NeuZeichnen); }
    void Brettausgabe(const BrettTyp& brett) override {
        Merken(Art::Brettausgabe);
        aufrufe.back().brett = brett;
    }
    void Warten(int ms) override { Merken(Art::Warten, ms); }
    int NachrichtenVerarbeiten(int knoten) override {
        const long vorher = nachrichten;
        nachrichten += knoten;
        if (aufrufe.empty() || aufrufe.back().art != Art::Nachrichten) Merken(Art::Nachrichten);
        if (!engine) return 1;
        // A run stays one entry, but it must not hide a change of these.
        aufrufe.back().rechnet = aufrufe.back().rechnet && engine->Rechnet;
        aufrufe.back().kopieWieStart = aufrufe.back().kopieWieStart && engine->BrettKopie == start;
        if (engine->Halbzug == 0)
            wurzel.push_back({nachrichten, engine->Iteration, engine->Zugliste[0].Spalte, Wurzelliste(*engine)});
        if (vorher < stoppBei && nachrichten >= stoppBei) engine->Abbruch = true;
        return 1;  // every node, as the calls are recorded
    }
    void Sperren() override { Merken(Art::Sperren); }
    void Entsperren() override { Merken(Art::Entsperren); }
    void Sanduhr(bool an) override { Merken(Art::Sanduhr, an); }
    bool TonAn() override { return ton; }
    void Piep() override { Merken(Art::Piep); }
    void SteinFallen(Zelle farbe, int spalte) override { Merken(Art::SteinFallen, farbe, spalte); }
    void ClearMark(int spalte, int zeile) override { Merken(Art::ClearMark, spalte, zeile); }
    void MarkSquare(int spalte, int zeile) override { Merken(Art::MarkSquare, spalte, zeile); }
    void AnalyseAnzeigen(const Analysestand& s) override {
        Merken(Art::AnalyseAnzeigen);
        Analyse a;
        a.iteration = s.Tiefe;
        a.wert = s.Wert;
        a.alpha = s.Alpha;
        a.beta = s.Beta;
        a.marke = s.Marke;
        a.phase = s.Phase;
        a.amZug = s.AmZug;
        a.nachrichten = nachrichten;
        if (engine) {
            a.tiefe = engine->AnalyseTiefe;
            a.vorne = engine->Zugliste[0].Spalte;
            a.wurzelliste = Wurzelliste(*engine);
            a.spielEnde = engine->SpielEnde;
            a.partieLaenge = engine->PartieLaenge;
        }
        analysen.push_back(a);
    }

    int Anzahl(Art art) const {
        int n = 0;
        for (const auto& a : aufrufe) n += a.art == art;
        return n;
    }

    static std::string Text(const Aufruf& r) {
        auto paar = [&](const char* name) {
            return std::string(name) + "(" + std::to_string(r.a) + "," + std::to_string(r.b) + ")";
        };
        switch (r.art) {
        case Art::NeuZeichnen: return "NeuZeichnen";
        case Art::Brettausgabe: return "Brettausgabe";
        case Art::Warten: return "Warten(" + std::to_string(r.a) + ")";
        case Art::Nachrichten: return "Nachrichten";
        case Art::Sperren: return "Sperren";
        case Art::Entsperren: return "Entsperren";
        case Art::Sanduhr: return r.a ? "Sanduhr(an)" : "Sanduhr(aus)";
        case Art::Piep: return "Piep";
        case Art::SteinFallen:
            return std::string("SteinFallen(") +
                   (r.a == Rot    ? "Rot"
                    : r.a == Gelb ? "Gelb"
                                  : "?") +
                   "," + std::to_string(r.b) + ")";
        case Art::ClearMark: return paar("ClearMark");
        case Art::MarkSquare: return paar("MarkSquare");
        case Art::AnalyseAnzeigen: return "AnalyseAnzeigen";
        }
        return "?";
    }

    // The log as text, from entry `ab` on.
    std::vector<std::string> Folge(std::size_t ab = 0) const {
        std::vector<std::string> t;
        for (std::size_t k = ab; k < aufrufe.size(); ++k) t.push_back(Text(aufrufe[k]));
        return t;
    }

    static std::string Wurzelliste(const Engine& e) {
        std::string s;
        for (int i = 0; i < e.ListenAnfang[1]; ++i) s += ZeichenVonSpalte(e.Zugliste[i].Spalte);
        return s;
    }

private:
    void Merken(Art art, int a = 0, int b = 0) {
        const bool rechnet = engine ? engine->Rechnet : false;
        const bool kopie = engine ? engine->BrettKopie == start : false;
        aufrufe.push_back({art, a, b, rechnet, kopie, {}});
    }
};

// The static score, from the point of view of the side to move now, of
// the position after a stone of AmZug in column `spalte` one ply deeper:
// what a search at depth 0 below that move sees, negated. Works on a copy.
inline int WertNachZug(const Engine& e, int spalte) {
    auto k = std::make_unique<Engine>(e);
    k->Brett[spalte][++k->Hoehe[spalte]] = k->AmZug;
    k->AmZug = Gegner(k->AmZug);
    ++k->Halbzug;
    k->Abgleichen();
    return -k->Stellungsbewertung();
}

inline bool GleicheZugliste(const std::array<ZugEintrag, 1001>& a, const std::array<ZugEintrag, 1001>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Spalte != b[i].Spalte || a[i].Wert != b[i].Wert) return false;
    return true;
}

// Plays the moves as a person would, one move character per column; each
// of them must be playable.
inline void MenschZuege(Engine& e, const char* zuege) {
    EXPECT_EQ(e.ZuegeSpielen(zuege), static_cast<int>(std::strlen(zuege))) << "moves " << zuege;
}

// The blinking of a line: three times the board with `zellen` emptied,
// 100 ms, the board with them restored (`nachher`), 100 ms.
inline void ErwarteBlinken(const std::vector<ProtokollFenster::Aufruf>& aufrufe, const Zellen& zellen,
                           const BrettTyp& nachher, int spalten, int zeilen) {
    using Art = ProtokollFenster::Art;
    std::vector<ProtokollFenster::Aufruf> sichtbar;
    for (const auto& e : aufrufe)
        if (e.art == Art::Brettausgabe || e.art == Art::Warten) sichtbar.push_back(e);
    ASSERT_EQ(sichtbar.size(), 12u) << "three blinks of two drawings and two waits each";
    const BrettTyp dunkel = OhneZellen(nachher, zellen);
    for (std::size_t k = 0; k < 12; ++k) {
        const auto& e = sichtbar[k];
        if (k % 2 == 1) {
            EXPECT_EQ(e.art, Art::Warten) << "step " << k;
            EXPECT_EQ(e.a, 100) << "step " << k;
            continue;
        }
        ASSERT_EQ(e.art, Art::Brettausgabe) << "step " << k;
        const BrettTyp& soll = k % 4 == 0 ? dunkel : nachher;
        EXPECT_TRUE(GleichesBrett(e.brett, soll)) << "step " << k << ", drawn:\n"
                                                  << Zeigen(e.brett, spalten, zeilen) << "expected:\n"
                                                  << Zeigen(soll, spalten, zeilen);
    }
}

}  // namespace zorvan::test
