// The About box, the application icon, and that closing an auxiliary
// window never ends the program.
#include <gtest/gtest.h>

#include "drucken.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>

#include "analyse.h"
#include "bitbtn.h"
#include "hilfe.h"
#include "info.h"
#include "panel.h"
#include "schriftwahl.h"
#include "symbol.h"

namespace zorvan {
namespace {

// As laid out, in a face whose texts fit it.
TEST(AboutBox, HasItsCaptionSizeAndButton) {
    test::Schriftwahl schrift(test::PassendeSchrift);
    TAboutBox box;
    EXPECT_EQ(box.objectName(), "AboutBox");
    EXPECT_EQ(box.windowTitle(), "Info");
    EXPECT_EQ(box.size(), QSize(285, 258));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.Panel1->geometry(), QRect(10, 14, 263, 199));
    EXPECT_EQ(box.ProgramIcon->geometry(), QRect(10, 10, 78, 56));
    EXPECT_EQ(box.ProductName->text(), "Zorvan");
    EXPECT_TRUE(box.ProductName->font().bold());
    EXPECT_EQ(box.ProductName->font().pixelSize(), 19);
    EXPECT_EQ(box.OKButton->text(), "OK");
    EXPECT_EQ(box.OKButton->geometry(), QRect(103, 222, 77, 27));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_FALSE(box.testAttribute(Qt::WA_DeleteOnClose));
}

// Fonts differ between desktops; a text that does not fit its label is cut
// off on screen.
TEST(AboutBox, EveryTextFitsItsLabel) {
    TAboutBox box;
    for (QLabel* l : {box.ProductName, box.Ausgabe, box.Rechte1, box.Rechte2, box.Dank, box.Hinweis, box.Kontakt1,
                      box.Kontakt2, box.Kontakt3}) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_FALSE(l->text().isEmpty());
        const QFontMetrics m(l->font());
        if (l->wordWrap()) {
            EXPECT_LE(l->heightForWidth(l->width()), l->height());
        } else {
            EXPECT_LE(m.horizontalAdvance(l->text()), l->width());
            EXPECT_LE(m.height(), l->height());
        }
    }
}

TEST(AboutBox, OpensWithTheButtonFocusedAndClosesOnEnter) {
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_TRUE(box.OKButton->hasFocus());
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
    // It opens again as often as asked, still centred and focused.
    box.show();
    EXPECT_TRUE(box.isVisible());
    box.OKButton->click();
    EXPECT_FALSE(box.isVisible());
}

// The application announces the last window's close only while its event
// loop runs: run the steps inside it and count the announcements.
int LetzteFensterImLauf(const std::function<void()>& schritte) {
    int anzahl = 0;
    const auto verbindung = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { ++anzahl; });
    QTimer::singleShot(0, qApp, [&] {
        schritte();
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    QObject::disconnect(verbindung);
    return anzahl;
}

// Closing a window other than the main one must not count as closing the
// last window, whatever the main window does on its own close.
TEST(AuxiliaryWindows, ClosingOneNeverEndsTheProgram) {
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    QWidget hauptfenster;
    TAboutBox box(&hauptfenster);
    TFAnalyse analyse(&hauptfenster);
    THilfe hilfe;
    hauptfenster.show();

    const int beimSchliessen = LetzteFensterImLauf([&] {
        box.show();
        box.close();
        analyse.show();
        analyse.close();
        hilfe.Inhalt();
        hilfe.Schliessen();
        // Also when they were the windows in front.
        analyse.show();
        box.show();
        box.reject();
        analyse.close();
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(beimSchliessen, 0);
    EXPECT_TRUE(hauptfenster.isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{&box, &analyse, &hilfe})
        EXPECT_FALSE(w->testAttribute(Qt::WA_DeleteOnClose));

    // The count sees a real last close: the check above is not vacuous.
    EXPECT_EQ(LetzteFensterImLauf([&] { hauptfenster.close(); }), 1);
}

TEST(ProgramIcon, IsDrawnForTheCommonSizes) {
    const QIcon symbol = Programmsymbol();
    for (int groesse : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(groesse);
        EXPECT_EQ(symbol.pixmap(groesse).size(), QSize(groesse, groesse));
        const QImage bild = Programmsymbol(groesse).toImage();
        // Navy ground between the discs; the discs at their centres.
        const int zwischen = groesse < 20 ? groesse / 4 - 1 : groesse / 4;
        EXPECT_EQ(bild.pixelColor(zwischen, zwischen), QColor(0, 0, 128));
        // Bottom-left disc red, the one beside it yellow, top-left silver.
        EXPECT_EQ(bild.pixelColor(groesse / 8, groesse * 7 / 8), QColor(255, 0, 0));
        EXPECT_EQ(bild.pixelColor(groesse * 3 / 8, groesse * 7 / 8), QColor(255, 255, 0));
        EXPECT_EQ(bild.pixelColor(groesse / 8, groesse / 8), QColor(192, 192, 192));
    }
}

TEST(ProgramIcon, TheInstalledSvgIsWellFormed) {
    QFile datei(ZORVAN_SOURCE_DIR "/data/io.github.zorvan.Zorvan.svg");
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&datei);
    int kreise = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("circle")) ++kreise;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(kreise, 16);
}

TEST(BitBtn, GlyphsDifferByKindAndState) {
    const QImage ok = TBitBtn::Glyphe(TBitBtn::Art::OK).toImage();
    const QImage grau = TBitBtn::Glyphe(TBitBtn::Art::OK, false).toImage();
    const QImage kreuz = TBitBtn::Glyphe(TBitBtn::Art::Abbrechen).toImage();
    EXPECT_NE(ok, grau);
    EXPECT_NE(ok, kreuz);
    // The check mark is green.
    bool gruen = false;
    for (int y = 0; y < ok.height(); ++y)
        for (int x = 0; x < ok.width(); ++x) {
            const QColor c = ok.pixelColor(x, y);
            if (c.alpha() == 255 && c.green() > 150 && c.red() < 60 && c.blue() < 60) gruen = true;
        }
    EXPECT_TRUE(gruen);
}

}  // namespace
}  // namespace zorvan
