#include "sleeper.h"

#include <QCoreApplication>
#include <QTimer>

namespace zorvan {

TSleeper::TSleeper(QObject* owner, int interval) : QObject(owner), FTimer(new QTimer(this)) {
    FTimer->setInterval(interval);
    connect(FTimer, &QTimer::timeout, this, &TSleeper::TimerFired);
}

TSleeper::~TSleeper() {
    delete FTimer;
    FTimer = nullptr;
}

int TSleeper::Interval() const { return FTimer ? FTimer->interval() : 0; }

void TSleeper::SetInterval(int millisekunden) {
    if (FTimer) FTimer->setInterval(millisekunden);
}

void TSleeper::Delay(int millisekunden) {
    if (!FTimer) return;
    if (FTimer->interval() != millisekunden) FTimer->setInterval(millisekunden);
    Wait();
}

void TSleeper::Wait() {
    // A timer of 0 ms would fire on every pass, which is no wait at all.
    if (!FTimer || FTimer->interval() <= 0) return;
    FFired = false;
    // Starting a running timer restarts its count: a wait nested inside
    // another one waits its full interval, and both end on that tick.
    FTimer->start();
    // Never wait on a timer that did not start: nothing would end the wait.
    if (!FTimer->isActive()) return;
    while (!FFired) {
        ++durchlaeufe_;
        // Sleeps until something arrives, then handles all that is pending.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    FTimer->stop();
}

void TSleeper::TimerFired() { FFired = true; }

}  // namespace zorvan
