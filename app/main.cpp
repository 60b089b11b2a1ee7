// kolm and kolm32: the game, in its 16-bit and its 32-bit integer flavour.
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#include "dialoge.h"
#include "einstellungen.h"
#include "hilfe.h"
#include "programmfenster.h"
#include "symbol.h"

int main(int argc, char** argv) {
    // Without a display Qt would abort with a long message.
    const bool offscreen = qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
    if (!offscreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s: no display; start it on a desktop, or under Xvfb: xvfb-run %s\n", argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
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
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    Main.move(schirm.center() - QPoint(Main.width() / 2, Main.height() / 2));
    Main.show();
    return QApplication::exec();
}
