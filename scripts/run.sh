#!/usr/bin/env bash
# Builds the game and starts it (kolm32; `scripts/run.sh kolm` starts the
# 16-bit flavour).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs="${JOBS:-$(nproc)}"
programm="${1:-kolm32}"

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs" --target "$programm"
exec "build/$programm"
