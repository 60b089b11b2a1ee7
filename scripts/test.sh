#!/usr/bin/env bash
# Builds everything twice, optimised and with the sanitizers, and runs every
# test of both builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs="${JOBS:-$(nproc)}"

bash scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAN_SANITIZE=ON -DZORVAN_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

# ThreadSanitizer: the window tests that run the worker threads of the move
# values and of perfect play, the solver's tests on several threads over
# one table, kolm32 on a virtual display, and the
# deliberate race that must still be reported. Qt and the X libraries are not instrumented; the
# suppressions built into these programs say what of them is left out.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAN_TSAN=ON -DZORVAN_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target ui_tests32 kolm32 sanitizer_wettlauf loeser_tests
(cd build-tsan && ctest --output-on-failure -j"$jobs" -R '^(ui32\.(MoveValues|PerfectPlay)|desktop\.kolm32$|sanitizer\.|loeser\.Threads\.)')
