// A whole computer move must not touch the heap: every table is fixed-size
// and lives in the engine object. Global operator new is replaced here to
// count allocations while a move is computed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine.h"

// The replacements below pair malloc with free themselves; GCC cannot see
// that through the inlined operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> zaehlen{false};
std::atomic<long> anforderungen{0};
}  // namespace

void* operator new(std::size_t n) {
    if (zaehlen) ++anforderungen;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Counts heap requests made between construction and destruction.
struct Zaehler {
    Zaehler() {
        anforderungen = 0;
        zaehlen = true;
    }
    ~Zaehler() { zaehlen = false; }
    long Anzahl() const { return anforderungen; }
};

// Guards the guard: the replacement must be the operator new in use.
TEST(AllocationCounter, SeesOneRequest) {
    long anzahl = 0;
    {
        Zaehler zaehler;
        auto p = std::make_unique<int>(1);
        anzahl = zaehler.Anzahl();
    }
    EXPECT_EQ(anzahl, 1);
}

struct Fall {
    int spalten, zeilen;
    bool oben;
    bool schnell;
    const char* zuege;
};

class NoAllocation : public ::testing::TestWithParam<Fall> {};

TEST_P(NoAllocation, ComputerZugAtLevel8) {
    const Fall f = GetParam();
    auto engine = std::make_unique<zorvan::Engine>();
    engine->Stufe = 8;
    engine->Schnell = f.schnell;
    engine->NeuesSpiel(f.spalten, f.zeilen, f.oben);
    ASSERT_EQ(engine->ZuegeSpielen(f.zuege), static_cast<int>(std::strlen(f.zuege)));

    long anzahl = 0;
    {
        Zaehler zaehler;
        engine->ComputerZug();
        engine->ComputerZug();  // the second move reuses lines and killers
        anzahl = zaehler.Anzahl();
    }
    EXPECT_EQ(anzahl, 0);
    EXPECT_EQ(engine->PartieLaenge, static_cast<int>(std::char_traits<char>::length(f.zuege)) + 2);
}

// The move values search as the computer move does, with its own tables.
TEST_P(NoAllocation, MoveValuesAtLevel8) {
    const Fall f = GetParam();
    auto engine = std::make_unique<zorvan::Engine>();
    engine->Stufe = 8;
    engine->Schnell = f.schnell;
    engine->NeuesSpiel(f.spalten, f.zeilen, f.oben);
    for (const char* z = f.zuege; *z; ++z) engine->MenschZug(zorvan::SpalteVonZeichen(*z), false);
    struct Nichts : zorvan::Zugwertziel {
        int anzahl = 0;
        void Zugwert(int, zorvan::Ganzzahl) override { ++anzahl; }
    } ziel;

    long anzahl = 0;
    {
        Zaehler zaehler;
        EXPECT_TRUE(engine->Zugwerte(ziel));
        anzahl = zaehler.Anzahl();
    }
    EXPECT_EQ(anzahl, 0);
    EXPECT_GT(ziel.anzahl, 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, NoAllocation,
                         ::testing::Values(Fall{7, 6, false, true, ""}, Fall{7, 6, false, false, "4453"},
                                           Fall{7, 6, true, true, "44444"}, Fall{9, 8, false, true, "5544"},
                                           Fall{7, 7, true, false, "3456"}));

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
