// A real data race, in a program with the built-in suppressions:
// ThreadSanitizer must still report it and fail the run. Built in the
// ThreadSanitizer build only.
#include <thread>

namespace {
int zaehler = 0;
}

int main() {
    auto zaehlen = [] {
        for (int i = 0; i < 1000; ++i) zaehler = zaehler + 1;
    };
    std::thread a(zaehlen), b(zaehlen);
    a.join();
    b.join();
    return zaehler < 0;
}
