// The settings file: the number rule, hand-edited and bad files, what a
// write keeps, what stands in the file's place, faults, two programs on one
// file, and where the file lives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dialoge.h"
#include "einstellungen.h"
#include "hauptfenster.h"
#include "optionen.h"

using namespace zorvan;
using namespace std::string_literals;

namespace {

// A file that is missing or cannot be opened gives a marker text instead of an error. Comparisons
// of contents then fail with something readable, and the two-program test counts a moment without
// the file as a wrong content.
std::string Inhalt(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return "<unreadable>";
    return datei.readAll().toStdString();
}

// The bytes go out as given: no text mode, so CR LF is not touched, and the size is passed along,
// so a NUL does not cut the text short. A failed ASSERT leaves only this helper, not the test that
// called it.
void Schreibe(const QString& pfad, const std::string& text) {
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(text.data(), static_cast<qint64>(text.size()));
}

// Compares the four options only. Spalten and Zeilen take no part in it, so a test that cares
// about the board size compares the bytes of the file with Inhalt instead.
void ErwarteGleich(const Einstellungen& ist, const Einstellungen& soll) {
    EXPECT_EQ(ist.Stufe, soll.Stufe);
    EXPECT_EQ(ist.ObenVerliert, soll.ObenVerliert);
    EXPECT_EQ(ist.Ton, soll.Ton);
    EXPECT_EQ(ist.Autoantwort, soll.Autoantwort);
}

// Field order is Spalten, Zeilen, Stufe, ObenVerliert, Ton, Autoantwort. Stufe 5 and Ton on differ
// from the defaults (4 and off), so a read that fell back to the defaults is not mistaken for one
// that found the written values.
const Einstellungen Beispiel{9, 8, 5, false, true, true};

}  // namespace

TEST(NumberRule, DecimalOrHexWithin32BitsElseTheDefaultAlsoForSwitches) {
    struct Fall {
        const char* text;
        std::int32_t wert;  // with default -99
    };
    // Leading blanks are accepted, a tab or anything after the digits is not. Hex takes no sign,
    // and its range ends at 2147483647: $80000000 gives the default instead of wrapping to a
    // negative number. The length of the text does not decide, so $ with 23 zeros and a 1 is still
    // 1. The default -99 is not the value of any valid entry, which keeps a fallback apart from a
    // parsed 0.
    const Fall faelle[] = {
        {"20", 20},
        {"0", 0},
        {"-3", -3},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {" 5", 5},
        {"   -12", -12},
        {"0x0A", 10},
        {"0XfF", 255},
        {"$A", 10},
        {"$7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // not numbers
        {"", -99},
        {" ", -99},
        {"abc", -99},
        {"5 ", -99},
        {"5x", -99},
        {"1e3", -99},
        {"+", -99},
        {"-", -99},
        {"+-5", -99},
        {"--5", -99},
        {"- 5", -99},
        {"$", -99},
        {"0x", -99},
        {"$G", -99},
        {"0x-5", -99},
        {"-$A", -99},
        {"$ A", -99},
        {"\t5", -99},
        {"5\n", -99},
        {"1.5", -99},
        // out of the 32-bit range
        {"2147483648", -99},
        {"-2147483649", -99},
        {"$80000000", -99},
        {"0xFFFFFFFF", -99},
        {"99999999999999999999999999", -99},
        {"$000000000000000000000001", 1},
    };
    for (const Fall& f : faelle) EXPECT_EQ(LiesGanzzahl(f.text, -99), f.wert) << '"' << f.text << '"';

    // A switch goes through the same number rule: any number but 0 is on, also a negative one, and
    // text that is no number gives the default. So "ja" is on here only because the default passed
    // in is true.
    EXPECT_TRUE(LiesSchalter("2", false));
    EXPECT_TRUE(LiesSchalter("-1", false));
    EXPECT_FALSE(LiesSchalter("0", true));
    EXPECT_TRUE(LiesSchalter("ja", true));
    EXPECT_FALSE(LiesSchalter("", false));
}

// From the file through the level's spin edit, as the program starts.
TEST(SettingsFile, LevelFromTheFileIsClampedByTheLevelControl) {
    struct Fall {
        const char* text;
        std::int32_t gelesen;
        int stufe;
    };
    // Reading and clamping are two steps. The reader hands on 20, 0 and -3 as they stand, and the
    // spin edit brings them into 1 to 12, so 20 becomes 12 and -3 becomes 1. "abc" and the empty
    // value are no numbers; they are the default 4 already when read.
    const Fall faelle[] = {{"20", 20, 12}, {"0", 0, 1},   {"abc", 4, 4}, {"0x0A", 10, 10},
                           {"$A", 10, 10}, {"-3", -3, 1}, {" 5", 5, 5},  {"", 4, 4}};
    Engine engine;
    TFOptionen optionen(engine, {});
    for (const Fall& f : faelle) {
        const Einstellungen e = LiesEinstellungenAusText(std::string("[Optionen]\nStufe=") + f.text + "\n");
        EXPECT_EQ(e.Stufe, f.gelesen) << f.text;
        optionen.SEStufe->setValue(e.Stufe);
        EXPECT_EQ(optionen.SEStufe->value(), f.stufe) << f.text;
    }
}

TEST(SettingsFile, NoFileGivesTheDefaults) {
    QTemporaryDir ordner;
    const Einstellungen e = LiesEinstellungen(ordner.filePath("kolm32.Ini"));
    EXPECT_EQ(e.Stufe, 4);
    EXPECT_FALSE(e.ObenVerliert);
    EXPECT_FALSE(e.Ton);
    EXPECT_TRUE(e.Autoantwort);
}

TEST(SettingsFile, NewFileHoldsEveryKeyInOrder) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    // An empty text is the sign of success; a failed write returns the message for the user
    // instead. The tests below rely on this in both directions.
    EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
    EXPECT_EQ(Inhalt(pfad), "[Optionen]\nSpalten=9\nZeilen=8\nStufe=5\nObenVerliert=0\nTon=1\nAutoantwort=1\n");
    ErwarteGleich(LiesEinstellungen(pfad), Beispiel);
}

// Files edited by hand: written back, every byte but our values stays.
TEST(SettingsFile, HandEditedFileKeepsEveryByteButOurValues) {
    const Einstellungen vorgabe;
    // Builds the expected values from the defaults and changes only what the case's file sets. A
    // key the file lacks, or whose value is no number, is thereby expected at its default.
    const auto mit = [](auto aendern) {
        Einstellungen e;
        aendern(e);
        return e;
    };
    // Each case runs in this order: vorher is written, read and compared with gelesen, then
    // Beispiel is written over it and the bytes must equal nachher. The texts are std::string
    // because one case holds a NUL; its literals carry the s suffix, without which the text behind
    // the NUL would be lost.
    struct Fall {
        const char* name;
        std::string vorher;
        Einstellungen gelesen;
        std::string nachher;  // after writing Beispiel
    };
    const std::string neu = "Spalten=9\nZeilen=8\nStufe=5\nObenVerliert=0\nTon=1\nAutoantwort=1\n";
    // The cases fix where things go. A value is replaced between the blanks around it, and a
    // missing key is added after the section's last key line, even a foreign one: behind
    // "Farbe=blau" but before the empty line and the closing comment. Without a key line, the keys
    // follow the header directly. Added lines use the file's own line end, and one is supplied
    // where the last line lacks it. Without a usable section, a new one is added at the end.
    const std::vector<Fall> faelle = {
        {"missing keys after the last key line, in order", "[Optionen]\nTon=2\nObenVerliert=2\n",
         mit([](Einstellungen& e) { e.Ton = e.ObenVerliert = true; }),
         "[Optionen]\nTon=1\nObenVerliert=0\nSpalten=9\nZeilen=8\nStufe=5\nAutoantwort=1\n"},
        {"Windows: CRLF, letter case",
         "[OPTIONEN]\r\nSTUFE=7\r\nobenverliert=1\r\nton=1\r\nAutoAntwort=0\r\nspalten=9\r\n",
         {7, 6, 7, true, true, false},
         "[OPTIONEN]\r\nSTUFE=5\r\nobenverliert=0\r\nton=1\r\nAutoAntwort=1\r\nspalten=9\r\nZeilen=8\r\n"},
        {"BOM, CRLF, a foreign section on each side",
         "\xEF\xBB\xBF; Kopf\r\n[Vorher]\r\ny = 2\r\n\r\n[Optionen]\r\nStufe = 7\r\n; "
         "Notiz\r\n\r\n[Nachher]\r\nz=3\r\n",
         mit([](Einstellungen& e) { e.Stufe = 7; }),
         "\xEF\xBB\xBF; Kopf\r\n[Vorher]\r\ny = 2\r\n\r\n[Optionen]\r\nStufe = 5\r\nSpalten=9\r\nZeilen=8\r\n"
         "ObenVerliert=0\r\nTon=1\r\nAutoantwort=1\r\n; Notiz\r\n\r\n[Nachher]\r\nz=3\r\n"},
        {"comments, notes without =, an empty key",
         "; von Hand\n\n[Fenster]\nLinks=100\nnur eine Notiz\n"
         "=leerer Schluessel\n[Optionen]\nStufe=3\n; Farbe gibt es nicht\nFarbe=blau\n\n; ganz am Ende\n",
         mit([](Einstellungen& e) { e.Stufe = 3; }),
         "; von Hand\n\n[Fenster]\nLinks=100\nnur eine Notiz\n=leerer Schluessel\n[Optionen]\nStufe=5\n"
         "; Farbe gibt es nicht\nFarbe=blau\nSpalten=9\nZeilen=8\nObenVerliert=0\nTon=1\nAutoantwort=1\n\n"
         "; ganz am Ende\n"},
        {"a NUL byte ends what is read, not what is kept", "[Optionen]\nStufe=7\n\0Ton=1\n[Andere]\nx=1\n"s,
         mit([](Einstellungen& e) { e.Stufe = 7; }),
         "[Optionen]\nStufe=5\nSpalten=9\nZeilen=8\nObenVerliert=0\nTon=1\nAutoantwort=1\n\0Ton=1\n[Andere]\nx=1\n"s},
        {"a key twice: the first is read and written", "[Optionen]\nStufe=3\nStufe=7\n",
         mit([](Einstellungen& e) { e.Stufe = 3; }),
         "[Optionen]\nStufe=5\nStufe=7\nSpalten=9\nZeilen=8\nObenVerliert=0\nTon=1\nAutoantwort=1\n"},
        {"a section twice: the first counts", "[Optionen]\nStufe=3\n[Andere]\nx=1\n[optionen]\nTon=1\nStufe=8\n",
         mit([](Einstellungen& e) { e.Stufe = 3; }),
         "[Optionen]\nStufe=5\nSpalten=9\nZeilen=8\nObenVerliert=0\nTon=1\nAutoantwort=1\n[Andere]\nx=1\n"
         "[optionen]\nTon=1\nStufe=8\n"},
        {"keys before any section, a [ without its ]", "Stufe=9\n[Optionen\nStufe=8\n", vorgabe,
         "Stufe=9\n[Optionen\nStufe=8\n[Optionen]\n" + neu},
        {"no section, no line end at the end", "[Andere]\nx=1", vorgabe, "[Andere]\nx=1\n[Optionen]\n" + neu},
        {"the section's last line without its end", "[Optionen]\r\nStufe=7", mit([](Einstellungen& e) { e.Stufe = 7; }),
         "[Optionen]\r\nStufe=5\r\nSpalten=9\r\nZeilen=8\r\nObenVerliert=0\r\nTon=1\r\nAutoantwort=1\r\n"},
        {"only CR", "[Optionen]\rStufe=7\r", mit([](Einstellungen& e) { e.Stufe = 7; }),
         "[Optionen]\rStufe=5\rSpalten=9\rZeilen=8\rObenVerliert=0\rTon=1\rAutoantwort=1\r"},
        {"a section without keys", "[Optionen]\n; nichts\n\n[B]\n", vorgabe,
         "[Optionen]\n" + neu + "; nichts\n\n[B]\n"},
        {"spaces around the value stay, empty values", "[Optionen]\nStufe =\nTon=\t0x1  \n  Autoantwort = 0 \n",
         mit([](Einstellungen& e) {
             // "0x1" stands between a tab and two blanks, and the number rule alone refuses both,
             // as "\t5" and "5 " in the first test show. The blanks must therefore be gone before
             // the value is parsed, while the write still puts its 1 between them. "Stufe =" has
             // no value and stays at 4.
             e.Ton = true;
             e.Autoantwort = false;
         }),
         "[Optionen]\nStufe =5\nTon=\t1  \n  Autoantwort = 1 \nSpalten=9\nZeilen=8\nObenVerliert=0\n"},
        {"only a BOM", "\xEF\xBB\xBF", vorgabe, "\xEF\xBB\xBF[Optionen]\n" + neu},
        {"an empty file", "", vorgabe, "[Optionen]\n" + neu},
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Schreibe(pfad, f.vorher);
        ErwarteGleich(LiesEinstellungen(pfad), f.gelesen);
        ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
        EXPECT_EQ(Inhalt(pfad), f.nachher);
        // Writing again catches a writer that does not find its own lines: keys added by the first
        // write would then be added a second time.
        ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
        EXPECT_EQ(Inhalt(pfad), f.nachher) << "a second write changes nothing";
    }
}

// Files no one wrote by hand: read without crashing or hanging, and a write
// afterwards gives a file that reads back what was written and that a
// second write leaves as it is.
TEST(SettingsFile, BadFilesAreReadSafelyAndWrittenCleanly) {
    // A fixed seed gives the same 4096 bytes in each run, since the standard fixes the sequence of
    // mt19937. A failure with the binary case can therefore be repeated.
    std::mt19937 zufall(9);
    std::string binaer(4096, '\0');
    for (char& c : binaer) c = static_cast<char>(zufall());
    std::string viele;
    while (viele.size() < 1'000'000) viele += "[Abschnitt" + std::to_string(viele.size()) + "]\nSchluessel=Wert\n";
    // The wanted section comes last, so the reader has to get past all the others. The loop
    // overshoots 1,000,000 by fewer than 34 bytes and this line adds 19, so the file stays below
    // the 1 MiB limit, also after the write has added its keys.
    viele += "[Optionen]\nStufe=7\n";
    std::string lang(1'000'000, '=');

    const Einstellungen vorgabe;
    Einstellungen stufe7;
    stufe7.Stufe = 7;
    struct Fall {
        const char* name;
        std::string text;
        Einstellungen erwartet;
    };
    // Some near misses that the expected values decide: blanks inside the brackets and letter case
    // do not matter for the section name, but a byte-order mark that is not at the start of the
    // file does. There the line is no header, so Stufe=7 still belongs to [Andere] and the
    // defaults apply. With CR CR LF the extra CR does no harm, and 7 is read.
    const std::vector<Fall> faelle = {
        {"binary", binaer, vorgabe},
        {"a megabyte of sections", viele, stufe7},
        {"one line of a megabyte", lang, vorgabe},
        {"lines without =", "[Optionen]\nStufe\nTon\nStufe 7\n", vorgabe},
        {"huge numbers", "[Optionen]\nStufe=99999999999999999999999999\nTon=$FFFFFFFFFF\n", vorgabe},
        {"no section", "Stufe=7\n", vorgabe},
        {"empty key and value", "[Optionen]\n=7\nStufe=\n", vorgabe},
        {"a comment is no key", "[Optionen]\n;Stufe=7\n# Stufe=7\n", vorgabe},
        {"section name with spaces", "[ optionen ]\nStufe=7\n", stufe7},
        {"BOM inside", "[Andere]\n\xEF\xBB\xBF[Optionen]\nStufe=7\n", vorgabe},
        {"CR CR LF", "[Optionen]\r\r\nStufe=7\r\r\n", stufe7},
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Schreibe(pfad, f.text);
        ErwarteGleich(LiesEinstellungen(pfad), f.erwartet);
        ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
        ErwarteGleich(LiesEinstellungen(pfad), Beispiel);
        // What the file looks like after the first write is not spelled out for these cases. It is
        // only required to read back as Beispiel and to be the same bytes after a second write.
        const std::string einmal = Inhalt(pfad);
        ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
        EXPECT_EQ(Inhalt(pfad), einmal);
    }
}

// --- UTF-16 ---------------------------------------------------------------

namespace {

// A text of code units as a file with its byte-order mark.
std::string Utf16Datei(std::u16string_view text, bool gross) {
    // The mark is U+FEFF in the chosen byte order, and the units follow in the same order: U+2014
    // becomes 20 14 in big-endian and 14 20 in little-endian. The units are not checked for valid
    // pairs, which the test of broken text further down depends on.
    std::string datei = gross ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : text) {
        const char hoch = static_cast<char>(u >> 8), tief = static_cast<char>(u & 0xFF);
        datei += gross ? hoch : tief;
        datei += gross ? tief : hoch;
    }
    return datei;
}

// Widens char by char, which is correct for ASCII only: a byte above 0x7F would not become the
// character it is part of.
std::u16string Breit(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

}  // namespace

// A file saved as "Unicode" by a Windows editor, in either byte order: our
// values are read, and written in the file's encoding in place of the old
// ones, values of one and of two digits alike; every other code unit stays.
TEST(SettingsFile, Utf16FileIsReadAndWrittenInItsOwnEncoding) {
    // The file holds only two of the six keys, among characters of one unit and one that takes a
    // surrogate pair (U+1F3B2). A write must therefore both replace values and insert lines
    // without disturbing the text on either side.
    const std::u16string vorher =
        u"; Einstellungen f\u00fcr Zorvan \u2014 \U0001F3B2\r\n[Fenster]\r\nTitel = Vier in einer Reihe "
        u"\u263A\r\n\r\n[Optionen]\r\nStufe = 7\r\nTon=2\r\n; eigene Zeile \u00e4\u00f6\u00fc\r\nFarbe=gr\u00fcn\r\n"
        u"\r\n[Andere]\r\ny = 2\r\n";
    // The expected text for any values: Stufe and Ton change where they stand, the four missing
    // keys follow the foreign Farbe line, in the file's CR LF. A switch passes through long and so
    // prints as 0 or 1.
    const auto nachher = [](const Einstellungen& e) {
        const auto z = [](long wert) { return Breit(std::to_string(wert)); };
        return u"; Einstellungen f\u00fcr Zorvan \u2014 \U0001F3B2\r\n[Fenster]\r\nTitel = Vier in einer Reihe "
               u"\u263A\r\n\r\n[Optionen]\r\nStufe = " +
               z(e.Stufe) + u"\r\nTon=" + z(e.Ton) + u"\r\n; eigene Zeile \u00e4\u00f6\u00fc\r\nFarbe=gr\u00fcn\r\n" +
               u"Spalten=" + z(e.Spalten) + u"\r\nZeilen=" + z(e.Zeilen) + u"\r\nObenVerliert=" + z(e.ObenVerliert) +
               u"\r\nAutoantwort=" + z(e.Autoantwort) + u"\r\n\r\n[Andere]\r\ny = 2\r\n";
    };
    // The second and third set hold numbers of two digits. Where level 7 becomes 10 or 12 the file
    // grows by one code unit, two bytes, and what follows has to move along undamaged.
    const Einstellungen werte[] = {Beispiel, {16, 16, 10, true, false, false}, {7, 6, 12, false, true, true}};
    Einstellungen gelesen;
    gelesen.Stufe = 7;
    gelesen.Ton = true;

    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    for (const bool gross : {false, true}) {
        for (const Einstellungen& e : werte) {
            SCOPED_TRACE(std::string(gross ? "big-endian, level " : "little-endian, level ") + std::to_string(e.Stufe));
            Schreibe(pfad, Utf16Datei(vorher, gross));
            ErwarteGleich(LiesEinstellungen(pfad), gelesen);
            ASSERT_EQ(SchreibeEinstellungen(pfad, e), "");
            EXPECT_EQ(Inhalt(pfad), Utf16Datei(nachher(e), gross));
            ErwarteGleich(LiesEinstellungen(pfad), e);
            ASSERT_EQ(SchreibeEinstellungen(pfad, e), "");
            EXPECT_EQ(Inhalt(pfad), Utf16Datei(nachher(e), gross)) << "a second write changes nothing";
        }
    }
}

// Code units that are no text, a NUL, an odd last byte: all kept as they
// were, since a UTF-16 file is never written as anything else.
TEST(SettingsFile, Utf16FileKeepsCodeUnitsThatAreNoText) {
    // All six keys are present and each new value is as long as the old one, so the write has
    // nothing to insert. Only the value digits may differ between alt and neu.
    const std::u16string alt =
        u"[Optionen]\r\nSpalten=4\r\nZeilen=4\r\nStufe=7\r\nObenVerliert=1\r\nTon=0\r\n"
        u"Autoantwort=0\r\n";
    const std::u16string neu =
        u"[Optionen]\r\nSpalten=9\r\nZeilen=8\r\nStufe=5\r\nObenVerliert=0\r\nTon=1\r\n"
        u"Autoantwort=1\r\n";
    const std::u16string leer = u"[Optionen]\nSpalten=9\nZeilen=8\nStufe=5\nObenVerliert=0\nTon=1\nAutoantwort=1\n";
    const Einstellungen gelesen{4, 4, 7, true, false, false};
    struct Fall {
        const char* name;
        std::u16string vorher, nachher;
        std::string ueber;  // an odd last byte
        Einstellungen gelesen;
    };
    // A mark repeated right after the first one does not hide the header behind it: the values are
    // read, and the second mark stays. New keys go before a NUL, in the part that is read. With
    // only the mark in the file the section is made with plain LF, and an odd byte after it still
    // ends the file, even 0A, which looks like half a line end.
    const std::vector<Fall> faelle = {
        {"an unpaired high surrogate", u"; \xD83D allein\r\n" + alt, u"; \xD83D allein\r\n" + neu, "", gelesen},
        {"an unpaired low surrogate", u"; \xDE00\r\n" + alt, u"; \xDE00\r\n" + neu, "", gelesen},
        {"a pair the wrong way round", alt + u"[B]\r\nx=\xDE00\xD83D\r\n", neu + u"[B]\r\nx=\xDE00\xD83D\r\n", "",
         gelesen},
        {"a high surrogate last", alt + u"[B]\r\nx=\xD83D", neu + u"[B]\r\nx=\xD83D", "", gelesen},
        {"noncharacters", u"; \xFFFE\xFFFF\r\n" + alt, u"; \xFFFE\xFFFF\r\n" + neu, "", gelesen},
        {"a second mark", u"\xFEFF" + alt, u"\xFEFF" + neu, "", gelesen},
        {"a NUL ends what is read", alt + u"\0[Optionen]\r\nStufe=9\r\n"s, neu + u"\0[Optionen]\r\nStufe=9\r\n"s, "",
         gelesen},
        {"an odd last byte", alt, neu, "\x41", gelesen},
        {"an odd last byte after a surrogate", alt + u"\xD83D", neu + u"\xD83D", "\xDE", gelesen},
        {"only the mark", u"", leer, "", {}},
        {"only the mark and an odd byte", u"", leer, "\x0A", {}},
        {"a NUL at once", u"\0"s, leer + u"\0"s, "", {}},
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    for (const bool gross : {false, true}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(gross ? "big-endian: " : "little-endian: ") + f.name);
            Schreibe(pfad, Utf16Datei(f.vorher, gross) + f.ueber);
            ErwarteGleich(LiesEinstellungen(pfad), f.gelesen);
            ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
            EXPECT_EQ(Inhalt(pfad), Utf16Datei(f.nachher, gross) + f.ueber);
        }
    }
}

// --- Faults ---------------------------------------------------------------

namespace {

// The message names the path but no cause, so the same text is expected for a folder in the way, a
// missing right and a full disk.
std::string Fehlertext(const QString& pfad) { return ("Kann nicht nach " + pfad + " schreiben.").toStdString(); }

// Entries of a folder: a failed write must not leave its temporary file.
QStringList Eintraege(const QString& ordner) {
    // System is needed for FIFOs, device nodes and dangling links, which Qt leaves out otherwise,
    // and Hidden for names that begin with a dot. Without them a leftover of these kinds would go
    // unnoticed.
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

// Runs a check in a child process, for what must not touch the test
// program (dropped privileges, limits, mounts). The check returns 0 when it
// passed, 77 when it cannot run here, and reports what failed on standard
// error otherwise. The child ends without the exit handlers: in the
// sanitizer build the leak check would report the libraries' caches of the
// windows it made, with the test program's own QApplication still alive.
int Kindstatus;
void ImKind(int (*pruefung)()) {
    // In this style gtest starts the test program again for the child and runs the test up to
    // EXPECT_EXIT there, instead of going on in a bare fork of a process in which Qt may have
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        _exit(pruefung()),
        [](int status) {
            // The predicate runs in the parent and is the only place that sees the status, so it
            // stores it for the test after the macro. 77 has to count as accepted here; otherwise
            // EXPECT_EXIT would report a failure before the skip is reached.
            Kindstatus = status;
            return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 77);
        },
        "");
    if (WIFEXITED(Kindstatus) && WEXITSTATUS(Kindstatus) == 77) GTEST_SKIP() << "cannot run here";
}

// The child ends with _exit and its result is the exit code, so a failed EXPECT in there would be
// lost. The value is handed back for "gut &= Pruefe(...)", which evaluates each check, also after
// an earlier one failed, and so lists them all on standard error.
bool Pruefe(bool gut, const std::string& was) {
    if (!gut) std::fprintf(stderr, "failed: %s\n", was.c_str());
    return gut;
}

// Root passes over file permissions, so checks about them mean nothing until it is dropped. The
// order matters: the groups go first, because after setuid the process has no right left to change
// them. There is no way back, hence only in a child.
bool Gast() {
    if (geteuid() != 0) return true;
    const gid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

}  // namespace

// What stands at the file's place, and what a write does to it.
TEST(SettingsFile, OnlyARegularFileOrALinkToOneIsWritten) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    const QString ziel = ordner.filePath("ziel");
    // There is no [Optionen] in it, so reading gives the defaults even in the case where the link
    // leads to a proper file. That lets one check before the write serve all cases.
    const std::string alt = "[Andere]\nx=1\n";
    struct Fall {
        const char* name;
        std::function<void()> anlegen;  // makes what stands at pfad
        bool geschrieben;
    };
    // The FIFO cases also guard against hanging, since a plain open for reading would wait for a
    // writer that does not come. Of the large files, the first is 19 bytes over the limit and the
    // linked one exactly one byte. The first holds a valid Stufe=7, which must not be read either.
    const std::vector<Fall> faelle = {
        {"a folder", [&] { QDir().mkdir(pfad); }, false},
        {"a FIFO", [&] { mkfifo(QFile::encodeName(pfad), 0644); }, false},
        {"a dangling link", [&] { QFile::link(ziel, pfad); }, false},
        {"a link to a folder",
         [&] {
             QDir().mkdir(ziel);
             QFile::link(ziel, pfad);
         },
         false},
        {"a link to a FIFO",
         [&] {
             mkfifo(QFile::encodeName(ziel), 0644);
             QFile::link(ziel, pfad);
         },
         false},
        {"a link to a link to a file",
         [&] {
             Schreibe(ziel, alt);
             QFile::link(ziel, ordner.filePath("zwischen"));
             QFile::link(ordner.filePath("zwischen"), pfad);
         },
         true},
        {"a file over 1 MiB",
         [&] { Schreibe(pfad, "[Optionen]\nStufe=7\n" + std::string(GroessteEinstellungsDatei, ';')); }, false},
        {"a link to a file over 1 MiB",
         [&] {
             Schreibe(ziel, std::string(GroessteEinstellungsDatei + 1, '\n'));
             QFile::link(ziel, pfad);
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const QString& eintrag : Eintraege(ordner.path())) {
            // A link is removed itself here, not what it points to. Only then does the next line
            // run, so removeRecursively meets a real folder or nothing, and does not follow a
            // link. For a folder this call just fails.
            QFile::remove(ordner.filePath(eintrag));
            QDir(ordner.filePath(eintrag)).removeRecursively();
        }
        f.anlegen();
        const auto vorher = Eintraege(ordner.path());
        // Only a regular file is read for the later comparison; ziel may also be a FIFO, where
        // reading would block.
        const std::string inhalt = QFileInfo(ziel).isFile() ? Inhalt(ziel) : "";
        ErwarteGleich(LiesEinstellungen(pfad), {});
        EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel).toStdString(), f.geschrieben ? "" : Fehlertext(pfad));
        EXPECT_EQ(Eintraege(ordner.path()), vorher) << "nothing made, nothing left";
        if (f.geschrieben) {
            EXPECT_TRUE(QFileInfo(pfad).isSymLink());
            EXPECT_EQ(Inhalt(ziel),
                      alt + "[Optionen]\nSpalten=9\nZeilen=8\nStufe=5\nObenVerliert=0\nTon=1\nAutoantwort=1\n");
        } else if (QFileInfo(ziel).isFile()) {
            EXPECT_EQ(Inhalt(ziel), inhalt);
        }
    }
    // Exactly 1 MiB is still read.
    for (const QString& eintrag : Eintraege(ordner.path())) QFile::remove(ordner.filePath(eintrag));
    // 20 is the length of what follows the filler: the line end, "[Optionen]" with its own, and
    // "Stufe=7" with its own, 1 + 11 + 8. The filler is one long comment line, and the assertion
    // below confirms the sum.
    std::string grenze = std::string(GroessteEinstellungsDatei - 20, ';') + "\n[Optionen]\nStufe=7\n";
    ASSERT_EQ(static_cast<long long>(grenze.size()), GroessteEinstellungsDatei);
    Schreibe(pfad, grenze);
    EXPECT_EQ(LiesEinstellungen(pfad).Stufe, 7);
}

namespace {

// A link to another owner's file: written through, the file keeps its owner
// and its mode (root only, to hand the file to someone else).
int FremderBesitzer() {
    if (geteuid() != 0) return 77;
    QTemporaryDir basis;
    const QString ziel = basis.filePath("woanders.Ini");
    const QString link = basis.filePath("kolm32.Ini");
    Schreibe(ziel, "[Optionen]\nStufe=3\n");
    const QByteArray z = QFile::encodeName(ziel);
    // Neither id has to exist as a user or group. A new file made by root would belong to root, so
    // finding 1234 and 4321 after the write shows that the owner was carried over.
    if (chown(z, 1234, 4321) != 0 || chmod(z, 0640) != 0 || !QFile::link(ziel, link)) return 77;
    bool gut = Pruefe(SchreibeEinstellungen(link, Beispiel).isEmpty(), "written");
    struct stat st {};
    gut &= Pruefe(stat(z, &st) == 0 && st.st_uid == 1234 && st.st_gid == 4321, "owner kept");
    gut &= Pruefe((st.st_mode & 07777) == 0640, "mode kept");
    gut &= Pruefe(LiesEinstellungen(ziel).Stufe == 5 && QFileInfo(link).isSymLink(), "through the link");
    // A device node is never replaced, not even by root.
    const QString geraet = basis.filePath("geraet.Ini");
    // Even root may be refused a device node, for example in a container. The device part is then
    // left out and the result rests on the checks above.
    if (mknod(QFile::encodeName(geraet), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        gut &= Pruefe(SchreibeEinstellungen(geraet, Beispiel).toStdString() == Fehlertext(geraet), "device");
        gut &= Pruefe(stat(QFile::encodeName(geraet), &st) == 0 && S_ISCHR(st.st_mode), "device kept");
    }
    return gut ? 0 : 1;
}

// A file that cannot be read, or whose folder does not let it be replaced,
// stays as it was.
int NichtErsetzbar() {
    if (!Pruefe(Gast(), "drop root")) return 1;
    QTemporaryDir basis;
    const QString pfad = basis.filePath("kolm32.Ini");
    const std::string alt = "[Optionen]\nStufe=3\n";
    Schreibe(pfad, alt);
    bool gut = true;

    // With write permission only, new text could go into the file, but the old text could not be
    // read and its foreign lines would be lost. The write has to be refused instead.
    QFile::setPermissions(pfad, QFileDevice::WriteOwner);
    gut &= Pruefe(SchreibeEinstellungen(pfad, Beispiel).toStdString() == Fehlertext(pfad), "unreadable file");
    // The folder would still allow a new file to be renamed over this one, since a rename does not
    // ask for the file's own permissions. The read-only mark is respected all the same.
    QFile::setPermissions(pfad, QFileDevice::ReadOwner);
    gut &= Pruefe(SchreibeEinstellungen(pfad, Beispiel).toStdString() == Fehlertext(pfad), "read-only file");
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Now the file itself is writable but nothing can be created beside it. The writer must report
    // the failure and not fall back to writing in place, which could leave half a file.
    QFile::setPermissions(basis.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    gut &= Pruefe(SchreibeEinstellungen(pfad, Beispiel).toStdString() == Fehlertext(pfad), "folder not writable");
    gut &= Pruefe(Inhalt(pfad) == alt, "old content kept");
    gut &= Pruefe(Eintraege(basis.path()) == QStringList{"kolm32.Ini"}, "nothing else left");
    // QTemporaryDir can only delete its contents when the folder is writable again.
    QFile::setPermissions(basis.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return gut ? 0 : 1;
}

// A file-size limit: the write fails with the signal ignored, so the
// program lives on, and the old file is kept whole.
int Groessengrenze() {
    QTemporaryDir basis;
    const QString pfad = basis.filePath("kolm32.Ini");
    std::string alt = "[Optionen]\nStufe=3\n[Andere]\n";
    for (int i = 0; i < 1000; ++i) alt += "Schluessel" + std::to_string(i) + "=Wert\n";
    Schreibe(pfad, alt);
    // The file of nearly 19,000 bytes is made before the limit, because afterwards this process
    // cannot write past 4096 bytes in any file. Exceeding the limit raises SIGXFSZ, whose default
    // action ends the process, so merely reaching the next check shows that the signal was held
    // off.
    const rlimit grenze{4096, 4096};
    if (!Pruefe(setrlimit(RLIMIT_FSIZE, &grenze) == 0, "file-size limit")) return 1;
    bool gut = Pruefe(SchreibeEinstellungen(pfad, Beispiel).toStdString() == Fehlertext(pfad), "failure reported");
    gut &= Pruefe(Inhalt(pfad) == alt, "old content kept");
    gut &= Pruefe(Eintraege(basis.path()) == QStringList{"kolm32.Ini"}, "nothing else left");
    struct sigaction jetzt {};
    // With a null pointer for the new action this only asks for the current one.
    sigaction(SIGXFSZ, nullptr, &jetzt);
    gut &= Pruefe(jetzt.sa_handler == SIG_DFL, "signal handling restored");
    return gut ? 0 : 1;
}

// A small file system of its own at ordner, in a mount namespace of this
// child (root only), so that it is gone with the child.
bool KleinePlatte(const QString& ordner) {
    // The order protects the rest of the system: first a separate mount namespace, then private
    // propagation for the whole tree, so that the mount made last does not spread back. If a step
    // is refused the result is false and the callers return 77.
    return geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", QFile::encodeName(ordner), "tmpfs", 0, "size=64k") == 0;
}

// Fills the disk of ordner up to `frei` bytes.
bool Fuellen(const QString& ordner, off_t frei) {
    const int fd = open(QFile::encodeName(ordner + "/fuellung"), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    // Writes until the disk takes no more, then cuts the file back by frei bytes. The file system
    // hands out whole pages, so frei should be a multiple of the page size, as the 0 and 4096 used
    // here are. If open failed, the loop ends at once and fstat makes the result false.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    struct stat st {};
    const bool gut = fstat(fd, &st) == 0 && ftruncate(fd, st.st_size - frei) == 0;
    close(fd);
    return gut;
}

// The disk fills up. A small file reaches the disk only when it is
// flushed, so every size must fail there, and fail before the rename.
int PlatteVoll() {
    QTemporaryDir basis;
    if (!KleinePlatte(basis.path())) return 77;
    struct Fall {
        std::size_t groesse;  // of the old file
        off_t frei;           // left on the disk
        bool geschrieben;
    };
    // With 0 free the new file gets no page at all. With 4096 free, the texts of 12 and 20 KiB
    // start to fit and then run out, while the one of 100 bytes fits into the single page and must
    // succeed. That last case shows that the failures come from the space and not from the small
    // disk as such.
    const Fall faelle[] = {{100, 0, false}, {12 * 1024, 4096, false}, {20 * 1024, 4096, false}, {100, 4096, true}};
    bool gut = true;
    for (const Fall& f : faelle) {
        const std::string name = std::to_string(f.groesse) + " bytes, " + std::to_string(f.frei) + " free: ";
        const QString pfad = basis.filePath("kolm32.Ini");
        std::string alt = "[Andere]\n";
        while (alt.size() < f.groesse - 19) alt += "x=1\n";
        // 19 is the length of the section added next, so the file has exactly groesse bytes. For
        // 100: 9 for the header and 18 lines of 4 make 81, and 81 + 19 = 100.
        alt.resize(f.groesse - 19, '\n');
        alt += "[Optionen]\nStufe=3\n";
        Schreibe(pfad, alt);
        gut &= Pruefe(Fuellen(basis.path(), f.frei), name + "disk filled");

        const QString fehler = SchreibeEinstellungen(pfad, Beispiel);
        gut &= Pruefe(fehler.toStdString() == (f.geschrieben ? "" : Fehlertext(pfad)), name + "reported");
        if (f.geschrieben)
            gut &= Pruefe(LiesEinstellungen(pfad).Stufe == 5, name + "written");
        else
            gut &= Pruefe(Inhalt(pfad) == alt, name + "old content kept");
        gut &= Pruefe(Eintraege(basis.path()) == QStringList({"fuellung", "kolm32.Ini"}), name + "nothing else left");
        // Both files go, the filling too, so that the next case starts with an empty disk.
        QFile::remove(pfad);
        QFile::remove(basis.filePath("fuellung"));
    }
    // A mount point cannot be removed as a folder, so the disk is taken off before QTemporaryDir
    // cleans up.
    umount(QFile::encodeName(basis.path()));
    return gut ? 0 : 1;
}

// The same at the program's close: the box, the old file, and the program
// still closes.
int FensterBeiVollerPlatte() {
    QTemporaryDir basis;
    if (!KleinePlatte(basis.path())) return 77;
    const QString pfad = basis.filePath("kolm32.Ini");
    const std::string alt = "[Optionen]\nStufe=3\n[Andere]\nx=1\n";
    Schreibe(pfad, alt);
    if (!Pruefe(Fuellen(basis.path(), 0), "disk filled")) return 1;
    std::vector<QString> fehler;
    bool geschlossen = false;
    {
        // The window lives in a block of its own, so the checks on the file come after it has been
        // destroyed and would also notice something written that late. fehler is declared outside
        // because it is needed after the window is gone.
        test::Hauptfenster h({400, 300}, pfad);
        FehlerAttrappe = [&](const QString& text) { fehler.push_back(text); };
        QCloseEvent schliessen;
        // sendEvent returns only after the window has handled the event, so the box has been
        // recorded and isAccepted tells the window's decision in the next line.
        QApplication::sendEvent(&h.fenster, &schliessen);
        geschlossen = schliessen.isAccepted();
    }
    bool gut = Pruefe(geschlossen, "closed");
    gut &= Pruefe(fehler == std::vector<QString>{"Kann nicht nach " + pfad + " schreiben."}, "the box");
    gut &= Pruefe(Inhalt(pfad) == alt, "old content kept");
    gut &= Pruefe(Eintraege(basis.path()) == QStringList({"fuellung", "kolm32.Ini"}), "nothing else left");
    umount(QFile::encodeName(basis.path()));
    return gut ? 0 : 1;
}

}  // namespace

TEST(SettingsFile, ALinkKeepsTheTargetsOwnerAndMode) { ImKind(FremderBesitzer); }
TEST(SettingsFile, AFileThatCannotBeReplacedStaysAsItWas) { ImKind(NichtErsetzbar); }
TEST(SettingsFile, AFileSizeLimitFailsTheWriteWithoutTheSignal) { ImKind(Groessengrenze); }
TEST(SettingsFile, AFullDiskKeepsTheOldFileWhole) { ImKind(PlatteVoll); }
TEST(SettingsFile, AFullDiskAtCloseShowsTheBoxAndTheProgramCloses) { ImKind(FensterBeiVollerPlatte); }

// A write never makes the file too large to be read again: it is refused
// with the message and the old file kept. The limit is on the bytes as
// stored, so a UTF-16 file holds half as many characters.
TEST(SettingsFile, AWriteThatWouldPassTheSizeLimitIsRefused) {
    const std::string kopf = "[Optionen]\nStufe=7\n;";
    // The growth is measured with the program's own function. Stufe keeps its length, and the five
    // missing lines add 10 + 9 + 15 + 6 + 14 = 54 bytes. The final 1 taken off is the line end
    // appended to kopf.
    const std::size_t wachstum = EinstellungenEinfuegen(kopf + "\n", Beispiel).size() - kopf.size() - 1;
    const auto grenze = static_cast<std::size_t>(GroessteEinstellungsDatei);
    struct Fall {
        const char* name;
        std::string vorher;
        bool geschrieben;
    };
    const auto bytes = [&](std::size_t groesse) { return kopf + std::string(groesse - kopf.size() - 1, 'x') + "\n"; };
    const auto utf16 = [&](std::size_t einheiten) {
        return Utf16Datei(Breit(kopf + std::string(einheiten - kopf.size() - 1, 'x') + "\n"), false);
    };
    // A file of grenze - 54 bytes ends exactly at the limit. One of grenze - 10 can be read now
    // but would end 44 bytes over it, so it is refused. For UTF-16, two bytes go to the mark and
    // the rest is halved, which leaves 524287 units of a MiB, and 54 of them must be free.
    const std::vector<Fall> faelle = {
        {"bytes, exactly at the limit after the write", bytes(grenze - wachstum), true},
        {"bytes, one over", bytes(grenze - wachstum + 1), false},
        {"bytes, 10 under the limit before the write", bytes(grenze - 10), false},
        {"UTF-16, exactly at the limit after the write", utf16((grenze - 2) / 2 - wachstum), true},
        {"UTF-16, one character over", utf16((grenze - 2) / 2 - wachstum + 1), false},
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_LE(f.vorher.size(), grenze);
        Schreibe(pfad, f.vorher);
        EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel).toStdString(), f.geschrieben ? "" : Fehlertext(pfad));
        if (f.geschrieben) {
            EXPECT_EQ(QFileInfo(pfad).size(), GroessteEinstellungsDatei);
            ErwarteGleich(LiesEinstellungen(pfad), Beispiel);
        } else {
            EXPECT_EQ(Inhalt(pfad), f.vorher);
            EXPECT_EQ(LiesEinstellungen(pfad).Stufe, 7) << "still read";
        }
        EXPECT_EQ(Eintraege(ordner.path()), QStringList{"kolm32.Ini"});
    }
}

// A write whose process was killed between writing and renaming leaves its
// new file; a later write removes such files of this settings file whose
// process is gone, and nothing else.
TEST(SettingsFile, AWriteRemovesWhatAKilledWriteLeftAndNothingElse) {
    const pid_t tot = fork();
    ASSERT_GE(tot, 0);
    if (tot == 0) _exit(0);
    // The child has to be waited for here: until then it is a zombie whose pid still exists, and
    // it could pass for a running process.
    ASSERT_EQ(waitpid(tot, nullptr, 0), tot);
    // A live process, ended with the test whatever happens.
    struct Kind {
        // The fork happens while the object is being made, so parent and child both hold a copy.
        // In the child pid is 0, and the test in the destructor keeps it from calling kill(0,
        // ...), which would hit its whole process group.
        pid_t pid = fork();
        ~Kind() {
            if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
    } const kind;
    const pid_t lebt = kind.pid;
    ASSERT_GE(lebt, 0);
    if (lebt == 0) {
        // Covers the case in which the test program itself is killed and the destructor does not
        // run: the kernel then ends this child too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) pause();
    }
    const std::string t = std::to_string(tot), l = std::to_string(lebt), ich = std::to_string(getpid());

    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    Schreibe(pfad, "[Optionen]\nStufe=7\n");
    // The name is that of the settings file, then a pid, two numbers and ".neu". The second entry
    // holds the largest numbers still accepted, 4294967295 and 999999; the list below has one more
    // of each, and those files must stay.
    const std::vector<std::string> weg = {
        "kolm32.Ini." + t + "-0-0.neu", "kolm32.Ini." + t + "-4294967295-999999.neu",
        "kolm32.Ini.99999999-17-4711.neu",  // beyond any pid
    };
    // Beyond the living processes, these names pin down how strictly the pattern is matched:
    // letter case, leading zeros, a sign or blank before the pid, pid 0, a pid of 2147483648 that
    // does not fit a signed 32-bit number, a part missing or too many. Pid 1 exists although the
    // test may have no right to signal it.
    const std::vector<std::string> bleibt = {
        // alive: another process, this one, init
        "kolm32.Ini." + l + "-0-1.neu",
        "kolm32.Ini." + ich + "-0-1.neu",
        "kolm32.Ini.1-0-1.neu",
        // only similar
        "kolm32.Ini." + t + "-0-1.neu.alt",
        "kolm32.Ini." + t + "-0-1.neux",
        "kolm32.Ini." + t + "-0-1.NEU",
        "kolm32.Ini." + t + "-0-1",
        "kolm32.Ini." + t + "-0.neu",
        "kolm32.Ini." + t + "-0-1-2.neu",
        "kolm32.Ini." + t + "--1.neu",
        "kolm32.Ini." + t + "-00-1.neu",
        "kolm32.Ini." + t + "-0-1000000.neu",
        "kolm32.Ini." + t + "-4294967296-1.neu",
        "kolm32.Ini.0" + t + "-0-1.neu",
        "kolm32.Ini.+" + t + "-0-1.neu",
        "kolm32.Ini. " + t + "-0-1.neu",
        "kolm32.Ini.0-0-1.neu",
        "kolm32.Ini.2147483648-0-1.neu",
        "kolm32.Ini-" + t + "-0-1.neu",
        "kolm32.Ini" + t + "-0-1.neu",
        "kolm32.ini." + t + "-0-1.neu",
        "xkolm32.Ini." + t + "-0-1.neu",
        // another settings file's
        "kolm.Ini." + t + "-0-1.neu",
        "kolm32.Ini.alt." + t + "-0-1.neu",
    };
    for (const std::string& name : weg) Schreibe(ordner.filePath(QString::fromStdString(name)), "x");
    for (const std::string& name : bleibt) Schreibe(ordner.filePath(QString::fromStdString(name)), "x");
    // The very name, but no regular file: a folder, a link to a file, a FIFO.
    const QString ordnerName = ordner.filePath(QString::fromStdString("kolm32.Ini." + t + "-1-1.neu"));
    const QString linkName = ordner.filePath(QString::fromStdString("kolm32.Ini." + t + "-2-1.neu"));
    const QString fifoName = ordner.filePath(QString::fromStdString("kolm32.Ini." + t + "-3-1.neu"));
    ASSERT_TRUE(QDir().mkdir(ordnerName));
    // Inside the folder stands a file that would be removed if it lay beside the settings file.
    // The link after it points to a name from bleibt, so neither the link nor its target may go.
    Schreibe(ordnerName + "/kolm32.Ini." + QString::fromStdString(t) + "-0-1.neu", "x");
    ASSERT_TRUE(QFile::link(ordner.filePath("kolm32.Ini.1-0-1.neu"), linkName));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoName), 0644), 0);

    // The expectation is the listing before the write without the names in weg. It must be taken
    // before the write, and it holds for the write's own new file as well, which may not be left
    // over.
    QStringList erwartet = Eintraege(ordner.path());
    for (const std::string& name : weg) erwartet.removeOne(QString::fromStdString(name));
    EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
    QStringList danach = Eintraege(ordner.path());
    // QDir's order of names that differ in letter case only varies.
    danach.sort(Qt::CaseSensitive);
    erwartet.sort(Qt::CaseSensitive);
    EXPECT_EQ(danach.join('\n').toStdString(), erwartet.join('\n').toStdString());
    EXPECT_EQ(Eintraege(ordnerName).size(), 1) << "nothing removed in another folder";
    EXPECT_EQ(LiesEinstellungen(pfad).Stufe, 5);
}

// Two programs on one file: each close replaces it whole, the file is never
// missing or a mixture of both, and the last one closed wins.
TEST(SettingsFile, TwoProgramsOnOneFileLastClosedWins) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    const std::string alt = "; von Hand\n[Optionen]\nStufe=7\n[Andere]\nx=1\n";
    Schreibe(pfad, alt);
    Einstellungen a = Beispiel, b;
    b.Stufe = 11;
    b.Spalten = 7;
    // Only these two texts are possible once a write has happened. The first write adds the
    // missing keys at the same places whichever program makes it, and each later one just changes
    // the values, so no third text arises from the order of the writes.
    const std::string textA = EinstellungenEinfuegen(alt, a), textB = EinstellungenEinfuegen(alt, b);

    std::vector<pid_t> kinder;
    for (const Einstellungen* e : {&a, &b}) {
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            for (int i = 0; i < 300; ++i)
                if (!SchreibeEinstellungen(pfad, *e).isEmpty()) _exit(1);
            _exit(0);
        }
        kinder.push_back(kind);
    }
    int gelesen = 0, falsch = 0;
    bool neu = false;  // until the first write, the old file
    std::vector<int> status(kinder.size(), -1);
    // Each pass asks both children without waiting, then reads the file, so there is one more read
    // after the last child has ended. -1 marks a child still running; waitpid returns 0 for it,
    // and the mark is set again in case the call touched the status.
    for (bool laeuft = true; laeuft;) {
        laeuft = false;
        for (std::size_t k = 0; k < kinder.size(); ++k)
            if (status[k] == -1 && waitpid(kinder[k], &status[k], WNOHANG) == 0) {
                status[k] = -1;
                laeuft = true;
            }
        const std::string ist = Inhalt(pfad);
        neu |= ist != alt;
        // The old text is allowed only until something else was seen once; its return would count
        // as wrong. Only the first wrong content is printed, the rest are just counted.
        if (neu && ist != textA && ist != textB && falsch++ == 0) ADD_FAILURE() << ist;
        ++gelesen;
    }
    for (int s : status) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "every write succeeded";
    EXPECT_EQ(falsch, 0) << "of " << gelesen << " reads";
    // Which child wrote last is left to chance, so the rule about the last one is checked with two
    // writes in a known order.
    ASSERT_EQ(SchreibeEinstellungen(pfad, b), "");
    ASSERT_EQ(SchreibeEinstellungen(pfad, a), "");
    EXPECT_EQ(Inhalt(pfad), textA);
    EXPECT_EQ(Eintraege(ordner.path()), QStringList{"kolm32.Ini"});
}

// --- Where the file lives -------------------------------------------------

TEST(SettingsLocation, BesideAProgramInItsBuildFolder) {
    QTemporaryDir ordner;
    EXPECT_EQ(EinstellungsDatei(ordner.filePath("kolm32")), ordner.filePath("kolm32.Ini"));
    EXPECT_EQ(EinstellungsDatei(ordner.filePath("kolm")), ordner.filePath("kolm.Ini"));
}

namespace {

int Orte() {
    QTemporaryDir basis;
    const QString programm = basis.filePath("bin/kolm32");
    QDir().mkpath(basis.filePath("bin"));
    Schreibe(programm, "");
    const QString heim = basis.filePath("heim"), xdg = basis.filePath("xdg");
    bool gut = true;
    // A null pointer means the variable is not set, which is a different state from an empty one;
    // both must lead to the next choice.
    struct Fall {
        const char *xdg, *heim;
        QString ort;
    };
    // Changes the environment of the whole process and leaves it that way, which is why this runs
    // in a child and why later steps call it again for the case they need.
    const auto ort = [&](const Fall& f) {
        if (f.xdg)
            qputenv("XDG_CONFIG_HOME", f.xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (f.heim)
            qputenv("HOME", f.heim);
        else
            qunsetenv("HOME");
        return EinstellungsDatei(programm);
    };
    // The cases keep plain pointers into these byte arrays, so the arrays must live as long as the
    // table.
    const QByteArray x = xdg.toUtf8(), h = heim.toUtf8();
    // A relative path in either variable counts as none, so XDG_CONFIG_HOME gives way to HOME.
    // With neither usable, the result begins with the literal text $XDG_CONFIG_HOME: it is there
    // to be shown in the message and is no folder to write to.
    const Fall faelle[] = {
        {x, h, xdg + "/zorvan/kolm32.Ini"},
        {nullptr, h, heim + "/.config/zorvan/kolm32.Ini"},
        {"", h, heim + "/.config/zorvan/kolm32.Ini"},
        {"relativ/konfig", h, heim + "/.config/zorvan/kolm32.Ini"},
        {"relativ/konfig", "relativ/heim", "$XDG_CONFIG_HOME/zorvan/kolm32.Ini"},
        {nullptr, nullptr, "$XDG_CONFIG_HOME/zorvan/kolm32.Ini"},
    };

    // Run from its build folder: beside the program, whatever the environment.
    for (const Fall& f : faelle) gut &= Pruefe(ort(f) == basis.filePath("bin/kolm32.Ini"), "beside");

    // Installed, even with bin/ writable: the user's folder.
    QDir().mkpath(QFileInfo(basis.filePath(QString("bin/") + Installationsmarke)).absolutePath());
    // The mere presence of this empty file switches the result from beside the program to the
    // user's folder. The same cases and the same writable bin/ gave the other answer just before.
    Schreibe(basis.filePath(QString("bin/") + Installationsmarke), "");
    for (const Fall& f : faelle) gut &= Pruefe(ort(f) == f.ort, "installed: " + f.ort.toStdString());

    // And the file is written there, its folders made for this user only.
    ort(faelle[0]);
    // The loop above ended with both variables unset, so the environment was first put back to
    // that of the first case.
    gut &= Pruefe(SchreibeEinstellungen(EinstellungsDatei(programm), Beispiel).isEmpty(), "written");
    gut &= Pruefe(LiesEinstellungen(xdg + "/zorvan/kolm32.Ini").Stufe == 5, "read back");
    // Qt reports the rights of the owner and those of the current user as separate flags, which
    // coincide here, so both sets are listed. The equality rules out any right for the group or
    // others.
    gut &= Pruefe(QFileInfo(xdg + "/zorvan").permissions() ==
                      (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  "folder for this user only");
    gut &= Pruefe(Eintraege(basis.filePath("bin")) == QStringList{"kolm32"}, "nothing written into bin/");

    // No place at all: nothing read, nothing made in the current folder.
    const QString nirgends = ort(faelle[5]);
    // The path for "no place" is relative, so a careless write would create a folder with that odd
    // name in the current one. Moving into the temporary folder makes such a folder show up in the
    // comparison below.
    QDir::setCurrent(basis.path());
    const QStringList vorher = Eintraege(basis.path());
    gut &= Pruefe(SchreibeEinstellungen(nirgends, Beispiel).toStdString() == Fehlertext(nirgends), "no place");
    gut &= Pruefe(LiesEinstellungen(nirgends).Stufe == 4, "defaults");
    gut &= Pruefe(Eintraege(basis.path()) == vorher, "nothing made here");
    return gut ? 0 : 1;
}

// A folder the program may not write into (root may write anywhere, so the
// child drops it): the user's folder.
int UnbeschreibbarerOrdner() {
    // Dropping root comes before the folder is made, so that it belongs to the new user, who can
    // then set its permissions and delete it at the end.
    if (!Pruefe(Gast(), "drop root")) return 1;
    QTemporaryDir basis;
    const QString programme = basis.filePath("bin");
    const QString programm = programme + "/kolm32";
    QDir().mkdir(programme);
    Schreibe(programm, "");
    // No installation mark exists here, so the missing write permission alone must lead to the
    // user's folder.
    QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", basis.filePath("konfig").toUtf8());
    bool gut = Pruefe(EinstellungsDatei(programm) == basis.filePath("konfig/zorvan/kolm32.Ini"), "XDG_CONFIG_HOME");
    QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return gut ? 0 : 1;
}

}  // namespace

TEST(SettingsLocation, InstalledProgramUsesTheUsersFolderFromTheEnvironment) { ImKind(Orte); }
TEST(SettingsLocation, UnwritableProgramFolderFallsBackToXdg) { ImKind(UnbeschreibbarerOrdner); }
