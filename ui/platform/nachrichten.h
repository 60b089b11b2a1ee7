// Pending window messages, processed from inside a running search. The
// engine asks at every node; real processing costs more than a whole node,
// so it runs only when a few milliseconds have passed since the last time.
#pragma once

#include <chrono>
#include <cstdint>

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
    // Processes everything pending at once.
    static void Jetzt();

    static constexpr std::uint32_t KnotenJePruefung = 256;
    static constexpr std::chrono::milliseconds Abstand{4};

private:
    std::uint32_t zaehler_ = 0;
    std::chrono::steady_clock::time_point zuletzt_{};
};

}  // namespace zorvan
