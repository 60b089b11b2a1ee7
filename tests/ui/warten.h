// Waiting in the window tests for what the worker threads report.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zorvan::test {

// Lets the event loop run until the condition holds or the time is up.
template <typename Bedingung>
bool Warte(Bedingung bedingung, int ms = 60000) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace zorvan::test
