// One source of truth for the position: a search after the board was
// written directly gives what it gives after the same moves played, the
// mirror check catches a stale mirror, and the principal variation a front
// end shows ends with the game.
#include <memory>
#include <string>
#include <vector>

#include "aufstellung.h"
#include "fenster_test.h"

namespace zorvan::test {
namespace {

struct Stellung {
    int spalten, zeilen;
    bool oben;
    const char* zuege;
    int stufe;
};

const std::vector<Stellung> kStellungen = {
    {7, 6, false, "4453", 6},   {7, 6, true, "75565151656", 5},   {9, 8, false, "5564433", 5},
    {4, 4, true, "2442332", 7}, {16, 16, false, "4gg26b2f98", 3},
};

void Aufbauen(Engine& e, const Stellung& s) {
    e.Stufe = static_cast<std::uint8_t>(s.stufe);
    e.Mischen = false;
    e.NeuesSpiel(s.spalten, s.zeilen, s.oben);
    MenschZuege(e, s.zuege);
}

// The position of `s` written straight into Brett, Hoehe and AmZug of an
// engine whose mirror still holds another game.
void DirektSchreiben(Engine& e, const Stellung& s) {
    auto gespielt = std::make_unique<Engine>();
    Aufbauen(*gespielt, s);
    Aufbauen(e, {s.spalten, s.zeilen, s.oben, "1234", s.stufe});  // the stale mirror
    e.Brett = gespielt->Brett;
    e.Hoehe = gespielt->Hoehe;
    e.AmZug = gespielt->AmZug;
    e.PartieLaenge = gespielt->PartieLaenge;
}

// The same position reached by played moves and written directly, for the
// search under test.
class BoardWrittenDirectly : public ::testing::TestWithParam<bool> {
protected:
    void Aufstellen(const Stellung& s) {
        gespielt = std::make_unique<Engine>();
        direkt = std::make_unique<Engine>();
        gespielt->Schnell = direkt->Schnell = GetParam();
        Aufbauen(*gespielt, s);
        DirektSchreiben(*direkt, s);
    }
    std::unique_ptr<Engine> gespielt, direkt;
};

TEST_P(BoardWrittenDirectly, ComputerZugSearchesAsAfterTheMoves) {
    for (const auto& s : kStellungen) {
        SCOPED_TRACE(std::to_string(s.spalten) + "x" + std::to_string(s.zeilen) + " " + s.zuege);
        Aufstellen(s);
        ASSERT_FALSE(direkt->SpiegelStimmt()) << "the test needs a stale mirror";

        gespielt->ComputerZug();
        direkt->ComputerZug();

        EXPECT_TRUE(direkt->SpiegelStimmt());
        EXPECT_EQ(direkt->Partie[direkt->PartieLaenge], gespielt->Partie[gespielt->PartieLaenge]);
        EXPECT_EQ(direkt->AnalyseWert, gespielt->AnalyseWert);
        EXPECT_EQ(direkt->Knoten, gespielt->Knoten);
        EXPECT_EQ(direkt->Iteration, gespielt->Iteration);
        EXPECT_TRUE(direkt->Hauptvariante[0] == gespielt->Hauptvariante[0]);
        EXPECT_TRUE(GleichesBrett(direkt->Brett, gespielt->Brett));
    }
}

TEST_P(BoardWrittenDirectly, AlphaBetaSearchesAsAfterTheMoves) {
    for (const auto& s : kStellungen) {
        SCOPED_TRACE(std::to_string(s.spalten) + "x" + std::to_string(s.zeilen) + " " + s.zuege);
        Aufstellen(s);
        for (Engine* e : {gespielt.get(), direkt.get()}) {
            e->Halbzug = 1;
            e->Knoten = 0;
        }
        EXPECT_EQ(direkt->AlphaBeta(-Unendlich, Unendlich, 4), gespielt->AlphaBeta(-Unendlich, Unendlich, 4));
        EXPECT_EQ(direkt->Knoten, gespielt->Knoten);
        EXPECT_EQ(direkt->Hauptvariante[1][1], gespielt->Hauptvariante[1][1]);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSearches, BoardWrittenDirectly, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "fast" : "plain"; });

// The check that guards the evaluation's callers. Asserts are on in the
// debug and the sanitizer build.
TEST(MirrorCheck, StaleMirrorStopsTheFastEvaluation) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off in this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine e;
            DirektSchreiben(e, kStellungen[0]);
            e.StellungsbewertungSchnell();
        },
        "Abgleichen");
#endif
}

// --- The principal variation as front ends show it --------------------------

// Plays the shown line on a copy of the position the move started from:
// no move may follow the end of the game.
void ErwarteEndetMitDemSpiel(const Engine& e, const std::string& wo) {
    std::array<std::uint8_t, Halbzuege> spalten{};
    const int n = e.HVarZeigen(spalten);
    ASSERT_GE(n, 1) << wo;
    EXPECT_EQ(spalten[0], e.Partie[e.PartieLaenge]) << wo << ": the move played comes first";
    auto k = std::make_unique<Engine>();
    k->Aufstellen({.spalten = e.Spalten,
                   .zeilen = e.Zeilen,
                   .obenVerliert = e.ObenVerliert,
                   .brett = e.BrettKopie,
                   .amZug = Gegner(e.AmZug)});
    for (int i = 0; i < n; ++i) {
        ASSERT_FALSE(k->SpielEnde) << wo << ": move " << i + 1 << " of the line follows the end of the game";
        ASSERT_LT(k->Hoehe[spalten[i]], k->Zeilen) << wo;
        k->MenschZug(spalten[i], false);
    }
}

TEST(ShownPrincipalVariation, EndsWithTheGame) {
    struct Fall {
        int spalten, zeilen;
        bool oben;
        int stufe;
        // The line shown with the game's last move, and whether the
        // search's own row 0 runs on past it.
        const char* letzte;
        bool zeileLaenger;
    };
    const std::vector<Fall> faelle = {
        // The last move puts a stone in the top row; a node ended there
        // left an older line behind it.
        {4, 4, true, 2, "1", true},      {5, 4, true, 5, nullptr, false},  {6, 5, true, 5, "5", true},
        {7, 6, true, 4, nullptr, false}, {7, 6, false, 5, nullptr, false}, {4, 4, false, 6, nullptr, false},
    };
    for (const auto& f : faelle) {
        const std::string name = std::to_string(f.spalten) + "x" + std::to_string(f.zeilen) + (f.oben ? " oben" : "");
        SCOPED_TRACE(name);
        auto e = std::make_unique<Engine>();
        Aufbauen(*e, {f.spalten, f.zeilen, f.oben, "", f.stufe});
        while (!e->SpielEnde && !e->BrettVoll()) {
            e->ComputerZug();
            ErwarteEndetMitDemSpiel(*e, name + " move " + std::to_string(e->PartieLaenge));
        }
        if (f.letzte == nullptr) continue;
        std::array<std::uint8_t, Halbzuege> spalten{};
        const int n = e->HVarZeigen(spalten);
        std::string gezeigt;
        for (int k = 0; k < n; ++k) gezeigt += ZeichenVonSpalte(spalten[k]);
        EXPECT_EQ(gezeigt, f.letzte);
        EXPECT_EQ(e->Hauptvariante[0][n] != 0, f.zeileLaenger);
    }
}

}  // namespace
}  // namespace zorvan::test
