// The opening book: made on small boards, read back and held against the
// solver without it; damaged files refused; a stopped generation resumed
// to the same file; the sample check catches a wrong entry.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "buch.h"
#include "buchbau.h"
#include "loeser.h"

namespace zorvan::loeser {
namespace {

constexpr std::size_t KleineTabelle = std::size_t{4} << 20;

std::string Pfad(const std::string& name) { return testing::TempDir() + "buch_" + name; }

std::vector<char> Lesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void Schreiben(const std::string& pfad, const std::vector<char>& bytes) {
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Buchauftrag Auftrag(int spalten, int zeilen, bool oben, int tiefe, const std::string& ziel) {
    Buchauftrag a;
    a.spalten = spalten;
    a.zeilen = zeilen;
    a.oben = oben;
    a.tiefe = tiefe;
    a.threads = 3;
    a.tabellenBytes = KleineTabelle;
    a.ziel = ziel;
    return a;
}

// Makes the book in one run; the file's path.
std::string Machen(int spalten, int zeilen, bool oben, int tiefe, const std::string& name) {
    const std::string ziel = Pfad(name);
    std::remove(ziel.c_str());
    std::remove(Journal(ziel).c_str());
    Buchstand stand;
    const auto fehler = BuchBauen(Auftrag(spalten, zeilen, oben, tiefe, ziel), stand);
    EXPECT_FALSE(fehler) << *fehler;
    EXPECT_TRUE(stand.vollstaendig);
    EXPECT_EQ(stand.fertig, stand.gesamt);
    return ziel;
}

Stellung Leer(int spalten, int zeilen, bool oben) {
    Stellung s;
    s.spalten = spalten;
    s.zeilen = zeilen;
    s.obenVerliert = oben;
    return s;
}

Stellung Gespiegelt(const Stellung& s) {
    Stellung m = s;
    for (int c = 0; c < s.spalten; ++c) {
        m.hoehe[c] = s.hoehe[s.spalten - 1 - c];
        m.rot[c] = s.rot[s.spalten - 1 - c];
    }
    return m;
}

struct Brett {
    int spalten, zeilen;
    bool oben;
    int tiefe;
};

class Klein : public testing::TestWithParam<Brett> {};

// Every position of the opening is in the book with the solver's score
// (without the book), its mirror image too, and nothing else is.
TEST_P(Klein, EveryEntryAgreesWithTheSolver) {
    const Brett b = GetParam();
    const std::string ziel = Machen(b.spalten, b.zeilen, b.oben, b.tiefe,
                                    std::to_string(b.spalten) + "x" + std::to_string(b.zeilen) + (b.oben ? "o" : ""));
    Buch buch;
    const auto fehler = buch.Oeffnen(ziel);
    ASSERT_FALSE(fehler) << *fehler;
    EXPECT_EQ(buch.Tiefe(), b.tiefe);
    EXPECT_TRUE(buch.Fuer(b.spalten, b.zeilen, b.oben));
    EXPECT_FALSE(buch.Fuer(b.spalten, b.zeilen, !b.oben));

    Loeser ohne(KleineTabelle);
    std::size_t gesamt = 0;
    for (const auto& schicht : Eroeffnungen(b.spalten, b.zeilen, b.oben, b.tiefe)) {
        gesamt += schicht.size();
        for (const Stellung& s : schicht) {
            ohne.TabelleLeeren();
            const Loesung l = ohne.Loese(s);
            ASSERT_TRUE(l.exakt);
            ASSERT_EQ(buch.Punkte(s), l.punkte);
            ASSERT_EQ(buch.Fein(s), FeinAus(l, s.Steine(), s.spalten * s.zeilen));
            ASSERT_EQ(buch.Punkte(Gespiegelt(s)), l.punkte);
        }
    }
    EXPECT_EQ(buch.Anzahl(), gesamt);

    // One stone deeper than the book, or a position of another board: not
    // in it.
    Stellung tief = Leer(b.spalten, b.zeilen, b.oben);
    for (int k = 0; k <= b.tiefe; ++k) tief.Spielen(k % b.spalten);
    EXPECT_EQ(buch.Punkte(tief), std::nullopt);
    EXPECT_EQ(buch.Punkte(Leer(b.spalten + 1, b.zeilen, b.oben)), std::nullopt);

    // The solver with the book: the same scores and plies, the columns of
    // the positions one stone below the book too (their children are book
    // hits inside the search).
    Loeser mit(KleineTabelle);
    mit.BuchNutzen(&buch);
    const auto schichten = Eroeffnungen(b.spalten, b.zeilen, b.oben, b.tiefe);
    for (const auto& schicht : schichten)
        for (const Stellung& s : schicht) {
            ohne.TabelleLeeren();
            const Loesung a = ohne.Loese(s), m = mit.Loese(s);
            ASSERT_EQ(m.punkte, a.punkte);
            ASSERT_EQ(m.halbzuege, a.halbzuege);
            ASSERT_EQ(mit.Loese(s, true).punkte, ohne.Loese(s, true).punkte);
            if (s.Steine() + 1 != b.tiefe) continue;
            for (int c = 0; c < s.spalten; ++c) {
                if (s.hoehe[c] >= s.zeilen) continue;
                const Loesung za = ohne.Zugwert(s, c), zm = mit.Zugwert(s, c);
                ASSERT_EQ(zm.punkte, za.punkte);
                ASSERT_EQ(zm.halbzuege, za.halbzuege);
            }
        }

    std::size_t geprueft = 0;
    Pruefauftrag p;
    p.stichprobe = 50;
    p.threads = 2;
    p.tabellenBytes = KleineTabelle;
    const auto pruefung = BuchPruefen(buch, p, geprueft);
    EXPECT_FALSE(pruefung) << *pruefung;
    EXPECT_EQ(geprueft, std::min<std::size_t>(50, buch.Anzahl()));
}

INSTANTIATE_TEST_SUITE_P(Boards, Klein,
                         testing::Values(Brett{5, 4, false, 6}, Brett{5, 4, true, 5}, Brett{4, 4, false, 8}),
                         [](const testing::TestParamInfo<Brett>& i) {
                             return std::to_string(i.param.spalten) + "x" + std::to_string(i.param.zeilen) +
                                    (i.param.oben ? "TopRow" : "") + "Depth" + std::to_string(i.param.tiefe);
                         });

TEST(Key, RoundTripAndMirror) {
    Stellung s = Leer(7, 6, false);
    EXPECT_EQ(s.ZuegeSpielen("4455321776"), 10u);
    const std::uint64_t k = BuchSchluessel(s);
    const Stellung r = AusSchluessel(k, 7, 6, false);
    EXPECT_EQ(BuchSchluessel(r), k);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(r.hoehe[c], s.hoehe[c]);
        EXPECT_EQ(r.rot[c] & ((1u << r.hoehe[c]) - 1), s.rot[c] & ((1u << s.hoehe[c]) - 1));
    }
    EXPECT_EQ(Kanonisch(k, 7, 6), Kanonisch(BuchSchluessel(Gespiegelt(s)), 7, 6));
    EXPECT_TRUE(BuchPasst(7, 6));
    EXPECT_TRUE(BuchPasst(7, 7));
    EXPECT_FALSE(BuchPasst(9, 8));
    EXPECT_FALSE(BuchPasst(8, 7));
}

// A damaged or missing book: one line, an empty book, and the solver with
// it still right.
TEST(Damaged, RefusedInOneLine) {
    const std::string gut = Machen(5, 4, false, 4, "heil");
    const std::vector<char> bytes = Lesen(gut);
    ASSERT_GT(bytes.size(), 40u);
    struct Fall {
        const char* name;
        std::vector<char> bytes;
        const char* meldung;
    };
    auto veraendert = [&](std::size_t stelle, char xor_) {
        std::vector<char> b = bytes;
        b[stelle] = static_cast<char>(b[stelle] ^ xor_);
        return b;
    };
    const std::vector<Fall> faelle = {
        {"empty", {}, "too short"},
        {"header only", {bytes.begin(), bytes.begin() + 20}, "too short"},
        {"truncated", {bytes.begin(), bytes.end() - 3}, "truncated"},
        {"one byte more", [&] { auto b = bytes; b.push_back(0); return b; }(), "does not fit"},
        {"wrong magic", veraendert(0, 0x20), "wrong magic"},
        {"version", veraendert(8, 2), "version"},
        {"board", veraendert(10, 0x40), "damaged header"},
        {"count", veraendert(16, 1), "does not fit"},
        {"flipped entry bit", veraendert(bytes.size() - 5, 0x10), "checksum"},
        {"flipped checksum", veraendert(24, 1), "checksum"},
    };
    const Stellung s = Leer(5, 4, false);
    Loeser ohne(KleineTabelle);
    const Loesung erwartet = ohne.Loese(s);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = Pfad("kaputt");
        Schreiben(pfad, f.bytes);
        Buch buch;
        const auto fehler = buch.Oeffnen(pfad);
        ASSERT_TRUE(fehler);
        EXPECT_NE(fehler->find(f.meldung), std::string::npos) << *fehler;
        EXPECT_EQ(fehler->find('\n'), std::string::npos);
        EXPECT_TRUE(buch.Leer());
        EXPECT_EQ(buch.Punkte(s), std::nullopt);
        Loeser mit(KleineTabelle);
        mit.BuchNutzen(&buch);
        EXPECT_EQ(mit.Loese(s).punkte, erwartet.punkte);
    }
    Buch fehlt;
    const auto fehler = fehlt.Oeffnen(Pfad("gibt-es-nicht"));
    ASSERT_TRUE(fehler);
    EXPECT_NE(fehler->find("No such file"), std::string::npos) << *fehler;

    // A sound book opened over a damaged one's failure is whole again.
    Buch wieder;
    EXPECT_TRUE(wieder.Oeffnen(Pfad("kaputt")));
    EXPECT_FALSE(wieder.Oeffnen(gut));
    EXPECT_TRUE(wieder.Punkte(s));
}

// Stopped after some positions, the generation keeps them in its journal;
// the next run makes the very file of an uninterrupted one, also from a
// journal whose last record was cut off.
TEST(Resume, SameFileAsOneRun) {
    const std::string eins = Machen(5, 4, false, 5, "ganz");
    const std::vector<char> erwartet = Lesen(eins);

    const std::string ziel = Pfad("fortgesetzt");
    std::remove(ziel.c_str());
    std::remove(Journal(ziel).c_str());
    std::atomic<bool> halt{false};
    Buchauftrag a = Auftrag(5, 4, false, 5, ziel);
    a.abbruch = &halt;
    a.melden = [&](const Buchstand& s) {
        if (s.fertig >= 100) halt = true;
    };
    Buchstand stand;
    auto fehler = BuchBauen(a, stand);
    ASSERT_FALSE(fehler) << *fehler;
    EXPECT_FALSE(stand.vollstaendig);
    EXPECT_GE(stand.fertig, 100u);
    EXPECT_LT(stand.fertig, stand.gesamt);
    EXPECT_FALSE(std::ifstream(ziel).good());
    std::vector<char> journal = Lesen(Journal(ziel));
    EXPECT_EQ(journal.size(), 12 + 9 * stand.fertig);
    journal.insert(journal.end(), {'\x01', '\x02', '\x03'});
    Schreiben(Journal(ziel), journal);

    // A journal of another depth is not taken.
    Buchstand anders;
    fehler = BuchBauen(Auftrag(5, 4, false, 4, ziel), anders);
    ASSERT_TRUE(fehler);
    EXPECT_NE(fehler->find("journal"), std::string::npos) << *fehler;

    const std::size_t zuvor = stand.fertig;
    halt = false;
    a.melden = nullptr;
    fehler = BuchBauen(a, stand);
    ASSERT_FALSE(fehler) << *fehler;
    EXPECT_TRUE(stand.vollstaendig);
    EXPECT_EQ(stand.zuvor, zuvor);
    EXPECT_EQ(Lesen(ziel), erwartet);
    EXPECT_FALSE(std::ifstream(Journal(ziel)).good());
}

// A book with one wrong score: the sample check of every entry names it.
TEST(Check, FindsAWrongEntry) {
    Buch gut;
    ASSERT_FALSE(gut.Oeffnen(Machen(5, 4, false, 3, "richtig")));
    std::vector<std::pair<std::uint64_t, int>> eintraege;
    for (std::size_t i = 0; i < gut.Anzahl(); ++i) eintraege.push_back(gut.Eintrag(i));
    eintraege[eintraege.size() / 2].second += 2;
    const std::string pfad = Pfad("falsch");
    ASSERT_FALSE(BuchSchreiben(pfad, 5, 4, false, 3, eintraege));
    Buch falsch;
    ASSERT_FALSE(falsch.Oeffnen(pfad));
    Pruefauftrag p;
    p.stichprobe = falsch.Anzahl();
    p.tabellenBytes = KleineTabelle;
    std::size_t geprueft = 0;
    const auto fehler = BuchPruefen(falsch, p, geprueft);
    ASSERT_TRUE(fehler);
    EXPECT_NE(fehler->find("its columns give"), std::string::npos) << *fehler;
}

}  // namespace
}  // namespace zorvan::loeser
