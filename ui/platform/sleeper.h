// The wait of kolm's animations: it lets the program go on handling its
// window messages (repaints, "S&top") until a timer has ticked once.
#pragma once

#include <QObject>

class QTimer;

namespace zorvan {

class TSleeper : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
public:
    // The form's stored interval for Sleeper1 is 1000 ms; the first
    // Delay(100) changes it.
    explicit TSleeper(QObject* owner = nullptr, int interval = 1000);
    ~TSleeper() override;

    // 0 when there is no timer; writes are ignored then.
    int Interval() const;
    void SetInterval(int millisekunden);

    // Sets the interval if it differs, then waits one tick of it.
    void Delay(int millisekunden);
    // Returns after one tick of the current interval, handling every window
    // message meanwhile. A wait of 0 ms returns at once.
    void Wait();

    // Passes of the wait loop so far, all waits together: each pass sleeps
    // until an event or the tick arrives, so a quiet wait makes very few.
    long Durchlaeufe() const { return durchlaeufe_; }

private slots:
    void TimerFired();

private:
    QTimer* FTimer;
    bool FFired = false;
    long durchlaeufe_ = 0;
};

}  // namespace zorvan
