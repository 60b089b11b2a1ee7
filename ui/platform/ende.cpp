#include "ende.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <sys/eventfd.h>

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <utility>

namespace zorvan {

namespace {

// Opened once and never closed: a signal that comes while the handler is
// put back still finds it, and is then dropped unread.
int signalmarke = -1;

void BeimSignal(int) {
    // Async-signal-safe: one write to the eventfd, errno kept.
    const int fehler = errno;
    const std::uint64_t eins = 1;
    if (::write(signalmarke, &eins, sizeof eins) < 0) {
        // Full (never in practice) or closed: the request is already marked.
    }
    errno = fehler;
}

}  // namespace

HoeflichesEnde::HoeflichesEnde(std::function<void()> schliessen) : schliessen_(std::move(schliessen)) {
    if (signalmarke < 0) signalmarke = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (signalmarke >= 0) {
        auto* melder = new QSocketNotifier(signalmarke, QSocketNotifier::Read, this);
        connect(melder, &QSocketNotifier::activated, this, [this] {
            std::uint64_t anzahl = 0;
            if (::read(signalmarke, &anzahl, sizeof anzahl) == sizeof anzahl && schliessen_) schliessen_();
        });
        struct sigaction aktion {};
        aktion.sa_handler = BeimSignal;
        sigemptyset(&aktion.sa_mask);
        aktion.sa_flags = SA_RESTART;
        for (Signal& s : signale_) {
            // A signal ignored at start stays ignored: nohup means it.
            if (sigaction(s.nummer, nullptr, &s.vorher) != 0 || s.vorher.sa_handler == SIG_IGN) continue;
            s.gesetzt = sigaction(s.nummer, &aktion, nullptr) == 0;
        }
    }
    QCoreApplication::instance()->installEventFilter(this);
}

HoeflichesEnde::~HoeflichesEnde() {
    for (const Signal& s : signale_)
        if (s.gesetzt) sigaction(s.nummer, &s.vorher, nullptr);
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

// The session manager's end of the session reaches Qt's xcb platform as
// "die", which Qt passes on as a Quit event to the application; it would
// close the windows, and the main window would ask. It closes politely
// first. The program's own quit after the close comes here too and finds the
// main window closed.
bool HoeflichesEnde::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ziel == QCoreApplication::instance() && ereignis->type() == QEvent::Quit && schliessen_) schliessen_();
    return QObject::eventFilter(ziel, ereignis);
}

}  // namespace zorvan
