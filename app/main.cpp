// kolm and kolm32: the game, in its 16-bit and its 32-bit integer flavour.
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dialoge.h"
#include "einstellungen.h"
#include "ende.h"
#include "hilfe.h"
#include "programmfenster.h"
#include "symbol.h"

namespace {

// What Qt says while it connects to the display is held back: a display
// that does not answer makes it print several lines and abort, which is
// told in one line instead; otherwise the messages are passed on.
struct Meldung {
    QtMsgType typ;
    QByteArray kategorie, datei, funktion;
    int zeile;
    QString text;
};
std::vector<Meldung> zurueckgehalten;
QtMessageHandler weiter = nullptr;
const char* programm = "";

void BeimVerbinden(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (typ != QtFatalMsg) {
        zurueckgehalten.push_back({typ, kontext.category, kontext.file, kontext.function, kontext.line, text});
        return;
    }
    QByteArray anzeige = qgetenv("DISPLAY");
    if (anzeige.isEmpty()) anzeige = qgetenv("WAYLAND_DISPLAY");
    bool verbindung = false;
    for (const Meldung& m : zurueckgehalten)
        verbindung = verbindung || m.text.contains("connect to display") || m.text.contains("wl_display");
    if (verbindung)
        std::fprintf(stderr, "%s: cannot open display %s; start it on a desktop, or under Xvfb: xvfb-run %s\n",
                     programm, anzeige.constData(), programm);
    else
        std::fprintf(stderr, "%s: %s\n", programm, qPrintable(text.section('\n', 0, 0)));
    std::fflush(stderr);
    std::_Exit(1);
}

void Weitergeben() {
    qInstallMessageHandler(weiter);
    for (const Meldung& m : zurueckgehalten) {
        const QMessageLogContext kontext(m.datei.constData(), m.zeile, m.funktion.constData(), m.kategorie.constData());
        qt_message_output(m.typ, kontext, m.text);
    }
    zurueckgehalten.clear();
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display Qt would abort with a long message; this ends as a
    // display that does not answer does.
    const bool offscreen = qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
    if (!offscreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s: no display; start it on a desktop, or under Xvfb: xvfb-run %s\n", argv[0], argv[0]);
        return 1;
    }
    programm = argv[0];
    // In a Wayland session the program runs on Wayland itself, also where
    // XWayland offers X (GNOME, Plasma): the compositor places X windows
    // too, so only the analysis dock keeps the figures beside the board,
    // whichever way; natively the program also gets the compositor's
    // scaling. X remains where the Wayland platform is not installed, and
    // a platform the player chose (QT_QPA_PLATFORM) is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    weiter = qInstallMessageHandler(BeimVerbinden);
    QApplication app(argc, argv);
    Weitergeben();
    // The engine seeds its generator from the clock and starts with Rechnet
    // cleared.
    zorvan::Engine engine;
    QApplication::setApplicationName(zorvan::AnwendungsTitel);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zorvan.Zorvan"));
    QApplication::setWindowIcon(zorvan::Programmsymbol());
    // Qt's own German texts for its standard dialogs, where installed; the
    // game's own texts do not depend on it.
    QTranslator deutsch;
    if (deutsch.load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&deutsch);
    // The help document, compiled into the program.
    zorvan::THilfe hilfe;

    // The windows in their order, all hidden until shown.
    zorvan::Programmfenster fenster(engine);
    zorvan::TMain& Main = fenster.Main;
    Main.Hilfe = &hilfe;
    Main.Einstellungspfad = zorvan::EinstellungsDatei(QCoreApplication::applicationFilePath());
    // SIGTERM, SIGHUP and the end of the session close without the question.
    zorvan::HoeflichesEnde ende([&Main] { Main.OhneFrageSchliessen(); });
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    Main.move(schirm.center() - QPoint(Main.width() / 2, Main.height() / 2));
    Main.show();
    return QApplication::exec();
}
