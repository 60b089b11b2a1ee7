#!/usr/bin/env bash
# Builds the libFuzzer target for reading and writing the settings file and
# runs it: bash scripts/fuzz.sh [RUNS] (default 1000000 inputs). Not part of
# the normal build; it needs clang and its fuzzer runtime, which it installs
# when they are missing. The corpus grows in build-fuzz/corpus, seeded from
# fuzz/seeds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-1000000}"

bash scripts/install-deps.sh
for paket in clang libclang-rt-14-dev; do
  if ! dpkg -s "$paket" 2>/dev/null | grep -qx 'Status: install ok installed'; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing package $paket. Install it with: sudo apt-get install -y clang libclang-rt-14-dev" >&2
      exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y clang libclang-rt-14-dev
    break
  fi
done

mkdir -p build-fuzz/corpus
cp -n fuzz/seeds/* build-fuzz/corpus/
# Qt is built position-independent, so its users must be too.
clang++ -std=c++20 -g -O1 -fPIC -Wall -Wextra -Wpedantic \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Iui fuzz/einstellungen_fuzz.cpp ui/einstellungen.cpp \
  $(pkg-config --cflags --libs Qt6Core) \
  -o build-fuzz/einstellungen_fuzz
build-fuzz/einstellungen_fuzz -runs="$runs" -max_len=8192 -timeout=10 -artifact_prefix=build-fuzz/ \
  -dict=fuzz/einstellungen.dict -print_final_stats=1 build-fuzz/corpus
