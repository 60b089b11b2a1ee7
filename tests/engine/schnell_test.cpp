// The bitboard evaluation against the plain scan, value for value, on
// random positions of every board size, and its mirror of the board kept
// by make/unmake. ZORVAN_DIFF_POSITIONS raises the number of random
// positions for a long run.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aufstellung.h"
#include "groessen.h"

namespace zorvan {
// The processor variants by name in test output.
void PrintTo(BitBrett::Befehle b, std::ostream* os) {
    switch (b) {
    case BitBrett::Befehle::Grund: *os << "Basic"; return;
    case BitBrett::Befehle::Popcnt: *os << "Popcnt"; return;
    case BitBrett::Befehle::Avx2: *os << "Avx2"; return;
    }
    *os << "Unknown";
}
}  // namespace zorvan

namespace zorvan::test {
namespace {

long PositionenAusUmgebung(long standard) {
    if (const char* s = std::getenv("ZORVAN_DIFF_POSITIONS")) {
        const long n = std::atol(s);
        if (n > 0) return n;
    }
    return standard;
}

// Does the stone in (c, r) stand in a line of four of its colour?
bool InReihe(const Engine& e, int c, int r) {
    const Zelle x = e.Brett[c][r];
    if (x == Leer) return false;
    constexpr int richtungen[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (const auto& d : richtungen) {
        int n = 1;
        for (int vz : {1, -1})
            for (int k = 1; k < 4; ++k) {
                const int i = c + vz * k * d[0], j = r + vz * k * d[1];
                if (i < 1 || i > e.Spalten || j < 1 || j > e.Zeilen || e.Brett[i][j] != x) break;
                ++n;
            }
        if (n >= 4) return true;
    }
    return false;
}

class Erzeuger {
public:
    explicit Erzeuger(std::uint32_t seed) : zufall_(seed) {}

    int Zahl(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(zufall_); }
    bool Muenze(double p) { return std::bernoulli_distribution(p)(zufall_); }

    // Random moves through ZugAusfuehren (the incremental mirror); either
    // stopping at the first line or playing on past it, then taking a few
    // moves back again.
    void Partie(Engine& e, bool ueberReihen) {
        const int zuege = Zahl(0, e.Spalten * e.Zeilen);
        int n = 0;
        while (n < zuege) {
            const int c = ZufallsSpalte(e);
            if (c == 0) break;
            Ziehen(e, n++, c);
            if (!ueberReihen && InReihe(e, c, e.Hoehe[c])) break;
        }
        Zuruecknehmen(e, n);
    }

    // Random moves that never complete a line while another move avoids
    // it: fuller boards with many threes and threats.
    void VorsichtigePartie(Engine& e) {
        const int zuege = Zahl(0, e.Spalten * e.Zeilen);
        int n = 0;
        while (n < zuege) {
            const int c = SpalteOhneVierer(e, e.AmZug);
            if (c == 0) break;
            Ziehen(e, n++, c);
        }
        Zuruecknehmen(e, n);
    }

    // Columns filled with stones of random colours, straight into Brett
    // and Hoehe, then Abgleichen: consistent, but not reachable in play.
    // With vermeiden, a colour that would complete a line is swapped, and
    // a column stops where both colours would.
    void Fuellen(Engine& e, bool vermeiden) {
        const double rot = 0.3 + 0.4 * Zahl(0, 4) / 4.0;
        const bool voll = Muenze(0.3);
        std::array<int, MaxSpalten + 1> ziel{};
        for (int c = 1; c <= e.Spalten; ++c) ziel[c] = voll ? Zahl(e.Zeilen - 2, e.Zeilen) : Zahl(0, e.Zeilen);
        for (;;) {
            int kandidaten[MaxSpalten], k = 0;
            for (int c = 1; c <= e.Spalten; ++c)
                if (e.Hoehe[c] < ziel[c] && e.Hoehe[c] < e.Zeilen) kandidaten[k++] = c;
            if (k == 0) break;
            const int c = kandidaten[Zahl(0, k - 1)];
            const int r = e.Hoehe[c] + 1;
            Zelle farbe = Muenze(rot) ? Rot : Gelb;
            e.Brett[c][r] = farbe;
            if (vermeiden && InReihe(e, c, r)) {
                farbe = Gegner(farbe);
                e.Brett[c][r] = farbe;
                if (InReihe(e, c, r)) {
                    e.Brett[c][r] = Leer;
                    ziel[c] = r - 1;
                    continue;
                }
            }
            e.Hoehe[c] = static_cast<std::uint8_t>(r);
        }
        e.Abgleichen();
    }

    int ZufallsSpalte(const Engine& e) {
        int frei[MaxSpalten], k = 0;
        for (int c = 1; c <= e.Spalten; ++c)
            if (e.Hoehe[c] < e.Zeilen) frei[k++] = c;
        return k == 0 ? 0 : frei[Zahl(0, k - 1)];
    }

private:
    int SpalteOhneVierer(Engine& e, Zelle farbe) {
        int frei[MaxSpalten], k = 0;
        for (int c = 1; c <= e.Spalten; ++c)
            if (e.Hoehe[c] < e.Zeilen) frei[k++] = c;
        while (k > 0) {
            const int i = Zahl(0, k - 1);
            const int c = frei[i];
            const int r = e.Hoehe[c] + 1;
            e.Brett[c][r] = farbe;
            const bool vierer = InReihe(e, c, r);
            e.Brett[c][r] = Leer;
            if (!vierer) return c;
            frei[i] = frei[--k];
        }
        return 0;
    }

    static void Ziehen(Engine& e, int index, int spalte) {
        e.Zugliste[index].Spalte = static_cast<std::uint8_t>(spalte);
        e.ZugAusfuehren(index);
    }

    void Zuruecknehmen(Engine& e, int& n) {
        if (n == 0 || !Muenze(0.25)) return;
        for (int k = Zahl(1, n < 6 ? n : 6); k > 0; --k) e.ZugZuruecknehmen(--n);
    }

    std::mt19937 zufall_;
};

struct Statistik {
    long positionen = 0, vergleiche = 0, gewinne = 0, beide = 0, drohungen = 0, sonst = 0, fehler = 0;
};

// Both evaluations for either side to move, with and without the top-row
// rule, and the fast one of the leaves below; the first few differences
// are reported in full.
void Vergleichen(Engine& e, int halbzug, Statistik& st) {
    ++st.positionen;
    // The top-row rule of the fast search asks the mirror instead.
    if (e.Bits().ObenBelegt() != e.ObenBelegt() || e.Bits().HatReihe() != e.PruefeReihen(false)) {
        if (++st.fehler <= 5)
            ADD_FAILURE() << "top row " << e.ObenBelegt() << ", line " << e.PruefeReihen(false)
                          << ": the mirror says otherwise\n"
                          << Zeigen(e.Brett, e.Spalten, e.Zeilen);
    }
    for (bool oben : {false, true})
        for (Zelle am : {Rot, Gelb}) {
            e.ObenVerliert = oben;
            e.AmZug = am;
            e.Halbzug = static_cast<Ganzzahl>(halbzug);
            const int einfach = e.Stellungsbewertung();
            const int schnell = e.StellungsbewertungSchnell();
            ++st.vergleiche;
            const int betrag = einfach < 0 ? -einfach : einfach;
            if (e.Bits().Bewerten(am, oben, halbzug) == BitBrett::BeideFarben)
                ++st.beide;  // settled by the plain scan itself
            else if (betrag > Drohwert)
                ++st.gewinne;
            else if (betrag >= Drohwert - 5000)
                ++st.drohungen;
            else
                ++st.sonst;
            if (einfach != schnell && ++st.fehler <= 5)
                ADD_FAILURE() << int(e.Spalten) << "x" << int(e.Zeilen) << (oben ? " ObenVerliert" : "") << ", "
                              << (am == Rot ? "Rot" : "Gelb") << " to move, Halbzug " << halbzug << ": plain "
                              << einfach << ", fast " << schnell << "\n"
                              << Zeigen(e.Brett, e.Spalten, e.Zeilen);
        }
    // The leaves of this position as a node of the search sees them: one
    // stone more of the side to move, each leaf evaluated with the work
    // shared among them. The search asks only at a node without a line.
    if (e.PruefeReihen(false)) return;
    // The leaf after a stone in column c played through the move list's
    // entry `platz`: its plain score, its side to move, and the cell the
    // mirror's node puts the stone in.
    struct Blatt {
        int einfach;
        Zelle am;
        int zelle;
    };
    const auto blattNach = [&e](int platz, int c) {
        e.Zugliste[platz].Spalte = static_cast<std::uint8_t>(c);
        e.ZugAusfuehren(platz);
        const int einfach = e.Stellungsbewertung();
        const Zelle am = e.AmZug;
        e.ZugZuruecknehmen(platz);
        return Blatt{einfach, am, (c - 1) * (e.Zeilen + 1) + e.Hoehe[c]};
    };
    for (bool oben : {false, true})
        for (Zelle am : {Rot, Gelb}) {
            e.ObenVerliert = oben;
            BitBrett::Vorarbeit vorarbeit;
            for (int c = 1; c <= e.Spalten; ++c) {
                if (e.Hoehe[c] >= e.Zeilen) continue;
                e.AmZug = am;
                e.Halbzug = static_cast<Ganzzahl>(halbzug);
                // The mirror holds the node; the leaf's stone goes in its cell.
                const auto [einfach, amBlatt, zelle] = blattNach(1000, c);
                const int blatt = e.Bits().BewertenBlatt(amBlatt, oben, halbzug + 1, vorarbeit, zelle);
                ++st.vergleiche;
                if (einfach != blatt && ++st.fehler <= 5)
                    ADD_FAILURE() << int(e.Spalten) << "x" << int(e.Zeilen) << (oben ? " ObenVerliert" : "")
                                  << ", leaf after " << (am == Rot ? "Rot" : "Gelb") << " in column " << c
                                  << ", Halbzug " << halbzug + 1 << ": plain " << einfach << ", fast leaf " << blatt
                                  << "\n"
                                  << Zeigen(e.Brett, e.Spalten, e.Zeilen);
            }
        }
    // Two plies down, as the search's node two plies above the leaves sees
    // them: its children share its work, and each child's leaves share the
    // child's, which starts from it. The search asks at the leaves of a
    // child without a line only.
    e.ObenVerliert = halbzug % 2 == 1;
    for (Zelle am : {Rot, Gelb}) {
        BitBrett::Vorarbeit grosseltern;
        for (int c = 1; c <= e.Spalten; ++c) {
            if (e.Hoehe[c] >= e.Zeilen) continue;
            e.AmZug = am;
            e.Halbzug = static_cast<Ganzzahl>(halbzug);
            const int zug = (c - 1) * (e.Zeilen + 1) + e.Hoehe[c];
            e.Zugliste[1000].Spalte = static_cast<std::uint8_t>(c);
            e.ZugAusfuehren(1000);
            BitBrett::Vorarbeit vorarbeit;
            vorarbeit.grosseltern = &grosseltern;
            vorarbeit.zug = zug;
            for (int d = 1; d <= e.Spalten && !e.PruefeReihen(false); ++d) {
                if (e.Hoehe[d] >= e.Zeilen) continue;
                const auto [einfach, amBlatt, zelle] = blattNach(999, d);
                const int blatt = e.Bits().BewertenBlatt(amBlatt, e.ObenVerliert, halbzug + 2, vorarbeit, zelle);
                ++st.vergleiche;
                if (einfach != blatt && ++st.fehler <= 5)
                    ADD_FAILURE() << int(e.Spalten) << "x" << int(e.Zeilen) << (e.ObenVerliert ? " ObenVerliert" : "")
                                  << ", leaf after " << (am == Rot ? "Rot" : "Gelb") << " in column " << c
                                  << " and the other side in column " << d << ", Halbzug " << halbzug + 2 << ": plain "
                                  << einfach << ", fast leaf " << blatt << "\n"
                                  << Zeigen(e.Brett, e.Spalten, e.Zeilen);
            }
            e.ZugZuruecknehmen(1000);
        }
    }
}

// Each variant of the evaluation this processor can run (the processor's
// instructions, from the oldest x86-64 up), on the same positions.
class FastEvaluationPerProcessor : public ::testing::TestWithParam<BitBrett::Befehle> {};

TEST_P(FastEvaluationPerProcessor, MatchesThePlainScanOnRandomPositions) {
    if (GetParam() > BitBrett::Moeglich()) GTEST_SKIP() << "this processor lacks the instructions";
    const long gesamt = PositionenAusUmgebung(6000);
    constexpr int groessen = 13 * 13;
    auto e = std::make_unique<Engine>();
    e->BefehleBeschraenken(GetParam());
    ASSERT_EQ(e->Bits().Befehlssatz(), GetParam());
    Erzeuger z(20240611);
    Statistik st;
    for (int g = 0; g < groessen && st.fehler == 0; ++g) {
        const int spalten = MinSpalten + g / 13, zeilen = MinZeilen + g % 13;
        const long hier = gesamt / groessen + (g < gesamt % groessen ? 1 : 0);
        for (long k = 0; k < hier; ++k) {
            e->NeuesSpiel(spalten, zeilen, false);
            e->Halbzug = 0;
            const int art = z.Zahl(0, 19);
            if (art < 5)
                z.Partie(*e, art < 2);
            else if (art < 12)
                z.VorsichtigePartie(*e);
            else
                z.Fuellen(*e, art >= 13);
            ASSERT_TRUE(Lueckenlos(*e));
            Vergleichen(*e, z.Zahl(0, 99), st);
        }
    }
    std::cout << "  " << st.positionen << " positions, " << st.vergleiche << " comparisons (" << st.gewinne
              << " lines of one colour, " << st.beide << " of both colours, " << st.drohungen << " near +-Drohwert, "
              << st.sonst << " others), " << st.fehler << " differences\n";
    EXPECT_EQ(st.fehler, 0);
    // The generator must reach every kind of result, or the comparison
    // proves little.
    EXPECT_GT(st.gewinne, 0);
    EXPECT_GT(st.drohungen, 0);
    EXPECT_GT(st.sonst, 0);
}

std::string BefehlsName(const ::testing::TestParamInfo<BitBrett::Befehle>& info) {
    std::ostringstream s;
    PrintTo(info.param, &s);
    return s.str();
}
INSTANTIATE_TEST_SUITE_P(Instructions, FastEvaluationPerProcessor,
                         ::testing::Values(BitBrett::Befehle::Grund, BitBrett::Befehle::Popcnt,
                                           BitBrett::Befehle::Avx2),
                         BefehlsName);

// The mirror after a long random walk of moves and take-backs on every
// size: equal to a mirror built afresh from the board, and the evaluation
// agrees with the plain scan at every step.
TEST(FastEvaluation, MirrorFollowsMovesAndTakeBacks) {
    Erzeuger z(77);
    auto e = std::make_unique<Engine>();
    auto frisch = std::make_unique<Engine>();
    Statistik st;
    for (int spalten = MinSpalten; spalten <= MaxSpalten; ++spalten)
        for (int zeilen = MinZeilen; zeilen <= MaxZeilen; zeilen += 3) {
            SCOPED_TRACE(std::to_string(spalten) + "x" + std::to_string(zeilen));
            e->NeuesSpiel(spalten, zeilen, e->ObenVerliert);
            frisch->NeuesSpiel(spalten, zeilen, frisch->ObenVerliert);
            int tiefe = 0;
            for (int schritt = 0; schritt < 300; ++schritt) {
                const int c = z.ZufallsSpalte(*e);
                if (c != 0 && (tiefe == 0 || z.Muenze(0.6))) {
                    e->Zugliste[tiefe].Spalte = static_cast<std::uint8_t>(c);
                    e->ZugAusfuehren(tiefe++);
                } else if (tiefe > 0) {
                    e->ZugZuruecknehmen(--tiefe);
                }
                frisch->Brett = e->Brett;
                frisch->Hoehe = e->Hoehe;
                frisch->Abgleichen();
                ASSERT_EQ(e->Bits().Steine(Rot), frisch->Bits().Steine(Rot)) << "step " << schritt;
                ASSERT_EQ(e->Bits().Steine(Gelb), frisch->Bits().Steine(Gelb)) << "step " << schritt;
                ASSERT_EQ(e->Bits().Spielbar(), frisch->Bits().Spielbar()) << "step " << schritt;
                const Zelle am = e->AmZug;
                Vergleichen(*e, z.Zahl(0, 99), st);
                e->AmZug = am;  // the walk goes on with the real side to move
                e->Halbzug = static_cast<Ganzzahl>(tiefe);
            }
        }
    EXPECT_EQ(st.fehler, 0);
}

// Moves as a person plays them also reach the mirror; a new game and a
// change of size leave no stone of the old game in it.
TEST(FastEvaluation, MirrorFollowsMenschZugAndNeuesSpiel) {
    auto e = std::make_unique<Engine>();
    Statistik st;
    e->NeuesSpiel(9, 8, false);
    for (const char* z = "5564433217788"; *z; ++z) {
        e->MenschZug(SpalteVonZeichen(*z), false);
        Vergleichen(*e, 0, st);
    }
    e->NeuesSpiel(7, 6, false);
    for (Zelle x : {Rot, Gelb}) {
        for (std::uint64_t w : e->Bits().Steine(x)) EXPECT_EQ(w, 0u);
    }
    e->AmZug = Rot;
    EXPECT_EQ(e->StellungsbewertungSchnell(), 0);
    e->MenschZug(4, false);
    e->AmZug = Gelb;
    EXPECT_EQ(e->StellungsbewertungSchnell(), -3) << "one Rot stone in the centre";
    EXPECT_EQ(st.fehler, 0);
}

// A position written straight into Brett reaches the fast evaluation
// through Abgleichen, also over the stones of an earlier position.
TEST(FastEvaluation, AbgleichenAfterTheBoardWasWrittenDirectly) {
    Engine e;
    Aufstellen(e, 7, 6, {"RRR.GGG"});
    e.AmZug = Rot;
    EXPECT_EQ(e.StellungsbewertungSchnell(), Drohwert - 1);
    for (int c = 1; c <= 7; ++c) e.Brett[c][1] = Leer;
    e.Hoehe.fill(0);
    e.Brett[1][1] = e.Brett[3][1] = e.Brett[4][1] = Rot;
    e.Hoehe[1] = e.Hoehe[3] = e.Hoehe[4] = 1;
    e.Abgleichen();
    EXPECT_EQ(e.StellungsbewertungSchnell(), Drohwert) << "R.RR, Rot to move";
    e.AmZug = Gelb;
    EXPECT_EQ(e.StellungsbewertungSchnell(), -5) << "R.RR, Gelb to move";
}

// Lines of four of both colours (not reachable in play): the scan order
// decides which one counts.
TEST(FastEvaluation, LinesOfBothColours) {
    struct Fall {
        const char* name;
        std::vector<std::string> reihen;
        int erwartet;  // Rot to move, Halbzug 0
    };
    const std::vector<Fall> faelle = {
        {"vertical Gelb four left of a vertical Rot four", {"GR", "GR", "GR", "GR"}, -Unendlich},
        {"horizontal Rot four below a horizontal Gelb four", {"RRRRGGG", "GGGGRRR"}, Unendlich},
        {"Gelb vertical four beats a Rot row found later", {"RRRRG..", "....G", "....G", "....G"}, -Unendlich},
    };
    Engine e;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufstellen(e, 7, 6, f.reihen);
        e.AmZug = Rot;
        e.Halbzug = 0;
        EXPECT_EQ(e.Stellungsbewertung(), f.erwartet);
        EXPECT_EQ(e.StellungsbewertungSchnell(), f.erwartet);
    }
}

// The evaluation cases of the shared data: a size, the rule, the moves of
// a game and Halbzug, with the expected score.
TEST(FastEvaluation, EvalCasesOfTheSharedData) {
    // The data lies beside the checkout; without it this test fails.
    std::ifstream datei(std::string(ZORVAN_DATA_DIR) + "/engine-cases.tsv");
    ASSERT_TRUE(datei) << "engine-cases.tsv not found under " << ZORVAN_DATA_DIR;
    Engine e;
    int faelle = 0;
    std::string zeile;
    while (std::getline(datei, zeile)) {
        if (zeile.rfind("eval ", 0) != 0) continue;
        const auto tab = zeile.find('\t');
        ASSERT_NE(tab, std::string::npos) << zeile;
        const auto score = zeile.find("score=", tab);
        ASSERT_NE(score, std::string::npos) << zeile;
        const int erwartet = std::stoi(zeile.substr(score + 6));

        std::istringstream args(zeile.substr(5, tab - 5));
        std::string wort, zuege;
        int spalten = 7, zeilen = 6, halbzug = 0;
        bool oben = false;
        while (args >> wort) {
            if (wort == "--size") {
                char x;
                args >> spalten >> x >> zeilen;
            } else if (wort == "--oben") {
                oben = true;
            } else if (wort == "--moves") {
                args >> zuege;
            } else if (wort == "--halbzug") {
                args >> halbzug;
            } else {
                FAIL() << "unknown option " << wort << " in: " << zeile;
            }
        }
        SCOPED_TRACE(zeile);
        e.NeuesSpiel(spalten, zeilen, oben);
        ASSERT_EQ(e.ZuegeSpielen(zuege), static_cast<int>(zuege.size()));
        e.Halbzug = static_cast<Ganzzahl>(halbzug);
        EXPECT_EQ(e.StellungsbewertungSchnell(), erwartet);
        ++faelle;
    }
    EXPECT_GT(faelle, 0);
}

// Every size gets a variant wide enough for its bits, and a built-in
// stride only where it is the size's own.
TEST(FastEvaluation, EverySizeGetsAVariantThatHoldsIt) {
    const auto variante = []<Groessenklasse K>() { return std::pair{K.worte, K.stride}; };
    for (int spalten = MinSpalten; spalten <= MaxSpalten; ++spalten)
        for (int zeilen = MinZeilen; zeilen <= MaxZeilen; ++zeilen) {
            const auto [n, s0] = NachGroesse(spalten, zeilen, variante);
            SCOPED_TRACE(std::to_string(spalten) + "x" + std::to_string(zeilen));
            EXPECT_LE(spalten * (zeilen + 1), 64 * n);
            EXPECT_LE(n, BitBrett::MaxWorte);
            EXPECT_TRUE(s0 == 0 || s0 == zeilen + 1);
        }
    EXPECT_EQ(NachGroesse(7, 6, variante), std::pair(1, 7));
    EXPECT_EQ(NachGroesse(9, 8, variante), std::pair(2, 9));
    EXPECT_EQ(NachGroesse(7, 7, variante), std::pair(1, 8));
}

}  // namespace
}  // namespace zorvan::test
