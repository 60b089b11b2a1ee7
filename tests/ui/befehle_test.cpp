// Commands and human play: clicks, questions, the locked interface during a
// computer move, computer against computer, presets, a game to its end.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "hauptfenster.h"

namespace zorvan::test {
namespace {

TEST(Commands, ClickPlaysTheColumnUnderTheClick) {
    struct Fall {
        const char* name;
        int x;  // in cells of 43 pixels
        int spalte;
    };
    const Fall faelle[] = {
        {"left edge", 0, 1},
        {"last pixel of column 1", 42, 1},
        {"first pixel of column 2", 43, 2},
        {"right edge", 7 * 43 - 1, 7},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.fenster.Autoantwort1->setChecked(false);
        ASSERT_EQ(h.fenster.Zellgroesse, 43);
        // Through the real mouse path of the paint box.
        QTest::mouseClick(h.fenster.PaintBox1, Qt::LeftButton, {}, QPoint(f.x, 100));
        EXPECT_EQ(h.engine.Hoehe[f.spalte], 1);
        EXPECT_EQ(h.engine.Brett[f.spalte][1], Rot);
        EXPECT_EQ(h.engine.AmZug, Gelb);
        EXPECT_EQ(h.engine.PartieLaenge, 1);
        EXPECT_FALSE(h.engine.Rechnet);
    }
}

TEST(Commands, ClicksThatMustNotPlay) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    for (int k = 0; k < 6; ++k) h.Klick(3);
    const BrettTyp voll = h.engine.Brett;

    h.Klick(3);
    EXPECT_EQ(h.engine.Brett, voll) << "full column";
    EXPECT_EQ(h.engine.PartieLaenge, 6);
    EXPECT_FALSE(h.engine.Rechnet);

    h.engine.Rechnet = true;
    h.Klick(1);
    EXPECT_EQ(h.engine.Hoehe[1], 0) << "while a move runs";
    h.engine.Rechnet = false;

    h.engine.SpielEnde = true;
    h.Klick(1);
    EXPECT_EQ(h.engine.Hoehe[1], 0) << "after the end";
}

TEST(Commands, ClickAnswersWithTheComputerWhenAutoanswerIsOn) {
    Hauptfenster h;
    h.Klick(4);
    EXPECT_EQ(Steine(h.engine), 2);
    EXPECT_EQ(h.engine.AmZug, Rot);
    EXPECT_FALSE(h.engine.Rechnet);
    EXPECT_TRUE(h.fenster.Spiel1->isEnabled());
}

TEST(Commands, RechneMakesExactlyOneMoveForTheSideToMove) {
    Hauptfenster h;
    h.fenster.Ziehe1Click();
    EXPECT_EQ(Steine(h.engine), 1);
    EXPECT_EQ(h.engine.AmZug, Gelb);  // the computer played Rot
    h.engine.SpielEnde = true;
    h.fenster.Ziehe1Click();
    h.fenster.ComputerComputer1Click();
    EXPECT_EQ(Steine(h.engine), 1) << "nothing after the end";
}

TEST(Commands, QuestionsProceedOnlyOnJa) {
    struct Fall {
        const char* name;
        Antwort antwort;
        bool neu;
    };
    const Fall faelle[] = {
        {"Ja", Antwort::Ja, true}, {"Nein", Antwort::Nein, false}, {"closed", Antwort::Geschlossen, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.fenster.Autoantwort1->setChecked(false);
        h.Klick(1);
        h.antwort = f.antwort;

        h.fenster.Neu1Click();
        EXPECT_EQ(h.engine.PartieLaenge, f.neu ? 0 : 1);
        h.Klick(1);
        h.fenster.N9x81Click();
        EXPECT_EQ(h.engine.Spalten, f.neu ? 9 : 7);

        QCloseEvent schliessen;
        QApplication::sendEvent(&h.fenster, &schliessen);
        EXPECT_EQ(schliessen.isAccepted(), f.neu);
        EXPECT_EQ(h.fragen, (std::vector<QString>{"Du gibst auf?", "Du gibst auf?", "Spiel beenden?"}));
    }
}

TEST(Commands, FinishedGameAsksNothing) {
    Hauptfenster h;
    h.engine.SpielEnde = true;
    h.fenster.Neu1Click();
    EXPECT_FALSE(h.engine.SpielEnde);
    h.engine.SpielEnde = true;
    QCloseEvent schliessen;
    QApplication::sendEvent(&h.fenster, &schliessen);
    EXPECT_TRUE(schliessen.isAccepted());
    EXPECT_TRUE(h.fragen.empty());
}

QAbstractButton* Knopf(QMessageBox* box, QMessageBox::ButtonRole rolle) {
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == rolle) return b;
    return nullptr;
}

TEST(Commands, RealConfirmationBoxClosedCountsAsNein) {
    BestaetigenAttrappe = nullptr;
    struct Fall {
        const char* name;
        std::function<void(QMessageBox*)> tun;
        bool ja;
    };
    const Fall faelle[] = {
        {"Ja", [](QMessageBox* b) { Knopf(b, QMessageBox::YesRole)->click(); }, true},
        {"Nein", [](QMessageBox* b) { Knopf(b, QMessageBox::NoRole)->click(); }, false},
        {"closed", [](QMessageBox* b) { b->close(); }, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QString titel, ja, nein;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titel = box->windowTitle();
            ja = Knopf(box, QMessageBox::YesRole)->text();
            nein = Knopf(box, QMessageBox::NoRole)->text();
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            f.tun(box);
        });
        EXPECT_EQ(Bestaetigen(nullptr, "Du gibst auf?"), f.ja);
        EXPECT_EQ(titel, "Bestätigen");
        EXPECT_EQ(ja, "&Ja");
        EXPECT_EQ(nein, "&Nein");
    }
}

TEST(Commands, PresetSetsTheSizeAndLaysTheBoardOut) {
    Hauptfenster h;
    h.fenster.N9x81Click();
    EXPECT_EQ(h.engine.Spalten, 9);
    EXPECT_EQ(h.engine.Zeilen, 8);
    // 400 x 300: zw = 43, zh = 32.
    EXPECT_EQ(h.fenster.Zellgroesse, 32);
    EXPECT_EQ(h.fenster.PaintBox1->size(), QSize(9 * 32, 8 * 32));
    h.Klick(9);
    h.fenster.N7x7Feld1Click();
    EXPECT_EQ(h.engine.Zeilen, 7);
    EXPECT_EQ(h.engine.PartieLaenge, 0);
    h.fenster.N7x7Feld1Click();  // the size in use still asks and starts anew
    EXPECT_EQ(h.fragen.size(), 3u);
}

// During a computer move: the menus, their shortcuts and the buttons do
// nothing; "S&top" ends the search with the move found so far.
// Searches long enough for a timer to fire inside them.
void LangeSuche(Hauptfenster& h) {
    h.fenster.N9x81Click();
    h.fragen.clear();
    h.engine.Stufe = 12;
}

TEST(Commands, ComputerMoveLocksEverythingButStop) {
    Hauptfenster h;
    LangeSuche(h);
    h.fenster.activateWindow();
    QApplication::setActiveWindow(&h.fenster);
    // The shortcut reaches its command while idle, so its silence below is
    // the lock's doing.
    QTest::keyClick(&h.fenster, Qt::Key_F2);
    ASSERT_EQ(h.fragen.size(), 1u);

    bool gesehen = false;
    QTimer::singleShot(20, [&] {
        gesehen = true;
        EXPECT_TRUE(h.engine.Rechnet);
        for (QMenu* m : {h.fenster.Spiel1, h.fenster.Einstellungen1, h.fenster.Hilfe1}) EXPECT_FALSE(m->isEnabled());
        for (QToolButton* b : {h.fenster.SBNeuesSpiel, h.fenster.SBRechne, h.fenster.SBEinstellungen})
            EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(h.fenster.Stop1->isVisible());
        QTest::keyClick(&h.fenster, Qt::Key_F2);
        QTest::keyClick(&h.fenster, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(&h.fenster, Qt::Key_O, Qt::ControlModifier);
        h.fenster.SBNeuesSpiel->click();
        h.fenster.Stop1->trigger();
    });
    h.fenster.Ziehe1Click();
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(h.fragen.size(), 1u) << "no question during the search";
    EXPECT_EQ(Steine(h.engine), 1) << "one move, played after the stop";
    EXPECT_LT(h.engine.Iteration, 12);
    EXPECT_FALSE(h.fenster.Stop1->isVisible());
    EXPECT_TRUE(h.fenster.Spiel1->isEnabled());
    EXPECT_TRUE(h.fenster.SBRechne->isEnabled());
}

// The repaint is asked for and handled in one pass of the search's message
// processing, one inside the tree, so the search has stones of its own on
// the board; the canvas is wiped first, so only that repaint can show a
// board.
TEST(Commands, RepaintDuringTheSearchShowsTheBoardItStartedFrom) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    LangeSuche(h);
    h.Klick(5);
    bool imSuchen = false, andersAlsBrett = false;
    std::vector<QColor> gezeigt, erwartet;
    QTimer uhr;
    uhr.setInterval(10);
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        // Between two root moves the board is the one the move started from.
        if (h.engine.Rechnet && h.engine.Brett == h.engine.BrettKopie) return;
        uhr.stop();
        imSuchen = h.engine.Rechnet;
        andersAlsBrett = h.engine.Brett != h.engine.BrettKopie;
        h.fenster.PaintBox1->Fuellen(Qt::green);
        h.fenster.PaintBox1->update();
        QCoreApplication::sendPostedEvents();
        gezeigt = h.Zellfarben();
        erwartet = h.Zellfarben(h.engine.BrettKopie);
        h.fenster.Stop1->trigger();
    });
    uhr.start();
    h.fenster.Ziehe1Click();
    ASSERT_TRUE(imSuchen);
    EXPECT_TRUE(andersAlsBrett) << "the search had stones of its own on the board";
    EXPECT_EQ(gezeigt, erwartet);
}

TEST(Commands, StopEndsComputerAgainstComputerAfterTheCurrentMove) {
    Hauptfenster h;
    LangeSuche(h);
    QTimer::singleShot(20, [&] { h.fenster.Stop1->trigger(); });
    h.fenster.ComputerComputer1Click();
    EXPECT_EQ(h.engine.PartieLaenge, 1);
    EXPECT_FALSE(h.engine.SpielEnde);
    // Play goes on by clicking.
    h.engine.Stufe = 2;
    h.Klick(1);
    EXPECT_EQ(h.engine.PartieLaenge, 3);
}

TEST(Commands, ClosingDuringComputerAgainstComputerEndsAfterTheCurrentMove) {
    Hauptfenster h;
    LangeSuche(h);
    QTimer::singleShot(20, [&] { h.fenster.close(); });
    bool gezeigtBisZumEnde = true;
    h.beimWarten = [&] { gezeigtBisZumEnde = gezeigtBisZumEnde && h.fenster.isVisible(); };
    h.fenster.ComputerComputer1Click();
    EXPECT_EQ(h.engine.PartieLaenge, 1);
    EXPECT_TRUE(gezeigtBisZumEnde) << "the window stays on the screen while the move's stone falls";
    // It goes once control is back in the message loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !h.fenster.isVisible(); }, 5000));
    EXPECT_EQ(h.fragen, std::vector<QString>{"Spiel beenden?"});
}

TEST(Commands, LineOfFourBlinksAndEndsTheGame) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    for (int spalte : {1, 2, 1, 2, 1, 2}) h.Klick(spalte);
    std::vector<QColor> unten;  // cell (1, 1) at each wait of the last move
    h.beimWarten = [&] { unten.push_back(h.Farbe(1, 1)); };
    h.Klick(1);
    EXPECT_TRUE(h.engine.SpielEnde);
    EXPECT_EQ(h.fenster.windowTitle(), "Zorvan ... Rot hat gewonnen");
    // Three drop steps (rows 6, 5, 4), then three blinks: off and on again.
    EXPECT_EQ(unten, (std::vector<QColor>{RotF, RotF, RotF, Silber, RotF, Silber, RotF, Silber, RotF}));
    EXPECT_EQ(h.Farbe(1, 4), RotF);
    h.Klick(3);
    EXPECT_EQ(h.engine.Hoehe[3], 0);
}

TEST(Commands, CaptionTellsTheStateOfTheGame) {
    Hauptfenster h;
    EXPECT_EQ(h.fenster.windowTitle(), "Zorvan ... Rot ist am Zug");
    QString beimRechnen;
    h.beimWarten = [&] {
        if (beimRechnen.isEmpty()) beimRechnen = h.fenster.windowTitle();
    };
    h.Klick(4);
    EXPECT_EQ(beimRechnen, WartetMitNachrichten ? "Zorvan ... Rot zieht" : "Zorvan ... Rot ist am Zug");
    EXPECT_EQ(h.fenster.windowTitle(), "Zorvan ... Rot ist am Zug") << "after the computer's answer";
    h.beimWarten = nullptr;

    h.fenster.Neu1Click();
    h.fenster.Autoantwort1->setChecked(false);
    h.Klick(1);
    EXPECT_EQ(h.fenster.windowTitle(), "Zorvan ... Gelb ist am Zug");
    h.engine.ObenVerliert = true;
    for (int k = 0; k < 5; ++k) h.Klick(1);  // Gelb's stone reaches the top row
    EXPECT_TRUE(h.engine.SpielEnde);
    EXPECT_EQ(h.fenster.windowTitle(), "Zorvan ... Rot hat gewonnen (Gelb oben)");
}

TEST(Commands, KolmLocksTheCommandsDuringAHumanMove) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    h.Klick(1);
    const BrettTyp vorher = h.engine.Brett;
    bool frei = true;
    h.beimWarten = [&] {
        frei = h.fenster.Spiel1->isEnabled() && h.fenster.SBNeuesSpiel->isEnabled();
        EXPECT_FALSE(h.fenster.Stop1->isVisible());
        EXPECT_TRUE(h.engine.Rechnet);
        if (WartetMitNachrichten) {
            EXPECT_EQ(h.engine.BrettKopie, vorher);
        }
    };
    h.Klick(2);
    EXPECT_EQ(frei, !WartetMitNachrichten);
    EXPECT_TRUE(h.fenster.Spiel1->isEnabled());
}

}  // namespace
}  // namespace zorvan::test

namespace zorvan::test {
namespace {

// kolm's drop waits through its sleeper, so handlers run meanwhile: a
// repaint shows the board the move started from, a click is ignored, "S&top"
// is taken and the drop goes on.
TEST(Commands, KolmHandlesMessagesDuringTheDrop) {
    if (!WartetMitNachrichten) GTEST_SKIP() << "kolm32 blocks in its waits";
    Hauptfenster h;
    h.fenster.WartenAttrappe = nullptr;  // the real sleeper
    h.engine.Stufe = 1;
    bool geprueft = false;
    QTimer::singleShot(250, [&] {
        geprueft = true;
        EXPECT_TRUE(h.engine.Rechnet);
        h.fenster.PaintBox1->repaint();  // as the window system asks
        for (int r = 1; r <= 6; ++r) EXPECT_EQ(h.Farbe(4, r), Silber) << r;
        h.Klick(1);
        h.fenster.Stop1->trigger();
    });
    h.fenster.Ziehe1Click();
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(h.engine.PartieLaenge, 1);
    EXPECT_EQ(h.engine.Hoehe[1], 0);
    EXPECT_EQ(h.engine.Hoehe[4], 1);
    EXPECT_EQ(h.Farbe(4, 1), RotF) << "the drop went on to its end";
}

}  // namespace
}  // namespace zorvan::test
