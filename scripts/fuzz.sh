#!/usr/bin/env bash
# Builds the libFuzzer target for reading and writing the settings file and
# runs it: bash scripts/fuzz.sh [RUNS] (default 1000000 inputs). Not part of
# the normal build: CMake builds it with -DZORVAN_FUZZ=ON and clang, whose
# fuzzer runtime comes with Debian's clang and libclang-rt-dev; both are
# installed when missing. The corpus grows in build-fuzz/corpus, seeded from
# fuzz/seeds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-1000000}"

bash scripts/install-deps.sh
fehlend=()
for paket in clang libclang-rt-dev; do
  if ! dpkg -s "$paket" 2>/dev/null | grep -qx 'Status: install ok installed'; then
    fehlend+=("$paket")
  fi
done
if [ ${#fehlend[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${fehlend[*]}. Install them with: sudo apt-get install -y ${fehlend[*]}" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${fehlend[@]}"
fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVAN_FUZZ=ON -DZORVAN_BENCH=OFF
cmake --build build-fuzz --target einstellungen_fuzz -j"${JOBS:-4}"

mkdir -p build-fuzz/corpus
cp -n fuzz/seeds/* build-fuzz/corpus/
build-fuzz/einstellungen_fuzz -runs="$runs" -max_len=8192 -timeout=10 -artifact_prefix=build-fuzz/ \
  -dict=fuzz/einstellungen.dict -print_final_stats=1 build-fuzz/corpus
