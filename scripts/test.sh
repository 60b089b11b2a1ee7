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

# The move values' worker thread under ThreadSanitizer: only the window
# tests that run it. Qt itself is not instrumented; the suppressions say
# what of it is left out.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAN_TSAN=ON -DZORVAN_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target ui_tests32
(cd build-tsan && TSAN_OPTIONS="suppressions=$PWD/../tests/ui/tsan.supp" ctest --output-on-failure -j"$jobs" -R '^ui32\.MoveValues')
