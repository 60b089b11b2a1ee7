// Pending window messages, processed from inside a running search. The
// engine asks at every node; real processing costs more than a whole node,
// so it runs only when a few milliseconds have passed since the last time,
// and once at the start of every computer move, which at a low level may
// search fewer nodes than pass between two looks at the clock.
#pragma once

#include <chrono>
#include <cstdint>

class QWidget;

namespace zorvan {

class Nachrichtentor {
public:
    // For this many search nodes; the answer is how many may pass before
    // the clock is read again.
    int Verarbeiten(int knoten) {
        // A counter first (nearly free), then the clock now and then.
        zaehler_ += static_cast<std::uint32_t>(knoten);
        if (zaehler_ < KnotenJePruefung) return static_cast<int>(KnotenJePruefung - zaehler_);
        zaehler_ = 0;
        const auto jetzt = std::chrono::steady_clock::now();
        if (jetzt - zuletzt_ < Abstand) return KnotenJePruefung;
        Jetzt();
        zuletzt_ = std::chrono::steady_clock::now();
        return KnotenJePruefung;
    }
    // A computer move begins: the next call processes, whatever the counter
    // and the clock say, so "S&top", repaints and the close box act in
    // every move, however short its search.
    void Zugbeginn() {
        zaehler_ = KnotenJePruefung;
        zuletzt_ = {};
    }
    // Processes everything pending at once.
    static void Jetzt();
    // Processes everything pending, with a round trip to the window system
    // so that all input given until now has arrived, but drops the mouse
    // and key input to `fenster` among it; mouse input to `durchlass` (and
    // what lies in it) still counts. Other windows, such as a question
    // opened meanwhile, get their input.
    static void OhneEingaben(const QWidget* fenster, const QWidget* durchlass);

    static constexpr std::uint32_t KnotenJePruefung = 256;
    static constexpr std::chrono::milliseconds Abstand{4};

private:
    std::uint32_t zaehler_ = 0;
    std::chrono::steady_clock::time_point zuletzt_{};
};

}  // namespace zorvan
