// The bitboard evaluation: the kernel (bitkern.h, with its parts in the
// bit*.h headers) compiled per size class for three instruction sets, of
// which each board takes the best its processor has, and the engine's
// calls of it.
#include <algorithm>
#include <cassert>

#include "bewertung.h"
#include "bitkern.h"
#include "bitknotenarbeit.h"
#include "bitruecksetzen.h"
#include "bitworte.h"
#include "engine.h"
#include "groessen.h"

namespace zorvan {

namespace {

using namespace bitkern;

// The kernel; at the leaves compiled once for either side to move, so
// that the choices between the colours' masks are made at compile time.
template <Groessenklasse K, bool Blatt, typename Aussen, bool Quer = false>
ZV_INLINE std::int32_t Rechnen(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug, BitBrett::Vorarbeit* v,
                               int zelle) {
    if constexpr (Blatt) {
        if (amZug == Rot) return Kern::Blatt<K, Rot, Aussen, Quer>(b, amZug, obenVerliert, halbzug, *v, zelle);
        return Kern::Blatt<K, Gelb, Aussen, Quer>(b, amZug, obenVerliert, halbzug, *v, zelle);
    } else {
        return Kern::Stellung<K, Quer>(b, amZug, obenVerliert, halbzug);
    }
}

// The parts of the leaf kernel of large boards kept apart from it: the
// leaves' shared work (at one leaf in three on 16 x 16) and the resets (at
// about every other). Inlined, they crowd the registers of every leaf, and
// the kernel kept its boards on the stack.
#define ZV_AUSSEN(Name, ...)                                                                                         \
    template <Groessenklasse K>                                                                                      \
    struct Name {                                                                                                    \
        __VA_ARGS__ __attribute__((noinline)) static void Knotenarbeit(const BitBrett& b, BitBrett::Vorarbeit& v,    \
                                                                       Zelle x) {                                    \
            Kern::Knotenarbeit<K>(b, v, x);                                                                          \
        }                                                                                                            \
        template <int Fest>                                                                                          \
        __VA_ARGS__ __attribute__((noinline)) static std::int32_t Ruecksetzen(const BitBrett& b, Zelle amZug,        \
                                                                              Bits<K.worte> rot, Bits<K.worte> gelb, \
                                                                              const Tafeln<K.worte>& t, int S) {     \
            return Kern::Ruecksetzen<K, Fest>(b, amZug, rot, gelb, t, S);                                            \
        }                                                                                                            \
    };

// The evaluation for any processor.
ZV_AUSSEN(AussenAllgemein)
template <Groessenklasse K, bool Blatt>
std::int32_t Allgemein(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug, BitBrett::Vorarbeit* v,
                       int zelle) {
    return Rechnen<K, Blatt, AussenAllgemein<K>>(b, amZug, obenVerliert, halbzug, v, zelle);
}

#if defined(ZV_POPCNT_WAHL)
// The same code compiled for processors with a bit-count instruction,
// chosen at run time, so the program still runs on the oldest x86-64.
ZV_AUSSEN(AussenPopcnt, __attribute__((target("popcnt"))))
template <Groessenklasse K, bool Blatt>
__attribute__((target("popcnt"))) std::int32_t MitPopcnt(const BitBrett& b, Zelle amZug, bool obenVerliert, int halbzug,
                                                         BitBrett::Vorarbeit* v, int zelle) {
    return Rechnen<K, Blatt, AussenPopcnt<K>>(b, amZug, obenVerliert, halbzug, v, zelle);
}
// And for processors with AVX2 and BMI2 (from 2013 on): three-operand
// vector logic and shifts by a register's count, which the boards of two
// words and more use everywhere (fewer instructions by a tenth on 9 x 8, a
// fifth on 16 x 16). One word takes its four directions as the lanes of
// one vector instead (AuswertenQuer).
ZV_AUSSEN(AussenAvx2, __attribute__((target("avx2,bmi,bmi2,popcnt"))))
template <Groessenklasse K, bool Blatt>
__attribute__((target("avx2,bmi,bmi2,popcnt"))) std::int32_t MitAvx2(const BitBrett& b, Zelle amZug, bool obenVerliert,
                                                                     int halbzug, BitBrett::Vorarbeit* v, int zelle) {
    return Rechnen<K, Blatt, AussenAvx2<K>, K.Quer()>(b, amZug, obenVerliert, halbzug, v, zelle);
}
#endif
#undef ZV_AUSSEN

}  // namespace

BitBrett::Befehle BitBrett::Moeglich() {
#if defined(ZV_POPCNT_WAHL)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
        __builtin_cpu_supports("popcnt"))
        return Befehle::Avx2;
    if (__builtin_cpu_supports("popcnt")) return Befehle::Popcnt;
#endif
    return Befehle::Grund;
}

// The variants for this size and the instructions allowed, chosen once per
// size: for any position, and for the leaves of a node.
template <bool Blatt>
BitBrett::Bewerter BitBrett::Waehlen() const {
    return NachGroesse(spalten_, zeilen_, [this]<Groessenklasse K>() -> Bewerter {
#if defined(ZV_POPCNT_WAHL)
        if (befehle_ >= Befehle::Avx2) return MitAvx2<K, Blatt>;
        if (befehle_ >= Befehle::Popcnt) return MitPopcnt<K, Blatt>;
#endif
        return Allgemein<K, Blatt>;
    });
}

void BitBrett::Waehlen() {
    bewerter_ = Waehlen<false>();
    blattBewerter_ = Waehlen<true>();
}

void BitBrett::Beschraenken(Befehle hoechstens) {
    befehle_ = std::min(hoechstens, Moeglich());
    Waehlen();
}

Ganzzahl Engine::BitBewertung() {
    const std::int32_t w = bits_.Bewerten(AmZug, ObenVerliert, Halbzug);
    if (w == BitBrett::BeideFarben) return Stellungsbewertung();
    return static_cast<Ganzzahl>(w);
}

Ganzzahl Engine::StellungsbewertungSchnell() {
    assert(SpiegelStimmt() && "Brett was written directly: call Abgleichen first");
    return BitBewertung();
}

}  // namespace zorvan
