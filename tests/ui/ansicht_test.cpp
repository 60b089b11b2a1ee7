// The board view: canvas rules, layout, discs, the last-move mark, repaints.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <algorithm>

#include "hauptfenster.h"
#include "schirmgrenze.h"

namespace zorvan::test {
namespace {

// The box of pixels that differ from the ground colour within `bereich`.
QRect Gezeichnet(const QImage& bild, QRect bereich, QColor grund) {
    QRect box;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            if (bild.pixelColor(x, y) != grund) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Canvas, BoxEdgesLieOutsideAndLinesStopBeforeTheirEnd) {
    TPaintBox box;
    box.resize(20, 20);
    box.Fuellen(Navy);
    box.Stiftfarbe(Qt::black);
    box.Fuellfarbe(Qt::red);
    box.Rectangle(2, 2, 8, 8);
    EXPECT_EQ(Gezeichnet(box.Bild(), box.Bild().rect(), Navy), QRect(QPoint(2, 2), QPoint(7, 7)));
    EXPECT_EQ(box.Bild().pixelColor(2, 2), QColor(Qt::black));  // outline inside the box
    EXPECT_EQ(box.Bild().pixelColor(4, 4), QColor(Qt::red));

    box.Fuellen(Navy);
    box.Hohl();
    box.Rectangle(2, 2, 8, 8);
    EXPECT_EQ(box.Bild().pixelColor(4, 4), Navy) << "hollow fill";

    box.Fuellen(Navy);
    box.MoveTo(3, 10);
    box.LineTo(9, 10);
    EXPECT_EQ(Gezeichnet(box.Bild(), box.Bild().rect(), Navy), QRect(QPoint(3, 10), QPoint(8, 10)));
}

struct Layout {
    const char* name;
    QSize client;
    int spalten, zeilen;
    int zellgroesse;
    QRect panel2;
};

TEST(BoardView, LayoutFollowsTheClientArea) {
    const Layout faelle[] = {
        {"wide 7x6", {400, 300}, 7, 6, 43, {47, 37, 305, 262}},
        {"tall 9x8", {300, 400}, 9, 8, 32, {4, 139, 292, 260}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Hauptfenster h;
        h.fenster.setMinimumSize(0, 0);  // the tall example is narrower than the window may be
        h.Client(f.client);
        ASSERT_EQ(h.fenster.Client->size(), f.client);
        h.engine.NeuesSpiel(f.spalten, f.zeilen, h.engine.ObenVerliert);
        h.fenster.FormResize();
        EXPECT_EQ(h.fenster.Zellgroesse, f.zellgroesse);
        EXPECT_EQ(h.fenster.Panel2->geometry(), f.panel2);
        EXPECT_EQ(h.fenster.PaintBox1->geometry(), QRect(2, 2, f.panel2.width() - 4, f.panel2.height() - 4));
        EXPECT_EQ(h.fenster.Panel3->geometry(), QRect(0, 0, f.client.width(), 35));
    }
}

// The largest size the board takes while it is watched.
struct Groesste : QObject {
    QSize groesse;
    bool eventFilter(QObject* ziel, QEvent* e) override {
        if (e->type() == QEvent::Resize) groesse = groesse.expandedTo(static_cast<QWidget*>(ziel)->size());
        return false;
    }
};

// An X window may be 32767 pixels on a side. The window is held to the
// largest screen; one made larger from outside is taken back, and the board
// is drawn no larger than the screen meanwhile, or while a window system
// keeps the window larger.
TEST(BoardView, TheWindowAndTheBoardStayWithinTheLargestScreen) {
    Hauptfenster h;
    const QSize schirm = GroessterSchirm();
    ASSERT_LT(schirm.width(), 32767);
    EXPECT_EQ(h.fenster.maximumSize(), schirm);
    Groesste brett;
    h.fenster.PaintBox1->installEventFilter(&brett);

    h.fenster.windowHandle()->resize(32767, 32767);  // as the window system would
    QApplication::processEvents();
    EXPECT_TRUE(schirm.expandedTo(h.fenster.size()) == schirm) << h.fenster.size().width();
    EXPECT_TRUE(schirm.expandedTo(brett.groesse) == schirm) << brett.groesse.width();

    // A window system that keeps the window at that size: the layout keeps
    // its rules, with the cell size of a client area as large as the screen.
    // Not painted here: the test's own backing store would be of that size.
    h.fenster.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    h.fenster.resize(32767, 32767);
    ASSERT_EQ(h.fenster.size(), QSize(32767, 32767));
    const int z = std::min(schirm.width() / 7 - 1, (schirm.height() - 35) / 6 - 1);
    EXPECT_EQ(h.fenster.Zellgroesse, z);
    EXPECT_EQ(h.fenster.PaintBox1->size(), QSize(7 * z, 6 * z));
    EXPECT_EQ(h.fenster.PaintBox1->Bild().size(), QSize(7 * z, 6 * z));
    const QSize client = h.fenster.Client->size();
    EXPECT_EQ(h.fenster.Panel2->geometry(),
              QRect((client.width() - 7 * z - 4) / 2, client.height() - 6 * z - 5, 7 * z + 4, 6 * z + 4));
    h.fenster.setMaximumSize(schirm);
}

TEST(BoardView, DiscsSitTwoPixelsInsideTheirCells) {
    Hauptfenster h;
    ASSERT_EQ(h.fenster.Zellgroesse, 43);
    const QImage& bild = h.fenster.PaintBox1->Bild();
    // Cell (1, 1) spans x 0..42 and y 215..257; its box is (2, 217)-(41, 256).
    EXPECT_EQ(Gezeichnet(bild, QRect(0, 215, 43, 43), Navy), QRect(QPoint(2, 217), QPoint(40, 255)));
    EXPECT_EQ(Gezeichnet(bild, QRect(258, 0, 43, 43), Navy), QRect(QPoint(260, 2), QPoint(298, 40)));
    EXPECT_EQ(h.Farbe(1, 1), Silber);
}

TEST(BoardView, MarkLeavesWhiteCornersAndClearMarkErasesIt) {
    Hauptfenster h;
    const QImage vorher = h.fenster.PaintBox1->Bild();
    h.fenster.ClearMark(0, 0);
    EXPECT_EQ(h.fenster.PaintBox1->Bild(), vorher) << "ClearMark(0, 0) draws nothing visible";

    h.fenster.MarkSquare(1, 1);
    const QImage& bild = h.fenster.PaintBox1->Bild();
    struct Punkt {
        int x, y;
        QColor farbe;
    };
    // White outline on x 1 and 41, y 216 and 256; navy lines over the
    // middle of each side leave three white pixels at every corner.
    const Punkt punkte[] = {
        {1, 216, Weiss}, {3, 216, Weiss}, {4, 216, Navy}, {38, 216, Navy}, {39, 216, Weiss}, {41, 216, Weiss},
        {1, 218, Weiss}, {1, 219, Navy},  {1, 253, Navy}, {1, 254, Weiss}, {1, 256, Weiss},  {41, 256, Weiss},
        {41, 219, Navy}, {20, 256, Navy}, {0, 216, Navy}, {42, 216, Navy}, {1, 215, Navy},   {1, 257, Navy},
    };
    for (const auto& p : punkte) EXPECT_EQ(bild.pixelColor(p.x, p.y), p.farbe) << p.x << "," << p.y;

    h.fenster.ClearMark(1, 1);
    EXPECT_EQ(h.fenster.PaintBox1->Bild(), vorher);
}

TEST(BoardView, RepaintRebuildsTheBoardWithoutTheMark) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    h.Klick(4);
    const QImage ohneMarke = h.fenster.PaintBox1->Bild();
    h.fenster.MarkSquare(4, 1);
    h.fenster.PaintBox1->repaint();  // as the window system asks
    EXPECT_EQ(h.fenster.PaintBox1->Bild(), ohneMarke);
    EXPECT_EQ(h.Farbe(4, 1), RotF);
}

// A canvas made for a new size holds the board at once. The first picture
// the program shows itself may come before the window system's repaint, and
// takes that repaint's place, which then finds nothing left to paint: here a
// digit key typed ahead, handled before the repaint the size change asked
// for.
TEST(BoardView, ResizedCanvasHoldsTheBoardBeforeAnyRepaint) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    h.fenster.N9x81Click();
    QTest::keyClick(&h.fenster, Qt::Key_5);
    ASSERT_EQ(h.fenster.Zellgroesse, 32);
    ASSERT_EQ(h.engine.Hoehe[5], 1);
    EXPECT_EQ(h.Zellfarben(), h.Zellfarben(h.engine.Brett));
    QApplication::processEvents();
    EXPECT_EQ(h.Zellfarben(), h.Zellfarben(h.engine.Brett)) << "after the repaint";
}

TEST(BoardView, TopRowIsWhiteOnlyUnderTheTopRowRule) {
    Hauptfenster h;
    EXPECT_EQ(h.Farbe(3, 6), Silber);
    h.engine.ObenVerliert = true;
    h.fenster.Brettausgabe(h.engine.Brett);
    EXPECT_EQ(h.Farbe(3, 6), Weiss);
    EXPECT_EQ(h.Farbe(3, 5), Silber);
}

TEST(BoardView, DropStepsDownOneRowPerWait) {
    Hauptfenster h;
    h.fenster.Autoantwort1->setChecked(false);
    std::vector<int> stein;  // the row showing the stone at each wait
    h.beimWarten = [&] {
        int zeile = 0, farbig = 0;
        for (int r = 1; r <= 6; ++r)
            if (h.Farbe(2, r) != Silber) ++farbig, zeile = r;
        EXPECT_EQ(farbig, 1);
        stein.push_back(zeile);
    };
    h.Klick(2);
    EXPECT_EQ(stein, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(h.wartezeiten, std::vector<int>(6, 100));

    h.beimWarten = nullptr;
    for (int k = 0; k < 4; ++k) h.Klick(2);
    h.wartezeiten.clear();
    h.Klick(2);  // the sixth stone: one step, nothing to restore
    EXPECT_EQ(h.wartezeiten, std::vector<int>{100});
    EXPECT_EQ(h.Farbe(2, 6), GelbF);
}

}  // namespace
}  // namespace zorvan::test
