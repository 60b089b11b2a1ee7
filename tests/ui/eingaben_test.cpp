// Input around a move: the digit keys, input given while a move is processed,
// "S&top" in fast computer-against-computer play, a close request while
// "Spiel beenden?" is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include "hauptfenster.h"

namespace zorvan::test {
namespace {

void Aktiv(Hauptfenster& h) {
    h.fenster.activateWindow();
    QApplication::setActiveWindow(&h.fenster);
}

TEST(Keys, DigitKeysPlayTheirColumnAsAClickDoes) {
    struct Fall {
        const char* name;
        std::function<void(Hauptfenster&)> vorher;
        int taste;
        Qt::KeyboardModifiers mit;
        int spalte;  // where a stone lands, 0: none
    };
    const Fall faelle[] = {
        {"4", {}, Qt::Key_4, Qt::NoModifier, 4},
        {"1", {}, Qt::Key_1, Qt::NoModifier, 1},
        {"keypad 7", {}, Qt::Key_7, Qt::KeypadModifier, 7},
        {"9 on the 9 x 8 board", [](Hauptfenster& h) { h.fenster.N9x81Click(); }, Qt::Key_9, Qt::NoModifier, 9},
        {"8 beside the 7 x 6 board", {}, Qt::Key_8, Qt::NoModifier, 0},
        {"0", {}, Qt::Key_0, Qt::NoModifier, 0},
        {"Ctrl+4", {}, Qt::Key_4, Qt::ControlModifier, 0},
        {"Alt+4", {}, Qt::Key_4, Qt::AltModifier, 0},
        {"full column",
         [](Hauptfenster& h) {
             for (int k = 0; k < 6; ++k) h.Klick(3);
         },
         Qt::Key_3, Qt::NoModifier, 0},
        {"after the end", [](Hauptfenster& h) { h.engine.SpielEnde = true; }, Qt::Key_2, Qt::NoModifier, 0},
        {"while a move is processed", [](Hauptfenster& h) { h.engine.Rechnet = true; }, Qt::Key_2, Qt::NoModifier, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.fenster.Autoantwort1->setChecked(false);
        Aktiv(h);
        if (f.vorher) f.vorher(h);
        const BrettTyp vorher = h.engine.Brett;
        const int laenge = h.engine.PartieLaenge;
        const Zelle amZug = h.engine.AmZug;
        QTest::keyClick(&h.fenster, static_cast<Qt::Key>(f.taste), f.mit);
        h.engine.Rechnet = false;
        if (f.spalte == 0) {
            EXPECT_EQ(h.engine.Brett, vorher);
            EXPECT_EQ(h.engine.PartieLaenge, laenge);
            continue;
        }
        EXPECT_EQ(h.engine.Hoehe[f.spalte], 1);
        EXPECT_EQ(h.engine.Brett[f.spalte][1], amZug) << "the side to move";
        EXPECT_EQ(h.engine.PartieLaenge, laenge + 1);
        EXPECT_EQ(h.Farbe(f.spalte, 1), amZug == Rot ? RotF : GelbF);
    }
}

TEST(Keys, DigitKeyIsAnsweredAndAHeldKeyPlaysOnce) {
    Hauptfenster h;
    Aktiv(h);
    QTest::keyClick(&h.fenster, Qt::Key_4);
    EXPECT_EQ(Steine(h.engine), 2) << "the automatic answer follows";
    EXPECT_EQ(h.engine.Brett[4][1], Rot);
    EXPECT_EQ(h.engine.AmZug, Rot);
    EXPECT_FALSE(h.engine.Rechnet);

    h.fenster.Autoantwort1->setChecked(false);
    QKeyEvent wiederholt(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5", true);
    QApplication::sendEvent(&h.fenster, &wiederholt);
    EXPECT_EQ(Steine(h.engine), 2) << "an auto-repeated key";
    // The keys leave the menus' shortcuts alone.
    QTest::keyClick(&h.fenster, Qt::Key_F2);
    EXPECT_EQ(h.fragen, std::vector<QString>{"Du gibst auf?"});
}

TEST(Keys, HelpNamesTheDigitKeys) {
    QTextBrowser b;
    b.setSource(QUrl("qrc:/hilfe/spielen.html"));
    EXPECT_TRUE(b.toPlainText().contains("Zifferntasten 1 bis 9"));
}

// A click and keys given while the stone falls, in the order the window
// system queues them; they run when the program next looks at its queue.
void EingabenEinreihen(Hauptfenster& h, int spalte) {
    const QPointF p((spalte - 1) * h.fenster.Zellgroesse + 5, 10);
    QCoreApplication::postEvent(h.fenster.PaintBox1,
                                new QMouseEvent(QEvent::MouseButtonPress, p, h.fenster.PaintBox1->mapToGlobal(p),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(h.fenster.PaintBox1,
                                new QMouseEvent(QEvent::MouseButtonRelease, p, h.fenster.PaintBox1->mapToGlobal(p),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        &h.fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + spalte, Qt::NoModifier, QString::number(spalte)));
    // Shortcuts go through the key's own path, so this key is pressed when
    // the queue is looked at.
    QTimer::singleShot(0, &h.fenster, [&h] {
        QTest::keyClick(&h.fenster, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(&h.fenster, Qt::Key_F2);
    });
}

// kolm's waits handle the input at once, under the lock (see
// KolmHandlesMessagesDuringTheDrop); kolm32's block, so the input waits in
// the queue until the move ends.
TEST(Input, GivenWhileAMoveIsProcessedIsDroppedNotPlayedAfterIt) {
    if (WartetMitNachrichten) GTEST_SKIP() << "kolm handles input during its waits";
    struct Fall {
        const char* name;
        bool autoantwort;
        std::function<void(Hauptfenster&)> zug;
        int steine;
    };
    const Fall faelle[] = {
        {"the computer's move", true, [](Hauptfenster& h) { h.fenster.Ziehe1Click(); }, 1},
        {"a human move, answered", true, [](Hauptfenster& h) { h.Klick(4); }, 2},
        {"a human move, not answered", false, [](Hauptfenster& h) { h.Klick(4); }, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.engine.Stufe = 1;
        h.fenster.Autoantwort1->setChecked(f.autoantwort);
        Aktiv(h);
        bool eingereiht = false;
        h.beimWarten = [&] {
            if (!eingereiht) EingabenEinreihen(h, 1);
            eingereiht = true;
        };
        f.zug(h);
        h.beimWarten = nullptr;
        ASSERT_TRUE(eingereiht);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(Steine(h.engine), f.steine);
        EXPECT_EQ(h.engine.PartieLaenge, f.steine);
        EXPECT_TRUE(h.fragen.empty()) << "F2 asked " << h.fragen.size();
        EXPECT_FALSE(h.engine.Rechnet);
        // Input given after the move plays.
        h.fenster.Autoantwort1->setChecked(false);
        QTest::keyClick(&h.fenster, Qt::Key_1);
        EXPECT_EQ(Steine(h.engine), f.steine + 1);
    }
}

TEST(Input, StopChosenWhileTheStoneFallsCounts) {
    if (WartetMitNachrichten) GTEST_SKIP() << "kolm handles input during its waits";
    Hauptfenster h;
    h.engine.Stufe = 1;
    Aktiv(h);
    bool geklickt = false;
    h.beimWarten = [&] {
        if (geklickt) return;
        geklickt = true;
        QMenuBar* leiste = h.fenster.menuBar();
        const QPointF p = leiste->actionGeometry(h.fenster.Stop1).center();
        ASSERT_FALSE(leiste->actionGeometry(h.fenster.Stop1).isEmpty());
        QCoreApplication::postEvent(leiste, new QMouseEvent(QEvent::MouseButtonPress, p, leiste->mapToGlobal(p),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(leiste, new QMouseEvent(QEvent::MouseButtonRelease, p, leiste->mapToGlobal(p),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    h.fenster.ComputerComputer1Click();
    EXPECT_TRUE(geklickt);
    EXPECT_EQ(h.engine.PartieLaenge, 1) << "the move during which it was chosen ends the play";
    EXPECT_FALSE(h.engine.SpielEnde);
}

// The keyboard's ways to "S&top" count as its click does; every other key
// given during the move is still dropped.
TEST(Input, StopByKeyboardWhileTheStoneFallsCounts) {
    if (WartetMitNachrichten) GTEST_SKIP() << "kolm handles input during its waits";
    using Tasten = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    struct Fall {
        const char* name;
        Tasten tasten;
        bool stoppt;
    };
    const Fall faelle[] = {
        {"its access key Alt+T", {{Qt::Key_T, Qt::AltModifier}}, true},
        {"Alt, then T in the menu bar", {{Qt::Key_Alt, Qt::AltModifier}, {Qt::Key_T, Qt::NoModifier}}, true},
        {"Alt, then Left to the last item and Return",
         {{Qt::Key_Alt, Qt::AltModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
         true},
        {"T alone", {{Qt::Key_T, Qt::NoModifier}}, false},
        {"the locked menu's access key Alt+S, then N",
         {{Qt::Key_S, Qt::AltModifier}, {Qt::Key_N, Qt::NoModifier}},
         false},
        {"a digit key", {{Qt::Key_3, Qt::NoModifier}}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.engine.Stufe = 1;
        Aktiv(h);
        bool gedrueckt = false;
        h.beimWarten = [&] {
            if (gedrueckt) return;
            gedrueckt = true;
            // Pressed now, looked at when the queue is next processed; each
            // key goes where the keyboard is, as the window system sends it.
            QTimer::singleShot(0, &h.fenster, [&f] {
                for (const auto& [taste, mit] : f.tasten) QTest::keyClick(static_cast<QWidget*>(nullptr), taste, mit);
            });
        };
        h.fenster.ComputerComputer1Click();
        ASSERT_TRUE(gedrueckt);
        if (f.stoppt) {
            EXPECT_EQ(h.engine.PartieLaenge, 1) << "the move during which it was chosen ends the play";
            EXPECT_FALSE(h.engine.SpielEnde);
            // The keyboard is back with the window, where a digit plays.
            h.fenster.Autoantwort1->setChecked(false);
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_1);
            EXPECT_EQ(h.engine.PartieLaenge, 2);
        } else {
            EXPECT_TRUE(h.engine.SpielEnde) << "played on to the end, " << h.engine.PartieLaenge << " moves";
        }
        EXPECT_TRUE(h.fragen.empty());
    }
}

// At level 1 a move searches a handful of nodes, far fewer than the message
// processing lets pass between two looks at the clock.
TEST(Input, StopActsInEveryMoveAtLevelOne) {
    Hauptfenster h;
    h.engine.Stufe = 1;
    bool gewaehlt = false;
    h.beimWarten = [&] {
        // Queued during the first move's drop.
        if (gewaehlt) return;
        gewaehlt = true;
        QTimer::singleShot(0, &h.fenster, [&h] { h.fenster.Stop1->trigger(); });
    };
    h.fenster.ComputerComputer1Click();
    EXPECT_TRUE(gewaehlt);
    EXPECT_LE(h.engine.PartieLaenge, 2) << "stopped with the move after the one it was chosen in, at the latest";
    EXPECT_FALSE(h.engine.SpielEnde);
}

TEST(Closing, ARequestWhileTheQuestionIsOpenWaitsForItsAnswer) {
    struct Fall {
        const char* name;
        Antwort antwort;
        bool offen;
    };
    const Fall faelle[] = {{"Nein", Antwort::Nein, true}, {"Ja", Antwort::Ja, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        // The title bar's close box, pressed while the question asked for
        // "Beenden" (Alt+F4) is open: the window is asked to close, and the
        // window system's request reaches it as that of a window manager.
        BestaetigenAttrappe = [&](const QString& frage) {
            h.fragen.push_back(frage);
            if (h.fragen.size() == 1) {
                h.fenster.windowHandle()->close();
                QCloseEvent wm;
                QApplication::sendEvent(h.fenster.windowHandle(), &wm);
            }
            return f.antwort;
        };
        h.fenster.Beenden1Click();
        QApplication::processEvents();
        EXPECT_EQ(h.fragen, std::vector<QString>{"Spiel beenden?"}) << "asked once";
        EXPECT_EQ(h.fenster.isVisible(), f.offen);
        if (!f.offen) continue;
        ASSERT_NE(h.fenster.windowHandle(), nullptr);
        EXPECT_NE(h.fenster.windowHandle()->handle(), nullptr) << "the window is on the screen";
        EXPECT_TRUE(h.fenster.windowHandle()->isVisible());
        // The window still answers: a move, and a later close request.
        h.Klick(4);
        EXPECT_EQ(Steine(h.engine), 2);
        h.antwort = Antwort::Ja;
        BestaetigenAttrappe = [&](const QString& frage) {
            h.fragen.push_back(frage);
            return h.antwort;
        };
        EXPECT_TRUE(h.fenster.close());
        EXPECT_FALSE(h.fenster.isVisible());
    }
}

}  // namespace
}  // namespace zorvan::test
