// A real leak, in a program with the built-in suppressions: LeakSanitizer
// must still report it and fail the run. Built in the sanitizer build only.
#include <cstdlib>

int main() {
    void* volatile verloren = std::malloc(100);
    verloren = nullptr;
    return verloren != nullptr;
}
