// The settings file: the number rule, bad files, what a write keeps, where
// the file lives and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "einstellungen.h"
#include "optionen.h"

using namespace zorvan;
using namespace std::string_literals;

namespace {

std::string Inhalt(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return "<unreadable>";
    return datei.readAll().toStdString();
}

void Schreibe(const QString& pfad, const std::string& text) {
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(text.data(), static_cast<qint64>(text.size()));
}

// The lines of a text that are not blank, without line ends: what a write
// must keep regardless of the blank lines SimpleIni puts between sections.
std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::string zeile;
    for (char c : text + "\n") {
        if (c == '\n' || c == '\r') {
            if (!zeile.empty()) zeilen.push_back(zeile);
            zeile.clear();
        } else {
            zeile += c;
        }
    }
    return zeilen;
}

void ErwarteGleich(const Einstellungen& ist, const Einstellungen& soll) {
    EXPECT_EQ(ist.Stufe, soll.Stufe);
    EXPECT_EQ(ist.ObenVerliert, soll.ObenVerliert);
    EXPECT_EQ(ist.Ton, soll.Ton);
    EXPECT_EQ(ist.Autoantwort, soll.Autoantwort);
}

const Einstellungen Beispiel{9, 8, 5, false, true, true};

}  // namespace

TEST(NumberRule, DecimalOrHexWithin32BitsElseTheDefaultAlsoForSwitches) {
    struct Fall {
        const char* text;
        std::int32_t wert;  // with default -99
    };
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
    EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
    EXPECT_EQ(Inhalt(pfad), "[Optionen]\nSpalten=9\nZeilen=8\nStufe=5\nObenVerliert=0\nTon=1\nAutoantwort=1\n");
    ErwarteGleich(LiesEinstellungen(pfad), Beispiel);
}

TEST(SettingsFile, NonZeroSwitchIsWrittenBackAsOne) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm.Ini");
    Schreibe(pfad, "[Optionen]\nTon=2\nObenVerliert=2\n");
    const Einstellungen e = LiesEinstellungen(pfad);
    EXPECT_TRUE(e.Ton);
    EXPECT_TRUE(e.ObenVerliert);
    EXPECT_EQ(SchreibeEinstellungen(pfad, e), "");
    EXPECT_EQ(Zeilen(Inhalt(pfad)), (std::vector<std::string>{"[Optionen]", "Ton=1", "ObenVerliert=1", "Spalten=7",
                                                              "Zeilen=6", "Stufe=4", "Autoantwort=1"}));
}

// A file written on Windows: CRLF line ends and other letter case.
TEST(SettingsFile, WindowsFileIsReadAndKeepsEachKeysPlaceAndSpelling) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    Schreibe(pfad, "[OPTIONEN]\r\nSTUFE=7\r\nobenverliert=1\r\nton=1\r\nAutoAntwort=0\r\nspalten=9\r\n");
    ErwarteGleich(LiesEinstellungen(pfad), {7, 6, 7, true, true, false});

    // Written back, each key stays where it was, under its own spelling.
    EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
    EXPECT_EQ(Zeilen(Inhalt(pfad)), (std::vector<std::string>{"[OPTIONEN]", "STUFE=5", "obenverliert=0", "ton=1",
                                                              "AutoAntwort=1", "spalten=9", "Zeilen=8"}));
}

TEST(SettingsFile, WriteKeepsOtherSectionsKeysAndComments) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    Schreibe(pfad,
             "; Einstellungen von Hand\n"
             "\n"
             "[Fenster]\n"
             "; Position beim letzten Lauf\n"
             "Links=100\n"
             "Oben = 20\n"
             "[Optionen]\n"
             "Stufe=3\n"
             "; Farbe gibt es noch nicht\n"
             "Farbe=blau\n"
             "[Andere]\n"
             "Name=Zorvan Spieler ; kein Kommentar\n"
             "; ganz am Ende\n");
    EXPECT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
    EXPECT_EQ(
        Zeilen(Inhalt(pfad)),
        (std::vector<std::string>{"; Einstellungen von Hand", "[Fenster]", "; Position beim letzten Lauf", "Links=100",
                                  "Oben=20", "[Optionen]", "Stufe=5", "; Farbe gibt es noch nicht", "Farbe=blau",
                                  "Spalten=9", "Zeilen=8", "ObenVerliert=0", "Ton=1", "Autoantwort=1", "[Andere]",
                                  "Name=Zorvan Spieler ; kein Kommentar", "; ganz am Ende"}));
}

// Files no one wrote by hand: read without crashing or hanging, and a write
// afterwards gives a file that reads back what was written and keeps its
// lines when written again.
TEST(SettingsFile, BadFilesAreReadSafelyAndWrittenCleanly) {
    std::mt19937 zufall(9);
    std::string binaer(4096, '\0');
    for (char& c : binaer) c = static_cast<char>(zufall());
    std::string gross;
    while (gross.size() < 4'000'000) gross += "[Abschnitt" + std::to_string(gross.size()) + "]\nSchluessel=Wert\n";
    gross += "[Optionen]\nStufe=7\n";
    std::string lang(3'000'000, '=');

    const Einstellungen vorgabe;
    Einstellungen stufe7;
    stufe7.Stufe = 7;
    Einstellungen stufe5;
    stufe5.Stufe = 5;
    struct Fall {
        const char* name;
        std::string text;
        Einstellungen erwartet;
    };
    const std::vector<Fall> faelle = {
        {"empty", "", vorgabe},
        {"binary", binaer, vorgabe},
        {"NUL inside", "[Optionen]\nStufe=7\n\0Stufe=9\n"s, stufe7},
        {"BOM", "\xEF\xBB\xBF[Optionen]\nStufe=7\n", stufe7},
        {"megabytes of sections", gross, stufe7},
        {"one line of megabytes", lang, vorgabe},
        {"lines without =", "[Optionen]\nStufe\nTon\nStufe 7\n", vorgabe},
        {"section line without ]", "[Optionen]\nStufe=5\n  [Andere\nTon=1\n",
         [] {
             Einstellungen e;
             e.Stufe = 5;
             e.Ton = true;
             return e;
         }()},
        {"key twice: the last one", "[Optionen]\nStufe=3\nStufe=5\n", stufe5},
        {"section twice", "[Optionen]\nStufe=5\n[Andere]\nStufe=9\n[optionen]\nTon=abc\n", stufe5},
        {"huge numbers", "[Optionen]\nStufe=99999999999999999999999999\nTon=$FFFFFFFFFF\n", vorgabe},
        {"only CR", "[Optionen]\rStufe=7\r", stufe7},
        {"no section", "Stufe=7\n", vorgabe},
        {"empty key and value", "[Optionen]\n=7\nStufe=\n", vorgabe},
        {"multi-line marker", "[Optionen]\nStufe=<<<E\nTon=1\nE\n",
         [] {
             Einstellungen e;
             e.Ton = true;
             return e;
         }()},
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kolm32.Ini");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Schreibe(pfad, f.text);
        ErwarteGleich(LiesEinstellungen(pfad), f.erwartet);
        ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
        ErwarteGleich(LiesEinstellungen(pfad), Beispiel);
        // and a second write changes no line
        const std::string einmal = Inhalt(pfad);
        ASSERT_EQ(SchreibeEinstellungen(pfad, Beispiel), "");
        EXPECT_EQ(Zeilen(Inhalt(pfad)), Zeilen(einmal));
    }
}

// A directory or a dangling link where the file should be.
TEST(SettingsFile, DirectoryOrDanglingLinkInPlaceOfTheFile) {
    QTemporaryDir ordner;
    const QString verzeichnis = ordner.filePath("kolm32.Ini");
    ASSERT_TRUE(QDir().mkdir(verzeichnis));
    ErwarteGleich(LiesEinstellungen(verzeichnis), {});
    EXPECT_EQ(SchreibeEinstellungen(verzeichnis, Beispiel), "Kann nicht nach " + verzeichnis + " schreiben.");
    EXPECT_TRUE(QFileInfo(verzeichnis).isDir());

    // The link is followed: the file appears where it points.
    const QString link = ordner.filePath("kolm.Ini");
    const QString ziel = ordner.filePath("woanders.Ini");
    ASSERT_TRUE(QFile::link(ziel, link));
    ErwarteGleich(LiesEinstellungen(link), {});
    EXPECT_EQ(SchreibeEinstellungen(link, Beispiel), "");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ErwarteGleich(LiesEinstellungen(ziel), Beispiel);
}

TEST(SettingsLocation, BesideTheProgram) {
    QTemporaryDir ordner;
    EXPECT_EQ(EinstellungsDatei(ordner.filePath("kolm32")), ordner.filePath("kolm32.Ini"));
    EXPECT_EQ(EinstellungsDatei(ordner.filePath("kolm")), ordner.filePath("kolm.Ini"));
}

// --- Checks that run in a child process ---------------------------------
// Root may write into any folder, so these drop to an ordinary user first;
// the file-size limit must not hit the test program either. Each check
// reports what failed on standard error and sets the exit status.

namespace {

bool Gast() {
    if (geteuid() != 0) return true;
    const gid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

bool Pruefe(bool gut, const char* was) {
    if (!gut) std::fprintf(stderr, "failed: %s\n", was);
    return gut;
}

// Entries of a folder: a failed write must not leave its temporary file.
QStringList Eintraege(const QString& ordner) {
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool UnbeschreibbarerOrdner() {
    if (!Pruefe(Gast(), "drop root")) return false;
    QTemporaryDir basis;
    const QString programme = basis.filePath("bin");
    const QString programm = programme + "/kolm32";
    QDir().mkdir(programme);
    Schreibe(programm, "");
    QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    bool gut = true;
    qputenv("XDG_CONFIG_HOME", basis.filePath("konfig").toUtf8());
    const QString pfad = EinstellungsDatei(programm);
    gut &= Pruefe(pfad == basis.filePath("konfig/zorvan/kolm32.Ini"), "XDG_CONFIG_HOME");
    gut &= Pruefe(SchreibeEinstellungen(pfad, Beispiel).isEmpty(), "write creates the folder");
    const Einstellungen e = LiesEinstellungen(EinstellungsDatei(programm));
    gut &= Pruefe(e.Stufe == 5 && e.Ton, "read from there");

    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", basis.path().toUtf8());
    gut &= Pruefe(EinstellungsDatei(programm) == basis.filePath(".config/zorvan/kolm32.Ini"), "~/.config");

    QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return gut;
}

// A file whose folder does not let it be replaced stays as it was.
bool NichtErsetzbar() {
    if (!Pruefe(Gast(), "drop root")) return false;
    QTemporaryDir basis;
    const QString pfad = basis.filePath("kolm32.Ini");
    const std::string alt = "[Optionen]\nStufe=3\n";
    Schreibe(pfad, alt);
    QFile::setPermissions(basis.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    bool gut = true;
    gut &= Pruefe(SchreibeEinstellungen(pfad, Beispiel) == "Kann nicht nach " + pfad + " schreiben.", "error text");
    gut &= Pruefe(Inhalt(pfad) == alt, "old content kept");
    gut &= Pruefe(Eintraege(basis.path()) == QStringList{"kolm32.Ini"}, "nothing else left");
    QFile::setPermissions(basis.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return gut;
}

// The disk fills up while the new file is written (a file-size limit stands
// in for it): the old file is kept whole.
bool PlatteVoll() {
    QTemporaryDir basis;
    const QString pfad = basis.filePath("kolm32.Ini");
    std::string alt = "[Optionen]\nStufe=3\n[Andere]\n";
    for (int i = 0; i < 1000; ++i) alt += "Schluessel" + std::to_string(i) + "=Wert\n";
    Schreibe(pfad, alt);

    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit grenze{4096, 4096};
    if (!Pruefe(setrlimit(RLIMIT_FSIZE, &grenze) == 0, "file-size limit")) return false;
    bool gut = true;
    gut &= Pruefe(!SchreibeEinstellungen(pfad, Beispiel).isEmpty(), "failure reported");
    gut &= Pruefe(Inhalt(pfad) == alt, "old content kept");
    gut &= Pruefe(Eintraege(basis.path()) == QStringList{"kolm32.Ini"}, "nothing else left");
    return gut;
}

}  // namespace

TEST(SettingsLocation, UnwritableProgramFolderFallsBackToXdg) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(UnbeschreibbarerOrdner() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(SettingsFile, FailedReplaceKeepsTheOldFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(NichtErsetzbar() ? 0 : 1), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(PlatteVoll() ? 0 : 1), testing::ExitedWithCode(0), "");
}
