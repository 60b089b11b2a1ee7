// The main window's first show and close with its settings file, and the
// options command.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include "hauptfenster.h"

namespace zorvan::test {
namespace {

// Runs the main window against a settings file in a temporary folder and operates its options
// command. Constructing a Hauptfenster with a path loads the settings, and the close event sent by
// Schliessen writes them, so a test prepares a Datei, builds the window, closes it and reads the
// file back. Tests of the dialog go through Optionen, which queues the operation before the
// command blocks. The last test checks that the main window, its auxiliary windows and the engine
// are connected to each other.
struct Datei {
    // Without content no file is created, which is the first-run case. Content is written byte for
    // byte, so CRLF line ends stay as given.
    Datei(const char* inhalt = nullptr) {
        if (!inhalt) return;
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
    }
    QString Lesen() const {
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Must be declared before pfad, whose initializer uses it. The folder is deleted together with
    // this object.
    QTemporaryDir ordner;
    QString pfad = ordner.filePath("kolm32.Ini");
};

// Sends the close event directly instead of calling close(), so that the test can see whether the
// window accepted it.
bool Schliessen(Hauptfenster& h) {
    QCloseEvent e;
    QApplication::sendEvent(&h.fenster, &e);
    return e.isAccepted();
}

TEST(Settings, FirstRunWithoutAFileUsesTheDefaultsAndWritesThemInOrder) {
    Datei datei;
    Hauptfenster h({400, 300}, datei.pfad);
    // The main window starts at level 4, not at the 2 the options dialog has by design.
    EXPECT_EQ(h.engine.Stufe, 4);
    EXPECT_FALSE(h.engine.ObenVerliert);
    EXPECT_FALSE(h.fenster.TonAn());
    EXPECT_TRUE(h.fenster.Autoantwort1->isChecked());
    EXPECT_EQ(h.engine.Spalten, 7);
    EXPECT_EQ(h.engine.Zeilen, 6);
    ASSERT_TRUE(Schliessen(h));
    // The whole text is compared, so the order of the keys and the line ends count as well.
    EXPECT_EQ(datei.Lesen(), "[Optionen]\nSpalten=7\nZeilen=6\nStufe=4\nObenVerliert=0\nTon=0\nAutoantwort=1\n");
}

TEST(Settings, StoredSizeIsNotReadButTheSizeInUseIsWritten) {
    // 9 x 8 differs from the 7 x 6 default, so a size taken from the file would show. Ton=2 tests
    // a value that is neither 0 nor 1.
    Datei datei("[Optionen]\r\nSpalten=9\r\nZeilen=8\r\nStufe=5\r\nTon=2\r\nAutoantwort=0\r\n");
    Hauptfenster h({400, 300}, datei.pfad);
    EXPECT_EQ(h.engine.Spalten, 7);
    EXPECT_EQ(h.engine.Zeilen, 6);
    EXPECT_EQ(h.optionen.SSpalten->value(), 7);
    EXPECT_EQ(h.engine.Stufe, 5);
    EXPECT_TRUE(h.fenster.TonAn()) << "any value but 0 is on";
    EXPECT_FALSE(h.fenster.Autoantwort1->isChecked());
    // Seven rows are neither the default 6 nor the stored 8, so Zeilen=7 in the file can only come
    // from the size in use.
    h.fenster.N7x7Feld1Click();
    EXPECT_EQ(h.optionen.SZeilen->value(), 7);
    ASSERT_TRUE(Schliessen(h));
    const QString text = datei.Lesen();
    EXPECT_TRUE(text.contains("Spalten=7") && text.contains("Zeilen=7")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ton=1")) << text.toStdString();
}

TEST(Settings, StoredLevelIsClampedByTheLevelControl) {
    struct Fall {
        const char* wert;
        int stufe;
    };
    // 20 drops to the upper bound 12, while 0 and -3 rise to 1. Text that is no number gives the
    // default 4, 0x0A and $A are read as hexadecimal 10, and a leading blank is ignored.
    const Fall faelle[] = {{"20", 12}, {"0", 1}, {"abc", 4}, {"0x0A", 10}, {"$A", 10}, {"-3", 1}, {" 5", 5}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wert);
        Datei datei(("[Optionen]\nStufe=" + std::string(f.wert) + "\n").c_str());
        Hauptfenster h({400, 300}, datei.pfad);
        EXPECT_EQ(h.engine.Stufe, f.stufe);
        EXPECT_EQ(h.optionen.SEStufe->value(), f.stufe);
    }
}

TEST(Settings, AFileThatCannotBeWrittenIsReportedAndTheProgramStillCloses) {
    QTemporaryDir ordner;
    // Opening a folder for writing fails whatever the user's permissions are.
    const QString pfad = ordner.path();  // a folder in the file's place
    Hauptfenster h({400, 300}, pfad);
    std::vector<QString> fehler;
    FehlerAttrappe = [&](const QString& text) { fehler.push_back(text); };
    EXPECT_TRUE(Schliessen(h));
    // Comparing the whole list also checks that the error is reported exactly once.
    EXPECT_EQ(fehler, std::vector<QString>{"Kann nicht nach " + pfad + " schreiben."});
    EXPECT_TRUE(QFileInfo(pfad).isDir());
}

// Runs the options command with the dialog operated by `bedienen`, then OK.
void Optionen(Hauptfenster& h, const std::function<void(TFOptionen&)>& bedienen, bool ok = true) {
    // Queued before the command, because that blocks in the dialog's modal loop, where the timer
    // then fires. Capturing by reference works since the command returns only after the click has
    // closed the dialog.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &h.optionen);
        bedienen(h.optionen);
        (ok ? h.optionen.BitBtn1 : h.optionen.BitBtn2)->click();
    });
    h.fenster.Optionen1Click();
}

TEST(Settings, ANewLevelNeedsNoNewGameAndRulesTheNextComputerMove) {
    Hauptfenster h;
    // Without the automatic answer the game holds just the player's move, so a length of 1 shows
    // that it was not restarted.
    h.fenster.Autoantwort1->setChecked(false);
    h.Klick(4);
    Optionen(h, [](TFOptionen& o) { o.SEStufe->setValue(2); });
    EXPECT_EQ(h.engine.PartieLaenge, 1) << "the game goes on";
    EXPECT_EQ(h.engine.Stufe, 2);
    h.fenster.Ziehe1Click();
    // The search went to depth 2, the new level, and not to the 4 from the start.
    EXPECT_EQ(h.engine.Iteration, 2);
}

TEST(Settings, ClickingTheTopRowRuleStartsANewGameEvenWhenClickedBack) {
    struct Fall {
        const char* name;
        int klicks;
        bool ok;
        // neu expects an emptied game, regel the rule in force afterwards.
        bool neu, regel;
    };
    const Fall faelle[] = {
        {"once, OK", 1, true, true, true},
        {"twice, OK", 2, true, true, false},
        {"once, cancel", 1, false, false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.fenster.Autoantwort1->setChecked(false);
        h.Klick(4);
        Optionen(
            h,
            [&](TFOptionen& o) {
                // Two clicks switch the rule on and off again: it ends as it began, yet OK still
                // starts a new game.
                for (int k = 0; k < f.klicks; ++k) o.CBObenVerliert->click();
            },
            f.ok);
        EXPECT_EQ(h.engine.PartieLaenge, f.neu ? 0 : 1);
        EXPECT_EQ(h.engine.ObenVerliert, f.regel);
        EXPECT_EQ(h.optionen.CBObenVerliert->isChecked(), f.regel);
        // Row 6 is the top of the 7 x 6 board, and column 2 is empty in every case because only
        // column 4 was played.
        EXPECT_EQ(h.Farbe(2, 6), f.regel ? Weiss : Silber) << "the top row's empty cells";
    }
}

TEST(Settings, SoundIsTheDialogsCheckBox) {
    Hauptfenster h;
    Optionen(h, [](TFOptionen& o) { o.CBTon->click(); });
    EXPECT_TRUE(h.fenster.TonAn());
    // The click switches the box off, and Cancel has to switch it on again.
    Optionen(
        h, [](TFOptionen& o) { o.CBTon->click(); }, false);
    EXPECT_TRUE(h.fenster.TonAn()) << "cancel puts the box back";
}

// The windows the program makes belong to the main window, which knows
// them; the analysis command shows the analysis window, which then follows
// the computer's moves.
TEST(Start, TheWindowsAreWiredToTheMainWindowAndTheEngine) {
    Hauptfenster h;
    for (QWidget* w : std::initializer_list<QWidget*>{&h.optionen, &h.alle.AboutBox, &h.analyse}) {
        EXPECT_EQ(w->parentWidget(), &h.fenster) << w->objectName().toStdString();
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    // The main window's pointers must lead to these same objects, not to further instances.
    EXPECT_EQ(h.fenster.FOptionen, &h.optionen);
    EXPECT_EQ(h.fenster.AboutBox, &h.alle.AboutBox);
    EXPECT_EQ(h.fenster.FAnalyse, &h.analyse);

    h.fenster.AnalysFenster1Click();
    EXPECT_TRUE(h.analyse.isVisible());
    h.engine.Stufe = 3;
    h.fenster.Ziehe1Click();
    EXPECT_EQ(h.engine.PartieLaenge, 1);
    EXPECT_EQ(h.analyse.LTiefe->text(), "3");
    // The window groups digits in the German way, so 12345 appears as 12.345.
    EXPECT_EQ(h.analyse.LKnoten->text(),
              QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qlonglong>(h.engine.Knoten)));
    // Checked before the call below, which needs a function to be set.
    ASSERT_TRUE(h.analyse.Knotenstand);
    EXPECT_EQ(h.analyse.Knotenstand(), h.engine.Knoten) << "the running count comes from this engine";
}

}  // namespace
}  // namespace zorvan::test
