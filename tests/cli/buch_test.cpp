// zorvan-cli book: made, checked and used by solve; a damaged book is
// reported and solve still answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "lauf.h"

namespace zorvan::testcli {
namespace {

// Runs the command line program through Starte and judges it by exit status, standard output and
// standard error. The first test makes one book file and passes it through every later step:
// check, comparison of solve with and without it, damage, refusal. The steps must keep this order,
// because the damage is written into that same file. The second test interrupts a longer
// generation twice and follows the count of kept positions from one run to the next.
TEST(Book, MadeCheckedAndUsed) {
    const std::string pfad = testing::TempDir() + "cli_buch_4x4.bin";
    std::remove(pfad.c_str());
    const Lauf machen = Starte(Woerter("book --size 4x4 --depth 6 --threads 2 --table-mb 4 --out " + pfad));
    ASSERT_EQ(machen.status, 0) << machen.fehler;
    unsigned long anzahl = 0, bytes = 0;
    ASSERT_EQ(std::sscanf(machen.aus.c_str(), "positions=%lu bytes=%lu depth=6", &anzahl, &bytes), 2) << machen.aus;
    EXPECT_GT(anzahl, 100u);
    // 4x4: a key of 20 bits and a score of 7 in 4 bytes, after 32 of header.
    EXPECT_EQ(bytes, 32 + 4 * anzahl);
    // The last progress count has to reach its total, and that total is the number of positions
    // printed on standard output.
    EXPECT_NE(machen.fehler.find("book: " + std::to_string(anzahl) + "/" + std::to_string(anzahl) + " done"),
              std::string::npos)
        << machen.fehler;

    const Lauf pruefen = Starte(Woerter("book --check " + pfad + " --sample 30 --threads 2 --table-mb 4"));
    EXPECT_EQ(pruefen.status, 0) << pruefen.fehler;
    // A prefix comparison, since the load time after load_us= differs from run to run. The sample
    // of 30 is reached in full because the book holds more than 100 entries.
    EXPECT_EQ(pruefen.aus.rfind("checked=30 entries=" + std::to_string(anzahl) + " depth=6 load_us=", 0), 0u)
        << pruefen.aus;

    // The longest of these has four stones, so each start lies within the book's depth of 6. For
    // the empty one --moves is left out altogether, as the option needs a value.
    for (const char* zuege : {"", "1", "23", "1234", "2332"}) {
        const std::string stellung = std::string("--size 4x4") + (*zuege ? " --moves " : "") + zuege;
        const Lauf ohne = Starte(Woerter("solve " + stellung));
        const Lauf mit = Starte(Woerter("solve --book " + pfad + " " + stellung));
        EXPECT_EQ(mit.status, 0);
        EXPECT_EQ(mit.aus, ohne.aus) << zuege;
        EXPECT_EQ(mit.fehler, "");
        const Lauf spalten = Starte(Woerter("solve --columns --book " + pfad + " " + stellung));
        EXPECT_EQ(spalten.aus, Starte(Woerter("solve --columns " + stellung)).aus) << zuege;
    }

    // A flipped byte: one line, and the result without the book.
    {
        // Opening for input as well keeps the file's contents; output alone would truncate it.
        std::fstream f(pfad, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 40 lies behind the 32 bytes of header, at the start of the third 4-byte entry (32 +
        // 2 * 4), so the header stays readable and the checksum has to notice the change.
        f.seekp(40);
        f.put('\x5a');
    }
    const Lauf kaputt = Starte(Woerter("solve --size 4x4 --book " + pfad));
    EXPECT_EQ(kaputt.status, 0);
    EXPECT_EQ(kaputt.aus, "score=0 result=draw plies=16\n");
    EXPECT_EQ(kaputt.fehler, "zorvan-cli: solve: book " + pfad + ": checksum mismatch (damaged); solving without it\n");
    const Lauf pruefKaputt = Starte(Woerter("book --check " + pfad));
    // Here the book itself is the subject, so damage is an error, while solve above only reports
    // it and ends with 0.
    EXPECT_EQ(pruefKaputt.status, 2);
    EXPECT_EQ(Zeilen(pruefKaputt.fehler).size(), 1u) << pruefKaputt.fehler;

    // A book of another board is not used.
    const Lauf anders = Starte(Woerter("solve --size 5x4 --book " + pfad));
    EXPECT_EQ(anders.status, 0);
    EXPECT_EQ(Zeilen(anders.fehler).size(), 1u);
}

// Ctrl+C keeps the journal, and the same command goes on from it.
TEST(Book, CtrlCKeepsWhatIsSolved) {
    const std::string pfad = testing::TempDir() + "cli_buch_7x6.bin";
    // A leftover journal would be resumed, and the counts below start from nothing kept.
    std::remove((pfad + ".teil").c_str());
    const auto befehl = Woerter("book --depth 8 --table-mb 4 --out " + pfad);
    Steuerung s;
    s.fehlerAufTerminal = true;
    s.ctrlCBeiText = " done";
    unsigned long zuvor = 0;
    for (int lauf = 0; lauf < 2; ++lauf) {
        const Lauf halt = Starte(befehl, s);
        // 130 is the shell convention for an end by SIGINT, 128 + 2.
        EXPECT_EQ(halt.status, 130) << halt.fehler;
        const auto stelle = halt.fehler.find("stopped by Ctrl+C; ");
        ASSERT_NE(stelle, std::string::npos) << halt.fehler;
        unsigned long behalten = 0;
        ASSERT_EQ(std::sscanf(halt.fehler.c_str() + stelle, "stopped by Ctrl+C; %lu of", &behalten), 1);
        // Strictly more than before: the second run must add positions to those of the first.
        EXPECT_GT(behalten, zuvor);
        EXPECT_NE(halt.fehler.find("kept in " + pfad + ".teil"), std::string::npos) << halt.fehler;
        zuvor = behalten;
    }
    std::ifstream journal(pfad + ".teil", std::ios::binary | std::ios::ate);
    // Opened at its end, the stream's position is the file size: 12 bytes of head and 9 for each
    // position, so 100 positions would give 912. A position recorded twice across the two runs
    // would break the sum.
    EXPECT_EQ(static_cast<unsigned long>(journal.tellg()), 12 + 9 * zuvor);
    std::remove((pfad + ".teil").c_str());
}

}  // namespace
}  // namespace zorvan::testcli
