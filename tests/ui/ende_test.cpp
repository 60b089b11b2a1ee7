// The polite end from outside: SIGTERM, SIGHUP and the session manager's
// Quit close the main window without "Spiel beenden?" and write the
// settings, whatever is open or in work at the time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <string>
#include <vector>

#include "ende.h"
#include "hauptfenster.h"
#include "info.h"
#include "optionen.h"

using namespace zorvan;

namespace {

std::string Inhalt(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return "<none>";
    return datei.readAll().toStdString();
}

bool Enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

// Whether the main window closes within a few seconds.
bool Geschlossen(const TMain& fenster) {
    return QTest::qWaitFor([&] { return !fenster.isVisible(); }, 5000);
}

// The program's windows with the polite end installed, as main() does.
struct Programm {
    explicit Programm(const QString& pfad) : h({400, 300}, pfad) {}
    test::Hauptfenster h;
    HoeflichesEnde ende{[this] { h.fenster.OhneFrageSchliessen(); }};
};

struct Ende : testing::Test {
    QTemporaryDir ordner;
    QString pfad = ordner.filePath("kolm32.Ini");
};

}  // namespace

TEST_F(Ende, TermAndHupCloseWithoutTheQuestionAndWriteTheSettings) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Programm p(pfad);
        p.h.fenster.Autoantwort1->setChecked(false);
        std::raise(signal);
        EXPECT_TRUE(Geschlossen(p.h.fenster));
        EXPECT_TRUE(p.h.fragen.empty());
        EXPECT_TRUE(Enthaelt(Inhalt(pfad), "Autoantwort=0"));
        QFile::remove(pfad);
    }
}

// Raised before the move, the signal is seen at the search's first message
// processing: the close is made there (the settings are written before the
// stone falls), the move ends with what was found and is made whole, and
// the window goes once it is over.
TEST_F(Ende, ASignalDuringAComputerMoveFinishesTheMoveThenCloses) {
    Programm p(pfad);
    p.h.engine.Stufe = 8;
    bool imZugGeschrieben = false;
    p.h.beimWarten = [&] { imZugGeschrieben = imZugGeschrieben || QFile::exists(pfad); };
    std::raise(SIGTERM);
    p.h.fenster.Ziehe1Click();
    EXPECT_TRUE(imZugGeschrieben);
    EXPECT_EQ(test::Steine(p.h.engine), 1);
    EXPECT_FALSE(p.h.engine.Rechnet);
    EXPECT_TRUE(Geschlossen(p.h.fenster));
    EXPECT_TRUE(p.h.fragen.empty());
    EXPECT_TRUE(Enthaelt(Inhalt(pfad), "Stufe=8"));
}

TEST_F(Ende, ASignalWhileTheQuestionIsOpenClosesAsYes) {
    Programm p(pfad);
    BestaetigenAttrappe = [&p](const QString& frage) {
        p.h.fragen.push_back(frage);
        std::raise(SIGTERM);
        QApplication::processEvents();
        return Antwort::Geschlossen;  // the box, closed by the polite end
    };
    p.h.fenster.close();
    EXPECT_FALSE(p.h.fenster.isVisible());
    EXPECT_EQ(p.h.fragen.size(), 1u);
    EXPECT_NE(Inhalt(pfad), "<none>");
}

// The real dialogs, each open in its own loop: the options dialog ends as
// cancelled, so a change not confirmed is not written.
TEST_F(Ende, ASignalWhileADialogIsOpenEndsItsLoopAndCloses) {
    {
        Programm p(pfad);
        QTimer::singleShot(0, [&p] {
            p.h.optionen.CBTon->setChecked(true);
            std::raise(SIGTERM);
        });
        p.h.fenster.Optionen1Click();
        EXPECT_FALSE(p.h.optionen.isVisible());
        EXPECT_TRUE(Geschlossen(p.h.fenster));
        EXPECT_TRUE(Enthaelt(Inhalt(pfad), "Ton=0"));
    }
    Programm p(pfad);
    QTimer::singleShot(0, [] { std::raise(SIGHUP); });
    p.h.fenster.Info1Click();
    EXPECT_FALSE(p.h.alle.AboutBox.isVisible());
    EXPECT_TRUE(Geschlossen(p.h.fenster));
}

TEST_F(Ende, ASecondSignalAfterTheCloseWritesNothing) {
    Programm p(pfad);
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    ASSERT_TRUE(Geschlossen(p.h.fenster));
    QFile::remove(pfad);
    std::raise(SIGHUP);
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Inhalt(pfad), "<none>");
}

// What Qt makes of the session manager's "die": a Quit event to the
// application. Stopped after the polite end has seen it (filters installed
// later see an event first), so that this test's application does not quit.
TEST_F(Ende, TheSessionsQuitClosesWithoutTheQuestion) {
    struct Anhalten : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Quit; }
    } anhalten;
    qApp->installEventFilter(&anhalten);
    {
        Programm p(pfad);
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        EXPECT_FALSE(p.h.fenster.isVisible());
        EXPECT_TRUE(p.h.fragen.empty());
    }
    qApp->removeEventFilter(&anhalten);
    EXPECT_NE(Inhalt(pfad), "<none>");
}

namespace {
std::vector<QString> warnungen;
void Mitschreiben(QtMsgType typ, const QMessageLogContext&, const QString& text) {
    if (typ == QtWarningMsg) warnungen.push_back(text);
}
}  // namespace

// A write that fails: ended from outside, with nobody to answer a box, it is
// told on standard error; a signal while the box of a user's close tells it
// ends the box and writes nothing again.
TEST_F(Ende, AFailedWriteIsToldOnceAndWithoutABoxWhenEndedFromOutside) {
    const QString ordnerStattDatei = ordner.path();
    const QString erwartet = "Kann nicht nach " + ordnerStattDatei + " schreiben.";
    std::vector<QString> boxen;
    warnungen.clear();
    const QtMessageHandler vorher = qInstallMessageHandler(Mitschreiben);
    {
        Programm p(ordnerStattDatei);
        FehlerAttrappe = [&](const QString& text) { boxen.push_back(text); };
        std::raise(SIGTERM);
        EXPECT_TRUE(Geschlossen(p.h.fenster));
    }
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(warnungen, std::vector<QString>{erwartet});

    warnungen.clear();
    {
        Programm p(ordnerStattDatei);
        FehlerAttrappe = [&](const QString& text) {
            boxen.push_back(text);
            std::raise(SIGTERM);
            QApplication::processEvents();
        };
        p.h.fenster.close();  // answered "Ja"
        EXPECT_FALSE(p.h.fenster.isVisible());
    }
    qInstallMessageHandler(vorher);
    EXPECT_EQ(boxen, std::vector<QString>{erwartet});
    EXPECT_TRUE(warnungen.empty());
}
