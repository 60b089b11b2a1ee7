// The wait of kolm's animations.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

#include <vector>

#include "sleeper.h"

namespace zorvan {
namespace {

// Counts the ticks of the sleeper's own timer.
struct Zaehler {
    explicit Zaehler(TSleeper& s) : timer(s.findChild<QTimer*>()) {
        QObject::connect(timer, &QTimer::timeout, [this] { ++ticks; });
    }
    QTimer* timer;
    int ticks = 0;
};

TEST(Sleeper, StartsWithTheStoredIntervalAndTakesTheFirstDelay) {
    TSleeper s;
    EXPECT_EQ(s.Interval(), 1000);
    EXPECT_EQ(s.property("Interval").toInt(), 1000);
    s.Delay(100);
    EXPECT_EQ(s.Interval(), 100);
    s.Delay(100);
    EXPECT_EQ(s.Interval(), 100);
}

TEST(Sleeper, TimerIsStoppedOutsideAWait) {
    TSleeper s;
    Zaehler z(s);
    ASSERT_NE(z.timer, nullptr);
    EXPECT_FALSE(z.timer->isActive());
    s.Delay(20);
    EXPECT_FALSE(z.timer->isActive());
    EXPECT_EQ(z.ticks, 1);
}

TEST(Sleeper, AQueuedEventRunsDuringTheWaitWhichEndsAfterOneTick) {
    TSleeper s;
    Zaehler z(s);
    bool gelaufen = false;
    bool timerLiefDabei = false;
    QMetaObject::invokeMethod(
        &s,
        [&] {
            gelaufen = true;
            timerLiefDabei = z.timer->isActive();
        },
        Qt::QueuedConnection);
    s.Delay(30);
    EXPECT_TRUE(gelaufen);
    EXPECT_TRUE(timerLiefDabei);
    EXPECT_EQ(z.ticks, 1);
    EXPECT_FALSE(z.timer->isActive());
}

TEST(Sleeper, NestedWaitsEndTogetherOnTheInnerTick) {
    TSleeper s;
    Zaehler z(s);
    std::vector<const char*> folge;
    QMetaObject::invokeMethod(
        &s,
        [&] {
            folge.push_back("innen an");
            s.Delay(30);
            folge.push_back("innen aus");
        },
        Qt::QueuedConnection);
    s.Delay(30);
    folge.push_back("aussen aus");
    EXPECT_EQ(folge, (std::vector<const char*>{"innen an", "innen aus", "aussen aus"}));
    // The inner wait restarted the count; its tick ended both waits.
    EXPECT_EQ(z.ticks, 1);
    EXPECT_FALSE(z.timer->isActive());
}

TEST(Sleeper, AQuietWaitSleepsInsteadOfSpinning) {
    TSleeper s;
    s.Delay(100);  // settle anything left pending by earlier tests
    const long vorher = s.Durchlaeufe();
    s.Delay(100);
    // A loop that polled would pass through thousands of times in 100 ms;
    // one that sleeps wakes for the tick and the odd window-system event.
    EXPECT_LT(s.Durchlaeufe() - vorher, 50);
    EXPECT_GE(s.Durchlaeufe() - vorher, 1);
}

TEST(Sleeper, AWaitOfZeroReturnsAtOnce) {
    TSleeper s;
    Zaehler z(s);
    bool gelaufen = false;
    QMetaObject::invokeMethod(
        &s, [&] { gelaufen = true; }, Qt::QueuedConnection);
    s.Delay(0);
    EXPECT_EQ(s.Interval(), 0);
    EXPECT_FALSE(gelaufen);  // no message was handled: there was no wait
    EXPECT_FALSE(z.timer->isActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(gelaufen);
}

}  // namespace
}  // namespace zorvan
