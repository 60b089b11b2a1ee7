// Where the analysis window opens, and that no modal box opens beneath it.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QDockWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "analyse.h"
#include "hauptfenster.h"
#include "zugwerte.h"

namespace zorvan::test {
namespace {

// Frames in screen coordinates; the analysis window's frame is 270 x 250.
TEST(AnalysisPlacement, RightOfTheMainWindowElseLeftElseWhereItCoversLeast) {
    const QRect schirm(0, 0, 1280, 1024);
    const QSize fenster(270, 250);
    struct Fall {
        const char* name;
        QRect schirm, haupt;
        QPoint platz;
    };
    const Fall faelle[] = {
        {"centred: to the right, top edges aligned", schirm, {419, 330, 450, 400}, {873, 330}},
        {"right edge exactly reached", schirm, {0, 0, 1006, 400}, {1010, 0}},
        {"no room on the right: to the left", schirm, {900, 100, 350, 300}, {626, 100}},
        {"no room beside: below", schirm, {0, 100, 1280, 500}, {0, 604}},
        {"nor below: above", schirm, {0, 700, 1280, 324}, {0, 446}},
        {"beside covers less than the other side, but below covers nothing", schirm, {100, 100, 1100, 400}, {100, 504}},
        {"screen filled: to the right, on the screen", schirm, {0, 0, 1280, 1024}, {1010, 0}},
        {"main window above the screen's top: kept on the screen", schirm, {300, -50, 400, 300}, {704, 0}},
        {"main window low on the screen: raised to fit", schirm, {300, 900, 400, 100}, {704, 774}},
        {"second screen to the right of the first", {1280, 0, 1920, 1080}, {1400, 50, 400, 300}, {1804, 50}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QPoint p = PlatzNeben(f.haupt, fenster, f.schirm);
        EXPECT_EQ(p, f.platz);
        EXPECT_TRUE(f.schirm.contains(QRect(p, fenster)));
    }
}

struct Aufbau {
    Aufbau() : analyse(h.analyse) { h.fenster.move(20, 30); }
    QRect Schirm() const { return h.fenster.screen()->availableGeometry(); }

    Hauptfenster h;
    TFAnalyse& analyse;
};

TEST(AnalysisPlacement, OpensBesideTheMainWindowUntilThePlayerMovesIt) {
    Aufbau a;
    a.h.fenster.AnalysFenster1Click();
    ASSERT_TRUE(a.analyse.isVisible());
    EXPECT_EQ(a.analyse.pos(), PlatzNeben(a.h.fenster.frameGeometry(), a.analyse.frameGeometry().size(), a.Schirm()));
    EXPECT_FALSE(a.analyse.frameGeometry().intersects(a.h.fenster.frameGeometry()));
    EXPECT_GT(a.analyse.x(), a.h.fenster.frameGeometry().right());

    // Not moved: it follows the main window.
    a.analyse.close();
    a.h.fenster.move(60, 40);
    a.h.fenster.AnalysFenster1Click();
    EXPECT_EQ(a.analyse.pos(), PlatzNeben(a.h.fenster.frameGeometry(), a.analyse.frameGeometry().size(), a.Schirm()));

    // Pressed again while open: it stays where it is.
    a.analyse.move(5, 300);
    a.h.fenster.AnalysFenster1Click();
    EXPECT_EQ(a.analyse.pos(), QPoint(5, 300));

    // Moved by the player: it reopens there, wherever the main window is.
    a.analyse.close();
    a.h.fenster.move(30, 20);
    a.h.fenster.AnalysFenster1Click();
    EXPECT_EQ(a.analyse.pos(), QPoint(5, 300));
    a.analyse.close();
}

bool ObenAuf(const TFAnalyse& w) { return w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); }

// Every modal box of the program, with the analysis window open: while the
// box is up, the analysis window does not stay on top of it; afterwards it
// is on top again.
TEST(AnalysisPlacement, NoModalBoxOpensBeneathIt) {
    struct Fall {
        const char* name;
        std::function<void(Aufbau&)> oeffnen;
    };
    const Fall faelle[] = {
        {"Du gibst auf?", [](Aufbau& a) { a.h.fenster.Neu1Click(); }},
        {"Spiel beenden?", [](Aufbau& a) { a.h.fenster.FormCloseQuery(); }},
        {"Optionen", [](Aufbau& a) { a.h.fenster.Optionen1Click(); }},
        {"Info", [](Aufbau& a) { a.h.fenster.Info1Click(); }},
        {"error", [](Aufbau& a) { FehlerMelden(&a.h.fenster, "Kann nicht nach /x schreiben."); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufbau a;
        BestaetigenAttrappe = nullptr;
        a.h.fenster.AnalysFenster1Click();
        ASSERT_TRUE(ObenAuf(a.analyse));
        bool offen = false, obenWaehrenddessen = true;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            offen = box->isVisible();
            obenWaehrenddessen = ObenAuf(a.analyse) || a.analyse.ObenAuf();
            box->close();
        });
        f.oeffnen(a);
        EXPECT_TRUE(offen);
        EXPECT_FALSE(obenWaehrenddessen);
        EXPECT_TRUE(a.analyse.isVisible());
        EXPECT_TRUE(ObenAuf(a.analyse));
        EXPECT_TRUE(a.analyse.ObenAuf());
        EXPECT_TRUE(a.analyse.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

// A box opened over another (the error over a question) keeps it lowered
// until the last one closes.
TEST(AnalysisPlacement, StaysLoweredUntilTheLastModalBoxCloses) {
    Aufbau a;
    BestaetigenAttrappe = nullptr;
    a.h.fenster.AnalysFenster1Click();
    bool nachInnerem = true;
    QTimer::singleShot(0, [&] {
        QWidget* aussen = QApplication::activeModalWidget();
        ASSERT_NE(aussen, nullptr);
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        FehlerMelden(aussen, "innen");
        nachInnerem = ObenAuf(a.analyse);
        aussen->close();
    });
    a.h.fenster.Info1Click();
    EXPECT_FALSE(nachInnerem);
    EXPECT_TRUE(ObenAuf(a.analyse));
}

// Where the window system places windows itself (Wayland), the analysis
// window is a dock of the main window: beside the board, never over it, and
// the keyboard stays where the digit keys play.
TEST(AnalysisDocked, BesideTheBoardWithoutTakingTheKeyboard) {
    Hauptfenster h;
    h.analyse.Andocken(&h.fenster);
    QDockWidget* dock = h.analyse.Dock();
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(h.analyse.isWindow());
    EXPECT_FALSE(dock->isVisible()) << "closed until the player opens it";
    h.fenster.activateWindow();
    QApplication::setActiveWindow(&h.fenster);
    QApplication::processEvents();
    const int zelle = h.fenster.Zellgroesse;
    const int breite = h.fenster.width();

    QTest::keyClick(&h.fenster, Qt::Key_A);
    QApplication::processEvents();
    ASSERT_TRUE(h.analyse.isVisible());
    EXPECT_EQ(dock->windowTitle(), "Analyse");
    EXPECT_FALSE(dock->isFloating());
    EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetFloatable) << "floating, it would be a window again";
    const QRect analyse(h.analyse.mapTo(&h.fenster, QPoint(0, 0)), h.analyse.size());
    const QRect brett(h.fenster.PaintBox1->mapTo(&h.fenster, QPoint(0, 0)), h.fenster.PaintBox1->size());
    EXPECT_FALSE(analyse.intersects(brett)) << "over the board";
    EXPECT_GT(analyse.left(), brett.right());
    EXPECT_TRUE(h.fenster.rect().contains(analyse)) << "the window grows to show the whole dock, perfect play included";
    EXPECT_EQ(h.analyse.size(), h.analyse.minimumSize());
    EXPECT_EQ(h.fenster.width(), breite + dock->width()) << "the window grows by the dock";
    EXPECT_GE(h.fenster.Zellgroesse, zelle) << "and the board keeps its size";
    EXPECT_TRUE(h.analyse.Rechner->Aktiv()) << "the move values are computed while it is open";

    // The keyboard stays with the main window: a digit plays.
    h.fenster.Autoantwort1->setChecked(false);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_4);
    EXPECT_EQ(h.engine.Hoehe[4], 1);
    EXPECT_TRUE(h.analyse.isVisible());

    // Its close button closes it, stops the values and gives the width back.
    dock->close();
    QApplication::processEvents();
    EXPECT_FALSE(h.analyse.isVisible());
    EXPECT_FALSE(h.analyse.Rechner->Aktiv());
    EXPECT_EQ(h.fenster.width(), breite);
    h.fenster.AnalysFenster1Click();
    EXPECT_TRUE(h.analyse.isVisible()) << "and the menu opens it again";
}

}  // namespace
}  // namespace zorvan::test
