#!/usr/bin/env bash
# Starts the game under Xvfb, plays a few moves with xdotool and saves a
# screenshot: scripts/xvfb-spiel.sh [kolm32|kolm] [picture.png]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

programm="${1:-kolm32}"
bild="${2:-build/spiel.png}"
# BUILD=build-asan runs the sanitizer build.
build="${BUILD:-build}"
anzeige=":$((50 + RANDOM % 40))"

Xvfb "$anzeige" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$spiel" "$xvfb" 2>/dev/null || true; rm -rf "${ordner:-}"' EXIT
export DISPLAY="$anzeige"
sleep 1

# The settings file lives beside the program: a copy in a folder of its own
# runs with the defaults and leaves the player's settings alone.
ordner="$(mktemp -d)"
# The opening book lies beside the program.
cp "$build/$programm" "$build/buch-7x6.bin" "$ordner/"
export XDG_CONFIG_HOME="$ordner/config"
export XDG_RUNTIME_DIR="$ordner/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$ordner/$programm" &
spiel=$!

fenster=""
for _ in $(seq 50); do
    fenster=$(xdotool search --name '^Zorvan' 2>/dev/null | head -n 1) && [ -n "$fenster" ] && break
    sleep 0.1
done
[ -n "$fenster" ] || { echo "xvfb-spiel.sh: the window did not appear" >&2; exit 1; }
sleep 0.5

# Click into the middle of columns 4, 3 and 5 (the board is centred on a
# 1024 x 768 screen in its first size), waiting for each answer.
eval "$(xdotool getwindowgeometry --shell "$fenster")"
for spalte in 4 3 5; do
    xdotool mousemove $((X + 220 + (spalte - 4) * 50)) $((Y + HEIGHT - 30)) click 1
    sleep 2.5
done
import -window root "$bild"
echo "$bild: $(xdotool getwindowname "$fenster")"
